/*
 * Checks how lightmaps reach an object being drawn and how a level loaded on top of another adds
 * its own. BindObjectLightmaps takes the settings, an index and a placement, and the tests then
 * read the global keywords and the parameters held by the recording device. The additive case
 * queues a second settings object with some renderers and runs the load hook on them. Another test
 * covers passes that depend on the quality level. The fixture puts the lightmap list and mode
 * back, resets the keywords and destroys the objects recorded in m_Objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
class LightmapSetupTest : public CameraTest
{
protected:
    void SetUp() override
    {
        m_Saved = Settings().GetLightmaps();
        m_SavedMode = Settings().GetLightmapsMode();
    }
    void TearDown() override
    {
        Settings().SetLightmaps(m_Saved);
        Settings().SetLightmapsMode(m_SavedMode);
        // An ID whose object is already gone finds nothing, so a test may destroy its objects
        // early.
        for (int id : m_Objects)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        GlobalShaderKeywords.Reset();
        CameraTest::TearDown();
    }
    static LightmapSettings& Settings() { return *GetLightmapSettingsPtr(); }

    // A device that takes every fixed-function pass, so a shader of such
    // passes parses.
    class FixedFunctionDevice : public RecordingGfxDevice
    {
    public:
        CombinerSetup* CreateCombinerSetup(int, const TextureStageCombiners*) override
        {
            // Just a non-null handle is needed. The address of m_Setup serves for every setup and
            // must not be read as a CombinerSetup; nothing is allocated, so deleting one only
            // clears the caller's pointer.
            return reinterpret_cast<CombinerSetup*>(&m_Setup);
        }
        void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

    private:
        int m_Setup = 0;
    };

    Texture2D& MakeTexture()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Objects.push_back(object->GetInstanceID());
        return *static_cast<Texture2D*>(object);
    }
    static bool On(const char* keyword) { return GlobalShaderKeywords.IsEnabled(GetShaderKeywordIndex(keyword)); }

    LightmapSettings::Lightmaps m_Saved;
    int m_SavedMode = 1;
    std::vector<int> m_Objects;
};

TEST_F(LightmapSetupTest, APassRequiringSoftVegetationRunsOnlyWhenTheQualityLevelHasIt)
{
    QualitySettings* quality = GetQualitySettingsPtr();
    ASSERT_NE(nullptr, quality);
    // A reference into the live settings: the changes below take effect at once and have to be
    // undone before the test ends.
    QualitySetting& level = quality->GetLevels()[quality->GetCurrentIndex()];
    const bool savedVegetation = level.softVegetation;
    FixedFunctionDevice device;
    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    m_Objects.push_back(object->GetInstanceID());
    Shader& shader = *static_cast<Shader*>(object);
    // Pass 0 asks for nothing and pass 1 for soft vegetation. There is no pass 2, and the checks
    // below expect that index to count as enabled even with the option off.
    shader.SetScript("Shader \"Vegetation\" { SubShader { Pass { Color (1, 1, 1, 1) } "
                     "Pass { Tags { \"REQUIREOPTIONS\"=\"SoftVegetation\" } Color (1, 1, 1, 1) } } }");
    ASSERT_NE(nullptr, shader.GetRuntimeShader());
    Material* material = Material::CreateMaterial(&shader, 0);
    m_Objects.push_back(material->GetInstanceID());

    level.softVegetation = false;
    // Soft vegetation is bit 0 of the mask, hence 0 without it and 1 with it.
    EXPECT_EQ(0, GetPassRequirementMask());
    EXPECT_TRUE(IsPassEnabledByQuality(0, *material));
    EXPECT_FALSE(IsPassEnabledByQuality(1, *material));
    EXPECT_TRUE(IsPassEnabledByQuality(2, *material));
    level.softVegetation = true;
    EXPECT_EQ(1, GetPassRequirementMask());
    EXPECT_TRUE(IsPassEnabledByQuality(1, *material));
    // The checks since the change are EXPECTs, which carry on after a failure. An ASSERT among
    // them would return early and leave the altered level to later tests.
    level.softVegetation = savedVegetation;
    // Gone while the device that made their passes is.
    DestroyObjectImmediate(material);
    DestroyObjectImmediate(&shader);
}

TEST_F(LightmapSetupTest, KeywordsForObjectsWithAndWithoutLightmaps)
{
    RecordingGfxDevice device;
    Texture2D& first = MakeTexture();
    LightmapSettings::Lightmaps lightmaps(2);
    lightmaps[0].lightmap = PPtr<Texture2D>::FromInstanceID(first.GetInstanceID());
    // The second lightmap has no first texture: no lightmap.
    lightmaps[1].indirectLightmap = PPtr<Texture2D>::FromInstanceID(first.GetInstanceID());
    Settings().SetLightmaps(lightmaps);

    struct Case
    {
        int mode, index, result;
        bool lightmapOn, dirOn;
    };
    // Indices 255 and 2 lie past the two lightmaps and index 1 has no first texture, so all three
    // bind nothing. Index 0 binds in modes 0, 1 and 2, but only mode 2 turns DIRLIGHTMAP_ON on as
    // well.
    const Case cases[] = {
        {1, 255, 0, false, false}, {1, 2, 0, false, false}, {1, 1, 0, false, false},
        {1, 0, 1, true, false},    {0, 0, 1, true, false},  {2, 0, 1, true, true},
    };
    for (const Case& c : cases)
    {
        Settings().SetLightmapsMode(c.mode);
        // Without the reset, a keyword left on by the previous case could satisfy the checks.
        GlobalShaderKeywords.Reset();
        EXPECT_EQ(c.result, BindObjectLightmaps(&Settings(), c.index, Vector4f(2, 3, 0.25f, 0.5f), false))
            << c.mode << " " << c.index;
        EXPECT_EQ(c.lightmapOn, On("LIGHTMAP_ON")) << c.mode << " " << c.index;
        EXPECT_EQ(!c.lightmapOn, On("LIGHTMAP_OFF")) << c.mode << " " << c.index;
        EXPECT_EQ(c.dirOn, On("DIRLIGHTMAP_ON")) << c.mode << " " << c.index;
        EXPECT_EQ(!c.dirOn, On("DIRLIGHTMAP_OFF")) << c.mode << " " << c.index;
    }
    // Having no settings object gives the same result as having no lightmap.
    EXPECT_EQ(0, BindObjectLightmaps(nullptr, 0, Vector4f(1, 1, 0, 0), false));
}

TEST_F(LightmapSetupTest, TheObjectsLightmapTexturesAndPlacement)
{
    RecordingGfxDevice device;
    Texture2D& first = MakeTexture();
    LightmapSettings::Lightmaps lightmaps(1);
    lightmaps[0].lightmap = PPtr<Texture2D>::FromInstanceID(first.GetInstanceID());
    Settings().SetLightmaps(lightmaps);
    ASSERT_EQ(1, BindObjectLightmaps(&Settings(), 0, Vector4f(2, 3, 0.25f, 0.5f), true));

    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // The lookups below fill these in. They are ASSERTs because the values are then read by these
    // indices, and -1 must not get that far.
    int lightmap = -1, indirect = -1, third = -1, st = -1, matrix = -1;
    ASSERT_TRUE(FindBuiltinTexture("ardyn_Lightmap", lightmap));
    ASSERT_TRUE(FindBuiltinTexture("ardyn_LightmapInd", indirect));
    ASSERT_TRUE(FindBuiltinTexture("ardyn_LightmapThird", third));
    ASSERT_TRUE(FindBuiltinVector("ardyn_LightmapST", st));
    ASSERT_TRUE(FindBuiltinMatrix("ardyn_LightmapMatrix", matrix));
    EXPECT_EQ(first.GetTextureID(), values.GetTexEnvParam(lightmap).textureID);
    // Missing second and third textures are black.
    EXPECT_EQ(GetBlackTextureID(), values.GetTexEnvParam(indirect).textureID);
    EXPECT_EQ(GetBlackTextureID(), values.GetTexEnvParam(third).textureID);
    EXPECT_EQ(Vector4f(2, 3, 0.25f, 0.5f), values.GetVectorParam(st));
    const Matrix4x4f& m = values.GetMatrixParam(matrix);
    // The scale sits on the diagonal and the offset in the last column: the coordinate (1, 1)
    // becomes (2 + 0.25, 3 + 0.5) = (2.25, 3.5).
    EXPECT_EQ(2.0f, m.Get(0, 0));
    EXPECT_EQ(3.0f, m.Get(1, 1));
    EXPECT_EQ(0.25f, m.Get(0, 3));
    EXPECT_EQ(0.5f, m.Get(1, 3));
    EXPECT_EQ(1.0f, m.Get(2, 2));
}

TEST_F(LightmapSetupTest, AnAdditiveLevelAppendsItsLightmapsAndMovesItsRenderersIndices)
{
    Texture2D& texture = MakeTexture();
    // Empty entries are enough: it is their number that the loaded indices are moved by.
    Settings().SetLightmaps(LightmapSettings::Lightmaps(3));
    Settings().SetLightmapsMode(LightmapSettings::kDualLightmapsMode);

    // The loaded level's settings and renderers, as the load queues them.
    Object* object =
        Object::CreateObjectByClassID(ClassID::LightmapSettings, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    m_Objects.push_back(object->GetInstanceID());
    // A second settings object beside the global one; the checks at the end rely on Settings()
    // still returning the first.
    LightmapSettings& loaded = *static_cast<LightmapSettings*>(object);
    LightmapSettings::Lightmaps added(2);
    added[1].lightmap = PPtr<Texture2D>::FromInstanceID(texture.GetInstanceID());
    loaded.SetLightmaps(added);
    loaded.SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);
    MeshRenderer& lit = MakeRenderer("Lit");
    lit.SetLightmapIndexSigned(1);
    MeshRenderer& unlit = MakeRenderer("Unlit");
    unlit.SetLightmapIndexSigned(-1);
    MeshRenderer& high = MakeRenderer("High");
    high.SetLightmapIndexSigned(253);

    AwakeQueue queue(kMemTempAllocId);
    queue.Add(loaded);
    queue.Add(lit);
    queue.Add(unlit);
    queue.Add(high);
    CapturedLog log;
    RunAdditiveLevelLoadHook(queue);
    queue.Clear();

    EXPECT_EQ(1, log.Count("The loaded level has a different lightmaps mode than the current one. Current: Dual "
                           "Lightmaps. Loaded: Single Lightmaps. Will use: Dual Lightmaps."));
    EXPECT_EQ(LightmapSettings::kDualLightmapsMode, Settings().GetLightmapsMode());
    ASSERT_EQ(5, Settings().GetTextureIDCount());
    // The texture was in the second loaded lightmap, which comes after the three old ones as
    // lightmap 4, so its entries start at 12.
    EXPECT_EQ(int32_t(texture.GetTextureID()), Settings().GetTextureIDs()[4 * 3]);
    // Index 1 moves up by the three lightmaps already there. -1 stands for no lightmap and has to
    // stay, since moving it would give 2, a real entry; 253 would become 256.
    EXPECT_EQ(4, lit.GetLightmapIndex());
    EXPECT_EQ(-1, unlit.GetLightmapIndexSigned());
    // Past what an index holds: no lightmap rather than a wrapped one.
    EXPECT_EQ(-1, high.GetLightmapIndexSigned());
}
} // namespace
} // namespace CameraTests
