/*
 * Runs a physics scene on a Bullet world that is built only when World() is first called. User
 * pointers on Bullet's objects and shapes lead back to the kit's actors, cloths and shapes, and
 * the filters, material rules, reports and queries all depend on them. simulate prepares actors,
 * joints and cloths, steps the world, finishes the cloths, and then reports contacts and triggers.
 * Those reports compare the step with the pairs remembered from the one before, in m_Touching and
 * m_Overlapping. Ray and box queries take candidates from the broadphase and then test each
 * actor's shapes.
 */
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletSoftBody/btSoftBodyInternals.h>

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
// Gives null for a shape without a user pointer, such as the temporary triangles of a mesh.
KitShape* ShapeOf(const btCollisionShape* shape)
{
    return shape != nullptr ? static_cast<KitShape*>(shape->getUserPointer()) : nullptr;
}

KitActor* ActorOf(const btCollisionObject* object)
{
    // A soft body's user pointer is a KitCloth, so the type has to be checked before the cast.
    // ClothOf makes the opposite check.
    if (object == nullptr || object->getInternalType() == btCollisionObject::CO_SOFT_BODY)
        return nullptr;
    return static_cast<KitActor*>(object->getUserPointer());
}

KitCloth* ClothOf(const btCollisionObject* object)
{
    if (object == nullptr || object->getInternalType() != btCollisionObject::CO_SOFT_BODY)
        return nullptr;
    return static_cast<KitCloth*>(object->getUserPointer());
}

// Whether a cloth may touch any shape of the actor.
bool ClothMayTouch(const KitCloth& cloth, const KitActor& actor)
{
    for (KitShape* shape : actor.m_Shapes)
        if (cloth.Touches(*shape))
            return true;
    return false;
}

// The broadphase pairs of two actors: any pair of their shapes may touch.
class GroupFilter : public btOverlapFilterCallback
{
public:
    // Takes the place of Bullet's own group and mask test. One shape pair that may touch is enough
    // to keep the two actors paired; ChildPairCollides then filters the single shapes.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        auto* objectA = static_cast<btCollisionObject*>(proxy0->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(proxy1->m_clientObject);
        KitCloth* clothA = ClothOf(objectA);
        KitCloth* clothB = ClothOf(objectB);
        if (clothA != nullptr || clothB != nullptr)
        {
            // When both objects are cloths, no actor is found and the pair is kept.
            KitActor* actor = ActorOf(clothA != nullptr ? objectB : objectA);
            return actor == nullptr || ClothMayTouch(clothA != nullptr ? *clothA : *clothB, *actor);
        }
        KitActor* a = ActorOf(objectA);
        KitActor* b = ActorOf(objectB);
        if (a == nullptr || b == nullptr)
            return true;
        const bool aMoves = a->m_Dynamic && !a->IsKinematic();
        const bool bMoves = b->m_Dynamic && !b->IsKinematic();
        // Static and kinematic actors get no contacts with each other. ReportTriggers searches by
        // itself, so a kinematic actor can still set off a trigger on a static one.
        if (!aMoves && !bMoves)
            return false;
        for (KitShape* sa : a->m_Shapes)
            for (KitShape* sb : b->m_Shapes)
                if (a->m_Scene.ShapesCollide(*sa, *sb))
                    return true;
        return false;
    }
};

// The same rule per pair of compound children (a cloth meets the children
// of an actor one by one).
bool ChildPairCollides(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    if (shape0 != nullptr && shape0->getShapeType() == SOFTBODY_SHAPE_PROXYTYPE)
    {
        const auto* soft = static_cast<const btSoftBodyCollisionShape*>(shape0);
        KitCloth* cloth = ClothOf(soft->m_body);
        KitShape* other = ShapeOf(shape1);
        return cloth == nullptr || other == nullptr || cloth->Touches(*other);
    }
    KitShape* a = ShapeOf(shape0);
    KitShape* b = ShapeOf(shape1);
    // Without kit shapes on both sides there are no groups or flags to test, so the pair is let
    // through.
    if (a == nullptr || b == nullptr)
        return true;
    return a->m_Actor.m_Scene.ShapesCollide(*a, *b);
}

// Triangles of a mesh are temporary shapes: their wrapper's parent is the shape.
KitShape* ShapeOf(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (KitShape* shape = ShapeOf(wrapper->getCollisionShape()))
            return shape;
    return nullptr;
}

float Combine(NxCombineMode modeA, NxCombineMode modeB, float a, float b)
{
    // The larger enum value wins, so the order of the enum is the priority between modes. Each
    // formula gives the same result with the sides swapped. For 0.5 and 0.4, multiply gives 0.2
    // and average 0.45.
    switch (std::max(modeA, modeB))
    {
    case NX_CM_MIN:
        return std::min(a, b);
    case NX_CM_MULTIPLY:
        return a * b;
    case NX_CM_MAX:
        return std::max(a, b);
    default:
        return (a + b) * 0.5f;
    }
}

