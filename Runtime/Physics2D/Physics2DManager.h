#pragma once

// The 2D physics module's spine: the one Box2D world with its static ground
// body, and the manager the player loop reaches through IPhysics2D, which
// steps the world once per fixed step, writes body poses back to the
// transforms (parents before children, through 64 depth buckets) and
// interpolates bodies between fixed steps.

#include <cstdint>
#include <unordered_set>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Player/ModuleInterfaces/IPhysics2D.h"

class b2World;
class b2Body;
class Rigidbody2D;
class Collider2D;
class CollisionListener2D;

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

    // For tests: the bodies of one bucket, head to tail.
    const List<Rigidbody2D>& GetDepthBucket(int index) const { return m_DepthBuckets[index]; }
    const List<Rigidbody2D>& GetInterpolationList() const { return m_InterpolationList; }

private:
    static uint64_t PairKey(const Collider2D& a, const Collider2D& b);
    void WriteBackBody(Rigidbody2D& body, bool rebuildInterpolationList);

    std::unordered_set<uint64_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       LabeledStlAllocator<uint64_t, kMemPhysicsId>>
        m_IgnoredPairs;
    List<Rigidbody2D> m_DepthBuckets[kDepthBucketCount];
    List<Rigidbody2D> m_InterpolationList;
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
