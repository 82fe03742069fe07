#pragma once

// The bridge between Box2D's per-fixture contact callbacks and the scripts'
// per-collider messages: the contact filter decides which fixture pairs may
// touch; the listener folds begin, end and pre-solve into one record per
// collider pair, and once per fixed step the report turns the records into
// "OnCollisionEnter2D" / "Stay" / "Exit" and the trigger messages.

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Physics2D/ContactPairTable2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"

class Collider2D;
class Rigidbody2D;

// A script-visible contact point: where, the normal pointing towards the
// receiver, and the two colliders as the receiver sees them.
struct ContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    Collider2D* collider;
    Collider2D* otherCollider;
};

// The collision record a receiver sees: the other side's rigidbody and
// collider, the receiver's velocity relative to the other side, the points.
struct Collision2D
{
    Rigidbody2D* rigidbody;
    Collider2D* collider;
    int contactCount;
    ContactPoint2D contacts[2];
    Vector2f relativeVelocity;
};

// Shows a record from the side it is being delivered to.
void BuildCollision2D(const ContactRecord2D& record, Collision2D& out);

class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

class CollisionListener2D : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {}

    void SetContactState(Collider2D& collider, int state);
    void ForgetCollider(Collider2D& collider);
    void Report();
    // Around the world's step: no script runs inside it, so whether any
    // game object takes collision messages is asked once for the step.
    void StartStep();
    void EndStep() { m_InStep = false; }

    // For tests: the record of a pair, or null.
    const ContactRecord2D* FindRecord(const Collider2D& a, const Collider2D& b) const;
    int GetRecordCount() const { return m_Pairs.GetEntryCount(); }

private:
    static uint64_t PairKey(const Collider2D& a, const Collider2D& b);
    void Deliver(ContactRecord2D& record);
    void AdvanceChangedPairs();
    // The pair's points and relative velocity for a delivery; kept out of
    // line so that the pre-solve's early return saves no registers.
    [[gnu::noinline]] void RecordPreSolve(b2Contact* contact);

    ContactPairTable2D m_Pairs;
    std::vector<ContactRecord2D, LabeledStlAllocator<ContactRecord2D, kMemPhysicsId>> m_Pending;
    // The pairs that entered or left since the last report (a pair may be
    // listed more than once), whether some call changed records beyond
    // them, and whether a trigger's record may be in the table.
    std::vector<uint64_t, LabeledStlAllocator<uint64_t, kMemPhysicsId>> m_ChangedPairs;
    bool m_NeedsWalk = false;
    bool m_HasTriggerRecords = false;
    bool m_InStep = false;
    bool m_StepTakesCollisions = false;
};