// Friction and restitution come from the two shapes' materials.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int)
{
    KitShape* a = ShapeOf(wrapper0);
    KitShape* b = ShapeOf(wrapper1);
    // The point then keeps the friction and restitution Bullet gave it.
    if (a == nullptr || b == nullptr)
        return false;
    const NxMaterialDesc& ma = a->m_Actor.m_Scene.MaterialOf(a->m_Material);
    const NxMaterialDesc& mb = b->m_Actor.m_Scene.MaterialOf(b->m_Material);
    // Only dynamic friction goes into the point; the materials' static friction is not read here.
    point.m_combinedFriction =
        Combine(ma.frictionCombineMode, mb.frictionCombineMode, ma.dynamicFriction, mb.dynamicFriction);
    point.m_combinedRestitution =
        Combine(ma.restitutionCombineMode, mb.restitutionCombineMode, ma.restitution, mb.restitution);
    // The part ids name each side's shape (its index in its actor) for the
    // contact reports.
    const auto indexOf = [](const KitShape* shape)
    {
        const std::vector<KitShape*>& shapes = shape->m_Actor.m_Shapes;
        return int(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
    };
    // This overwrites Bullet's own part ids, and FaceOf turns them back into shapes in
    // ReportContacts. A shape missing from its actor's list gets the list's size as index, for
    // which FaceOf falls back to the first face.
    point.m_partId0 = indexOf(a);
    point.m_partId1 = indexOf(b);
    return true;
}

// Bullet has no maximum angular velocity: clamp after every step.
void ClampAngularVelocity(btDynamicsWorld* world, btScalar)
{
    // The world's user info is the scene that World() passed when it registered this callback.
    auto* scene = static_cast<KitScene*>(world->getWorldUserInfo());
    const float limit = scene->m_SDK.getParameter(NX_MAX_ANGULAR_VELOCITY);
    for (KitActor* actor : scene->m_Actors)
    {
        if (!actor->m_Dynamic || actor->IsKinematic())
            continue;
        const btVector3 w = actor->m_Body->getAngularVelocity();
        const btScalar speed = w.length();
        // Scaling keeps the axis of rotation: with a limit of 7, a speed of 14 is multiplied by
        // 0.5. The test for a positive speed keeps the division away from zero.
        if (speed > limit && speed > 0)
            actor->m_Body->setAngularVelocity(w * (limit / speed));
    }
}

bool Selected(const KitShape& shape, NxShapesType type, NxU32 groups)
{
    const bool dynamic = shape.m_Actor.m_Dynamic;
    if (dynamic ? !(type & NX_DYNAMIC_SHAPES) : !(type & NX_STATIC_SHAPES))
        return false;
    // Groups from 32 up are refused before the shift, which would be undefined for them. Group 3
    // is selected when groups contains the value 8.
    if (shape.m_Group >= 32 || !(groups & (1u << shape.m_Group)))
        return false;
    return (shape.m_Flags & NX_SF_DISABLE_RAYCASTING) == 0;
}

// An infinite maxDist is accepted and a NaN is not. The direction's length must be within 0.001 of
// 1, since the hit distances assume a unit direction.
bool ValidRay(const NxRay& ray, float maxDist)
{
    if (!ray.orig.isFinite() || !ray.dir.isFinite() || std::isnan(maxDist) || maxDist < 0)
        return false;
    return std::fabs(ray.dir.magnitude() - 1) < 1e-3f;
}
} // namespace

namespace
{
const int kContactPoolSize = 256;
} // namespace

// Makes no Bullet object; gravity and the iteration count (8 when the description gives none) wait
// for World(). Material 0 is made here because MaterialOf falls back to it.
KitScene::KitScene(KitSDK& sdk, const NxSceneDesc& desc) : m_SDK(sdk)
{
    userData = desc.userData;
    m_Gravity = desc.gravity;
    m_Iterations = desc.maxIter > 0 ? int(desc.maxIter) : 8;
    m_Materials.push_back(new KitMaterial(*this, 0, KitDefaultMaterialDesc()));
}

