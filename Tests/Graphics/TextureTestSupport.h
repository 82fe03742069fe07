#pragma once

// Textures made the way the engine makes them (through the class registry,
// reset, destroyed through the object model), over the engine started once
// for the suite without the managed runtime.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace TextureTests
{
// Starts the engine's class registry and managers once per process.
void EnsureEngine();

struct ObjectDeleter
{
    void operator()(Object* object) const;
};
template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

ObjectPtr<Texture2D> MakeTexture2D();

// A fixture with a recording device of the given capabilities.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureEngine(); }
    RecordingCaps m_Caps;
};
} // namespace TextureTests
