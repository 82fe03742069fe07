/*
 * Declares a joint with two groups of settings, suspension and motor, each passed as a whole
 * struct. To change one field, copy the struct from the getter, edit the copy and hand it back;
 * SetMotor turns the motor on as well.
 */
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

// A wheel on a suspension axis with an optional motor; it needs a connected
// body.
class WheelJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(WheelJoint2D, AnchoredJoint2D)
public:
    WheelJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void Create() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    void SetSuspension(const JointSuspension2D& suspension);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~WheelJoint2D() override;

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor;
    JointMotor2D m_Motor;
};