// Builds the Bullet world on the first call and returns the same one afterwards. Until then
// m_World, m_Broadphase and m_Dispatcher are null, so code that may run earlier has to check
// first.
btSoftRigidDynamicsWorld& KitScene::World()
{
    if (m_World)
        return *m_World;
    // The contact and pair-algorithm pools are made whole with the world;
    // beyond them the dispatcher takes blocks from the heap. Bullet's own
    // sizes (4,096 of each, some 5 MB a scene) are for large worlds; a scene
    // that few objects, or none, use (a 2D game's) stays small.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    m_Configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>(construction);
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Configuration.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these four objects, so they are made before it and must
    // outlive it.
    m_World = std::make_unique<btSoftRigidDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(),
                                                         m_Solver.get(), m_Configuration.get());
    m_Filter = std::make_unique<GroupFilter>();
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    m_World->setGravity(ToBt(m_Gravity));
    // Soft bodies read gravity from the world info and rigid bodies get it from the world, so both
    // must be set.
    m_World->getWorldInfo().m_gravity = ToBt(m_Gravity);
    // The last argument asks for the call after each tick, when the solver has already set the
    // velocities.
    m_World->setInternalTickCallback(ClampAngularVelocity, this, false);
    m_World->getSolverInfo().m_numIterations = m_Iterations;
    // Both callbacks are Bullet globals shared by all scenes. They keep no scene of their own and
    // find it through the shapes. Bullet calls the contact one only for objects that carry its
    // custom material flag.
    gCompoundChildShapePairCallback = ChildPairCollides;
    gContactAddedCallback = CombineMaterials;
    return *m_World;
}

KitScene::~KitScene()
{
    // Cloths first: their anchors hold the actors' bodies.
    for (KitCloth* cloth : m_Cloths)
    {
        // The mesh is read from the cloth, so its reference is dropped before the cloth is
        // deleted.
        m_SDK.Unreference(cloth->m_Mesh);
        delete cloth;
    }
    m_Cloths.clear();
    m_ClothFaces.clear();
    for (KitJoint* joint : m_Joints)
        delete joint;
    m_Joints.clear();
    for (KitActor* actor : m_Actors)
        delete actor;
    m_Actors.clear();
    m_ActorFaces.clear();
    for (KitMaterial* material : m_Materials)
        delete material;
    // The world is destroyed after everything that lived in it, but before the dispatcher,
    // broadphase, solver and configuration, which go with the scene's members.
    m_World.reset();
}

// Checks the description before building anything. Density and mass may be zero but not negative,
// infinite or NaN, and the group must be below 32. A null result means that no actor was added.
NxActor* KitScene::createActor(const NxActorDesc& desc)
{
    if (!desc.globalPose.isFinite() || !std::isfinite(desc.density) || desc.density < 0 || desc.group >= 32 ||
        (desc.body != nullptr &&
         (!desc.body->linearVelocity.isFinite() || !desc.body->angularVelocity.isFinite() ||
          !std::isfinite(desc.body->mass) || desc.body->mass < 0)))
    {
        KIT_ERROR("Actor description is not valid");
        return nullptr;
    }
    auto* actor = new KitActor(*this, desc);
    // The actor reports a failed construction through m_Valid, and such an actor is never listed.
    if (!actor->m_Valid)
    {
        delete actor;
        return nullptr;
    }
    m_Actors.push_back(actor);
    // m_ActorFaces holds the same actors at the same positions as m_Actors, so every insertion and
    // removal must change both lists.
    m_ActorFaces.push_back(actor);
    return actor;
}

void KitScene::releaseActor(NxActor& actor)
{
    auto found = std::find(m_Actors.begin(), m_Actors.end(), static_cast<KitActor*>(&actor));
    if (found == m_Actors.end())
        return;
    // The position is worked out from found, so this must come before m_Actors.erase, which
    // invalidates that iterator.
    m_ActorFaces.erase(m_ActorFaces.begin() + (found - m_Actors.begin()));
    m_Actors.erase(found);
    auto* kit = static_cast<KitActor*>(&actor);
    // The actor is already off the lists but still alive here, so cloths and joints can look at it
    // while they let go.
    for (KitCloth* cloth : m_Cloths)
        cloth->ActorReleased(kit);
    // Its joints let go of it first: none is left naming a dead actor.
    const std::vector<KitJoint*> joints = kit->m_Joints;
    // The loop walks a copy, so it holds even if a joint takes itself off the actor's own list.
    for (KitJoint* joint : joints)
        joint->ActorReleased(kit);
    kit->m_Joints.clear();
    delete kit;
}

NxMaterial* KitScene::createMaterial(const NxMaterialDesc& desc)
{
    const size_t index = FreeMaterialSlot(m_Materials);
    if (index == kNoMaterialSlot)
    {
        KIT_ERROR("No free material index");
        return nullptr;
    }
    // The material starts with default values. If loadFromDesc refuses the description, the error
    // is reported and the material is still returned with those defaults.
    auto* material = new KitMaterial(*this, NxU16(index), NxMaterialDesc());
    material->loadFromDesc(desc);
    PlaceMaterial(m_Materials, index, material);
    return material;
}

