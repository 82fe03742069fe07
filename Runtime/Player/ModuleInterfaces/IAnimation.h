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
// layers below the animator module need not know its class. The virtual
// slots are in this order: pose, bone matrices, job, bind, an unused slot,
// the destructor.
class IAnimation
{
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;

    // The animator's evaluated global skeleton pose, 0 without one.
    virtual uintptr_t GetGlobalSkeletonPose(Ardyn::Component& animator) { return 0; }
    // The world matrices of the given skeleton nodes: from the evaluated
    // pose, or before the first evaluation from the avatar's default pose
    // at the animator's transform; false without an avatar.
    virtual bool CalculateBoneMatrices(Ardyn::Component& animator, const uint16_t* skeletonIndices, int count,
                                       Matrix4x4f* outMatrices)
    {
        return false;
    }
    // The job function that runs one BoneMatrixJob (its user data), or null.
    virtual BoneMatrixJobFunction GetBoneMatricesJob() { return nullptr; }
    // Maps each bone-name hash to a skeleton node, in order, stopping at the
    // first that does not map (stored as 0xFFFF, after logging that the
    // input bones do not match the avatar's skeleton); false then, and for
    // an animator whose bones are transforms.
    virtual bool BindBonesToAvatar(Ardyn::Component& animator, const uint32_t* hashes, int count,
                                   uint16_t* outSkeletonIndices)
    {
        return false;
    }
    virtual void Unused() {}
    virtual ~IAnimation() {}
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
