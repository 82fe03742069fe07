#pragma once

// Native stand-ins for behaviours with an OnGUI: each runs one OnGUI scope
// the way the scripting host's call does, notes what it saw and creates the
// controls it is given. The window steps note where they run.

#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIWindows.h"

struct FakeGUITarget
{
    std::string name;
    int depth = 1;
    bool useGUILayout = true;
    // Event types (as stored) that this target uses.
    std::vector<int> uses;
    // Keyboard-focusable controls it creates each pass, by hint.
    std::vector<int> controlHints;
    std::vector<std::string>* log = nullptr;
    GUIOwnerState owner;
    GUIBehaviour behaviour;
    GUIBehaviourListNode node{&behaviour};
    // The IDs of the last pass.
    std::vector<int> lastIDs;

    FakeGUITarget(std::string targetName, int targetDepth, std::vector<std::string>* targetLog);
    GUIDispatchEntry Entry() { return behaviour.entry; }
};

// Notes "windows-begin", "windows-end" and "windows-modal" into the log.
class RecordingWindowSteps : public GUIWindowSteps
{
public:
    explicit RecordingWindowSteps(std::vector<std::string>* log) : m_Log(log) { SetGUIWindowSteps(this); }
    ~RecordingWindowSteps() override { SetGUIWindowSteps(nullptr); }
    void BeginWindows(GUIState& state, bool pushClip, bool ignoreModal) override;
    void EndWindows(GUIState& state, bool ignoreModal) override;
    void RepaintModalWindow(GUIState& state) override { m_Log->push_back("windows-modal"); }

private:
    std::vector<std::string>* m_Log;
};
