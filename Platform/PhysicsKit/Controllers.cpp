// Character controllers over Bullet. Bullet's own character controller
// walks by a direction with its own gravity, jump and step logic and reports
// no hit per shape, so the kit moves its capsules itself from Bullet's
// building blocks: swept capsule tests (objectQuerySingle, as
// convexSweepTest runs them) against the scene's shapes that the move's
// groups admit, and contact tests to push a capsule out of what it starts
// in. A move is three passes: up by the step offset (and any upward part of
// the displacement), a bounded number of slides along the horizontal part,
// and down again by the step and any downward part; a slope steeper than the
// limit under the end of a climbing move takes the horizontal part back.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
const int kSlidePasses = 4;
const int kDepenetrationPasses = 4;

struct CandidateShapes : btBroadphaseAabbCallback
{
    const KitActor* skip;
    NxU32 groups;
    std::vector<KitShape*> shapes;
    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Cloths are no ground for a controller.
        auto* actor = object != nullptr && object->getInternalType() != btCollisionObject::CO_SOFT_BODY
                          ? static_cast<KitActor*>(object->getUserPointer())
                          : nullptr;
        if (actor == nullptr || actor == skip)
            return true;
        for (KitShape* shape : actor->m_Shapes)
            if (KitScene::TakesPartInCollision(*shape) && shape->m_Collision != nullptr &&
                (shape->m_Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION)) == 0 && shape->m_Group < 32 &&
                (groups & (1u << shape->m_Group)) != 0)
                shapes.push_back(shape);
        return true;
    }
};

// The nearest hit against the motion (touching or grazing contacts that do
// not oppose it are passed).
struct ControllerSweepResult : btCollisionWorld::ConvexResultCallback
{
    btVector3 direction;
    KitShape* current = nullptr;
    KitShape* shape = nullptr;
    btVector3 normal = btVector3(0, 1, 0);
    btVector3 point = btVector3(0, 0, 0);
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (n.dot(direction) > -1e-4f || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        shape = current;
        normal = n;
        point = result.m_hitPointLocal;
        return result.m_hitFraction;
    }
};

struct Penetration : btCollisionWorld::ContactResultCallback
{
    btVector3 push = btVector3(0, 0, 0);
    btScalar deepest = 0;
    bool capsuleIsFirst = true;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet's normal points from the second object to the first.
        if (point.getDistance() < deepest)
        {
            deepest = point.getDistance();
            const btVector3 n = capsuleIsFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            push = n * -deepest;
        }
        return 0;
    }
};

struct Hit
{
    KitShape* shape = nullptr;
    btVector3 point, normal;
};

class KitCapsuleController : public NxCapsuleController
{
public:
    KitCapsuleController(KitScene& scene, KitActor& actor, const NxCapsuleControllerDesc& desc)
        : m_Scene(scene), m_Actor(actor), m_Position(desc.position), m_Filtered(desc.position),
          m_Radius(desc.radius), m_Height(desc.height), m_SlopeLimit(desc.slopeLimit), m_Skin(desc.skinWidth),
          m_StepOffset(desc.stepOffset), m_Climbing(desc.climbingMode), m_Report(desc.callback),
          m_UserData(desc.userData)
    {
        actor.m_Controller = this;
    }

    void move(const NxVec3& disp, NxU32 activeGroups, float minDist, NxU32& collisionFlags, float sharpness) override;
    bool setPosition(const NxExtendedVec3& position) override
    {
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        {
            KIT_ERROR("Controller position must be finite");
            return false;
        }
        m_Position = m_Filtered = position;
        PlaceActor();
        return true;
    }
    const NxExtendedVec3& getPosition() const override { return m_Position; }
    const NxExtendedVec3& getFilteredPosition() const override { return m_Filtered; }
    NxActor* getActor() const override { return &m_Actor; }
    void setStepOffset(float offset) override
    {
        if (!std::isfinite(offset) || offset < 0)
            return KIT_ERROR("Step offset must be finite and not negative");
        m_StepOffset = offset;
    }
    void setCollision(bool enabled) override
    {
        m_Collision = enabled;
        for (NxShape* shape : m_Actor.m_Faces)
            shape->setFlag(NX_SF_DISABLE_COLLISION, !enabled);
    }
    void reportSceneChanged() override {}
    void* getUserData() const override { return m_UserData; }
    NxControllerType getType() const override { return NX_CONTROLLER_CAPSULE; }
    bool setRadius(float radius) override
    {
        if (!std::isfinite(radius) || radius <= 0)
        {
            KIT_ERROR("Controller radius must be finite and above 0");
            return false;
        }
        m_Radius = radius;
        Reshape();
        return true;
    }
    float getRadius() const override { return m_Radius; }
    bool setHeight(float height) override
    {
        if (!std::isfinite(height) || height <= 0)
        {
            KIT_ERROR("Controller height must be finite and above 0");
            return false;
        }
        m_Height = height;
        Reshape();
        return true;
    }
    float getHeight() const override { return m_Height; }
    float getSkinWidth() const override { return m_Skin; }
    float getSlopeLimit() const override { return m_SlopeLimit; }
    float getStepOffset() const override { return m_StepOffset; }

