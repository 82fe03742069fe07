#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

// A hinge with an optional motor and angle limits; the motors the game's
// touch buttons switch.
class HingeJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(HingeJoint2D, AnchoredJoint2D)
public:
    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void Create() override;
    void Destroy(int reason) override;

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointAngleLimits2D& GetLimits() const { return m_AngleLimits; }
    void SetLimits(const JointAngleLimits2D& limits);

    // Degrees, from the running joint (0 without one).
    float GetJointAngle() const;
    float GetJointSpeed() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~HingeJoint2D() override;

private:
    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointAngleLimits2D m_AngleLimits;
    float m_SavedReferenceAngle;
    bool m_SavedReferenceAngleValid;
};
