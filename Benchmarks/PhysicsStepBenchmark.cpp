// The engine's 3D fixed step over the Bullet kit: N boxes (1 unit, mass 1)
// resting on a plane, each with a Rigidbody, a BoxCollider and a script
// stand-in that handles "OnCollisionStay", so every step simulates, writes
// the bodies back to their transforms and delivers a stay message to both
// sides of every touching pair (PhysicsManager::FixedUpdate, as the player
// loop's fixed step runs it). Sleeping is off, so every step works.
// Its baseline is Bullet's own btDiscreteDynamicsWorld::stepSimulation of
// the same bodies (the same plane, boxes, step, solver iterations, and no
// deactivation), set up directly on Bullet.
// Also: a batch of 2,000 vertical segments through the ray-cast service
// (IRaycast::RaycastSegments, as particles cast) over 200 static boxes,
// against a loop of Bullet's closest rayTest over the same boxes.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PhysicsBenchmarkSetup.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
// Shared by both sides: main hands it to the engine's time manager, and the baseline passes it to
// stepSimulation.
const float kStep = 0.02f;
// Read by the Bullet baseline alone; changing it does not change the engine's side of the
// comparison.
const int kSolverIterations = 8;

// The box centres: a square grid 1.5 apart, resting on the plane.
std::vector<btVector3> Grid(int count)
{
    std::vector<btVector3> centres;
    // Finds the smallest square that holds count boxes: 100 gives 10, and 1000 gives 32, since 31
    // * 31 = 961 is too few. The last row may then be part full.
    int side = 1;
    while (side * side < count)
        ++side;
    // A centre at y 0.5 puts the underside of a unit box at y 0, the top of the ground. The 1.5
    // spacing leaves gaps of 0.5, so boxes start out touching the ground but not each other.
    for (int i = 0; i < count; ++i)
        centres.emplace_back((i % side) * 1.5f - side * 0.75f, 0.5f, (i / side) * 1.5f - side * 0.75f);
    return centres;
}

class MessageCounter : public TestSupport::MonoBehaviour::Observer
{
public:
    void Received(TestSupport::MonoBehaviour&, int messageID, MessageData&) override
    {
        // The comparison adds 1 for a stay message and 0 for any other.
        messages += messageID == kCollisionStay.messageID;
    }
    long messages = 0;
};
MessageCounter gCounter;

