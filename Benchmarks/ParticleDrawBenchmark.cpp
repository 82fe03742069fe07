// Particle drawing. 10,000 billboards drawn by one renderer in mode 0
// (camera-facing), and in mode 1 (stretched) sorted by depth, into a dynamic
// buffer that lends plain memory, against a plain loop writing the same four
// 52-byte vertices per particle (a fixed square around each particle) in
// the same run. Then camera-facing billboards with the colour, size and
// texture-sheet modules on, against the plain loop also evaluating the same
// curves through MinMaxCurve::Evaluate and the gradient through
// MinMaxGradient::Evaluate.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Particles/OverLifetimeModules.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
// Times RenderParticles on a prepared cloud against hand-written quad loops that fill the same
// number of ParticleSystemVertex records. Cloud fills the particle arrays before timing starts and
// nothing here advances them, so iterations draw the same particles. MemoryDevice supplies the
// buffer for the renderer's vertices, while the plain loops write to a vector of their own. The
// curve and gradient builders are shared by both sides of the module comparison, so a change to
// one of them alters both. main starts the engine and then names the pairs to compare.
const size_t kParticles = 10000;

// The storage belongs to the vector, so a lent pointer holds until a later GetChunk grows it or
// the object dies.
class MemoryDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode, void** outVertices,
                  void** outIndices) override
    {
        // The size is in bytes: 40,000 vertices at a stride of 52 take 2,080,000. Widening both
        // factors first keeps the product out of 32-bit arithmetic. Resizing to the same size
        // again neither allocates nor clears, so that cost falls on the first draw.
        vertices.resize(size_t(maxVertices) * size_t(GetChannelMaskStride(mask)));
        *outVertices = vertices.data();
        // No index memory is lent, whatever maxIndices asks for; a caller that passes no index
        // pointer is accepted too.
        if (outIndices != nullptr)
            *outIndices = nullptr;
        return true;
    }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    // Nothing is drawn; marking the pointer as used keeps the compiler from discarding the vertex
    // writes.
    void DrawChunk(const ChannelBindings&) override { benchmark::DoNotOptimize(vertices.data()); }
    std::vector<uint8_t> vertices;
};

class MemoryDevice : public RecordingGfxDevice
{
public:
    // Returning the same member each time lets the grown buffer carry over from one iteration to
    // the next.
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    MemoryDynamicVBO dynamic;
};

