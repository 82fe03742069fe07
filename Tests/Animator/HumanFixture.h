/*
 * Gives tests a loaded human avatar with direct access to its constant. The constructor builds the
 * blob, writes it to a record and loads that into a new Avatar, which the destructor destroys.
 */
#pragma once

// The synthetic human of HumanBlob.h written as an Avatar through its
// transfer and read back, so that the tests run on loaded data.

#include <string>
#include <vector>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/movanta/Workspaces.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/HumanBlob.h"

namespace HumanFixtures
{
struct HumanFixture
{
    Avatar* avatar = nullptr;
    const AvatarConstant* constant = nullptr;
    const human::Human* human = nullptr;
    std::vector<std::string> names;

    explicit HumanFixture(const HumanOptions& options = HumanOptions())
    {
        // Needed only while building: the pointers kept below come from the loaded avatar and not
        // from this allocator.
        memory::ChainedAllocator allocator;
        AvatarConstant* built = BuildHumanAvatarConstant(options, allocator, &names);
        avatar = AnimatorTests::NewAsset<Avatar>("Human");
        AnimatorTests::LoadFromRecord(*avatar, AnimatorTests::AvatarRecord("Human", *built, allocator));
        constant = avatar->GetAvatarConstant();
        human = constant != nullptr ? constant->m_Human.Get() : nullptr;
    }

    ~HumanFixture() { DestroyObjectImmediate(avatar); }
    // A copy would share the avatar pointer, and both destructors would destroy it.
    HumanFixture(const HumanFixture&) = delete;
    HumanFixture& operator=(const HumanFixture&) = delete;

    const skeleton::Skeleton& Skeleton() const { return *human->m_Skeleton; }
    int Node(int bone) const { return human->m_HumanBoneIndex[bone]; }
    // Names are in node order, so the position is the node index: "Neck" is 4 by default, 3
    // without the Chest and -1 when left out.
    int NodeNamed(const std::string& name) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        return -1;
    }
};
} // namespace HumanFixtures
