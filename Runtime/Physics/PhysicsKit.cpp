/*
 * Forwards the kit's entry points to whichever kit is installed, and holds code that works without
 * one: rotation conversion and the validity checks of shape, tire, joint, controller and cloth
 * descriptions. The creating calls answer null when no kit is installed or it lacks the function
 * asked for. The shape and joint checks read the description's type to pick the derived struct to
 * cast to, so that type must match the real object.
 */
#include "Runtime/Physics/PhysicsKit.h"

#include <atomic>

namespace
{
// Holds only the pointer, so the installed struct must stay in place while in use. Atomic, so a
// kit can be installed on one thread and looked up on another.
std::atomic<const NxPhysicsKit*> gInstalledKit{nullptr};
}

void InstallPhysicsKit(const NxPhysicsKit* kit)
{
    gInstalledKit.store(kit);
}

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc)
{
    // Loaded once into a local, so the null test and the call see the same kit even if another is
    // installed meanwhile.
    const NxPhysicsKit* kit = gInstalledKit.load();
    if (kit == nullptr || kit->createSDK == nullptr)
        return nullptr;
    return kit->createSDK(version, allocator, outputStream, desc);
}

NxCookingInterface* NxGetCookingLib(NxU32 version)
{
    const NxPhysicsKit* kit = gInstalledKit.load();
    if (kit == nullptr || kit->getCookingLib == nullptr)
        return nullptr;
    return kit->getCookingLib(version);
}

// Fills the matrix for column vectors from a unit quaternion. A quarter turn about Z, (0, 0,
// 0.7071, 0.7071), gives m[0][1] = -1 and m[1][0] = 1, which takes X to Y.
void NxMat33::fromQuat(const NxQuat& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0][0] = 1 - 2 * (y * y + z * z);
    m[0][1] = 2 * (x * y - w * z);
    m[0][2] = 2 * (x * z + w * y);
    m[1][0] = 2 * (x * y + w * z);
    m[1][1] = 1 - 2 * (x * x + z * z);
    m[1][2] = 2 * (y * z - w * x);
    m[2][0] = 2 * (x * z - w * y);
    m[2][1] = 2 * (y * z + w * x);
    m[2][2] = 1 - 2 * (x * x + y * y);
}

