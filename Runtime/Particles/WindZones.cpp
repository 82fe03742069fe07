#include "Runtime/Particles/WindZones.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

namespace WindZones
{
ZoneList& GetList()
{
    static ZoneList zones;
    return zones;
}

Vector4f ComputeWind(const WindZone& zone, const AABB& box, float time)
{
    const float phase = 3.1415927f * time * zone.windPulseFrequency + 0.1f * box.m_Center.x + 0.1f * box.m_Center.z;
    const float pulse =
        1.0f + zone.windPulseMagnitude * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase));
    Transform* transform = zone.gameObject != nullptr ? zone.gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return Vector4f(0, 0, 0, 0);
    auto normalized = [](const Vector3f& v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return length > 0 ? v * (1.0f / length) : v;
    };
    if (zone.mode == 0)
    {
        const Vector3f direction = normalized(transform->TransformDirection(Vector3f(0, 0, 1)));
        const Vector3f force = direction * (pulse * zone.windMain);
        return Vector4f(force.x, force.y, force.z, pulse * zone.windTurbulence);
    }
    const Vector3f position = transform->GetPosition();
    float squared = 0;
    for (int i = 0; i < 3; ++i)
    {
        const float outside = std::max(std::abs(position[i] - box.m_Center[i]) - box.m_Extent[i], 0.0f);
        squared += outside * outside;
    }
    const float a = 1.0f - squared / (zone.radius * zone.radius);
    if (!(a > 0))
        return Vector4f(0, 0, 0, 0);
    const Vector3f target = box.m_Center + Vector3f(0, box.m_Extent.y * 0.5f, 0);
    const Vector3f force = normalized(target - position) * (pulse * a * zone.windMain);
    return Vector4f(force.x, force.y, force.z, pulse * a * zone.windTurbulence);
}

Vector4f ComputeWindSum(const ZoneList& list, const AABB& box)
{
    Vector4f sum(0, 0, 0, 0);
    if (list.empty())
        return sum;
    const float time = float(GetTimeManager().GetTimeSinceLevelLoad());
    for (const ZoneList::Node* node = list.front(); node != list.end(); node = node->GetNext())
    {
        const Vector4f wind = ComputeWind(*node->GetOwner(), box, time);
        sum = Vector4f(sum.x + wind.x, sum.y + wind.y, sum.z + wind.z, sum.w + wind.w);
    }
    return sum;
}

Vector4f ComputeWindForce(const Vector3f& position)
{
    return ComputeWindSum(GetList(), AABB(position, Vector3f(0, 0, 0)));
}
} // namespace WindZones
