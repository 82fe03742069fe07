#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "Runtime/Core/MemoryManager.h"

#include "Runtime/Shaders/PackSubstances.h"
#include "Runtime/Shaders/ProceduralGeneration.h"
#include "Tests/Shaders/ProceduralSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace ProceduralTests;
using namespace ProceduralTextureKit;

namespace
{
typedef std::array<uint8_t, 4> Pixel;

class PackingSubstances : public testing::Test
{
protected:
    // The count is taken per test and compared after teardown, so a handle or context leaked by a
    // test is pinned to that test.
    void SetUp() override { m_LiveBefore = GetLiveObjectCount(); }
    void TearDown() override
    {
        // Every link's handles and contexts are gone; only what materials
        // hold (engine handles) lives on until they go.
        m_Scenes.clear();
        EXPECT_EQ(m_LiveBefore, GetLiveObjectCount());
    }
    // Scenes are held by pointer, so the references handed out stay valid when a test asks for
    // more scenes and the vector grows.
    ProceduralScene& Scene(const Assembly& assembly = MakeTestAssembly())
    {
        m_Scenes.push_back(std::make_unique<ProceduralScene>(assembly));
        return *m_Scenes.back();
    }
    // The first pixel of each texture's generated image.
    static std::vector<Pixel> Generate(ProceduralMaterial* material)
    {
        ProceduralRequest request;
        request.material = material;
        // A failed generation is reported with the material's name but does not stop the helper,
        // which returns void-free results and therefore cannot use ASSERT.
        EXPECT_TRUE(GenerateProceduralRequest(request)) << material->GetName();
        std::vector<Pixel> pixels;
        for (ProceduralTexture* texture : material->GetTextures())
        {
            const ProceduralImage& image = request.images[texture];
            // Four bytes from the start of the image are its first pixel, in the channel order of
            // the texture's device format. The list follows the order of GetTextures, so index 0
            // for "Bricks" is the diffuse texture.
            pixels.push_back({image.pixels[0], image.pixels[1], image.pixels[2], image.pixels[3]});
        }
        return pixels;
    }