// Picks a component that is well away from zero, takes it from the diagonal and divides the others
// by s, which is four times that component. Identity has trace 3, so s is 4 and w is 1. The matrix
// has to be a pure rotation.
NxQuat NxMat33::toQuat() const
{
    NxQuat q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0)
    {
        const float s = std::sqrt(trace + 1) * 2;
        q.w = 0.25f * s;
        q.x = (m[2][1] - m[1][2]) / s;
        q.y = (m[0][2] - m[2][0]) / s;
        q.z = (m[1][0] - m[0][1]) / s;
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        // A half turn about X has diagonal (1, -1, -1) and trace -1: s is 4, x comes out as 1 and
        // w as 0. Dividing by w would fail here.
        const float s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    }
    else if (m[1][1] > m[2][2])
    {
        const float s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    }
    else
    {
        const float s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

bool NxMat33::isFinite() const
{
    for (const auto& row : m)
        for (float value : row)
            if (!std::isfinite(value))
                return false;
    return true;
}

bool NxShapeDesc::isValid() const
{
    // Skin width needs only to be finite, as a negative one selects the global value.
    if (!localPose.isFinite() || group >= 32 || !std::isfinite(skinWidth))
        return false;
    // Zero passes, while NaN, infinity and negatives don't.
    auto length = [](float value) { return std::isfinite(value) && value >= 0; };
    switch (type)
    {
    case NX_SHAPE_BOX:
    {
        const NxVec3& half = static_cast<const NxBoxShapeDesc*>(this)->dimensions;
        return length(half.x) && length(half.y) && length(half.z);
    }
    case NX_SHAPE_SPHERE: return length(static_cast<const NxSphereShapeDesc*>(this)->radius);
    case NX_SHAPE_CAPSULE:
    {
        const auto* capsule = static_cast<const NxCapsuleShapeDesc*>(this);
        return length(capsule->radius) && length(capsule->height);
    }
    case NX_SHAPE_CONVEX: return static_cast<const NxConvexShapeDesc*>(this)->meshData != nullptr;
    case NX_SHAPE_MESH: return static_cast<const NxTriangleMeshShapeDesc*>(this)->meshData != nullptr;
    case NX_SHAPE_WHEEL:
    {
        const auto* wheel = static_cast<const NxWheelShapeDesc*>(this);
        return length(wheel->radius) && length(wheel->suspensionTravel) && length(wheel->suspension.spring) &&
               length(wheel->suspension.damper) && std::isfinite(wheel->suspension.targetValue) &&
               length(wheel->inverseWheelMass) && wheel->longitudalTireForceFunction.isValid() &&
               wheel->lateralTireForceFunction.isValid() && std::isfinite(wheel->motorTorque) &&
               std::isfinite(wheel->brakeTorque) && std::isfinite(wheel->steerAngle);
    }
    case NX_SHAPE_HEIGHTFIELD:
    {
        const auto* field = static_cast<const NxHeightFieldShapeDesc*>(this);
        // The height scale may be zero or negative, but both spacings must be above zero.
        return field->heightField != nullptr && std::isfinite(field->heightScale) && length(field->rowScale) &&
               length(field->columnScale) && field->rowScale > 0 && field->columnScale > 0;
    }
    // There is no plane case, so plane descriptions are refused here too.
    default: return false;
    }
}

bool NxTireFunctionDesc::isValid() const
{
    // The curve needs its peak before its asymptote: slips of 1 and 2 pass, equal slips don't.
    return std::isfinite(extremumSlip) && std::isfinite(extremumValue) && std::isfinite(asymptoteSlip) &&
           std::isfinite(asymptoteValue) && std::isfinite(stiffnessFactor) && extremumSlip > 0 &&
           asymptoteSlip > extremumSlip && stiffnessFactor >= 0;
}

// The type is left out of the copy, so a description keeps its own kind.
NxJointDesc& NxJointDesc::operator=(const NxJointDesc& other)
{
    for (int i = 0; i < 2; ++i)
    {
        actor[i] = other.actor[i];
        localNormal[i] = other.localNormal[i];
        localAxis[i] = other.localAxis[i];
        localAnchor[i] = other.localAnchor[i];
    }
    maxForce = other.maxForce;
    maxTorque = other.maxTorque;
    userData = other.userData;
    jointFlags = other.jointFlags;
    return *this;
}

namespace
{
bool Finite(float value)
{
    return std::isfinite(value);
}
bool FiniteSpring(const NxSpringDesc& spring)
{
    return Finite(spring.spring) && Finite(spring.damper) && Finite(spring.targetValue) && spring.spring >= 0 &&
           spring.damper >= 0;
}
bool FiniteSoft(const NxJointLimitSoftDesc& limit)
{
    return Finite(limit.value) && Finite(limit.restitution) && Finite(limit.spring) && Finite(limit.damping);
}
bool FiniteDrive(const NxJointDriveDesc& drive)
{
    // The force limit may be infinite, which Finite would refuse, so only NaN and negatives are
    // ruled out.
    return Finite(drive.spring) && Finite(drive.damping) && !std::isnan(drive.forceLimit) && drive.forceLimit >= 0;
}
bool FiniteLimit(const NxJointLimitDesc& limit)
{
    return Finite(limit.value) && Finite(limit.restitution) && Finite(limit.hardness);
}
} // namespace

bool NxJointDesc::isValid() const
{
    // Infinite limits pass; zero, negative and NaN ones don't.
    if (std::isnan(maxForce) || std::isnan(maxTorque) || maxForce <= 0 || maxTorque <= 0)
        return false;
    if (actor[0] == nullptr && actor[1] == nullptr)
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!localAnchor[i].isFinite() || !localAxis[i].isFinite() || !localNormal[i].isFinite())
            return false;
        // Axis and normal must be unit length and perpendicular within 0.001: an axis of length
        // 1.002 is refused, one of 1.0005 passes.
        if (std::fabs(localAxis[i].magnitude() - 1) > 1e-3f || std::fabs(localNormal[i].magnitude() - 1) > 1e-3f ||
            std::fabs(localAxis[i].dot(localNormal[i])) > 1e-3f)
            return false;
    }
    switch (type)
    {
    case NX_JOINT_REVOLUTE:
    {
        const auto* d = static_cast<const NxRevoluteJointDesc*>(this);
        // The motor's target velocity may be infinite, but its force may not.
        return FiniteLimit(d->limit.low) && FiniteLimit(d->limit.high) && !std::isnan(d->motor.velTarget) &&
               Finite(d->motor.maxForce) && d->motor.maxForce >= 0 && FiniteSpring(d->spring) &&
               Finite(d->projectionDistance) && Finite(d->projectionAngle);
    }
    case NX_JOINT_DISTANCE:
    {
        const auto* d = static_cast<const NxDistanceJointDesc*>(this);
        return Finite(d->minDistance) && Finite(d->maxDistance) && d->minDistance >= 0 &&
               d->maxDistance >= 0 && FiniteSpring(d->spring);
    }
    case NX_JOINT_D6:
    {
        const auto* d = static_cast<const NxD6JointDesc*>(this);
        // An enum can hold a number outside its named values, so each motion is range checked.
        for (NxD6JointMotion motion :
             {d->xMotion, d->yMotion, d->zMotion, d->swing1Motion, d->swing2Motion, d->twistMotion})
            if (motion < NX_D6JOINT_MOTION_LOCKED || motion > NX_D6JOINT_MOTION_FREE)
                return false;
        for (const NxJointLimitSoftDesc* limit :
             {&d->linearLimit, &d->swing1Limit, &d->swing2Limit, &d->twistLimit.low, &d->twistLimit.high})
            if (!FiniteSoft(*limit))
                return false;
        for (const NxJointDriveDesc* drive :
             {&d->xDrive, &d->yDrive, &d->zDrive, &d->swingDrive, &d->twistDrive, &d->slerpDrive})
            if (!FiniteDrive(*drive))
                return false;
        return d->drivePosition.isFinite() && d->driveOrientation.isFinite() && d->driveLinearVelocity.isFinite() &&
               d->driveAngularVelocity.isFinite() && Finite(d->projectionDistance) && Finite(d->projectionAngle);
    }
    }
    // Joint kinds without a case above are refused.
    return false;
}

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator)
{
    const NxPhysicsKit* kit = gInstalledKit.load();
    if (kit == nullptr || kit->createControllerManager == nullptr)
        return nullptr;
    return kit->createControllerManager(allocator);
}

