#pragma once

// The animator module's face towards the engine, installed at the module's
// initialisation and cleared at its clean-up. Skinned mesh renderers whose
// bones come from an animator ask it for bone mappings, poses and the
// bone-matrix job; while no module is installed those renderers have no
// bones and are not skinned.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

namespace Ardyn
{
class Component;
}

// One skinned renderer's bone matrices, computed on a job worker:
// destination[i] = rootMatrix x pose[skeletonIndices[i]] x bindPoses[i].
struct BoneMatrixJob
{
    uintptr_t poseHandle = 0;
    const uint16_t* skeletonIndices = nullptr;
    Matrix4x4f rootMatrix;
    int boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* destination = nullptr;
};

typedef uintptr_t (*BoneMatrixJobFunction)(void* job);

// The defaults answer as a module without skeletons would. The animator is
// the Animator component (class 95), passed as a component so that the
// layers below the animator module need not know its class.
class IAnimation
{
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;
    virtual ~IAnimation() {}

    // The animator's current pose, 0 without one.
    virtual uintptr_t GetPoseHandle(Ardyn::Component& animator) { return 0; }
    // The world matrices of the given skeleton bones; false when the
    // animator has no pose.
    virtual bool GetBoneWorldMatrices(Ardyn::Component& animator, const uint16_t* skeletonIndices, int count,
                                      Matrix4x4f* outMatrices)
    {
        return false;
    }
    // The job function that runs one BoneMatrixJob (its user data), or null.
    virtual BoneMatrixJobFunction GetBoneMatrixJob() { return nullptr; }
    // Maps each bone-name hash to a skeleton index; false (after logging
    // that the input bones do not match the avatar's skeleton) when one
    // does not map.
    virtual bool MapBoneNameHashes(Ardyn::Component& animator, const uint32_t* hashes, int count,
                                   uint16_t* outSkeletonIndices)
    {
        return false;
    }
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
