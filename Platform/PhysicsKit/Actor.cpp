/*
 * Implements an actor as one Bullet rigid body with a compound shape made from the actor's shapes.
 * The body's transform is the mass frame, the actor's pose times m_CenterOfMass, so code that
 * takes or gives an actor pose converts between the two. Rebuild makes the compound again after a
 * change of shapes or of the mass source, and ApplyMassProperties passes mass, inertia, flags and
 * gravity on to Bullet. PrepareStep belongs before each simulation step and readies kinematic
 * targets, sleep thresholds and the start of the sweep.
 */
#include <cmath>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
bool IsUnitQuat(const NxQuat& q)
{
    return q.isFinite() && std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1) < 1e-3f;
}
}

// A shape that cannot be made sets m_Valid to false and leaves m_Body null; the shapes made so far
// stay in the list for the destructor to free.
KitActor::KitActor(KitScene& scene, const NxActorDesc& desc)
    : m_Scene(scene), m_Dynamic(desc.body != nullptr), m_Group(desc.group), m_Density(desc.density)
{
    userData = desc.userData;
    if (desc.body != nullptr)
    {
        m_BodyFlags = desc.body->flags;
        m_Mass = desc.body->mass;
        m_SleepLinear = desc.body->sleepLinearVelocity;
        m_SleepAngular = desc.body->sleepAngularVelocity;
        m_CCDMotionThreshold = desc.body->CCDMotionThreshold;
        // A zero inertia means that centre and inertia come from the shapes, and massLocalPosition
        // is then not read.
        if (!(desc.body->massSpaceInertia == NxVec3()))
        {
            m_MassFromShapes = false;
            m_InertiaLocal = ToBt(desc.body->massSpaceInertia);
            m_CenterOfMass.setOrigin(ToBt(desc.body->massLocalPosition));
        }
    }
    for (const NxShapeDesc* shapeDesc : desc.shapes)
    {
        KitShape* shape = shapeDesc != nullptr ? CreateKitShape(*this, *shapeDesc) : nullptr;
        if (shape == nullptr)
        {
            m_Valid = false;
            return;
        }
        m_Shapes.push_back(shape);
        // m_Faces runs parallel to m_Shapes: the same index means the same shape.
        m_Faces.push_back(&shape->m_Face);
    }
    m_Body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
    m_Body->setUserPointer(this);
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    m_Body->setWorldTransform(ToBt(desc.globalPose));
    Rebuild();
    if (desc.body != nullptr)
    {
        m_Body->setLinearVelocity(ToBt(desc.body->linearVelocity));
        m_Body->setAngularVelocity(ToBt(desc.body->angularVelocity));
        m_Body->setDamping(desc.body->linearDamping, desc.body->angularDamping);
    }
}

// Order matters: the world lets go of the body, the body goes before the compound it points to,
// and the compound before the shapes it refers to. The body is null after a failed construction.
KitActor::~KitActor()
{
    m_Scene.ForgetActor(this);
    if (m_Body && m_Body->isInWorld())
        m_Scene.World().removeRigidBody(m_Body.get());
    m_Body.reset();
    m_Compound.reset();
    for (KitShape* shape : m_Shapes)
        delete &shape->m_Face;
}

NxScene& KitActor::getScene() const
{
    return m_Scene;
}