void KitScene::releaseMaterial(NxMaterial& material)
{
    const NxU16 index = material.getMaterialIndex();
    // Index 0 must stay filled, as MaterialOf uses it for every index that has no material.
    if (index == 0)
        return KIT_ERROR("The default material cannot be released");
    if (index < m_Materials.size() && m_Materials[index] == &material)
    {
        // The slot is emptied rather than erased, so other materials keep their indices. Shapes
        // that still name this index get the default material.
        m_Materials[index] = nullptr;
        delete static_cast<KitMaterial*>(&material);
    }
}

// Null for an index out of range and for a slot whose material was released.
NxMaterial* KitScene::getMaterialFromIndex(NxU16 index)
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

const NxMaterialDesc& KitScene::MaterialOf(NxU16 index) const
{
    if (index < m_Materials.size() && m_Materials[index] != nullptr)
        return m_Materials[index]->m_Desc;
    return m_Materials[0]->m_Desc;
}

void KitMaterial::loadFromDesc(const NxMaterialDesc& desc)
{
    // A refused description changes nothing; the old values stay whole.
    if (!IsValidMaterialDesc(desc))
        return KIT_ERROR("Material description is not valid");
    m_Desc = desc;
}

void KitMaterial::setDirOfAnisotropy(const NxVec3& direction)
{
    if (!direction.isFinite())
        return KIT_ERROR("Direction of anisotropy must be finite");
    m_Desc.dirOfAnisotropy = direction;
}

NxScene& KitMaterial::getScene()
{
    return m_Scene;
}

void KitScene::setGravity(const NxVec3& gravity)
{
    if (!gravity.isFinite())
        return KIT_ERROR("Gravity must be finite");
    // Kept even when there is no world yet, since World() reads it when it builds one.
    m_Gravity = gravity;
    if (m_World)
    {
        m_World->setGravity(ToBt(gravity));
        m_World->getWorldInfo().m_gravity = ToBt(gravity);
    }
    // The actors are updated last, when the scene and the world already hold the new value.
    for (KitActor* actor : m_Actors)
        actor->ApplyMassProperties();
}

// Advances the scene by exactly dt and then reports. A dt of zero only refreshes the contacts:
// nothing moves, and joints, wheels and cloths are left out, but both reports still run.
void KitScene::simulate(float dt)
{
    if (!std::isfinite(dt) || dt < 0)
        return KIT_ERROR("Simulation time step must be finite and not negative");
    // Nothing was ever put in the scene: nothing moves, nothing touches.
    if (!m_World)
        return;
    // The bounce threshold is kept negative.
    m_World->getSolverInfo().m_restitutionVelocityThreshold =
        std::fabs(m_SDK.getParameter(NX_BOUNCE_THRESHOLD));
    for (KitActor* actor : m_Actors)
        actor->PrepareStep();
    if (dt == 0)
        m_World->performDiscreteCollisionDetection();
    else
    {
        for (KitJoint* joint : m_Joints)
            joint->PrepareStep(dt);
        StepWheels(dt);
        for (KitCloth* cloth : m_Cloths)
            cloth->PrepareStep();
        // With zero substeps Bullet takes a single step of the whole dt, with no fixed step or
        // interpolation: 0.02 gives one step of 0.02.
        m_World->stepSimulation(dt, 0);
        SweepContinuousBodies();
        BreakJoints(dt);
        // Copied: tearing may not add or remove cloths, but stay safe.
        const std::vector<KitCloth*> cloths = m_Cloths;
        for (KitCloth* cloth : cloths)
            cloth->FinishStep(dt);
        // Soft body collision caches distance cells for the shapes it meets; old cells are dropped
        // so the cache does not keep growing.
        if (!m_Cloths.empty())
            m_World->getWorldInfo().m_sparsesdf.GarbageCollect();
    }
    // Reports come after the step and the cloths' finish, so a listener sees the final poses of
    // this step.
    ReportContacts(dt);
    ReportTriggers();
}

namespace
{
// Turns the index stored by CombineMaterials back into a shape. An index outside the list gives
// the actor's first face, or null if it has none.
NxShape* FaceOf(const KitActor& actor, int index)
{
    if (index >= 0 && size_t(index) < actor.m_Shapes.size())
        return &actor.m_Shapes[size_t(index)]->m_Face;
    return actor.m_Faces.empty() ? nullptr : actor.m_Faces.front();
}

// What one pair of actors gathered over all its manifolds in this step. The normals point from
// actors[1] to actors[0], and the forces are those acting on actors[0].
struct TouchingPair
{
    KitActor* actors[2];
    btVector3 normalForce, frictionForce;
    std::vector<NxContactPoint> points;
};

struct OverlapResult : btCollisionWorld::ContactResultCallback
{
    bool overlaps = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet also hands over points that are still a gap apart; only contact or penetration
        // counts as overlap.
        if (point.getDistance() <= 0)
            overlaps = true;
        return 0;
    }
};

