// Particles colliding with the 3D physics scene: one world-collision step
// (ParticleSystem::Collide) of 2,000 falling particles over 200 static unit
// boxes of the Bullet kit, at high quality (every particle cast along its
// step) and at medium quality (a budget of 256 casts a frame in round robin,
// the other particles answered by the voxel plane cache). Each runs against
// the bare IRaycast::RaycastSegments of exactly the segments that step
// casts, recorded once before the timing, in the same run. Between
// iterations the particles are put back (outside the timing), so every step
// sees the same fall.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PhysicsBenchmarkSetup.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
const size_t kParticles = 2000;
const float kStep = 0.02f;
const int kMediumBudget = 256;

// The casts of a step as the kit received them, passed on to it.
class RecordingRaycast : public IRaycast
{
public:
    explicit RecordingRaycast(IRaycast& real) : m_Real(real) {}
    int RaycastSegments(const Segment* segments, size_t count, SegmentHit* results, int layerMask,
                        bool staticOnly) override
    {
        batches.push_back(Batch{std::vector<Segment>(segments, segments + count), layerMask, staticOnly});
        return m_Real.RaycastSegments(segments, count, results, layerMask, staticOnly);
    }
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                 HitInfo& hit) override
    {
        return m_Real.Raycast(origin, direction, maxDistance, layerMask, hit);
    }

    struct Batch
    {
        std::vector<Segment> segments;
        int layerMask;
        bool staticOnly;
    };
    std::vector<Batch> batches;

private:
    IRaycast& m_Real;
};

// 200 unit boxes on a 20 x 10 grid 3 apart (tops at y 0.5), and a system of
// 2,000 seeded particles over the grid falling at 10 a second, from y 0.3
// to 2.3: about one in nine is above a box and one in ten of those reaches
// its top in the step.
struct Scene
{
    explicit Scene(int quality)
    {
        for (int i = 0; i < 200; ++i)
        {
            Ardyn::GameObject* box = CreateGameObject("Box", "Transform", "BoxCollider", nullptr);
            box->GetTransform()->SetPosition(Vector3f(float(i % 20) * 3 - 30, 0, float(i / 20) * 3 - 15));
            objects.push_back(box->GetInstanceID());
        }
        Ardyn::GameObject* owner = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
        objects.push_back(owner->GetInstanceID());
        system = owner->QueryComponent<ParticleSystem>();
        system->GetReadOnlyState().moveWithTransform = false;
        CollisionModule& collision = system->GetCollisionModule();
        collision.enabled = true;
        collision.type = CollisionModule::kTypeWorld;
        collision.quality = quality;
        collision.bounce = 0.5f;
        ParticleSystemParticles& p = system->GetParticles();
        p.Resize(kParticles);
        std::mt19937 random(91);
        std::uniform_real_distribution<float> x(-31, 29), y(0.3f, 2.3f), z(-16, 14);
        for (size_t i = 0; i < kParticles; ++i)
        {
            p.position[i] = Vector3f(x(random), y(random), z(random));
            p.velocity[i] = Vector3f(0, -10, 0);
            p.animatedVelocity[i] = Vector3f(0, 0, 0);
            p.startLifetime[i] = p.lifetime[i] = 10.0f;
            p.size[i] = 0.1f;
            p.randomSeed[i] = uint32_t(i + 1);
        }
        positions.assign(p.position.begin(), p.position.end());
        velocities.assign(p.velocity.begin(), p.velocity.end());
    }
    ~Scene()
    {
        for (int id : objects)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }
    void Restore()
    {
        ParticleSystemParticles& p = system->GetParticles();
        p.Resize(kParticles);
        std::copy(positions.begin(), positions.end(), p.position.begin());
        std::copy(velocities.begin(), velocities.end(), p.velocity.begin());
        for (size_t i = 0; i < kParticles; ++i)
            p.lifetime[i] = 10.0f;
    }
    void Step()
    {
        system->GetState().collisionRayBudget = kMediumBudget;
        system->Collide(system->GetParticles(), 0, kStep);
    }

    std::vector<int> objects;
    ParticleSystem* system = nullptr;
    std::vector<Vector3f> positions, velocities;
};

// The round robin of the medium budget comes back to particle 0 after
// eight steps; high quality casts the same batch every step.
int CycleLength(int quality)
{
    return quality == 0 ? 1 : int((kParticles + kMediumBudget - 1) / kMediumBudget);
}

void BM_ParticleWorldCollision(benchmark::State& state)
{
    const int quality = int(state.range(0));
    Scene scene(quality);
    // One cycle outside the timing fills the cache as a running system has.
    for (int k = 0; k < CycleLength(quality); ++k)
    {
        scene.Restore();
        scene.Step();
    }
    size_t survivors = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Restore();
        state.ResumeTiming();
        scene.Step();
        survivors = scene.system->GetParticles().GetParticleCount();
    }
    state.counters["particles"] = double(survivors);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}

// The same steps' casts, replayed on the kit in the same order.
void BM_BareRaycastSegments(benchmark::State& state)
{
    const int quality = int(state.range(0));
    Scene scene(quality);
    IRaycast& real = *GetIRaycast();
    RecordingRaycast recorder(real);
    SetIRaycast(&recorder);
    for (int k = 0; k < CycleLength(quality); ++k)
    {
        scene.Restore();
        scene.Step();
    }
    SetIRaycast(&real);
    const std::vector<RecordingRaycast::Batch> batches = recorder.batches;
    if (batches.empty())
    {
        state.SkipWithError("the collision step cast nothing");
        return;
    }
    std::vector<IRaycast::SegmentHit> results(kParticles);
    size_t next = 0;
    int hits = 0;
    size_t cast = 0;
    for (auto _ : state)
    {
        const RecordingRaycast::Batch& batch = batches[next];
        next = (next + 1) % batches.size();
        hits = real.RaycastSegments(batch.segments.data(), batch.segments.size(), results.data(), batch.layerMask,
                                    batch.staticOnly);
        cast += batch.segments.size();
    }
    state.counters["hits"] = hits;
    state.counters["segments_per_step"] = double(cast) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kParticles));
}

BENCHMARK(BM_ParticleWorldCollision)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRaycastSegments)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine())
        return 1;
    if (GetPhysicsManager() == nullptr || GetIRaycast() == nullptr)
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_ParticleWorldCollision", "BM_BareRaycastSegments", BenchmarkRatios::kCpuTime}});
    PlayerCleanup(true, true);
    return result;
}
