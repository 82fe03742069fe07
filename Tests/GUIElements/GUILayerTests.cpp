/*
 * Checks which GUI elements a camera's GUI layer draws, in what order, and which one a hit test
 * returns. A global environment starts the engine before the tests run, and each test then gets
 * its own game object carrying a camera and a GUI layer on a 128 by 128 window. Tests create
 * elements with fixed rectangles, render the layer, and read a static list to which each drawn
 * element adds its instance ID. Hit tests answer from the set as it stood at the last render, so a
 * test has to render before it can expect a hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraGUILayerStep.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace GUIElementTests
{
// A stand-in for the concrete element: a fixed screen rectangle, and it
// notes when it is drawn.
class GUIText : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUIText, GUIElement)

public:
    GUIText(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void RenderGUIElement(const Rectf&) override { Drawn().push_back(GetInstanceID()); }
    Rectf GetScreenRect(const Rectf&) override { return rect; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // One list shared by all elements, so the IDs show the drawing order across them. It outlives
    // a test: SetUp clears it, and a test that renders twice has to clear it in between.
    static std::vector<int>& Drawn()
    {
        static std::vector<int> drawn;
        return drawn;
    }
    Rectf rect = Rectf(0, 0, 0, 0);

protected:
    // Protected, so a test can neither delete an element nor put one on the stack; elements go
    // through DestroyObjectImmediate.
    ~GUIText() override {}
};
IMPLEMENT_OBJECT_CLASS(GUIText)

namespace
{
class ElementHost : public TestSupport::StandInHostServices
{
public:
    void RegisterKeptClasses() override
    {
        StandInHostServices::RegisterKeptClasses();
        // MakeElement later asks for this class by its name, so it is registered along with the
        // host's own classes.
        GUIText::RegisterKeptClass();
    }
};

class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Static, because SetIHost is handed its address and the host has to outlive this method.
        static ElementHost host;
        SetIHost(&host);
        SetOcclusionKit(&OcclusionKit::GetStandInKit());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // As in the headless player: the sound mixes in step and plays nowhere,
        // so no audio device is probed.
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
        TestSupport::ScriptedClock::Install(100.0);
        // A failed ASSERT returns from SetUp at once, so graphics and managers are not set up on
        // an engine that did not start.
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

class GUILayers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size fixes the edge used by the hit tests: pixel 128 of 128 is viewport coordinate
        // 1.
        GetCameraList().SetWindowRect(Rectf(0, 0, 128, 128));
        Ardyn::GameObject& gameObject = Make("camera");
        camera = static_cast<Camera*>(AddComponentFromScript(gameObject, "Camera"));
        layer = static_cast<GUILayer*>(AddComponentFromScript(gameObject, "GUILayer"));
        GUIText::Drawn().clear();
    }
    void TearDown() override
    {
        // The camera's object goes last: the removals of the others reach
        // the set at the camera's next render.
        const int cameraObject = camera->GetGameObject()->GetInstanceID();
        for (int id : created)
        {
            // Objects are looked up by ID, so one that is already gone gives null and is skipped.
            if (Object* object = id != cameraObject ? FindObjectForInstanceID(id) : nullptr)
                DestroyObjectImmediate(object);
        }
        created.clear();
        RenderCameraGUILayer(*camera);
        if (Object* object = FindObjectForInstanceID(cameraObject))
            DestroyObjectImmediate(object);
    }

    Ardyn::GameObject& Make(const char* name)
    {
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        created.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // The z goes into the transform, which decides the order; x and y stay 0 because the element's
    // rectangle alone says where it is.
    GUIText& MakeElement(const Rectf& rect, float z, int layerIndex = 0)
    {
        Ardyn::GameObject& gameObject = Make("element");
        gameObject.SetLayer(layerIndex);
        gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 0, z));
        GUIText* element = static_cast<GUIText*>(AddComponentFromScript(gameObject, "GUIText"));
        element->rect = rect;
        return *element;
    }

    std::vector<int> created;
    Camera* camera = nullptr;
    GUILayer* layer = nullptr;
};

TEST_F(GUILayers, ElementsAreDrawnBackToFrontByLocalZ)
{
    // Created with z 5, -1, 2, so creation order matches neither sort direction. The expected
    // order is -1, 2, 5, which leaves the largest z on top.
    GUIText& front = MakeElement(Rectf(0, 0, 10, 10), 5);
    GUIText& back = MakeElement(Rectf(0, 0, 10, 10), -1);
    GUIText& middle = MakeElement(Rectf(0, 0, 10, 10), 2);
    RenderCameraGUILayer(*camera);
    EXPECT_EQ(GUIText::Drawn(),
              (std::vector<int>{back.GetInstanceID(), middle.GetInstanceID(), front.GetInstanceID()}));
}

TEST_F(GUILayers, AnElementEnabledAndDisabledBetweenRendersIsNeverDrawn)
{
    GUIText& element = MakeElement(Rectf(0, 0, 10, 10), 0);
    // Both changes happen before any render has seen the element, so the next render must end up
    // without it.
    element.SetEnabled(false);
    RenderCameraGUILayer(*camera);
    EXPECT_TRUE(GUIText::Drawn().empty());
    EXPECT_EQ(layer->HitTest(Vector2f(5, 5)), nullptr);
}

TEST_F(GUILayers, HitTestsTakeTheFrontMostAndOfEqualZTheSmallerInstanceID)
{
    GUIText& first = MakeElement(Rectf(0, 0, 50, 50), 1);
    GUIText& second = MakeElement(Rectf(0, 0, 50, 50), 1);
    GUIText& behind = MakeElement(Rectf(0, 0, 100, 100), 0);
    EXPECT_EQ(layer->HitTest(Vector2f(5, 5)), nullptr) << "the set is as of the last render";
    RenderCameraGUILayer(*camera);
    // Chosen by comparing the IDs, so the test does not depend on IDs growing with creation order.
    GUIElement* smaller = first.GetInstanceID() < second.GetInstanceID() ? static_cast<GUIElement*>(&first)
                                                                         : static_cast<GUIElement*>(&second);
    EXPECT_EQ(layer->HitTest(Vector2f(5, 5)), smaller);
    // Only the 100 by 100 element covers (70, 70); at (5, 5) it lost to the two with the higher z.
    EXPECT_EQ(layer->HitTest(Vector2f(70, 70)), &behind);
    EXPECT_EQ(layer->HitTest(Vector2f(127.5f, 5)), nullptr) << "outside every element";
    EXPECT_EQ(layer->HitTest(Vector2f(128, 5)), nullptr) << "viewport coordinate 1 hits nothing";
    EXPECT_EQ(layer->HitTest(Vector2f(5, -1)), nullptr);
}

TEST_F(GUILayers, LayerTwoIsDrawnButNeverHit)
{
    GUIText& ignored = MakeElement(Rectf(0, 0, 50, 50), 3, 2);
    RenderCameraGUILayer(*camera);
    EXPECT_EQ(GUIText::Drawn(), (std::vector<int>{ignored.GetInstanceID()}));
    // The point lies inside the rectangle and the element was just drawn, so its layer is what
    // keeps it from being hit.
    EXPECT_EQ(layer->HitTest(Vector2f(5, 5)), nullptr);
}

TEST_F(GUILayers, OnlyTheCullingMasksLayersAndAnEnabledGUILayerDraw)
{
    GUIText& shown = MakeElement(Rectf(0, 0, 10, 10), 0, 0);
    MakeElement(Rectf(0, 0, 10, 10), 0, 4);
    // Only bit 0 is set: layer 0 passes, while layer 4 would need bit 4, value 16.
    camera->SetCullingMask(1u);
    RenderCameraGUILayer(*camera);
    EXPECT_EQ(GUIText::Drawn(), (std::vector<int>{shown.GetInstanceID()}));

    // Otherwise the ID from the first render would still be listed and the check for an empty list
    // would fail.
    GUIText::Drawn().clear();
    layer->SetEnabled(false);
    RenderCameraGUILayer(*camera);
    EXPECT_TRUE(GUIText::Drawn().empty());
    layer->SetEnabled(true);
    camera->SetCullingMask(~0u);
}
} // namespace
} // namespace GUIElementTests
