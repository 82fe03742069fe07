/*
 * Turns the serialised settings of a joint with six separately set degrees of freedom into a kit
 * D6 joint. Setters and loading only fill fields; Create gathers them in a descriptor through
 * FillD6Desc and the base class helpers, then makes the kit joint or updates the live one. The
 * bodies can be exchanged, and then the frames in the descriptor have to change sides with them.
 * UpdateFrames changes only the frames of a live joint.
 */
#include "Runtime/Physics/ConfigurableJoint.h"

#include <cfloat>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
NxD6JointMotion Motion(int mode)
{
    // The stored number is the kit's own value: 0 locked, 1 limited, 2 free. It is cast without a
    // range check, so the fields must stay within these.
    return NxD6JointMotion(mode);
}

// Each frame follows its body when the bodies are exchanged.
void SwapSides(NxJointDesc& desc)
{
    std::swap(desc.localNormal[0], desc.localNormal[1]);
    std::swap(desc.localAxis[0], desc.localAxis[1]);
    std::swap(desc.localAnchor[0], desc.localAnchor[1]);
}
} // namespace

namespace Ardyn
{
ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_XMotion(2), m_YMotion(2), m_ZMotion(2), m_AngularXMotion(2), m_AngularYMotion(2),
      m_AngularZMotion(2), m_ProjectionMode(0), m_ProjectionDistance(0.1f), m_ProjectionAngle(5),
      m_RotationDriveMode(0), m_ConfiguredInWorldSpace(false), m_SwapBodies(false), m_TargetPosition(0, 0, 0),
      m_TargetRotation(0, 0, 0, 1), m_TargetVelocity(0, 0, 0), m_TargetAngularVelocity(0, 0, 0),
      m_SecondaryAxis(0, 0, 0)
{
}

ConfigurableJoint::~ConfigurableJoint() {}

template <class TransferFunction> void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    // The order of these calls is the order of the fields in the data, with the break limits last.
    // A field moved here no longer lines up with data that is read by position.
    TransferFrame(transfer, true);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferBreakLimits(transfer);
}

void ConfigurableJoint::CheckConsistency()
{
    Super::CheckConsistency();
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    JointDrive none;
    // The largest float leaves the drive's force practically without a cap.
    none.maximumForce = FLT_MAX;
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = none;
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5;
    m_RotationDriveMode = 0;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf(0, 0, 0, 1);
    m_SecondaryAxis = Vector3f(0, 1, 0);
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
}

void ConfigurableJoint::SetMotions(int x, int y, int z, int angularX, int angularY, int angularZ)
{
    // Only the fields change here. The kit joint sees the new motions when Create next fills a
    // descriptor.
    m_XMotion = x;
    m_YMotion = y;
    m_ZMotion = z;
    m_AngularXMotion = angularX;
    m_AngularYMotion = angularY;
    m_AngularZMotion = angularZ;
}

void ConfigurableJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f a = m_Axis;
    // The test is on the squared length, so an axis shorter than about 0.003 counts as unset and X
    // is used.
    if (SqrMagnitude(a) < 1e-5f)
        a = Vector3f(1, 0, 0);
    Vector3f n;
    JointAxes(a, m_SecondaryAxis, a, n);
    ::Transform* own = GetOwnTransform();
    anchor = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
    // World space configuration concerns the two axes only. The anchor above is taken through the
    // transform in either case.
    if (m_ConfiguredInWorldSpace || own == nullptr)
    {
        axis = a;
        normal = n;
        return;
    }
    axis = own->TransformDirection(a);
    normal = own->TransformDirection(n);
}

