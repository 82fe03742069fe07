// One frame of the immediate-mode GUI's dispatch: 8 queued input events and
// the repaint through GUIManager::SendQueuedEvents and GUIManager::Repaint,
// with no GUI behaviour (the game's case) and with 20 native stand-ins whose
// OnGUI opens and closes one GUI scope; against calling the same stand-ins
// from an array as often as the dispatch does (a layout call and an event
// call per event). Results of a run are in Benchmarks/README.md.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
const int kQueuedEvents = 8;
const int kBehaviours = 20;

// What a script's OnGUI costs the native side when the script does nothing:
// the clip and GUI scopes around it.
bool EmptyOnGUI(void* target, bool layout, int skinMode)
{
    GUIState& state = GetCurrentGUIState();
    InputEvent& event = state.GetCurrentEvent();
    state.m_ClipState.BeginOnGUI(event);
    state.BeginOnGUI(*static_cast<GUIOwnerState*>(target));
    state.EndOnGUI();
    state.m_ClipState.EndOnGUI(event);
    return event.type == InputEvent::kUsed;
}

GUIOwnerState* OwnerOf(void* target)
{
    return static_cast<GUIOwnerState*>(target);
}

bool UsesLayout(void*)
{
    return true;
}

struct Frame
{
    GUIManager manager;
    std::vector<std::unique_ptr<GUIOwnerState>> owners;
    std::vector<std::unique_ptr<GUIBehaviour>> behaviours;
    std::vector<std::unique_ptr<GUIBehaviourListNode>> nodes;

    explicit Frame(int behaviourCount)
    {
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        if (GetCurrentGUIStatePtr() == nullptr)
            InitializeGUIState();
        for (int i = 0; i < behaviourCount; ++i)
        {
            owners.push_back(std::make_unique<GUIOwnerState>());
            behaviours.push_back(std::make_unique<GUIBehaviour>(
                GUIBehaviour{GUIDispatchEntry{owners.back().get(), EmptyOnGUI, OwnerOf}, UsesLayout}));
            nodes.push_back(std::make_unique<GUIBehaviourListNode>(behaviours.back().get()));
            manager.AddGUIScript(*nodes.back());
        }
        InputEventQueue& queue = *GetInputEventQueue();
        ClearInputEvents(queue);
        for (int i = 0; i < kQueuedEvents; ++i)
        {
            InputEvent event;
            event.type = i % 2 == 0 ? InputEvent::kMouseDown : InputEvent::kMouseUp;
            event.mousePosition[0] = float(10 * i);
            event.mousePosition[1] = 20;
            QueueInputEvent(queue, event);
        }
    }
};

void BM_GUIFrame(benchmark::State& state)
{
    Frame frame(int(state.range(0)));
    for (auto _ : state)
    {
        frame.manager.SendQueuedEvents();
        frame.manager.Repaint();
    }
    benchmark::DoNotOptimize(frame.manager.m_MouseUsed);
}

void BM_ThunksFromArray(benchmark::State& state)
{
    Frame frame(0);
    std::vector<std::unique_ptr<GUIOwnerState>> owners;
    std::vector<GUIDispatchEntry> entries;
    for (int i = 0; i < state.range(0); ++i)
    {
        owners.push_back(std::make_unique<GUIOwnerState>());
        entries.push_back(GUIDispatchEntry{owners.back().get(), EmptyOnGUI, OwnerOf});
    }
    GUIState& gui = GetCurrentGUIState();
    for (auto _ : state)
    {
        bool used = false;
        for (int event = 0; event <= kQueuedEvents; ++event)
        {
            gui.GetCurrentEvent().type = event < kQueuedEvents ? InputEvent::kMouseDown : InputEvent::kRepaint;
            for (int pass = 0; pass < 2; ++pass)
                for (const GUIDispatchEntry& entry : entries)
                    used |= entry.callOnGUI(entry.target, true, 0);
        }
        benchmark::DoNotOptimize(used);
    }
}
} // namespace

BENCHMARK(BM_GUIFrame)->Arg(0)->Arg(kBehaviours);
BENCHMARK(BM_ThunksFromArray)->Arg(0)->Arg(kBehaviours);

int main(int argc, char** argv)
{
    return BenchmarkRatios::Run(argc, argv, {{"BM_GUIFrame", "BM_ThunksFromArray", BenchmarkRatios::kCpuTime}});
}
