// The sprite kit's hottest traffic from C#: one call assigns the vertices,
// uvs, 32-bit colours and triangles of a 1,000-vertex mesh (250 quads) and
// recalculates its bounds, in the real managed runtime through the mesh
// bindings. Baselines in the same run: the same bytes copied with memcpy
// into native arrays, and the same five operations called natively on a
// mesh (what the bindings add is the difference to the latter).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
const int kVertices = 1000;
// Four vertices and six indices to a quad: 1000 / 4 * 6 = 1500. The division comes first and is
// exact as long as kVertices is a multiple of 4.
const int kIndices = kVertices / 4 * 6;

// The member initialisers size the four arrays before the constructor body runs, which is why the
// body can index them and copy into them directly. The native benchmark reads one instance, and
// the memcpy benchmark copies one into another.
struct Traffic
{
    std::vector<Vector3f> vertices = std::vector<Vector3f>(kVertices);
    std::vector<Vector2f> uvs = std::vector<Vector2f>(kVertices);
    std::vector<ColorRGBA32> colors = std::vector<ColorRGBA32>(kVertices);
    std::vector<uint32_t> triangles = std::vector<uint32_t>(kIndices);

    Traffic()
    {
        for (int q = 0; q < kVertices / 4; ++q)
        {
            for (int c = 0; c < 4; ++c)
            {
                const int v = q * 4 + c;
                // Bit 0 of the corner number is the step in x and bit 1 the step in y, so corner 3
                // of quad 10 lies at (11, 1) with uv (1, 1).
                vertices[v] = Vector3f(float(q + (c & 1)), float(c >> 1), 0.0f);
                uvs[v] = Vector2f(float(c & 1), float(c >> 1));
                // The quad number reaches 249 at most, so it fits the byte without wrapping.
                colors[v] = ColorRGBA32(255, uint8_t(q), 0, 255);
            }
            const uint32_t base = uint32_t(q * 4);
            // Two triangles that share the edge between corners 1 and 2. Quad 2 has base 8 and
            // gives 8, 10, 9 and 10, 11, 9.
            const uint32_t quad[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
            // Quad q fills six indices from q * 6; the last one, 249, fills 1494 to 1499 and so
            // ends exactly at kIndices.
            std::memcpy(&triangles[size_t(q) * 6], quad, sizeof(quad));
        }
    }
};

// Looks the class up in the current domain, so the managed host must be running. A class that was
// found is cached, while a failed lookup leaves null and is tried again at the next call.
MonoClass* TrafficClass()
{
    static MonoClass* klass = nullptr;
    if (klass == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/RenderingScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        klass = image != nullptr ? mono_class_from_name(image, "RenderingScripts", "MeshTraffic") : nullptr;
    }
    return klass;
}

void BM_MeshAssignFromCSharp(benchmark::State& state)
{
    ScriptingManager& manager = GetScriptingManager();
    if (TrafficClass() == nullptr)
    {
        state.SkipWithError("the traffic class is not loaded");
        return;
    }
    // Prepare runs before the timing, and both methods are looked up once, so an iteration holds
    // the invocation of Assign and nothing of the lookup.
    ScriptingInvocationNoArgs prepare(manager.GetMethodRegistry().GetMethod(TrafficClass(), "Prepare"));
    InvokeScriptingInvocation(prepare);
    ScriptingInvocationNoArgs assign(manager.GetMethodRegistry().GetMethod(TrafficClass(), "Assign"));
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingInvocation(assign));
    // Items are vertices, not calls. The widening to 64 bits comes before the multiplication so
    // that long runs do not overflow.
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}

void BM_MeshAssignNative(benchmark::State& state)
{
    Traffic traffic;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->MarkDynamic();
    for (auto _ : state)
    {
        mesh->SetVertices(traffic.vertices.data(), kVertices);
        mesh->SetUV(0, traffic.uvs.data(), kVertices);
        mesh->SetColors32(traffic.colors.data(), kVertices);
        // The index call below fills submesh 0, so the count is set first.
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(traffic.triangles.data(), kIndices, 0, kPrimitiveTriangles);
        mesh->RecalculateBounds();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
    DeleteObject(mesh);
}

void BM_MeshAssignMemcpy(benchmark::State& state)
{
    Traffic traffic;
    // A full Traffic rather than empty arrays: its constructor has already written to all of the
    // memory, so the loop does not pay for touching fresh pages.
    Traffic target;
    for (auto _ : state)
    {
        std::memcpy(target.vertices.data(), traffic.vertices.data(), sizeof(Vector3f) * kVertices);
        std::memcpy(target.uvs.data(), traffic.uvs.data(), sizeof(Vector2f) * kVertices);
        std::memcpy(target.colors.data(), traffic.colors.data(), sizeof(ColorRGBA32) * kVertices);
        std::memcpy(target.triangles.data(), traffic.triangles.data(), sizeof(uint32_t) * kIndices);
        // Nothing reads the target afterwards; without this barrier the compiler could drop the
        // copies.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}
} // namespace

BENCHMARK(BM_MeshAssignFromCSharp);
BENCHMARK(BM_MeshAssignNative);
BENCHMARK(BM_MeshAssignMemcpy);

int main(int argc, char** argv)
{
    // Handed over before the host starts, so that the registration is in place when the runtime
    // comes up.
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER, {"ArdynEngine.dll", "RenderingScripts.dll"}))
        return 1;
    // The three pairs split the cost: managed against memcpy is the whole of it, managed against
    // native is the part of the bindings, and native against memcpy is the mesh's own work.
    const int result = BenchmarkRatios::Run(argc, argv,
                                            {{"BM_MeshAssignFromCSharp", "BM_MeshAssignMemcpy", BenchmarkRatios::kCpuTime},
                                             {"BM_MeshAssignFromCSharp", "BM_MeshAssignNative", BenchmarkRatios::kCpuTime},
                                             {"BM_MeshAssignNative", "BM_MeshAssignMemcpy", BenchmarkRatios::kCpuTime}});
    ManagedTestHost::Stop();
    return result;
}