// Gives the body fresh collision shapes while the actor keeps its pose. Centre and inertia are
// computed again if they come from the shapes; otherwise, or when all shapes are triggers, the
// stored values stay.
void KitActor::Rebuild()
{
    if (!m_Body)
        return;
    // Read before m_CenterOfMass changes below; the new body transform is built from this pose.
    const btTransform actorPose = ActorTransform();
    // The body is out of the world while its shape, flags and mass change, and addRigidBody then
    // sorts it anew as static or moving.
    if (m_Body->isInWorld())
        m_Scene.World().removeRigidBody(m_Body.get());
    auto compound = std::make_unique<btCompoundShape>(true, int(m_Shapes.size()));
    // The current compound still uses the old shapes, so they are set aside and deleted after the
    // body has its new compound.
    std::vector<btCollisionShape*> retired;
    for (KitShape* shape : m_Shapes)
    {
        retired.push_back(shape->m_Collision);
        shape->m_Collision = shape->MakeCollisionShape();
        shape->m_Collision->setUserPointer(shape);
        compound->addChildShape(shape->m_LocalPose, shape->m_Collision);
    }
    btTransform principal = m_CenterOfMass;
    btVector3 inertia = m_InertiaLocal;
    // Triggers take no part in the mass.
    std::vector<int> solid;
    for (size_t i = 0; i < m_Shapes.size(); ++i)
        if ((m_Shapes[i]->m_Flags & NX_TRIGGER_ENABLE) == 0)
            solid.push_back(int(i));
    if (m_Dynamic && m_MassFromShapes && !solid.empty())
    {
        btCompoundShape massShape(true, int(solid.size()));
        std::vector<btScalar> masses;
        double volume = 0;
        for (int i : solid)
            volume += m_Shapes[size_t(i)]->Volume();
        // A mass above 0 wins over the density. Volumes 1 and 3 at density 2 give 8, shared as 2
        // and 6. The total ends up in m_Mass, so a later Rebuild spreads that same mass over the
        // shapes and does not use the density again.
        const float total = m_Mass > 0 ? m_Mass : float(volume * m_Density);
        for (int i : solid)
        {
            massShape.addChildShape(compound->getChildTransform(i), compound->getChildShape(i));
            // With no volume at all the shapes share the mass equally, which avoids a division by
            // zero.
            const double share = volume > 0 ? m_Shapes[size_t(i)]->Volume() / volume : 1.0 / double(solid.size());
            masses.push_back(btScalar(total * share));
        }
        // Yields the centre and principal axes in the actor's space, and the inertia along those
        // axes.
        massShape.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        m_Mass = total;
    }
    if (m_Dynamic)
    {
        // Children move into the mass frame; the actor keeps its own.
        auto shifted = std::make_unique<btCompoundShape>(true, int(m_Shapes.size()));
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            shifted->addChildShape(principal.inverse() * compound->getChildTransform(i), compound->getChildShape(i));
        compound = std::move(shifted);
        m_CenterOfMass = principal;
    }
    m_Compound = std::move(compound);
    m_Body->setCollisionShape(m_Compound.get());
    m_Body->setWorldTransform(actorPose * m_CenterOfMass);
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    m_InertiaLocal = inertia;
    ApplyMassProperties();
    // Null entries pass through both calls. The world's cached distances for a shape must go
    // before its address can be used again.
    for (btCollisionShape* shape : retired)
    {
        m_Scene.ForgetCollisionShape(shape);
        delete shape;
    }
    m_Scene.World().addRigidBody(m_Body.get());
    m_Scene.World().updateSingleAabb(m_Body.get());
    // Bullet's joint frames are relative to the mass frame, which may just have moved.
    for (KitJoint* joint : m_Joints)
        joint->RefreshFrames();
}

