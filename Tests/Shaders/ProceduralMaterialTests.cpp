/*
 * Checks how a procedural material limits and stores its inputs, and when it asks the generation
 * queue for work. The first tests call the clamp directly on hand-made inputs; the fixture tests
 * drive materials and read back their flags, values, textures and queue counts. No worker runs
 * here, so a request stays in the queue's lists where a test can count it, and a link happens only
 * when a test calls ProceduralScene::Link or a material relinks itself. Queue and scene are built
 * anew for each test, so requests from one test can't reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Mutex.h"
#include "Tests/Shaders/ProceduralSupport.h"

using namespace ProceduralTests;

namespace
{
// One call of the clamp: the input's kind and range, the number given and the number wanted back.
// The flags decide whether the range applies, which is why the unclamped rows carry a range that
// their expected value ignores.
struct ClampCase
{
    const char* what;
    int type;
    int internalType;
    uint32_t flags;
    float minimum, maximum;
    float given;
    float expected;
};

TEST(ProceduralInputs, ClampFollowsTheInputKind)
{
    const float huge = 3.4028235e38f;
    // The enumeration rows use the items 2 and 5. 3.7 truncates to 3, which is no item, so the
    // first item, 2, is taken. 5.9 truncates to 5, which is an item, so the value stays 5.9 and is
    // not rewritten to 5. Integers round instead: 12.6 becomes 13, and 10.6 under a maximum of 10
    // ends at 10.
    const ClampCase cases[] = {
        {"enumeration item missing takes the first", 7, 4, 0, -huge, huge, 3.7f, 2.0f},
        {"enumeration truncation is an item", 7, 4, 0, -huge, huge, 5.9f, 5.9f},
        {"clamped integer above", 1, 4, kSubstanceInputClamp, 0.0f, 10.0f, 10.6f, 10.0f},
        {"clamped integer below", 1, 4, kSubstanceInputClamp, 0.0f, 10.0f, -0.7f, 0.0f},
        {"clamped integer rounds", 1, 4, kSubstanceInputClamp, 0.0f, 10.0f, 3.49f, 3.0f},
        {"unclamped integer rounds", 1, 8, 0, 0.0f, 10.0f, 12.6f, 13.0f},
        {"unclamped float keeps any value", 1, 0, 0, 0.0f, 1.0f, 123.25f, 123.25f},
        {"clamped float above", 1, 1, kSubstanceInputClamp, -1.0f, 1.0f, 7.5f, 1.0f},
        {"clamped float below", 1, 1, kSubstanceInputClamp, -1.0f, 1.0f, -7.5f, -1.0f},
        {"image input untouched", 1, 5, kSubstanceInputClamp, 0.0f, 1.0f, 9.0f, 9.0f},
    };
    for (const ClampCase& c : cases)
    {
        SubstanceInput input = MakeInput("x", c.internalType, c.flags);
        input.type = c.type;
        input.minimum = c.minimum;
        input.maximum = c.maximum;
        if (c.type == 7)
            input.enumValues = {{2, "two"}, {5, "five"}};
        // The four components start equal, but only component 0 is compared, so one table serves
        // types of different widths. The next test covers how many components are touched.
        float value[4] = {c.given, c.given, c.given, c.given};
        ClampSubstanceInputValue(input, value);
        EXPECT_FLOAT_EQ(c.expected, value[0]) << c.what;
    }
}

TEST(ProceduralInputs, ClampTouchesOnlyTheTypesComponentsAndKeepsNaN)
{
    // Type 1 has two components. Component 0 is NaN and must come through as NaN rather than turn
    // into a bound, component 1 drops from 5 to the maximum of 1, and component 2 lies outside the
    // type and must keep its 5.
    SubstanceInput input = MakeInput("x", 1, kSubstanceInputClamp);
    input.minimum = 0.0f;
    input.maximum = 1.0f;
    float value[4] = {std::numeric_limits<float>::quiet_NaN(), 5.0f, 5.0f, 5.0f};
    ClampSubstanceInputValue(input, value);
    EXPECT_TRUE(std::isnan(value[0]));
    EXPECT_FLOAT_EQ(1.0f, value[1]);
    EXPECT_FLOAT_EQ(5.0f, value[2]);

    SubstanceInput enumeration = MakeInput("e", 4, 0);
    enumeration.type = 7; // no items: rounds as an integer
    float rounded[4] = {3.7f, 0, 0, 0};
    ClampSubstanceInputValue(enumeration, rounded);
    EXPECT_FLOAT_EQ(4.0f, rounded[0]);
}

// Fixture for tests that need live materials. TearDown runs before the members are destroyed, so
// materials made by Make() go while the queue, the kit and the scene still exist. Register here
// whatever a test creates outside the scene, or it outlives the test.
class ProceduralMaterials : public testing::Test
{
protected:
    void TearDown() override
    {
        for (ProceduralMaterial* material : m_Made)
            DestroyProceduralMaterial(material);
        // Textures are kept by instance ID and looked up only now, after the materials that made
        // them have been destroyed.
        for (int instanceID : m_OwnTextures)
            DestroyProceduralObject(FindObjectForInstanceID(instanceID));
    }
    ProceduralMaterial* Make()
    {
        m_Made.push_back(MakeProceduralMaterial());
        return m_Made.back();
    }

    // Must stay declared before m_Scene. Members are destroyed in reverse order, so the scene's
    // materials and textures go first, while the queue and kit are still installed.
    InstalledQueue m_Installed;
    std::vector<ProceduralMaterial*> m_Made;
    // Textures the materials made for themselves.
    std::vector<int> m_OwnTextures;
    ProceduralScene m_Scene;
};

TEST_F(ProceduralMaterials, SetInputValueClampsCopiesTheComponentsAndMarksTheChange)
{
    ProceduralMaterial* material = Make();
    SubstanceInput colour = MakeInput("colour", 2, kSubstanceInputClamp);
    colour.minimum = 0.0f;
    colour.maximum = 1.0f;
    SubstanceInput image = MakeInput("image", 5);
    image.type = 8;
    material->GetInputs() = {colour, image};

    // The change carries both scalars and a texture, so each input shows which part it takes: the
    // colour must ignore texture 78, and the image must ignore the scalars.
    SubstanceValueChange change;
    change.scalar[0] = 2.0f;
    change.scalar[1] = 0.5f;
    change.scalar[2] = -1.0f;
    change.scalar[3] = 9.0f;
    change.texture = 78;
    material->SetInputValue("colour", change);
    material->SetInputValue("image", change);
    // No input has this name, so the call must simply do nothing.
    material->SetInputValue("missing", change);

    const SubstanceInput& stored = material->GetInputs()[0];
    EXPECT_FLOAT_EQ(1.0f, stored.value.scalar[0]);
    EXPECT_FLOAT_EQ(0.5f, stored.value.scalar[1]);
    EXPECT_FLOAT_EQ(0.0f, stored.value.scalar[2]);
    EXPECT_FLOAT_EQ(0.0f, stored.value.scalar[3]) << "a 3-component type copies 3 floats";
    EXPECT_EQ(0, stored.value.texture.GetInstanceID());
    EXPECT_NE(0u, stored.flags & kSubstanceInputChanged);

    const SubstanceInput& texture = material->GetInputs()[1];
    EXPECT_EQ(78, texture.value.texture.GetInstanceID());
    EXPECT_FLOAT_EQ(0.0f, texture.value.scalar[0]);
}

// With the rate a new material starts with, gaps of 0.02 and 0.04 after time 1.0 are too short and
// a gap of 0.05 is enough. An update stores the new time and also writes it to the "$time" input.
TEST_F(ProceduralMaterials, AnimationUpdatesOnlyPastTheRateOrWhenTimeGoesBack)
{
    struct Step
    {
        float time;
        bool updates;
    };
    const Step steps[] = {{1.0f, false}, {1.02f, false}, {1.04f, false}, {1.05f, true}};
    for (const Step& step : steps)
    {
        // Each step needs a new material, because an update moves the last animation time that the
        // next step would be measured from.
        ProceduralMaterial* material = Make();
        material->GetInputs() = {MakeInput("$time", 0)};
        material->SetLastAnimationTime(1.0f);
        material->UpdateAnimation(step.time);
        EXPECT_EQ(step.updates ? step.time : 1.0f, material->GetLastAnimationTime()) << step.time;
        EXPECT_FLOAT_EQ(step.updates ? step.time : 0.0f, material->GetInputs()[0].value.scalar[0]) << step.time;
    }

    // Going from 1.0 back to 0.25 gives a negative gap. It must still update, otherwise the
    // animation would stand still until the clock had passed 1.0 again.
    ProceduralMaterial* back = Make();
    back->SetLastAnimationTime(1.0f);
    back->UpdateAnimation(0.25f);
    EXPECT_FLOAT_EQ(0.25f, back->GetLastAnimationTime());

    // A rate of 0 switches the animation off: even a gap of 4 leaves the last time at 1.0.
    ProceduralMaterial* off = Make();
    off->SetAnimationUpdateRate(0);
    off->SetLastAnimationTime(1.0f);
    off->UpdateAnimation(5.0f);
    EXPECT_FLOAT_EQ(1.0f, off->GetLastAnimationTime());
}

TEST_F(ProceduralMaterials, ChangingASpecialConstantInputRelinksTheMaterialAloneOnce)
{
    ProceduralMaterial* material = m_Scene.MakeMaterial("Bricks");
    material->SetFlag(kProceduralConstantSpecialInputs, true);
    ProceduralScene::Link({material});
    LinkedSubstanceData* first = material->GetLinkedData();
    ASSERT_NE(nullptr, first);

    // Read after the first link, so the checks below count only the relinks that SetInputValue
    // causes.
    const int links = ProceduralTextureKit::GetLinkCount();
    SubstanceValueChange seed;
    seed.scalar[0] = 7.0f;
    // While the special inputs are linked as constants, a new value can't take effect without
    // another link. The call therefore clears the flag and relinks at once, without a worker,
    // leaving a record held by this material alone.
    material->SetInputValue("$randomseed", seed);
    EXPECT_EQ(0u, material->GetFlags() & kProceduralConstantSpecialInputs);
    EXPECT_EQ(links + 1, ProceduralTextureKit::GetLinkCount());
    ASSERT_NE(nullptr, material->GetLinkedData());
    EXPECT_EQ(1, material->GetLinkedData()->referenceCount);
    EXPECT_FALSE(material->IsBroken());

    // The flag is now clear, so changes to either special input are ordinary value changes and the
    // link count must stay where it is.
    material->SetInputValue("$randomseed", seed);
    material->SetInputValue("$outputsize", seed);
    EXPECT_EQ(links + 1, ProceduralTextureKit::GetLinkCount());
    EXPECT_FLOAT_EQ(7.0f, material->FindInput("$randomseed")->value.scalar[0]);
}

TEST_F(ProceduralMaterials, ResolutionBreaksAMaterialWithoutTexturesOrPackage)
{
    // Two separate ways to break: the first material has no texture references, the second has one
    // but no package to generate it from.
    ProceduralMaterial* empty = Make();
    empty->SetLoadingBehavior(3);
    empty->ResolveReferences(false);
    EXPECT_TRUE(empty->IsBroken());

    ProceduralMaterial* noPackage = Make();
    noPackage->GetTextureReferences().push_back(PPtr<ProceduralTexture>::FromInstanceID(1234));
    noPackage->ResolveReferences(true);
    EXPECT_TRUE(noPackage->IsBroken());

    // A broken material is left alone by the queue.
    m_Installed.queue.RequestRebuild(empty);
    m_Installed.queue.RequestLink(noPackage);
    EXPECT_TRUE(m_Installed.queue.IsEmpty());
}

TEST_F(ProceduralMaterials, ACloneTakesTheSettingsAndAsksForTexturesOfItsOwn)
{
    // The order matters: behaviour 3 expects an empty queue, while behaviour 1 leaves its clone in
    // the linking list, so 3 has to run first.
    for (int behavior : {3, 1})
    {
        ProceduralMaterial* source = m_Scene.MakeMaterial("Bricks");
        source->SetLoadingBehavior(behavior);
        source->SetFlags(kProceduralConstantSpecialInputs | kProceduralAnimated | kProceduralKeepBakedData);
        source->m_Width = 10;

        // Any object stands for the renderer that wants its own copy.
        ProceduralMaterial* renderer = Make();
        Material* instance = Material::GetInstantiated(source, renderer);
        ASSERT_NE(nullptr, instance);
        ASSERT_NE(source, instance);
        ASSERT_EQ(int(ClassID::ProceduralMaterial), instance->GetClassID());
        ProceduralMaterial* clone = static_cast<ProceduralMaterial*>(instance);
        // The scene doesn't know the clone, so the fixture has to destroy it.
        m_Made.push_back(clone);
        // Read before RebuildTextures, which clears the own-textures request checked here.
        const uint32_t flags = clone->GetFlags();
        EXPECT_NE(0u, flags & kProceduralOwnTextures);
        EXPECT_NE(0u, flags & kProceduralCachedLinkedData);
        EXPECT_EQ(0u, flags & kProceduralConstantSpecialInputs);
        EXPECT_NE(0u, flags & kProceduralAnimated);
        EXPECT_NE(0u, flags & kProceduralKeepBakedData);
        EXPECT_FALSE(clone->IsBroken());
        EXPECT_EQ("Bricks", clone->GetPrototypeName());
        EXPECT_EQ(10, clone->m_Width);
        EXPECT_EQ(behavior, clone->GetLoadingBehavior());
        ASSERT_EQ(2u, clone->GetTextureReferences().size());
        // Until the rebuild the clone only borrows: the texture list is the same and the textures
        // still name the source as their material.
        EXPECT_EQ(source->GetTextures(), clone->GetTextures()) << "shares the source's textures";
        EXPECT_EQ(source, clone->GetTextures()[0]->GetMaterial()) << "they keep their owner";
        EXPECT_EQ(nullptr, clone->GetLinkedData());

        clone->RebuildTextures();
        EXPECT_EQ(0u, clone->GetFlags() & kProceduralOwnTextures);
        if (behavior == 3)
        {
            // The world is always playing in the player: under behaviour 3
            // the rebuild only clears the request and links nothing.
            EXPECT_EQ(source->GetTextures(), clone->GetTextures());
            EXPECT_TRUE(m_Installed.queue.IsEmpty());
            continue;
        }
        ASSERT_EQ(2u, clone->GetTextures().size());
        // Each texture the clone made must match the source's texture at the same index in UID,
        // name and alpha setting, yet be another object owned by the clone. It remembers the
        // shared texture's ID as its source.
        for (size_t i = 0; i < 2; ++i)
        {
            ProceduralTexture* own = clone->GetTextures()[i];
            ProceduralTexture* shared = source->GetTextures()[i];
            ASSERT_NE(nullptr, own);
            EXPECT_NE(shared, own);
            EXPECT_EQ(clone, own->GetMaterial());
            EXPECT_EQ(shared->m_SubstanceTextureUID, own->m_SubstanceTextureUID);
            EXPECT_EQ(shared->GetTextureID(), own->GetSourceTextureID());
            EXPECT_STREQ(shared->GetName(), own->GetName());
            EXPECT_EQ(shared->m_AlphaSourceIsGrayscale, own->m_AlphaSourceIsGrayscale);
            EXPECT_NE(0u, own->GetTextureFlags() & kProceduralTextureBindToMaterial);
            m_OwnTextures.push_back(own->GetInstanceID());
        }
        EXPECT_EQ(1u, m_Installed.queue.GetLinkingCount());
    }
}
} // namespace

namespace
{
// ThreadAwake and OnLoaded are two chances to ask for linking. Behaviours 1 and 4 ask at the
// first, 2 and 3 wait for the second, 0 and 5 never ask. The count stays at 1 for 1 and 4 after
// both calls, so a second request doesn't add the material twice.
TEST_F(ProceduralMaterials, LoadingAsksForLinkingAsTheLoadingBehaviourSays)
{
    struct Case
    {
        int behavior;
        bool linkedAfterThreadAwake;
        bool linkedAfterOnLoaded;
    };
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, false, true},
                          {3, false, true},  {4, true, true}, {5, false, false}};
    for (const Case& c : cases)
    {
        ProceduralMaterial* material = m_Scene.MakeMaterial("Tiles");
        material->SetLoadingBehavior(c.behavior);
        material->ThreadAwake();
        EXPECT_EQ(c.linkedAfterThreadAwake ? 1u : 0u, m_Installed.queue.GetLinkingCount()) << c.behavior;
        material->OnLoaded(0);
        EXPECT_EQ(c.linkedAfterOnLoaded ? 1u : 0u, m_Installed.queue.GetLinkingCount()) << c.behavior;
        // Loaded in mode 2 (no resolution): only the animated list is asked.
        material->SetFlag(kProceduralAnimated, true);
        material->OnLoaded(2);
        EXPECT_EQ(1u, m_Installed.queue.GetAnimatedCount()) << c.behavior;
        // Takes the material out of the queue's lists, so the next case counts from zero.
        m_Installed.queue.Unregister(material);
        EXPECT_TRUE(m_Installed.queue.IsEmpty());
    }
}
} // namespace
