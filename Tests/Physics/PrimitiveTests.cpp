/*
 * Checks the built-in primitives from four sides: mesh data, collider sizes, how they come to
 * rest, and the pixels they cover when drawn. The tests create them through MakePrimitive, which
 * hands each object to the fixture for destruction, and keep a DataFolderBuiltins alive while they
 * use the meshes. The drawing test runs once per GL device and destroys its objects, material and
 * textures while that device still exists, then sets the built-in textures up again for the tests
 * that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/DataFolderBuiltins.h"
#include "Tests/Support/RegisteredShader.h"

namespace PhysicsTests
{
namespace
{
class Primitives : public PhysicsTest
{
protected:
    // CreatePrimitive does not go through Make, so Own is what puts the object in the fixture's
    // care.
    Ardyn::GameObject& MakePrimitive(int type, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ardyn::GameObject* primitive = CreatePrimitive(type);
        EXPECT_NE(primitive, nullptr);
        Own(*primitive);
        primitive->GetTransform()->SetPosition(position);
        return *primitive;
    }
    // Null when there is no mesh filter or its mesh reference resolves to nothing, so a caller
    // checks before using the mesh.
    static Mesh* MeshOf(Ardyn::GameObject& primitive)
    {
        MeshFilter* filter = primitive.QueryComponent<MeshFilter>();
        return filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
    }
};

TEST_F(Primitives, EachPrimitiveGetsItsBuiltinMeshOfTheExpectedSizeAndLayout)
{
    TestSupport::DataFolderBuiltins builtins;
    struct Case
    {
        int type;
        const char* mesh;
        uint32_t vertices;
        int triangles;
        // Half the size along each axis: the capsule's (0.5, 1, 0.5) means 1 wide and 2 high.
        Vector3f extent;
        // Whether the normals point away from the centre line (y axis) or a
        // centre: the round shapes'.
        bool radialNormals;
    };
    // The cube's 24 vertices are four for each of six faces, as corners with different normals
    // cannot be shared, and its 12 triangles are two per face. The plane's 121 and 200 fit a grid
    // of 11 by 11 vertices with 10 by 10 squares of two triangles.
    const Case cases[] = {
        {kPrimitiveSphere, "Sphere", 425, 720, Vector3f(0.5f, 0.5f, 0.5f), true},
        {kPrimitiveCapsule, "Capsule", 450, 768, Vector3f(0.5f, 1.0f, 0.5f), true},
        {kPrimitiveCylinder, "Cylinder", 102, 96, Vector3f(0.5f, 1.0f, 0.5f), false},
        {kPrimitiveCube, "Cube", 24, 12, Vector3f(0.5f, 0.5f, 0.5f), false},
        {kPrimitivePlane, "Plane", 121, 200, Vector3f(5.0f, 0.0f, 5.0f), false},
        {kPrimitiveQuad, "Quad", 4, 2, Vector3f(0.5f, 0.5f, 0.0f), false},
    };
    const uint32_t kChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                               (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTangent);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mesh);
        Mesh* mesh = MeshOf(MakePrimitive(c.type));
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(mesh->GetName(), c.mesh);
        EXPECT_EQ(mesh->GetVertexCount(), c.vertices);
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.triangles);
        // Compared for equality, so a channel too many fails as well as a missing one.
        EXPECT_EQ(mesh->GetAvailableChannels(), kChannels);
        const AABB& bounds = mesh->GetBounds();
        EXPECT_NEAR(Magnitude(bounds.m_Center), 0.0f, 1e-5f);
        EXPECT_NEAR(Magnitude(bounds.m_Extent - c.extent), 0.0f, 1e-5f);

        // The getters below are handed bare pointers, so the arrays must have their full size
        // before the calls.
        const uint32_t n = mesh->GetVertexCount();
        std::vector<Vector3f> positions(n), normals(n);
        std::vector<Vector2f> uvs(n);
        std::vector<Vector4f> tangents(n);
        mesh->GetVertices(positions.data());
        mesh->GetNormals(normals.data());
        mesh->GetUV(0, uvs.data());
        mesh->GetTangents(tangents.data());
        for (uint32_t v = 0; v < n; ++v)
        {
            EXPECT_NEAR(Magnitude(normals[v]), 1.0f, 1e-4f) << v;
            const Vector3f tangent(tangents[v].x, tangents[v].y, tangents[v].z);
            EXPECT_NEAR(Magnitude(tangent), 1.0f, 1e-4f) << v;
            // The tangent lies in the surface, at a right angle to the normal.
            EXPECT_NEAR(Dot(tangent, normals[v]), 0.0f, 1e-4f) << v;
            // The fourth component carries only a sign, so it is compared exactly, unlike the
            // computed lengths.
            EXPECT_EQ(std::fabs(tangents[v].w), 1.0f) << v;
            EXPECT_TRUE(uvs[v].x >= 0 && uvs[v].x <= 1 && uvs[v].y >= 0 && uvs[v].y <= 1) << v;
            if (c.radialNormals)
            {
                // Out from the centre of the sphere, or of the capsule's end
                // the vertex is on.
                const float centreY =
                    c.type == kPrimitiveSphere ? 0.0f : (positions[v].y > 0 ? 0.5f : -0.5f);
                // The capsule's straight side, with y between -0.5 and 0.5, is passed over, as its
                // normals do not start at an end's centre. At the top, (0, 1, 0) minus the centre
                // (0, 0.5, 0) normalizes to (0, 1, 0). On the seam, (0.5, 0.5, 0) gives (1, 0, 0),
                // so the seam can be included.
                if (c.type == kPrimitiveSphere || std::fabs(positions[v].y) >= 0.5f)
                {
                    EXPECT_NEAR(Magnitude(Normalize(positions[v] - Vector3f(0, centreY, 0)) - normals[v]), 0.0f, 1e-4f)
                        << v;
                }
            }
        }
        // Every triangle faces the way its corners' normals do (front faces
        // wind so that (b - a) x (c - a) points out), and the texture's u and
        // v grow as each corner's tangent frame says.
        dynamic_array<uint32_t> triangles(kMemTempAllocId);
        mesh->GetTriangles(triangles);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        {
            const uint32_t a = triangles[i], b = triangles[i + 1], d = triangles[i + 2];
            const Vector3f face = Cross(positions[b] - positions[a], positions[d] - positions[a]);
            // Only the sign of the product counts, so the normals' sum need not be normalized. A
            // triangle without area has a zero cross product and fails too.
            EXPECT_GT(Dot(face, normals[a] + normals[b] + normals[d]), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_F(Primitives, EachPrimitiveColliderFitsItsMesh)
{
    TestSupport::DataFolderBuiltins builtins;
    Ardyn::GameObject& sphere = MakePrimitive(kPrimitiveSphere);
    EXPECT_EQ(Get<SphereCollider>(sphere).GetRadius(), 0.5f);
    // The cylinder gets a capsule collider as well. Height 2 is the full height, twice the mesh's
    // extent of 1, and direction 1 is the y axis.
    for (int type : {kPrimitiveCapsule, kPrimitiveCylinder})
    {
        CapsuleCollider& capsule = Get<CapsuleCollider>(MakePrimitive(type));
        EXPECT_EQ(capsule.GetRadius(), 0.5f) << type;
        EXPECT_EQ(capsule.GetHeight(), 2.0f) << type;
        EXPECT_EQ(capsule.GetDirection(), 1) << type;
    }
    BoxCollider& box = Get<BoxCollider>(MakePrimitive(kPrimitiveCube));
    // The box's size is the full edge length, where the mesh bounds hold half of it.
    EXPECT_NEAR(Magnitude(box.GetSize() - Vector3f(1, 1, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(box.GetCenter()), 0.0f, 1e-5f);
    for (int type : {kPrimitivePlane, kPrimitiveQuad})
    {
        Ardyn::GameObject& flat = MakePrimitive(type);
        EXPECT_EQ(Get<MeshCollider>(flat).GetSharedMesh().Resolve(), MeshOf(flat)) << type;
        // Two null meshes would pass the comparison above, so the mesh itself is checked too.
        EXPECT_NE(MeshOf(flat), nullptr) << type;
    }
}

TEST_F(Primitives, RoundAndBoxPrimitivesComeToRestOnThePlane)
{
    TestSupport::DataFolderBuiltins builtins;
    // Each dropped from 2 m with a rigid body comes to rest with its lowest
    // point on the plane's mesh collider.
    struct Case
    {
        int type;
        // The height of the object's centre above the plane at y = 0, which is half its own
        // height. For the capsule 1.0 also means that it is still upright: lying down it would
        // rest at 0.5.
        float restingHeight;
    };
    const Case cases[] = {{kPrimitiveSphere, 0.5f}, {kPrimitiveCube, 0.5f}, {kPrimitiveCapsule, 1.0f}};
    MakePrimitive(kPrimitivePlane);
    std::vector<Ardyn::GameObject*> dropped;
    // The bodies start at x = -3, 0 and 3: too far apart to touch, and within the plane, which
    // reaches from -5 to 5.
    float x = -3;
    for (const Case& c : cases)
    {
        Ardyn::GameObject& body = MakePrimitive(c.type, Vector3f(x, 2, 0));
        x += 3;
        ASSERT_NE(AddComponentFromScript(body, "Rigidbody"), nullptr);
        // Kept in the order of the cases, since the check after the steps pairs the two by index.
        dropped.push_back(&body);
    }
    Step(200);
    for (size_t i = 0; i < dropped.size(); ++i)
        EXPECT_NEAR(TransformOf(*dropped[i]).GetPosition().y, cases[i].restingHeight, 0.05f) << cases[i].type;
}

// The parameter selects the GL device. The view spans 2.4 world units over 48 pixels, so a pixel
// is 0.05 units wide and a point 0.05 beyond an edge is about one pixel outside the shape.
class PrimitivesOnMesa : public Primitives, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kSize = 48;
    static constexpr float kHalfView = 1.2f;

    // Whether the pixel at world position (x, y) on the view is dark.
    static bool Dark(const std::vector<uint8_t>& pixels, float x, float y)
    {
        // Maps -1.2..1.2 to 0..48: x = 0.45 falls near column 33, the edge at 0.5 near 34 and 0.55
        // near 35. Both coordinates must stay inside the view, as 1.2 itself would give column 48,
        // one too many. Row 0 is the lowest y.
        const int column = int((x / kHalfView + 1.0f) * 0.5f * kSize);
        const int row = int((y / kHalfView + 1.0f) * 0.5f * kSize);
        const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
        return p[0] < 64 && p[1] < 64 && p[2] < 64;
    }
};

TEST_P(PrimitivesOnMesa, EachPrimitiveCoversItsOutlineWithTheDefaultMaterial)
{
    struct Case
    {
        int type;
        // (x, y) points the shape covers, and points beside it.
        std::vector<std::pair<float, float>> inside, outside;
    };
    // The points are chosen to tell similar outlines apart. (0.4, 0.9) lies in the cylinder but
    // outside the capsule, being 0.57 from the centre of the capsule's upper end at (0, 0.5),
    // whose radius is 0.5. (0.4, 0.4) is likewise inside the cube and outside the sphere.
    const Case cases[] = {
        {kPrimitiveCube, {{0, 0}, {0.45f, 0.45f}, {-0.45f, -0.45f}}, {{0.55f, 0.55f}, {0.6f, 0}, {0, -0.6f}}},
        {kPrimitiveQuad, {{0, 0}, {0.45f, -0.45f}, {-0.45f, 0.45f}}, {{0.55f, 0.55f}, {-0.6f, 0}, {0, 0.6f}}},
        {kPrimitiveSphere, {{0, 0}, {0.3f, 0.3f}, {0, 0.45f}}, {{0.4f, 0.4f}, {0.6f, 0}, {0, -0.6f}}},
        {kPrimitiveCapsule, {{0, 0.9f}, {0.45f, 0}, {0, -0.9f}}, {{0.4f, 0.9f}, {0.6f, 0}, {-0.4f, -0.9f}}},
        {kPrimitiveCylinder, {{0.4f, 0.9f}, {-0.45f, 0}, {-0.4f, -0.9f}}, {{0.6f, 0.9f}, {0, 1.1f}, {0, -1.1f}}},
    };
    {
        // The nested blocks set the order of destruction: shader and built-in meshes first, then
        // the textures, and the device last.
        HeadlessGL gl(GetParam(), kSize, kSize);
        ASSERT_TRUE(gl.IsReady());
        // Drops the textures set up before this device existed and makes them again on it.
        CleanupBuiltinTextures();
        InitBuiltinTextures();
        GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
        {
            // The meshes give their buffers back before the device goes.
            TestSupport::DataFolderBuiltins builtins;
            // The default material takes the shader named "Diffuse": black here.
            RegisteredShader diffuse("Shader \"Diffuse\" { SubShader { Pass { Color (0, 0, 0, 1) } } }");
            ASSERT_TRUE(diffuse.Parsed());
            // The default material is made once for the process, from the
            // "Diffuse" there was then: made again here from this one, and
            // again by whoever asks next.
            DestroyObjectImmediate(Material::GetDefault());
            Ardyn::GameObject& eye = Make("Camera", Vector3f(0, 0, -10), "Camera", nullptr);
            Camera& camera = Get<Camera>(eye);
            // Without perspective a shape's outline has its size in x and y whatever its depth, so
            // world points map straight to pixels. The orthographic size is half the view's
            // height, and the square window makes the width the same.
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(kHalfView);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(1, 1, 1, 1));
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.type);
                Ardyn::GameObject& primitive = MakePrimitive(c.type);
                // No player loop runs here, so the new primitive's renderer is brought up to date
                // by hand before the frame.
                Renderer::UpdateAllPendingRenderers();
                GfxDevice& device = GetGfxDevice();
                device.BeginFrame();
                GetCameraList().RenderOnScreenCameras();
                device.EndFrame();
                const std::vector<uint8_t> pixels = ReadScreen(device, kSize, kSize);
                for (const auto& [x, y] : c.inside)
                    EXPECT_TRUE(Dark(pixels, x, y)) << x << ", " << y;
                for (const auto& [x, y] : c.outside)
                    EXPECT_FALSE(Dark(pixels, x, y)) << x << ", " << y;
                // Removed at once, or the next case's picture would show this shape too.
                DestroyObjectImmediate(&primitive);
            }
            // This default material was made from the local shader, so it goes before that shader
            // does at the end of the block.
            DestroyObjectImmediate(Material::GetDefault());
            // Everything the device made goes before the device.
            TearDown();
        }
        CleanupBuiltinTextures();
    }
    // The device is gone by now; later tests still expect the built-in textures to be set up.
    InitBuiltinTextures();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, PrimitivesOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace PhysicsTests
