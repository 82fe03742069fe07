#pragma once

// Textures made the way the engine makes them (through the class registry,
// reset, destroyed through the object model), over the engine the suite's
// environment starts (MeshTestSupport.cpp).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace TextureTests
{
struct ObjectDeleter
{
    void operator()(Object* object) const;
};
template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

ObjectPtr<Texture2D> MakeTexture2D();

// Any texture class, made through the registry and reset.
Object* MakeResetObject(int classID);
template <class T>
ObjectPtr<T> MakeObject()
{
    return ObjectPtr<T>(static_cast<T*>(MakeResetObject(T::kClassID)));
}

// The object's stored fields, and an object read from them.
std::vector<uint8_t> WriteObject(Object& object);
void ReadObject(const std::vector<uint8_t>& blob, Object& object);

// A fixture with a recording device of the given capabilities.
class TextureTest : public ::testing::Test
{
protected:
    RecordingCaps m_Caps;
};
} // namespace TextureTests
