#include "Tests/Objects/ObjectTestClasses.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

namespace ObjectsTests
{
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
template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioBehaviour)
IMPLEMENT_OBJECT_CLASS(AudioSource)
IMPLEMENT_OBJECT_CLASS(AudioListener)
IMPLEMENT_OBJECT_CLASS(AudioClip)
IMPLEMENT_OBJECT_CLASS(AudioManager)
IMPLEMENT_OBJECT_CLASS(Physics2DSettings)
IMPLEMENT_OBJECT_CLASS(RenderSettings)

int gFirstInitializeCalls = 0;
int gSecondInitializeCalls = 0;

namespace
{
void RegisterOrphanClass()
{
    RegisterObjectClass(kOrphanClassID, kOrphanBaseClassID, "DistanceJoint2D", 8, nullptr, true);
}
} // namespace

void RegisterObjectTestClasses()
{
    AudioSource::RegisterKeptClass();
    AudioListener::RegisterKeptClass();
    AudioClip::RegisterKeptClass();
    AudioManager::RegisterKeptClass();
    Physics2DSettings::RegisterKeptClass();
    RenderSettings::RegisterKeptClass();
    RegisterClassCallbacks(kOrphanClassID, RegisterOrphanClass);
}

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObjectTestEnvironment(RegisterObjectTestClasses));
} // namespace ObjectsTests