    InstalledQueue m_Installed;
    int m_LiveBefore = 0;
    std::vector<std::unique_ptr<ProceduralScene>> m_Scenes;
};

TEST_F(PackingSubstances, MaterialsOfOnePackageShareOneLinkAndGenerateTheirOwnColours)
{
    ProceduralScene& scene = Scene();
    ProceduralMaterial* bricks = scene.MakeMaterial("Bricks");
    ProceduralMaterial* tiles = scene.MakeMaterial("Tiles");
    // Counters of the kit run on across tests, so the expectations are differences from a value
    // read just before linking.
    const int pushes = GetPushCount();
    const int links = GetLinkCount();
    ProceduralScene::Link({bricks, tiles});
    EXPECT_EQ(pushes + 1, GetPushCount()) << "two prototypes, one push";
    EXPECT_EQ(links + 1, GetLinkCount());
    ASSERT_FALSE(bricks->IsBroken());
    ASSERT_FALSE(tiles->IsBroken());
    ASSERT_NE(nullptr, bricks->GetLinkedData());
    EXPECT_EQ(bricks->GetLinkedData(), tiles->GetLinkedData());
    // One reference per material that uses the shared data.
    EXPECT_EQ(2, bricks->GetLinkedData()->referenceCount);

    // Each texture's lower half is now its formatted output; the upper half
    // stays the authored one.
    for (ProceduralTexture* texture : bricks->GetTextures())
    {
        EXPECT_NE(UpperUID(texture->m_SubstanceTextureUID), LowerUID(texture->m_SubstanceTextureUID));
        // A single push renames nothing, so the UID used for selecting the output still equals the
        // authored one.
        EXPECT_EQ(UpperUID(texture->m_SubstanceTextureUID), texture->m_SelectionUID);
    }
    // Outputs are scaled from 0..1 to bytes with rounding: the height output (0.25, 0.5, 0, 1)
    // gives 63.75 and 127.5, stored as 64 and 128.
    EXPECT_EQ((std::vector<Pixel>{{255, 0, 0, 255}, {64, 128, 0, 255}}), Generate(bricks));
    EXPECT_EQ((std::vector<Pixel>{{0, 0, 255, 255}}), Generate(tiles));

    SubstanceValueChange green;
    green.scalar[1] = 1.0f;
    green.scalar[3] = 1.0f;
    // The new value belongs to one material although both use the same link, so the inputs have to
    // be applied again for each generation.
    tiles->SetInputValue("tint", green);
    EXPECT_EQ((std::vector<Pixel>{{0, 255, 0, 255}}), Generate(tiles));
    EXPECT_EQ((std::vector<Pixel>{{255, 0, 0, 255}, {64, 128, 0, 255}}), Generate(bricks))
        << "a shared handle keeps each material's own inputs";
}

TEST_F(PackingSubstances, TwoMaterialsOfOnePrototypePushTwiceAndGetGraphsOfTheirOwn)
{
    ProceduralScene& scene = Scene();
    ProceduralMaterial* first = scene.MakeMaterial("Tiles");
    ProceduralMaterial* second = scene.MakeMaterial("Tiles");
    const int pushes = GetPushCount();
    ProceduralScene::Link({first, second});
    // One graph cannot serve two materials in one link, so the assembly is pushed a second time
    // and its UIDs are renamed to keep the two graphs apart.
    EXPECT_EQ(pushes + 2, GetPushCount());
    ASSERT_FALSE(first->IsBroken());
    ASSERT_FALSE(second->IsBroken());
    // The second push renamed the graph's UIDs for the second material.
    EXPECT_NE(first->GetInputs()[0].linkedIdentifier, second->GetInputs()[0].linkedIdentifier);
    // 30 is the authored UID of "tint". The first push keeps it as the linked UID; for the second
    // material the linked UID differs while the authored one stays on record.
    EXPECT_EQ(30u, first->GetInputs()[0].linkedIdentifier);
    EXPECT_EQ(30u, second->GetInputs()[0].internalIdentifier) << "the authored UID stays";
    EXPECT_NE(first->GetInputs()[0].internalIndex, second->GetInputs()[0].internalIndex);

    SubstanceValueChange white;
    for (float& value : white.scalar)
        value = 1.0f;
    // Setting the second material to white while the first stays blue proves that the two inputs
    // really lead to different graphs.
    second->SetInputValue("tint", white);
    EXPECT_EQ((std::vector<Pixel>{{0, 0, 255, 255}}), Generate(first));
    EXPECT_EQ((std::vector<Pixel>{{255, 255, 255, 255}}), Generate(second));
}

TEST_F(PackingSubstances, UnknownInputIdentifiersAreLearntFromALinkOfTheMaterialAlone)
{
    ProceduralScene& scene = Scene();
    // The last argument leaves the input UIDs at 0, meaning not yet known, which is what triggers
    // the extra link.
    ProceduralMaterial* material = scene.MakeMaterial("Tiles", 1, false);
    ASSERT_EQ(0u, material->GetInputs()[0].internalIdentifier);
    const int links = GetLinkCount();
    ProceduralScene::Link({material});
    EXPECT_EQ(links + 2, GetLinkCount()) << "one to learn, one to share";
    EXPECT_EQ(30u, material->GetInputs()[0].internalIdentifier);
    EXPECT_FALSE(material->IsBroken());
    EXPECT_EQ((std::vector<Pixel>{{0, 0, 255, 255}}), Generate(material));
}

TEST_F(PackingSubstances, ChannelLayoutsFollowTheDeviceFormatAndTheAlphaSource)
{
    struct Case
    {
        const char* what;
        int deviceFormat;
        int alphaSource; // the Type of the texture giving alpha, 0 none
        bool grayscale;
        int lightmapFormat;
        // Expected first pixel. For ARGB, (1, 0, 0, 1) is stored as alpha, red, green, blue: 255,
        // 255, 0, 0. A grayscale alpha source gives the height's channel 0, 0.25 or 64, and a
        // colour one its channel 3, 1 or 255. Lightmap format 3 turns green 0 into 255 for all
        // three colours and takes alpha from red, also 255.
        Pixel diffuse;
    };
    // "diffuse" is (1, 0, 0, 1); "height" (Type 2) is (0.25, 0.5, 0, 1).
    const Case cases[] = {
        {"RGBA", 4, 0, false, 0, {255, 0, 0, 255}},
        {"ARGB sends alpha first", 5, 0, false, 0, {255, 255, 0, 0}},
        {"grayscale alpha source reads channel 0", 4, 2, true, 0, {255, 0, 0, 64}},
        {"colour alpha source reads channel 3", 4, 2, false, 0, {255, 0, 0, 255}},
        {"grayscale alpha without a source reads its own channel 0", 4, 0, true, 0, {255, 0, 0, 255}},
        {"lightmap format 4 inverts green", 4, 0, false, 4, {255, 255, 0, 255}},
        {"lightmap format 3 is grey from green and alpha from red", 4, 0, false, 3, {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        ProceduralScene& scene = Scene();
        ProceduralMaterial* material = scene.MakeMaterial("Bricks");
        ProceduralTexture* diffuse = material->GetTextures()[0];
        // Format, alpha source and lightmap settings must be in place before Link, because the
        // channel layout becomes part of the linked output and is not applied to finished pixels.
        diffuse->SetDeviceFormat(c.deviceFormat);
        diffuse->m_AlphaSource = c.alphaSource;
        diffuse->m_AlphaSourceIsGrayscale = c.grayscale;
        diffuse->SetLightmapFormat(c.lightmapFormat);
        // Turns the alpha source's Type into the UID of the texture that has it: Type 2 is the
        // height texture, authored UID 21.
        material->LinkAlphaSources();
        if (c.alphaSource != 0)
        {
            EXPECT_EQ(21u, UpperUID(diffuse->m_AlphaSourceUID)) << c.what;
        }
        ProceduralScene::Link({material});
        ASSERT_FALSE(material->IsBroken()) << c.what;
        EXPECT_EQ(c.diffuse, Generate(material)[0]) << c.what;
    }
}

TEST_F(PackingSubstances, AnAlphaSourceMakesItsInputsAlterTheTextureItFeeds)
{
    ProceduralScene& scene = Scene();
    ProceduralMaterial* material = scene.MakeMaterial("Bricks");
    // Known starting sets: "a" alters just the height texture (21) and "colour" just the diffuse
    // one (20).
    material->FindInput("a")->alteredTexturesUID = {21};
    material->FindInput("colour")->alteredTexturesUID = {20};
    ProceduralTexture* diffuse = material->GetTextures()[0];
    diffuse->m_AlphaSource = 2;
    material->LinkAlphaSources();
    ProceduralScene::Link({material});
    // The diffuse texture now takes its alpha from the height texture, so a change of "a" has to
    // regenerate 20 as well as 21. The dependency runs one way: "colour" still alters 20 alone.
    EXPECT_EQ((std::set<uint32_t>{20, 21}), material->FindInput("a")->alteredTexturesUID);
    EXPECT_EQ((std::set<uint32_t>{20}), material->FindInput("colour")->alteredTexturesUID);
}

TEST_F(PackingSubstances, AFailedSelectionRemovesOnlyItsMaterial)
{
    Assembly assembly = MakeTestAssembly();
    // An output with this name makes the kit refuse the selection with the result 8 that the log
    // shows. The second graph is the one behind "Tiles".
    assembly.graphs[1].outputs[0].name = "!internal";
    ProceduralScene& scene = Scene(assembly);
    ProceduralMaterial* bricks = scene.MakeMaterial("Bricks");
    ProceduralMaterial* tiles = scene.MakeMaterial("Tiles");
    // Comes after the failing material on purpose, to show that packing goes on past the failure.
    ProceduralMaterial* more = scene.MakeMaterial("Bricks");
    EngineLogCapture log;
    ProceduralScene::Link({bricks, tiles, more});
    EXPECT_EQ(1, log.Count("Failed to pack substance (Substance_Linker_Select_Select, 8)"));
    EXPECT_TRUE(tiles->IsBroken());
    EXPECT_EQ(nullptr, tiles->GetLinkedData());
    ASSERT_FALSE(bricks->IsBroken());
    ASSERT_FALSE(more->IsBroken());
    EXPECT_EQ(bricks->GetLinkedData(), more->GetLinkedData());
    // The two "Bricks" materials hold the link; the removed one is not counted.
    EXPECT_EQ(2, bricks->GetLinkedData()->referenceCount);
    EXPECT_EQ((std::vector<Pixel>{{255, 0, 0, 255}, {64, 128, 0, 255}}), Generate(more));
}

TEST_F(PackingSubstances, SpecialInputsMayBeConstantsWhileAnyOtherMissingInputBreaksTheMaterial)
{
    ProceduralScene& scene = Scene();
    ProceduralMaterial* constants = scene.MakeMaterial("Bricks");
    constants->SetFlag(kProceduralConstantSpecialInputs, true);
    ProceduralMaterial* plain = scene.MakeMaterial("Bricks");
    ProceduralMaterial* ghost = scene.MakeMaterial("Bricks");
    // No graph of the assembly has an input with UID 999, and the input is not one of the special
    // ones, so nothing can excuse its absence from the link.
    SubstanceInput extra = MakeInput("ghost", 0);
    extra.internalIdentifier = 999;
    ghost->GetInputs().push_back(extra);

    EngineLogCapture log;
    ProceduralScene::Link({constants, plain, ghost});
    EXPECT_FALSE(constants->IsBroken());
    // An index of 0xffffffff means that the linked data has no such input. That is accepted here
    // because the flag turned the special inputs into constants.
    EXPECT_EQ(0xffffffffu, constants->FindInput("$outputsize")->internalIndex) << "fixed in the link";
    EXPECT_EQ(0xffffffffu, constants->FindInput("$randomseed")->internalIndex);
    EXPECT_NE(0xffffffffu, plain->FindInput("$randomseed")->internalIndex);
    EXPECT_FALSE(plain->IsBroken());
    EXPECT_TRUE(ghost->IsBroken());
    EXPECT_EQ(1, log.Count("Failed to pack substances (SubstanceInputDesc)"));
    // "constants" and "plain" share the data, while the broken "ghost" holds no reference.
    EXPECT_EQ(2, constants->GetLinkedData()->referenceCount);
}

TEST_F(PackingSubstances, AssemblyVersionsAreCheckedWhenPushed)
{
    struct Case
    {
        uint32_t version;
        bool accepted;
    };
    // The upper 16 bits decide: 2 and 3 are accepted, 1 and 4 refused. 0x0003ffff is the last
    // accepted value and 0x00040000 the first refused above it.
    const Case cases[] = {{0x00018000, false}, {0x00020000, true}, {0x00040000, false}, {0x0003ffff, true}};
    for (const Case& c : cases)
    {
        Assembly assembly = MakeTestAssembly();
        assembly.version = c.version;
        ProceduralScene& scene = Scene(assembly);
        ProceduralMaterial* material = scene.MakeMaterial("Tiles");
        EngineLogCapture log;
        ProceduralScene::Link({material});
        EXPECT_EQ(!c.accepted, material->IsBroken()) << std::hex << c.version;
        EXPECT_EQ(c.accepted ? 0 : 1, log.Count("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"))
            << std::hex << c.version;
    }
}

TEST_F(PackingSubstances, AMaterialWithCachedLinkedDataLinksOnceAndThenUsesThePackagesCopy)
{
    ProceduralScene& scene = Scene();
    ProceduralMaterial* material = scene.MakeMaterial("Tiles");
    material->SetFlag(kProceduralCachedLinkedData, true);
    const int links = GetLinkCount();
    ProceduralScene::Link({material});
    // One link serves both purposes: its bytes go to the package under the prototype's name and to
    // the material.
    EXPECT_EQ(links + 1, GetLinkCount());
    ASSERT_TRUE(scene.GetPackage()->HasLinkedData("Tiles"));
    ASSERT_NE(nullptr, material->GetLinkedData());
    EXPECT_EQ(scene.GetPackage()->GetLinkedData("Tiles"), material->GetLinkedData()->bytes);

    // Dropping the material's own data first makes sure that what it holds afterwards was fetched
    // by the second Link.
    material->ReleaseLinkedData();
    ProceduralScene::Link({material});
    EXPECT_EQ(links + 1, GetLinkCount()) << "the cache serves without linking";
    ASSERT_NE(nullptr, material->GetLinkedData());
    EXPECT_EQ(scene.GetPackage()->GetLinkedData("Tiles"), material->GetLinkedData()->bytes);
    EXPECT_EQ((std::vector<Pixel>{{0, 0, 255, 255}}), Generate(material));

    // Saving again under the name is refused.
    EngineLogCapture log;
    const uint8_t byte = 0;
    // Stored data is not replaced, since a material may already have been linked from it.
    EXPECT_FALSE(scene.GetPackage()->SaveLinkedData("Tiles", &byte, 1));
    EXPECT_EQ(1, log.Count("Trying to save linked substance data to a package that already has it"));
}

TEST_F(PackingSubstances, MaterialsThatCannotBePackedAreBrokenWithOneError)
{
    ProceduralScene& scene = Scene();
    // Behaviour 3 tolerates a missing package; packing never reaches it.
    ProceduralMaterial* orphan = MakeProceduralMaterial();
    orphan->SetName("Orphan");
    orphan->SetLoadingBehavior(3);
    // Gives the material a texture, so that the missing package is the one thing wrong with it.
    orphan->GetTextureReferences().push_back(
        PPtr<ProceduralTexture>::FromInstanceID(scene.MakeTexture(40, 1)->GetInstanceID()));
    orphan->ResolveReferences(false);
    // Still intact after resolving, so the broken flag seen below is set by packing.
    ASSERT_FALSE(orphan->IsBroken());
    ProceduralMaterial* fine = scene.MakeMaterial("Tiles");
    {
        EngineLogCapture log;
        ProceduralScene::Link({orphan, fine});
        EXPECT_TRUE(orphan->IsBroken());
        // Counting all entries, not just those naming the orphan, shows that "Tiles" linked
        // without a message of its own.
        EXPECT_EQ(1, log.EntryCount());
        EXPECT_EQ(1, log.Count("Orphan"));
        EXPECT_FALSE(fine->IsBroken());
    }
    // Made outside the scene, so the test has to destroy it.
    DestroyProceduralMaterial(orphan);

    // Without a kit nothing links.
    ProceduralMaterial* unlinked = scene.MakeMaterial("Tiles");
    SetProceduralTextureKit(nullptr);
    {
        EngineLogCapture log;
        ProceduralScene::Link({unlinked});
        EXPECT_EQ(1, log.Count("Failed to initialize substance linker"));
        EXPECT_TRUE(unlinked->IsBroken());
    }
    // Put back before TearDown drops the scene, and for the tests that follow.
    SetProceduralTextureKit(&GetStandInKit());
}

TEST_F(PackingSubstances, RenamedOutputsFollowTheAuthoredHalf)
{
    ProceduralScene& scene = Scene();
    ProceduralMaterial* material = scene.MakeMaterial("Bricks");
    ProceduralTexture* height = material->GetTextures()[1];
    height->m_AlphaSourceUID = MakeUID(21, 21);
    // Renames apply to the material being packed, by authored half.
    OnSubstanceUIDChanged(nullptr, kSubstanceUIDOutput, 21, 77);
    EXPECT_EQ(MakeUID(21, 21), height->m_SubstanceTextureUID) << "no material is being packed";

    ProceduralMaterial* again = scene.MakeMaterial("Bricks");
    // Two materials of one prototype force the second push, which makes the linker report renames
    // while "again" is being packed.
    ProceduralScene::Link({material, again});
    const uint32_t renamed = again->GetTextures()[1]->m_SelectionUID;
    EXPECT_NE(21u, renamed) << "the second push renamed the output";
    // The rename changes the UID used for selection but never the authored half, which is what
    // later renames are matched against.
    EXPECT_EQ(21u, UpperUID(again->GetTextures()[1]->m_SubstanceTextureUID));
    EXPECT_EQ((std::vector<Pixel>{{255, 0, 0, 255}, {64, 128, 0, 255}}), Generate(again));
}
} // namespace

namespace
{
// The stand-in kit, except that once a link has made its bytes the engine's
// substance memory runs out: what packing allocates after the link fails.
class MemoryRunsOutAfterLinking : public IProceduralTextureKit
{
public:
    // Keeps a reference and takes no ownership, so the wrapped kit must outlive this object. Apart
    // from substanceLinkerHandleLink, the methods pass their arguments and result straight
    // through.
    explicit MemoryRunsOutAfterLinking(IProceduralTextureKit& kit) : m_Kit(kit) {}
    int CreateLinkerContext(SubstanceLinkerContext** context, uint32_t version, int option) override
    {
        return m_Kit.CreateLinkerContext(context, version, option);
    }
    int SetLinkerContextCallback(SubstanceLinkerContext* context, int slot,
                                 SubstanceUIDChangedCallback callback) override
    {
        return m_Kit.SetLinkerContextCallback(context, slot, callback);
    }
    int CreateLinkerHandle(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context) override
    {
        return m_Kit.CreateLinkerHandle(handle, context);
    }
    int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const uint8_t* bytes,
                                                size_t count) override
    {
        return m_Kit.substanceLinkerHandlePushAssemblyMemory(handle, bytes, count);
    }
    int SetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* newUID, int pixelFormat, int mipmaps, int mode,
                        const SubstanceOutputFormat& format) override
    {
        return m_Kit.SetOutputFormat(handle, newUID, pixelFormat, mipmaps, mode, format);
    }
    int SetConstantInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4]) override
    {
        return m_Kit.SetConstantInput(handle, inputUID, values);
    }
    int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) override
    {
        return m_Kit.substanceLinkerHandleSelectOutputs(handle, mode, uid);
    }
    int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** bytes, size_t* count) override
    {
        // The real link runs first, with memory available; the switch is thrown after it, so the
        // next substance allocation made by the packing code is the one to fail. It stays on until
        // the test turns it off.
        const int result = m_Kit.substanceLinkerHandleLink(handle, bytes, count);
        GetMemoryManager().SetFailAllocationsForTesting(kMemSubstance, true);
        return result;
    }
    int ReleaseLinkerHandle(SubstanceLinkerHandle* handle) override { return m_Kit.ReleaseLinkerHandle(handle); }
    int ReleaseLinkerContext(SubstanceLinkerContext* context) override { return m_Kit.ReleaseLinkerContext(context); }
    int CreateContext(SubstanceContext** context) override { return m_Kit.CreateContext(context); }
    int ReleaseContext(SubstanceContext* context) override { return m_Kit.ReleaseContext(context); }
    int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const uint8_t* bytes, size_t count,
                            void* options) override
    {
        return m_Kit.substanceHandleInit(handle, context, bytes, count, options);
    }
    int DescribeInput(SubstanceHandle* handle, uint32_t index, SubstanceInputDescription* description) override
    {
        return m_Kit.DescribeInput(handle, index, description);
    }
    int SetInputValue(SubstanceHandle* handle, uint32_t index, const float values[4]) override
    {
        return m_Kit.SetInputValue(handle, index, values);
    }
    int RenderOutput(SubstanceHandle* handle, uint32_t outputUID, int width, int height, int* mipCount,
                     dynamic_array<uint8_t>& pixels) override
    {
        return m_Kit.RenderOutput(handle, outputUID, width, height, mipCount, pixels);
    }
    int ReleaseHandle(SubstanceHandle* handle) override { return m_Kit.ReleaseHandle(handle); }

