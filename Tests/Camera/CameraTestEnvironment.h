#pragma once

// The camera suite runs the engine without the managed runtime: the build's
// classes (cameras, graphics settings and the camera list among them), the
// global managers and a scripted clock. Fixtures make game objects with
// cameras and destroy them afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Tests/Support/DataFolderBuiltins.h"

class Light;
class Material;
class Mesh;
class MeshRenderer;
struct CullOutput;

namespace Ardyn
{
class GameObject;
}

namespace CameraTests
{
using TestSupport::DataFolderBuiltins;

class CameraTest : public ::testing::Test
{
protected:
    ~CameraTest() override;
    void TearDown() override;

    // What a test opens on Mesa (its device above all) is kept until the
    // fixture goes, after TearDown has destroyed the test's objects and
    // assets: as in the player, the device outlives everything made on it,
    // so each thing frees its GL objects through the device that made them.
    template <class T, class... Args>
    T& Open(Args&&... args)
    {
        std::shared_ptr<T> opened = std::make_shared<T>(std::forward<Args>(args)...);
        m_Opened.push_back(opened);
        return *opened;
    }
    // Closes what Open made, the last opened first.
    void CloseOpened()
    {
        while (!m_Opened.empty())
            m_Opened.pop_back();
    }

    // An active game object at the position with a camera (added through
    // the engine's component path, so it is reset and enlisted).
    Camera& MakeCamera(const char* name, const Vector3f& position = Vector3f(0, 0, 0));
    Ardyn::GameObject& MakeGameObject(const char* name);
    // An active game object at the position, on the layer, with a mesh
    // renderer that has taken its place in the renderer scene.
    MeshRenderer& MakeRenderer(const char* name, const Vector3f& position = Vector3f(0, 0, 0), int layer = 0);
    // An active game object at the position whose mesh filter holds the mesh
    // (none when null) and whose renderer draws it with the material, in the
    // renderer scene.
    MeshRenderer& MakeMeshRenderer(const char* name, const Vector3f& position, const Mesh* mesh, Material& material);
    // An active game object at the position and rotation with an enlisted
    // light of the type (0 spot, 1 directional, 2 point, 3 area).
    Light& MakeLight(const char* name, int type, const Vector3f& position = Vector3f(0, 0, 0),
                     const Quaternionf& rotation = Quaternionf(0, 0, 0, 1));
    // An orthographic camera of size 3 at (0, 10, 0) looking down, clearing
    // to blue.
    Camera& MakeTopCamera();
    // A directional light at (0, 10, 0) travelling along (1, -1, 0) / sqrt 2:
    // first turned down about X, then 45 degrees about Z.
    Light& MakeSlantedSun();
    // Whether the cull gave the renderer a visible node.
    static bool IsDrawn(const CullOutput& results, const MeshRenderer& renderer);

    std::vector<int> m_Created;
    std::vector<std::shared_ptr<void>> m_Opened;
};
} // namespace CameraTests
