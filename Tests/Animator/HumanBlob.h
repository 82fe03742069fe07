#pragma once

// A synthetic human in memory, for the tests and benchmarks of retargeting,
// twist and IK: the 24 body bones and two five-finger hands, joints of axes
// types 0 to 3 with ordinary limits. Variants leave out the Chest, the Neck,
// both shoulders or the eyes (their children hang on the parent).

#include <string>
#include <vector>

#include "Runtime/Animator/movanta/AvatarConstant.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Animator/movanta/Workspaces.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Animator/movanta/xform.h"

namespace HumanFixtures
{
using namespace movanta;
using namespace movanta::animation;

struct HumanOptions
{
    bool chest = true;
    bool neck = true;
    bool shoulders = true;
    bool eyes = true;
    bool hands = true;
    // Node IDs are the hashes of the paths below the root ("Hips/Spine"),
    // as for an avatar bound to a transform hierarchy; else of the names.
    bool pathIDs = false;
};

struct LayoutBone
{
    std::string name;
    std::string parent;
    float4 t;
    int bone;       // human bone, or -1
    int finger;     // hand bone (0..14) of the left (0..14) or right (15..29) hand, or -1
    uint32_t type;  // axes type
};

inline std::vector<LayoutBone> HumanLayout(const HumanOptions& options)
{
    std::vector<LayoutBone> layout = {
        {"Root", "", float4(0, 0, 0, 0), -1, -1, 0},
        {"Hips", "Root", float4(0, 1, 0, 0), 0, -1, 0},
        {"Spine", "Hips", float4(0, 0.1f, 0, 0), 7, -1, 3},
        {"Chest", "Spine", float4(0, 0.15f, 0, 0), 8, -1, 3},
        {"Neck", "Chest", float4(0, 0.2f, 0, 0), 9, -1, 2},
        {"Head", "Neck", float4(0, 0.1f, 0, 0), 10, -1, 1},
        {"LeftEye", "Head", float4(-0.03f, 0.05f, 0.08f, 0), 21, -1, 0},
        {"RightEye", "Head", float4(0.03f, 0.05f, 0.08f, 0), 22, -1, 0},
        {"Jaw", "Head", float4(0, -0.03f, 0.05f, 0), 23, -1, 0},
    };
    for (int side = 0; side < 2; ++side)
    {
        const std::string s = side == 0 ? "Left" : "Right";
        const float x = side == 0 ? -1.0f : 1.0f;
        layout.push_back({s + "UpperLeg", "Hips", float4(0.1f * x, -0.05f, 0, 0), 1 + side, -1, 1});
        layout.push_back({s + "LowerLeg", s + "UpperLeg", float4(0, -0.45f, 0, 0), 3 + side, -1, 2});
        layout.push_back({s + "Foot", s + "LowerLeg", float4(0, -0.45f, 0, 0), 5 + side, -1, 0});
        layout.push_back({s + "Toes", s + "Foot", float4(0, -0.05f, 0.15f, 0), 19 + side, -1, 0});
        layout.push_back({s + "Shoulder", "Chest", float4(0.05f * x, 0.15f, 0, 0), 11 + side, -1, 0});
        layout.push_back({s + "UpperArm", s + "Shoulder", float4(0.1f * x, 0, 0, 0), 13 + side, -1, 1});
        layout.push_back({s + "LowerArm", s + "UpperArm", float4(0.3f * x, 0, 0, 0), 15 + side, -1, 2});
        layout.push_back({s + "Hand", s + "LowerArm", float4(0.25f * x, 0, 0, 0), 17 + side, -1, 0});
        for (int f = 0; f < 5; ++f)
        {
            std::string parent = s + "Hand";
            for (int j = 0; j < 3; ++j)
            {
                const std::string name = s + "Finger" + std::to_string(f) + std::to_string(j);
                const float4 t = j == 0 ? float4(0.05f * x, 0, 0.02f * float(f - 2), 0) : float4(0.03f * x, 0, 0, 0);
                layout.push_back({name, parent, t, -1, 15 * side + 3 * f + j, j == 0 ? 2u : 1u});
                parent = name;
            }
        }
    }
    // Leave out the optional bones; their children hang on the parent.
    std::vector<std::string> removed;
    if (!options.chest)
        removed.push_back("Chest");
    if (!options.neck)
        removed.push_back("Neck");
    if (!options.shoulders)
        removed.insert(removed.end(), {"LeftShoulder", "RightShoulder"});
    if (!options.eyes)
        removed.insert(removed.end(), {"LeftEye", "RightEye"});
    for (const std::string& name : removed)
    {
        for (size_t i = 0; i < layout.size(); ++i)
        {
            if (layout[i].name != name)
                continue;
            for (LayoutBone& child : layout)
                if (child.parent == name)
                {
                    child.parent = layout[i].parent;
                    child.t = math::operator+(child.t, layout[i].t);
                }
            layout.erase(layout.begin() + long(i));
            break;
        }
    }
    return layout;
}

// Each bone's parent, as the index of the earlier bone it names, or -1.
inline std::vector<int> ParentIndices(const std::vector<LayoutBone>& layout)
{
    std::vector<int> parents(layout.size(), -1);
    for (size_t i = 0; i < layout.size(); ++i)
        for (size_t p = 0; p < i; ++p)
            if (layout[p].name == layout[i].parent)
                parents[i] = int(p);
    return parents;
}

// Each bone's path from the root, as animation bindings name it (the root's
// is empty).
inline std::vector<std::string> BonePaths(const std::vector<LayoutBone>& layout)
{
    const std::vector<int> parents = ParentIndices(layout);
    std::vector<std::string> paths(layout.size());
    for (size_t i = 0; i < layout.size(); ++i)
        if (parents[i] >= 0)
            paths[i] = paths[parents[i]].empty() ? layout[i].name : paths[parents[i]] + "/" + layout[i].name;
    return paths;
}

// The avatar constant of the human, in the allocator; the bone names in
// node order go to names when given.
inline AvatarConstant* BuildHumanAvatarConstant(const HumanOptions& options, memory::Allocator& allocator,
                                                std::vector<std::string>* names = nullptr)
{
    const std::vector<LayoutBone> layout = HumanLayout(options);
    const uint32_t count = uint32_t(layout.size());
    skeleton::Skeleton* bones = memory::NewBlob<skeleton::Skeleton>(allocator);
    bones->m_Count = count;
    bones->m_Node.Set(memory::NewBlobArray<skeleton::Node>(allocator, count));
    bones->m_ID.Set(memory::NewBlobArray<uint32_t>(allocator, count));
    bones->m_AxesCount = count;
    bones->m_AxesArray.Set(memory::NewBlobArray<skeleton::Axes>(allocator, count));
    skeleton::SkeletonPose* pose = skeleton::MakeSkeletonPose(*bones, allocator);
    human::Human* description = memory::NewBlob<human::Human>(allocator);
    human::Hand* hands[2] = {memory::NewBlob<human::Hand>(allocator), memory::NewBlob<human::Hand>(allocator)};
    const std::vector<int> parents = ParentIndices(layout);
    const std::vector<std::string> paths = BonePaths(layout);
    for (uint32_t i = 0; i < count; ++i)
    {
        const LayoutBone& node = layout[i];
        if (names != nullptr)
            names->push_back(node.name);
        bones->m_Node[i].m_ParentId = parents[i];
        bones->m_ID[i] = !options.pathIDs ? NameToID(node.name.c_str()) : i == 0 ? 0 : NameToID(paths[i].c_str());
        pose->m_X[i].t = node.t;
        skeleton::Axes& axes = bones->m_AxesArray[i];
        axes.m_Type = node.type;
        axes.m_Limit.m_Min = float4(-0.6f, -0.8f, -1.2f, 0);
        axes.m_Limit.m_Max = float4(0.9f, 0.7f, 1.1f, 0);
        axes.m_Length = node.name.find("Foot") != std::string::npos ? 0.2f : 0.1f;
        bones->m_Node[i].m_AxesId = i == 0 ? -1 : int32_t(i);
        if (node.bone >= 0)
            description->m_HumanBoneIndex[node.bone] = int32_t(i);
        if (node.finger >= 0)
            hands[node.finger / 15]->m_HandBoneIndex[node.finger % 15] = int32_t(i);
    }
    description->m_Skeleton.Set(bones);
    description->m_SkeletonPose.Set(pose);
    description->m_LeftHand.Set(hands[0]);
    description->m_RightHand.Set(hands[1]);
    description->m_HasLeftHand = options.hands;
    description->m_HasRightHand = options.hands;
    return CreateAvatarConstant(bones, pose, pose, description, nullptr, -1, xform(), allocator);
}
} // namespace HumanFixtures
