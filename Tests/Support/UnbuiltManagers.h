#pragma once

// Empty managers under the IDs and names of managers whose subsystems are not
// built yet or not linked, so tests have global managers (slots 3 and 16) and
// level managers (slots 18 and 20) to fill, load and replace. Each only
// stores the fields every game manager stores. The render and lightmap
// settings stand in for the rendering library's own in the suites that do
// not link it (serialization); the others register the real classes.

#include "Runtime/Objects/GameManager.h"

namespace TestSupport
{
class AudioManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager)
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

class Physics2DSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager)
public:
    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

class LightmapSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager)
public:
    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// Hands the four classes' callbacks to the class registry.
void RegisterUnbuiltManagerClasses();
} // namespace TestSupport
