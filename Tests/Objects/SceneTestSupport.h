#pragma once

// Native stand-ins for the components of other subsystems (rigid bodies,
// canvases, animators, renderers, cameras, script behaviours), under their
// class IDs and names, that record what the scene does to them; and a fixture
// that builds game objects from them and deletes every scene object after
// each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Support/MonoBehaviourStandIn.h"

namespace SceneTests
{
// Events in the order they happened: "<class>:<game object>:<event>".
std::vector<std::string>& Events();
void Record(const Object& object, const std::string& event);

// Records its wake-ups and deactivations.
template <class Base> class Recorder : public Base
{
public:
    Recorder(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    void OnLoaded(int mode) override
    {
        Base::OnLoaded(mode);
        Record(*this, "awake " + std::to_string(mode));
    }
    void Deactivate(int reason) override
    {
        Base::Deactivate(reason);
        Record(*this, "deactivate " + std::to_string(reason));
    }
};

#define SCENE_TEST_COMPONENT(Name, Base)                                                                     \
    class Name : public Base                                                                                 \
    {                                                                                                        \
        DECLARE_OBJECT_CLASS(Name, Base)                                                                     \
    public:                                                                                                  \
        Name(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}                             \
        template <class TransferFunction> void Transfer(TransferFunction& transfer);                         \
    };

SCENE_TEST_COMPONENT(Rigidbody2D, Recorder<Ardyn::Component>)
SCENE_TEST_COMPONENT(Rigidbody, Recorder<Ardyn::Component>)
SCENE_TEST_COMPONENT(Canvas, Recorder<Ardyn::Component>)
SCENE_TEST_COMPONENT(Animator, Recorder<Ardyn::Component>)
// Renderer handles "OnLayersChanged"; MeshRenderer adds "OnTransformChanged".
SCENE_TEST_COMPONENT(Renderer, Recorder<Ardyn::Component>)
SCENE_TEST_COMPONENT(MeshRenderer, Renderer)

// Wants "OnWillRenderObject" and records the masks it is handed.
class Tree : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Tree, Ardyn::Component)
public:
    Tree(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    uint32_t GetEventMask() const override { return Ardyn::GameObject::kWillRenderObjectEventMask; }
    void OnEventMaskChanged(uint32_t mask) override { Record(*this, "mask " + std::to_string(mask)); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The shared script-behaviour stand-in; the fixture's observer records its
// calls ("Update <order>"), wake-ups, deactivations and messages.
using MonoBehaviour = TestSupport::MonoBehaviour;

// A global manager and an asset that record their wake-ups.
class NavMeshLayers : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshLayers, GlobalGameManager)
public:
    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void OnLoaded(int mode) override { Record(*this, "awake " + std::to_string(mode)); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject)
public:
    Mesh(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void OnLoaded(int mode) override { Record(*this, "awake " + std::to_string(mode)); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Registers the stand-ins directly, before the class registration, so that
// under the IDs of Rigidbody2D, Rigidbody, Renderer and MeshRenderer (whose
// exact IDs pick the wake-up bucket and the message handlers the tests watch)
// the recorders stand in place of the build's data-only classes.
void RegisterSceneStandInClasses();
// Registers the stand-ins and their message handlers, builds the engine's
// message table (once per process).
void EnsureSceneClasses();

// Creates an object the way the engine does: factory, ID, Reset, OnLoaded(4).
template <class T> T* NewObject()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    return static_cast<T*>(object);
}

// Produces a component on a game object as the requirement planner does.
template <class T> T* AddComponent(Ardyn::GameObject& gameObject)
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    gameObject.AddComponentInternal(static_cast<Ardyn::Component*>(object));
    object->Reset();
    object->ResetFromContext();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    return static_cast<T*>(object);
}

class SceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureSceneClasses(); }
    void SetUp() override { Events().clear(); }
    // Deletes every component and game object left.
    void TearDown() override;

    // An inactive game object with a transform.
    Ardyn::GameObject& MakeGameObject(const char* name, Ardyn::GameObject* parent = nullptr);
    // An active one.
    Ardyn::GameObject& MakeActiveGameObject(const char* name, Ardyn::GameObject* parent = nullptr);
    static Transform& TransformOf(Ardyn::GameObject& gameObject) { return *gameObject.GetTransform(); }
};
} // namespace SceneTests
