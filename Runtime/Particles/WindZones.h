#pragma once

// The wind zones particles (through the external forces module) and trees
// feel: a process-wide list and the wind one zone exerts on a box. Nothing in
// the engine adds zones yet; whoever makes them links them in and out.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

namespace Ardyn
{
class GameObject;
}

struct WindZone
{
    enum Mode
    {
        kDirectional = 0,
        kSpherical = 1
    };

    WindZone()
        : mode(kDirectional), radius(20.0f), windMain(1.0f), windTurbulence(1.0f), windPulseMagnitude(0.5f),
          windPulseFrequency(0.01f), gameObject(nullptr), m_Prev(this), m_Next(this)
    {
    }
    // A zone still on the list leaves it.
    ~WindZone();
    WindZone(const WindZone&) = delete;
    WindZone& operator=(const WindZone&) = delete;

    bool IsInList() const { return m_Next != this; }

    int mode; // 0 directional, any other value spherical
    float radius;
    float windMain;
    float windTurbulence;
    float windPulseMagnitude;
    float windPulseFrequency;
    // Its transform gives the zone's position and orientation.
    Ardyn::GameObject* gameObject;

private:
    friend struct WindZones;
    WindZone* m_Prev;
    WindZone* m_Next;
};

struct WindZones
{
    // The list as a circular chain after a sentinel: walk from First() while
    // the zone is not End().
    static WindZone* First();
    static const WindZone* End();
    static WindZone* Next(const WindZone& zone);
    static int Count();
    // Links a zone at the end (a zone already on the list moves there);
    // Remove unlinks it.
    static void Add(WindZone& zone);
    static void Remove(WindZone& zone);
    // Unlinks every zone (at exit).
    static void Clear();

    // x, y, z the wind force on the box, w the turbulence, at the given time.
    static Vector4f ComputeWind(const WindZone& zone, const AABB& box, float time);
    // The sum of ComputeWind over every listed zone at the time since the
    // level was loaded; zero for an empty list.
    static Vector4f ComputeWindSum(const AABB& box);
    // The summed wind at a point (a box of no extent), as trees feel it.
    static Vector4f ComputeWindForce(const Vector3f& position);
    // The time the zones pulse by: the time manager's frame time plus its
    // level-load offset (0 without a time manager).
    static float PulseTime();
    // 1 + magnitude × 0.333 × (cos φ + cos 0.375φ + cos 0.05φ).
    static float Pulse(float magnitude, float phase);
};
