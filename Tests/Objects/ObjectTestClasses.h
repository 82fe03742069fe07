#pragma once

// Small classes under the IDs and names of classes from other subsystems, so
// the object core's tests have a hierarchy, assets and managers to work on.

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Tests/Support/UnbuiltManagers.h"

namespace ObjectsTests
{
using TestSupport::AudioManager;
using TestSupport::Physics2DSettings;

// Abstract base of two concrete components.
class AudioBehaviour : public EditorExtension
{
    DECLARE_OBJECT_CLASS(AudioBehaviour, EditorExtension)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AudioSource : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour)
public:
    AudioSource(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AudioListener : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A named asset.
class AudioClip : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioClip, NamedObject)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A class registered with a base the registry never sees (neither is kept by
// the build).
const int kOrphanClassID = ClassID::HingeJoint;
const int kOrphanBaseClassID = ClassID::Joint;

void RegisterObjectTestClasses();

// Counts the initialise callbacks of the repeated-registration test.
extern int gFirstInitializeCalls;
extern int gSecondInitializeCalls;
} // namespace ObjectsTests