    KitScene& m_Scene;
    KitActor& m_Actor;

private:
    void Reshape()
    {
        if (!m_Actor.m_Faces.empty())
            if (NxCapsuleShape* capsule = m_Actor.m_Faces.front()->isCapsule())
                capsule->setDimensions(m_Radius, m_Height);
    }
    void PlaceActor()
    {
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(btVector3(btScalar(m_Position.x), btScalar(m_Position.y), btScalar(m_Position.z)));
        m_Actor.setGlobalPose(FromBt(pose));
    }
    // The shapes the move's groups admit whose bounds come within the
    // capsule's reach of the box from lo to hi: once per move, for all of
    // its passes.
    void GatherCandidates(const btVector3& lo, const btVector3& hi)
    {
        const btScalar skin = m_Skin + 1e-3f;
        const btVector3 reach(m_Radius + skin, m_Height * 0.5f + m_Radius + skin, m_Radius + skin);
        CandidateShapes candidates;
        candidates.skip = &m_Actor;
        candidates.groups = m_Groups;
        candidates.shapes.swap(m_Candidates);
        candidates.shapes.clear();
        m_Scene.Broadphase().aabbTest(lo - reach, hi + reach, candidates);
        m_Candidates.swap(candidates.shapes);
    }
    // How far the capsule goes from pos along delta before a hit, kept the
    // skin away from it. The sweep reaches a skin further, so that what lies
    // within the skin at the end counts as touched.
    btScalar Sweep(const btVector3& pos, const btVector3& delta, Hit& hit) const
    {
        hit.shape = nullptr;
        const btScalar length = delta.length();
        if (length <= SIMD_EPSILON)
            return 0;
        const btVector3 direction = delta / length;
        const btVector3 reach = direction * (length + m_Skin);
        const btCapsuleShape capsule(m_Radius, m_Height);
        const btTransform from(btQuaternion::getIdentity(), pos);
        const btTransform to(btQuaternion::getIdentity(), pos + reach);
        ControllerSweepResult result;
        result.direction = direction;
        for (KitShape* shape : m_Candidates)
        {
            btCollisionObject object;
            object.setCollisionShape(shape->m_Collision);
            object.setWorldTransform(shape->WorldTransform());
            result.current = shape;
            btCollisionWorld::objectQuerySingle(&capsule, from, to, &object, shape->m_Collision,
                                                object.getWorldTransform(), result, 0);
        }
        if (result.shape == nullptr)
            return length;
        hit.shape = result.shape;
        hit.point = result.point;
        hit.normal = result.normal;
        return std::clamp(result.m_closestHitFraction * (length + m_Skin) - m_Skin, btScalar(0), length);
    }
    // The normal of the face under a contact rather than of the contact: a
    // capsule resting on a step's edge touches it with a tilted normal, the
    // step's top is flat. A short ray down from just above the contact,
    // moved a little into the shape; the contact normal when it misses.
    btVector3 SurfaceNormal(const Hit& hit) const
    {
        btVector3 flat(hit.normal.x(), 0, hit.normal.z());
        if (flat.length2() > 1e-12f)
            flat.normalize();
        const btVector3 origin = hit.point + btVector3(0, 0.02f, 0) - flat * 1e-3f;
        NxRaycastHit face;
        if (hit.shape->Raycast(NxRay(FromBt(origin), NxVec3(0, -1, 0)), 0.05f, face))
            return ToBt(face.worldNormal);
        return hit.normal;
    }
    void Depenetrate(btVector3& pos) const
    {
        const btCapsuleShape capsule(m_Radius, m_Height);
        for (int pass = 0; pass < kDepenetrationPasses; ++pass)
        {
            Penetration deepest;
            for (KitShape* shape : m_Candidates)
            {
                btCollisionObject self, other;
                self.setCollisionShape(const_cast<btCapsuleShape*>(&capsule));
                self.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
                other.setCollisionShape(shape->m_Collision);
                other.setWorldTransform(shape->WorldTransform());
                m_Scene.World().contactPairTest(&self, &other, deepest);
            }
            if (deepest.deepest >= -1e-4f)
                return;
            pos += deepest.push;
        }
    }
    void Report(const Hit& hit, const btVector3& direction, float length)
    {
        if (hit.shape == nullptr || m_Report == nullptr ||
            std::find(m_Reported.begin(), m_Reported.end(), hit.shape) != m_Reported.end())
            return;
        m_Reported.push_back(hit.shape);
        if (hit.shape->m_Actor.m_Controller != nullptr)
        {
            NxControllersHit pair;
            pair.controller = this;
            pair.other = hit.shape->m_Actor.m_Controller;
            m_Report->onControllerHit(pair);
            return;
        }
        NxControllerShapeHit report;
        report.controller = this;
        report.shape = &hit.shape->m_Face;
        report.worldPos = NxExtendedVec3(hit.point.x(), hit.point.y(), hit.point.z());
        report.worldNormal = FromBt(hit.normal);
        report.dir = FromBt(direction);
        report.length = length;
        m_Report->onShapeHit(report);
    }