// Collects the actors whose broadphase boxes meet the query box. Cloths drop out because ActorOf
// gives null for them, and returning true keeps the search going.
struct CandidateActors : btBroadphaseAabbCallback
{
    std::vector<KitActor*> actors;
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (KitActor* actor = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            actors.push_back(actor);
        return true;
    }
};

// Boxes that only share a face count as overlapping.
bool BoundsOverlap(const NxBounds3& a, const NxBounds3& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}
} // namespace

// Groups Bullet's manifolds by pair of actors and compares them with the last step to tell new,
// continuing and ended touches. Touch events go out first and end events last.
void KitScene::ReportContacts(float dt)
{
    // Points within the skin count as touching.
    const float reach = std::max(m_SDK.getParameter(NX_SKIN_WIDTH), 0.0f);
    // This step's touching pairs in the order first met, and where each is.
    std::vector<TouchingPair> now;
    std::unordered_map<std::pair<const KitActor*, const KitActor*>, size_t, ActorPairHash> index;
    std::vector<bool> wasTouching;
    const int manifolds = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(i);
        KitActor* a = ActorOf(manifold->getBody0());
        KitActor* b = ActorOf(manifold->getBody1());
        if (a == nullptr || b == nullptr || a == b)
            continue;
        TouchingPair* pair = nullptr;
        for (int j = 0; j < manifold->getNumContacts(); ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // Bullet keeps manifolds for near misses too, so a pair counts only once a point is
            // within reach. With a skin of 0.025, a gap of 0.01 touches and one of 0.03 does not.
            if (point.getDistance() > reach)
                continue;
            if (pair == nullptr)
            {
                // Ordering by address gives the pair one key whichever way round Bullet lists the
                // bodies. The key serves only for lookup; the order shown to listeners is kept in
                // actors.
                const auto key = a < b ? std::pair<const KitActor*, const KitActor*>(a, b)
                                       : std::pair<const KitActor*, const KitActor*>(b, a);
                auto found = index.find(key);
                if (found == index.end())
                {
                    const auto before = m_Touching.find(key);
                    TouchingPair fresh{{a, b}, btVector3(0, 0, 0), btVector3(0, 0, 0), {}};
                    if (before != m_Touching.end())
                    {
                        // A continuing pair keeps the order it was first reported in, so a
                        // listener sees the same actor first for as long as they touch.
                        fresh.actors[0] = before->second.first;
                        fresh.actors[1] = before->second.second;
                    }
                    found = index.emplace(key, now.size()).first;
                    now.push_back(std::move(fresh));
                    wasTouching.push_back(before != m_Touching.end());
                }
                // This pointer stays valid for the rest of the manifold, since now grows only
                // while pair is null. Across manifolds the index is kept instead, because growth
                // moves the elements.
                pair = &now[found->second];
            }
            // Bullet's normal points from body 1 to body 0.
            const bool flipped = pair->actors[0] != a;
            // If the pair is stored as (A, B) and this manifold lists (B, A), normal, friction and
            // shapes are all turned round, so that sums over several manifolds agree in sign.
            const btVector3 normal = flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            NxContactPoint contact;
            contact.shapes[0] = FaceOf(*a, point.m_partId0);
            contact.shapes[1] = FaceOf(*b, point.m_partId1);
            if (flipped)
                std::swap(contact.shapes[0], contact.shapes[1]);
            contact.point = FromBt(point.getPositionWorldOnB());
            contact.normal = FromBt(normal);
            contact.separation = point.getDistance();
            pair->points.push_back(contact);
            if (dt > 0)
            {
                // Bullet gives impulses, and dividing by dt makes them forces: 0.2 over a step of
                // 0.02 is 10. With dt zero the sums stay zero and nothing is divided.
                const btVector3 friction = point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                           point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
                pair->normalForce += normal * (point.getAppliedImpulse() / dt);
                pair->frictionForce += (flipped ? -friction : friction) / dt;
            }
        }
    }
    const auto report = [this](KitActor* first, KitActor* second, NxU32 events, const TouchingPair* touching)
    {
        // The flags set for the two actor groups choose the events; if none remains, the listener
        // is not called.
        events &= getActorGroupPairFlags(first->m_Group, second->m_Group);
        if (events == 0 || m_ContactReport == nullptr)
            return;
        NxContactPair pair;
        pair.actors[0] = first;
        pair.actors[1] = second;
        // An ended pair has no contact data, so its forces and points are left at their defaults.
        if (touching != nullptr)
        {
            pair.sumNormalForce = FromBt(touching->normalForce);
            pair.sumFrictionForce = FromBt(touching->frictionForce);
            pair.points = touching->points.data();
            pair.pointCount = NxU32(touching->points.size());
        }
        m_ContactReport->onContactNotify(pair, events);
    };
    for (size_t i = 0; i < now.size(); ++i)
    {
        // A new pair carries both the start and the touch bit in a single call; a continuing pair
        // carries only the touch bit.
        const NxU32 events =
            wasTouching[i] ? NxU32(NX_NOTIFY_ON_TOUCH) : NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH);
        report(now[i].actors[0], now[i].actors[1], events, &now[i]);
    }
    // Ended pairs report in the order they touched in.
    std::vector<std::pair<KitActor*, KitActor*>> ended;
    for (const auto& pair : m_TouchingOrder)
    {
        const auto key = pair.first < pair.second ? std::pair<const KitActor*, const KitActor*>(pair.first, pair.second)
                                                  : std::pair<const KitActor*, const KitActor*>(pair.second, pair.first);
        // Worked out before m_Touching is replaced below, as the test needs last step's pairs.
        if (index.count(key) == 0 && m_Touching.count(key) != 0)
            ended.push_back(pair);
    }
    m_Touching.clear();
    m_TouchingOrder.clear();
    // The remembered order comes from now rather than from the sorted key, so the next step can
    // restore it.
    for (const auto& entry : index)
        m_Touching.emplace(entry.first, std::make_pair(now[entry.second].actors[0], now[entry.second].actors[1]));
    for (const TouchingPair& pair : now)
        m_TouchingOrder.emplace_back(pair.actors[0], pair.actors[1]);
    for (const auto& pair : ended)
        report(pair.first, pair.second, NX_NOTIFY_ON_END_TOUCH, nullptr);
}

