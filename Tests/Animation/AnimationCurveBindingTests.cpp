/*
 * Resolves curve keys against a small Root/Arm/Hand hierarchy and checks which live property each
 * key lands on. A key is hashed, numbered by a set, then bound relative to a root transform into a
 * target whose packed fields say where a float goes. The tests first pin the hash and the
 * numbering, then the table of resolvable attributes, then the effect of writing through bound
 * targets. The fixture gives the renderer a single material, because several cases depend on slots
 * that do not exist and on the renderer swapping in its own copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimationCurveBinding.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Animation/AnimationTestSupport.h"

using namespace AnimationTests;

namespace
{
// The hash is computed after the fields are filled, since it is drawn from path and attribute. A
// key changed afterwards would need ComputeHash again before going into a set.
CurveKey Key(const char* path, int classID, const char* attribute, Object* script = nullptr)
{
    CurveKey key;
    key.path = path;
    key.classID = classID;
    key.attribute = attribute;
    key.script = script;
    key.ComputeHash();
    return key;
}

// A root with a child "Arm" carrying a mesh renderer with one material, and
// a camera on the root.
class CurveBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = &NewGameObject("Root", nullptr, "Camera");
        m_Arm = &NewGameObject("Arm", &TransformOf(*m_Root), "MeshRenderer");
        m_Hand = &NewGameObject("Hand", &TransformOf(*m_Arm));
        m_Renderer = m_Arm->QueryComponent<Renderer>();
        m_Material = Material::CreateMaterial(nullptr, 0);
        // White gives every channel a known 1, so a later write to one channel shows up both in
        // the renderer's copy and by its absence here.
        m_Material->GetSavedProperties().m_Colors[FastPropertyName("_Color")] = ColorRGBAf(1, 1, 1, 1);
        // The slot must exist before it is filled. The count stays at one, which is what makes
        // "[1]" and "[2]" in the tests name slots the renderer does not have.
        m_Renderer->SetMaterialCount(1);
        m_Renderer->SetMaterial(0, MaterialReference(m_Material->GetInstanceID()));
    }
    void TearDown() override
    {
        // Looked up while the renderer still exists, because destroying the root takes the
        // renderer with it. After a material write slot 0 holds a copy that nothing else here
        // destroys; without such a write it is m_Material itself, and the comparison below keeps
        // that from being destroyed twice.
        Material* own = PPtr<Material>::FromInstanceID(m_Renderer->GetMaterial(0).GetInstanceID()).Resolve();
        DestroyObjectImmediate(m_Root);
        if (own != nullptr && own != m_Material)
            DestroyObjectImmediate(own);
        DestroyObjectImmediate(m_Material);
    }

    // Paths are relative to Root, so "" means Root itself and "Arm/Hand" means the grandchild. A
    // failed bind returns false.
    bool Bind(const CurveKey& key, CurveTarget& target)
    {
        return GetCurveBindingResolver().BindCurve(key, target, TransformOf(*m_Root));
    }

    Ardyn::GameObject* m_Root = nullptr;
    Ardyn::GameObject* m_Arm = nullptr;
    Ardyn::GameObject* m_Hand = nullptr;
    Renderer* m_Renderer = nullptr;
    Material* m_Material = nullptr;
};
} // namespace

TEST(CurveKeys, HashIsTheElfHashOfPathAndAttribute)
{
    EXPECT_EQ(0x05D9BE6Au, Key("", ClassID::Transform, "m_LocalPosition").hash);
    // Neither the class nor the script enters the hash.
    EXPECT_EQ(Key("A/B", 4, "m_X").hash, Key("A/B", 114, "m_X", reinterpret_cast<Object*>(8)).hash);
    // Never one of the set's two marker values.
    CurveKey empty = Key("", 4, "");
    // The 4 is not the class ID showing through, since the class plays no part in the hash.
    EXPECT_EQ(4u, empty.hash);
}

TEST(CurveKeys, SetNumbersDistinctPropertiesInOrderOfFirstInsertion)
{
    // These addresses serve as identities alone. No object lives there, so neither inserting nor
    // finding a key may dereference its script.
    Object* scriptA = reinterpret_cast<Object*>(0x1000);
    Object* scriptB = reinterpret_cast<Object*>(0x2000);
    // Keys from two clips point at their own strings.
    std::string pathOne = "Arm", pathTwo = "Arm";
    CurveKeySet set;
    // Each set in these tests is prepared before its first Insert.
    set.Prepare();
    EXPECT_EQ(0, set.Insert(Key(pathOne.c_str(), 4, "m_LocalPosition")));
    EXPECT_EQ(1, set.Insert(Key("", 114, "speed", scriptA)));
    // The same text in a different buffer gets the existing number 0, so paths have to be compared
    // by content and not by address.
    EXPECT_EQ(0, set.Insert(Key(pathTwo.c_str(), 4, "m_LocalPosition")));
    // Path, class and attribute match the key numbered 1, and the script alone tells them apart.
    // All three "speed" keys share one hash, so the set must compare whole keys after a hash
    // match.
    EXPECT_EQ(2, set.Insert(Key("", 114, "speed", scriptB)));
    EXPECT_EQ(3, set.Insert(Key("", 23, "speed")));
    // Five insertions leave four entries because the repeated Arm key added none.
    EXPECT_EQ(4, set.size());
    EXPECT_EQ(2, set.Find(Key("", 114, "speed", scriptB)));
    // A missing key yields -1, which cannot be confused with the first index, 0.
    EXPECT_EQ(-1, set.Find(Key("Leg", 4, "m_LocalPosition")));
}

TEST_F(CurveBinding, AttributesResolveToTheirKindAndComponent)
{
    // Component and slot are compared just for the material kinds; in the other rows their zeros
    // are filler. Scale and offset share one four-part vector, so scale.x is 0, offset.x is 2 and
    // offset.y is 3. "_Color.green" binds while "_Color.red" does not, and a bare "[1]" without a
    // property name stays unbound. "_Glossiness" binds although the fixture stores no such value
    // in the material.
    const struct
    {
        const char* path;
        int classID;
        const char* attribute;
        CurveTargetKind kind;
        int component;
        long slot;
    } cases[] = {
        {"", ClassID::GameObject, "m_IsActive", kCurveTargetGameObjectActive, 0, 0},
        {"", ClassID::Transform, "m_LocalPosition", kCurveTargetTransformPosition, 0, 0},
        {"Arm", ClassID::Transform, "m_LocalRotation", kCurveTargetTransformRotation, 0, 0},
        {"Arm/Hand", ClassID::Transform, "m_LocalScale", kCurveTargetTransformScale, 0, 0},
        {"", ClassID::Transform, "m_LocalPosition.x", kCurveTargetFloatField, 0, 0},
        {"", ClassID::Camera, "m_Depth", kCurveTargetFloatField, 0, 0},
        {"Arm", ClassID::MeshRenderer, "m_UseLightProbes", kCurveTargetBoolField, 0, 0},
        {"Arm", ClassID::Material, "_Glossiness", kCurveTargetMaterialFloat, 0, 0},
        {"Arm", ClassID::Material, "_Color.r", kCurveTargetMaterialVectorComponent, 0, 0},
        {"Arm", ClassID::Material, "_Color.x", kCurveTargetMaterialVectorComponent, 0, 0},
        {"Arm", ClassID::Material, "_Color.green", kCurveTargetMaterialVectorComponent, 1, 0},
        {"Arm", ClassID::Material, "_Color.b", kCurveTargetMaterialVectorComponent, 2, 0},
        {"Arm", ClassID::Material, "_Color.w", kCurveTargetMaterialVectorComponent, 3, 0},
        {"Arm", ClassID::Material, "_Color.red", kCurveTargetUnbound, 0, 0},
        {"Arm", ClassID::Material, "_MainTex.offset.y", kCurveTargetMaterialScaleOffsetComponent, 3, 0},
        {"Arm", ClassID::Material, "_MainTex.offset.x", kCurveTargetMaterialScaleOffsetComponent, 2, 0},
        {"Arm", ClassID::Material, "_MainTex.scale.x", kCurveTargetMaterialScaleOffsetComponent, 0, 0},
        {"Arm", ClassID::Material, "[1]._Color.a", kCurveTargetMaterialVectorComponent, 3, 1},
        {"Arm", ClassID::Material, "[1]", kCurveTargetUnbound, 0, 0},
        {"", ClassID::Material, "_Color.r", kCurveTargetUnbound, 0, 0},
        {"Leg", ClassID::Transform, "m_LocalPosition", kCurveTargetUnbound, 0, 0},
        {"", ClassID::Camera, "m_NoSuchField", kCurveTargetUnbound, 0, 0},
        {"", ClassID::Camera, "m_ClearFlags", kCurveTargetUnbound, 0, 0},
    };
    for (const auto& c : cases)
    {
        CurveTarget target;
        const bool bound = Bind(Key(c.path, c.classID, c.attribute), target);
        EXPECT_EQ(c.kind != kCurveTargetUnbound, bound) << c.path << " " << c.attribute;
        // The kind is checked for failed binds too: they must leave it at kCurveTargetUnbound, not
        // merely return false.
        EXPECT_EQ(c.kind, GetCurveTargetKind(target.kind)) << c.attribute;
        if (!bound)
        {
            // A failed bind leaves no object behind. The loop has to move on here, because the
            // checks below dereference target.object.
            EXPECT_EQ(nullptr, target.object);
            continue;
        }
        EXPECT_EQ(target.object->GetInstanceID(), target.instanceID);
        // This leans on the order of the enum: among the kinds in this table, the material ones
        // must be numbered from kCurveTargetMaterialFloat upwards.
        if (c.kind >= kCurveTargetMaterialFloat)
        {
            // The top four bits of the kind carry the vector component, so "_Color.b" gives 2
            // after the shift.
            EXPECT_EQ(c.component, int(target.kind >> 28)) << c.attribute;
            // For material targets the field pointer holds a slot number and not an address:
            // "[1]._Color.a" stores 1. It must not be dereferenced for these kinds.
            EXPECT_EQ(c.slot, reinterpret_cast<intptr_t>(target.field)) << c.attribute;
            EXPECT_EQ(m_Renderer, target.object);
        }
    }
    CurveTarget active;
    ASSERT_TRUE(Bind(Key("", ClassID::GameObject, "m_IsActive"), active));
    EXPECT_EQ(m_Root, active.object);
}

TEST_F(CurveBinding, WritesReachTheBoundProperties)
{
    CurveTarget depth, probes, active, color, offset;
    ASSERT_TRUE(Bind(Key("", ClassID::Camera, "m_Depth"), depth));
    ASSERT_TRUE(Bind(Key("Arm", ClassID::MeshRenderer, "m_UseLightProbes"), probes));
    ASSERT_TRUE(Bind(Key("Arm/Hand", ClassID::GameObject, "m_IsActive"), active));
    // Bound while slot 0 still holds the shared material. The write further down must work even
    // though it replaces that material.
    ASSERT_TRUE(Bind(Key("Arm", ClassID::Material, "_Color.g"), color));

    EXPECT_TRUE(SetCurveTargetFloat(depth, 2.5f));
    EXPECT_EQ(2.5f, m_Root->QueryComponent<Camera>()->GetDepth());

    // Floats become bools by magnitude against a small threshold that lies between 0.0005 and
    // 0.002, so -0.5 counts as true. The expected values alternate, so each row after the first
    // has to flip the stored flag.
    const struct
    {
        float value;
        bool stored;
    } bools[] = {{0.0005f, false}, {-0.5f, true}, {0.0f, false}, {0.002f, true}};
    for (const auto& c : bools)
    {
        EXPECT_TRUE(SetCurveTargetFloat(probes, c.value));
        EXPECT_EQ(c.stored, m_Renderer->GetUseLightProbes()) << c.value;
    }

    EXPECT_TRUE(SetCurveTargetFloat(active, 0.0f));
    EXPECT_FALSE(m_Hand->IsSelfActive());
    EXPECT_TRUE(SetCurveTargetFloat(active, 1.0f));
    EXPECT_TRUE(m_Hand->IsSelfActive());

    // The renderer gets its own copy of the material, which takes the value.
    EXPECT_TRUE(SetCurveTargetFloat(color, 0.25f));
    // Slot 0 is read again after the write, since its instance ID now names the copy and no longer
    // m_Material.
    Material* own = PPtr<Material>::FromInstanceID(m_Renderer->GetMaterial(0).GetInstanceID()).Resolve();
    ASSERT_NE(nullptr, own);
    EXPECT_NE(m_Material, own);
    EXPECT_EQ(0.25f, own->GetSavedProperties().m_Colors[FastPropertyName("_Color")].g);
    // The shared material keeps its 1, so other users of it would not see the animated value.
    EXPECT_EQ(1.0f, m_Material->GetSavedProperties().m_Colors[FastPropertyName("_Color")].g);

    // The transform kinds are written by their callers.
    CurveTarget position;
    ASSERT_TRUE(Bind(Key("", ClassID::Transform, "m_LocalPosition"), position));
    // A false result here does not mean the key failed to bind; the bind just above succeeded.
    EXPECT_FALSE(SetCurveTargetFloat(position, 1.0f));
}

TEST_F(CurveBinding, AMaterialSlotTheRendererLacksBindsButIsNeverWritten)
{
    CurveTarget target;
    // Binding parses the slot number without checking it against the renderer's single slot, so
    // the range has to be checked when the value is written.
    ASSERT_TRUE(Bind(Key("Arm", ClassID::Material, "[2]._Color.r"), target));
    EXPECT_FALSE(SetCurveTargetFloat(target, 1.0f));
    // The refused write must not create a copy of the material either, so slot 0 still holds the
    // original.
    EXPECT_EQ(m_Material->GetInstanceID(), m_Renderer->GetMaterial(0).GetInstanceID());
}

TEST_F(CurveBinding, SetBindsOneTargetPerKeyAndListsTheTopMostTransforms)
{
    CurveKeySet set;
    set.Prepare();
    // The insertion order fixes the indices checked below: Arm is 0, Arm/Hand 1, the empty path 2
    // and Leg 3.
    set.Insert(Key("Arm", ClassID::Transform, "m_LocalRotation"));
    set.Insert(Key("Arm/Hand", ClassID::Transform, "m_LocalScale"));
    set.Insert(Key("", ClassID::Transform, "m_LocalPosition.x"));
    set.Insert(Key("Leg", ClassID::Transform, "m_LocalPosition"));
    dynamic_array<CurveTarget> targets(kMemTempAllocId);
    dynamic_array<Transform*> animated(kMemTempAllocId);
    // The stale null entry and the mask of all ones show that BindCurveSet replaces its outputs
    // instead of adding to them.
    animated.push_back(nullptr);
    int mask = -1;
    GetCurveBindingResolver().BindCurveSet(set, TransformOf(*m_Arm), targets, animated, mask);
    CurveBindingResolver::CompactCurveTargets(set, targets);

    // Bound against Arm: "" is Arm itself, "Arm" and "Leg" are not found.
    ASSERT_EQ(4u, targets.size());
    EXPECT_EQ(kCurveTargetUnbound, GetCurveTargetKind(targets[0].kind));
    EXPECT_EQ(kCurveTargetUnbound, GetCurveTargetKind(targets[1].kind));
    EXPECT_EQ(kCurveTargetFloatField, GetCurveTargetKind(targets[2].kind));
    EXPECT_EQ(kCurveTargetUnbound, GetCurveTargetKind(targets[3].kind));
    // A single component such as m_LocalPosition.x binds as a plain float field, yet still reports
    // a position change. The keys that were not found add no bits.
    EXPECT_EQ(kPositionChanged, mask);
    ASSERT_EQ(1u, animated.size());
    EXPECT_EQ(&TransformOf(*m_Arm), animated[0]);

    CurveKeySet fromRoot;
    fromRoot.Prepare();
    // The child goes in before its parent, so the list of topmost transforms cannot depend on
    // insertion order.
    fromRoot.Insert(Key("Arm/Hand", ClassID::Transform, "m_LocalScale"));
    fromRoot.Insert(Key("Arm", ClassID::Transform, "m_LocalRotation"));
    GetCurveBindingResolver().BindCurveSet(fromRoot, TransformOf(*m_Root), targets, animated, mask);
    // Both changes are in the mask although the list holds Arm alone: Hand lies below Arm and is
    // covered by it.
    EXPECT_EQ(kRotationChanged | kScaleChanged, mask);
    ASSERT_EQ(1u, animated.size());
    EXPECT_EQ(&TransformOf(*m_Arm), animated[0]);
    // Hand carries the mark even though it is not listed, while Root, which no key here animates,
    // does not.
    EXPECT_TRUE(TransformOf(*m_Hand).HasAnimatedTransformMark());
    EXPECT_FALSE(TransformOf(*m_Root).HasAnimatedTransformMark());
}

TEST_F(CurveBinding, BlendShapeCurvesNameAChannelOfTheSkinnedMesh)
{
    Ardyn::GameObject& face = NewGameObject("Face", &TransformOf(*m_Root), "SkinnedMeshRenderer");
    SkinnedMeshRenderer& renderer = *face.QueryComponent<SkinnedMeshRenderer>();
    const CurveKey blink = Key("Face", ClassID::SkinnedMeshRenderer, "blendShape.Blink");
    CurveTarget target;
    // Without a mesh there is no channel.
    EXPECT_FALSE(Bind(blink, target));

    Mesh* mesh = NewObject<Mesh>();
    // The order of the channels gives their indices: Open is 0 and Blink is 1.
    for (const char* name : {"Open", "Blink"})
    {
        MeshBlendShapeChannel channel;
        channel.name.Set(name, kMemDynamicArrayId);
        mesh->GetWriteBlendShapeData().channels.push_back(channel);
    }
    renderer.SetSharedMesh(PPtr<Mesh>(mesh));
    // The name after the "blendShape." prefix must match a channel including its case. An empty
    // name and a missing prefix both stay unbound.
    const struct
    {
        const char* attribute;
        CurveTargetKind kind;
        int channel;
    } cases[] = {
        {"blendShape.Open", kCurveTargetBlendShapeWeight, 0},
        {"blendShape.Blink", kCurveTargetBlendShapeWeight, 1},
        {"blendShape.blink", kCurveTargetUnbound, 0},
        {"blendShape.", kCurveTargetUnbound, 0},
        {"Blink", kCurveTargetUnbound, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        CurveTarget bound;
        EXPECT_EQ(c.kind != kCurveTargetUnbound, Bind(Key("Face", ClassID::SkinnedMeshRenderer, c.attribute), bound));
        EXPECT_EQ(c.kind, GetCurveTargetKind(bound.kind));
        if (c.kind == kCurveTargetBlendShapeWeight)
        {
            // Here the bits above the lowest four hold the channel index, unlike the material
            // kinds, which keep their component in the top four. Blink gives 1.
            EXPECT_EQ(c.channel, int(bound.kind >> 4));
            EXPECT_EQ(&renderer, bound.field);
        }
    }
    // The earlier attempt left the target unbound, so the key is bound again now that the mesh has
    // its channels.
    ASSERT_TRUE(Bind(blink, target));
    EXPECT_TRUE(SetCurveTargetFloat(target, 40.0f));
    EXPECT_EQ(40.0f, renderer.GetBlendShapeWeight(1));
    // The renderer lives until TearDown destroys the root, so it lets go of the mesh before the
    // mesh is destroyed.
    renderer.SetSharedMesh(PPtr<Mesh>());
    DestroyObjectImmediate(mesh);
}
