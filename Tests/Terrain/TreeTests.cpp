/*
 * Checks how terrain tree data becomes drawable records and how a placed tree receives wind. The
 * prototype tests build a prefab from a mesh of known bounds and a renderer with one material,
 * enter it in the tree database by instance ID, call RefreshPrototypes and read the derived
 * records. The refresh has to come between editing the prototypes and reading the records. The
 * wind test takes another route: it registers a zone, calls a Tree component's render callback by
 * hand and reads the resulting vector from the renderer's property block.
 */
#include <cmath>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/WindZones.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
class TreeTest : public TerrainTest
{
protected:
    // Takes the fixed-function passes of the test shaders.
    CombiningGfxDevice m_Device;


    // Bounds are given as centre and extents: a centre y of 2 with an extent of 3 reaches from -1
    // to 5. They are set after Reset, so resetting cannot put other values in their place.
    Mesh& MakeMesh(const AABB& bounds)
    {
        auto* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject,
                                                                     kCreateObjectDefault));
        mesh->Reset();
        Own(*mesh);
        mesh->SetBounds(bounds);
        return *mesh;
    }
    // A prefab with a mesh of those bounds and one material of the shader.
    Ardyn::GameObject& MakePrefab(const AABB& bounds, Shader* shader, Material** material = nullptr)
    {
        Ardyn::GameObject& prefab = Make("Tree", Vector3f(0, 0, 0), "MeshFilter", "MeshRenderer",
                                         static_cast<const char*>(nullptr));
        Get<MeshFilter>(prefab).SetSharedMesh(PPtr<Mesh>::FromInstanceID(MakeMesh(bounds).GetInstanceID()));
        Material* made = Material::CreateMaterial(shader, 0);
        Own(*made);
        auto& renderer = Get<MeshRenderer>(prefab);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(made->GetInstanceID()));
        if (material != nullptr)
            *material = made;
        return prefab;
    }
};

const char* const kBillboardShader = "Shader \"Tests/TreeBillboard\" { SubShader { Pass { Color (1, 1, 1, 1) } } }";
// Both properties have values that differ from the plain shader's results, and the dependency
// names the billboard shader, so what a record holds can be traced back to this text.
const char* const kTreeShader =
    "Shader \"Tests/Tree\" { Properties { _Color (\"Color\", Color) = (0.5, 0.25, 1, 1) "
    "_Cutoff (\"Cutoff\", Float) = 0.25 } SubShader { Pass { Color (1, 1, 1, 1) } } Dependency \"BillboardShader\" = "
    "\"Tests/TreeBillboard\" }";
const char* const kPlainShader = "Shader \"Tests/PlainTree\" { SubShader { Pass { Color (1, 1, 1, 1) } } }";

// Three prototypes make 0 to 2 the valid indices. The instances with index 2 and 0 survive in
// their original order; those with 5, -1 and 5 are removed.
TEST_F(TreeTest, ValidationClampsPositionsAndRemovesBadPrototypeIndices)
{
    TerrainData& data = MakeTerrainData();
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.GetTreePrototypes().resize(3);
    const Vector3f positions[] = {{-0.5f, 0.3f, 1.7f}, {0.1f, 0.2f, 0.3f}, {0, 0, 0}, {0, 0, 0}, {0.9f, 1, 0}};
    const int indices[] = {2, 5, -1, 5, 0};
    for (int i = 0; i < 5; ++i)
    {
        TreeInstance instance;
        instance.position = positions[i];
        instance.index = indices[i];
        trees.GetInstances().push_back(instance);
    }
    CapturedLog log;
    data.CheckConsistency();
    ASSERT_EQ(trees.GetInstances().size(), 2u);
    EXPECT_EQ(trees.GetInstances()[0].position, Vector3f(0, 0.3f, 1));
    EXPECT_EQ(trees.GetInstances()[1].index, 0);
    const std::vector<std::string> lines = log.GetLines();
    std::vector<std::string> removed;
    for (const std::string& line : lines)
        if (line.find("Tree removed: invalid prototype index") != std::string::npos)
            removed.push_back(line);
    // Three instances are removed but two lines are logged, since index 5 occurs twice and is
    // reported once. The lines run in ascending index order, although 5 comes before -1 among the
    // instances.
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_NE(removed[0].find("index -1"), std::string::npos);
    EXPECT_NE(removed[1].find("index 5"), std::string::npos);
}