// Finds every overlap between a trigger and a solid shape afresh and compares the set with the
// last one for enter, stay and leave. The sets are ordered by address, so the order of events has
// no meaning.
void KitScene::ReportTriggers()
{
    std::set<std::pair<KitShape*, KitShape*>> now;
    for (KitActor* actor : m_Actors)
    {
        for (KitShape* trigger : actor->m_Shapes)
        {
            if ((trigger->m_Flags & NX_TRIGGER_ENABLE) == 0 || trigger->m_Collision == nullptr ||
                !TakesPartInCollision(*trigger))
                continue;
            NxBounds3 bounds;
            trigger->WorldBounds(bounds);
            CandidateActors candidates;
            // The broadphase works on whole actors, so each shape of a candidate is still tested
            // by itself below.
            m_Broadphase->aabbTest(ToBt(bounds.min), ToBt(bounds.max), candidates);
            for (KitActor* other : candidates.actors)
            {
                // An actor does not set off its own triggers, and two static actors are skipped.
                // Kinematic actors have m_Dynamic set and so do take part.
                if (other == actor || (!actor->m_Dynamic && !other->m_Dynamic))
                    continue;
                for (KitShape* shape : other->m_Shapes)
                {
                    // Triggers do not set off other triggers, and the collision groups apply as
                    // they do for contacts.
                    if ((shape->m_Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION)) != 0 ||
                        shape->m_Collision == nullptr || !TakesPartInCollision(*shape) ||
                        !getGroupCollisionFlag(trigger->m_Group, shape->m_Group))
                        continue;
                    NxBounds3 otherBounds;
                    shape->WorldBounds(otherBounds);
                    // The cheap box test spares most pairs the narrow test that follows.
                    if (!BoundsOverlap(bounds, otherBounds))
                        continue;
                    // Temporary objects hold just one shape each, so an overlap belongs to exactly
                    // this pair and not to the whole actors.
                    btCollisionObject triggerObject, otherObject;
                    triggerObject.setCollisionShape(trigger->m_Collision);
                    triggerObject.setWorldTransform(trigger->WorldTransform());
                    otherObject.setCollisionShape(shape->m_Collision);
                    otherObject.setWorldTransform(shape->WorldTransform());
                    OverlapResult result;
                    m_World->contactPairTest(&triggerObject, &otherObject, result);
                    if (result.overlaps)
                        now.emplace(trigger, shape);
                }
            }
        }
    }
    std::vector<std::pair<std::pair<KitShape*, KitShape*>, NxShapeFlag>> events;
    // A pair found now is a stay if it was in the last set and an enter if not; a pair found only
    // in the last set is a leave.
    for (const auto& pair : now)
        events.emplace_back(pair, m_Overlapping.count(pair) != 0 ? NX_TRIGGER_ON_STAY : NX_TRIGGER_ON_ENTER);
    for (const auto& pair : m_Overlapping)
        if (now.count(pair) == 0)
            events.emplace_back(pair, NX_TRIGGER_ON_LEAVE);
    // The new set is stored even without a listener, so one installed later gets a stay, not an
    // enter, for overlaps that already exist.
    m_Overlapping.swap(now);
    if (m_TriggerReport == nullptr)
        return;
    // The trigger's own flags decide which of the three events are sent.
    for (const auto& event : events)
        if ((event.first.first->m_Flags & event.second) != 0)
            m_TriggerReport->onTrigger(event.first.first->m_Face, event.first.second->m_Face, event.second);
}

