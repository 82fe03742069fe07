#include "Runtime/Physics/PhysicsKit.h"

#include <atomic>

namespace
{
std::atomic<const NxPhysicsKit*> gInstalledKit{nullptr};
}

void InstallPhysicsKit(const NxPhysicsKit* kit)
{
    gInstalledKit.store(kit);
}

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc)
{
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
    if (!localPose.isFinite() || group >= 32 || !std::isfinite(skinWidth))
        return false;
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
    case NX_SHAPE_HEIGHTFIELD:
    {
        const auto* field = static_cast<const NxHeightFieldShapeDesc*>(this);
        return field->heightField != nullptr && std::isfinite(field->heightScale) && length(field->rowScale) &&
               length(field->columnScale) && field->rowScale > 0 && field->columnScale > 0;
    }
    default: return false;
    }
}