    NxExtendedVec3 m_Position, m_Filtered;
    float m_Radius, m_Height, m_SlopeLimit, m_Skin, m_StepOffset;
    NxCapsuleClimbingMode m_Climbing;
    NxUserControllerHitReport* m_Report;
    void* m_UserData;
    bool m_Collision = true;
    NxU32 m_Groups = 0xffffffff;
    std::vector<KitShape*> m_Reported;
    std::vector<KitShape*> m_Candidates;
};

void KitCapsuleController::move(const NxVec3& disp, NxU32 activeGroups, float minDist, NxU32& collisionFlags,
                                float sharpness)
{
    collisionFlags = 0;
    if (!disp.isFinite() || !std::isfinite(minDist) || !std::isfinite(sharpness))
        return KIT_ERROR("Controller move must be finite");
    m_Groups = activeGroups;
    m_Reported.clear();
    const btVector3 d = ToBt(disp);
    const btScalar moveLength = d.length();
    const btVector3 moveDirection = moveLength > SIMD_EPSILON ? d / moveLength : btVector3(0, 0, 0);
    btVector3 pos(btScalar(m_Position.x), btScalar(m_Position.y), btScalar(m_Position.z));
    if (!m_Collision)
        pos += d;
    else
    {
        // Every pass stays within the displacement and the step (and a
        // short push out of what the capsule starts in).
        const btVector3 margin(m_Radius * 0.5f, m_Radius * 0.5f, m_Radius * 0.5f);
        btVector3 lo = pos, hi = pos;
        lo.setMin(pos + d);
        hi.setMax(pos + d);
        hi.setY(hi.y() + m_StepOffset);
        GatherCandidates(lo - margin, hi + margin);
        Depenetrate(pos);
        const btVector3 start = pos;
        // The ground under the capsule: its lowest point less the skin.
        const btScalar ground = start.y() - m_Height * 0.5f - m_Radius - m_Skin;
        const btVector3 up(0, 1, 0);
        const btScalar rise = std::max(d.y(), btScalar(0));
        const btScalar fall = std::max(-d.y(), btScalar(0));
        const btVector3 side(d.x(), 0, d.z());
        const bool sideways = side.length() > std::max(minDist, 1e-6f);
        Hit hit;
        // Up: the upward part of the move, and the step offset when walking.
        const btScalar lift = rise + (sideways ? m_StepOffset : 0);
        btScalar stepped = 0;
        if (lift > 0)
        {
            const btScalar moved = Sweep(pos, up * lift, hit);
            pos += up * moved;
            stepped = std::max(btScalar(0), moved - rise);
            if (hit.shape != nullptr)
            {
                collisionFlags |= NXCC_COLLISION_UP;
                Report(hit, moveDirection, float(moveLength));
            }
        }
        // Sideways: slide along what stops the capsule.
        const btVector3 beforeSlide = pos;
        btVector3 remaining = sideways ? side : btVector3(0, 0, 0);
        for (int pass = 0; pass < kSlidePasses && remaining.length() > std::max(minDist, 1e-6f); ++pass)
        {
            const btScalar length = remaining.length();
            const btVector3 direction = remaining / length;
            const btScalar moved = Sweep(pos, remaining, hit);
            pos += direction * moved;
            if (hit.shape == nullptr)
                break;
            collisionFlags |= NXCC_COLLISION_SIDES;
            Report(hit, moveDirection, float(moveLength));
            btVector3 left = direction * (length - moved);
            const btVector3& n = hit.normal;
            // Constrained: what the capsule touches above the step height is
            // a wall, whatever the contact's tilt.
            const bool aboveStep =
                m_Climbing == CLIMB_CONSTRAINED && hit.point.y() > ground + m_StepOffset + rise + 1e-3f;
            if (!aboveStep && (m_SlopeLimit <= 0 || n.y() >= m_SlopeLimit))
                left -= n * left.dot(n);
            else
            {
                btVector3 flat(n.x(), 0, n.z());
                if (flat.length2() < 1e-8f)
                    break;
                flat.normalize();
                left -= flat * left.dot(flat);
            }
            remaining = left;
        }
        const btScalar slopeRise = std::max(btScalar(0), pos.y() - beforeSlide.y());
        // Down: back by the step, and the downward part of the move.
        const btScalar drop = stepped + fall;
        bool landedSteep = false, landedTooHigh = false;
        if (drop > 0)
        {
            const btScalar moved = Sweep(pos, -up * drop, hit);
            pos -= up * moved;
            if (hit.shape != nullptr)
            {
                collisionFlags |= NXCC_COLLISION_DOWN;
                Report(hit, moveDirection, float(moveLength));
                landedSteep = m_SlopeLimit > 0 && SurfaceNormal(hit).y() < m_SlopeLimit;
                // Resting on an edge higher than the step is no climb either.
                landedTooHigh = hit.point.y() > ground + m_StepOffset + rise + slopeRise + 1e-3f;
            }
        }
        // A climb higher than the step (beyond the upward part of the move
        // and what the slide climbed along walkable slopes) or onto a slope
        // steeper than the limit takes the horizontal part back.
        const btScalar climbed = pos.y() - start.y() - slopeRise;
        const bool tooHigh = landedTooHigh || climbed > m_StepOffset + rise + 1e-3f;
        if (sideways && (tooHigh || (landedSteep && climbed > rise + 1e-4f)))
        {
            pos = start;
            if (d.y() != 0)
            {
                const btVector3 vertical(0, d.y(), 0);
                pos += vertical.normalized() * Sweep(pos, vertical, hit);
            }
        }
    }
    const double previousY = m_Filtered.y;
    m_Position = NxExtendedVec3(pos.x(), pos.y(), pos.z());
    m_Filtered = m_Position;
    m_Filtered.y = previousY + (m_Position.y - previousY) * std::clamp(double(sharpness), 0.0, 1.0);
    PlaceActor();
}