// Leaves m_Mass and m_InertiaLocal as they are, so an actor that stops being kinematic gets its
// mass back from them.
void KitActor::ApplyMassProperties()
{
    const bool moving = m_Dynamic && !IsKinematic();
    int flags = m_Body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!m_Dynamic)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (IsKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_Body->setCollisionFlags(flags);
    if (moving)
    {
        m_Body->setMassProps(m_Mass, m_InertiaLocal * (m_Mass > 0 ? 1 : 0));
        m_Body->updateInertiaTensor();
        // A body that was kinematic still holds DISABLE_DEACTIVATION and would never fall asleep;
        // Bullet leaves that state only by force.
        if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
            m_Body->forceActivationState(ACTIVE_TAG);
    }
    else
    {
        m_Body->setMassProps(0, btVector3(0, 0, 0));
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        if (IsKinematic())
            m_Body->forceActivationState(DISABLE_DEACTIVATION);
    }
    // A factor of 1 lets an axis move and 0 freezes it: NX_BF_FROZEN_POS_Y alone gives the linear
    // factor (1, 0, 1).
    const auto free = [this](NxU32 flag) { return (m_BodyFlags & flag) != 0 ? btScalar(0) : btScalar(1); };
    m_Body->setLinearFactor(btVector3(free(NX_BF_FROZEN_POS_X), free(NX_BF_FROZEN_POS_Y), free(NX_BF_FROZEN_POS_Z)));
    m_Body->setAngularFactor(btVector3(free(NX_BF_FROZEN_ROT_X), free(NX_BF_FROZEN_ROT_Y), free(NX_BF_FROZEN_ROT_Z)));
    // Comes after setMassProps, because Bullet turns the acceleration into a force with the mass
    // it has at that moment.
    if (readBodyFlag(NX_BF_DISABLE_GRAVITY) || !moving)
        m_Body->setGravity(btVector3(0, 0, 0));
    else
        m_Body->setGravity(m_Scene.World().getGravity());
    // Keeps Bullet from replacing this gravity with the world's when the body is added to the
    // world.
    m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void KitActor::setGlobalPose(const NxMat34& pose)
{
    if (!pose.isFinite())
        return KIT_ERROR("Actor pose must be finite");
    m_Body->setWorldTransform(ToBt(pose) * m_CenterOfMass);
    // Moving the interpolation pose along makes this a jump: a kinematic body gains no velocity
    // from it, unlike the target move in PrepareStep.
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    m_Scene.World().updateSingleAabb(m_Body.get());
}

void KitActor::setGlobalPosition(const NxVec3& position)
{
    if (!position.isFinite())
        return KIT_ERROR("Actor position must be finite");
    btTransform pose = ActorTransform();
    pose.setOrigin(ToBt(position));
    setGlobalPose(FromBt(pose));
}

void KitActor::setGlobalOrientationQuat(const NxQuat& rotation)
{
    if (!IsUnitQuat(rotation))
        return KIT_ERROR("Actor orientation must be a finite unit quaternion");
    btTransform pose = ActorTransform();
    pose.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    setGlobalPose(FromBt(pose));
}

NxQuat KitActor::getGlobalOrientationQuat() const
{
    const btQuaternion q = ActorTransform().getRotation();
    return NxQuat(q.x(), q.y(), q.z(), q.w());
}

// Stores the target; the body moves in PrepareStep. A second call before then replaces the first
// target.
void KitActor::moveGlobalPose(const NxMat34& pose)
{
    if (!pose.isFinite())
        return KIT_ERROR("Kinematic target must be finite");
    if (!m_Dynamic || !IsKinematic())
        return KIT_ERROR("Only kinematic actors can be moved to a target");
    m_Target = ToBt(pose);
    m_HasTarget = true;
}

void KitActor::setLinearVelocity(const NxVec3& velocity)
{
    if (!velocity.isFinite())
        return KIT_ERROR("Actor velocity must be finite");
    // Static and kinematic actors ignore the call without an error.
    if (!m_Dynamic || IsKinematic())
        return;
    m_Body->setLinearVelocity(ToBt(velocity));
    // A new motion wakes the body, as a push does.
    if (!(velocity == NxVec3()))
        m_Body->activate(true);
}

void KitActor::setAngularVelocity(const NxVec3& velocity)
{
    if (!velocity.isFinite())
        return KIT_ERROR("Actor angular velocity must be finite");
    if (!m_Dynamic || IsKinematic())
        return;
    m_Body->setAngularVelocity(ToBt(velocity));
    if (!(velocity == NxVec3()))
        m_Body->activate(true);
}

void KitActor::setLinearDamping(float damping)
{
    if (!std::isfinite(damping) || damping < 0)
        return KIT_ERROR("Damping must be finite and not negative");
    m_Body->setDamping(damping, m_Body->getAngularDamping());
}

void KitActor::setAngularDamping(float damping)
{
    if (!std::isfinite(damping) || damping < 0)
        return KIT_ERROR("Damping must be finite and not negative");
    m_Body->setDamping(m_Body->getLinearDamping(), damping);
}

// Forces and accelerations act over the next step, impulses and velocity changes at once. Even a
// zero vector wakes the actor.
void KitActor::addForce(const NxVec3& force, NxForceMode mode)
{
    if (!force.isFinite())
        return KIT_ERROR("Force must be finite");
    if (!m_Dynamic || IsKinematic())
        return;
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case NX_FORCE: m_Body->applyCentralForce(f); break;
    case NX_IMPULSE: m_Body->applyCentralImpulse(f); break;
    // setLinearVelocity takes no account of frozen axes, so the factor is applied by hand;
    // Bullet's apply calls do it themselves.
    case NX_VELOCITY_CHANGE: m_Body->setLinearVelocity(m_Body->getLinearVelocity() + f * m_Body->getLinearFactor()); break;
    case NX_ACCELERATION: m_Body->applyCentralForce(f * m_Mass); break;
    }
    m_Body->activate(true);
}