// The box has centre (1, 2, 0) and extents (2, 3, 1). Its height is twice the y extent, 2 * 3 = 6,
// and its top is centre plus extent, 2 + 3 = 5. The aspect ratio is width over height, 5.7 / 6 =
// 0.95.
TEST_F(TreeTest, PrototypesAreMeasuredAndTheirMaterialsCopied)
{
    RegisteredShader billboard(kBillboardShader);
    RegisteredShader shader(kTreeShader);
    ASSERT_TRUE(billboard.Parsed());
    ASSERT_TRUE(shader.Parsed());
    TerrainData& data = MakeTerrainData();
    Ardyn::GameObject& prefab = MakePrefab(AABB(Vector3f(1, 2, 0), Vector3f(2, 3, 1)), shader.Get());
    data.GetTreeDatabase().GetTreePrototypes().resize(1);
    data.GetTreeDatabase().GetTreePrototypes()[0].prefab = PPtr<Ardyn::GameObject>::FromInstanceID(prefab.GetInstanceID());
    data.GetTreeDatabase().GetTreePrototypes()[0].bendFactor = 0.5f;
    data.GetTreeDatabase().RefreshPrototypes();
    ASSERT_EQ(data.GetTreeDatabase().GetPrototypes().size(), 1u);
    const TreeDatabase::Prototype& record = data.GetTreeDatabase().GetPrototypes()[0];
    EXPECT_FLOAT_EQ(record.treeHeight, 6);
    EXPECT_FLOAT_EQ(record.treeTop, 5);
    EXPECT_FLOAT_EQ(record.treeWidth, 5.7f);
    EXPECT_FLOAT_EQ(record.treeAspectRatio, 0.95f);
    EXPECT_EQ(record.bendFactor, 0.5f);
    ASSERT_EQ(record.materials.size(), 1u);
    // One half divided by the cutoff: 0.5 / 0.25 = 2. Cutoff and colour are the shader's property
    // defaults, as the test sets neither on the material.
    EXPECT_FLOAT_EQ(record.halfOverCutoff[0], 2.0f);
    EXPECT_EQ(record.materialColors[0], ColorRGBAf(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(record.materials[0]->GetShader(), shader.Get());
    EXPECT_EQ(record.imposterMaterials[0]->GetShader(), billboard.Get());
    EXPECT_EQ(record.materials[0]->GetHideFlags(), 13);
    // Done while both shaders are still registered: they are locals that end with this body,
    // whereas the fixture outlives it.
    data.GetTreeDatabase().ClearPrototypes();
}

// The prototype's material copies may be deleted before it (the shutdown's
// last pass deletes objects by ID, whatever owns them): the prototype then
// sees none and deletes nothing twice, when refreshed or when it goes.
TEST_F(TreeTest, PrototypeMaterialsDeletedFirstAreNoneAndNotDeletedAgain)
{
    RegisteredShader billboard(kBillboardShader);
    RegisteredShader shader(kTreeShader);
    ASSERT_TRUE(shader.Parsed());
    TerrainData& data = MakeTerrainData();
    Ardyn::GameObject& prefab = MakePrefab(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)), shader.Get());
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.GetTreePrototypes().resize(1);
    trees.GetTreePrototypes()[0].prefab = PPtr<Ardyn::GameObject>::FromInstanceID(prefab.GetInstanceID());
    trees.RefreshPrototypes();
    ASSERT_EQ(trees.GetPrototypes().size(), 1u);
    Material* copy = trees.GetPrototypes()[0].materials[0];
    Material* imposter = trees.GetPrototypes()[0].imposterMaterials[0];
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(imposter, nullptr);
    // Deletes the copy without telling the database. The record's handle must then resolve to null
    // rather than keep the old address.
    DeleteObject(copy);
    EXPECT_EQ(static_cast<Material*>(trees.GetPrototypes()[0].materials[0]), nullptr);
    // The refresh starts with one copy already gone; it has to pass over that one and still build
    // a new one.
    trees.RefreshPrototypes();
    ASSERT_NE(static_cast<Material*>(trees.GetPrototypes()[0].materials[0]), nullptr);
    // Now the imposter goes and the other copy stays, so destroying the terrain data meets a pair
    // that is half deleted.
    DeleteObject(trees.GetPrototypes()[0].imposterMaterials[0]);
    DestroyObjectImmediate(&data);
}

