/*
 * Brings the engine up once for the whole test program and gives tests builders for UI objects. A
 * global test environment, registered while static objects are constructed, runs the start-up
 * before the first test; the fixture does not restart the engine between tests. The builders
 * stack: a canvas or a quad starts as a plain UI object and gets one more component, and the UI
 * object's instance ID goes into the list from which TearDown destroys it.
 */
#include "Tests/UI/UITestSupport.h"

#include <string>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace UITests
{
namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    // Host, occlusion kit and thread set-up come before the engine starts, and the global managers
    // load after it. A failed ASSERT returns at once, so the steps behind it do not run.
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        SetOcclusionKit(&OcclusionKit::GetStandInKit());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // As in the headless player: the sound mixes in step and plays nowhere,
        // so no audio device is probed.
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
        TestSupport::ScriptedClock::Install(100.0);
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        AwakeQueue queue(kMemTempAllocId);
        ResetManagersForLevel(queue);
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

// The corners go around the edge, not in rows: x 1, y 2, w 3, h 4 gives (1, 2), (1, 6), (4, 6),
// (4, 2). The texture coordinates span 0 to 1 in the same order.
void SetQuad(UIRenderer& renderer, float x, float y, float w, float h, ColorRGBA32 color)
{
    const UIVertex vertices[4] = {{Vector3f(x, y, 0), color, Vector2f(0, 0)},
                                  {Vector3f(x, y + h, 0), color, Vector2f(0, 1)},
                                  {Vector3f(x + w, y + h, 0), color, Vector2f(1, 1)},
                                  {Vector3f(x + w, y, 0), color, Vector2f(1, 0)}};
    renderer.SetVertices(vertices, 4);
}

void UITest::SetUp()
{
    GetScreenManager().SetScreenSize(64, 64);
}

void UITest::TearDown()
{
    // Children before parents: the list is in creation order.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        // Looked up by ID, so an object the test has already destroyed is skipped.
        if (Object* object = FindObjectForInstanceID(*it))
            DestroyObjectImmediate(object);
    }
    m_Created.clear();
}

Ardyn::GameObject& UITest::MakeUIObject(const char* name, Ardyn::GameObject* parent)
{
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    m_Created.push_back(gameObject->GetInstanceID());
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), 0);
    // Laid out in the parent's rectangle as it is added.
    AddComponentFromScript(*gameObject, "RectTransform");
    return *gameObject;
}

RectTransform& UITest::Rect(Ardyn::GameObject& gameObject)
{
    // Precondition: the object has a RectTransform, as one from MakeUIObject does.
    return *gameObject.QueryComponent<RectTransform>();
}

Canvas& UITest::MakeCanvas(const char* name, int renderMode, Ardyn::GameObject* parent)
{
    Ardyn::GameObject& gameObject = MakeUIObject(name, parent);
    Canvas* canvas = static_cast<Canvas*>(AddComponentFromScript(gameObject, "Canvas"));
    canvas->SetRenderMode(renderMode);
    return *canvas;
}

UIRenderer& UITest::MakeQuad(Ardyn::GameObject& parent, const char* name, float x, float y, float w, float h,
                             ColorRGBA32 color)
{
    // x and y shift the vertices only; the object's own position is not set here.
    Ardyn::GameObject& gameObject = MakeUIObject(name, &parent);
    UIRenderer* renderer = static_cast<UIRenderer*>(AddComponentFromScript(gameObject, "UIRenderer"));
    SetQuad(*renderer, x, y, w, h, color);
    return *renderer;
}
} // namespace UITests