// Removes the actor from both records of touching pairs, so the next report neither follows a dead
// pointer nor sends an end event for its pairs.
void KitScene::ForgetActor(const KitActor* actor)
{
    for (auto it = m_Touching.begin(); it != m_Touching.end();)
        it = (it->first.first == actor || it->first.second == actor) ? m_Touching.erase(it) : std::next(it);
    m_TouchingOrder.erase(std::remove_if(m_TouchingOrder.begin(), m_TouchingOrder.end(),
                                         [actor](const std::pair<KitActor*, KitActor*>& pair)
                                         { return pair.first == actor || pair.second == actor; }),
                          m_TouchingOrder.end());
}

// Drops the shape as trigger and as visitor alike; no leave event follows for its overlaps.
void KitScene::ForgetShape(const KitShape* shape)
{
    for (auto it = m_Overlapping.begin(); it != m_Overlapping.end();)
        it = (it->first == shape || it->second == shape) ? m_Overlapping.erase(it) : std::next(it);
}

void KitScene::setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool enable)
{
    if (!m_Groups.SetCollision(group1, group2, enable))
        return KIT_ERROR("Collision groups are 0 to 31");
    // Pairs already found keep their contacts until refiltered.
    for (KitActor* actor : m_Actors)
        Broadphase().getOverlappingPairCache()->cleanProxyFromPairs(actor->m_Body->getBroadphaseHandle(),
                                                                    m_Dispatcher.get());
}

bool KitScene::getGroupCollisionFlag(NxU16 group1, NxU16 group2) const
{
    return m_Groups.Collides(group1, group2);
}

void KitScene::setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags)
{
    m_Groups.SetActorPairFlags(group1, group2, flags);
}

NxU32 KitScene::getActorGroupPairFlags(NxU16 group1, NxU16 group2) const
{
    return m_Groups.ActorPairFlags(group1, group2);
}

// The single rule for whether two shapes make contacts, used by the broadphase filter and by the
// filter for compound children. Triggers and shapes with collision disabled never do.
bool KitScene::ShapesCollide(const KitShape& a, const KitShape& b) const
{
    if (!TakesPartInCollision(a) || !TakesPartInCollision(b))
        return false;
    const NxU32 noContact = NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION;
    if ((a.m_Flags & noContact) || (b.m_Flags & noContact))
        return false;
    return getGroupCollisionFlag(a.m_Group, b.m_Group);
}

// Calls visit for every shape of each actor whose broadphase box the ray meets, in no order of
// distance, until visit returns false.
template <class Visit> void KitScene::VisitRayCandidates(const NxRay& ray, float& maxDist, Visit&& visit)
{
    // Also keeps the code below from using m_Broadphase in a scene whose world was never built.
    if (m_Actors.empty())
        return;
    // The ray is cut to the world's bounds, so its end never overflows.
    btVector3 lo, hi;
    m_Broadphase->getBroadphaseAabb(lo, hi);
    double t0 = 0, t1 = maxDist;
    const double o[3] = {ray.orig.x, ray.orig.y, ray.orig.z}, d[3] = {ray.dir.x, ray.dir.y, ray.dir.z};
    for (int i = 0; i < 3; ++i)
    {
        if (d[i] == 0)
        {
            if (o[i] < lo[i] || o[i] > hi[i])
                return;
            continue;
        }
        double a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        // Keeps the stretch of ray inside the bounds. With X bounds of -10 and 10, a ray from 0
        // along +X and a huge maxDist, t1 becomes 10 and the end below 11.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1)
        return;
    // The extra unit keeps rounding from cutting off an object at the very edge of the bounds.
    const double end = t1 + 1;
    struct Callback : btBroadphaseRayCallback
    {
        Visit* visit;
        bool stopped = false;
        bool process(const btBroadphaseProxy* proxy) override
        {
            // The flag makes later calls do nothing, whether or not Bullet heeds the false
            // returned earlier.
            if (stopped)
                return false;
            KitActor* actor = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (actor != nullptr)
                for (KitShape* shape : actor->m_Shapes)
                    if (!(*visit)(*shape))
                    {
                        stopped = true;
                        return false;
                    }
            return true;
        }
    } callback;
    callback.visit = &visit;
    for (int i = 0; i < 3; ++i)
    {
        // Bullet's box test multiplies by the inverse direction, so an axis with no movement gets
        // a very large number in place of a division by zero.
        callback.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1 / d[i]);
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
    }
    callback.m_lambda_max = btScalar(end);
    const btVector3 from(ray.orig.x, ray.orig.y, ray.orig.z);
    const btVector3 to(btScalar(o[0] + end * d[0]), btScalar(o[1] + end * d[1]), btScalar(o[2] + end * d[2]));
    m_Broadphase->rayTest(from, to, callback);
}

