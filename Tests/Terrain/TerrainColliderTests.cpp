/*
 * Tests how a terrain collider turns a terrain data asset into physics shapes: one static height
 * field, plus an upright capsule for each tree whose prototype prefab has a capsule collider. A
 * test typically fills a 17 x 17 heightmap, makes the terrain object, then hands the asset to its
 * collider, which builds its shapes at that moment. The results are read back from the physics
 * shapes themselves, through rays, or by letting a ball fall. Asset, heightmap and collider share
 * state: the heightmap owns the height field and lists the colliders on it, so changes to one are
 * checked on the others.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
class TerrainColliderTest : public TerrainTest
{
protected:
    // A 17 x 17 terrain data asset of the scale, every sample the value.
    TerrainData& FlatTerrain(const Vector3f& scale, int sample)
    {
        TerrainData& data = MakeTerrainData();
        // The level is 0 and the lambda ignores its coordinates. A sample runs up to 32766, which
        // stands for the full scale.y, so 16383 with a scale of 100 is a height of 50.
        FillHeightmap(data.GetHeightmap(), 0, scale, [sample](int, int) { return sample; });
        return data;
    }
    // Fill the heightmap before this call: an asset whose heightmap is empty leaves the collider
    // without a shape.
    TerrainCollider& Collide(Ardyn::GameObject& terrain, TerrainData& data)
    {
        TerrainCollider& collider = Get<TerrainCollider>(terrain);
        collider.SetTerrainData(PPtr<TerrainData>(&data));
        return collider;
    }
    // An inactive prefab with a capsule collider of the dimensions.
    Ardyn::GameObject& CapsulePrefab(float radius, float height, const Vector3f& centre, int layer)
    {
        Ardyn::GameObject& prefab = Make("tree prefab", Vector3f(0, 0, 0), "CapsuleCollider", nullptr);
        CapsuleCollider& capsule = Get<CapsuleCollider>(prefab);
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetCenter(centre);
        prefab.SetLayer(layer);
        // An active prefab would stand at the origin as a scene object of its own, next to the
        // capsules the terrain collider makes from it.
        prefab.SetActive(false);
        return prefab;
    }
    // The position is a fraction of the terrain's size, not world units: x = 0.5 on a terrain 1000
    // wide is 500 from its corner. The index picks a prototype by the order of the AddPrototype
    // calls.
    static void AddTree(TerrainData& data, const Vector3f& position, float width, float height, int index)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        tree.index = index;
        data.GetTreeDatabase().GetInstances().push_back(tree);
    }
    // A null prefab is allowed and gives a prototype with nothing to collide with.
    static void AddPrototype(TerrainData& data, Ardyn::GameObject* prefab)
    {
        TreePrototype prototype;
        prototype.prefab = PPtr<Ardyn::GameObject>(prefab);
        data.GetTreeDatabase().GetTreePrototypes().push_back(prototype);
    }
    static Vector3f PositionOf(const NxActor& actor)
    {
        const NxVec3 p = actor.getGlobalPosition();
        return Vector3f(p.x, p.y, p.z);
    }
};

TEST_F(TerrainColliderTest, TheHeightFieldShapeTakesTheHeightmapScalesAndTheObjectsPositionOnly)
{
    TerrainData& data = FlatTerrain(Vector3f(1, 600, 1), 1000);
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(10, 5, 20), "TerrainCollider", nullptr);
    // A rotation well away from identity, so that the orientation check below would fail if it
    // reached the actor.
    TransformOf(terrain).SetRotation(Normalize(Quaternionf(0.1f, 0.38f, 0.05f, 0.92f)));
    TerrainCollider& collider = Collide(terrain, data);
    ASSERT_NE(collider.GetShape(), nullptr);
    NxHeightFieldShape* shape = collider.GetShape()->isHeightField();
    ASSERT_NE(shape, nullptr);
    // Compared by address: the shape refers to the heightmap's own height field, not to a copy.
    EXPECT_EQ(&shape->getHeightField(), data.GetHeightmap().GetNxHeightField());
    // Samples are whole numbers, so the shape's scale is the height of one sample step: 600 /
    // 32766 is about 0.01831, and the 1000 stored here lies about 18.3 up.
    EXPECT_NEAR(shape->getHeightScale(), 600.0f / 32766.0f, 1e-9f);
    EXPECT_NEAR(shape->getHeightScale(), 0.0183117f, 1e-7f);
    EXPECT_EQ(shape->getRowScale(), 1.0f);
    EXPECT_EQ(shape->getColumnScale(), 1.0f);
    EXPECT_EQ(shape->userData, &collider);
    EXPECT_FALSE(shape->getActor().isDynamic());
    // The world axes, whatever the object's rotation.
    const NxQuat rotation = shape->getActor().getGlobalOrientationQuat();
    // A unit quaternion with |w| = 1 has no x, y or z part, which is the identity. The absolute
    // value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(rotation.w), 1.0f, 1e-6f);
    const Vector3f position = PositionOf(shape->getActor());
    EXPECT_NEAR(position.x, 10, 1e-5f);
    EXPECT_NEAR(position.y, 5, 1e-5f);
    EXPECT_NEAR(position.z, 20, 1e-5f);
    EXPECT_TRUE(collider.IsOnHeightmapList());
    // The asset records its users by the game object's instance ID, not the collider's.
    EXPECT_EQ(data.GetUsers().count(terrain.GetInstanceID()), 1u);

    // Moving the object moves the field; its rotation still never arrives.
    TransformOf(terrain).SetPosition(Vector3f(-3, 1, 2));
    // Read without a physics step in between, so the move has to reach the actor within
    // SetPosition.
    const Vector3f moved = PositionOf(collider.GetShape()->getActor());
    EXPECT_NEAR(moved.x, -3, 1e-5f);
    EXPECT_NEAR(moved.y, 1, 1e-5f);
    EXPECT_NEAR(moved.z, 2, 1e-5f);
    EXPECT_NEAR(std::fabs(collider.GetShape()->getActor().getGlobalOrientationQuat().w), 1.0f, 1e-6f);
    // A scale change leaves the shape alone: the terrain's scale is the
    // heightmap's.
    NxShape* before = collider.GetShape();
    TransformOf(terrain).SetLocalScale(Vector3f(2, 3, 4));
    EXPECT_EQ(collider.GetShape(), before);
    EXPECT_EQ(collider.GetShape()->isHeightField()->getRowScale(), 1.0f);
}

TEST_F(TerrainColliderTest, NoTerrainDataOrAnEmptyHeightmapGivesNoShape)
{
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(0, 0, 0), "TerrainCollider", nullptr);
    TerrainCollider& collider = Get<TerrainCollider>(terrain);
    // Two separate ways to have no shape: first no asset at all, then an asset whose heightmap was
    // never filled. The second must also keep the collider off the heightmap's list.
    EXPECT_EQ(collider.GetShape(), nullptr);
    TerrainData& empty = MakeTerrainData();
    collider.SetTerrainData(PPtr<TerrainData>(&empty));
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsOnHeightmapList());
}

TEST_F(TerrainColliderTest, InThePlayerLoopASphereDroppedInAHollowRestsAtTheHeightmapsHeightPlusItsRadius)
{
    // A hollow: a level floor of 7 x 7 samples in the middle, the sides
    // rising with the squared distance beyond it.
    TerrainData& data = MakeTerrainData();
    FillHeightmap(data.GetHeightmap(), 0, Vector3f(2, 40, 2), [](int x, int z) {
        // The first 3 samples either side of the middle count as 0, so x = 5 to 11 is level. At
        // the corner (0, 0) both distances are 5, giving 8000 + 200 * (25 + 25) = 18000, still
        // below 32766.
        const int dx = std::max(std::abs(x - 8) - 3, 0), dz = std::max(std::abs(z - 8) - 3, 0);
        return 8000 + 200 * (dx * dx + dz * dz);
    });
    // The field is 16 steps of 2, or 32 units a side, so this position puts sample 8 at the
    // world's origin. The floor then spans -6 to 6 on x and z, and the ball at (2, -1) falls
    // inside it.
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(-16, -10, -16), "TerrainCollider", nullptr);
    Collide(terrain, data);
    Ardyn::GameObject& ball = Make("ball", Vector3f(2, 5, -1), "SphereCollider", "Rigidbody", nullptr);
    const float radius = Get<SphereCollider>(ball).GetRadius();
    const double fixedBefore = GetTimeManager().GetFixedTime();
    // 400 frames of 0.02 are 8 seconds of scripted time. The clock moves before each loop, so a
    // frame has time to simulate.
    for (int frame = 0; frame < 400; ++frame)
    {
        TestSupport::ScriptedClock::Advance(0.02);
        PlayerLoop();
    }
    // Shows that the loop really ran fixed steps; the bound of 7 leaves slack below the 8 seconds.
    EXPECT_GT(GetTimeManager().GetFixedTime() - fixedBefore, 7.0);
    const Vector3f rest = TransformOf(ball).GetPosition();
    const Heightmap& map = data.GetHeightmap();
    const Vector3f size = map.GetSize();
    // World coordinates go back to fractions of the terrain: x = 2 gives (2 + 16) / 32 = 0.5625.
    // The -10 adds the object's own height, which the heightmap does not know.
    const float ground = -10 + map.GetInterpolatedHeight((rest.x + 16) / size.x, (rest.z + 16) / size.z);
    EXPECT_NEAR(rest.y, ground + radius, 0.02f);
    EXPECT_NEAR(rest.x, 2, 0.05f);
    EXPECT_NEAR(rest.z, -1, 0.05f);
    EXPECT_NEAR(Magnitude(Get<Rigidbody>(ball).GetVelocity()), 0, 0.05f);
}

TEST_F(TerrainColliderTest, ASphereDroppedOnTheTerrainComesToRestOnItsSurface)
{
    // Samples 16383 of 32766 at a height scale of 100: the surface lies 50
    // (less a rounding hair) above the terrain object.
    TerrainData& data = FlatTerrain(Vector3f(2, 100, 2), 16383);
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(-16, -20, -16), "TerrainCollider", nullptr);
    Collide(terrain, data);
    // 16383 is half of 32766, so the surface is at -20 + 50 = 30 and the ball starts at 34.
    const float surface = -20 + 16383.0f * 100.0f / 32766.0f;
    Ardyn::GameObject& ball = Make("ball", Vector3f(3, surface + 4, -2), "SphereCollider", "Rigidbody", nullptr);
    const float radius = Get<SphereCollider>(ball).GetRadius();
    Step(300);
    const Vector3f rest = TransformOf(ball).GetPosition();
    EXPECT_NEAR(rest.y, surface + radius, 0.02f);
    EXPECT_NEAR(rest.x, 3, 0.05f);
    EXPECT_NEAR(rest.z, -2, 0.05f);
    EXPECT_NEAR(Get<Rigidbody>(ball).GetVelocity().y, 0, 0.05f);

    // A scene ray finds the terrain collider at the interpolated height.
    RaycastHit hit{};
    // Cast at (10, 10), clear of the ball resting near (3, -2), which would otherwise be hit
    // first.
    ASSERT_TRUE(GetPhysicsManager()->Raycast(Ray3D{Vector3f(10, 100, 10), Vector3f(0, -1, 0)}, 500, hit,
                                             0xFFFFFFFFu));
    EXPECT_EQ(hit.collider, &Get<TerrainCollider>(terrain));
    EXPECT_NEAR(hit.point.y, surface, 1e-3f);
}

TEST_F(TerrainColliderTest, TheSurfaceMaterialIsTheHeightmapsWithItsHighBitsOnTheShape)
{
    TerrainData& data = FlatTerrain(Vector3f(1, 10, 1), 100);
    // Kit materials until one has an index past the 7 bits of a sample.
    PhysicMaterial* material = nullptr;
    // A sample's 7 bits hold 0 to 127, so 128 is the first index that needs the shape's high bits.
    // The loop is bounded, and the assertion after it catches the case where no such index turned
    // up.
    for (int i = 0; i < 300; ++i)
    {
        PhysicMaterial& next = MakeObject<PhysicMaterial>();
        // Called by hand, as no loader does it here, and before the index is read.
        next.OnLoaded(kOnLoadedCreatedOrCloned);
        if (next.GetMaterialIndex() >= 128)
        {
            material = &next;
            break;
        }
    }
    ASSERT_NE(material, nullptr);
    const int index = material->GetMaterialIndex();
    data.GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(material));
    // The new default is applied to the height field here, before the collider builds a shape from
    // it.
    data.GetHeightmap().UpdatePhysics();
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(0, 0, 0), "TerrainCollider", nullptr);
    TerrainCollider& collider = Collide(terrain, data);
    NxHeightFieldShape* shape = collider.GetShape()->isHeightField();
    ASSERT_NE(shape, nullptr);
    // The collider itself never carries a material.
    EXPECT_EQ(shape->getMaterial(), 0);
    // The index comes back whole only if both parts arrive: 130, for instance, is 128 on the shape
    // plus 2 in the sample, and losing the high bits would give 2.
    EXPECT_EQ(shape->getTriangleMaterial(0), index);
    EXPECT_EQ(shape->getTriangleMaterial(1), index);

    // The default index 0 gives high bits 0.
    data.GetHeightmap().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>());
    data.GetHeightmap().UpdatePhysics();
    // The shape is asked for again, since the earlier pointer may not outlive the update.
    EXPECT_EQ(collider.GetShape()->isHeightField()->getTriangleMaterial(5), 0);
}

TEST_F(TerrainColliderTest, TreesWithACapsulePrefabGetUprightCapsulesSizedByTheirScales)
{
    // A terrain of size (1000, 600, 500) at (100, 0, 200).
    TerrainData& data = FlatTerrain(Vector3f(1000.0f / 16, 600, 500.0f / 16), 0);
    Ardyn::GameObject& prefab = CapsulePrefab(0.5f, 4, Vector3f(0, 2, 0), 9);
    // A quarter turn about x. If the prefab's rotation were used, the tree's capsule would lie on
    // its side.
    TransformOf(prefab).SetRotation(Normalize(Quaternionf(0.7071f, 0, 0, 0.7071f)));
    Ardyn::GameObject& offCentre = CapsulePrefab(0.5f, 4, Vector3f(0.5f, 2, 0.25f), 0);
    Ardyn::GameObject& bare = Make("bare prefab", Vector3f(0, 0, 0), static_cast<const char*>(nullptr),
                                   static_cast<const char*>(nullptr));
    // The order sets the indices 0 to 3 that the four trees below use, one each.
    AddPrototype(data, &prefab);
    AddPrototype(data, &offCentre);
    AddPrototype(data, &bare);
    AddPrototype(data, nullptr);
    AddTree(data, Vector3f(0.5f, 0, 0.25f), 2, 1.5f, 0);
    AddTree(data, Vector3f(0.1f, 0.5f, 0.2f), -2, 1.5f, 1);
    AddTree(data, Vector3f(0.3f, 0, 0.3f), 1, 1, 2);
    AddTree(data, Vector3f(0.4f, 0, 0.4f), 1, 1, 3);
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(100, 0, 200), "TerrainCollider", nullptr);
    TerrainCollider& collider = Collide(terrain, data);
    ASSERT_NE(collider.GetShape(), nullptr);
    // Four trees but two capsules: prototype 2 has no capsule collider and prototype 3 no prefab.
    // Both are passed over without costing the terrain its field or the other trees their shapes.
    ASSERT_EQ(collider.GetTreeShapes().size(), 2u);

    NxShape* first = collider.GetTreeShapes()[0];
    NxCapsuleShape* capsule = first->isCapsule();
    ASSERT_NE(capsule, nullptr);
    // The radius is 0.5 * 2 = 1. The full height is 4 * 1.5 = 6, but a PhysX capsule's height
    // leaves out the two round caps, so 6 - 2 * 1 = 4.
    EXPECT_NEAR(capsule->getRadius(), 1.0f, 1e-6f);
    EXPECT_NEAR(capsule->getHeight(), 4.0f, 1e-6f);
    // The group is the prefab's layer, not the terrain object's.
    EXPECT_EQ(first->getGroup(), 9);
    EXPECT_EQ(first->userData, &collider);
    EXPECT_FALSE(first->getActor().isDynamic());
    Vector3f position = PositionOf(first->getActor());
    // Terrain position plus scaled fraction plus scaled centre: x = 100 + 0.5 * 1000, y = 0 + 2 *
    // 1.5, z = 200 + 0.25 * 500.
    EXPECT_NEAR(position.x, 600, 1e-3f);
    EXPECT_NEAR(position.y, 3, 1e-3f);
    EXPECT_NEAR(position.z, 325, 1e-3f);
    // Upright whatever the prefab's axis and rotation.
    EXPECT_NEAR(std::fabs(first->getActor().getGlobalOrientationQuat().w), 1.0f, 1e-6f);

    // A negative width counts by its size for the radius and signs the
    // centre offset along x and z.
    NxShape* second = collider.GetTreeShapes()[1];
    EXPECT_NEAR(second->isCapsule()->getRadius(), 1.0f, 1e-6f);
    position = PositionOf(second->getActor());
    // The offsets are 0.5 * -2 = -1 on x and 0.25 * -2 = -0.5 on z. Height has its own positive
    // scale, so y still gains 2 * 1.5 = 3.
    EXPECT_NEAR(position.x, 100 + 100 - 1, 1e-3f);
    EXPECT_NEAR(position.y, 300 + 3, 1e-3f);
    EXPECT_NEAR(position.z, 200 + 100 - 0.5f, 1e-3f);

    // Rays at a tree name the terrain collider.
    RaycastHit hit{};
    ASSERT_TRUE(GetPhysicsManager()->Raycast(Ray3D{Vector3f(590, 3, 325), Vector3f(1, 0, 0)}, 50, hit, 0xFFFFFFFFu));
    EXPECT_EQ(hit.collider, &collider);
    // The capsule is centred on x = 600 with radius 1, so its near side is at 599.
    EXPECT_NEAR(hit.point.x, 599, 1e-3f);

    // A rebuild makes them anew; without tree colliders only the field stays.
    collider.SetCreateTreeColliders(false);
    EXPECT_NE(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    // The ray that hit the first tree now finds nothing: it runs level at y = 3 above a field of
    // height 0. The shape pointers taken earlier are not to be used after the setter's rebuild.
    EXPECT_FALSE(GetPhysicsManager()->RaycastAny(Ray3D{Vector3f(590, 3, 325), Vector3f(1, 0, 0)}, 50, 0xFFFFFFFFu));
}

TEST_F(TerrainColliderTest, TheAssetsDestructionDropsTheShapeAndOtherChangesDoNot)
{
    TerrainData& data = FlatTerrain(Vector3f(1, 10, 1), 100);
    Ardyn::GameObject& prefab = CapsulePrefab(0.5f, 4, Vector3f(0, 2, 0), 0);
    AddPrototype(data, &prefab);
    AddTree(data, Vector3f(0.5f, 0, 0.5f), 1, 1, 0);
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(0, 0, 0), "TerrainCollider", nullptr);
    TerrainCollider& collider = Collide(terrain, data);
    NxShape* shape = collider.GetShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(collider.GetTreeShapes().size(), 1u);
    // The same shape pointer afterwards means that this notice does not make the collider rebuild
    // its field.
    data.SendTerrainChanged(TerrainData::kChangedTreeOrWholeAsset);
    EXPECT_EQ(collider.GetShape(), shape);
    EXPECT_EQ(collider.GetTreeShapes().size(), 1u);

    // The reference to the asset dangles from here on, so the checks below go through the collider
    // and the physics scene.
    DestroyObjectImmediate(&data);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_FALSE(collider.IsOnHeightmapList());
    // Straight down at (8, 8), the middle of the field and the tree's own place, so a leftover of
    // either shape would be hit.
    EXPECT_FALSE(GetPhysicsManager()->RaycastAny(Ray3D{Vector3f(8, 50, 8), Vector3f(0, -1, 0)}, 100, 0xFFFFFFFFu));
}

TEST_F(TerrainColliderTest, ARebuiltHeightFieldReachesEveryColliderOfTheHeightmap)
{
    TerrainData& data = FlatTerrain(Vector3f(1, 10, 1), 100);
    Ardyn::GameObject& a = Make("a", Vector3f(0, 0, 0), "TerrainCollider", nullptr);
    // Each field is 16 units wide, so 50 along x keeps the two apart and a ray can tell which
    // collider it met.
    Ardyn::GameObject& b = Make("b", Vector3f(50, 0, 0), "TerrainCollider", nullptr);
    TerrainCollider& first = Collide(a, data);
    TerrainCollider& second = Collide(b, data);
    EXPECT_EQ(data.GetHeightmap().GetColliders().size(), 2);
    // New colliders go to the front of the list, so the one added last is found first.
    EXPECT_EQ(data.GetHeightmap().GetColliders().front()->GetOwner(), &second);

    FillHeightmap(data.GetHeightmap(), 0, Vector3f(1, 10, 1), [](int, int) { return 32766; });
    data.GetHeightmap().UpdatePhysics();
    for (TerrainCollider* collider : {&first, &second})
    {
        ASSERT_NE(collider->GetShape(), nullptr);
        // Both shapes must point at the heightmap's current field; one still holding the old field
        // would fail here.
        EXPECT_EQ(&collider->GetShape()->isHeightField()->getHeightField(), data.GetHeightmap().GetNxHeightField());
    }
    // The rebuild must not enter a collider twice or drop one.
    EXPECT_EQ(data.GetHeightmap().GetColliders().size(), 2);
    RaycastHit hit{};
    // x = 58 lies within the second field, 50 to 66. Its samples are now 32766, the full 10 units,
    // where the old 100 was about 0.03.
    ASSERT_TRUE(GetPhysicsManager()->Raycast(Ray3D{Vector3f(58, 50, 8), Vector3f(0, -1, 0)}, 100, hit, 0xFFFFFFFFu));
    EXPECT_EQ(hit.collider, &second);
    EXPECT_NEAR(hit.point.y, 10, 1e-3f);

    // A disabled collider leaves the list.
    first.SetEnabled(false);
    // Disabling removes the shape at once, and the second collider keeps its place on the list.
    EXPECT_EQ(first.GetShape(), nullptr);
    EXPECT_EQ(data.GetHeightmap().GetColliders().size(), 1);
}

TEST_F(TerrainColliderTest, TheStoredFormLeavesTheMaterialOut)
{
    Ardyn::GameObject& terrain = Make("terrain", Vector3f(0, 0, 0), "TerrainCollider", nullptr);
    TypeTree tree;
    GenerateTypeTree(Get<TerrainCollider>(terrain), tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(std::string(child.m_FieldName.c_str()));
    const std::vector<std::string> expected = {"m_GameObject", "m_IsTrigger", "m_Enabled", "m_TerrainData",
                                               "m_CreateTreeColliders"};
    // Compares order as well as names, so a field that is added, dropped or moved fails the test.
    EXPECT_EQ(names, expected);
    // A newly made collider has tree colliders switched on, which the tree tests rely on without
    // setting it.
    EXPECT_TRUE(Get<TerrainCollider>(terrain).GetCreateTreeColliders());
}
} // namespace
} // namespace TerrainTests