void KitActor::addTorque(const NxVec3& torque, NxForceMode mode)
{
    if (!torque.isFinite())
        return KIT_ERROR("Torque must be finite");
    if (!m_Dynamic || IsKinematic())
        return;
    const btVector3 t = ToBt(torque);
    switch (mode)
    {
    case NX_FORCE: m_Body->applyTorque(t); break;
    case NX_IMPULSE: m_Body->applyTorqueImpulse(t); break;
    case NX_VELOCITY_CHANGE:
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
        break;
    // Inverting the inverse world inertia gives the inertia tensor, which turns an angular
    // acceleration into a torque.
    case NX_ACCELERATION: m_Body->applyTorque(m_Body->getInvInertiaTensorWorld().inverse() * t); break;
    }
    m_Body->activate(true);
}

// Going from mass 2 to 6 multiplies the inertia by 3. While m_Mass is 0 there is no ratio and the
// inertia stays.
void KitActor::setMass(float mass)
{
    if (!std::isfinite(mass) || mass <= 0)
        return KIT_ERROR("Mass must be finite and above 0");
    if (!m_Dynamic)
        return;
    // Inertia scales with the mass.
    if (m_Mass > 0)
        m_InertiaLocal *= mass / m_Mass;
    m_Mass = mass;
    ApplyMassProperties();
}

// The actor's pose stays and the mass frame moves within it. From here on the shapes no longer
// decide centre and inertia.
void KitActor::setCMassOffsetLocalPosition(const NxVec3& position)
{
    if (!position.isFinite())
        return KIT_ERROR("Centre of mass must be finite");
    if (!m_Dynamic)
        return;
    m_MassFromShapes = false;
    // The body transform must match the new centre before Rebuild, which works out the actor's
    // pose from the two together.
    const btTransform pose = ActorTransform();
    m_CenterOfMass.setOrigin(ToBt(position));
    m_Body->setWorldTransform(pose * m_CenterOfMass);
    Rebuild();
}

// The values belong to the axes of the mass frame. Bullet treats a 0 as infinite inertia, so the
// actor does not turn about that axis.
void KitActor::setMassSpaceInertiaTensor(const NxVec3& inertia)
{
    if (!inertia.isFinite() || inertia.x < 0 || inertia.y < 0 || inertia.z < 0)
        return KIT_ERROR("Inertia must be finite and not negative");
    if (!m_Dynamic)
        return;
    m_MassFromShapes = false;
    m_InertiaLocal = ToBt(inertia);
    ApplyMassProperties();
}

// A density of 0 keeps the earlier density. A totalMass of 0 makes Rebuild work the mass out from
// the density, while one above 0 is used as it is. Static actors return false without an error.
bool KitActor::updateMassFromShapes(float density, float totalMass)
{
    if (!std::isfinite(density) || !std::isfinite(totalMass) || density < 0 || totalMass < 0)
    {
        KIT_ERROR("Density and mass must be finite and not negative");
        return false;
    }
    if (!m_Dynamic)
        return false;
    m_Density = density > 0 ? density : m_Density;
    m_Mass = totalMass;
    m_MassFromShapes = true;
    Rebuild();
    return true;
}