private:
    IProceduralTextureKit& m_Kit;
};
} // namespace

// Packing that runs out of memory breaks every material it packs with the
// message of the step that failed, and the player carries on.
TEST_F(PackingSubstances, RunningOutOfMemoryBreaksThePackedMaterials)
{
    MemoryRunsOutAfterLinking afterLinking(GetStandInKit());
    struct Case
    {
        const char* what;
        // Selects the path through the package's cache, where two copies of the linked bytes are
        // attempted instead of one.
        bool cachedLinkedData;
        // Runs out from the start (the record) or after the link.
        bool fromTheStart;
        // Expected log entries, each exactly once. In the cached case the package's copy fails,
        // the save is reported as failed for that reason, and the material's own copy then fails
        // too.
        std::vector<std::string> messages;
    } cases[] = {
        {"the record", false, true, {"Could not allocate memory for Substance data (PackSubstances)"}},
        {"the copy of the linked bytes", false, false, {"Could not allocate memory for Substance linked data"}},
        {"the package's copy, then the material's own",
         true,
         false,
         {"Could not allocate memory for a Substance package linked data", "Failed to save SBSBIN data for material",
          "Could not allocate memory for Substance linked data"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProceduralScene& scene = Scene();
        ProceduralMaterial* first = scene.MakeMaterial("Tiles");
        // The cached case packs one material alone. The others add one of a second prototype, to
        // show that the failure breaks the whole group and not just the first material.
        std::vector<ProceduralMaterial*> materials{first};
        if (c.cachedLinkedData)
            first->SetFlag(kProceduralCachedLinkedData, true);
        else
            materials.push_back(scene.MakeMaterial("Stones"));
        // Switched on as late as possible, after the scene and its materials are built, so that
        // the failure falls within Link.
        if (c.fromTheStart)
            GetMemoryManager().SetFailAllocationsForTesting(kMemSubstance, true);
        else
            SetProceduralTextureKit(&afterLinking);
        EngineLogCapture log;
        ProceduralScene::Link(materials);
        // Allocations and the kit are restored before the results are examined. The replacement
        // kit is a local of this test, so the global pointer must not still refer to it when
        // TearDown runs.
        GetMemoryManager().SetFailAllocationsForTesting(kMemSubstance, false);
        SetProceduralTextureKit(&GetStandInKit());
        for (const std::string& message : c.messages)
            EXPECT_EQ(1, log.Count(message)) << message;
        // The total matches the list, so no further message is logged for the second material or
        // for a later step.
        EXPECT_EQ(int(c.messages.size()), log.EntryCount());
        for (ProceduralMaterial* material : materials)
        {
            EXPECT_TRUE(material->IsBroken()) << material->GetName();
            EXPECT_EQ(nullptr, material->GetLinkedData()) << material->GetName();
        }
        // A failed save must leave no entry behind; an empty or partial one would be served to the
        // next material of that name instead of a new link.
        EXPECT_FALSE(scene.GetPackage()->HasLinkedData("Tiles"));
    }
}