MinMaxCurve Through(float from, float to)
{
    // Two keys span the normalised life from 0 to 1. The scalar of 1 leaves the key values
    // unscaled, and the second curve stays empty because the state selects a single curve.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, from));
    curve.AddKey(Keyframe(1.0f, to));
    MinMaxCurve c;
    c.SetCurves(MinMaxCurve::kStateCurve, 1.0f, curve, AnimationCurve());
    return c;
}
MinMaxCurve Falling()
{
    return Through(1.0f, 0.2f);
}
MinMaxCurve Rising()
{
    return Through(0.0f, 1.0f);
}
MinMaxGradient Fading()
{
    // Colour and opacity have separate keys: while the colour goes from black to white, the alpha
    // keys take opacity from 1 down to 0.5.
    const GradientColorKey keys[2] = {{ColorRGBAf(0, 0, 0, 1), 0.0f}, {ColorRGBAf(1, 1, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.5f, 1.0f}};
    MinMaxGradient gradient;
    gradient.maxGradient.SetKeys(keys, 2, alphas, 2);
    gradient.minMaxState = MinMaxGradient::kStateGradient;
    return gradient;
}

// One system of 10,000 particles spread in front of the camera, moving.
struct Cloud
{
    explicit Cloud(int renderMode, int sortMode)
    {
        gameObject = CreateGameObject("Cloud", "Transform", "ParticleSystem", nullptr);
        system = gameObject->QueryComponent<ParticleSystem>();
        // The renderer is not among the components named above, yet it is dereferenced at once, so
        // adding a ParticleSystem has to bring one along.
        renderer = gameObject->QueryComponent<ParticleSystemRenderer>();
        renderer->GetDataForEditing().renderMode = renderMode;
        renderer->GetDataForEditing().sortMode = sortMode;
        ParticleSystemParticles& p = system->GetParticles();
        // The arrays must have their full length before the indexed writes below.
        p.Resize(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            const float f = float(i);
            // Depth cycles through 97 values from -10 to -106, so the particles are not in depth
            // order and the sorted mode has real work, ties included.
            p.position[i] = Vector3f(std::sin(f) * 5.0f, std::cos(f * 0.7f) * 5.0f, -10.0f - float(i % 97));
            p.velocity[i] = Vector3f(std::cos(f), 1.0f, 0.2f);
            p.animatedVelocity[i] = Vector3f(0, 0, 0);
            p.rotation[i] = f * 0.01f;
            p.size[i] = 0.5f;
            p.color[i] = ColorRGBA32(255, 255, 255, 255);
            p.randomSeed[i] = uint32_t(i);
            // Remaining life runs from 5.0 down to 0.1 and never reaches zero. With a start of 5,
            // the ages are 0 to 0.98 in steps of 0.02, the same as in BM_PlainCurveQuads.
            p.lifetime[i] = 5.0f - float(i % 50) * 0.1f;
            p.startLifetime[i] = 5.0f;
        }
    }
    ~Cloud() { DestroyObjectImmediate(gameObject); }
    // A black-to-white colour gradient, a size curve falling from 1 to 0.2
    // and a 4 × 4 sheet played over the life.
    void TurnModulesOn()
    {
        ColorModule& colour = system->GetColorModule();
        colour.enabled = true;
        colour.gradient = Fading();
        SizeModule& size = system->GetSizeModule();
        size.enabled = true;
        size.curve = Falling();
        UVModule& sheet = system->GetUVModule();
        sheet.enabled = true;
        sheet.tilesX = 4;
        sheet.tilesY = 4;
        sheet.frameOverTime = Rising();
    }
    // Destroying this object ends the life of its components, so the two pointers below must not
    // be used after that.
    Ardyn::GameObject* gameObject;
    ParticleSystem* system;
    ParticleSystemRenderer* renderer;
};

void BM_ParticleDraw(benchmark::State& state)
{
    MemoryDevice device;
    Matrix4x4f view;
    // With an identity view the camera sits at the origin looking down negative z, which is where
    // Cloud places its particles.
    view.SetIdentity();
    device.SetViewMatrix(view);
    // The first argument is the render mode and the second the sort mode.
    Cloud cloud(int(state.range(0)), int(state.range(1)));
    ChannelBindings channels;
    for (auto _ : state)
        cloud.renderer->RenderParticles(*cloud.system, channels, nullptr, kParticles);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}

// The plain form: four vertices of a fixed square around each particle.
void BM_PlainQuads(benchmark::State& state)
{
    std::vector<Vector3f> positions(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
        positions[i] = Vector3f(std::sin(float(i)) * 5.0f, std::cos(float(i) * 0.7f) * 5.0f, -10.0f);
    // Allocated once before the loop, so only the writes are timed.
    std::vector<ParticleSystemVertex> out(kParticles * 4);
    const ColorRGBA32 white(255, 255, 255, 255);
    for (auto _ : state)
    {
        ParticleSystemVertex* v = out.data();
        for (size_t i = 0; i < kParticles; ++i, v += 4)
        {
            const Vector3f& p = positions[i];
            // Half of the 0.5 size that Cloud gives its particles.
            const float h = 0.25f;
            // Corners go top left, top right, bottom right, bottom left; us and vs below must keep
            // that order.
            const Vector3f corners[4] = {{p.x - h, p.y + h, p.z}, {p.x + h, p.y + h, p.z}, {p.x + h, p.y - h, p.z},
                                         {p.x - h, p.y - h, p.z}};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                v[k].position = corners[k];
                v[k].normal = Vector3f(0, 0, 1);
                v[k].color = white;
                v[k].u = us[k], v[k].v = vs[k];
                v[k].tangent[0] = us[k], v[k].tangent[1] = vs[k], v[k].tangent[2] = 0, v[k].tangent[3] = 0;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}
void BM_ParticleDrawModules(benchmark::State& state)
{
    MemoryDevice device;
    Matrix4x4f view;
    view.SetIdentity();
    device.SetViewMatrix(view);
    Cloud cloud(0, 0);
    // Switched on before the loop, so building the curves is not timed.
    cloud.TurnModulesOn();
    ChannelBindings channels;
    for (auto _ : state)
        cloud.renderer->RenderParticles(*cloud.system, channels, nullptr, kParticles);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}

// The plain form with the same curves: a square sized by the size curve,
// coloured by the gradient and given the sheet frame's corner, per particle.
void BM_PlainCurveQuads(benchmark::State& state)
{
    std::vector<Vector3f> positions(kParticles);
    std::vector<float> ages(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
    {
        positions[i] = Vector3f(std::sin(float(i)) * 5.0f, std::cos(float(i) * 0.7f) * 5.0f, -10.0f);
        // Index 49 gives 0.98, after which the cycle restarts at 0.
        ages[i] = float(i % 50) * 0.02f;
    }
    const MinMaxCurve size = Falling(), frame = Rising();
    const MinMaxGradient colour = Fading();
    std::vector<ParticleSystemVertex> out(kParticles * 4);
    for (auto _ : state)
    {
        ParticleSystemVertex* v = out.data();
        for (size_t i = 0; i < kParticles; ++i, v += 4)
        {
            const Vector3f& p = positions[i];
            // The half size shrinks from 0.25 at birth towards 0.05 at the end of life.
            const float h = 0.25f * size.Evaluate(ages[i], 0.0f);
            const ColorRGBA32 tint = colour.Evaluate(ages[i], 0);
            // A factor just under 16 keeps the frame within 0 to 15 even when the curve returns 1.
            // A value of 0.5 gives 7.9995, hence frame 7.
            const float index = std::floor(frame.Evaluate(ages[i], 0.0f) * 15.999f);
            // Four frames make a row: frame 7 is column 3 of row 1, so its corner is u 0.75, v
            // 0.25.
            const float u0 = std::fmod(index, 4.0f) * 0.25f, v0 = std::floor(index / 4.0f) * 0.25f;
            const Vector3f corners[4] = {{p.x - h, p.y + h, p.z}, {p.x + h, p.y + h, p.z}, {p.x + h, p.y - h, p.z},
                                         {p.x - h, p.y - h, p.z}};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                v[k].position = corners[k];
                v[k].normal = Vector3f(0, 0, 1);
                v[k].color = tint;
                // The unit corner is scaled to one cell, so frame 7 covers u 0.75 to 1 and v 0.25
                // to 0.5. The tangent keeps the unscaled corner.
                v[k].u = u0 + us[k] * 0.25f, v[k].v = v0 + vs[k] * 0.25f;
                v[k].tangent[0] = us[k], v[k].tangent[1] = vs[k], v[k].tangent[2] = 0, v[k].tangent[3] = 0;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}
} // namespace

BENCHMARK(BM_ParticleDraw)->Args({0, 0})->Args({1, 1});
// The plain loop ignores its arguments; they are repeated so that both sides of the pair run with
// the same ones.
BENCHMARK(BM_PlainQuads)->Args({0, 0})->Args({1, 1});
BENCHMARK(BM_ParticleDrawModules);
BENCHMARK(BM_PlainCurveQuads);

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    // Graphics start only if the engine did, and a failure of either exits with 1 before anything
    // is timed.
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    return BenchmarkRatios::Run(argc, argv, {{"BM_ParticleDraw", "BM_PlainQuads", BenchmarkRatios::kRealTime},
                                                 {"BM_ParticleDrawModules", "BM_PlainCurveQuads",
                                                  BenchmarkRatios::kRealTime}});
}
