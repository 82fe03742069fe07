// The fixed step of an interactive cloth through the engine: a 32 x 32
// quad sheet (1,089 vertices, 2 m square) hanging from a static box along
// one edge in the Bullet kit's main scene; each step runs the cloth's fixed
// update (random and external acceleration, wake-up), the physics manager's
// fixed step (the kit's soft-body step, tearing check, output written into
// the cloth's receive buffers) and the renderer's take-over of the output
// (Cloth::ProcessMeshForRenderer). Sleeping is off, so every step works.
// Its baseline is Bullet's own btSoftRigidDynamicsWorld::stepSimulation of
// the same btSoftBody (the same nodes, masses, edge links, triangles,
// anchors on a static box, 5 position iterations, friction and margin),
// set up directly on Bullet in the same run.
#include <benchmark/benchmark.h>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PhysicsBenchmarkSetup.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
const float kStep = 0.02f;
const int kQuads = 32;
const float kSize = 2.0f;
const int kSide = kQuads + 1;

// Vertex (i, j) lies at (i, 0, j) * size / quads; two triangles per quad.
std::vector<Vector3f> SheetPositions()
{
    std::vector<Vector3f> positions;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            positions.emplace_back(kSize * float(i) / kQuads, 0.0f, kSize * float(j) / kQuads);
    return positions;
}

std::vector<uint32_t> SheetTriangles()
{
    std::vector<uint32_t> triangles;
    for (int j = 0; j < kQuads; ++j)
        for (int i = 0; i < kQuads; ++i)
        {
            const uint32_t a = uint32_t(j * kSide + i), b = a + 1, c = a + kSide, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    return triangles;
}

void BM_EngineClothFixedStep(benchmark::State& state)
{
    std::vector<int> objects;
    Ardyn::GameObject* box = CreateGameObject("Holder", "Transform", "BoxCollider", nullptr);
    box->GetTransform()->SetPosition(Vector3f(1, 0, 0));
    box->QueryComponent<BoxCollider>()->SetSize(Vector3f(2.4f, 0.1f, 0.1f));
    objects.push_back(box->GetInstanceID());

    Object* meshObject = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    meshObject->Reset();
    meshObject->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(meshObject);
    const std::vector<Vector3f> positions = SheetPositions();
    const std::vector<Vector3f> normals(positions.size(), Vector3f(0, 1, 0));
    const std::vector<uint32_t> triangles = SheetTriangles();
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);

    Ardyn::GameObject* sheet = CreateGameObject("Sheet", "Transform", "InteractiveCloth", nullptr);
    objects.push_back(sheet->GetInstanceID());
    auto& cloth = *sheet->QueryComponent<Ardyn::InteractiveCloth>();
    cloth.SetMesh(&mesh);
    cloth.GetAttachedColliders().push_back({box->QueryComponent<BoxCollider>(), false, false});
    cloth.OnLoaded(kOnLoadedDefault);
    if (cloth.GetKitCloth() == nullptr)
    {
        state.SkipWithError("no kit cloth");
        return;
    }
    PhysicsManager& physics = *GetPhysicsManager();
    ClothMeshData& data = cloth.GetMeshData();
    for (auto _ : state)
    {
        cloth.FixedUpdate();
        physics.FixedUpdate();
        cloth.ProcessMeshForRenderer();
        data.m_ReportedVertexCount = 0;
        benchmark::DoNotOptimize(data.m_SimulatedPositions[kSide * kSide - 1]);
    }
    state.counters["vertices"] = double(data.m_SimulatedVertexCount);
    for (int id : objects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    DestroyObjectImmediate(meshObject);
}

void BM_BulletSoftBodyStep(benchmark::State& state)
{
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getWorldInfo().m_gravity = btVector3(0, -9.81f, 0);

    btBoxShape boxShape(btVector3(1.2f, 0.05f, 0.05f));
    btRigidBody holder(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &boxShape));
    holder.getWorldTransform().setOrigin(btVector3(1, 0, 0));
    world.addRigidBody(&holder);

    const std::vector<Vector3f> positions = SheetPositions();
    const std::vector<uint32_t> triangles = SheetTriangles();
    std::vector<btVector3> points;
    for (const Vector3f& p : positions)
        points.emplace_back(p.x, p.y, p.z);
    // The kit's masses: a third of each triangle's area (density 1).
    std::vector<btScalar> masses(points.size(), 0);
    for (size_t f = 0; f < triangles.size(); f += 3)
    {
        const btScalar area =
            (points[triangles[f + 1]] - points[triangles[f]]).cross(points[triangles[f + 2]] - points[triangles[f]]).length() / 2;
        for (int k = 0; k < 3; ++k)
            masses[triangles[f + size_t(k)]] += area / 3;
    }
    btSoftBody body(&world.getWorldInfo(), int(points.size()), points.data(), masses.data());
    for (size_t f = 0; f < triangles.size(); f += 3)
    {
        const int n[3] = {int(triangles[f]), int(triangles[f + 1]), int(triangles[f + 2])};
        for (int k = 0; k < 3; ++k)
            if (!body.checkLink(n[k], n[(k + 1) % 3]))
                body.appendLink(n[k], n[(k + 1) % 3]);
        body.appendFace(n[0], n[1], n[2]);
    }
    body.randomizeConstraints();
    body.m_cfg.piterations = 5;
    body.m_cfg.kDF = 0.5f;
    body.m_cfg.kDP = 0;
    body.getCollisionShape()->setMargin(0.2f);
    // The first row, inside the holder, is carried by it.
    for (int i = 0; i < kSide; ++i)
        body.setMass(i, 0);
    body.m_collisionDisabledObjects.push_back(&holder);
    world.addSoftBody(&body);
    for (auto _ : state)
    {
        world.stepSimulation(kStep, 0);
        benchmark::DoNotOptimize(body.m_nodes[kSide * kSide - 1].m_x);
    }
    state.counters["vertices"] = double(body.m_nodes.size());
    world.removeSoftBody(&body);
    world.removeRigidBody(&holder);
}

BENCHMARK(BM_EngineClothFixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletSoftBodyStep)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine(
            []
            {
                Ardyn::Cloth::RegisterKeptClass();
                Ardyn::InteractiveCloth::RegisterKeptClass();
            }))
        return 1;
    if (GetPhysicsManager() == nullptr || GetPhysicsSDK() == nullptr)
        return 1;
    GetTimeManager().SetFixedDeltaTime(kStep);
    // The cloth never sleeps, as in the baseline.
    GetPhysicsSDK()->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_EngineClothFixedStep", "BM_BulletSoftBodyStep", BenchmarkRatios::kCpuTime}});
    PlayerCleanup(true, true);
    return result;
}
