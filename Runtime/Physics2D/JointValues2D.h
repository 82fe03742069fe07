#pragma once

// The value records of the 2D joints as components store and scripts pass
// them. Angles and motor speeds are in degrees here; the joints convert.

#include "Runtime/Physics2D/Physics2DMath.h"

// Joint values from data and scripts stay within plus or minus this.
const float kJointValueRange2D = 1000000.0f;

struct JointMotor2D
{
    float motorSpeed;
    float maximumMotorForce;

    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(motorSpeed, "m_MotorSpeed");
        transfer.Transfer(maximumMotorForce, "m_MaximumMotorForce");
    }
};

// The motor of a new hinge, slider or wheel: still, with a force of 10000.
const JointMotor2D kDefaultJointMotor2D = {0.0f, 10000.0f};

// The motor given, with its speed in the value range and its force between 0
// and the range; a value that is not finite takes the fallback's.
inline JointMotor2D ClampJointMotor2D(const JointMotor2D& motor, const JointMotor2D& fallback)
{
    return JointMotor2D{ClampFinite(motor.motorSpeed, -kJointValueRange2D, kJointValueRange2D, fallback.motorSpeed),
                        ClampFinite(motor.maximumMotorForce, 0.0f, kJointValueRange2D, fallback.maximumMotorForce)};
}

struct JointAngleLimits2D
{
    float lowerAngle;
    float upperAngle;

    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lowerAngle, "m_LowerAngle");
        transfer.Transfer(upperAngle, "m_UpperAngle");
    }
};

struct JointTranslationLimits2D
{
    float lowerTranslation;
    float upperTranslation;

    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lowerTranslation, "m_LowerTranslation");
        transfer.Transfer(upperTranslation, "m_UpperTranslation");
    }
};

struct JointSuspension2D
{
    float dampingRatio;
    float frequency;
    // Degrees.
    float angle;

    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(dampingRatio, "m_DampingRatio");
        transfer.Transfer(frequency, "m_Frequency");
        transfer.Transfer(angle, "m_Angle");
    }
};
