#pragma once

// The classes the scene-operation tests work with: the scene suite's native
// stand-ins, the engine's data-only component classes, and a probe component
// that records what happens to it.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/Component.h"
#include "Tests/Objects/SceneTestSupport.h"

namespace SceneOperationsTests
{
// What happened, in order: "<game object>: <event>".
std::vector<std::string>& Log();

// A component (under the class "OffMeshLink", which a game object may hold
// more than once) that records its announcements, deactivations, messages
// and unregistration, and runs optional hooks.
class Probe : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(OffMeshLink, Ardyn::Component)
public:
    Probe(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void WillDestroy() override;
    void Deactivate(int reason) override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    std::string tag = "probe";
    std::function<void()> onWillDestroy;
    std::function<void()> onMessage;
};

// Registers everything once per process and rebuilds the message table with
// the probe's handlers ("OnApplicationQuit" and "OnDidModifyMotion").
void EnsureSceneOperationClasses();

// Records "<name>: freed <class>" when the object leaves the ID map, and
// whether another thread would see the object table locked at that moment.
void WatchUnregister(Object& object);
extern bool gEveryFreeHeldTheObjectTableLock;

class SceneOperationsTest : public SceneTests::SceneTest
{
protected:
    static void SetUpTestSuite() { EnsureSceneOperationClasses(); }
    void SetUp() override
    {
        SceneTests::SceneTest::SetUp();
        Log().clear();
        gEveryFreeHeldTheObjectTableLock = true;
    }

    // The class IDs of the game object's components, in order.
    static std::vector<int> ComponentClasses(Ardyn::GameObject& gameObject);
    Probe& AddProbe(Ardyn::GameObject& gameObject, const std::string& tag);
};
} // namespace SceneOperationsTests