// The three entries are a shader without a billboard dependency, a prefab with no mesh or
// renderer, and no prefab at all. Each gives one warning and still has a record at its own
// position, so positions in the two lists keep matching.
TEST_F(TreeTest, BrokenPrototypesWarnAndKeepWhatTheyHad)
{
    RegisteredShader plain(kPlainShader);
    TerrainData& data = MakeTerrainData();
    data.SetName("Forest");
    Ardyn::GameObject& plainPrefab = MakePrefab(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)), plain.Get());
    Ardyn::GameObject& bare = Make("Bare", Vector3f(0, 0, 0), static_cast<const char*>(nullptr),
                                   static_cast<const char*>(nullptr));
    auto& prototypes = data.GetTreeDatabase().GetTreePrototypes();
    prototypes.resize(3);
    prototypes[0].prefab = PPtr<Ardyn::GameObject>::FromInstanceID(plainPrefab.GetInstanceID());
    prototypes[1].prefab = PPtr<Ardyn::GameObject>::FromInstanceID(bare.GetInstanceID());
    CapturedLog log;
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(log.Count("The tree Tree must use the Nature/Soft Occlusion shader."), 1);
    EXPECT_EQ(log.Count("The tree Bare couldn't be instanced because the prefab contains no valid mesh renderer"), 1);
    EXPECT_EQ(log.Count("A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the "
                        "Forest asset"),
              1);
    const auto& records = data.GetTreeDatabase().GetPrototypes();
    // Without a billboard shader the record is complete, with its own shader.
    EXPECT_FLOAT_EQ(records[0].halfOverCutoff[0], 1.0f);
    // The plain shader declares no _Color, and the record then holds white. The 1 above is
    // likewise what a cutoff of 0.5 would give: 0.5 / 0.5.
    EXPECT_EQ(records[0].materialColors[0], ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(records[0].imposterMaterials[0]->GetShader(), plain.Get());
    EXPECT_EQ(records[1].mesh.GetWord(), 0u);
    EXPECT_EQ(records[1].treeHeight, 1.0f);
    EXPECT_EQ(records[2].prefab.GetWord(), 0u);
    data.GetTreeDatabase().ClearPrototypes();
}

// The vector holds the wind's force in x, y and z and its turbulence in w. A main wind of 2 along
// world +x with turbulence 0.5 is (2, 0, 0, 0.5) for an unturned tree; turning the tree changes
// the direction but not w.
TEST_F(TreeTest, ATreeGetsTheWindTurnedIntoItsOwnSpace)
{
    Ardyn::GameObject& zoneObject = Make("Wind", Vector3f(0, 0, 0), static_cast<const char*>(nullptr),
                                         static_cast<const char*>(nullptr));
    // The zone blows along +x (its forward axis turned 90 degrees about y).
    TransformOf(zoneObject).SetRotation(Quaternionf(0, std::sin(0.25f * 3.14159265f), 0, std::cos(0.25f * 3.14159265f)));
    WindZone zone;
    zone.mode = 0;
    zone.windMain = 2;
    zone.windTurbulence = 0.5f;
    zone.windPulseMagnitude = 0;
    zone.gameObject = &zoneObject;
    WindZones::Add(zone);
    RegisteredShader plain(kPlainShader);
    const FastPropertyName wind("_Wind");
    struct Case
    {
        Quaternionf rotation;
        Vector4f expected;
    };
    // A quaternion is built from half the angle, so a turn of 90 degrees needs the sine and cosine
    // of 45 degrees, which is 0.25 * pi.
    const float s = std::sin(0.25f * 3.14159265f), c = std::cos(0.25f * 3.14159265f);
    const Case cases[] = {
        {Quaternionf::identity(), Vector4f(2, 0, 0, 0.5f)},
        // Turned 90 degrees about y: world +x is the tree's -z... its +z seen
        // from inside: the inverse rotation takes +x to (0, 0, 2).
        {Quaternionf(0, s, 0, c), Vector4f(0, 0, 2, 0.5f)},
    };
    for (const Case& test : cases)
    {
        Ardyn::GameObject& tree = MakePrefab(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)), plain.Get());
        TransformOf(tree).SetRotation(test.rotation);
        auto* component = static_cast<Tree*>(AddComponentFromScript(tree, "Tree"));
        ASSERT_NE(component, nullptr);
        component->OnWillRenderObject();
        RendererPropertyBlock* block = Get<MeshRenderer>(tree).GetCustomProperties();
        ASSERT_NE(block, nullptr);
        const float* value = block->FindVector(wind.index);
        ASSERT_NE(value, nullptr);
        EXPECT_NEAR(value[0], test.expected.x, 1e-5f);
        EXPECT_NEAR(value[1], test.expected.y, 1e-5f);
        EXPECT_NEAR(value[2], test.expected.z, 1e-5f);
        EXPECT_NEAR(value[3], test.expected.w, 1e-5f);
        // Refilled each time: one property only.
        component->OnWillRenderObject();
        // Two calls leave one property, so repeated rendering does not make the block grow.
        EXPECT_EQ(block->GetProperties().size(), 1u);
    }
    // The zones are reached through static calls and are not tied to this body, so the local zone
    // is taken out before it ends. The expectation below also needs none registered.
    WindZones::Remove(zone);
    // No zones: no wind at all.
    EXPECT_EQ(WindZones::ComputeWindForce(Vector3f(3, 4, 5)), Vector4f(0, 0, 0, 0));
}
} // namespace
} // namespace TerrainTests
