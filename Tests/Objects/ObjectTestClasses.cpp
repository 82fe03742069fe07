/*
 * Implements the small audio classes and registers them together with the suite's other classes in
 * one function. The environment object created at static initialisation holds that function, and
 * its SetUp calls it before class registration runs, so the classes exist by the time a test
 * creates objects.
 */
#include "Tests/Objects/ObjectTestClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Objects/Physics2DStandIns.h"
#include "Tests/Objects/SceneTestSupport.h"

namespace ObjectsTests
{
// Each Transfer here adds no fields of its own and passes on to its base, so these classes
// transfer just what their bases do.
template <class TransferFunction>
void AudioBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioBehaviour)
IMPLEMENT_OBJECT_CLASS(AudioSource)
IMPLEMENT_OBJECT_CLASS(AudioListener)
IMPLEMENT_OBJECT_CLASS(AudioClip)

int gFirstInitializeCalls = 0;
int gSecondInitializeCalls = 0;

namespace
{
void RegisterOrphanClass()
{
    RegisterObjectClass(kOrphanClassID, kOrphanBaseClassID, "HingeJoint", 8, nullptr, true);
}
} // namespace

void RegisterObjectTestClasses()
{
    // The scene suite's recording stand-ins take their class IDs before the
    // build's data-only classes are registered, whichever suite runs first.
    SceneTests::RegisterSceneStandInClasses();
    RegisterPhysics2DStandInClasses();
    RegisterPhysics3DStandInClasses();
    Camera::RegisterKeptClass();
    AudioSource::RegisterKeptClass();
    AudioListener::RegisterKeptClass();
    AudioClip::RegisterKeptClass();
    TestSupport::AudioManager::RegisterKeptClass();
    TestSupport::Physics2DSettings::RegisterKeptClass();
    // The level managers of slots 18 and 20 are the rendering library's own.
    RenderSettings::RegisterKeptClass();
    LightmapSettings::RegisterKeptClass();
    // The orphan has no C++ class behind it and so no RegisterKeptClass. Its callback is handed
    // over directly, and the class itself is registered when that callback runs.
    RegisterClassCallbacks(kOrphanClassID, RegisterOrphanClass);
}

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObjectTestEnvironment(RegisterObjectTestClasses));
} // namespace ObjectsTests
