// GUILayer::HitTest over 1,000 registered GUI elements of a stand-in kind
// (each a fixed screen rectangle), against a plain loop over the same
// rectangles and depths.

#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUILayerStep.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace GUILayerBenchmark
{
class GUIText : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUIText, GUIElement)

public:
    GUIText(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void RenderGUIElement(const Rectf&) override {}
    Rectf GetScreenRect(const Rectf&) override { return rect; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
    Rectf rect = Rectf(0, 0, 0, 0);

protected:
    ~GUIText() override {}
};
IMPLEMENT_OBJECT_CLASS(GUIText)

namespace
{
const int kElements = 1000;

class ElementHost : public TestSupport::StandInHostServices
{
public:
    void RegisterKeptClasses() override
    {
        StandInHostServices::RegisterKeptClasses();
        GUIText::RegisterKeptClass();
    }
};

struct Scene
{
    Camera* camera = nullptr;
    GUILayer* layer = nullptr;
    std::vector<Rectf> rects;
    std::vector<float> depths;

    Scene()
    {
        // Static because SetIHost takes its address, and the engine goes on using the host after
        // this constructor returns. It is installed before the engine starts.
        static ElementHost host;
        SetIHost(&host);
        SetOcclusionKit(&OcclusionKit::GetStandInKit());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        TestSupport::ScriptedClock::Install(100.0);
        InitializeEngine();
        InitializeEngineGraphics();
        std::string error;
        LoadGlobalManagers(error, "mainData");
        AwakeQueue queue(kMemTempAllocId);
        ResetManagersForLevel(queue);
        GetCameraList().SetWindowRect(Rectf(0, 0, 1024, 768));
        Ardyn::GameObject* cameraObject = CreateGameObject("camera", "Transform", nullptr);
        camera = static_cast<Camera*>(AddComponentFromScript(*cameraObject, "Camera"));
        layer = static_cast<GUILayer*>(AddComponentFromScript(*cameraObject, "GUILayer"));
        // Buttons of 60 x 20 on a grid, with depths that vary.
        for (int i = 0; i < kElements; ++i)
        {
            Ardyn::GameObject* gameObject = CreateGameObject("element", "Transform", nullptr);
            // 7919 leaves 41 when divided by 101, so the depths run 0, 41, 82, 22 and so on. As
            // 101 is prime, 101 neighbouring elements take each depth from 0 to 100 once before
            // the sequence repeats.
            const float z = float((i * 7919) % 101);
            gameObject->GetTransform()->SetLocalPosition(Vector3f(0, 0, z));
            GUIText* element = static_cast<GUIText*>(AddComponentFromScript(*gameObject, "GUIText"));
            // Columns are 30 apart but elements are 60 wide, so neighbours in a row overlap by
            // half and depth has to decide. Rows are 24 apart with a height of 20, so they do not
            // overlap. Element 33 is at (30, 24).
            element->rect = Rectf(float((i % 32) * 30), float((i / 32) * 24), 60, 20);
            rects.push_back(element->rect);
            depths.push_back(z);
        }
        RenderCameraGUILayer(*camera);
    }
};

Scene& Shared()
{
    static Scene scene;
    return scene;
}

// The points cover different cases. (10, 10) is inside element 0 alone. (500, 300) is inside 399
// and 400, with depths 98 and 38, so 399 wins. (900, 700) is on the left edge of 958, which beats
// 957 by 90 to 49. (1000, 760) lies right of the last column, which ends at 990, and hits nothing.
const Vector2f kPoints[] = {{10, 10}, {500, 300}, {900, 700}, {1000, 760}};

void BM_GUILayerHitTest(benchmark::State& state)
{
    Scene& scene = Shared();
    for (auto _ : state)
    {
        for (const Vector2f& point : kPoints)
            benchmark::DoNotOptimize(scene.layer->HitTest(point));
    }
}

void BM_PlainRectangleLoop(benchmark::State& state)
{
    Scene& scene = Shared();
    for (auto _ : state)
    {
        for (const Vector2f& p : kPoints)
        {
            // Stays -1 when no rectangle contains the point; starting from minus infinity lets an
            // element of any depth win first.
            int best = -1;
            float bestZ = -std::numeric_limits<float>::infinity();
            for (size_t i = 0; i < scene.rects.size(); ++i)
            {
                const Rectf& r = scene.rects[i];
                // Left and top edges count as inside, right and bottom edges do not. The strict
                // depth comparison keeps the earlier element on a tie.
                if (r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height && scene.depths[i] > bestZ)
                {
                    bestZ = scene.depths[i];
                    best = int(i);
                }
            }
            benchmark::DoNotOptimize(best);
        }
    }
}
} // namespace
} // namespace GUILayerBenchmark

BENCHMARK(GUILayerBenchmark::BM_GUILayerHitTest);
BENCHMARK(GUILayerBenchmark::BM_PlainRectangleLoop);

int main(int argc, char** argv)
{
    // The names carry the namespace because BENCHMARK registers a function under the text it is
    // given.
    return BenchmarkRatios::Run(argc, argv,
                                {{"GUILayerBenchmark::BM_GUILayerHitTest", "GUILayerBenchmark::BM_PlainRectangleLoop",
                                  BenchmarkRatios::kCpuTime}});
}
