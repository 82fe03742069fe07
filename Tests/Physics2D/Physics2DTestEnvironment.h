#pragma once

// The 2D physics suite runs on the engine started once for the whole process
// (every manager made from code, the null graphics device, a scripted
// clock). Each test builds its small scene and the fixture destroys every
// game object it made afterwards.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"

class Rigidbody2D;
class Collider2D;
class Transform;

namespace Physics2DTests
{
// The scripted clock the time manager reads, in seconds.
void AdvanceClock(double seconds);

// Adds the named component as a script's AddComponent does.
Ardyn::Component* AddComponentForTest(Ardyn::GameObject& gameObject, const char* className);

class Physics2DTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform at the position and the named
    // components (null-terminated).
    Ardyn::GameObject& Make(const char* name, const Vector3f& position, const char* component, ...)
        __attribute__((sentinel));
    Ardyn::GameObject& MakeEmpty(const char* name, const Vector3f& position)
    {
        return Make(name, position, static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
    }
    // A component of the game object by class.
    template <class T> T& Get(Ardyn::GameObject& gameObject)
    {
        T* component = gameObject.QueryComponent<T>();
        EXPECT_NE(component, nullptr);
        return *component;
    }
    Transform& TransformOf(Ardyn::GameObject& gameObject) { return *gameObject.GetTransform(); }
    // One fixed step of the 2D world, as the player loop runs it.
    void Step(int count = 1);

private:
    std::vector<int> m_Created;
};
} // namespace Physics2DTests
