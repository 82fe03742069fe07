// Particle systems in a scene. A frame of 20 playing systems of about 1,000
// particles each through BeginUpdateAll and EndUpdateAll, with no job
// workers and with 4, against a plain loop of the same integration (gravity,
// aging, position += dt × velocity) on plain arrays. Then the same frame with
// the velocity, force, speed limit and rotation modules on, against a plain
// loop that evaluates the same curves through MinMaxCurve::Evaluate for every
// particle.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Particles/OverLifetimeModules.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
const int kSystems = 20;
const float kFrame = 1.0f / 60.0f;

TimeManager& Time()
{
    return *static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
}

// Exactly count job workers (none: jobs run inline) for the length of one
// benchmark run; the engine's own scheduler comes back afterwards.
struct Workers
{
    explicit Workers(int count)
    {
        DestroyJobScheduler();
        if (count > 0)
            CreateJobScheduler(count + 1);
    }
    ~Workers()
    {
        DestroyJobScheduler();
        CreateJobScheduler(GetIHost().GetProcessorCount());
    }
};

void Frame()
{
    Time().SetTime(Time().GetCurTime() + double(kFrame));
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

// A curve rising from `from` to `to` over the life.
MinMaxCurve Rising(float from, float to)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, from));
    curve.AddKey(Keyframe(1.0f, to));
    MinMaxCurve c;
    c.SetCurves(MinMaxCurve::kStateCurve, 1.0f, curve, AnimationCurve());
    return c;
}

// Velocity (x a curve), force (y a constant), a speed limit and a rotation
// curve on a system.
void TurnModulesOn(ParticleSystem& system)
{
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x = Rising(0.0f, 2.0f);
    velocity.y.SetScalar(0.0f);
    velocity.z.SetScalar(0.0f);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.x.SetScalar(0.0f);
    force.y.SetScalar(1.0f);
    force.z.SetScalar(0.0f);
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.magnitude.SetScalar(8.0f);
    limit.dampen = 0.5f;
    RotationModule& rotation = system.GetRotationModule();
    rotation.enabled = true;
    rotation.curve = Rising(0.0f, 3.0f);
}

// Twenty fountains of 500 particles a second living 2 s, played until full.
struct Fountains
{
    explicit Fountains(bool modules = false)
    {
        for (int k = 0; k < kSystems; ++k)
        {
            Ardyn::GameObject* gameObject = CreateGameObject("Fountain", "Transform", "ParticleSystem", nullptr);
            ParticleSystem& system = *gameObject->QueryComponent<ParticleSystem>();
            system.GetEmissionModule().rate.SetScalar(500.0f);
            system.GetInitialModule().startLifetime.SetScalar(2.0f);
            system.GetInitialModule().gravityModifier = 1.0f;
            system.GetInitialModule().maxNumParticles = 2000;
            system.GetReadOnlyState().randomSeed = uint32_t(k + 1);
            if (modules)
                TurnModulesOn(system);
            gameObjects.push_back(gameObject);
        }
        for (int frame = 0; frame < 150; ++frame)
            Frame();
    }
    ~Fountains()
    {
        for (Ardyn::GameObject* gameObject : gameObjects)
            DestroyObjectImmediate(gameObject);
    }
    std::vector<Ardyn::GameObject*> gameObjects;
};

void BM_ParticleFrame(benchmark::State& state)
{
    Workers workers(int(state.range(0)));
    Fountains fountains;
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSystems * 1000);
}

// The plain form: the same number of particles integrated on plain arrays.
void BM_PlainLoop(benchmark::State& state)
{
    const size_t count = size_t(kSystems) * 1000;
    std::vector<float> px(count, 0.0f), py(count, 0.0f), pz(count, 0.0f);
    std::vector<float> vx(count, 0.1f), vy(count, 5.0f), vz(count, 0.2f), life(count, 2.0f);
    const float gravity = -9.81f;
    for (auto _ : state)
    {
        // The engine's frame cuts 1/60 s into one step below 0.03 s.
        const float dt = kFrame;
        for (size_t i = 0; i < count; ++i)
        {
            vy[i] += gravity * dt;
            life[i] -= dt;
            if (life[i] < 0.0f)
                life[i] = 2.0f;
            px[i] += dt * vx[i];
            py[i] += dt * vy[i];
            pz[i] += dt * vz[i];
        }
        benchmark::DoNotOptimize(py.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
void BM_ParticleFrameModules(benchmark::State& state)
{
    Workers workers(int(state.range(0)));
    Fountains fountains(true);
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSystems * 1000);
}

// The plain form with the same curves: each particle's velocity and rotation
// curves evaluated by MinMaxCurve::Evaluate at its age, the force added and
// the speed limited, on plain arrays.
void BM_PlainCurveLoop(benchmark::State& state)
{
    const size_t count = size_t(kSystems) * 1000;
    const MinMaxCurve velocityX = Rising(0.0f, 2.0f), spin = Rising(0.0f, 3.0f);
    std::vector<float> px(count, 0.0f), py(count, 0.0f), pz(count, 0.0f), rotation(count, 0.0f);
    std::vector<float> vx(count, 0.1f), vy(count, 5.0f), vz(count, 0.2f), life(count);
    for (size_t i = 0; i < count; ++i)
        life[i] = 2.0f * float(i % 100) / 100.0f;
    const float gravity = -9.81f;
    for (auto _ : state)
    {
        const float dt = kFrame;
        for (size_t i = 0; i < count; ++i)
        {
            const float age = 1.0f - life[i] / 2.0f;
            vy[i] += (gravity + 1.0f) * dt;
            const float ax = velocityX.Evaluate(age, 0.0f);
            const float speed = std::sqrt((vx[i] + ax) * (vx[i] + ax) + vy[i] * vy[i] + vz[i] * vz[i]);
            if (speed > 8.0f)
            {
                const float scale = 1.0f - 0.5f * (speed - 8.0f) / speed;
                vx[i] *= scale, vy[i] *= scale, vz[i] *= scale;
            }
            rotation[i] += spin.Evaluate(age, 0.0f) * dt;
            life[i] -= dt;
            if (life[i] < 0.0f)
                life[i] = 2.0f;
            px[i] += dt * (vx[i] + ax);
            py[i] += dt * vy[i];
            pz[i] += dt * vz[i];
        }
        benchmark::DoNotOptimize(py.data());
        benchmark::DoNotOptimize(rotation.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
} // namespace

BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(4);
BENCHMARK(BM_PlainLoop)->Arg(0)->Arg(4);
BENCHMARK(BM_ParticleFrameModules)->Arg(0)->Arg(4);
BENCHMARK(BM_PlainCurveLoop)->Arg(0)->Arg(4);

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    if (GetManagerPtrByIndex(kTimeManagerSlot) == nullptr)
    {
        Object* time = Object::CreateObjectByClassID(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        time->OnLoaded(4);
        SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(time));
    }
    return BenchmarkRatios::Run(argc, argv, {{"BM_ParticleFrame", "BM_PlainLoop", BenchmarkRatios::kRealTime},
                                                 {"BM_ParticleFrameModules", "BM_PlainCurveLoop",
                                                  BenchmarkRatios::kRealTime}});
}
