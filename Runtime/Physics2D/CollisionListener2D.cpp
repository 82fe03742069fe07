/*
 * Folds Box2D's contact callbacks into records in m_Pairs, one for a pair of colliders, and later
 * turns them into script messages. BeginContact and EndContact move a record between states and
 * count its touching fixture pairs, while PreSolve fills in points and velocity. Report then
 * copies the records worth delivering into m_Pending, settles the table and sends the messages
 * from the copies. Scripts run during that last part and can disable or destroy colliders, so
 * SetContactState and ForgetCollider mark the copies as well as the table.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// EndContact uses this to tell shapes that moved apart, which can earn an exit, from a disabled
// collider or inactive game object, whose pair is dropped without a message.
bool IsLive(const Collider2D* collider)
{
    if (collider == nullptr || !collider->GetEnabled())
        return false;
    Ardyn::GameObject* gameObject = collider->GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// Velocity of a body at a world point.
b2Vec2 VelocityAt(const b2Body* body, const b2Vec2& point)
{
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2& v = body->GetLinearVelocity();
    const float w = body->GetAngularVelocity();
    // Box2D's linear velocity is that of the centre of mass, so the arm is measured from there and
    // not from the body's origin. With v (1, 0), w 2 and r (0, 3) the result is (1 - 2 * 3, 0 + 2
    // * 0) = (-5, 0).
    const b2Vec2 r = point - body->GetWorldCenter();
    return b2Vec2(v.x - w * r.y, v.y + w * r.x);
}

bool HasCollisionReceiver(const Ardyn::Component* component)
{
    if (component == nullptr)
        return false;
    const Ardyn::GameObject* gameObject = component->GetGameObject();
    return gameObject != nullptr && (gameObject->GetEventMask() & Ardyn::GameObject::kCollision2DEventMask) != 0;
}

// Whether a delivery of the record could reach a script: the collision
// messages go only to game objects whose behaviours take them, which their
// event mask tells. Trigger messages have no such bit and always go.
bool AnyoneTakesCollisions()
{
    return Ardyn::GameObject::CountObjectsWithEvent(Ardyn::GameObject::kCollision2DEventMask) != 0;
}

bool IsReadByAnyone(const ContactRecord2D& record, bool anyoneTakesCollisions)
{
    if (record.isTrigger)
        return true;
    return anyoneTakesCollisions &&
           (HasCollisionReceiver(record.rigidbodyA) || HasCollisionReceiver(record.colliderA) ||
            HasCollisionReceiver(record.rigidbodyB) || HasCollisionReceiver(record.colliderB));
}

// A side without a Rigidbody2D makes this false, so a sleeping body that rests on such a collider
// can go on getting stay messages.
bool BothAsleep(const ContactRecord2D& record)
{
    return record.rigidbodyA != nullptr && record.rigidbodyB != nullptr && record.rigidbodyA->IsSleeping() &&
           record.rigidbodyB->IsSleeping();
}
} // namespace

void BuildCollision2D(const ContactRecord2D& record, Collision2D& out)
{
    const bool fromB = record.viewedFromA != 0;
    out.rigidbody = fromB ? record.rigidbodyB : record.rigidbodyA;
    out.collider = fromB ? record.colliderB : record.colliderA;
    Collider2D* other = fromB ? record.colliderA : record.colliderB;
    // The record holds the normal from A to B and the velocity of B minus that of A. A receiver on
    // side A needs both turned round: if A moves at (3, 0) towards a resting B, the stored
    // velocity is (-3, 0) and A sees (3, 0). For side B they already fit.
    const float sign = fromB ? -1.0f : 1.0f;
    out.relativeVelocity = record.relativeVelocity * sign;
    out.contactCount = record.pointCount;
    for (int i = 0; i < record.pointCount && i < 2; ++i)
    {
        out.contacts[i].point = record.points[i];
        out.contacts[i].normal = record.normal * sign;
        out.contacts[i].collider = out.collider;
        out.contacts[i].otherCollider = other;
    }
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody &&
        fixtureB->GetBody()->GetType() != b2_dynamicBody && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* a = GetCollider2DOfFixture(fixtureA);
    Collider2D* b = GetCollider2DOfFixture(fixtureB);
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    // Missing settings or a missing manager skip their own test and do not block the pair.
    if (const Physics2DSettings* settings = GetPhysics2DSettings())
    {
        Ardyn::GameObject* gameObjectA = a->GetGameObject();
        Ardyn::GameObject* gameObjectB = b->GetGameObject();
        if (gameObjectA != nullptr && gameObjectB != nullptr &&
            settings->GetIgnoreLayerCollision(int(gameObjectA->GetLayer()), int(gameObjectB->GetLayer())))
            return false;
    }
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->IsCollisionIgnored(*a, *b);
}

uint64_t CollisionListener2D::PairKey(const Collider2D& a, const Collider2D& b)
{
    uint32_t first = uint32_t(a.GetInstanceID());
    uint32_t second = uint32_t(b.GetInstanceID());
    // The smaller signed ID goes into the high half, so (a, b) and (b, a) give the same key
    // whichever way round Box2D holds the fixtures. IDs 5 and -2 give 0xFFFFFFFE00000005 in both
    // orders.
    if (a.GetInstanceID() > b.GetInstanceID())
        std::swap(first, second);
    return (uint64_t(first) << 32) | second;
}

const ContactRecord2D* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    return m_Pairs.Find(PairKey(a, b));
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* a = GetCollider2DOfFixture(contact->GetFixtureA());
    Collider2D* b = GetCollider2DOfFixture(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    bool inserted = false;
    ContactRecord2D& record = m_Pairs.FindOrInsert(PairKey(*a, *b), inserted);
    // Several fixtures of the same two colliders can touch at once; the later ones just raise the
    // count, so the pair enters once. A new record is zero-filled and its state means nothing yet,
    // hence the test of inserted first.
    if (!inserted &&
        (record.state == ContactRecord2D::kEntered || record.state == ContactRecord2D::kStaying))
    {
        ++record.touchCount;
        return;
    }
    m_ChangedPairs.push_back(PairKey(*a, *b));
    // A suspended pair touching again continues; so does a reported pair
    // that stopped and touched again before its exit was delivered, which
    // would otherwise enter a second time without ever having exited.
    if (!inserted && (record.state == ContactRecord2D::kSuspended ||
                      (record.state == ContactRecord2D::kExited && record.reported)))
    {
        record.state = ContactRecord2D::kStaying;
    }
    else
    {
        record.state = ContactRecord2D::kEntered;
        record.reported = 0;
    }
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.touchCount = 1;
    record.viewedFromA = 0;
    record.isTrigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    m_HasTriggerRecords = m_HasTriggerRecords || record.isTrigger != 0;
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0.0f, 0.0f);
}

void CollisionListener2D::StartStep()
{
    m_StepTakesCollisions = AnyoneTakesCollisions();
    m_InStep = true;
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    // Called for every touching contact of every step: the common answer
    // (nobody takes the collision messages) returns before anything else.
    if (!(m_InStep ? m_StepTakesCollisions : AnyoneTakesCollisions()))
        return;
    RecordPreSolve(contact);
}

void CollisionListener2D::RecordPreSolve(b2Contact* contact)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Collider2D* a = GetCollider2DOfFixture(fixtureA);
    Collider2D* b = GetCollider2DOfFixture(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    // The points and velocities are only ever read by a delivery, which goes
    // to the colliders and their bodies (the record's, for a fixture stays
    // on its body): without a receiver there is nothing to look up. Each
    // step's pre-solve comes before its report, so a receiver that appears
    // later still reads them fresh. Sensors never get here.
    if (!HasCollisionReceiver(a) && !HasCollisionReceiver(b) &&
        !HasCollisionReceiver(GetRigidbody2DOfBody(fixtureA->GetBody())) &&
        !HasCollisionReceiver(GetRigidbody2DOfBody(fixtureB->GetBody())))
        return;
    ContactRecord2D* found = m_Pairs.Find(PairKey(*a, *b));
    if (found == nullptr)
        return;
    ContactRecord2D& record = *found;
    if (record.state != ContactRecord2D::kEntered && record.state != ContactRecord2D::kStaying &&
        record.state != ContactRecord2D::kSuspended)
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // When several fixture pairs touch, a later call overwrites an earlier one, so the record
    // holds the points of one fixture pair and not a sum. Both point slots are copied whatever the
    // count, so readers must stop at pointCount.
    record.pointCount = contact->GetManifold()->pointCount;
    record.normal = Vector2f(manifold.normal.x, manifold.normal.y);
    for (int i = 0; i < 2; ++i)
    {
        record.points[i] = Vector2f(manifold.points[i].x, manifold.points[i].y);
        record.separations[i] = manifold.separations[i];
    }
    // Pre-solve runs before Box2D applies the contact's impulses, so this is the velocity of
    // approach and not what is left after the bounce. It is taken at the first point and stands
    // for the whole pair.
    const b2Vec2 p = manifold.points[0];
    const b2Vec2 relative =
        VelocityAt(contact->GetFixtureB()->GetBody(), p) - VelocityAt(contact->GetFixtureA()->GetBody(), p);
    record.relativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Collider2D* a = GetCollider2DOfFixture(contact->GetFixtureA());
    Collider2D* b = GetCollider2DOfFixture(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    const uint64_t key = PairKey(*a, *b);
    ContactRecord2D* found = m_Pairs.Find(key);
    if (found == nullptr)
        return;
    ContactRecord2D& record = *found;
    // The pair ends with its last touching fixture pair: after three begins, the first two ends
    // return here with counts 2 and 1.
    if (--record.touchCount > 0)
        return;
    if (IsLive(a) && IsLive(b))
    {
        // A suspended pair waits for its collider's new fixtures to touch; if they have not done
        // so by the next report, Report ends it there.
        if (record.state == ContactRecord2D::kDropped || record.state == ContactRecord2D::kSuspended)
            return;
        // An exit is kept just for a pair that an earlier report has counted. One that begins and
        // ends between two reports is erased here and sends nothing.
        if (record.reported)
        {
            record.state = ContactRecord2D::kExited;
            m_ChangedPairs.push_back(key);
        }
        else
        {
            m_Pairs.Erase(key);
        }
    }
    else
    {
        record.state = ContactRecord2D::kDropped;
        m_ChangedPairs.push_back(key);
    }
}

void CollisionListener2D::SetContactState(Collider2D& collider, int state)
{
    m_NeedsWalk = true;
    for (int slot = 0; slot < m_Pairs.GetSlotCount(); ++slot)
    {
        if (!m_Pairs.IsEntry(slot))
            continue;
        ContactRecord2D& record = m_Pairs.GetEntry(slot);
        if ((record.colliderA == &collider || record.colliderB == &collider) &&
            record.state != ContactRecord2D::kDropped)
            record.state = state;
    }
    // These are copies that a running Report may still be sending. They are dropped whatever state
    // was asked for, so Deliver skips them or stops between two targets.
    for (ContactRecord2D& record : m_Pending)
    {
        if (record.colliderA == &collider || record.colliderB == &collider)
            record.state = ContactRecord2D::kDropped;
    }
}

void CollisionListener2D::ForgetCollider(Collider2D& collider)
{
    m_NeedsWalk = true;
    for (int slot = 0; slot < m_Pairs.GetSlotCount(); ++slot)
    {
        if (!m_Pairs.IsEntry(slot))
            continue;
        const ContactRecord2D& record = m_Pairs.GetEntry(slot);
        // EraseAt leaves the slots where they are, which keeps this walk valid; shrinking would
        // move them and so waits until the loop is done.
        if (record.colliderA == &collider || record.colliderB == &collider)
            m_Pairs.EraseAt(slot);
    }
    m_Pairs.ShrinkIfSparse();
    // The copies hold raw pointers to the collider. They are marked and not removed because Report
    // may be looping over them by index.
    for (ContactRecord2D& record : m_Pending)
    {
        if (record.colliderA == &collider || record.colliderB == &collider)
            record.state = ContactRecord2D::kDropped;
    }
}

void CollisionListener2D::Report()
{
    const bool anyoneTakesCollisions = AnyoneTakesCollisions();
    if (!anyoneTakesCollisions && !m_HasTriggerRecords && !m_NeedsWalk)
    {
        AdvanceChangedPairs();
        return;
    }
    m_ChangedPairs.clear();
    // Both flags are reset before the deliveries, so a script that disables a collider can set
    // m_NeedsWalk again for the next report. The walk below works out m_HasTriggerRecords anew
    // from the records that remain.
    m_NeedsWalk = false;
    m_HasTriggerRecords = false;
    for (int slot = 0; slot < m_Pairs.GetSlotCount(); ++slot)
    {
        if (!m_Pairs.IsEntry(slot))
            continue;
        ContactRecord2D& record = m_Pairs.GetEntry(slot);
        switch (record.state)
        {
        case ContactRecord2D::kDropped:
            m_Pairs.EraseAt(slot);
            continue;
        case ContactRecord2D::kSuspended:
            // A pair whose enter was never delivered gets no exit either.
            if (!record.reported)
            {
                m_Pairs.EraseAt(slot);
                continue;
            }
            record.state = ContactRecord2D::kExited;
            [[fallthrough]];
        case ContactRecord2D::kExited:
            if (IsReadByAnyone(record, anyoneTakesCollisions))
                m_Pending.push_back(record);
            m_Pairs.EraseAt(slot);
            continue;
        default:
            // A record nobody would read is not copied; the pair counts as
            // reported all the same, so a receiver added later hears it stay.
            record.reported = 1;
            if (IsReadByAnyone(record, anyoneTakesCollisions) &&
                !(record.state == ContactRecord2D::kStaying && BothAsleep(record)))
                m_Pending.push_back(record);
            // The copy is pushed before this line and keeps kEntered, so Deliver sends the enter
            // while the table already says stay.
            record.state = ContactRecord2D::kStaying;
            m_HasTriggerRecords = m_HasTriggerRecords || record.isTrigger != 0;
        }
    }
    m_Pairs.ShrinkIfSparse();
    // A delivery can disable or destroy colliders, which marks pending
    // records dropped; indices stay valid because nothing is appended here.
    for (size_t i = 0; i < m_Pending.size(); ++i)
        Deliver(m_Pending[i]);
    m_Pending.clear();
}

void CollisionListener2D::AdvanceChangedPairs()
{
    // Nothing can be delivered: nobody takes the collision messages and no
    // record is a trigger's. Every record but those entered or left since
    // the last report is a reported stay, which the walk would leave as it
    // is; the changed ones take the states the walk would give them.
    for (uint64_t key : m_ChangedPairs)
    {
        // The key is looked up afresh because a pair can be listed twice: the second visit finds
        // it gone, or sets the same state again.
        const int slot = m_Pairs.FindEntrySlot(key);
        if (slot < 0)
            continue;
        ContactRecord2D& record = m_Pairs.GetEntry(slot);
        if (record.state == ContactRecord2D::kDropped || record.state == ContactRecord2D::kExited ||
            record.state == ContactRecord2D::kSuspended)
        {
            m_Pairs.EraseAt(slot);
            continue;
        }
        record.reported = 1;
        record.state = ContactRecord2D::kStaying;
    }
    m_ChangedPairs.clear();
    m_Pairs.ShrinkIfSparse();
}

void CollisionListener2D::Deliver(ContactRecord2D& record)
{
    // The message is chosen from the state before delivery starts.
    const int state = record.state;
    if (state == ContactRecord2D::kDropped)
        return;
    struct Target
    {
        Ardyn::Component* component;
        bool sideA;
    };
    Target targets[4];
    int count = 0;
    auto addSide = [&](Rigidbody2D* rigidbody, Collider2D* collider, bool sideA)
    {
        if (rigidbody != nullptr)
            targets[count++] = {rigidbody, sideA};
        // A collider on its Rigidbody2D's own game object adds no second target for that object.
        // One on a child object does, so both parent and child are told.
        if (collider != nullptr &&
            !(rigidbody != nullptr && rigidbody->GetGameObject() == collider->GetGameObject()))
            targets[count++] = {collider, sideA};
    };
    addSide(record.rigidbodyA, record.colliderA, true);
    addSide(record.rigidbodyB, record.colliderB, false);

    const MessageIdentifier* message;
    if (record.isTrigger)
        message = state == ContactRecord2D::kEntered  ? &kTriggerEnter2D
                  : state == ContactRecord2D::kExited ? &kTriggerExit2D
                                                      : &kTriggerStay2D;
    else
        message = state == ContactRecord2D::kEntered  ? &kCollisionEnter2D
                  : state == ContactRecord2D::kExited ? &kCollisionExit2D
                                                      : &kCollisionStay2D;
    for (int i = 0; i < count; ++i)
    {
        // A message just sent may have disabled or destroyed a collider of this pair, which marks
        // this very record; going on could touch a component that is gone.
        if (i > 0 && record.state == ContactRecord2D::kDropped)
            return;
        MessageData data;
        if (record.isTrigger)
        {
            Collider2D* other = targets[i].sideA ? record.colliderB : record.colliderA;
            data.SetPointer(other, ClassID::Collider2D);
        }
        else
        {
            // The receiver is handed the record itself, so the side is set right before its own
            // send, for BuildCollision2D to turn the normal and velocity. The record lasts until
            // Report clears m_Pending, so a receiver must copy what it wants to keep.
            record.viewedFromA = targets[i].sideA ? 1 : 0;
            data.SetPointer(&record, MessageData::kMessageDataCollision2D);
        }
        targets[i].component->SendMessage(*message, data);
    }
    record.viewedFromA = 0;
}
