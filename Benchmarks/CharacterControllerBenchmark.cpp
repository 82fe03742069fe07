// Character controllers among static boxes: 100 controllers (radius 0.3,
// height 2, step 0.3, skin 0.08) on a floor among 500 box colliders of 0.5 m
// on a grid, each making one CharacterController::Move per frame (walking
// 0.1 m along x and 0.05 m along z and 0.02 m down, turning back every
// frame so that they stay in their cells; the kit's move with its passes,
// the hit report and the transform write-back). Its baseline is one bare
// btCollisionWorld::convexSweepTest per capsule along the same displacement
// in a Bullet collision world of the same boxes and floor, set up directly
// on Bullet in the same run.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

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
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
const int kControllers = 100;
// 25 x 20 gives the 500 boxes, numbered along x first.
const int kBoxesX = 25, kBoxesZ = 20;
const float kSpacing = 2;
const float kBoxSize = 0.5f;
// The centre of a resting reset capsule.
const float kRestingY = 1.08f;

// Raised by half the box size so that each box stands on the floor's top face at y = 0. Box 27 is
// column 2, row 1: (4, 0.25, 2).
btVector3 BoxCentre(int i)
{
    return btVector3(float(i % kBoxesX) * kSpacing, kBoxSize * 0.5f, float(i / kBoxesX) * kSpacing);
}

// Between four boxes.
btVector3 ControllerCentre(int i)
{
    // The half cell puts each centre 1 m from the nearest box centres along x and z. Controller 23
    // stands at (7, 1.08, 5), between boxes at x 6 and 8 and z 4 and 6. Less 0.25 of box and 0.3
    // of radius, 0.45 m stays free on each side, more than the 0.1 m step uses.
    return btVector3((float(i % 10) + 0.5f) * kSpacing, kRestingY, (float(i / 10) + 0.5f) * kSpacing);
}

// Even frames go forward and odd ones back, so x and z cancel over two frames. The downward part
// keeps its sign, so it presses towards the floor in every frame.
btVector3 Displacement(int frame)
{
    const float sign = (frame & 1) != 0 ? -1.0f : 1.0f;
    return btVector3(0.1f * sign, -0.02f, 0.05f * sign);
}

