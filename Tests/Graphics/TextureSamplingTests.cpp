/*
 * Checks how a texture's sampling settings and the global limits reach the device. A texture
 * combines its own filter, wrap and anisotropy with limits shared by all textures, and the
 * recording device keeps the parameters it was sent. The tests clear those records just before the
 * step they measure, so that setup traffic isn't counted. The rest covers the master texture
 * limit, the range check of loaded settings, the texture ids and the view that screen capture has
 * of live textures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/GfxDevice/ScreenCaptureScene.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
class TextureSampling : public TextureTest
{
protected:
    // The anisotropy mode and the master limit are static and would leak into later tests. The
    // mode is forced because a test may have changed the limits while mode 1 stayed current, and
    // setting the same mode without force does nothing.
    void TearDown() override
    {
        Texture::SetAnisoFilteringMode(1, true);
        Texture::SetMasterTextureLimit(0, false);
    }
};

// Returns a texture that the device already knows, so later calls can be measured from a settled
// state.
ObjectPtr<Texture2D> MakeUploaded(int size = 4)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, Texture2D::kInitMipMaps, 1));
    texture->UploadTexture(false);
    return texture;
}
} // namespace

TEST_F(TextureSampling, AnisotropyReachesTheDeviceThroughTheFilterAndTheGlobalLimits)
{
    RecordingGfxDevice device(m_Caps);
    struct Case
    {
        // The last column is the level the device must receive. In mode 2 the limits are 9 and 16,
        // so a request of 1 is raised to 9, while 12 already lies between them and passes
        // unchanged.
        int mode, filter, aniso, sent;
    };
    const Case cases[] = {
        // Point filtering and aniso 0 turn it off whatever the mode.
        {1, 0, 8, 1}, {2, 0, 8, 1}, {1, 1, 0, 1},
        // Forced mode raises low requests to 9; enabled passes 1-16.
        {2, 1, 1, 9}, {2, 2, 12, 12}, {1, 1, 8, 8}, {1, 1, 40, 16},
        // Disabled caps everything at 1.
        {0, 2, 8, 1},
    };
    ObjectPtr<Texture2D> texture = MakeUploaded();
    for (const Case& c : cases)
    {
        // Forced because neighbouring cases share a mode. This may send parameters for other live
        // textures too, which is why the records are cleared afterwards.
        Texture::SetAnisoFilteringMode(c.mode, true);
        // Written straight into the settings, past the setters, so that the single ApplySettings
        // call below accounts for the one record.
        texture->GetSettings().m_FilterMode = c.filter;
        texture->GetSettings().m_Aniso = c.aniso;
        device.ClearRecords();
        texture->ApplySettings();
        ASSERT_EQ(1u, device.textureParams.size());
        const RecordedTextureParams& sent = device.textureParams[0];
        EXPECT_EQ(c.sent, sent.anisoLevel) << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso;
        EXPECT_EQ(texture->GetTextureID(), sent.texture);
        EXPECT_EQ(c.filter, sent.filter);
        EXPECT_EQ(kTexDim2D, sent.dimension);
        EXPECT_TRUE(sent.hasMipMaps);
    }
}

TEST_F(TextureSampling, ChangingTheModeReappliesEveryTextureUnlessItIsTheSame)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> a = MakeUploaded(), b = MakeUploaded();
    device.ClearRecords();
    // Relies on mode 1 being current at the start, which TearDown restores after each test of this
    // fixture.
    Texture::SetAnisoFilteringMode(1);
    EXPECT_EQ(0u, device.textureParams.size()) << "mode 1 again without force touches no texture";

    Texture::SetAnisoFilteringMode(2);
    int minimum = 0, maximum = 0;
    GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(9, minimum);
    EXPECT_EQ(16, maximum);
    // Records are counted per texture id, because other live textures get their parameters again
    // as well. The total is therefore only checked as at least 2.
    int seenA = 0, seenB = 0;
    for (const RecordedTextureParams& p : device.textureParams)
    {
        seenA += p.texture == a->GetTextureID();
        seenB += p.texture == b->GetTextureID();
    }
    EXPECT_EQ(1, seenA);
    EXPECT_EQ(1, seenB);

    device.ClearRecords();
    Texture::SetAnisoFilteringMode(2, true);
    EXPECT_LE(2u, device.textureParams.size()) << "forced re-applies";

    // The quality settings reach the textures through their targets.
    device.ClearRecords();
    // Goes through the quality settings instead of Texture. Mode 0 must lower the upper limit to 1
    // and send the parameters again without being forced.
    GetQualitySettingsTargets().setAnisotropicFilteringMode(0);
    GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(1, maximum);
    EXPECT_LE(2u, device.textureParams.size());
}

TEST_F(TextureSampling, LimitsOutOfRangeAreKeptAndReportedButTheDeviceGetsOneToSixteen)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeUploaded();
    struct Case
    {
        // In the last case the request of 30 lies within the stored limits 1 to 40, yet the device
        // gets 16. The stored limits alone don't keep the level in range; a further clamp to 1-16
        // follows.
        int minimum, maximum, aniso, sent;
        const char* message;
    };
    const Case cases[] = {
        {0, 16, 0, 1, "gUserMinAniso < 1"},
        {-3, 16, 1, 1, "gUserMinAniso < 1"},
        {1, 40, 30, 16, "gUserMaxAniso > 16"},
    };
    for (const Case& c : cases)
    {
        EngineLogCapture log;
        // Setting limits logs the complaint but doesn't correct the values: the getter must return
        // them exactly as given.
        SetAnisoLimits(c.minimum, c.maximum);
        EXPECT_EQ(1, log.Count(c.message));
        int minimum = 0, maximum = 0;
        GetAnisoLimits(minimum, maximum);
        EXPECT_EQ(c.minimum, minimum);
        EXPECT_EQ(c.maximum, maximum);
        texture->GetSettings().m_Aniso = c.aniso;
        device.ClearRecords();
        texture->ApplySettings();
        ASSERT_EQ(1u, device.textureParams.size());
        EXPECT_EQ(c.sent, device.textureParams[0].anisoLevel) << c.minimum << ".." << c.maximum;
    }
    // Screen capture reads and sets the same limits.
    GetScreenCaptureScene().SetAnisoLimits(2, 5);
    int minimum = 0, maximum = 0;
    GetScreenCaptureScene().GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(2, minimum);
    EXPECT_EQ(5, maximum);
}

TEST_F(TextureSampling, TheMasterTextureLimitReuploadsOnlyWhenItChanges)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeUploaded(16);
    device.ClearRecords();
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_EQ(0u, device.uploads.size()) << "the current value does nothing, even with reload";
    EXPECT_EQ(0, device.CountCalls("DeleteTexture"));

    // Stores the new value only; textures already uploaded keep their mip levels until a reload is
    // asked for.
    Texture::SetMasterTextureLimit(2, false);
    EXPECT_EQ(2, Texture::GetGlobalTextureQuality());
    EXPECT_EQ(0u, device.uploads.size()) << "no reload asked";

    // Changes 2 to 1 with reload. The 16x16 texture is sent once more with its top level skipped,
    // so its largest uploaded level is 8x8.
    GetQualitySettingsTargets().setMasterTextureLimit(1, true);
    EXPECT_EQ(1, Texture::GetGlobalTextureQuality());
    int reuploads = 0;
    for (const RecordedUpload& upload : device.uploads)
        if (upload.texture == texture->GetTextureID())
        {
            ++reuploads;
            EXPECT_EQ(1, upload.skipMipLevels);
            EXPECT_EQ(1u, upload.uploadFlags) << "storage made anew";
        }
    EXPECT_EQ(1, reuploads);
    // Other live textures (the built-in ones) reload too: count this one.
    EXPECT_EQ(1, std::count(device.deletedTextures.begin(), device.deletedTextures.end(), texture->GetTextureID()));
}

TEST_F(TextureSampling, LoadedSettingsAreBroughtIntoRange)
{
    struct Case
    {
        // Filter is clamped to 0-2 and wrap to 0-1. The first case turns 5 into 2 and -1 into 0,
        // the second -2 into 0 and 3 into 1, and the last is in range and stays.
        int filter, wrap, expectFilter, expectWrap;
    };
    for (const Case& c : {Case{5, -1, 2, 0}, Case{-2, 3, 0, 1}, Case{1, 1, 1, 1}})
    {
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        texture->GetSettings().m_FilterMode = c.filter;
        texture->GetSettings().m_WrapMode = c.wrap;
        texture->GetSettings().m_Aniso = -7;
        texture->CheckConsistency();
        EXPECT_EQ(c.expectFilter, texture->GetSettings().m_FilterMode);
        EXPECT_EQ(c.expectWrap, texture->GetSettings().m_WrapMode);
        EXPECT_EQ(-7, texture->GetSettings().m_Aniso) << "aniso is not checked";
    }
}

TEST_F(TextureSampling, SettersApplyOnlyChangedValues)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeUploaded();
    device.ClearRecords();
    // Each setter first gets the value the texture already has; the zeros rely on a new texture's
    // defaults. None of these calls may reach the device.
    texture->SetFilterMode(texture->GetSettings().m_FilterMode);
    texture->SetWrapMode(texture->GetSettings().m_WrapMode);
    texture->SetMipBias(0.0f);
    texture->SetLightmapFormat(0);
    texture->SetStoredColorSpace(0);
    EXPECT_EQ(0u, device.textureParams.size());
    texture->SetFilterMode(2);
    texture->SetWrapMode(1);
    // One record per changed setter. The second carries the filter set by the call before it,
    // since each record holds the complete settings.
    ASSERT_EQ(2u, device.textureParams.size());
    EXPECT_EQ(2, device.textureParams[1].filter);
    EXPECT_EQ(1, device.textureParams[1].wrap);
}

TEST_F(TextureSampling, IdsAreTakenAtConstructionAndReturnedAtRelease)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeUploaded();
    // Kept in a local because the texture reports 0 once released, and the map still has to be
    // asked about the old id.
    const TextureID id = texture->GetTextureID();
    EXPECT_NE(0, id);
    EXPECT_NE(id, texture->GetUnscaledTextureIDRaw());
    EXPECT_EQ(texture.get(), TextureIdMap::QueryTexture(id));
    // An upload keeps an existing entry for the same key.
    ObjectPtr<Texture2D> other = MakeTexture2D();
    TextureIdMap::Insert(id, other.get());
    EXPECT_EQ(texture.get(), TextureIdMap::QueryTexture(id));

    // Release must also take the entry out of the map, so the later Erase finds nothing and
    // returns 0. The texture held two ids, but a single delete call is expected.
    texture->ReleaseNativeResources();
    EXPECT_EQ(0, texture->GetTextureID());
    EXPECT_EQ(nullptr, TextureIdMap::QueryTexture(id));
    EXPECT_EQ(0u, TextureIdMap::Erase(id));
    EXPECT_EQ(1, device.CountCalls("DeleteTexture"));
}

TEST_F(TextureSampling, ScreenCaptureSeesTheLiveTextures)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeUploaded();
    ScreenCaptureScene& scene = GetScreenCaptureScene();
    dynamic_array<int> ids;
    // Screen capture names textures by instance id, not by the texture id used with the device.
    scene.FindAllTextures(ids);
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), texture->GetInstanceID()));
    EXPECT_TRUE(scene.IsTextureAlive(texture->GetInstanceID()));
    EXPECT_TRUE(scene.HasMipMap(texture->GetInstanceID()));
    scene.SetMipBias(texture->GetInstanceID(), -0.5f);
    EXPECT_EQ(-0.5f, scene.GetMipBias(texture->GetInstanceID()));
    device.ClearRecords();
    scene.ApplySettings(texture->GetInstanceID());
    EXPECT_EQ(1u, device.textureParams.size());
    // The instance id is saved first, because the object can't be asked for it after the reset.
    const int dead = texture->GetInstanceID();
    texture.reset();
    EXPECT_FALSE(scene.IsTextureAlive(dead));
}
