// Fuzzes the physics kit's cooked mesh reader: the first byte picks a
// triangle or a convex mesh, the rest is the cooked stream. A mesh that is
// made becomes a static actor's shape and is ray cast from around its
// bounds and from inside them; every hit must be finite and within the
// ray's length. Never a crash or a read past the stream.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysicsKit.h"

namespace
{
class InputStream : public NxStream
{
public:
    InputStream(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    size_t readBuffer(void* buffer, size_t size) override
    {
        const size_t count = std::min(size, m_Size - m_Read);
        if (count > 0)
            std::memcpy(buffer, m_Bytes + m_Read, count);
        m_Read += count;
        return count;
    }
    void storeBuffer(const void*, size_t) override { abort(); }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Read = 0;
};

class QuietStream : public NxUserOutputStream
{
public:
    void reportError(int, const char*, const char*, int) override {}
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { abort(); }
    void print(const char*) override {}
};

struct Kit
{
    NovodexAllocator allocator;
    QuietStream output;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    Kit()
    {
        InstallPlatformPhysicsKit();
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output);
        scene = sdk->createScene(NxSceneDesc());
    }
};

void CheckHit(const NxRaycastHit& hit, float maxDist)
{
    if (!hit.worldImpact.isFinite() || !hit.worldNormal.isFinite() || !(hit.distance >= 0) ||
        !(hit.distance <= maxDist))
        abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Kit kit;
    if (size < 1)
        return 0;
    // A copy of exactly the input, so that any read past it is caught.
    std::vector<uint8_t> input(bytes + 1, bytes + size);
    InputStream stream(input.data(), input.size());
    NxTriangleMeshShapeDesc meshShape;
    NxConvexShapeDesc convexShape;
    NxShapeDesc* shape = nullptr;
    if (bytes[0] & 1)
    {
        convexShape.meshData = kit.sdk->createConvexMesh(stream);
        shape = convexShape.meshData ? &convexShape : nullptr;
    }
    else
    {
        meshShape.meshData = kit.sdk->createTriangleMesh(stream);
        shape = meshShape.meshData ? &meshShape : nullptr;
    }
    if (shape == nullptr)
        return 0;
    NxActorDesc desc;
    desc.shapes.push_back(shape);
    NxActor* actor = kit.scene->createActor(desc);
    if (actor != nullptr)
    {
        NxBounds3 everything{NxVec3(-1e30f, -1e30f, -1e30f), NxVec3(1e30f, 1e30f, 1e30f)};
        NxShape* found[2];
        if (kit.scene->overlapAABBShapes(everything, NX_ALL_SHAPES, 2, found) != 1)
            abort();
        const NxVec3 directions[] = {NxVec3(1, 0, 0), NxVec3(-1, 0, 0), NxVec3(0, 1, 0),
                                     NxVec3(0, -1, 0), NxVec3(0, 0, 1), NxVec3(0.6f, 0, -0.8f)};
        for (const NxVec3& direction : directions)
        {
            for (float start : {0.0f, 100.0f, 1e6f})
            {
                const NxRay ray(direction * -start, direction);
                for (float maxDist : {10.0f, 3.4028235e38f, INFINITY})
                {
                    NxRaycastHit hit;
                    if (kit.scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xffffffff, maxDist) != nullptr)
                        CheckHit(hit, maxDist);
                    (void)kit.scene->raycastAnyShape(ray, NX_ALL_SHAPES, 0xffffffff, maxDist);
                }
            }
        }
        kit.scene->simulate(1.0f / 60);
        kit.scene->releaseActor(*actor);
    }
    if (bytes[0] & 1)
        kit.sdk->releaseConvexMesh(*convexShape.meshData);
    else
        kit.sdk->releaseTriangleMesh(*meshShape.meshData);
    return 0;
}
