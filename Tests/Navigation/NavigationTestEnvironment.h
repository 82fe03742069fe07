#pragma once

// The navigation suite runs on the engine started once for the process; the
// tests register the classes outside the build's class list (the mesh asset
// and the agent), bake their meshes with the fixture baker and step frames
// with the scripted clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Tools/NavMeshBaker/NavMeshBaker.h"

class NavMesh;
class NavMeshAgent;

namespace NavigationTests
{
class NavigationTest : public ::testing::Test
{
public:
    void TearDown() override;

    // A NavMesh asset holding the set; created, not yet handed to the scene.
    NavMesh& MakeNavMesh(const std::vector<uint8_t>& set);
    // The scene's settings point at the mesh and load: the crowd starts.
    void LoadScene(NavMesh* navMesh);
    // A 20 x 20 floor from (0, 0, 0), optionally with a wall across x = 10
    // from z = 0 to 14, baked in one tile or in tiles of tileSize.
    static std::vector<uint8_t> BakeFloor(bool wall = false, float tileSize = 0.0f, uint32_t tileFlags = 0);

    Ardyn::GameObject& MakeAgent(const Vector3f& position);
    // A game object at position with the component (none for null).
    Ardyn::GameObject& MakeObject(const char* name, const char* component, const Vector3f& position);
    // One frame of dt seconds: time, then the navigation step.
    void Frame(float dt);
    void Own(const Object& object) { m_Created.push_back(object.GetInstanceID()); }

private:
    std::vector<int> m_Created;
};
} // namespace NavigationTests