NxShape* KitScene::raycastClosestShape(const NxRay& ray, NxShapesType shapeType, NxRaycastHit& hit,
                                       NxU32 groups, float maxDist)
{
    if (!ValidRay(ray, maxDist))
        return nullptr;
    // Infinity becomes the largest float, so the distance arithmetic stays finite.
    float limit = std::isinf(maxDist) ? 3.4028235e38f : maxDist;
    NxShape* closest = nullptr;
    NxRaycastHit candidate;
    VisitRayCandidates(ray, limit,
                       [&](KitShape& shape)
                       {
                           // Candidates arrive unsorted, so each hit is compared. Until the first
                           // one hit may hold anything from the caller, hence the null test; on a
                           // tie the earlier shape stays.
                           if (Selected(shape, shapeType, groups) && shape.Raycast(ray, limit, candidate) &&
                               (closest == nullptr || candidate.distance < hit.distance))
                           {
                               hit = candidate;
                               closest = &shape.m_Face;
                           }
                           return true;
                       });
    return closest;
}

// Finds the nearest shape that would collide with the given group. It goes by the collision rules
// and not by Selected, so the flag that disables raycasting does not hide a shape here. The actor
// in skip is passed over, and hit is written only when a shape is found.
KitShape* KitScene::ClosestSolidShape(const NxRay& ray, float maxDist, NxU16 group, const KitActor* skip,
                                      NxRaycastHit& hit)
{
    if (!ValidRay(ray, maxDist))
        return nullptr;
    float limit = maxDist;
    KitShape* closest = nullptr;
    NxRaycastHit candidate;
    VisitRayCandidates(ray, limit,
                       [&](KitShape& shape)
                       {
                           if (&shape.m_Actor == skip || !TakesPartInCollision(shape) ||
                               (shape.m_Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION)) != 0 ||
                               !getGroupCollisionFlag(group, shape.m_Group))
                               return true;
                           if (shape.Raycast(ray, limit, candidate) &&
                               (closest == nullptr || candidate.distance < hit.distance))
                           {
                               hit = candidate;
                               closest = &shape;
                           }
                           return true;
                       });
    return closest;
}

bool KitScene::raycastAnyShape(const NxRay& ray, NxShapesType shapeType, NxU32 groups, float maxDist)
{
    if (!ValidRay(ray, maxDist))
        return false;
    float limit = std::isinf(maxDist) ? 3.4028235e38f : maxDist;
    bool found = false;
    NxRaycastHit candidate;
    VisitRayCandidates(ray, limit,
                       [&](KitShape& shape)
                       {
                           found = Selected(shape, shapeType, groups) && shape.Raycast(ray, limit, candidate);
                           // Returning false on the first hit ends the search; which shape was hit
                           // does not matter.
                           return !found;
                       });
    return found;
}

// Collects shapes whose world boxes meet the given bounds; the shapes' exact forms are not tested.
// The count never exceeds nbShapes, so a full array may mean that more shapes were there.
NxU32 KitScene::overlapAABBShapes(const NxBounds3& bounds, NxShapesType shapeType, NxU32 nbShapes,
                                  NxShape** shapes, NxU32 activeGroups)
{
    if (!bounds.min.isFinite() || !bounds.max.isFinite() || (nbShapes > 0 && shapes == nullptr))
        return 0;
    const btVector3 lo = ToBt(bounds.min), hi = ToBt(bounds.max);
    struct Callback : btBroadphaseAabbCallback
    {
        btVector3 lo, hi;
        NxShapesType type;
        NxU32 groups, capacity, count = 0;
        NxShape** out;
        bool process(const btBroadphaseProxy* proxy) override
        {
            KitActor* actor = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (actor == nullptr)
                return true;
            for (KitShape* shape : actor->m_Shapes)
            {
                // Checked before each shape, so out is never written past its end, even inside an
                // actor with many shapes.
                if (count >= capacity)
                    return false;
                if (!Selected(*shape, type, groups) || shape->m_Collision == nullptr)
                    continue;
                btVector3 shapeLo, shapeHi;
                // The broadphase box covers the whole actor, so each shape's own box is tested as
                // well.
                shape->m_Collision->getAabb(shape->WorldTransform(), shapeLo, shapeHi);
                if (TestAabbAgainstAabb2(lo, hi, shapeLo, shapeHi))
                    out[count++] = &shape->m_Face;
            }
            return count < capacity;
        }
    } callback;
    callback.lo = lo;
    callback.hi = hi;
    callback.type = shapeType;
    callback.groups = activeGroups;
    callback.capacity = nbShapes;
    callback.out = shapes;
    // Without a world there is no broadphase to ask, and the count stays zero.
    if (nbShapes > 0 && m_World)
        m_Broadphase->aabbTest(lo, hi, callback);
    return callback.count;
}
