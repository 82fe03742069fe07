// Level-of-detail selection for one camera over 1,000 LOD groups of three
// levels (screen heights 0.6, 0.3 and 0.1, a fade band of 0.05) scattered
// from 1 to 40 units in front of it: the LOD group manager's SelectLevels,
// which compares squared distances with each group's precomputed switch
// distances, against a naive loop over the same groups that works out each
// group's world size and position from its transform and its screen-relative
// height from the distance, then picks the level.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/EngineBenchmarkSetup.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Builds a repeatable scatter of LOD groups for each benchmark call, times one way of picking
// their levels, and leaves comparing the two timings to main. The engine's selection is handed
// only the scene's camera input, not the groups, so it works on whatever the manager holds, and
// the scene must exist before the result buffers are sized. The naive loop walks the scene's own
// group list instead.
const float kHeights[3] = {0.6f, 0.3f, 0.1f};

struct GroupScene
{
    explicit GroupScene(int count)
    {
        // The fixed seed gives both benchmarks the same groups. Unsigned arithmetic wraps, and the
        // upper 24 bits fit a float exactly, so results lie in [0, 1). The first call yields about
        // 0.0204, which puts the first group at z = 1.80.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < count; ++i)
        {
            Ardyn::GameObject* gameObject = CreateGameObject("Group", "Transform", nullptr);
            objects.push_back(gameObject->GetInstanceID());
            const float distance = 1.0f + next() * 39.0f;
            gameObject->GetTransform()->SetPosition(Vector3f(next() * 20.0f - 10.0f, next() * 20.0f - 10.0f, distance));
            const float scale = 0.5f + next() * 2.0f;
            gameObject->GetTransform()->SetLocalScale(Vector3f(scale, scale, scale));
            LODGroup* group = static_cast<LODGroup*>(AddComponentFromScript(*gameObject, "LODGroup"));
            LODGroup::LODs lods(3);
            for (int level = 0; level < 3; ++level)
                lods[size_t(level)].screenRelativeHeight = kHeights[level];
            group->SetScreenRelativeTransitionHeight(0.05f);
            group->SetLODs(lods);
            groups.push_back(group);
        }
        input.fieldOfView = 60.0f;
        input.pixelHeight = 480;
        input.lodPosition = Vector3f(0, 0, 0);
    }
    ~GroupScene()
    {
        // Google Benchmark may call a function several times while it settles the iteration count,
        // so objects left behind would pile up. Looking each one up by ID skips any that are
        // already gone.
        for (int id : objects)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    std::vector<int> objects;
    std::vector<LODGroup*> groups;
    CullInput input;
};

void BM_SelectLevels(benchmark::State& state)
{
    GroupScene scene(int(state.range(0)));
    LODGroupManager& manager = *GetLODGroupManagerPtr();
    // Sized once from the manager's count, so no group may be added while the loop runs.
    std::vector<uint8_t> masks(size_t(manager.GetCount()));
    std::vector<float> fades(masks.size());
    for (auto _ : state)
    {
        manager.SelectLevels(scene.input, masks.data(), fades.data());
        benchmark::DoNotOptimize(masks.data());
        benchmark::ClobberMemory();
    }
    int drawn = 0;
    // Entry 0 is left out of the tally, which reflects the last pass.
    for (size_t i = 1; i < masks.size(); ++i)
        drawn += masks[i] != 0 ? 1 : 0;
    state.counters["groupsDrawn"] = double(drawn);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_NaiveRelativeHeights(benchmark::State& state)
{
    GroupScene scene(int(state.range(0)));
    std::vector<uint8_t> masks(scene.groups.size());
    // Half the field of view in radians: 60 degrees gives the tangent of 30 degrees, about 0.577.
    const float halfHeight = std::tan(scene.input.fieldOfView * kPI / 360.0f);
    for (auto _ : state)
    {
        for (size_t i = 0; i < scene.groups.size(); ++i)
        {
            LODGroup& group = *scene.groups[i];
            Transform& transform = *group.GetGameObject()->GetTransform();
            const Vector3f point = transform.TransformPoint(group.GetLocalReferencePoint());
            const Vector3f scale = transform.GetWorldScaleLossy();
            // The largest axis decides, and fabs lets a mirrored axis count by its length.
            const float size =
                std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z))) * group.GetSize();
            const float distance = Magnitude(point - scene.input.lodPosition);
            // A world size of 1 at distance 2 gives 1 / (2 * 2 * 0.577) = 0.43, under 0.6 but over
            // 0.3, so level 1 and mask 2. At distance 10 it is 0.087, under all three heights, and
            // the mask stays 0.
            const float relativeHeight = size / (distance * 2.0f * halfHeight);
            uint8_t mask = 0;
            const LODGroup::LODs& lods = group.GetLODs();
            // The first height reached wins, so the levels have to be stored from the tallest to
            // the smallest.
            for (size_t level = 0; level < lods.size(); ++level)
                if (relativeHeight >= lods[level].screenRelativeHeight)
                {
                    mask = uint8_t(1u << level);
                    break;
                }
            masks[i] = mask;
        }
        benchmark::DoNotOptimize(masks.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
} // namespace

BENCHMARK(BM_SelectLevels)->Arg(1000);
BENCHMARK(BM_NaiveRelativeHeights)->Arg(1000);

int main(int argc, char** argv)
{
    // BM_SelectLevels uses the manager without a test of its own, so its presence is settled here,
    // once the engine has started.
    if (!EngineBenchmarkSetup::StartEngine() || GetLODGroupManagerPtr() == nullptr)
        return 1;
    return BenchmarkRatios::Run(argc, argv,
                                {{"BM_SelectLevels", "BM_NaiveRelativeHeights", BenchmarkRatios::kCpuTime}});
}
