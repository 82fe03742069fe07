/*
 * Answers point, segment and 3D ray queries against the Box2D world. Two callback classes collect
 * fixtures from Box2D, and both send them through Candidate, which applies the trigger, layer and
 * depth tests and turns a fixture into its collider. The methods build on one another: the segment
 * cast starts with a point query, and the 3D ray starts with a segment cast whose hits it then
 * tests at their own depth. Results go into the caller's array, which is cleared first, so a query
 * without a world leaves it empty.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
const float kLargestFloat = 3.4028235e38f;
// Segments up to this squared length, about 1.2e-7 units long, are treated as a point.
const float kZeroLengthSquared = 1.4210855e-14f;

// Puts the bounds in order, so (5, -1) becomes [-1, 5]. Infinite bounds become the largest finite
// values, so a fully open band still leaves out a collider whose depth is infinite. A NaN depth
// fails both comparisons.
struct DepthBand
{
    float minimum;
    float maximum;

    DepthBand(float minDepth, float maxDepth)
    {
        minimum = minDepth == -INFINITY ? -kLargestFloat : minDepth;
        maximum = maxDepth == INFINITY ? kLargestFloat : maxDepth;
        if (!(minimum < maximum))
            std::swap(minimum, maximum);
    }
    bool Contains(float depth) const { return minimum <= depth && depth <= maximum; }
};

float DepthOf(const Collider2D& collider)
{
    // Dereferences the game object and the transform unchecked. Candidate tests the game object
    // first, and the sorts only see colliders that passed it.
    return collider.GetGameObject()->GetTransform()->GetPosition().z;
}

bool RaycastsHitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    // Without settings, triggers are hit. Point queries follow this setting too.
    return settings == nullptr || settings->GetRaycastsHitTriggers();
}

// The collider of a fixture when it passes the trigger, layer and depth
// tests, else null.
Collider2D* Candidate(b2Fixture* fixture, int layerMask, const DepthBand& band, bool hitTriggers)
{
    if (fixture->IsSensor() && !hitTriggers)
        return nullptr;
    Collider2D* collider = GetCollider2DOfFixture(fixture);
    if (collider == nullptr || collider->GetGameObject() == nullptr)
        return nullptr;
    const uint32_t layer = collider->GetGameObject()->GetLayer();
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. With
    // mask 5, layers 0 and 2 pass, while layer 3 gives 8 & 5 = 0 and is refused.
    if (layer > 31 || (uint32_t(layerMask) & (1u << layer)) == 0)
        return nullptr;
    if (!band.Contains(DepthOf(*collider)))
        return nullptr;
    return collider;
}

class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Vector2f& point, int layerMask, const DepthBand& band,
                        dynamic_array<Collider2D*>& results)
        : m_Point(point.x, point.y), m_LayerMask(layerMask), m_Band(band),
          m_HitTriggers(RaycastsHitTriggers()), m_Results(results)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = Candidate(fixture, m_LayerMask, m_Band, m_HitTriggers);
        // A collider with several fixtures is answered once. Returning true tells Box2D to go on
        // with the query.
        if (collider == nullptr || std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
            return true;
        // The box query only finds fixtures whose bounding boxes contain the point, and those are
        // larger than the shapes, so the shape itself is tested.
        if (fixture->TestPoint(m_Point))
            m_Results.push_back(collider);
        return true;
    }

private:
    b2Vec2 m_Point;
    int m_LayerMask;
    DepthBand m_Band;
    bool m_HitTriggers;
    dynamic_array<Collider2D*>& m_Results;
};

class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(int layerMask, const DepthBand& band, dynamic_array<RaycastHit2D>& results)
        : m_LayerMask(layerMask), m_Band(band), m_HitTriggers(RaycastsHitTriggers()), m_Results(results)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override
    {
        Collider2D* collider = Candidate(fixture, m_LayerMask, m_Band, m_HitTriggers);
        // To Box2D, -1 means ignore this fixture and go on with the ray unchanged.
        if (collider == nullptr)
            return -1.0f;
        const RaycastHit2D hit = {Vector2f(point.x, point.y),
                                  Vector2f(point.x, point.y),
                                  Vector2f(normal.x, normal.y),
                                  fraction,
                                  fraction,
                                  collider};
        // Box2D reports fixtures in no set order, so the nearest hit of a collider wins: 0.7
        // followed by 0.3 leaves 0.3. Colliders under the start are already listed with fraction 0
        // and stay as they are.
        for (RaycastHit2D& existing : m_Results)
        {
            if (existing.collider == collider)
            {
                if (fraction < existing.fraction)
                    existing = hit;
                return 1.0f;
            }
        }
        m_Results.push_back(hit);
        // Never shortened: every hit along the whole segment is collected.
        return 1.0f;
    }

private:
    int m_LayerMask;
    DepthBand m_Band;
    bool m_HitTriggers;
    dynamic_array<RaycastHit2D>& m_Results;
};
} // namespace

int Physics2DManager::OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                                      dynamic_array<Collider2D*>& results)
{
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    OverlapPointQuery2D query(point, layerMask, DepthBand(minDepth, maxDepth), results);
    b2AABB box;
    box.lowerBound.Set(point.x, point.y);
    box.upperBound.Set(point.x, point.y);
    world->QueryAABB(&query, box);
    // Colliders of equal depth keep the order in which the world reported them.
    std::stable_sort(results.begin(), results.end(),
                     [](const Collider2D* a, const Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
    return int(results.size());
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, int layerMask, float minDepth,
                                           float maxDepth)
{
    dynamic_array<Collider2D*> results(kMemTempAlloc);
    OverlapPointAll(point, layerMask, minDepth, maxDepth, results);
    return results.empty() ? nullptr : results[0];
}

int Physics2DManager::Raycast(const Vector2f& from, const Vector2f& to, int layerMask, float minDepth,
                              float maxDepth, dynamic_array<RaycastHit2D>& results)
{
    results.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    // Box2D's ray cast ignores shapes that contain its starting point, so these are found by a
    // point query.
    dynamic_array<Collider2D*> underStart(kMemTempAlloc);
    OverlapPointAll(from, layerMask, minDepth, maxDepth, underStart);
    const Vector2f delta = to - from;
    const float lengthSquared = delta.x * delta.x + delta.y * delta.y;
    const bool zeroLength = lengthSquared <= kZeroLengthSquared;
    Vector2f against(0.0f, 0.0f);
    if (!zeroLength)
    {
        const float length = std::sqrt(lengthSquared);
        // Hits under the start have no surface normal, so they get the reversed direction: from
        // (0, 0) to (3, 4) gives (-0.6, -0.8). A segment of no length leaves it zero.
        against = Vector2f(-delta.x / length, -delta.y / length);
    }
    for (Collider2D* collider : underStart)
        results.push_back(RaycastHit2D{from, from, against, 0.0f, 0.0f, collider});
    // Box2D's ray cast needs a segment with some length, so a point-like one ends with the
    // colliders under it.
    if (!zeroLength)
    {
        Raycast2DQuery query(layerMask, DepthBand(minDepth, maxDepth), results);
        world->RayCast(&query, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
        // The stable sort keeps the hits at fraction 0 in the depth order of the point query.
        std::stable_sort(results.begin(), results.end(),
                         [](const RaycastHit2D& a, const RaycastHit2D& b)
                         { return a.fraction < b.fraction; });
    }
    return int(results.size());
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance,
                                         int layerMask, dynamic_array<RaycastHit2D>& results)
{
    results.clear();
    Vector3f d = direction;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction stays zero, makes farZ equal to origin.z and so ends without hits below.
    if (length > 0.0f)
        d = d * (1.0f / length);
    const bool infinite = distance == INFINITY;
    const float reach = infinite ? 100000.0f : distance;
    const float farZ = origin.z + d.z * reach;
    // A ray that does not change depth crosses no collider's plane.
    if (std::fabs(origin.z - farZ) < 0.000001f)
        return 0;
    dynamic_array<RaycastHit2D> flat(kMemTempAlloc);
    // The ray's shadow on the plane gathers the candidates, with its own depth range as the band.
    // From (0, 0, -8) along (3, 0, 4) for 20 units, d is (0.6, 0, 0.8), farZ is 8 and the shadow
    // runs from (0, 0) to (12, 0).
    Raycast(Vector2f(origin.x, origin.y), Vector2f(origin.x + d.x * reach, origin.y + d.y * reach), layerMask,
            origin.z, farZ, flat);
    const bool increasing = d.z > 0.0f;
    std::stable_sort(flat.begin(), flat.end(),
                     [increasing](const RaycastHit2D& a, const RaycastHit2D& b)
                     {
                         return increasing ? DepthOf(*a.collider) < DepthOf(*b.collider)
                                           : DepthOf(*a.collider) > DepthOf(*b.collider);
                     });
    const float scale = infinite ? 1.0f : 1.0f / distance;
    for (RaycastHit2D hit : flat)
    {
        // A long reach can pass the farZ test with a tiny d.z, which must not become a divisor.
        if (std::fabs(d.z) < 0.000001f)
            continue;
        // The length along the ray to the collider's depth. In the example above, a collider at z
        // 0 gives t = 10, the point (6, 0) and a fraction of 0.5. One at the origin's own depth
        // gives 0 and is left out.
        const float t = (DepthOf(*hit.collider) - origin.z) / d.z;
        if (!(t > 0.0f))
            continue;
        const Vector2f p(origin.x + d.x * t, origin.y + d.y * t);
        // Being under the shadow is not enough: the collider must cover the very point where the
        // ray passes its depth.
        if (!hit.collider->OverlapPoint(p))
            continue;
        hit.point = p;
        // For an infinite ray scale is 1, so both fields hold the length t instead of a fraction.
        hit.distance = t * scale;
        hit.fraction = t * scale;
        results.push_back(hit);
    }
    return int(results.size());
}

int Physics2DManager::GetRayIntersectionNonAlloc(const Vector3f& origin, const Vector3f& direction,
                                                 float distance, int layerMask, RaycastHit2D* hits,
                                                 int capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    GetRayIntersection(origin, direction, distance, layerMask, results);
    // The hits are ordered along the ray, so a short buffer loses the farthest: five hits with a
    // capacity of 2 give the first two and return 2.
    const int count = std::min(capacity, int(results.size()));
    std::copy(results.begin(), results.begin() + count, hits);
    return count;
}