void BM_EngineControllerMoves(benchmark::State& state)
{
    // Instance IDs rather than pointers, so that the teardown can look each object up and skip one
    // that is already gone.
    std::vector<int> objects;
    Ardyn::GameObject* ground = CreateGameObject("Ground", "Transform", "BoxCollider", nullptr);
    objects.push_back(ground->GetInstanceID());
    // The floor is 1 m thick, so a centre at -0.5 puts its top at y = 0. It covers -30 to 70 along
    // x and z, well past the last boxes at 48 and 38.
    ground->GetTransform()->SetPosition(Vector3f(20, -0.5f, 20));
    static_cast<BoxCollider*>(ground->GetComponentOfClass(ClassID::BoxCollider))->SetSize(Vector3f(100, 1, 100));
    for (int i = 0; i < kBoxesX * kBoxesZ; ++i)
    {
        Ardyn::GameObject* box = CreateGameObject("Box", "Transform", "BoxCollider", nullptr);
        objects.push_back(box->GetInstanceID());
        const btVector3 c = BoxCentre(i);
        box->GetTransform()->SetPosition(Vector3f(c.x(), c.y(), c.z()));
        static_cast<BoxCollider*>(box->GetComponentOfClass(ClassID::BoxCollider))
            ->SetSize(Vector3f(kBoxSize, kBoxSize, kBoxSize));
    }
    std::vector<CharacterController*> controllers;
    for (int i = 0; i < kControllers; ++i)
    {
        Ardyn::GameObject* g = CreateGameObject("Character", "Transform", nullptr);
        objects.push_back(g->GetInstanceID());
        const btVector3 c = ControllerCentre(i);
        g->GetTransform()->SetPosition(Vector3f(c.x(), c.y(), c.z()));
        // No radius, height, step or skin is set here; the controller runs on its own defaults. A
        // change to those has to be carried over to kRestingY and to the capsule in
        // BM_BulletSweeps, which are written out as numbers.
        auto* controller = static_cast<CharacterController*>(AddComponentFromScript(*g, "CharacterController"));
        controller->Reset();
        controller->OnForceRecreate();
        controllers.push_back(controller);
    }
    int frame = 0;
    int touched = 0;
    for (auto _ : state)
    {
        const btVector3 d = Displacement(frame++);
        for (CharacterController* controller : controllers)
            touched += controller->Move(Vector3f(d.x(), d.y(), d.z())) != 0;
    }
    benchmark::DoNotOptimize(touched);
    // Read before the teardown, so the report shows how many controllers really took part.
    state.counters["controllers"] = double(GetControllerManager()->getNbControllers());
    state.SetItemsProcessed(int64_t(state.iterations()) * kControllers);
    // The library may call this function several times while it settles on an iteration count.
    // Each call builds its own scene, so objects left behind would add to the next one.
    for (int id : objects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
}

void BM_BulletSweeps(benchmark::State& state)
{
    // The world keeps pointers to the three objects above it, so they are declared first and
    // destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // Bullet takes half extents: this is the 100 x 1 x 100 floor of the engine scene, and the
    // shape below is the 0.5 m box. One box shape serves all 500 objects.
    btBoxShape floorShape(btVector3(50, 0.5f, 50));
    btBoxShape boxShape(btVector3(kBoxSize, kBoxSize, kBoxSize) * 0.5f);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(&floorShape);
    // Set before the object is added, as adding it computes its broadphase bounds from this
    // transform.
    objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(20, -0.5f, 20)));
    world.addCollisionObject(objects.back().get());
    for (int i = 0; i < kBoxesX * kBoxesZ; ++i)
    {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&boxShape);
        objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), BoxCentre(i)));
        world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
    // Bullet's capsule height is the distance between the two sphere centres, so the full height
    // is 1.4 + 2 * 0.3 = 2. The skin is not part of it.
    const btCapsuleShape capsule(0.3f, 1.4f);
    std::vector<btVector3> centres;
    for (int i = 0; i < kControllers; ++i)
        centres.push_back(ControllerCentre(i));
    int frame = 0;
    int touched = 0;
    for (auto _ : state)
    {
        const btVector3 d = Displacement(frame++);
        for (btVector3& centre : centres)
        {
            btCollisionWorld::ClosestConvexResultCallback result(centre, centre + d);
            world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), centre),
                                  btTransform(btQuaternion::getIdentity(), centre + d), result);
            touched += result.hasHit();
            // The fraction stays 1 when nothing is hit, which applies the whole displacement; a
            // hit at 0.25 moves the centre 0.025 along x. The centre is a reference, so the next
            // frame's sweep starts where this one ended.
            centre += d * result.m_closestHitFraction;
        }
    }
    benchmark::DoNotOptimize(touched);
    state.SetItemsProcessed(int64_t(state.iterations()) * kControllers);
    // The vector is destroyed before the world, so the objects must leave the world while they
    // still exist.
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}

// Registered inside the unnamed namespace, so the names carry no prefix and match the strings
// given to BenchmarkRatios::Run.
BENCHMARK(BM_EngineControllerMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletSweeps)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine(
            []
            {
                // Outside the build's class list, as in the tests.
                CharacterController::RegisterKeptClass();
            }))
        return 1;
    // BM_EngineControllerMoves uses the controller manager without a test of its own.
    if (GetPhysicsManager() == nullptr || GetControllerManager() == nullptr)
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_EngineControllerMoves", "BM_BulletSweeps", BenchmarkRatios::kCpuTime}});
    // Runs after the benchmarks, which need the live engine; the result is held until then.
    PlayerCleanup(true, true);
    return result;
}
