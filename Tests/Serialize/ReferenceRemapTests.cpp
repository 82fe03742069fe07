/*
 * Checks how references inside objects are visited, rewritten and followed. A remap transfer hands
 * each reference's instance ID and meta flags to a functor, and stores the answer only when it was
 * created with write-back. The collection tests build on the strong flag: strong references are
 * followed from a root object, weak ones are not.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializeTestClasses.h"

using namespace SerializeTests;

namespace
{
// Records every visit and answers a shifted ID.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // The shift makes a rewritten reference easy to tell from an untouched one: -40 becomes -1040.
    // Zero stays zero, so a null reference remains null.
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
    {
        visits.push_back(std::make_pair(instanceID, metaFlags));
        return instanceID == 0 ? 0 : instanceID - 1000;
    }
    std::vector<std::pair<int, TransferMetaFlags>> visits;
};
} // namespace

TEST(ReferenceRemap, VisitsEveryReferenceWithItsFieldsMetaFlagsInFieldOrder)
{
    SerializeTests::Material* material = CreateTestObject<SerializeTests::Material>();
    Font* font = CreateTestObject<Font>();
    // The strong field holds a direct pointer and the weak one a bare instance ID, so both stored
    // forms go through the transfer.
    material->m_Strong = PPtr<Object>(font);
    material->m_Weak = PPtr<Object>::FromInstanceID(-40);
    material->m_Children = {PPtr<SerializeTests::Material>::FromInstanceID(-50), PPtr<SerializeTests::Material>()};

    ShiftingFunctor functor;
    ReferenceRemapTransfer reading(kTransferNoFlags, false);
    reading.SetGenerateIDFunctor(&functor);
    material->TransferRemapPPtrs(reading);
    // The null child is visited as well, with ID 0, and the array elements carry the strong flag
    // of their field.
    const std::vector<std::pair<int, TransferMetaFlags>> expected = {
        {font->GetInstanceID(), kMetaStrongReference},
        {-40, 0},
        {-50, kMetaStrongReference},
        {0, kMetaStrongReference},
    };
    EXPECT_EQ(functor.visits, expected);
    // Flags set for a field are taken off again after it, so none are left once the object has
    // been walked.
    EXPECT_EQ(reading.GetMetaFlags(), 0u);
    // Without write-back nothing changes.
    EXPECT_EQ(material->m_Strong.GetWord(), reinterpret_cast<uintptr_t>(static_cast<Object*>(font)));
    EXPECT_EQ(material->m_Weak.GetWord(), PPtrWord::FromInstanceID(-40));

    ReferenceRemapTransfer writing(kTransferNoFlags, true);
    writing.SetGenerateIDFunctor(&functor);
    material->TransferRemapPPtrs(writing);
    // Write-back replaces the direct pointer with an instance ID, so the stored form changes along
    // with the value.
    EXPECT_EQ(material->m_Strong.GetWord(), PPtrWord::FromInstanceID(font->GetInstanceID() - 1000));
    EXPECT_EQ(material->m_Weak.GetWord(), PPtrWord::FromInstanceID(-1040));
    EXPECT_EQ(material->m_Children[0].GetWord(), PPtrWord::FromInstanceID(-1050));
    // A null reference ends up as the word 1, not 0, so the raw word cannot be compared with zero
    // to detect null here.
    EXPECT_EQ(material->m_Children[1].GetWord(), 1u);
    DeleteObject(material);
    DeleteObject(font);
}

TEST(ReferenceRemap, MetaFlagsStackOnTopOfEachOther)
{
    ReferenceRemapTransfer transfer(kTransferNoFlags, false);
    transfer.PushMetaFlag(0x40);
    transfer.PushMetaFlag(0x1000);
    // A push adds to the flags already in force: 0x40 and 0x1000 give 0x1040. A pop restores the
    // earlier value.
    EXPECT_EQ(transfer.GetMetaFlags(), 0x1040u);
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetMetaFlags(), 0x40u);
    transfer.PopMetaFlag();
    // One pop more than there were pushes; the flags must stay at 0.
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetMetaFlags(), 0u);
}

TEST(CollectReferencedObjects, FollowsStrongReferencesOnceEachThroughCycles)
{
    SerializeTests::Material* a = CreateTestObject<SerializeTests::Material>();
    SerializeTests::Material* b = CreateTestObject<SerializeTests::Material>();
    SerializeTests::Material* weaklyHeld = CreateTestObject<SerializeTests::Material>();
    Font* leaf = CreateTestObject<Font>();
    a->m_Strong = PPtr<Object>(b);
    // The first child closes a cycle back to the root, which would never end if visited objects
    // were not remembered. The second is an ID with no object behind it and must not enter the
    // set.
    b->m_Children = {PPtr<SerializeTests::Material>(a), PPtr<SerializeTests::Material>::FromInstanceID(-999990)};
    b->m_Strong = PPtr<Object>(leaf);
    a->m_Weak = PPtr<Object>(weaklyHeld);

    InstanceIDSet collected;
    CollectReferencedObjects(*a, collected);
    // The root counts as collected, b and the leaf are reached through strong references, and the
    // weakly held material stays out.
    EXPECT_EQ(collected, (InstanceIDSet{a->GetInstanceID(), b->GetInstanceID(), leaf->GetInstanceID()}));
    // References are left as they were.
    EXPECT_EQ(b->m_Children[1].GetWord(), PPtrWord::FromInstanceID(-999990));

    for (Object* object : std::vector<Object*>{a, b, weaklyHeld, leaf})
        DeleteObject(object);
}
