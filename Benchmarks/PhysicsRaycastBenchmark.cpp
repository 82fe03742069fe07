// A closest-hit ray through the physics kit's scene (broadphase, then the
// kit's exact shape tests) over 1,000 static boxes and 50 static meshes of
// 200 triangles, against Bullet's own closest rayTest of the same objects
// in a collision world of its own. The same 256 rays, seeded, for both.

#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysicsKit.h"

namespace
{
// Times closest-hit ray casts against one fixed layout in two separately built scenes. GetLayout
// generates the boxes, the mesh grid and the rays once, and both benchmarks read that same object.
// Each builds its scene before the timed loop, cycles through the rays inside it and reports the
// share that hit, so the two shares can be compared as a check that the scenes agree. The stream
// class carries the cooked mesh from the cooking call to the SDK in memory.
class Bytes : public NxStream
{
public:
    size_t readBuffer(void* buffer, size_t size) override
    {
        // A request past the end is cut to what is left, so the caller gets a short count, and 0
        // once the data is used up.
        size = std::min(size, data.size() - read);
        std::memcpy(buffer, data.data() + read, size);
        read += size;
        return size;
    }
    void storeBuffer(const void* buffer, size_t size) override
    {
        data.insert(data.end(), static_cast<const char*>(buffer), static_cast<const char*>(buffer) + size);
    }
    std::vector<char> data;
    // Reading has its own position while writing appends at the end, so a stream just written can
    // be read from its start without a rewind.
    size_t read = 0;
};

struct Layout
{
    std::vector<btVector3> boxes;    // centres of 1,000 boxes of half size 0.5
    std::vector<btVector3> meshes;   // origins of 50 meshes
    std::vector<float> gridPoints;   // one mesh: a 10 x 10 grid of quads, 1 unit square, in the xz plane
    std::vector<NxU32> gridTriangles;
    std::vector<std::pair<btVector3, btVector3>> rays; // origin, unit direction
};

const Layout& GetLayout()
{
    static Layout layout = [] {
        Layout l;
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> spread(-100, 100);
        for (int i = 0; i < 1000; ++i)
            l.boxes.emplace_back(spread(random), spread(random), spread(random));
        for (int i = 0; i < 50; ++i)
            l.meshes.emplace_back(spread(random), spread(random), spread(random));
        // Ten quads a side need eleven points a side, hence the inclusive bounds: 121 vertices,
        // 363 floats.
        for (int z = 0; z <= 10; ++z)
            for (int x = 0; x <= 10; ++x)
                l.gridPoints.insert(l.gridPoints.end(), {x * 0.1f, 0, z * 0.1f});
        for (NxU32 z = 0; z < 10; ++z)
            for (NxU32 x = 0; x < 10; ++x)
            {
                // Rows are 11 vertices apart. For z = 1, x = 2 the corners are a = 13, b = 14, c =
                // 24, d = 25, giving the triangles 13, 24, 14 and 14, 24, 25 with the same
                // winding.
                const NxU32 a = z * 11 + x, b = a + 1, c = a + 11, d = c + 1;
                l.gridTriangles.insert(l.gridTriangles.end(), {a, c, b, b, c, d});
            }
        for (int i = 0; i < 256; ++i)
        {
            btVector3 direction(spread(random), spread(random), spread(random));
            l.rays.emplace_back(btVector3(spread(random), spread(random), spread(random)), direction.normalized());
        }
        return l;
    }();
    return layout;
}

// Longer than the diagonal of the 200-unit cube the centres and origins are drawn from, about 346,
// so a ray is not cut short inside the layout.
const float kRayLength = 500;

void BM_KitClosestRay(benchmark::State& state)
{
    const Layout& layout = GetLayout();
    InstallPlatformPhysicsKit();
    NovodexAllocator allocator;
    ErrorStream errors;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
    NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    cooking->NxInitCooking(nullptr, &errors);
    NxScene* scene = sdk->createScene(NxSceneDesc());
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    for (const btVector3& centre : layout.boxes)
    {
        NxActorDesc desc;
        // The actor description holds a pointer to the shape description, so box has to stay alive
        // until createActor has run; one description serves the 1,000 actors.
        desc.shapes.push_back(&box);
        desc.globalPose.t = NxVec3(centre.x(), centre.y(), centre.z());
        scene->createActor(desc);
    }
    NxTriangleMeshDesc meshDesc;
    meshDesc.numVertices = NxU32(layout.gridPoints.size() / 3);
    meshDesc.numTriangles = NxU32(layout.gridTriangles.size() / 3);
    meshDesc.points = layout.gridPoints.data();
    meshDesc.triangles = layout.gridTriangles.data();
    Bytes cooked;
    cooking->NxCookTriangleMesh(meshDesc, cooked);
    NxTriangleMeshShapeDesc mesh;
    // The mesh is cooked and created once, and the 50 actors refer to it, differing only in
    // position.
    mesh.meshData = sdk->createTriangleMesh(cooked);
    for (const btVector3& origin : layout.meshes)
    {
        NxActorDesc desc;
        desc.shapes.push_back(&mesh);
        desc.globalPose.t = NxVec3(origin.x(), origin.y(), origin.z());
        scene->createActor(desc);
    }
    size_t ray = 0, hits = 0;
    for (auto _ : state)
    {
        // The index wraps after the last ray: iteration 256 casts ray 0 again.
        const auto& r = layout.rays[ray++ % layout.rays.size()];
        NxRaycastHit hit;
        hits += scene->raycastClosestShape(NxRay(NxVec3(r.first.x(), r.first.y(), r.first.z()),
                                                 NxVec3(r.second.x(), r.second.y(), r.second.z())),
                                           NX_ALL_SHAPES, hit, 0xffffffff, kRayLength) != nullptr;
    }
    // A fraction of the casts, not a count, because the two benchmarks may run different numbers
    // of iterations: 64 hits in 256 casts give 0.25.
    state.counters["hit_share"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
    cooking->NxCloseCooking();
    // The SDK was given pointers to allocator and errors, so it is released while those locals
    // still exist.
    sdk->release();
}

void BM_BulletRayTest(benchmark::State& state)
{
    const Layout& layout = GetLayout();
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
        // The position is set before the object is added, since adding it computes its broadphase
        // box from the transform.
        objects.back()->getWorldTransform().setOrigin(centre);
        world.addCollisionObject(objects.back().get());
    }
    // Bullet gets 16-bit indices here; the largest is 120, so none is truncated. The strides
    // follow from the element sizes: 3 indices of 2 bytes are 6, 3 floats of 4 bytes are 12, and
    // PHY_SHORT must match the index type.
    std::vector<unsigned short> indices(layout.gridTriangles.begin(), layout.gridTriangles.end());
    btIndexedMesh part;
    part.m_numTriangles = int(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 6;
    part.m_numVertices = int(layout.gridPoints.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(layout.gridPoints.data());
    part.m_vertexStride = 12;
    // The array keeps pointers to the indices and the layout's points rather than copies, so both
    // must outlive the mesh shape.
    btTriangleIndexVertexArray array;
    array.addIndexedMesh(part, PHY_SHORT);
    btBvhTriangleMeshShape mesh(&array, true);
    for (const btVector3& origin : layout.meshes)
    {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&mesh);
        objects.back()->getWorldTransform().setOrigin(origin);
        world.addCollisionObject(objects.back().get());
    }
    world.updateAabbs();
    size_t ray = 0, hits = 0;
    for (auto _ : state)
    {
        const auto& r = layout.rays[ray++ % layout.rays.size()];
        // Bullet takes an end point where the kit takes a unit direction and a length; both
        // describe the same segment.
        const btVector3 to = r.first + r.second * kRayLength;
        // The callback remembers the closest hit fraction so far, so a new one is needed per ray;
        // a reused one would discard farther hits of later rays.
        btCollisionWorld::ClosestRayResultCallback callback(r.first, to);
        world.rayTest(r.first, to, callback);
        hits += callback.hasHit();
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The objects are declared after the world and so destroyed before it; removing them first
    // keeps the world's destructor from reaching freed objects.
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}

BENCHMARK(BM_KitClosestRay);
BENCHMARK(BM_BulletRayTest);
}

int main(int argc, char** argv)
{
    // The pair is given by name, so these strings must match the registered functions.
    return BenchmarkRatios::Run(argc, argv, {{"BM_KitClosestRay", "BM_BulletRayTest", BenchmarkRatios::kCpuTime}});
}
