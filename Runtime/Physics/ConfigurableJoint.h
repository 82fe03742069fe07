/*
 * Declares a joint component that keeps its whole setup in plain members and hands it to the kit
 * through a six-axis description. The inline setters do nothing but store, so a value set on a
 * live joint does not reach the kit by that call. The overridden virtuals plug into Joint: its
 * frame code calls CalculateWorldFrame, and its axis and anchor setters call UpdateFrames.
 */
#pragma once

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointTypes.h"

namespace Ardyn
{
// The kit's six-axis joint as a whole: a motion mode per axis (0 locked,
// 1 limited, 2 free), soft limits, six drives with their targets,
// projection, a frame given in local or world space, and the choice of
// which body is the kit's first actor.
class ConfigurableJoint : public Joint
{
    DECLARE_OBJECT_CLASS(ConfigurableJoint, Joint)
public:
    ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    // Joint::FillFrames calls this for the world-space anchor, axis and normal and derives both
    // bodies' local frames from them, so whatever is returned here shapes both sides of the joint.
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    // The argument is a bit mask, as in Joint::FillFrames: 1 for axis and normal, 2 for the
    // anchors, 3 for both.
    void UpdateFrames(int which) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    void SetMotions(int x, int y, int z, int angularX, int angularY, int angularZ);
    void SetLinearLimit(const SoftJointLimit& limit) { m_LinearLimit = limit; }
    // The pair is stored as given: nothing here puts low below high.
    void SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high)
    {
        m_LowAngularXLimit = low;
        m_HighAngularXLimit = high;
    }
    void SetAngularYLimit(const SoftJointLimit& limit) { m_AngularYLimit = limit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { m_AngularZLimit = limit; }
    void SetSlerpDrive(const JointDrive& drive) { m_SlerpDrive = drive; }
    void SetAngularXDrive(const JointDrive& drive) { m_AngularXDrive = drive; }
    void SetRotationDriveMode(int mode) { m_RotationDriveMode = mode; }
    void SetTargetRotation(const Quaternionf& rotation) { m_TargetRotation = rotation; }
    void SetProjection(int mode, float distance, float angle)
    {
        m_ProjectionMode = mode;
        m_ProjectionDistance = distance;
        m_ProjectionAngle = angle;
    }
    void SetConfiguredInWorldSpace(bool world) { m_ConfiguredInWorldSpace = world; }
    // Stores the choice and leaves the actors of an existing kit joint as they are.
    void SetSwapBodies(bool swap) { m_SwapBodies = swap; }

    // The configurable settings as the kit takes them.
    void FillD6Desc(NxD6JointDesc& desc) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~ConfigurableJoint() override;

private:
    int m_XMotion, m_YMotion, m_ZMotion;
    int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit, m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit, m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_AngularXDrive;
    JointDrive m_SlerpDrive;
    int m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    int m_RotationDriveMode;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;
    Vector3f m_SecondaryAxis;
};
} // namespace Ardyn
