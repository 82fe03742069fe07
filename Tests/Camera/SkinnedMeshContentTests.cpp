/*
 * Checks that JSON descriptions of skinned and plain meshes are turned into the right mesh data,
 * and that malformed ones are refused with an exact message. The fixture makes a small transform
 * hierarchy and an empty mesh for each test; Build parses a description and hands it to the
 * skinned mesh builder with a lookup that resolves ids to those two objects. Plain meshes go
 * straight to BuildMeshContent, which takes no lookup. Accepted descriptions are checked by
 * reading the mesh back, refused ones by their message and by the mesh still having no vertices.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tools/ContentBuilder/AnimationContent.h"

namespace CameraTests
{
namespace
{
// A root at (1, 0, 0) turned a quarter about z, with Arm at (0, 2, 0) below it
// and Hand at (0, 1, 0) below Arm.
class SkinnedMeshContentTest : public CameraTest
{
protected:
    void SetUp() override
    {
        m_Root = CreateGameObject("Root", "Transform", nullptr);
        Ardyn::GameObject* arm = CreateGameObject("Arm", "Transform", nullptr);
        Ardyn::GameObject* hand = CreateGameObject("Hand", "Transform", nullptr);
        arm->GetTransform()->SetParent(m_Root->GetTransform());
        hand->GetTransform()->SetParent(arm->GetTransform());
        // Local values are set after the parenting, so they are measured from the final parents
        // whatever SetParent does to a transform. In the root's space Arm ends at (0, 2, 0) and
        // Hand at (0, 2 + 1, 0) = (0, 3, 0).
        m_Root->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
        // The quaternion is (x, y, z, w) with sin 45° and cos 45° in z and w, which is a turn of
        // 90° about z.
        m_Root->GetTransform()->SetLocalRotation(Quaternionf(0, 0, 0.70710678f, 0.70710678f));
        arm->GetTransform()->SetLocalPosition(Vector3f(0, 2, 0));
        hand->GetTransform()->SetLocalPosition(Vector3f(0, 1, 0));
        Object* mesh = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        // A mesh made by class ID is Reset before anything else uses it; the meshes made inside
        // the tests below follow the same two steps.
        mesh->Reset();
        m_Mesh = static_cast<Mesh*>(mesh);
    }
    // The fixture's own objects go first, then the base class tears down. Only the root is
    // destroyed by name, as Arm and Hand hang below it.
    void TearDown() override
    {
        DestroyObjectImmediate(m_Mesh);
        DestroyObjectImmediate(m_Root);
        CameraTest::TearDown();
    }

    // Returns the builder's verdict and leaves its message in error. The description must be
    // well-formed JSON, because parse throws on a syntax error; the refusal cases therefore test
    // the shape of the data, not its syntax.
    bool Build(const char* description, std::string& error)
    {
        const ContentObjectLookup lookup = [this](const std::string& id) -> Object* {
            // Both ids resolve to real objects, but "mesh" is not a game object, which lets a test
            // give a root that is found and yet of the wrong kind. Any other id resolves to null.
            return id == "root" ? static_cast<Object*>(m_Root) : id == "mesh" ? static_cast<Object*>(m_Mesh) : nullptr;
        };
        return BuildSkinnedMeshContent(*m_Mesh, nlohmann::json::parse(description), lookup, error);
    }

    Ardyn::GameObject* m_Root = nullptr;
    Mesh* m_Mesh = nullptr;
};

// Bones are paths below the root, and each weight is [index into bones, weight]. The first vertex
// follows Arm alone, the second is a quarter Arm and three quarters Hand, and the third follows
// Hand alone.
const char kTriangle[] = R"({"root": "root", "bones": ["Arm", "Arm/Hand"],
    "vertices": [[0, 2, 0], [0, 3, 0], [1, 2, 0]],
    "colors": [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 128]],
    "triangles": [0, 1, 2],
    "weights": [[[0, 1]], [[0, 0.25], [1, 0.75]], [[1, 1]]]})";

TEST_F(SkinnedMeshContentTest, BonesAreAvatarNodesWithBindPosesRelativeToTheRoot)
{
    std::string error;
    // Fatal on failure, since the checks below index into the mesh's arrays.
    ASSERT_TRUE(Build(kTriangle, error)) << error;
    ASSERT_EQ(m_Mesh->GetVertexCount(), 3u);
    // The hashes are the avatar's node IDs: the paths' hashes.
    ASSERT_EQ(m_Mesh->GetBoneNameHashes().size(), 2u);
    EXPECT_EQ(m_Mesh->GetBoneNameHashes()[0], movanta::NameToID("Arm"));
    EXPECT_EQ(m_Mesh->GetBoneNameHashes()[1], movanta::NameToID("Arm/Hand"));
    // A bind pose takes a point of the root's space into its bone's: the
    // root's own place and turn do not enter.
    ASSERT_EQ(m_Mesh->GetBindposes().size(), 2u);
    // Each bone's own position in the root's space must land on that bone's origin. In the world
    // Arm stands at (1, 0, 0) + (-2, 0, 0) = (-1, 0, 0), so a bind pose built from world matrices
    // alone would not bring (0, 2, 0) to zero.
    const Vector3f atArm = m_Mesh->GetBindposes()[0].MultiplyPoint3(Vector3f(0, 2, 0));
    const Vector3f atHand = m_Mesh->GetBindposes()[1].MultiplyPoint3(Vector3f(0, 3, 0));
    for (const Vector3f& p : {atArm, atHand})
    {
        EXPECT_NEAR(p.x, 0, 1e-6f);
        EXPECT_NEAR(p.y, 0, 1e-6f);
        EXPECT_NEAR(p.z, 0, 1e-6f);
    }
    const dynamic_array<BoneInfluence>& weights = m_Mesh->GetBoneWeights();
    ASSERT_EQ(weights.size(), 3u);
    // Influences keep the order of the description: [0, 0.25] fills slot 0 and [1, 0.75] slot 1.
    EXPECT_EQ(weights[1].boneIndex[0], 0);
    EXPECT_EQ(weights[1].boneIndex[1], 1);
    EXPECT_FLOAT_EQ(weights[1].weight[1], 0.75f);
    EXPECT_EQ(weights[2].boneIndex[0], 1);
    ColorRGBA32 colours[3];
    // Fills the caller's array, which has to hold one entry per vertex; the count of 3 was
    // asserted above.
    m_Mesh->GetColors32(colours);
    EXPECT_EQ(colours[2].b, 255);
    EXPECT_EQ(colours[2].a, 128);
    // The extent is half the size: y runs from 2 to 3, giving 0.5.
    EXPECT_FLOAT_EQ(m_Mesh->GetBounds().m_Extent.y, 0.5f);
}

TEST_F(SkinnedMeshContentTest, DescriptionsOfTheWrongShapeAreRefusedWithTheirError)
{
    // Messages are compared whole, so a change of wording in the builder must be repeated here.
    // Several rows sit just past a limit: bone index 1 or -1 with a single bone, colour 256,
    // vertex index 1 with a single vertex. The first two rows also have empty vertex lists, yet
    // expect the complaint about the root or the bone.
    const struct
    {
        const char* description;
        const char* error;
    } cases[] = {
        {R"({"root": "mesh", "bones": ["Arm"], "vertices": [], "triangles": [], "weights": []})",
         "a skinned mesh's \"root\" names no game object of the content with a transform"},
        {R"({"root": "root", "bones": ["Leg"], "vertices": [], "triangles": [], "weights": []})",
         "a skinned mesh's bone \"Leg\" names no transform below its root"},
        {R"({"root": "root", "bones": [], "vertices": [], "triangles": [], "weights": []})",
         "a skinned mesh needs lists of \"bones\", \"vertices\", \"triangles\" and \"weights\""},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0]], "triangles": [], "weights": [[[0, 1]]]})",
         "a skinned mesh's vertices are [x, y, z]"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [], "weights": []})",
         "a skinned mesh has one weight list (and one colour and normal, when given) per vertex"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [], "weights": [[[0, 1]]],
             "normals": [[0, 0, 1], [0, 0, 1]]})",
         "a skinned mesh has one weight list (and one colour and normal, when given) per vertex"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [], "weights": [[[1, 1]]]})",
         "a skinned mesh's weight is [bone index, weight] with a bone of its list"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [], "weights": [[[-1, 1]]]})",
         "a skinned mesh's weight is [bone index, weight] with a bone of its list"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [], "weights": [[[0, 1]]],
             "colors": [[0, 0, 256, 0]]})",
         "a skinned mesh's colours are [r, g, b, a] from 0 to 255"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [0, 0, 1],
             "weights": [[[0, 1]]]})",
         "a skinned mesh's triangles name its vertices"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [0, 0],
             "weights": [[[0, 1]]]})",
         "a skinned mesh's triangles come in threes"},
        {R"({"root": "root", "bones": ["Arm"], "vertices": [[0, 0, 0]], "triangles": [], "weights": [[[0, 1]]],
             "tangents": []})",
         "unknown entry 'tangents' of a skinned mesh"},
    };
    // The checks are non-fatal, so one failing row does not hide the rest.
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(c.description, error)) << c.description;
        EXPECT_EQ(error, c.error) << c.description;
        // All rows share one mesh, so a refused description that left vertices behind would fail
        // here and could fail the later rows too.
        EXPECT_EQ(m_Mesh->GetVertexCount(), 0u) << c.description;
    }
}
// A plain mesh (no bones): a quad whose corners carry a gradient's colours.
TEST_F(SkinnedMeshContentTest, APlainMeshKeepsItsVerticesColoursAndTriangles)
{
    std::string error;
    ASSERT_TRUE(BuildMeshContent(*m_Mesh, nlohmann::json::parse(R"({
        "vertices": [[-2, -1, 0], [-2, 1, 0], [2, 1, 0], [2, -1, 0]],
        "colors": [[201, 236, 255, 255], [91, 184, 245, 255], [91, 184, 245, 255], [201, 236, 255, 255]],
        "triangles": [0, 1, 2, 0, 2, 3]})"),
                                 error))
        << error;
    ASSERT_EQ(m_Mesh->GetVertexCount(), 4u);
    ColorRGBA32 colours[4];
    m_Mesh->GetColors32(colours);
    EXPECT_EQ(colours[0], ColorRGBA32(201, 236, 255, 255));
    EXPECT_EQ(colours[1], ColorRGBA32(91, 184, 245, 255));
    ASSERT_EQ(m_Mesh->GetSubMeshCount(), 1);
    dynamic_array<uint32_t> indices;
    // Submesh 0 holds both triangles, with the indices in the order described.
    m_Mesh->GetIndices(0, indices);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(m_Mesh->GetBoneNameHashes().empty());
    // x runs from -2 to 2 and y from -1 to 1, so the half sizes are 2 and 1.
    EXPECT_FLOAT_EQ(m_Mesh->GetBounds().m_Extent.x, 2.0f);
    EXPECT_FLOAT_EQ(m_Mesh->GetBounds().m_Extent.y, 1.0f);
    // The channel number is a bit position in the mask, so zero means that the mesh has no normals
    // at all, not that they are zero vectors.
    EXPECT_EQ(m_Mesh->GetAvailableChannels() & (1u << kShaderChannelNormal), 0u) << "a mesh described without normals has none";

    // Normals, when given, one per vertex.
    Object* lit = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    lit->Reset();
    Mesh& litMesh = *static_cast<Mesh*>(lit);
    // EXPECT rather than ASSERT, because a fatal failure would return before lit is destroyed
    // below.
    EXPECT_TRUE(BuildMeshContent(litMesh, nlohmann::json::parse(R"({
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "normals": [[0, 0, -1], [0, 0, -1], [0, 0.6, -0.8]],
        "triangles": [0, 2, 1]})"),
                                 error))
        << error;
    EXPECT_NE(litMesh.GetAvailableChannels() & (1u << kShaderChannelNormal), 0u);
    Vector3f normal[3] = {};
    // The array holds exactly three normals, so it is filled only when the count matches.
    // Otherwise it stays zero and the comparison below reports the failure.
    if (litMesh.GetVertexCount() == 3)
        litMesh.GetNormals(normal);
    // The sloped normal already has unit length: 0.36 + 0.64 = 1.
    EXPECT_EQ(normal[2], Vector3f(0, 0.6f, -0.8f));
    DestroyObjectImmediate(lit);

    // "bones" is refused here even as an empty list, though a skinned mesh requires it.
    const struct
    {
        const char* description;
        const char* error;
    } cases[] = {
        {R"({"vertices": [], "triangles": []})", "a mesh needs lists of \"vertices\" and \"triangles\""},
        {R"({"vertices": [[0, 0]], "triangles": []})", "a mesh's vertices are [x, y, z]"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [], "colors": [[0, 0, 0, 0], [0, 0, 0, 0]]})",
         "a mesh has one colour per vertex, when colours are given"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [], "colors": [[0, 0, 0]]})",
         "a mesh's colours are [r, g, b, a] from 0 to 255"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "a mesh's triangles name its vertices"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [0]})", "a mesh's triangles come in threes"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [], "normals": [[0, 0, 1], [0, 0, 1]]})",
         "a mesh has one normal per vertex, when normals are given"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [], "normals": [[0, 1]]})",
         "a mesh's normal's vertices are [x, y, z]"},
        {R"({"vertices": [[0, 0, 0]], "triangles": [], "bones": []})", "unknown entry 'bones' of a mesh"},
    };
    for (const auto& c : cases)
    {
        // Each row gets its own mesh, as m_Mesh already holds the quad and could not show a vertex
        // count of zero.
        Object* fresh = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        fresh->Reset();
        Mesh& mesh = *static_cast<Mesh*>(fresh);
        std::string refused;
        EXPECT_FALSE(BuildMeshContent(mesh, nlohmann::json::parse(c.description), refused)) << c.description;
        EXPECT_EQ(refused, c.error) << c.description;
        // Holds even where the vertices themselves are valid and only a later entry, such as the
        // normals, is wrong.
        EXPECT_EQ(mesh.GetVertexCount(), 0u) << c.description;
        DestroyObjectImmediate(fresh);
    }
}
} // namespace
} // namespace CameraTests
