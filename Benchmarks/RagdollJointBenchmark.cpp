// The engine's 3D fixed step with joints: 10 ragdolls of 11 box bodies each
// (pelvis, chest, head, upper and lower arms and legs), every limb held to
// its parent by a character joint (twist -20 to 70 degrees, swing 40 and 0),
// falling onto and lying on a plane (PhysicsManager::FixedUpdate, as the
// player loop's fixed step runs it; sleeping off, so every step works).
// Its baseline is Bullet's own btDiscreteDynamicsWorld::stepSimulation of
// the same bodies and btGeneric6DofSpring2Constraints with the same frames
// and limits (the same step and solver iterations), set up directly on
// Bullet.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PhysicsBenchmarkSetup.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
const float kStep = 0.02f;
const int kRagdolls = 10;
const float kPi = 3.14159265f;

// One limb: its parent (-1 for the pelvis), its centre relative to the
// ragdoll's origin and its box size; the joint sits at the top of the box.
struct Limb
{
    int parent;
    btVector3 centre;
    btVector3 size;
};
const Limb kLimbs[11] = {
    {-1, btVector3(0, 1.0f, 0), btVector3(0.35f, 0.2f, 0.2f)},     // pelvis
    {0, btVector3(0, 1.35f, 0), btVector3(0.35f, 0.5f, 0.2f)},     // chest
    {1, btVector3(0, 1.75f, 0), btVector3(0.2f, 0.25f, 0.2f)},     // head
    {1, btVector3(-0.3f, 1.35f, 0), btVector3(0.1f, 0.45f, 0.1f)}, // upper arms
    {1, btVector3(0.3f, 1.35f, 0), btVector3(0.1f, 0.45f, 0.1f)},
    {3, btVector3(-0.3f, 0.9f, 0), btVector3(0.1f, 0.45f, 0.1f)}, // lower arms
    {4, btVector3(0.3f, 0.9f, 0), btVector3(0.1f, 0.45f, 0.1f)},
    {0, btVector3(-0.1f, 0.65f, 0), btVector3(0.12f, 0.5f, 0.12f)}, // thighs
    {0, btVector3(0.1f, 0.65f, 0), btVector3(0.12f, 0.5f, 0.12f)},
    {7, btVector3(-0.1f, 0.15f, 0), btVector3(0.1f, 0.5f, 0.1f)}, // shins
    {8, btVector3(0.1f, 0.15f, 0), btVector3(0.1f, 0.5f, 0.1f)},
};

btVector3 Origin(int ragdoll)
{
    return btVector3(float(ragdoll % 5) * 2.5f - 5, 0.5f, float(ragdoll / 5) * 2.5f);
}

void BM_EngineRagdollStep(benchmark::State& state)
{
    std::vector<int> objects;
    Ardyn::GameObject* ground = CreateGameObject("Ground", "Transform", "BoxCollider", nullptr);
    objects.push_back(ground->GetInstanceID());
    ground->GetTransform()->SetPosition(Vector3f(0, -0.5f, 0));
    static_cast<BoxCollider*>(ground->GetComponentOfClass(ClassID::BoxCollider))->SetSize(Vector3f(100, 1, 100));
    for (int r = 0; r < kRagdolls; ++r)
    {
        std::vector<Rigidbody*> bodies;
        for (const Limb& limb : kLimbs)
        {
            const btVector3 at = Origin(r) + limb.centre;
            Ardyn::GameObject* g = CreateGameObject("Limb", "Transform", "BoxCollider", "Rigidbody", nullptr);
            objects.push_back(g->GetInstanceID());
            g->GetTransform()->SetPosition(Vector3f(at.x(), at.y(), at.z()));
            static_cast<BoxCollider*>(g->GetComponentOfClass(ClassID::BoxCollider))
                ->SetSize(Vector3f(limb.size.x(), limb.size.y(), limb.size.z()));
            bodies.push_back(g->QueryComponent<Rigidbody>());
            if (limb.parent < 0)
                continue;
            auto* joint = static_cast<Ardyn::CharacterJoint*>(AddComponentFromScript(*g, "CharacterJoint"));
            joint->SetConnectedBody(bodies[size_t(limb.parent)]);
            joint->SetAxis(Vector3f(0, 1, 0));
            joint->SetSwingAxis(Vector3f(0, 0, 1));
            joint->SetAnchor(Vector3f(0, limb.size.y() * 0.5f, 0));
            joint->ReleaseKitJoint();
            joint->Create();
        }
    }
    PhysicsManager& manager = *GetPhysicsManager();
    for (int i = 0; i < 10; ++i)
        manager.FixedUpdate();
    for (auto _ : state)
        manager.FixedUpdate();
    state.counters["joints"] = double(GetPhysicsScene()->getNbJoints());
    state.SetItemsProcessed(int64_t(state.iterations()) * kRagdolls);
    for (int id : objects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
}

void BM_BulletRagdollStep(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 8;
    btBoxShape plane(btVector3(50, 0.5f, 50));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &plane);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // The engine's joint frame: X along the limb (the twist), Y the swing
    // axis (world Z), Z their cross product (world X).
    const btMatrix3x3 basis(0, 0, 1, 1, 0, 0, 0, 1, 0);
    for (int r = 0; r < kRagdolls; ++r)
    {
        std::vector<btRigidBody*> ragdoll;
        for (const Limb& limb : kLimbs)
        {
            shapes.push_back(std::make_unique<btBoxShape>(limb.size * 0.5f));
            // The engine's bodies keep their default mass of 1.
            const float mass = 1;
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Origin(r) + limb.centre);
            info.m_angularDamping = 0.05f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
            ragdoll.push_back(bodies.back().get());
            if (limb.parent < 0)
                continue;
            const Limb& parent = kLimbs[limb.parent];
            const btVector3 anchor = limb.centre + btVector3(0, limb.size.y() * 0.5f, 0);
            auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
                *ragdoll[size_t(limb.parent)], *ragdoll.back(), btTransform(basis, anchor - parent.centre),
                btTransform(basis, anchor - limb.centre), RO_XZY);
            joint->setLinearLowerLimit(btVector3(0, 0, 0));
            joint->setLinearUpperLimit(btVector3(0, 0, 0));
            joint->setLimit(3, -20 * kPi / 180, 70 * kPi / 180);
            joint->setLimit(4, -40 * kPi / 180, 40 * kPi / 180);
            joint->setLimit(5, 0, 0);
            world.addConstraint(joint.get(), true);
            joints.push_back(std::move(joint));
        }
    }
    for (int i = 0; i < 10; ++i)
        world.stepSimulation(kStep, 0);
    for (auto _ : state)
        world.stepSimulation(kStep, 0);
    state.counters["joints"] = double(joints.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * kRagdolls);
    for (auto& joint : joints)
        world.removeConstraint(joint.get());
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}

BENCHMARK(BM_EngineRagdollStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRagdollStep)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine(
            []
            {
                // Outside the build's class list, as in the tests.
                Ardyn::CharacterJoint::RegisterKeptClass();
            }))
        return 1;
    if (GetPhysicsManager() == nullptr || GetPhysicsSDK() == nullptr)
        return 1;
    GetTimeManager().SetFixedDeltaTime(kStep);
    // No body sleeps, as in the baseline.
    GetPhysicsSDK()->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
    GetPhysicsSDK()->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0);
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_EngineRagdollStep", "BM_BulletRagdollStep", BenchmarkRatios::kCpuTime}});
    PlayerCleanup(true, true);
    return result;
}
