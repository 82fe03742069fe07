#pragma once

// The scene's wind: a process-wide list of wind zones and the wind a zone
// exerts on a box, a directional or spherical push along the zone's forward
// axis with a slow irregular pulse, plus a turbulence strength. Particles and
// trees read the list; a component that owns zones links them in and out.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/ListNode.h"

namespace Ardyn
{
class GameObject;
}

struct WindZone
{
    // 0 directional, any other value spherical.
    int mode = 0;
    float radius = 20;
    float windMain = 1;
    float windTurbulence = 1;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;
    // Its transform gives the zone's position and orientation.
    Ardyn::GameObject* gameObject = nullptr;
    ListNode<WindZone> node{this};
};

namespace WindZones
{
typedef List<WindZone> ZoneList;

ZoneList& GetList();
// x, y, z the force, w the turbulence.
Vector4f ComputeWind(const WindZone& zone, const AABB& box, float time);
// The sum over the list, at the time since the level was loaded.
Vector4f ComputeWindSum(const ZoneList& list, const AABB& box);
// The summed wind at a point (a box of zero extents), for trees.
Vector4f ComputeWindForce(const Vector3f& position);
} // namespace WindZones
