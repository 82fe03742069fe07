/*
 * Checks that engine-side physics settings and materials arrive in the physics kit. The usual path
 * is to change a value on the manager or a material, push it with an apply call or OnLoaded, and
 * read the result back from the SDK or the active scene. The rename and cloth tests instead check
 * plain lookups that need no scene. SDK parameters outlive a single check, so the round trip test
 * sets them again when it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/RenameTables.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"

namespace PhysicsTests
{
namespace
{
// Creates an engine object by the class ID of T, then runs Reset and OnLoaded in that order. The
// cast is unchecked, so T::kClassID must name T itself. The caller still has to pass the result to
// Own.
template <class T> T* NewObject()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    return static_cast<T*>(object);
}

class PhysicsManagerTest : public PhysicsTest
{
protected:
    PhysicsManager& Manager() { return *GetPhysicsManager(); }
};

TEST_F(PhysicsManagerTest, TheModuleStartsTheKitWithTheEnginesSceneSettings)
{
    // The pointers used further down are asserted, so a kit that didn't start ends the test here
    // instead of crashing on a null pointer.
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    ASSERT_NE(GetPhysicsScene(), nullptr);
    ASSERT_NE(GetInactivePhysicsScene(), nullptr);
    EXPECT_NE(GetPhysicsScene(), GetInactivePhysicsScene());
    EXPECT_NE(GetPhysicsCooking(), nullptr);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->getParameter(NX_CONTINUOUS_CD), 1.0f);
    // Gravity is read from the scene and not from the manager, which shows that the setting really
    // reached the kit.
    const NxVec3 gravity = GetPhysicsScene()->getGravity();
    EXPECT_FLOAT_EQ(gravity.y, -9.81f);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 6);
    EXPECT_TRUE(Manager().GetRaycastsHitTriggers());
    EXPECT_EQ(Manager().GetLayerCollisionMatrix().size(), size_t(PhysicsManager::kLayerCount));
    // With no default material the scene's first material has the engine's friction.
    NxMaterialDesc desc;
    GetPhysicsScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(desc.staticFriction, 0.6f);
}

TEST_F(PhysicsManagerTest, OldFieldNamesReadIntoTheNewOnes)
{
    const struct
    {
        // The old spellings are the lookup keys, so correcting them here would make the lookup
        // miss. The class name is part of the key as well.
        const char* className;
        const char* oldName;
        const char* newName;
    } renames[] = {{"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
                   {"PhysicMaterial", "bouncyness", "bounciness"}};
    for (const auto& rename : renames)
    {
        const char* found = FindRenamedField(rename.className, rename.oldName);
        ASSERT_NE(found, nullptr) << rename.oldName;
        EXPECT_STREQ(found, rename.newName);
    }
}

TEST_F(PhysicsManagerTest, ClothScenesAreSizedByTheProcessorCount)
{
    // Each row is a processor count and the expected slots. From two processors on it is four per
    // processor, so 4 gives 16, up to a ceiling of 32 that 8 already reaches. Zero and one
    // processor both give a single slot.
    const int table[][2] = {{0, 1}, {1, 1}, {2, 8}, {4, 16}, {8, 32}, {16, 32}};
    for (const auto& row : table)
        EXPECT_EQ(ClothSceneSlotCount(row[0]), row[1]) << row[0] << " processors";
}

TEST_F(PhysicsManagerTest, TheLayerMatrixDecidesWhichLayerPairsCollideBothWays)
{
    dynamic_array<uint32_t>& matrix = Manager().GetLayerCollisionMatrixForEdit();
    // A pair is read from the lower layer's word: the higher one's bit alone changes nothing.
    matrix[5] &= ~(1u << 3);
    // Hands the edited words to the scene. Word 3 still has bit 5 set, so layers 3 and 5 go on
    // colliding in both directions.
    Manager().ApplyLayerCollisionMatrix();
    EXPECT_TRUE(GetPhysicsScene()->getGroupCollisionFlag(3, 5));
    EXPECT_TRUE(GetPhysicsScene()->getGroupCollisionFlag(5, 3));
    // This is the bit that counts for the pair 3 and 5, since 3 is the lower layer. For a layer
    // against itself, as with 7 below, word and bit are the same number.
    matrix[3] &= ~(1u << 5);
    matrix[5] &= ~(1u << 3);
    matrix[7] &= ~(1u << 7);
    Manager().ApplyLayerCollisionMatrix();
    NxScene& scene = *GetPhysicsScene();
    const struct
    {
        int a, b;
        bool collide;
    } cases[] = {{3, 5, false}, {5, 3, false}, {7, 7, false}, {3, 4, true}, {0, 31, true}, {5, 5, true}};
    for (const auto& c : cases)
        EXPECT_EQ(scene.getGroupCollisionFlag(NxU16(c.a), NxU16(c.b)), c.collide) << c.a << "/" << c.b;
}

TEST_F(PhysicsManagerTest, StoredSettingsRoundTripIntoTheKit)
{
    Manager().SetGravity(Vector3f(1, -2, 3));
    Manager().GetLayerCollisionMatrixForEdit()[2] = 0x0F0F0F0Fu;
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    const float bounce = sdk.getParameter(NX_BOUNCE_THRESHOLD);
    // These two values are set on the SDK only, never on the manager, so writing the manager has
    // to fetch them from the kit for the round trip to succeed.
    sdk.setParameter(NX_BOUNCE_THRESHOLD, -3.5f);
    sdk.setParameter(NX_MAX_ANGULAR_VELOCITY, 12);
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    WriteObjectToMemory(Manager(), bytes, 0);

    // Every stored value is overwritten with a different one, so the checks below can't pass on
    // leftovers from before the write.
    sdk.setParameter(NX_BOUNCE_THRESHOLD, -1);
    sdk.setParameter(NX_MAX_ANGULAR_VELOCITY, 7);
    Manager().GetLayerCollisionMatrixForEdit()[2] = 0xFFFFFFFFu;
    Manager().SetGravity(Vector3f(0, -9.81f, 0));
    ReadObjectFromMemory(Manager(), bytes, 0);
    // The kit and scene are checked only after this call, which follows the read as it would in a
    // normal load.
    Manager().OnLoaded(kOnLoadedCreatedOrCloned);
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_BOUNCE_THRESHOLD), -3.5f);
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_MAX_ANGULAR_VELOCITY), 12);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[2], 0x0F0F0F0Fu);
    // The low byte 0x0F of word 2 has bits 0 to 3 set and bits 4 to 7 clear, so layer 2 collides
    // with layer 3 but not with layer 4.
    EXPECT_FALSE(GetPhysicsScene()->getGroupCollisionFlag(2, 4));
    EXPECT_TRUE(GetPhysicsScene()->getGroupCollisionFlag(2, 3));
    const NxVec3 gravity = GetPhysicsScene()->getGravity();
    EXPECT_FLOAT_EQ(gravity.x, 1);
    EXPECT_FLOAT_EQ(gravity.z, 3);
    // Later tests may share this SDK, so the changed parameters are not left behind.
    sdk.setParameter(NX_BOUNCE_THRESHOLD, bounce);
    sdk.setParameter(NX_MAX_ANGULAR_VELOCITY, 7);
}

using PhysicMaterialTest = PhysicsTest;

TEST_F(PhysicMaterialTest, LoadingWritesTheValuesToItsKitMaterial)
{
    struct Case
    {
        const char* name;
        float bounciness;
        Vector3f direction;
        float restitution;
        bool anisotropic;
        Vector3f kitDirection;
    };
    // Bounciness is clamped to the range 0 to 1, so 3 becomes 1 and -1 becomes 0. A direction of
    // length 0.05 counts as none and leaves the material isotropic, while (0, 0, 4) is scaled to
    // unit length and turns anisotropy on.
    const Case cases[] = {
        {"plain", 0.5f, {0, 0, 0}, 0.5f, false, {0, 0, 0}},
        {"bounciness above one", 3, {0, 0, 0}, 1, false, {0, 0, 0}},
        {"bounciness below zero", -1, {0, 0, 0}, 0, false, {0, 0, 0}},
        {"short direction", 0, {0, 0.05f, 0}, 0, false, {0, 0, 0}},
        {"long direction", 0, {0, 0, 4}, 0, true, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicMaterial* material = NewObject<PhysicMaterial>();
        Own(*material);
        material->bounciness = c.bounciness;
        material->frictionDirection2 = c.direction;
        material->dynamicFriction2 = 0.25f;
        // NewObject already ran OnLoaded on the reset values; the fields assigned since then reach
        // the kit through this second call.
        material->OnLoaded(kOnLoadedCreatedOrCloned);
        NxMaterial* kit = material->GetKitMaterial();
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->getMaterialIndex(), material->GetMaterialIndex());
        NxMaterialDesc desc;
        kit->saveToDesc(desc);
        EXPECT_FLOAT_EQ(desc.restitution, c.restitution);
        // The second friction value is passed on in every case, whether or not the material ends
        // up anisotropic.
        EXPECT_FLOAT_EQ(desc.dynamicFrictionV, 0.25f);
        EXPECT_EQ((kit->getFlags() & NX_MF_ANISOTROPIC) != 0, c.anisotropic);
        const NxVec3 d = kit->getDirOfAnisotropy();
        EXPECT_NEAR(d.x, c.kitDirection.x, 1e-5f);
        EXPECT_NEAR(d.y, c.kitDirection.y, 1e-5f);
        EXPECT_NEAR(d.z, c.kitDirection.z, 1e-5f);
    }
}

TEST_F(PhysicMaterialTest, ColliderShapesUseTheirMaterialAndTheDefaultOneIsCopiedToTheScene)
{
    PhysicMaterial* material = NewObject<PhysicMaterial>();
    Own(*material);
    material->dynamicFriction = 0.1f;
    material->OnLoaded(kOnLoadedCreatedOrCloned);
    BoxCollider& box = Get<BoxCollider>(Make("box", Vector3f(0, 0, 0), "BoxCollider", nullptr));
    // Index 0 is the scene's first material, which a shape uses until it is given one of its own.
    EXPECT_EQ(box.GetShape()->getMaterial(), 0);
    box.SetMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(box.GetShape()->getMaterial(), material->GetMaterialIndex());

    PhysicsManager& manager = *GetPhysicsManager();
    manager.SetDefaultMaterial(PPtr<PhysicMaterial>(material));
    // The values are copied into the material at index 0, so shapes using that index get them
    // without being touched.
    manager.ApplyDefaultMaterial();
    NxMaterialDesc desc;
    GetPhysicsScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.1f);
    // A later change of the default material reaches the scene's first one.
    material->dynamicFriction = 0.2f;
    // No ApplyDefaultMaterial follows here: loading the material that is currently the default
    // must refresh the copy at index 0 by itself.
    material->OnLoaded(kOnLoadedCreatedOrCloned);
    GetPhysicsScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.2f);
    // An empty pointer clears the default, and applying it brings back the engine's friction of
    // 0.6 in place of the copied 0.2.
    manager.SetDefaultMaterial(PPtr<PhysicMaterial>());
    manager.ApplyDefaultMaterial();
    GetPhysicsScene()->getMaterialFromIndex(0)->saveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.6f);
}
} // namespace
} // namespace PhysicsTests