void NxReleaseControllerManager(NxControllerManager* manager)
{
    const NxPhysicsKit* kit = gInstalledKit.load();
    // The release goes to the kit installed now, not to the one that made the manager, so managers
    // have to be released before the kit is uninstalled or swapped; with none installed this does
    // nothing.
    if (manager != nullptr && kit != nullptr && kit->releaseControllerManager != nullptr)
        kit->releaseControllerManager(*manager);
}

bool NxCapsuleControllerDesc::isValid() const
{
    // Only Y is accepted as the up direction; radius and height must be above zero, while slope
    // limit, skin width and step offset may be zero.
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z) &&
           upDirection == NX_Y && std::isfinite(slopeLimit) && slopeLimit >= 0 && std::isfinite(skinWidth) &&
           skinWidth >= 0 && std::isfinite(stepOffset) && stepOffset >= 0 && std::isfinite(radius) && radius > 0 &&
           std::isfinite(height) && height > 0;
}

bool NxClothDesc::isValid() const
{
    const auto inUnit = [](float v) { return std::isfinite(v) && v >= 0 && v <= 1; };
    const auto notNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (clothMesh == nullptr || !globalPose.isFinite() || !externalAcceleration.isFinite() ||
        !windAcceleration.isFinite())
        return false;
    if (!std::isfinite(thickness) || thickness < 0 || !notNegative(selfCollisionThickness) ||
        !std::isfinite(density) || density <= 0)
        return false;
    if (!inUnit(bendingStiffness) || !inUnit(stretchingStiffness) ||
        !inUnit(dampingCoefficient) || !inUnit(friction) || !inUnit(attachmentResponseCoefficient))
        return false;
    // Both tear factors must be strictly above 1, so exactly 1 is refused.
    if (!notNegative(pressure) || !notNegative(collisionResponseCoefficient) || !std::isfinite(tearFactor) ||
        tearFactor <= 1 || !std::isfinite(attachmentTearFactor) || attachmentTearFactor <= 1)
        return false;
    if (solverIterations < 1 || collisionGroup >= 32)
        return false;
    // The receive buffers, when given, hold what they say.
    if (meshData.verticesPosBegin != nullptr && meshData.verticesPosByteStride < 12)
        return false;
    if (meshData.verticesNormalBegin != nullptr && meshData.verticesNormalByteStride < 12)
        return false;
    // A stride may exceed the element size but not undercut it: 12 bytes for three floats, 2 or 4
    // for one index. A null pointer skips its check, whatever the stride.
    const NxU32 indexSize = (meshData.flags & NX_MDF_16_BIT_INDICES) ? 2 : 4;
    if (meshData.indicesBegin != nullptr && meshData.indicesByteStride < indexSize)
        return false;
    if (meshData.parentIndicesBegin != nullptr && meshData.parentIndicesByteStride < indexSize)
        return false;
    return true;
}
