/*
 * Builds its joint from a six-axis description through the shared steps in Joint, adding just the
 * locked motions between PrepareDesc and FinishCreate.
 */
#include "Runtime/Physics/FixedJoint.h"

#include "Runtime/Objects/ImplementObjectClass.h"

namespace Ardyn
{
FixedJoint::FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

FixedJoint::~FixedJoint() {}

// Anchors and axis are not stored: a loaded joint keeps the constructor's.
template <class TransferFunction> void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferBreakLimits(transfer);
}

void FixedJoint::Create()
{
    NxD6JointDesc desc;
    PrepareDesc(desc);
    // Set after PrepareDesc, which may overwrite the description with the state of the running kit
    // joint.
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    // The 0 makes this component's own body the first actor.
    FinishCreate(desc, 0);
}

void FixedJoint::UpdateFrames(int which)
{
    UpdateFramesOf<NxD6JointDesc>(which, nullptr);
}

void FixedJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxD6JointDesc>(enable, nullptr);
}

IMPLEMENT_OBJECT_CLASS(FixedJoint)
} // namespace Ardyn
