/*
 * Steps the Box2D world once per fixed step, carries the simulated poses back to the transforms
 * and places interpolated bodies between steps. gState holds the one world with its listener,
 * filter and ground body; Initialise fills it and installs the two hooks through which the player
 * loop gets here. Step records the old poses, steps the world, walks a flat order built from the
 * depth buckets, announces one bucket's writes before going to the next, and lets the listener
 * report last. Dirty flags put off rebuilding until the next pass, and handler bits keep the
 * module's own components from reacting to its writes.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Initialise creates these objects and Cleanup deletes them, except the ground body, which belongs
// to the world. A non-null manager doubles as the mark that the module is initialised.
struct ModuleState
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    CollisionListener2D* listener = nullptr;
    ContactFilter2D* filter = nullptr;
};
ModuleState gState;

// Installed in the player loop as a plain function, so it finds the manager through gState;
// without a manager the call does nothing.
void FixedStepHook()
{
    if (gState.manager != nullptr)
        gState.manager->Step();
}

void InterpolateHook()
{
    if (gState.manager != nullptr)
        gState.manager->Interpolate();
}

// The quaternion of Euler angles (0, 0, angle), angle in radians.
Quaternionf RotationAboutZ(float angle)
{
    // Half the angle goes in: a quarter turn, about 1.571, takes sin and cos of 0.785 and gives
    // (0, 0, 0.707, 0.707).
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// How many entries ahead the write-back asks for a body's and a transform's
// lines: between steps the solver's data has pushed most of them out of the
// caches, and each entry's own work is too short to hide a miss.
constexpr int kWriteBackPrefetchDistance = 4;

// The lines the write-back reads of an entry: the body's flags and position
// at its start, its angle in the sweep (which ends on the next line for most
// bodies), and the transform's pose, which it writes.
void PrefetchWriteBack(const b2Body* body, const Transform* transform)
{
    // Prefetches are only hints, so the reliance on Box2D's member layout below can cost speed but
    // cannot change a result.
    __builtin_prefetch(body);
    // The local centre is the sweep's first member.
    const b2Sweep* sweep = reinterpret_cast<const b2Sweep*>(&body->GetLocalCenter());
    __builtin_prefetch(&sweep->a);
    if (transform != nullptr)
        __builtin_prefetch(&transform->GetLocalRotation(), 1);
}

bool IsBodyLive(Rigidbody2D& body)
{
    // A disabled Box2D body still exists but takes no part in the simulation, so it counts as not
    // live, just like a component without a body.
    return body.GetBody() != nullptr && body.GetBody()->IsEnabled();
}

void SetMessageHandlerBit(int classID, bool enabled)
{
    // The bit belongs to the class, not to one component: clearing it silences every object of
    // that class until it is set again, so each silencing needs its matching restore.
    if (MessageHandlerTable* table = GetMessageHandlerTable())
        table->SetHandlerBit(classID, kTransformChanged.messageID, enabled);
}
} // namespace

Physics2DManager* GetPhysics2DManager()
{
    return gState.manager;
}

b2World* GetPhysics2DWorld()
{
    return gState.world;
}

b2Body* GetPhysics2DGroundBody()
{
    return gState.groundBody;
}

CollisionListener2D* GetPhysics2DCollisionListener()
{
    return gState.listener;
}

void Physics2DModuleState::Initialise()
{
    // A repeated call leaves the running world and its bodies alone.
    if (gState.manager != nullptr)
        return;
    gState.manager = ARDYN_NEW(Physics2DManager, kMemPhysics)();
    SetIPhysics2D(gState.manager);
    gState.world = ARDYN_NEW(b2World, kMemPhysics)(b2Vec2(0.0f, -9.81f));
    gState.listener = ARDYN_NEW(CollisionListener2D, kMemPhysics)();
    gState.filter = ARDYN_NEW(ContactFilter2D, kMemPhysics)();
    // Box2D stores these two pointers without taking ownership, so Cleanup deletes both objects
    // itself, and only after the world that refers to them.
    gState.world->SetContactListener(gState.listener);
    gState.world->SetContactFilter(gState.filter);
    // A default definition makes a static body at the origin. The world frees it, so Cleanup
    // merely drops the pointer.
    b2BodyDef groundDefinition;
    gState.groundBody = gState.world->CreateBody(&groundDefinition);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DFixedStep = FixedStepHook;
    hooks.physics2DInterpolate = InterpolateHook;
}

void Physics2DModuleState::Cleanup()
{
    if (gState.manager == nullptr)
        return;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // A slot is emptied only while it still holds this module's function, so a hook that someone
    // else put there stays.
    if (hooks.physics2DFixedStep == FixedStepHook)
        hooks.physics2DFixedStep = nullptr;
    if (hooks.physics2DInterpolate == InterpolateHook)
        hooks.physics2DInterpolate = nullptr;
    // Components that outlive the world forget their library objects, which
    // the world frees with itself.
    for (b2Body* body = gState.world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Box2D lists a joint with both bodies it connects, so this walk meets the same joint
        // twice.
        for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next)
        {
            if (Joint2D* joint = GetJoint2DOfJoint(edge->joint))
                joint->ForgetJoint();
        }
        // A collider made of several fixtures is met once per fixture, so ForgetFixtures may be
        // asked for repeatedly on one collider.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (Collider2D* collider = GetCollider2DOfFixture(fixture))
                collider->ForgetFixtures();
        }
        if (Rigidbody2D* rigidbody = GetRigidbody2DOfBody(body))
            rigidbody->ForgetBody();
    }
    ARDYN_DELETE(gState.world, kMemPhysics);
    gState.world = nullptr;
    gState.groundBody = nullptr;
    ARDYN_DELETE(gState.listener, kMemPhysics);
    gState.listener = nullptr;
    ARDYN_DELETE(gState.filter, kMemPhysics);
    gState.filter = nullptr;
    ARDYN_DELETE(gState.manager, kMemPhysics);
    gState.manager = nullptr;
    SetIPhysics2D(nullptr);
}

// The three dirty flags start set, so the first Step builds the write-back order, the heard flags
// and the interpolation list from whatever bodies have been linked by then.
Physics2DManager::Physics2DManager()
    : m_HeardGeneration(0), m_HeardDirty(true), m_WriteBackOrderDirty(true), m_AnySavedAngularVelocity(false),
      m_TransformMessagesEnabled(true), m_InterpolationListDirty(true)
{
    std::vector<int> classIDs;
    // Gathered once, here: a collider class that becomes known after the manager is constructed
    // would not be silenced with the others.
    CollectDerivedClassIDs(ClassID::Collider2D, classIDs, true);
    for (int classID : classIDs)
        m_ColliderClassIDs.push_back(classID);
    for (int& end : m_WriteBackBucketEnd)
        end = 0;
}

Physics2DManager::~Physics2DManager()
{
    // The links live inside the bodies, so clearing the lists frees no body.
    for (List<Rigidbody2D>& bucket : m_DepthBuckets)
        bucket.clear();
    m_InterpolationList.clear();
}

// The bucket is chosen from the depth at the time of this call, and a body without a game object
// or transform counts as depth 0. The manager does not follow later changes of the hierarchy by
// itself.
void Physics2DManager::AddToDepthBucket(Rigidbody2D& body)
{
    int depth = 0;
    if (Ardyn::GameObject* gameObject = body.GetGameObject())
    {
        if (Transform* transform = gameObject->GetTransform())
            depth = transform->GetHierarchyDepth();
    }
    // Depths from 63 on share the last bucket: a body at depth 70 goes into bucket 63, which keeps
    // the index inside the array.
    if (depth > kDepthBucketCount - 1)
        depth = kDepthBucketCount - 1;
    m_DepthBuckets[depth].push_front(body.GetDepthBucketLink());
    // Both derived lists are rebuilt by the next Step, so adding many bodies costs one rebuild
    // rather than one each.
    m_InterpolationListDirty = true;
    m_WriteBackOrderDirty = true;
}

// After the unlinking, the write-back order still holds raw pointers to this body. Its dirty flag
// makes Step rebuild the order before it reads another bucket, so the flag must be set here.
void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    body.GetDepthBucketLink().RemoveFromList();
    body.GetInterpolationRecord().link.RemoveFromList();
    m_InterpolationListDirty = true;
    m_WriteBackOrderDirty = true;
}

void Physics2DManager::SetColliderTransformMessages(bool enabled)
{
    for (int classID : m_ColliderClassIDs)
        SetMessageHandlerBit(classID, enabled);
    // Remembered because RefreshHeardOutsideModule silences the colliders for a while and has to
    // put back the state it found.
    m_TransformMessagesEnabled = enabled;
}

// Gives one key for a pair in either order by putting the smaller signed id in the upper half: ids
// 7 and 3, or 3 and 7, both give (3 << 32) | 7. The casts to uint32_t keep a negative id from
// spreading its sign bits over the other half.
uint64_t Physics2DManager::PairKey(const Collider2D& a, const Collider2D& b)
{
    uint32_t first = uint32_t(a.GetInstanceID());
    uint32_t second = uint32_t(b.GetInstanceID());
    if (a.GetInstanceID() > b.GetInstanceID())
        std::swap(first, second);
    return (uint64_t(first) << 32) | second;
}

void Physics2DManager::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore)
{
    if (ignore)
        m_IgnoredPairs.insert(PairKey(a, b));
    else
        m_IgnoredPairs.erase(PairKey(a, b));
}

bool Physics2DManager::IsCollisionIgnored(const Collider2D& a, const Collider2D& b) const
{
    // With no ignored pairs the test ends here, without building a key or hashing it.
    return !m_IgnoredPairs.empty() && m_IgnoredPairs.count(PairKey(a, b)) != 0;
}

void Physics2DManager::RemoveIgnoredPairs(const Collider2D& collider)
{
    // The id may sit in either half of a key, so the whole set is walked. erase returns the next
    // iterator, hence the step forward only when nothing was erased.
    const uint32_t id = uint32_t(collider.GetInstanceID());
    for (auto it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end();)
    {
        if (uint32_t(*it >> 32) == id || uint32_t(*it) == id)
            it = m_IgnoredPairs.erase(it);
        else
            ++it;
    }
}

void Physics2DManager::SuspendContacts(Collider2D& collider, int state)
{
    // Outside the time between Initialise and Cleanup there is no listener, and the call does
    // nothing.
    if (gState.listener != nullptr)
        gState.listener->SetContactState(collider, state);
}

void Physics2DManager::ForgetContacts(Collider2D& collider)
{
    if (gState.listener != nullptr)
        gState.listener->ForgetCollider(collider);
}

void Physics2DManager::Step()
{
    if (gState.world == nullptr)
        return;

    // The pose before this step, for interpolation.
    for (ListNode<Rigidbody2D>* node = m_InterpolationList.front();
         node != nullptr && node != m_InterpolationList.end(); node = node->GetNext())
    {
        Rigidbody2D& body = *node->GetOwner();
        InterpolationRecord& record = body.GetInterpolationRecord();
        if (!IsBodyLive(body))
            continue;
        if (body.GetInterpolation() == Rigidbody2D::kInterpolateNone)
        {
            // Dropping the pose keeps Interpolate from blending out of a stale one if
            // interpolation is switched on again before the next step.
            record.poseValid = false;
            continue;
        }
        Transform* transform = body.GetBodyTransform();
        if (transform == nullptr)
            continue;
        const b2Vec2& position = body.GetBody()->GetPosition();
        Vector3f worldPosition = transform->GetPosition();
        // The simulation is flat, so x and y come from the body and z from the transform.
        record.previousPosition = Vector3f(position.x, position.y, worldPosition.z);
        record.previousRotation = RotationAboutZ(body.GetBody()->GetAngle());
        record.poseValid = true;
    }

    const TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    // Without a time manager or settings the step still runs, with 0.02 seconds, 8 velocity
    // iterations and 3 position iterations.
    const float stepLength = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    int velocityIterations = 8;
    int positionIterations = 3;
    if (const Physics2DSettings* settings = GetPhysics2DSettings())
    {
        velocityIterations = settings->GetVelocityIterations();
        positionIterations = settings->GetPositionIterations();
    }
    // StartStep and EndStep bracket the world's step, during which Box2D calls the listener with
    // its contacts.
    if (gState.listener != nullptr)
        gState.listener->StartStep();
    gState.world->Step(stepLength, velocityIterations, positionIterations);
    if (gState.listener != nullptr)
        gState.listener->EndStep();

    // The list is emptied here and filled again by WriteBackBody as the pass reaches each body.
    // The flag is copied so that the whole pass follows one decision.
    const bool rebuild = m_InterpolationListDirty;
    if (rebuild)
        m_InterpolationList.clear();
    // This must come before the heard test: building the order sets m_HeardDirty, which the next
    // condition then picks up.
    if (m_WriteBackOrderDirty)
        BuildWriteBackOrder();
    if (m_HeardDirty || m_HeardGeneration != Ardyn::GameObject::GetComponentsGeneration())
        RefreshHeardOutsideModule(false);
    // Cleared before the pass rather than after it, so a note made by a receiver during the
    // announcements lasts until the next step.
    const bool anySavedAngularVelocity = m_AnySavedAngularVelocity;
    m_AnySavedAngularVelocity = false;
    bool collidersSilenced = false;
    bool bodiesSilenced = false;
    for (int bucket = 0; bucket < kDepthBucketCount; ++bucket)
    {
        // A bucket covers the entries from the previous bucket's end to its own. With three bodies
        // at depth 0, none at 1 and two at 2, the ends are 3, 3, 5, 5 and so on: bucket 1 is empty
        // but 3 is not the size, so the loop goes on, while bucket 3 starts and ends at 5, the
        // size, and stops it.
        const int first = bucket == 0 ? 0 : m_WriteBackBucketEnd[bucket - 1];
        const int last = m_WriteBackBucketEnd[bucket];
        if (first == last)
        {
            // Past the deepest body nothing is left to write.
            if (last == int(m_WriteBackOrder.size()))
                break;
            continue;
        }
        // The bucket's poses are written first and announced together:
        // bodies of one depth are never each other's ancestors, so no write
        // of the bucket depends on another's announcement, while every
        // deeper body hears its parent's before its own write.
        m_WrittenBodies.clear();
        // The order stays as it is while a bucket is written (what receivers
        // change is read again after the bucket's announcements), so its
        // entries are read through one pointer, without a bounds check each.
        const WriteBackEntry* const entries = m_WriteBackOrder.data();
        const int entryCount = int(m_WriteBackOrder.size());
        for (int index = first; index < last; ++index)
        {
            if (index + kWriteBackPrefetchDistance < entryCount)
            {
                const WriteBackEntry& ahead = entries[index + kWriteBackPrefetchDistance];
                PrefetchWriteBack(ahead.body, ahead.transform);
            }
            const WriteBackEntry& entry = entries[index];
            b2Body* b2body = entry.body;
            if (!b2body->IsEnabled())
                continue;
            Transform* transform = entry.transform;
            // A list rebuild and a saved angular velocity both need WriteBackBody, even for a
            // sleeping body, so they go round the short path and its awake test.
            if (!rebuild && !(anySavedAngularVelocity && entry.owner->GetInterpolationRecord().angularVelocitySaved))
            {
                if (!b2body->IsAwake())
                    continue;
                // The common case: a lone root transform turned only about
                // z, heard by nobody else, takes the pose and drops its
                // matrix, exactly as the general path below leaves it.
                const b2Vec2 position = b2body->GetPosition();
                const float angle = b2body->GetAngle();
                // A finite sum means three finite values (one that overflows
                // only sends the body the general way).
                if (!entry.heardOutsideModule && transform != nullptr && transform->IsLoneRoot() &&
                    transform->GetLocalRotation().x == 0.0f && transform->GetLocalRotation().y == 0.0f &&
                    std::isfinite(position.x + position.y + angle))
                {
                    transform->SetPoseOfLoneRootWithoutNotification(
                        Vector3f(position.x, position.y, transform->GetLocalPosition().z), RotationAboutZ(angle));
                    continue;
                }
            }
            // From here on the step may announce transforms, so the colliders are silenced first.
            // Steps in which all bodies take the short path never touch the handler table for
            // this.
            SilenceColliders(collidersSilenced);
            Rigidbody2D& body = *entry.owner;
            transform = WriteBackBody(body, rebuild);
            if (transform == nullptr)
                continue;
            // The announcement of a transform without children reaches only
            // its own game object, whose body ignores its own write (the body
            // class is silenced for it, as the collider classes are): when no
            // other component there takes it, dropping the cached matrix is
            // all it would do.
            if (transform->GetChildrenCount() == 0)
            {
                if (!entry.heardOutsideModule)
                {
                    transform->InvalidateHierarchyCache();
                    continue;
                }
                if (!bodiesSilenced)
                {
                    SetMessageHandlerBit(ClassID::Rigidbody2D, false);
                    bodiesSilenced = true;
                }
            }
            m_WrittenBodies.push_back(&body);
        }
        // Receivers run inside this loop and may change components, bodies or the hierarchy, which
        // is why the child count is read again here instead of being kept from the write.
        for (Rigidbody2D* body : m_WrittenBodies)
        {
            InterpolationRecord& record = body->GetInterpolationRecord();
            Transform* transform = body->GetBodyTransform();
            const bool childless = transform->GetChildrenCount() == 0;
            // The body class has to hear the announcement of a transform with children, because
            // bodies may sit on those children, and must not hear that of a childless one. The bit
            // is switched only when the need changes, so a run of similar bodies costs one switch.
            if (childless != bodiesSilenced)
            {
                SetMessageHandlerBit(ClassID::Rigidbody2D, !childless);
                bodiesSilenced = childless;
            }
            // Marks the announcement as coming from the module's own write for as long as it is
            // being sent.
            record.writingTransform = true;
            transform->SendTransformChanged(kPositionChanged | kRotationChanged);
            record.writingTransform = false;
        }
        // A receiver of an announcement that added or removed a body, or a
        // component: the deeper buckets are read again.
        if (m_WriteBackOrderDirty)
        {
            // Rebuilding also replaces the bucket ends, so the next turn of the loop reads the new
            // ranges. A body that joined this bucket or a shallower one waits for the next step.
            // The refresh has to follow, as the new entries start with their flag false.
            BuildWriteBackOrder();
            RefreshHeardOutsideModule(bodiesSilenced);
        }
        else if (!m_WrittenBodies.empty() && m_HeardGeneration != Ardyn::GameObject::GetComponentsGeneration())
        {
            // The bodies are the same but some game object gained or lost a component, so only the
            // flags are worked out again. If nothing was announced, no receiver ran and the test
            // is skipped.
            RefreshHeardOutsideModule(bodiesSilenced);
        }
    }
    // The body and collider classes listen again before the contact report, so transforms moved by
    // code the report calls can reach them.
    if (bodiesSilenced)
        SetMessageHandlerBit(ClassID::Rigidbody2D, true);
    m_WrittenBodies.clear();
    m_InterpolationListDirty = false;
    if (collidersSilenced)
        SetColliderTransformMessages(true);

    // The report comes last, when this step's poses are already in the transforms. The former
    // value is put back, not false, so a caller that had forbidden immediate destruction keeps it
    // forbidden.
    const bool wasForbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    if (gState.listener != nullptr)
        gState.listener->Report();
    SetDestroyImmediateForbidden(wasForbidden);
}

void Physics2DManager::SilenceColliders(bool& silenced)
{
    if (silenced)
        return;
    SetColliderTransformMessages(false);
    silenced = true;
}

// Flattens the buckets, shallowest first, into one array and notes where each bucket ends.
// Components without a Box2D body get no entry, so Step can use an entry's body without a null
// test; the transform may still be null.
void Physics2DManager::BuildWriteBackOrder()
{
    m_WriteBackOrder.clear();
    for (int bucket = 0; bucket < kDepthBucketCount; ++bucket)
    {
        const List<Rigidbody2D>& list = m_DepthBuckets[bucket];
        for (ListNode<Rigidbody2D>* node = list.front(); node != nullptr && node != list.end();
             node = node->GetNext())
        {
            Rigidbody2D& body = *node->GetOwner();
            if (body.GetBody() == nullptr)
                continue;
            m_WriteBackOrder.push_back(WriteBackEntry{body.GetBody(), body.GetBodyTransform(), &body, false});
        }
        m_WriteBackBucketEnd[bucket] = int(m_WriteBackOrder.size());
    }
    m_WriteBackOrderDirty = false;
    // The new entries' flags are not worked out yet.
    m_HeardDirty = true;
}

// The body class's bit is not recorded anywhere in the manager, unlike the colliders', so the
// caller passes in the state to leave it in.
void Physics2DManager::RefreshHeardOutsideModule(bool bodiesSilenced)
{
    // Asked with the body and collider classes silenced, so the answer is
    // about the other components; it holds until a component joins or
    // leaves a game object.
    const bool wasEnabled = m_TransformMessagesEnabled;
    SetColliderTransformMessages(false);
    SetMessageHandlerBit(ClassID::Rigidbody2D, false);
    for (WriteBackEntry& entry : m_WriteBackOrder)
    {
        Ardyn::GameObject* gameObject = entry.owner->GetGameObject();
        entry.heardOutsideModule = gameObject != nullptr && gameObject->WillHandleMessage(kTransformChanged);
    }
    SetMessageHandlerBit(ClassID::Rigidbody2D, !bodiesSilenced);
    SetColliderTransformMessages(wasEnabled);
    // Noting the generation lets later steps skip this walk until a component is added or removed
    // somewhere.
    m_HeardGeneration = Ardyn::GameObject::GetComponentsGeneration();
    m_HeardDirty = false;
}

Transform* Physics2DManager::WriteBackBody(Rigidbody2D& body, bool rebuildInterpolationList)
{
    if (!IsBodyLive(body))
        return nullptr;
    InterpolationRecord& record = body.GetInterpolationRecord();
    // Comes before the awake test, so a body that is asleep gets its velocity restored as well.
    if (record.angularVelocitySaved)
        body.RestoreSavedAngularVelocity();
    // Linked before the awake test too: a sleeping body must be in the list so that Step records
    // its pose once it wakes. The pose starts invalid, and Interpolate passes the body over until
    // the next Step has recorded one.
    if (rebuildInterpolationList && body.GetInterpolation() != Rigidbody2D::kInterpolateNone)
    {
        record.poseValid = false;
        m_InterpolationList.push_back(record.link);
    }
    b2Body* b2body = body.GetBody();
    if (!b2body->IsAwake())
        return nullptr;
    Transform* transform = body.GetBodyTransform();
    if (transform == nullptr)
        return nullptr;
    b2Vec2 position = b2body->GetPosition();
    float angle = b2body->GetAngle();
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(angle))
    {
        // A NaN or infinite pose must not reach the transform. The locals are copies, so both are
        // read again after the reset.
        body.ResetNonFiniteBody();
        position = b2body->GetPosition();
        angle = b2body->GetAngle();
    }
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform->GetPositionAndRotation(worldPosition, worldRotation);
    Quaternionf rotation;
    if (worldRotation.x == 0.0f && worldRotation.y == 0.0f)
    {
        // A rotation about z only (every 2D body's): the new one is the body
        // angle's, without the round trip through Euler angles.
        rotation = RotationAboutZ(angle);
    }
    else
    {
        // A transform tilted about x or y keeps its tilt: only the z angle is replaced with the
        // body's, in radians.
        Vector3f euler;
        QuaternionToEuler(worldRotation, euler);
        euler.z = angle;
        EulerToQuaternion(euler, rotation);
    }
    transform->SetPositionAndRotationWithoutNotification(Vector3f(position.x, position.y, worldPosition.z),
                                                         rotation);
    return transform;
}

// Runs between fixed steps and moves only transforms, leaving the Box2D bodies where the last step
// put them. It relies on the poses that Step recorded before stepping.
void Physics2DManager::Interpolate()
{
    if (m_InterpolationList.empty())
        return;
    // Without this the module's own bodies and colliders would take the displayed pose for a move
    // made from outside. Other components still hear it.
    SetColliderTransformMessages(false);
    SetMessageHandlerBit(ClassID::Rigidbody2D, false);

    const TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    float t = 0.0f;
    float fraction = 0.0f;
    if (time != nullptr)
    {
        // t is the time since the last fixed step and fraction its share of a step: 0.012 seconds
        // into a step of 0.02 gives 0.6. A step length of zero gives 1, the current pose. Without
        // a time manager both stay 0, which shows the previous pose when interpolating and the
        // current one when extrapolating.
        t = float(time->GetDynamicTime().m_CurFrameTime) - float(time->GetFixedTime());
        const float stepLength = time->GetFixedDeltaTime();
        fraction = stepLength > 0.0f ? t / stepLength : 1.0f;
        fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    }

    for (ListNode<Rigidbody2D>* node = m_InterpolationList.front();
         node != nullptr && node != m_InterpolationList.end(); node = node->GetNext())
    {
        Rigidbody2D& body = *node->GetOwner();
        InterpolationRecord& record = body.GetInterpolationRecord();
        if (!IsBodyLive(body) || !record.poseValid ||
            body.GetInterpolation() == Rigidbody2D::kInterpolateNone || !body.GetBody()->IsAwake())
            continue;
        b2Body* b2body = body.GetBody();
        Transform* transform = body.GetBodyTransform();
        if (transform == nullptr)
            continue;
        const Vector3f worldPosition = transform->GetPosition();
        const Vector3f current(b2body->GetPosition().x, b2body->GetPosition().y, worldPosition.z);
        const Quaternionf currentRotation = RotationAboutZ(b2body->GetAngle());
        Vector3f position;
        Quaternionf rotation;
        if (body.GetInterpolation() == Rigidbody2D::kInterpolate)
        {
            // Blends from the pose before the last step to the one after it, so the display trails
            // the simulation by up to one step: x from 0 to 10 at fraction 0.25 shows 2.5.
            position = record.previousPosition * (1.0f - fraction) + current * fraction;
            Slerp(rotation, record.previousRotation, currentRotation, fraction);
        }
        else
        {
            const b2Vec2& velocity = b2body->GetLinearVelocity();
            // Extrapolation runs ahead of the last step at the current velocity: 5 units per
            // second for 0.01 seconds adds 0.05. It uses t, which is not clamped as fraction is.
            position = Vector3f(current.x + velocity.x * t, current.y + velocity.y * t, current.z);
            const float w = b2body->GetAngularVelocity();
            if (std::fabs(w) < 0.000001f)
            {
                rotation = currentRotation;
            }
            else
            {
                // Half the angle turned in t, as a quaternion needs. The result is of unit length
                // but for rounding, which the division takes off.
                const float h = w * t * 0.5f;
                Quaternionf delta(0.0f, 0.0f, std::sin(h), std::cos(h));
                const float length = Magnitude(delta);
                delta = length < 0.00001f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : delta * (1.0f / length);
                rotation = delta * currentRotation;
            }
        }
        record.writingTransform = true;
        transform->SetPositionAndRotationNormalized(position, rotation);
        record.writingTransform = false;
    }

    SetMessageHandlerBit(ClassID::Rigidbody2D, true);
    SetColliderTransformMessages(true);
}