void KitActor::raiseBodyFlag(NxBodyFlag flag)
{
    if (!m_Dynamic)
        return;
    m_BodyFlags |= flag;
    ApplyMassProperties();
}

void KitActor::clearBodyFlag(NxBodyFlag flag)
{
    if (!m_Dynamic)
        return;
    m_BodyFlags &= ~NxU32(flag);
    // A target still waiting for a step is dropped once the actor is no longer kinematic.
    m_HasTarget = m_HasTarget && IsKinematic();
    ApplyMassProperties();
}

void KitActor::wakeUp(float wakeCounterValue)
{
    if (!m_Dynamic || IsKinematic())
        return;
    // activate resets the deactivation time, so it goes first. With gDeactivationTime at 2 and a
    // counter of 0.4 the clock starts at 1.6; a counter above 2 starts it at 0.
    m_Body->activate(true);
    // Bullet counts up to the deactivation time: start the given time before it.
    m_Body->setDeactivationTime(std::max(0.0f, gDeactivationTime - wakeCounterValue));
}

void KitActor::putToSleep()
{
    if (!m_Dynamic || IsKinematic())
        return;
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

// Bullet marks static bodies as sleeping too, hence the test of m_Dynamic.
bool KitActor::isSleeping() const
{
    const int state = m_Body->getActivationState();
    return m_Dynamic && (state == ISLAND_SLEEPING || state == DISABLE_SIMULATION);
}

NxShape* KitActor::createShape(const NxShapeDesc& desc)
{
    KitShape* shape = CreateKitShape(*this, desc);
    if (shape == nullptr)
        return nullptr;
    m_Shapes.push_back(shape);
    m_Faces.push_back(&shape->m_Face);
    Rebuild();
    return &shape->m_Face;
}

void KitActor::releaseShape(NxShape& face)
{
    for (size_t i = 0; i < m_Faces.size(); ++i)
        if (m_Faces[i] == &face)
        {
            KitShape* shape = m_Shapes[i];
            m_Shapes.erase(m_Shapes.begin() + long(i));
            m_Faces.erase(m_Faces.begin() + long(i));
            // Rebuild goes first: the old compound still refers to this shape's collision shape,
            // so the body has to leave it before the delete.
            Rebuild();
            delete &shape->m_Face;
            return;
        }
}

void KitActor::PrepareStep()
{
    m_Sweeps = false;
    if (!m_Dynamic)
        return;
    KitSDK& sdk = m_Scene.m_SDK;
    if (IsKinematic())
    {
        if (!m_HasTarget)
            return;
        // The target is reached in this step; Bullet derives the velocities
        // contacts feel from the interpolation pose left where it was.
        m_Body->setWorldTransform(m_Target * m_CenterOfMass);
        m_HasTarget = false;
        return;
    }
    // A negative sleep speed means the SDK default, which is stored squared: 0.0225 gives 0.15.
    const float linear = m_SleepLinear >= 0 ? m_SleepLinear : std::sqrt(sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
    const float angular =
        m_SleepAngular >= 0 ? m_SleepAngular : std::sqrt(sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
    m_Body->setSleepingThresholds(linear, angular);
    // Bullet's own sweep passes compound bodies by, so the kit sweeps them
    // itself after the step (KitScene::SweepContinuousBodies).
    m_Body->setCcdMotionThreshold(0);
    m_Sweeps = SweepsContinuously();
    if (m_Sweeps)
        m_StepStart = m_Body->getWorldTransform();
}

// True for a moving actor with at least one shape that has a skeleton and is neither a trigger nor
// disabled for collision, while the SDK's NX_CONTINUOUS_CD parameter is not 0.
bool KitActor::SweepsContinuously() const
{
    if (!m_Dynamic || IsKinematic() || m_Scene.m_SDK.getParameter(NX_CONTINUOUS_CD) == 0)
        return false;
    for (const KitShape* shape : m_Shapes)
        if (shape->m_Skeleton != nullptr && (shape->m_Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION)) == 0)
            return true;
    return false;
}
