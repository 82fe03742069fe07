#pragma once

// The terrain suite runs on the engine started once for the whole process
// (every manager made from code, the null graphics device, a scripted
// clock). Each test builds its small scene; the fixture destroys every game
// object it made afterwards and puts the manager's settings back.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"

class TerrainData;
class Texture2D;
class Transform;

namespace TerrainTests
{
class TerrainTest : public ::testing::Test
{
public:
    void TearDown() override;

    // An active game object with a transform at the position and the named
    // components (null-terminated), added as a script's AddComponent does.
    Ardyn::GameObject& Make(const char* name, const Vector3f& position, const char* component, ...)
        __attribute__((sentinel));
    Ardyn::GameObject& MakeEmpty(const char* name, const Vector3f& position)
    {
        return Make(name, position, static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
    }
    template <class T> T& Get(Ardyn::GameObject& gameObject)
    {
        T* component = gameObject.QueryComponent<T>();
        EXPECT_NE(component, nullptr);
        return *component;
    }
    Transform& TransformOf(Ardyn::GameObject& gameObject) { return *gameObject.GetTransform(); }
    // Fixed steps of the scene, as the player loop runs them.
    void Step(int count = 1);
    // Keeps an object made by the test for the clean-up.
    void Own(const Object& object) { m_Created.push_back(object.GetInstanceID()); }
    // A new terrain data asset, destroyed after the test.
    TerrainData& MakeTerrainData();
    // A new 4 x 4 RGBA texture (a detail prototype's), destroyed after the
    // test.
    Texture2D& MakeDetailTexture();
    // A new object of the class made from code (reset), destroyed after the
    // test.
    Object& MakeObject(int classID);
    template <class T> T& MakeObject() { return static_cast<T&>(MakeObject(T::kClassID)); }

private:
    std::vector<int> m_Created;
};
} // namespace TerrainTests
