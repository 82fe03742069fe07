/*
 * Stores suspension and motor settings and builds a Box2D wheel joint from them. A suspension
 * change recreates a live joint, while motor changes are passed on to it through the shared motor
 * helpers. Create reads the stored values, so settings made before a joint exists take effect once
 * it is built.
 */
#include "Runtime/Physics2D/WheelJoint2D.h"

#include <box2d/b2_wheel_joint.h>

#include <cmath>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/MotorizedJoint2D.h"

namespace
{
const float kWheelRange = kJointValueRange2D;
const JointSuspension2D kDefaultSuspension = {0.7f, 2.0f, 90.0f};
} // namespace

WheelJoint2D::WheelJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Suspension(kDefaultSuspension), m_UseMotor(false), m_Motor(kDefaultJointMotor2D)
{
}

WheelJoint2D::~WheelJoint2D() {}

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = kDefaultSuspension;
    m_UseMotor = false;
    m_Motor = kDefaultJointMotor2D;
}

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Suspension.dampingRatio =
        ClampFinite(m_Suspension.dampingRatio, 0.0f, 1.0f, kDefaultSuspension.dampingRatio);
    m_Suspension.frequency = ClampFinite(m_Suspension.frequency, 0.0f, kWheelRange, kDefaultSuspension.frequency);
    m_Suspension.angle = ClampFinite(m_Suspension.angle, -kWheelRange, kWheelRange, kDefaultSuspension.angle);
    m_Motor = ClampJointMotor2D(m_Motor, kDefaultJointMotor2D);
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    m_Suspension.dampingRatio = ClampFinite(suspension.dampingRatio, 0.0f, 1.0f, m_Suspension.dampingRatio);
    m_Suspension.frequency = ClampFinite(suspension.frequency, 0.0f, kWheelRange, m_Suspension.frequency);
    m_Suspension.angle = ClampFinite(suspension.angle, -kWheelRange, kWheelRange, m_Suspension.angle);
    if (m_Joint != nullptr)
        Recreate();
}

void WheelJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    EnableJointMotor2D<b2WheelJoint>(m_Joint, use);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor2D(motor, m_Motor);
    // Setting a motor also switches it on, so SetUseMotor(false) has to come after SetMotor to
    // keep it off.
    m_UseMotor = true;
    // A wheel limits its motor by torque, so the shared helper is told which Box2D setter to call.
    RunJointMotor2D(m_Joint, m_Motor, &b2WheelJoint::SetMaxMotorTorque);
}

void WheelJoint2D::Create()
{
    // A wheel needs a body to turn on.
    if (!IsGameObjectActive() || GetConnectedBody() == nullptr)
        return;
    b2WheelJointDef definition;
    // Fills in the bodies, whose masses b2LinearStiffness needs below.
    if (!PrepareCreate(definition))
        return;
    // Degrees to radians: 90 gives about 1.5708, so the axis below is close to (0, 1) in body A's
    // frame.
    const float angle = m_Suspension.angle / 360.0f * 2.0f * 3.1415927f;
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    definition.enableMotor = m_UseMotor;
    definition.maxMotorTorque = m_Motor.maximumMotorForce;
    // Box2D takes radians per second: a stored 180 becomes about 3.14.
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians2D;
    b2LinearStiffness(definition.stiffness, definition.damping, m_Suspension.frequency,
                      m_Suspension.dampingRatio, definition.bodyA, definition.bodyB);
    FinishCreate(definition);
}

template <class TransferFunction> void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    // Pads after the single bool so that m_Motor starts aligned; the order of these calls is the
    // stored layout.
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}

IMPLEMENT_OBJECT_CLASS(WheelJoint2D)
