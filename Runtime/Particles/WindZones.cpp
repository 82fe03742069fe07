#include "Runtime/Particles/WindZones.h"

#include <cmath>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The sentinel of the circular list; at exit it unlinks every zone left.
struct ZoneList
{
    ~ZoneList() { WindZones::Clear(); }
    WindZone head;
};

ZoneList& TheZoneList()
{
    static ZoneList list;
    return list;
}

Transform* TransformOf(const WindZone& zone)
{
    return zone.gameObject != nullptr ? zone.gameObject->GetTransform() : nullptr;
}
} // namespace

WindZone::~WindZone()
{
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
}

WindZone* WindZones::First()
{
    return TheZoneList().head.m_Next;
}

const WindZone* WindZones::End()
{
    return &TheZoneList().head;
}

WindZone* WindZones::Next(const WindZone& zone)
{
    return zone.m_Next;
}

int WindZones::Count()
{
    int count = 0;
    for (const WindZone* zone = First(); zone != End(); zone = zone->m_Next)
        ++count;
    return count;
}

void WindZones::Add(WindZone& zone)
{
    Remove(zone);
    WindZone& head = TheZoneList().head;
    zone.m_Prev = head.m_Prev;
    zone.m_Next = &head;
    head.m_Prev->m_Next = &zone;
    head.m_Prev = &zone;
}

void WindZones::Remove(WindZone& zone)
{
    zone.m_Prev->m_Next = zone.m_Next;
    zone.m_Next->m_Prev = zone.m_Prev;
    zone.m_Prev = zone.m_Next = &zone;
}

void WindZones::Clear()
{
    WindZone& head = TheZoneList().head;
    while (head.m_Next != &head)
        Remove(*head.m_Next);
}

float WindZones::Pulse(float magnitude, float phase)
{
    return 1.0f + magnitude * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase));
}

float WindZones::PulseTime()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    return time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
}

Vector4f WindZones::ComputeWind(const WindZone& zone, const AABB& box, float time)
{
    const float phase = 3.1415927f * time * zone.windPulseFrequency + 0.1f * box.m_Center.x + 0.1f * box.m_Center.z;
    const float pulse = Pulse(zone.windPulseMagnitude, phase);
    Transform* transform = TransformOf(zone);
    if (zone.mode == WindZone::kDirectional)
    {
        const Vector3f forward =
            transform != nullptr ? transform->GetLocalToWorldMatrix().MultiplyVector3(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
        const Vector3f force = NormalizeOrZero(forward) * (pulse * zone.windMain);
        return Vector4f(force.x, force.y, force.z, pulse * zone.windTurbulence);
    }
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const float r2 = zone.radius * zone.radius;
    const float a = 1.0f - SqrDistancePointAABB(position, box) / r2;
    // A radius of 0 (a NaN or -inf ratio) exerts nothing either.
    if (!(a > 0.0f))
        return Vector4f(0, 0, 0, 0);
    const Vector3f target = box.m_Center + Vector3f(0.0f, box.m_Extent.y * 0.5f, 0.0f);
    const Vector3f force = NormalizeOrZero(target - position) * (pulse * a * zone.windMain);
    return Vector4f(force.x, force.y, force.z, pulse * a * zone.windTurbulence);
}

Vector4f WindZones::ComputeWindSum(const AABB& box)
{
    const float time = PulseTime();
    Vector4f sum(0, 0, 0, 0);
    for (const WindZone* zone = First(); zone != End(); zone = zone->m_Next)
    {
        const Vector4f wind = ComputeWind(*zone, box, time);
        sum.x += wind.x, sum.y += wind.y, sum.z += wind.z, sum.w += wind.w;
    }
    return sum;
}

Vector4f WindZones::ComputeWindForce(const Vector3f& position)
{
    return ComputeWindSum(AABB(position, Vector3f(0, 0, 0)));
}
