// Terrain data arrives in asset files: arbitrary stored fields are read into
// a terrain data asset, checked, and then everything that reads the
// heightmap runs over it: heights and normals across the whole square (and
// outside it), every patch's vertices at every level, and the kit height
// field, which a ray is cast onto. A heightmap whose sizes do not fit
// together loads empty: never a crash, never a read outside the samples.
//
// ARDYN_FUZZ_WRITE_CORPUS=<folder> writes its corpus (an empty asset and two
// small valid heightmaps) into the folder and exits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Ardyn/HostServices.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Fuzz/FuzzSupport.h"

namespace
{
// Messages and reported errors are dropped because broken input is expected to cause them, but a
// failed SDK assertion aborts, so the fuzzer records it as a crash.
class QuietStream : public NxUserOutputStream
{
public:
    void reportError(int, const char*, const char*, int) override {}
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { abort(); }
    void print(const char*) override {}
};

// The SDK is given the addresses of the allocator and the stream, so both are globals that outlive
// every input.
NovodexAllocator gAllocator;
QuietStream gOutput;
NxPhysicsSDK* gSDK = nullptr;
NxScene* gScene = nullptr;

// Returns a reset object that the caller must pass to DeleteObject, or null if creation fails.
TerrainData* Make()
{
    Object* object = Object::CreateObjectByClassID(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object != nullptr)
        object->Reset();
    return static_cast<TerrainData*>(object);
}

void Write(Object& object, dynamic_array<unsigned char>& bytes)
{
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    // The bytes are ready for the caller only once the transfer has been completed.
    transfer.CompleteWriting();
}

void WriteCorpus(const std::string& folder)
{
    // -1 keeps the asset as Make returns it, which gives the empty corpus file; 0 and 1 give
    // heightmaps of 17 and 33 samples a side.
    for (int levels : {-1, 0, 1})
    {
        TerrainData* data = Make();
        if (levels >= 0)
        {
            const int side = (16 << levels) + 1;
            dynamic_array<int16_t> heights(size_t(side) * size_t(side));
            // Multiplying the index scatters the heights yet gives the same file on every run. The
            // mask keeps them within 0 to 32767, so the cast never turns one negative: index 1
            // gives 31153.
            for (size_t i = 0; i < heights.size(); ++i)
                heights[i] = int16_t((i * 2654435761u) & 0x7FFF);
            // Sums the patches of all levels, four times as many for each finer one: levels 0
            // gives (4 - 1) / 3 = 1, levels 1 gives (16 - 1) / 3 = 5, that is 4 + 1.
            const size_t patches = size_t(((int64_t(1) << (2 * (levels + 1))) - 1) / 3);
            // Two floats for each patch, its minimum and maximum.
            dynamic_array<float> minMax(2 * patches, 0.5f);
            data->GetHeightmap().SetData(side, side, levels, Vector3f(1, 50, 2), heights,
                                         dynamic_array<float>(patches, 1.0f), minMax);
        }
        dynamic_array<unsigned char> bytes(kMemTempAllocId);
        Write(*data, bytes);
        DeleteObject(data);
        WriteBytesToFile(bytes.data(), bytes.size(),
                         JoinPath(folder, levels < 0 ? std::string("empty") : "levels" + std::to_string(levels)));
    }
}

void Exercise(Heightmap& heightmap)
{
    // Writes to a volatile must be kept, so the compiler cannot drop the sampling as unused work.
    volatile float sink = 0;
    for (int i = -2; i <= 10; ++i)
        for (int j = -2; j <= 10; ++j)
        {
            // Runs from -0.25 to 1.25 in steps of an eighth, so it lands exactly on both edges, 0
            // and 1, and passes them on each side.
            const float u = float(i) / 8.0f, v = float(j) / 8.0f;
            sink = sink + heightmap.GetInterpolatedHeight(u, v);
            const Vector3f n = heightmap.GetInterpolatedNormal(u, v);
            sink = sink + n.x;
        }
    // NaN compares false with everything, so it can slip through a clamp that ordinary
    // out-of-range values do not.
    sink = sink + heightmap.GetInterpolatedHeight(NAN, INFINITY);
    // The sampling above runs even on an invalid or empty heightmap; the patch and height field
    // work below needs samples.
    if (!heightmap.IsValid() || heightmap.GetWidth() == 0)
        return;
    // One patch of eight floats a vertex, reused for every patch. The three streams are
    // interleaved at floats 0, 3 and 6, hence the stride of 32 bytes.
    std::vector<float> vertices(Heightmap::kPatchVertexCount * 8);
    for (int level = 0; level <= heightmap.GetLevels(); ++level)
    {
        // Patches along one side, halving with each level: with two levels, 4, then 2, then 1.
        const int patches = 1 << (heightmap.GetLevels() - level);
        for (int z = 0; z < patches; ++z)
            for (int x = 0; x < patches; ++x)
            {
                heightmap.FillPatchVertices(vertices.data(), 32, vertices.data() + 3, 32, vertices.data() + 6, 32, x,
                                            z, level, nullptr);
                const AABB bounds = heightmap.GetPatchBounds(x, z, level);
                sink = sink + bounds.m_Extent.x + heightmap.GetPrecomputedError(x, z, level);
            }
    }
    NxHeightFieldDesc desc;
    heightmap.BuildDesc(desc);
    NxHeightField* field = gSDK->createHeightField(desc);
    // Freed before the null check, so a refused height field does not leak the samples.
    Heightmap::FreeDescSamples(desc);
    if (field == nullptr)
        return;
    NxHeightFieldShapeDesc shape;
    shape.heightField = field;
    shape.heightScale = heightmap.GetScale().y / 32766.0f;
    // A zero, negative, infinite or NaN spacing becomes 1, which also keeps the start of the ray
    // below finite.
    shape.rowScale = std::isfinite(heightmap.GetScale().x) && heightmap.GetScale().x > 0 ? heightmap.GetScale().x : 1;
    shape.columnScale = std::isfinite(heightmap.GetScale().z) && heightmap.GetScale().z > 0 ? heightmap.GetScale().z : 1;
    NxActorDesc actor;
    actor.shapes.push_back(&shape);
    if (NxActor* made = gScene->createActor(actor))
    {
        NxRaycastHit hit;
        // Starts half a step in along both axes, over the middle of the first cell, and points
        // straight down.
        const NxRay ray(NxVec3(0.5f * shape.rowScale, 1e6f, 0.5f * shape.columnScale), NxVec3(0, -1, 0));
        // A miss is allowed; only a hit at a distance that is not finite aborts.
        if (gScene->raycastClosestShape(ray, NX_ALL_SHAPES, hit) != nullptr && !std::isfinite(hit.distance))
            abort();
        // The actor goes before the height field its shape uses. The scene is shared by all
        // inputs, so an actor left here could be hit by a later input's ray.
        gScene->releaseActor(*made);
    }
    gSDK->releaseHeightField(*field);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterKeptClasses();
    RegisterTerrainClasses();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    InstallPlatformPhysicsKit();
    // The SDK and scene are made once for the whole process, so Exercise has to release whatever
    // it creates in them.
    gSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &gAllocator, &gOutput);
    gScene = gSDK->createScene(NxSceneDesc());
    // Comes after the class setup because WriteCorpus creates and serializes real objects.
    if (const char* folder = std::getenv("ARDYN_FUZZ_WRITE_CORPUS"))
    {
        WriteCorpus(folder);
        std::exit(0);
    }
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TerrainData* terrain = Make();
    if (terrain == nullptr)
        return 0;
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    // There is no minimum size: an empty input still goes through the read and the checks.
    bytes.assign(data, data + size);
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(kTransferFileReferences);
    transfer.SetInput(&cacher, 0, bytes.size());
    terrain->TransferRead(transfer);
    // Runs before Exercise, so the heightmap is sampled only after the stored fields have been
    // checked.
    terrain->CheckConsistency();
    Exercise(terrain->GetHeightmap());
    DeleteObject(terrain);
    return 0;
}