// Builds its scene in the running engine, times the fixed steps and takes the scene down again.
// The benchmark library may call it several times with different iteration counts, so each call
// must leave nothing behind for the next.
void BM_EngineFixedStep(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<int> objects;
    auto make = [&](const char* name, const btVector3& at, bool body) -> Ardyn::GameObject&
    {
        Ardyn::GameObject* g = CreateGameObject(name, "Transform", nullptr);
        // Instance IDs are kept instead of pointers, so the clean-up can look each object up and
        // skip one that is already gone.
        objects.push_back(g->GetInstanceID());
        g->GetTransform()->SetPosition(Vector3f(at.x(), at.y(), at.z()));
        AddComponentFromScript(*g, "BoxCollider");
        if (body)
            AddComponentFromScript(*g, "Rigidbody");
        AddComponentFromScript(*g, "MonoBehaviour");
        return *g;
    };
    Ardyn::GameObject& ground = make("Ground", btVector3(0, -0.5f, 0), false);
    static_cast<BoxCollider*>(ground.GetComponentOfClass(ClassID::BoxCollider))->SetSize(Vector3f(200, 1, 200));
    for (const btVector3& centre : Grid(count))
        make("Box", centre, true);
    PhysicsManager& manager = *GetPhysicsManager();
    // Settle the first contacts outside the timing.
    for (int i = 0; i < 10; ++i)
        manager.FixedUpdate();
    // Drops the messages of the ten settling steps, which would otherwise raise the per-step
    // average.
    gCounter.messages = 0;
    for (auto _ : state)
        manager.FixedUpdate();
    state.counters["stay_messages_per_step"] = double(gCounter.messages) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    for (int id : objects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
}

void BM_BulletStepSimulation(benchmark::State& state)
{
    const int count = int(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so they must be declared first and thus
    // outlive it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = kSolverIterations;
    // Bullet takes half extents, so this is the engine ground's 200 x 1 x 200 box.
    btBoxShape plane(btVector3(100, 0.5f, 100));
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    {
        btTransform pose(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        // Mass 0 makes the body static. With no motion state, its pose comes from
        // m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &plane);
        info.m_startWorldTransform = pose;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    btVector3 inertia;
    // Gives 1/6 about each axis for a unit cube of mass 1. Left at zero, the inertia would keep
    // the boxes from rotating and make the solver's work differ.
    box.calculateLocalInertia(1, inertia);
    for (const btVector3& centre : Grid(count))
    {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), centre);
        // Bullet's own default is 0.
        info.m_angularDamping = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    // With 0 as the maximum of substeps, Bullet advances by exactly kStep in one step per call,
    // instead of splitting time into its default 1/60 s steps and carrying over the rest. These
    // ten untimed steps mirror the engine's settling.
    for (int i = 0; i < 10; ++i)
        world.stepSimulation(kStep, 0);
    for (auto _ : state)
        world.stepSimulation(kStep, 0);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    // The bodies are declared after the world and so destroyed before it; they must leave it
    // first, or its destructor would reach freed bodies.
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}

// 200 unit boxes on a 20 x 10 grid 3 apart, and 2,000 seeded vertical
// segments from y 2 to y -2 over the grid; about one in nine hits.
struct SegmentLayout
{
    std::vector<btVector3> boxes;
    std::vector<IRaycast::Segment> segments;
};

const SegmentLayout& GetSegmentLayout()
{
    // Built on the first call and then shared, so both segment benchmarks use identical boxes and
    // segments.
    static SegmentLayout layout = []
    {
        SegmentLayout l;
        for (int i = 0; i < 200; ++i)
            l.boxes.emplace_back(float(i % 20) * 3 - 30, 0, float(i / 20) * 3 - 15);
        std::mt19937 random(77);
        // The range covers 60 x 30 = 1800 square units and the boxes 200 of them, hence the one in
        // nine, or about 222 hits.
        std::uniform_real_distribution<float> x(-31, 29), z(-16, 14);
        for (uintptr_t i = 0; i < 2000; ++i)
        {
            const float px = x(random), pz = z(random);
            l.segments.push_back(IRaycast::Segment{i, Vector3f(px, 2, pz), Vector3f(px, -2, pz)});
        }
        return l;
    }();
    return layout;
}

void BM_EngineSegmentBatch(benchmark::State& state)
{
    const SegmentLayout& layout = GetSegmentLayout();
    std::vector<int> objects;
    for (const btVector3& centre : layout.boxes)
    {
        Ardyn::GameObject* g = CreateGameObject("Box", "Transform", "BoxCollider", nullptr);
        g->GetTransform()->SetPosition(Vector3f(centre.x(), centre.y(), centre.z()));
        objects.push_back(g->GetInstanceID());
    }
    // One slot per segment, allocated before the timing starts.
    std::vector<IRaycast::SegmentHit> results(layout.segments.size());
    int hits = 0;
    for (auto _ : state)
        hits = GetIRaycast()->RaycastSegments(layout.segments.data(), layout.segments.size(), results.data(), -1,
                                              false);
    state.counters["hits"] = hits;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(layout.segments.size()));
    // The fixed-step benchmarks run later in the same engine, and boxes left here would stand
    // among theirs.
    for (int id : objects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
}

void BM_BulletRayTestLoop(benchmark::State& state)
{
    const SegmentLayout& layout = GetSegmentLayout();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const btVector3& centre : layout.boxes)
    {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&box);
        // Set before the object is added, because adding it computes its bounds from this
        // transform. The rotation stays at the identity.
        objects.back()->getWorldTransform().setOrigin(centre);
        world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
    int hits = 0;
    for (auto _ : state)
    {
        hits = 0;
        for (const IRaycast::Segment& segment : layout.segments)
        {
            const btVector3 from(segment.start.x, segment.start.y, segment.start.z);
            const btVector3 to(segment.end.x, segment.end.y, segment.end.z);
            // Keeps the nearest hit along the ray; a fresh one per segment stops an earlier hit
            // from carrying over.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(layout.segments.size()));
    // As with the rigid bodies, the objects are destroyed before the world and must be taken out
    // first.
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}

BENCHMARK(BM_EngineSegmentBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRayTestLoop)->Unit(benchmark::kMicrosecond);
// Each Arg is a separate run, which reads its box count through state.range(0).
BENCHMARK(BM_EngineFixedStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletStepSimulation)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine(
            []
            {
                TestSupport::MonoBehaviour::SetObserver(&gCounter);
                TestSupport::MonoBehaviour::SetTakesCollisions(Ardyn::GameObject::kCollisionStayEventMask);
            }))
        return 1;
    // The benchmarks and the settings below dereference both without a check of their own.
    if (GetPhysicsManager() == nullptr || GetPhysicsSDK() == nullptr)
        return 1;
    GetTimeManager().SetFixedDeltaTime(kStep);
    // No body sleeps, as in the baseline.
    GetPhysicsSDK()->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
    GetPhysicsSDK()->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0);
    const int result = BenchmarkRatios::Run(
        argc, argv,
        {{"BM_EngineFixedStep", "BM_BulletStepSimulation", BenchmarkRatios::kCpuTime},
         {"BM_EngineSegmentBatch", "BM_BulletRayTestLoop", BenchmarkRatios::kCpuTime}});
    PlayerCleanup(true, true);
    return result;
}
