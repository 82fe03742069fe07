#pragma once

// The value records of the 2D joints as components store and scripts pass
// them. Angles and motor speeds are in degrees here; the joints convert.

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
