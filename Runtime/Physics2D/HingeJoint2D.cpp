/*
 * Drives a Box2D revolute joint with an optional motor and angle limits, kept in degrees and
 * converted to radians for the library. Setters update the stored values first and then the
 * running joint in place, so they also work without a joint and take effect at the next Create.
 * Destroy and Create together carry the reference angle across a rebuild, so that the joint angle
 * does not jump.
 */
#include "Runtime/Physics2D/HingeJoint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/MotorizedJoint2D.h"

namespace
{
const float kRange = kJointValueRange2D;

b2RevoluteJoint* Revolute(b2Joint* joint)
{
    return static_cast<b2RevoluteJoint*>(joint);
}
} // namespace

HingeJoint2D::HingeJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_UseMotor(false), m_Motor(kDefaultJointMotor2D),
      m_UseLimits(false), m_AngleLimits{0.0f, 359.0f}, m_SavedReferenceAngle(0.0f),
      m_SavedReferenceAngleValid(false)
{
}

HingeJoint2D::~HingeJoint2D() {}

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_UseMotor = false;
    m_Motor = kDefaultJointMotor2D;
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimits2D{0.0f, 359.0f};
}

// Loaded values that are not finite take the defaults here; the setters fall back to the current
// values instead.
void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor = ClampJointMotor2D(m_Motor, kDefaultJointMotor2D);
    m_AngleLimits.lowerAngle = ClampFinite(m_AngleLimits.lowerAngle, -kRange, kRange, 0.0f);
    m_AngleLimits.upperAngle = ClampFinite(m_AngleLimits.upperAngle, -kRange, kRange, 359.0f);
}

// The angle is read before the base call, which frees the library joint. Any reason other than a
// rebuild, or having no joint, clears the saved flag.
void HingeJoint2D::Destroy(int reason)
{
    KeepReferenceAngle2D<b2RevoluteJoint>(m_Joint, reason, m_SavedReferenceAngle, m_SavedReferenceAngleValid);
    Super::Destroy(reason);
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    EnableJointMotor2D<b2RevoluteJoint>(m_Joint, use);
}

// Giving a motor also switches it on, as SetLimits does for the limits.
void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor2D(motor, m_Motor);
    m_UseMotor = true;
    RunJointMotor2D(m_Joint, m_Motor, &b2RevoluteJoint::SetMaxMotorTorque);
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    EnableJointLimit2D<b2RevoluteJoint>(m_Joint, use);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits)
{
    m_AngleLimits.lowerAngle = ClampFinite(limits.lowerAngle, -kRange, kRange, m_AngleLimits.lowerAngle);
    m_AngleLimits.upperAngle = ClampFinite(limits.upperAngle, -kRange, kRange, m_AngleLimits.upperAngle);
    m_UseLimits = true;
    // Passed as given: the library built without assertions keeps them.
    RunJointLimits2D<b2RevoluteJoint>(m_Joint, m_AngleLimits.lowerAngle * kDegreesToRadians2D,
                                      m_AngleLimits.upperAngle * kDegreesToRadians2D);
}

float HingeJoint2D::GetJointAngle() const
{
    // Box2D measures this angle from the reference angle, not from the world axes.
    return m_Joint != nullptr ? Revolute(m_Joint)->GetJointAngle() * kRadiansToDegrees2D : 0.0f;
}

float HingeJoint2D::GetJointSpeed() const
{
    return m_Joint != nullptr ? Revolute(m_Joint)->GetJointSpeed() * kRadiansToDegrees2D : 0.0f;
}

void HingeJoint2D::Create()
{
    b2RevoluteJointDef definition;
    if (!PrepareCreate(definition))
        return;
    definition.enableMotor = m_UseMotor;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians2D;
    definition.maxMotorTorque = m_Motor.maximumMotorForce;
    definition.enableLimit = m_UseLimits;
    float lower = m_AngleLimits.lowerAngle * kDegreesToRadians2D;
    float upper = m_AngleLimits.upperAngle * kDegreesToRadians2D;
    // Limits may be stored in either order, but the definition needs the lower one first: 90 and
    // -30 degrees go in as -30 to 90.
    if (lower > upper)
        std::swap(lower, upper);
    definition.lowerAngle = lower;
    definition.upperAngle = upper;
    // Needs the bodies PrepareCreate has put in the definition. With A at 10 and B at 40 degrees,
    // a new joint gets 30 and starts at angle 0; rebuilt with B at 70, it keeps 30 and reads 60.
    definition.referenceAngle =
        NewReferenceAngle2D(m_SavedReferenceAngle, m_SavedReferenceAngleValid, definition);
    FinishCreate(definition);
}

template <class TransferFunction> void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

IMPLEMENT_OBJECT_CLASS(HingeJoint2D)
