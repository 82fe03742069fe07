/*
 * Holds a slider's settings, with the angle in degrees, behind inline getters and out-of-line
 * setters. It overrides Destroy as well as Create, and keeps a saved reference angle with its own
 * validity flag beside the settings.
 */
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

// A slider along an axis at an angle, with an optional motor and limits.
class SliderJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(SliderJoint2D, AnchoredJoint2D)
public:
    SliderJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void Create() override;
    void Destroy(int reason) override;

    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    // The reference points into the joint and must not outlive it; a later SetMotor can change
    // what it shows.
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetLimits(const JointTranslationLimits2D& limits);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~SliderJoint2D() override;

private:
    float m_Angle;
    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointTranslationLimits2D m_TranslationLimits;
    float m_SavedReferenceAngle;
    bool m_SavedReferenceAngleValid;
};
