/*
 * Builds a six-axis kit joint from the stored axes, limits and drive settings and keeps it in step
 * when they change. Create fills one descriptor in stages, lets the base class make the kit joint,
 * then gives it a drive orientation. CalculateWorldFrame turns the local axes into world ones and
 * leaves m_FrameRotation behind, which Create reads, so that member must be current by then.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace
{
// One function serves FillD6Desc directly and the two update paths as a callback, so creation and
// later updates apply the same angular motions.
void LimitAngularMotions(NxD6JointDesc& desc)
{
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LIMITED;
}

Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    // A quaternion of nearly zero length has no usable direction, and dividing by its length would
    // blow up, so identity stands in.
    const float length = Magnitude(q);
    return length < 1e-5f ? Quaternionf(0, 0, 0, 1) : q * (1.0f / length);
}
} // namespace

namespace Ardyn
{
CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DriveFlag(0), m_ReferenceRotation(0, 0, 0, 1), m_TargetAngularVelocity(0, 0, 0),
      m_FrameRotation(0, 0, 0, 1), m_SwingAxis(0, 1, 0), m_DriveSpring(50), m_DriveDamper(5), m_DriveMaximumForce(20)
{
}

CharacterJoint::~CharacterJoint() {}

// The drive settings are not transferred; they keep the values the constructor or Reset gave them.
template <class TransferFunction> void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferFrame(transfer, true);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreakLimits(transfer);
}

void CharacterJoint::CheckConsistency()
{
    // Each limit is clamped on its own, so a low twist above the high one gets through here;
    // FillD6Desc puts the pair in order.
    Super::CheckConsistency();
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_DriveSpring = 50;
    m_DriveDamper = 5;
    m_DriveMaximumForce = 20;
    // This assignment clears the other fields of all four limits, so it must come before the
    // individual angles are set.
    m_LowTwistLimit = m_HighTwistLimit = m_Swing1Limit = m_Swing2Limit = SoftJointLimit();
    m_LowTwistLimit.limit = -20;
    m_HighTwistLimit.limit = 70;
    m_Swing1Limit.limit = 40;
    m_Swing2Limit.limit = 0;
}

void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f a = m_Axis;
    if (SqrMagnitude(a) < 1e-5f)
        a = Vector3f(1, 0, 0);
    Vector3f n;
    JointAxes(a, m_SwingAxis, a, n);
    ::Transform* own = GetOwnTransform();
    anchor = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
    axis = own != nullptr ? own->TransformDirection(a) : a;
    normal = own != nullptr ? own->TransformDirection(n) : n;
    // The three axes go in as rows, so for unit, perpendicular axes the matrix takes a world
    // direction to its components along them: axis itself becomes (1, 0, 0).
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f rows;
    for (int column = 0; column < 3; ++column)
    {
        rows.Get(0, column) = axis[column];
        rows.Get(1, column) = normal[column];
        rows.Get(2, column) = third[column];
    }
    Quaternionf q;
    MatrixToQuaternion(rows, q);
    const Quaternionf r = own != nullptr ? own->GetRotation() : Quaternionf(0, 0, 0, 1);
    m_FrameRotation = q * Conjugate(r);
}

void CharacterJoint::FillD6Desc(NxD6JointDesc& desc) const
{
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.twistLimit.low = ToKitLimit(m_LowTwistLimit, true);
    desc.twistLimit.high = ToKitLimit(m_HighTwistLimit, true);
    // Whole limits trade places, so each bound keeps its own spring and damping. Only the
    // descriptor changes; the members stay as they were set.
    if (desc.twistLimit.low.value > desc.twistLimit.high.value)
        std::swap(desc.twistLimit.low, desc.twistLimit.high);
    desc.swing1Limit = ToKitLimit(m_Swing1Limit, true);
    desc.swing2Limit = ToKitLimit(m_Swing2Limit, true);
    LimitAngularMotions(desc);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.flags = NX_D6JOINT_SLERP_DRIVE;
    for (NxJointDriveDesc* drive : {&desc.swingDrive, &desc.twistDrive, &desc.slerpDrive})
    {
        drive->driveType = m_DriveFlag;
        drive->spring = m_DriveSpring;
        drive->damping = m_DriveDamper;
        drive->forceLimit = m_DriveMaximumForce;
    }
}

void CharacterJoint::Create()
{
    NxD6JointDesc desc;
    PrepareDesc(desc);
    FillD6Desc(desc);
    FinishCreate(desc, 0);
    NxD6Joint* kit = m_Joint != nullptr ? m_Joint->isD6Joint() : nullptr;
    if (kit == nullptr)
        return;
    ::Transform* own = GetOwnTransform();
    // The rotation at creation is the reference. Conjugating by the frame rotation keeps the angle
    // and re-expresses the axis; an unrotated object gives identity.
    m_ReferenceRotation = NormalizedOrIdentity(own != nullptr ? own->GetRotation() : Quaternionf(0, 0, 0, 1));
    const Quaternionf& f = m_FrameRotation;
    kit->setDriveOrientation(ToKit(f * Conjugate(m_ReferenceRotation) * Conjugate(f)));
}

void CharacterJoint::UpdateFrames(int which)
{
    UpdateFramesOf<NxD6JointDesc>(which, LimitAngularMotions);
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxD6JointDesc>(enable, LimitAngularMotions);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    // A refused axis leaves the member and the kit joint alone. An accepted one is stored first
    // because CalculateWorldFrame reads the member.
    if (RefuseNonFinite(axis, "swing axis"))
        return;
    m_SwingAxis = axis;
    UpdateFrames(1);
}

IMPLEMENT_OBJECT_CLASS(CharacterJoint)
} // namespace Ardyn