void ConfigurableJoint::FillD6Desc(NxD6JointDesc& desc) const
{
    desc.xMotion = Motion(m_XMotion);
    desc.yMotion = Motion(m_YMotion);
    desc.zMotion = Motion(m_ZMotion);
    // The kit names rotation by twist and swing: angular X is the twist, Y the first swing and Z
    // the second. Limits and drives below follow the same mapping, with Y and Z sharing the one
    // swing drive.
    desc.swing1Motion = Motion(m_AngularYMotion);
    desc.swing2Motion = Motion(m_AngularZMotion);
    desc.twistMotion = Motion(m_AngularXMotion);
    desc.linearLimit = ToKitLimit(m_LinearLimit, false);
    desc.swing1Limit = ToKitLimit(m_AngularYLimit, true);
    desc.swing2Limit = ToKitLimit(m_AngularZLimit, true);
    desc.twistLimit.low = ToKitLimit(m_LowAngularXLimit, true);
    desc.twistLimit.high = ToKitLimit(m_HighAngularXLimit, true);
    // The kit needs low to be no greater than high. Converted values of 0.5 and -0.3 become low
    // -0.3 and high 0.5, and each limit's other settings move with its value.
    if (desc.twistLimit.low.value > desc.twistLimit.high.value)
        std::swap(desc.twistLimit.low, desc.twistLimit.high);
    desc.xDrive = ToKitDrive(m_XDrive);
    desc.yDrive = ToKitDrive(m_YDrive);
    desc.zDrive = ToKitDrive(m_ZDrive);
    desc.swingDrive = ToKitDrive(m_AngularYZDrive);
    desc.twistDrive = ToKitDrive(m_AngularXDrive);
    desc.slerpDrive = ToKitDrive(m_SlerpDrive);
    desc.projectionMode = NxJointProjectionMode(m_ProjectionMode);
    desc.projectionDistance = m_ProjectionDistance;
    // Stored in degrees, while the kit takes radians: the default 5 becomes about 0.087.
    desc.projectionAngle = m_ProjectionAngle * kDegreesToRadians;
    // All the drives are filled in regardless. This flag decides whether rotation uses the single
    // slerp drive or the separate swing and twist drives.
    desc.flags = m_RotationDriveMode != 0 ? NX_D6JOINT_SLERP_DRIVE : 0;
    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = ToKit(m_TargetRotation);
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
}

void ConfigurableJoint::Create()
{
    NxD6JointDesc desc;
    PrepareDesc(desc);
    FillD6Desc(desc);
    // The second argument is the side this joint's own body takes, 1 when the bodies are
    // exchanged. If the common part cannot be filled, an existing kit joint is left as it is.
    if (!FillCommonDesc(desc, m_SwapBodies ? 1 : 0))
        return;
    // Frames saved from a live kit joint are already in its order.
    if (m_SwapBodies && m_FramesFilled)
        SwapSides(desc);
    if (m_Joint == nullptr)
    {
        if (NxScene* scene = GetPhysicsScene())
            m_Joint = scene->createJoint(desc);
        return;
    }
    // LoadOrCreate may leave no joint, hence the null test before the state is read.
    LoadOrCreate(desc);
    // A joint the kit holds as broken is replaced.
    if (m_Joint != nullptr && m_Joint->getState() == NX_JS_BROKEN)
    {
        ReleaseKitJoint();
        if (NxScene* scene = GetPhysicsScene())
            m_Joint = scene->createJoint(desc);
    }
}

void ConfigurableJoint::UpdateFrames(int which)
{
    // Without an exchange the shared base path is enough, since the descriptor's sides already
    // match.
    if (!m_SwapBodies)
        return UpdateFramesOf<NxD6JointDesc>(which, nullptr);
    NxD6Joint* kit = IsActiveWithKitJoint() ? m_Joint->isD6Joint() : nullptr;
    if (kit == nullptr)
        return;
    NxD6JointDesc desc;
    kit->saveToDesc(desc);
    // The saved descriptor is in the kit's order, with the sides exchanged. It is turned back for
    // FillFrames, which works in the plain order, and exchanged again before loading. Leaving out
    // either swap would put an anchor or axis on the wrong body.
    SwapSides(desc);
    FillFrames(desc, which);
    SwapSides(desc);
    kit->loadFromDesc(desc);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxD6JointDesc>(enable, nullptr);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    // A NaN or infinite axis is turned away before it is stored, so the field and the live joint
    // keep their last good value.
    if (RefuseNonFinite(axis, "secondary axis"))
        return;
    m_SecondaryAxis = axis;
    // Must follow the assignment, because the new frame is worked out from m_SecondaryAxis.
    // Without an active kit joint the stored axis waits for Create.
    UpdateFrames(1);
}

IMPLEMENT_OBJECT_CLASS(ConfigurableJoint)
} // namespace Ardyn