class KitControllerManager : public NxControllerManager
{
public:
    explicit KitControllerManager(NxUserAllocator* allocator) : m_Allocator(allocator) {}
    ~KitControllerManager() override
    {
        const std::vector<KitCapsuleController*> controllers = m_Controllers;
        for (KitCapsuleController* controller : controllers)
            releaseController(*controller);
    }

    NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc) override
    {
        if (scene == nullptr || !desc.isValid())
        {
            KIT_ERROR("Controller description is not valid");
            return nullptr;
        }
        auto& kitScene = static_cast<KitScene&>(*scene);
        NxCapsuleShapeDesc capsule;
        capsule.radius = desc.radius;
        capsule.height = desc.height;
        NxBodyDesc body;
        body.flags = NX_BF_KINEMATIC;
        body.mass = 1;
        NxActorDesc actorDesc;
        actorDesc.shapes.push_back(&capsule);
        actorDesc.body = &body;
        actorDesc.globalPose.t = NxVec3(float(desc.position.x), float(desc.position.y), float(desc.position.z));
        auto* actor = static_cast<KitActor*>(kitScene.createActor(actorDesc));
        if (actor == nullptr)
            return nullptr;
        void* memory = m_Allocator != nullptr ? m_Allocator->malloc(sizeof(KitCapsuleController))
                                              : ::operator new(sizeof(KitCapsuleController));
        auto* controller = new (memory) KitCapsuleController(kitScene, *actor, desc);
        m_Controllers.push_back(controller);
        return controller;
    }

    void releaseController(NxController& face) override
    {
        auto* controller = static_cast<KitCapsuleController*>(&face);
        auto found = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
        if (found == m_Controllers.end())
            return;
        m_Controllers.erase(found);
        controller->m_Scene.releaseActor(controller->m_Actor);
        controller->~KitCapsuleController();
        if (m_Allocator != nullptr)
            m_Allocator->free(controller);
        else
            ::operator delete(controller);
    }

    NxU32 getNbControllers() const override { return NxU32(m_Controllers.size()); }

private:
    NxUserAllocator* m_Allocator;
    std::vector<KitCapsuleController*> m_Controllers;
};
} // namespace

NxControllerManager* CreateKitControllerManager(NxUserAllocator* allocator)
{
    return new KitControllerManager(allocator);
}

void ReleaseKitControllerManager(NxControllerManager& manager)
{
    delete static_cast<KitControllerManager*>(&manager);
}
