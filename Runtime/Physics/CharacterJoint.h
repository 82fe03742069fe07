#pragma once

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointTypes.h"

namespace Ardyn
{
// A ragdoll limb's ball joint: the kit's six-axis joint with the three
// linear motions locked and twist about the axis and swing about two more
// axes held by soft limits. A slerp drive of fixed stiffness is prepared and
// stays off (its drive flag has no setter in this system).
class CharacterJoint : public Joint
{
    DECLARE_OBJECT_CLASS(CharacterJoint, Joint)
public:
    CharacterJoint(MemoryLabel label, ObjectCreationMode mode);

    // Twist limits within [-180, 180], swing limits within [0, 180].
    void CheckConsistency() override;
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void UpdateFrames(int which) override;
    virtual void SetSwingAxis(const Vector3f& axis);

    void SetLowTwistLimit(const SoftJointLimit& limit) { m_LowTwistLimit = limit; }
    void SetHighTwistLimit(const SoftJointLimit& limit) { m_HighTwistLimit = limit; }
    void SetSwing1Limit(const SoftJointLimit& limit) { m_Swing1Limit = limit; }
    void SetSwing2Limit(const SoftJointLimit& limit) { m_Swing2Limit = limit; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }

    // The character settings as the kit takes them.
    void FillD6Desc(NxD6JointDesc& desc) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~CharacterJoint() override;

private:
    uint8_t m_DriveFlag;
    Quaternionf m_ReferenceRotation;
    Vector3f m_TargetAngularVelocity;
    Quaternionf m_FrameRotation;
    Vector3f m_SwingAxis;
    float m_DriveSpring, m_DriveDamper, m_DriveMaximumForce;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};
} // namespace Ardyn
