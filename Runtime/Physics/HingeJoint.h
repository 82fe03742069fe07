#pragma once

#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointTypes.h"

namespace Ardyn
{
// One rotation axis, with optional limits, motor and spring: the kit's
// revolute joint.
class HingeJoint : public Joint
{
    DECLARE_OBJECT_CLASS(HingeJoint, Joint)
public:
    HingeJoint(MemoryLabel label, ObjectCreationMode mode);

    void Create() override;
    void UpdateFrames(int which) override;
    void SetEnableCollision(bool enable) override;

    void SetLimits(const JointLimits& limits) { m_Limits = limits; }
    void SetSpring(const JointSpring& spring) { m_Spring = spring; }
    void SetMotor(const JointMotor& motor) { m_Motor = motor; }
    void SetUseLimits(bool use) { m_UseLimits = use; }
    void SetUseMotor(bool use) { m_UseMotor = use; }
    void SetUseSpring(bool use) { m_UseSpring = use; }
    const JointLimits& GetLimits() const { return m_Limits; }

    // The hinge settings as the kit takes them (limits clamped to +-360
    // degrees with an error each, converted, ordered).
    void FillRevoluteDesc(NxRevoluteJointDesc& desc) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~HingeJoint() override;

private:
    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};
} // namespace Ardyn
