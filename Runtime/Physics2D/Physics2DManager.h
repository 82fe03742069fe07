#pragma once

// The 2D physics module's spine: the one Box2D world with its static ground
// body, and the manager the player loop reaches through IPhysics2D, which
// steps the world once per fixed step, writes body poses back to the
// transforms (parents before children, through 64 depth buckets) and
// interpolates bodies between fixed steps.

#include <cstdint>
#include <unordered_set>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Player/ModuleInterfaces/IPhysics2D.h"

class b2World;
class b2Body;
class Rigidbody2D;
struct InterpolationRecord;
class Transform;
class Collider2D;
class CollisionListener2D;

// One hit of a 2D query, laid out as the scripts' record: centroid, point,
// normal, distance, fraction, collider.
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    Collider2D* collider;
};

class Physics2DManager : public IPhysics2D
{
public:
    enum
    {
        kDepthBucketCount = 64
    };

    Physics2DManager();
    ~Physics2DManager() override;

    void Step() override;
    void Interpolate() override;

    // Links the body at the head of the bucket of its transform's depth.
    void AddToDepthBucket(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // Switches "OnTransformChanged" of every collider class on or off.
    void SetColliderTransformMessages(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // Pairs of colliders whose contacts are suppressed.
    void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore);
    bool IsCollisionIgnored(const Collider2D& a, const Collider2D& b) const;
    void RemoveIgnoredPairs(const Collider2D& collider);

    // Forwarded to the contact listener.
    void SuspendContacts(Collider2D& collider, int state);
    void ForgetContacts(Collider2D& collider);

    // Queries of the world between steps. A collider takes part when its
    // layer's bit is in the mask and the world z of its transform lies in
    // [minDepth, maxDepth] (the bounds are swapped when out of order).
    // Point queries answer colliders by depth, smallest first.
    Collider2D* OverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth);
    int OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                        dynamic_array<Collider2D*>& results);
    // The colliders under from, then those the segment crosses, one hit per
    // collider, by fraction.
    int Raycast(const Vector2f& from, const Vector2f& to, int layerMask, float minDepth, float maxDepth,
                dynamic_array<RaycastHit2D>& results);
    // A 3D ray into the flat world: each collider it meets at the depth of
    // its transform, ordered along the ray.
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                           dynamic_array<RaycastHit2D>& results);
    int GetRayIntersectionNonAlloc(const Vector3f& origin, const Vector3f& direction, float distance,
                                   int layerMask, RaycastHit2D* hits, int capacity);

    // For tests: the bodies of one bucket, head to tail.
    const List<Rigidbody2D>& GetDepthBucket(int index) const { return m_DepthBuckets[index]; }
    const List<Rigidbody2D>& GetInterpolationList() const { return m_InterpolationList; }

    // A body keeps an angular velocity to restore at the next step.
    void NoteSavedAngularVelocity() { m_AnySavedAngularVelocity = true; }

private:
    // One body of the write-back, in step order (the buckets' order): what
    // the common case reads, kept together so that the pass over the bodies
    // touches neither the components nor the lists.
    struct WriteBackEntry
    {
        b2Body* body;
        Transform* transform;
        Rigidbody2D* owner;
        // Whether a component of another module on the body's game object
        // takes its transform's announcements.
        bool heardOutsideModule;
    };

    static uint64_t PairKey(const Collider2D& a, const Collider2D& b);
    // Stores the body's simulated pose in its transform without announcing
    // it. The transform written, or null when the body's pose was not
    // written.
    Transform* WriteBackBody(Rigidbody2D& body, bool rebuildInterpolationList);
    // Fills the write-back order from the buckets.
    void BuildWriteBackOrder();
    // Works out for every body of the write-back order whether another
    // module hears its transform, with the module's own classes silenced
    // (the body class stays silenced afterwards when bodiesSilenced).
    void RefreshHeardOutsideModule(bool bodiesSilenced);
    // Silences the collider classes for the module's own transform writes
    // (once per step, when a body needs more than its pose stored).
    void SilenceColliders(bool& silenced);

    std::unordered_set<uint64_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       LabeledStlAllocator<uint64_t, kMemPhysicsId>>
        m_IgnoredPairs;
    List<Rigidbody2D> m_DepthBuckets[kDepthBucketCount];
    List<Rigidbody2D> m_InterpolationList;
    dynamic_array<WriteBackEntry> m_WriteBackOrder;
    // Where each bucket's bodies end in the write-back order.
    int m_WriteBackBucketEnd[kDepthBucketCount];
    // The components generation the heard flags were worked out for.
    uint32_t m_HeardGeneration;
    bool m_HeardDirty;
    bool m_WriteBackOrderDirty;
    bool m_AnySavedAngularVelocity;

    // The bodies of one bucket whose poses were written and are yet to be
    // announced; kept between steps so the write-back allocates nothing.
    dynamic_array<Rigidbody2D*> m_WrittenBodies;
    dynamic_array<int> m_ColliderClassIDs;
    bool m_TransformMessagesEnabled;
    bool m_InterpolationListDirty;
};

// Null before the module's initialisation and after its clean-up.
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
CollisionListener2D* GetPhysics2DCollisionListener();

// The module's class-level life cycle, run from the settings class's
// initialise and clean-up callbacks.
namespace Physics2DModuleState
{
void Initialise();
void Cleanup();
} // namespace Physics2DModuleState
