/*
 * Translates hinge settings held in degrees into the kit's revolute description, which works in
 * radians. Create reads back a running joint, overlays the settings and hands the result to Joint
 * to load or create. Frame and collision changes use Joint's templates with no adjustment step.
 */
#include "Runtime/Physics/HingeJoint.h"

#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
const char* const kLimitsOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

// Brings an angle into -360 to 360 and logs an error if it had to: 400 becomes 360, -500 becomes
// -360.
float ClampAngle(float degrees)
{
    if (degrees < -360.0f || degrees > 360.0f)
    {
        ErrorString(kLimitsOutOfBounds);
        return degrees < 0 ? -360.0f : 360.0f;
    }
    return degrees;
}
} // namespace

namespace Ardyn
{
HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
{
}

HingeJoint::~HingeJoint() {}

template <class TransferFunction> void HingeJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferFrame(transfer, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // Pads after the single bool so that the structure behind it starts on an aligned position in
    // the stored data.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreakLimits(transfer);
}

void HingeJoint::FillRevoluteDesc(NxRevoluteJointDesc& desc) const
{
    desc.motor.velTarget = m_Motor.targetVelocity * kDegreesToRadians;
    desc.motor.maxForce = m_Motor.force;
    desc.motor.freeSpin = NxU32(m_Motor.freeSpin);
    // On a copy: the component keeps its values, so an out-of-range limit
    // is reported at every creation.
    JointLimits limits = m_Limits;
    limits.min = ClampAngle(limits.min) * kDegreesToRadians;
    limits.max = ClampAngle(limits.max) * kDegreesToRadians;
    desc.limit.low = {limits.min, limits.minBounce, limits.minHardness};
    desc.limit.high = {limits.max, limits.maxBounce, limits.maxHardness};
    // Whole limits are swapped, so bounce and hardness travel with their angle. A min of 90 and a
    // max of -45 degrees end up as low -0.785 and high 1.571 radians.
    if (desc.limit.low.value > desc.limit.high.value)
        std::swap(desc.limit.low, desc.limit.high);
    desc.spring.spring = m_Spring.spring;
    desc.spring.damper = m_Spring.damper;
    desc.spring.targetValue = m_Spring.targetPosition * kDegreesToRadians;
    // Assigned whole, not merged, so a feature switched off since the joint was read back loses
    // its flag. The limit, motor and spring values above are filled in even when their flag is
    // off.
    desc.flags = (m_UseLimits ? NX_RJF_LIMIT_ENABLED : 0) | (m_UseMotor ? NX_RJF_MOTOR_ENABLED : 0) |
                 (m_UseSpring ? NX_RJF_SPRING_ENABLED : 0);
}

void HingeJoint::Create()
{
    NxRevoluteJointDesc desc;
    PrepareDesc(desc);
    FillRevoluteDesc(desc);
    FinishCreate(desc, 0);
}

void HingeJoint::UpdateFrames(int which)
{
    UpdateFramesOf<NxRevoluteJointDesc>(which, nullptr);
}

void HingeJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxRevoluteJointDesc>(enable, nullptr);
}

IMPLEMENT_OBJECT_CLASS(HingeJoint)
} // namespace Ardyn
