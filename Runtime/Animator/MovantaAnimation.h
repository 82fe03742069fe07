#pragma once

// The animator module's IAnimation: skinned meshes whose bones are nodes
// of an animator's avatar skeleton (an optimized hierarchy) read their
// bone matrices from the animator's evaluated pose.

#include "Runtime/Player/ModuleInterfaces/IAnimation.h"

class MovantaAnimation : public IAnimation
{
public:
    uintptr_t GetGlobalSkeletonPose(Ardyn::Component& animator) override;
    bool CalculateBoneMatrices(Ardyn::Component& animator, const uint16_t* skeletonIndices, int count,
                               Matrix4x4f* outMatrices) override;
    BoneMatrixJobFunction GetBoneMatricesJob() override;
    bool BindBonesToAvatar(Ardyn::Component& animator, const uint32_t* hashes, int count,
                           uint16_t* outSkeletonIndices) override;
    void Unused() override {}
    ~MovantaAnimation() override {}
};

// Installed by the Animator class's initialisation, removed at its clean-up.
void InstallMovantaAnimation();
void RemoveMovantaAnimation();
