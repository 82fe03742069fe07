// Cloth from arbitrary meshes: the input sets positions, normals, UVs,
// colours and triangle indices through the mesh setters; an interactive
// cloth builds its welded simulation mesh from them (with room for tearing
// when the first byte asks), cooks it, and is stepped in the main scene of
// the physics kit, with its output taken over after every step. The counts
// stay inside the arrays, every drawn index names a drawn vertex and every
// simulated vertex is finite: never a crash, never a write past a buffer.
//
// Layout: flags byte (1 normals, 2 UV0, 4 UV1, 8 colours, 16 tearable,
// 32 self collision), vertex count and index count (16 bits each, cut to
// 400 and 1200), then positions, normals, UV0, UV1 (floats), colours (4
// bytes each) and indices (16 bits each), each as far as the input reaches.
//
// ARDYN_FUZZ_WRITE_CORPUS=<folder> writes two corpus files (a small grid and a
// grid with a seam) into the folder and exits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Ardyn/HostServices.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Fuzz/FuzzSupport.h"

namespace
{
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    template <class T> T Take()
    {
        T value{};
        const size_t count = std::min(sizeof(T), m_Size - m_At);
        std::memcpy(&value, m_Data + m_At, count);
        m_At += count;
        return value;
    }
    bool More() const { return m_At < m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

void Check(bool holds)
{
    if (!holds)
        abort();
}

void CheckOutput(Ardyn::Cloth& cloth)
{
    ClothMeshData& data = cloth.GetMeshData();
    Check(data.m_SimulatedVertexCount <= data.m_SimulatedPositions.size());
    Check(data.m_SimulatedIndexCount <= data.m_SimulatedIndices.size());
    Check(data.m_RenderVertexCount <= data.GetRenderPositions().size());
    Check(data.m_RenderIndexCount <= data.GetRenderIndices().size());
    for (uint32_t i = 0; i < data.m_RenderIndexCount; ++i)
        Check(data.GetRenderIndices()[i] < data.m_RenderVertexCount);
    for (uint32_t i = 0; i < data.m_SimulatedVertexCount; ++i)
    {
        const Vector3f& p = data.m_SimulatedPositions[i];
        const Vector3f& n = data.m_SimulatedNormals[i];
        Check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        Check(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    }
    for (const auto* attribute : {&data.m_UV0, &data.m_UV1})
        Check(attribute->empty() || attribute->size() == data.GetRenderPositions().size());
}

void Run(const uint8_t* bytes, size_t size)
{
    Reader in(bytes, size);
    const uint8_t flags = in.Take<uint8_t>();
    const uint32_t vertices = in.Take<uint16_t>() % 401;
    const uint32_t indices = in.Take<uint16_t>() % 1201;
    std::vector<Vector3f> positions(vertices), normals(vertices);
    std::vector<Vector2f> uv0(vertices), uv1(vertices);
    std::vector<ColorRGBA32> colors(vertices);
    std::vector<uint32_t> triangles(indices);
    for (Vector3f& p : positions)
        p = Vector3f(in.Take<float>(), in.Take<float>(), in.Take<float>());
    if (flags & 1)
        for (Vector3f& n : normals)
            n = Vector3f(in.Take<float>(), in.Take<float>(), in.Take<float>());
    if (flags & 2)
        for (Vector2f& uv : uv0)
            uv = Vector2f(in.Take<float>(), in.Take<float>());
    if (flags & 4)
        for (Vector2f& uv : uv1)
            uv = Vector2f(in.Take<float>(), in.Take<float>());
    if (flags & 8)
        for (ColorRGBA32& c : colors)
            c = ColorRGBA32(in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>());
    for (uint32_t& index : triangles)
        index = in.Take<uint16_t>();

    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    mesh.SetVertices(positions.data(), vertices);
    if (flags & 1)
        mesh.SetNormals(normals.data(), vertices);
    if (flags & 2)
        mesh.SetUV(0, uv0.data(), vertices);
    if (flags & 4)
        mesh.SetUV(1, uv1.data(), vertices);
    if (flags & 8)
        mesh.SetColors32(colors.data(), vertices);
    mesh.SetIndices(triangles.data(), indices, 0, kPrimitiveTriangles);

    Object* made = Object::CreateObjectByClassID(ClassID::InteractiveCloth, 0, kMemBaseObject, kCreateObjectDefault);
    made->Reset();
    auto& cloth = *static_cast<Ardyn::InteractiveCloth*>(made);
    cloth.SetMesh(&mesh);
    cloth.SetTearFactor((flags & 16) ? 0.2f : 0);
    cloth.SetSelfCollision((flags & 32) != 0);
    cloth.Create();
    if (cloth.GetKitCloth() != nullptr)
    {
        CheckOutput(cloth);
        for (int step = 0; step < 8; ++step)
        {
            cloth.FixedUpdate();
            GetPhysicsScene()->simulate(0.02f);
            GetPhysicsScene()->fetchResults();
            cloth.ProcessMeshForRenderer();
            cloth.GetMeshData().m_ReportedVertexCount = 0;
            CheckOutput(cloth);
        }
    }
    DestroyObjectImmediate(made);
    DestroyObjectImmediate(object);
}

void WriteCorpus(const std::string& folder)
{
    for (int seam = 0; seam < 2; ++seam)
    {
        std::string bytes;
        const auto put = [&bytes](const void* value, size_t size) {
            bytes.append(static_cast<const char*>(value), size);
        };
        const uint8_t flags = uint8_t(1 | 2 | 8 | (seam ? 16 : 0));
        const uint16_t side = 4, count = uint16_t(side * side + seam), indexCount = 3 * 2 * 9;
        put(&flags, 1);
        put(&count, 2);
        put(&indexCount, 2);
        for (int k = 0; k < 2; ++k)
            for (int v = 0; v < count; ++v)
            {
                const int i = v < side * side ? v % side : 1, j = v < side * side ? v / side : 0;
                const float p[3] = {k == 0 ? float(i) * 0.25f : 0.0f, k == 0 ? 0.0f : 1.0f, k == 0 ? float(j) * 0.25f : 0.0f};
                put(p, sizeof(p));
            }
        for (int v = 0; v < count; ++v)
        {
            const float uv[2] = {v < side * side ? float(v % side) / 3 : 0.5f, float(v / side) / 3};
            put(uv, sizeof(uv));
        }
        for (int v = 0; v < count; ++v)
        {
            const uint8_t c[4] = {255, uint8_t(v * 10), 0, 255};
            put(c, 4);
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                const uint16_t a = uint16_t(j * side + i), b = uint16_t(a + 1), c = uint16_t(a + side),
                               d = uint16_t(c + 1);
                const uint16_t first = seam && a == 0 ? uint16_t(count - 1) : a;
                const uint16_t quad[6] = {first, c, b, b, c, d};
                put(quad, sizeof(quad));
            }
        FILE* file = std::fopen((folder + (seam ? "/seam-grid" : "/grid")).c_str(), "wb");
        if (file == nullptr)
            abort();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    // The main scene comes from the Bullet kit installed before the classes start.
    InstallPlatformPhysicsKit();
    RegisterKeptClasses();
    Ardyn::Cloth::RegisterKeptClass();
    Ardyn::InteractiveCloth::RegisterKeptClass();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    if (GetPhysicsScene() == nullptr)
        abort();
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
    Run(data, size);
    return 0;
}
