/*
 * These tests check what a procedural texture sends to the graphics device and what it keeps
 * afterwards, using a device that records uploads and deletions. A new texture shows a
 * placeholder, which is later replaced by a generated image or by stored pixels, and its state
 * tells which of these it holds. The first group of tests covers single textures: shapes, formats,
 * stored copies and the links to materials. The second group reloads whole materials, where the
 * loading behaviour decides between generating again and uploading the stored pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Tests/Shaders/ProceduralSupport.h"
#include "Tests/Shaders/ShaderAssetSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

using namespace ProceduralTests;
using ShaderAssetTests::ReadObject;
using ShaderAssetTests::WriteObject;

namespace
{
// Textures are remembered by instance ID and looked up again at the end, so the list holds no
// pointers. TearDown runs before m_Device is destroyed, so the device is still there when the
// textures go.
class ProceduralTextures : public testing::Test
{
protected:
    void TearDown() override
    {
        for (int instanceID : m_Made)
            DestroyProceduralObject(FindObjectForInstanceID(instanceID));
    }
    ProceduralTexture* Make(int mode = 0)
    {
        ProceduralTexture* texture = ProceduralTexture::Create(mode, kMemBaseObject);
        m_Made.push_back(texture->GetInstanceID());
        return texture;
    }
    // A mipCount of 0 asks for the full chain: the buffer is sized for every level, but the image
    // keeps the 0 so that UploadImage has to work the count out. The bytes repeat every 256, which
    // lets a test recognise a copied byte by its position.
    static ProceduralImage Image(int width, int height, int mipCount, int format = 4)
    {
        ProceduralImage image;
        image.width = uint16_t(width);
        image.height = uint16_t(height);
        image.mipCount = uint8_t(mipCount);
        const int levels = mipCount == 0 ? CalculateMipMapCount(width, height, 1) : mipCount;
        image.pixels.resize(size_t(ComputeTextureSize(width, height, format, levels)));
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = uint8_t(i);
        return image;
    }

    RecordingGfxDevice m_Device;
    std::vector<int> m_Made;
};

TEST_F(ProceduralTextures, WithoutStoredPixelsATextureShowsAPlaceholder)
{
    // Creating the texture is enough to upload the placeholder, so the device already has one
    // record before the test does anything else.
    ProceduralTexture* texture = Make();
    EXPECT_EQ(int(kProceduralTexturePlaceholder), texture->GetState());
    ASSERT_EQ(1u, m_Device.uploads.size());
    const RecordedUpload& upload = m_Device.uploads[0];
    EXPECT_EQ(texture->GetTextureID(), upload.texture);
    EXPECT_EQ(1, upload.width);
    EXPECT_EQ(1, upload.height);
    EXPECT_EQ(5, upload.format);
    EXPECT_EQ(1, upload.mipCount);
    EXPECT_EQ(1u, upload.uploadFlags);
    EXPECT_EQ((std::vector<uint8_t>{0xff, 0x00, 0x00, 0xff}), upload.data);
    EXPECT_EQ(texture, TextureIdMap::QueryTexture(texture->GetTextureID()));
    // The placeholder is no record of a generated upload.
    EXPECT_EQ(60, texture->GetLastUpload().textureFormat);

    // Releasing deletes the device texture but the texture keeps its ID, which is why the ID can
    // still be compared below.
    texture->ReleaseDeviceTexture();
    EXPECT_EQ(int(kProceduralTextureEmpty), texture->GetState());
    EXPECT_EQ((std::vector<TextureID>{texture->GetTextureID()}), m_Device.deletedTextures);
    texture->ReleaseDeviceTexture();
    EXPECT_EQ(1u, m_Device.deletedTextures.size()) << "nothing uploaded, nothing deleted";
}

TEST_F(ProceduralTextures, GeneratedImagesFillTheChainAndReuseTheDeviceTextureOfTheSameShape)
{
    ProceduralTexture* texture = Make();
    // Format choice 1 gives device format 4, the format Image uses by default. ComputeFormat has
    // to run after the choice is set for the device format to follow it.
    texture->m_Format = 1;
    texture->ComputeFormat();
    m_Device.ClearRecords();
    // Drops the placeholder's own upload, so that the indexes below count only generated images.
    m_Device.uploads.clear();
    m_Device.deletedTextures.clear();

    // 256 halves down to 1 in nine levels, so the 0 given here comes back as 9.
    ProceduralImage full = Image(256, 256, 0);
    texture->UploadImage(full);
    EXPECT_EQ(9, full.mipCount) << "written back into the image";
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(9, m_Device.uploads[0].mipCount);
    EXPECT_EQ(4, m_Device.uploads[0].format);
    EXPECT_EQ(size_t(ComputeTextureSize(256, 256, 4, 9)), m_Device.uploads[0].data.size());
    EXPECT_EQ(1u, m_Device.uploads[0].uploadFlags) << "the placeholder goes first";
    EXPECT_EQ(int(kProceduralTextureGenerated), texture->GetState());
    EXPECT_EQ(256, texture->GetDataWidth());
    EXPECT_TRUE(texture->HasMipMap());

    // Size, format and level count all match the previous upload, so the device texture is filled
    // again. The one deletion on record is still that of the placeholder.
    ProceduralImage same = Image(256, 256, 9);
    texture->UploadImage(same);
    EXPECT_EQ(0u, m_Device.uploads[1].uploadFlags) << "same shape refills";
    EXPECT_EQ(1u, m_Device.deletedTextures.size());

    ProceduralImage other = Image(64, 64, 1);
    // A changed shape cannot reuse the device texture: the old one is deleted, making two
    // deletions, and the upload flag is 1 again.
    texture->UploadImage(other);
    EXPECT_EQ(1u, m_Device.uploads[2].uploadFlags);
    EXPECT_EQ(2u, m_Device.deletedTextures.size()) << "another size releases the device texture";
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(1, texture->CountMipmaps());
}

TEST_F(ProceduralTextures, TheMasterTextureLimitSkipsLevelsTheImageHas)
{
    struct Case
    {
        int limit, mipCount, skipped;
    };
    // The skip is the smaller of the limit and the level count less one, so at least one level
    // remains. A limit of 5 on three levels skips 2, and a limit of 2 on a single level skips
    // none.
    const Case cases[] = {{2, 3, 2}, {2, 1, 0}, {0, 3, 0}, {5, 3, 2}};
    for (const Case& c : cases)
    {
        Texture::SetMasterTextureLimit(c.limit, false);
        ProceduralTexture* texture = Make();
        texture->m_Format = 1;
        texture->ComputeFormat();
        ProceduralImage image = Image(16, 16, c.mipCount);
        texture->UploadImage(image);
        EXPECT_EQ(c.skipped, m_Device.uploads.back().skipMipLevels) << c.limit << " " << c.mipCount;
    }
    // The limit is static and outlives the test, so it is put back to 0 for the tests that follow.
    Texture::SetMasterTextureLimit(0, false);
}

TEST_F(ProceduralTextures, FormatsFollowTheFormatChoiceAndTheLightmapFormat)
{
    struct Case
    {
        int format, lightmapFormat;
        int deviceFormat, lightmapAfter;
    };
    // Choice 9 is set directly on the member and ends in device format 4, as 1 and 3 do. The last
    // two cases show that a lightmap format of 3 becomes 4, that 4 stays, and that neither alters
    // the device format.
    const Case cases[] = {{0, 0, 33, 0}, {1, 0, 4, 0}, {2, 0, 32, 0}, {3, 0, 4, 0},
                          {9, 0, 4, 0},  {1, 3, 4, 4}, {0, 4, 33, 4}};
    for (const Case& c : cases)
    {
        ProceduralTexture* texture = Make();
        texture->m_Format = c.format;
        texture->SetLightmapFormat(c.lightmapFormat);
        texture->ComputeFormat();
        EXPECT_EQ(c.deviceFormat, texture->GetDeviceFormat()) << c.format;
        EXPECT_EQ(c.lightmapAfter, texture->GetLightmapFormat()) << c.lightmapFormat;
    }
}

TEST_F(ProceduralTextures, AStoredFormatAboveThreeReadsAsZero)
{
    // The "Format" field is where two stored textures that differ only in it
    // differ.
    ProceduralTexture* one = Make();
    one->m_Format = 1;
    ProceduralTexture* two = Make();
    two->m_Format = 2;
    std::vector<uint8_t> bytes = WriteObject(*one);
    const std::vector<uint8_t> other = WriteObject(*two);
    // Equal sizes make it valid to index both buffers with the one offset in the loop below.
    ASSERT_EQ(bytes.size(), other.size());
    size_t offset = 0;
    while (offset < bytes.size() && bytes[offset] == other[offset])
        ++offset;
    ASSERT_LT(offset, bytes.size());
    // The two streams hold 1 and 2 at this byte, so writing 7 makes the stored format 7, which is
    // out of range.
    bytes[offset] = 7;

    ProceduralTexture* read = Make();
    ReadObject(bytes, *read);
    EXPECT_EQ(0, read->m_Format);
    // Reading turned the 7 into 0, so the device format is 33. Without that step it would be 4, as
    // for the out-of-range choice set directly in the test above.
    read->ComputeFormat();
    EXPECT_EQ(33, read->GetDeviceFormat());
}

TEST_F(ProceduralTextures, StoredPixelsUploadOnceAndThenComeFromTheFile)
{
    ProceduralTexture* texture = Make(2);
    // The four values are width, height, level count and format. One level of 64 by 32 at four
    // bytes a pixel is the 8192 bytes assigned next.
    texture->m_BakedParameters = {64, 32, 1, 4};
    texture->m_BakedData.assign(64 * 32 * 4, 0x5a);
    m_Device.uploads.clear();
    // Loading uploads the stored pixels and then empties the copy in memory. Unlike the
    // placeholder, this upload is recorded as the last one.
    texture->OnLoaded(0);
    EXPECT_EQ(int(kProceduralTextureStored), texture->GetState());
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(64, m_Device.uploads[0].width);
    EXPECT_EQ(8192u, m_Device.uploads[0].data.size());
    EXPECT_TRUE(texture->m_BakedData.empty());
    EXPECT_EQ(64, texture->GetLastUpload().width);

    // A texture that is in no file cannot be read again: the attempt says so.
    EngineLogCapture log;
    // The copy in memory is gone, so a second upload has to read the file again. With no file
    // behind the texture it logs the message and the device gets nothing.
    texture->UploadToGfxDevice();
    EXPECT_EQ(1, log.Count("Trying to reload asset from disk that is not stored on disk"));
    EXPECT_EQ(1u, m_Device.uploads.size());
}

TEST_F(ProceduralTextures, AStoredCopyOfTheTopLevelUploadsAsOneLevel)
{
    struct Case
    {
        size_t bytes;
        int mipLevels;
        int uploadedLevels;
        size_t uploadedBytes;
    };
    const size_t top = 16 * 16 * 4;
    // The upload covers as many whole levels as the bytes hold, up to the stated count. The top
    // level takes 1024 bytes and the next 256, so 1280 bytes give two levels although five are
    // stated.
    const Case cases[] = {{top, 5, 1, top},
                          {size_t(ComputeTextureSize(16, 16, 4, 5)), 5, 5, size_t(ComputeTextureSize(16, 16, 4, 5))},
                          {top + 64 * 4, 5, 2, top + 64 * 4}};
    for (const Case& c : cases)
    {
        ProceduralTexture* texture = Make();
        texture->m_BakedParameters = {16, 16, c.mipLevels, 4};
        texture->m_BakedData.assign(c.bytes, 1);
        texture->UploadBakedData();
        EXPECT_EQ(c.uploadedLevels, m_Device.uploads.back().mipCount) << c.bytes;
        EXPECT_EQ(c.uploadedBytes, m_Device.uploads.back().data.size()) << c.bytes;
    }

    // Fewer bytes than one level: nothing is uploaded, and it says so.
    ProceduralTexture* short_ = Make();
    // One level needs 1024 bytes and only 10 are there, so not even the top level can be uploaded.
    short_->m_BakedParameters = {16, 16, 1, 4};
    short_->m_BakedData.assign(10, 1);
    const size_t before = m_Device.uploads.size();
    EngineLogCapture log;
    short_->UploadBakedData();
    EXPECT_EQ(before, m_Device.uploads.size());
    EXPECT_EQ(1, log.Count("The stored pixels of a procedural texture are fewer than their size asks for"));
}

TEST_F(ProceduralTextures, AMaterialThatKeepsImagesLeavesTheTopLevelInTheStoredCopy)
{
    InstalledQueue installed;
    struct Case
    {
        uint32_t materialFlags;
        int format;
        size_t kept;
    };
    // Keeping a copy takes both the flag on the material and a suitable format: the second case
    // lacks the flag, and the third has format choice 0. The kept 8192 bytes are 64 by 32 pixels
    // at four bytes each.
    const Case cases[] = {{kProceduralKeepBakedData, 1, 8192}, {0, 1, 0}, {kProceduralKeepBakedData, 0, 0}};
    for (const Case& c : cases)
    {
        ProceduralScene scene;
        ProceduralMaterial* material = scene.MakeMaterial("Tiles", c.format);
        material->SetFlags(c.materialFlags);
        ProceduralTexture* texture = material->GetTextures()[0];
        // The image is built in the texture's own device format, so its buffer has the right size
        // in the third case too.
        ProceduralImage image = Image(64, 32, 0, texture->GetDeviceFormat());
        texture->UploadImage(image);
        EXPECT_EQ(c.kept, texture->m_BakedData.size()) << c.format;
        if (c.kept != 0)
        {
            EXPECT_EQ(64, texture->m_BakedParameters.width);
            EXPECT_EQ(32, texture->m_BakedParameters.height);
            // The parameters state the full chain, 64 down to 1 in seven levels, while the data
            // holds the top level alone. UploadBakedData copes with that by counting the levels
            // from the bytes.
            EXPECT_EQ(7, texture->m_BakedParameters.mipLevels);
            EXPECT_EQ(4, texture->m_BakedParameters.textureFormat);
            // Index 8191 is the last byte of the top level, so the copy is checked up to its end.
            EXPECT_EQ(image.pixels[8191], texture->m_BakedData[8191]);
        }
    }
}

TEST_F(ProceduralTextures, ATextureThatOutlivesItsMaterialNoLongerReachesIt)
{
    InstalledQueue installed;
    ProceduralScene scene;
    ProceduralMaterial* material = scene.MakeMaterial("Tiles");
    // With the flag set, an empty stored copy at the end can only come from the lost link to the
    // material.
    material->SetFlag(kProceduralKeepBakedData, true);
    ProceduralTexture* texture = material->GetTextures()[0];
    ASSERT_EQ(material, texture->GetMaterial());
    // Destroying the material clears the pointer its texture holds. The later upload therefore has
    // no material to ask about keeping the image, and must work without one.
    DestroyProceduralObject(material);
    EXPECT_EQ(nullptr, texture->GetMaterial());
    ProceduralImage image = Image(8, 8, 1);
    texture->UploadImage(image);
    EXPECT_TRUE(texture->m_BakedData.empty()) << "no material, no stored copy";
}

TEST_F(ProceduralTextures, ADestroyedTextureLeavesEveryMaterialThatSharedIt)
{
    InstalledQueue installed;
    ProceduralScene scene;
    ProceduralMaterial* source = scene.MakeMaterial("Tiles");
    ProceduralMaterial* renderer = MakeProceduralMaterial();
    // The clone refers to the same texture object as its source and gets no copy of its own, so
    // destroying that texture has to clear the slot in both materials.
    ProceduralMaterial* clone = static_cast<ProceduralMaterial*>(Material::GetInstantiated(source, renderer));
    ProceduralTexture* shared = source->GetTextures()[0];
    ASSERT_EQ(shared, clone->GetTextures()[0]);
    DestroyProceduralObject(shared);
    EXPECT_EQ(nullptr, source->GetTextures()[0]);
    EXPECT_EQ(nullptr, clone->GetTextures()[0]) << "the clone held it too";
    // The clone and the renderer material were not made by the scene, so the test destroys them
    // itself.
    DestroyProceduralObject(clone);
    DestroyProceduralObject(renderer);
}

TEST_F(ProceduralTextures, DestroyingATextureUnregistersItsMaterial)
{
    InstalledQueue installed;
    ProceduralScene scene;
    ProceduralMaterial* material = scene.MakeMaterial("Bricks");
    ProceduralScene::Link({material});
    installed.queue.RequestRebuild(material);
    ASSERT_EQ(1u, installed.queue.GetRequestCount());
    // Losing one texture takes the whole material out of the queue, open request included. The
    // slot becomes null but stays in the list, so the index below is still valid.
    DestroyProceduralObject(material->GetTextures()[1]);
    EXPECT_NE(0u, material->GetFlags() & kProceduralUnregistered);
    EXPECT_EQ(0u, installed.queue.GetRequestCount());
    EXPECT_EQ(nullptr, material->GetTextures()[1]);
}
} // namespace

namespace
{
// Members are destroyed in reverse order: the scene with its materials first, then the queue, then
// the device they use.
class ReloadingProceduralMaterials : public testing::Test
{
protected:
    void SetUp() override { Thread::SetMainThreadID(); }
    // A linked material whose textures hold generated images.
    ProceduralMaterial* MakeGenerated(int behavior)
    {
        ProceduralMaterial* material = m_Scene.MakeMaterial("Bricks");
        material->SetLoadingBehavior(behavior);
        ProceduralScene::Link({material});
        for (ProceduralTexture* texture : material->GetTextures())
        {
            ProceduralImage image;
            image.width = image.height = 4;
            image.mipCount = 1;
            image.pixels.resize(64);
            texture->UploadImage(image);
            // Set after the upload, so each texture has a generated image on the device and 64
            // bytes of stored pixels as well. A reload can then take either path, and the loading
            // behaviour alone decides.
            texture->m_BakedParameters = {4, 4, 1, 4};
            texture->m_BakedData.assign(64, 9);
        }
        return material;
    }

    RecordingGfxDevice m_Device;
    InstalledQueue m_Installed;
    ProceduralScene m_Scene;
};

TEST_F(ReloadingProceduralMaterials, ReloadingRegeneratesOrReuploadsByLoadingBehaviour)
{
    struct Case
    {
        int behavior;
        bool unload, upload;
        bool regenerated;
        bool reuploadedStoredPixels;
        bool released;
    };
    // Behaviour 1 generates again and behaviour 3 uploads the stored pixels, but only when the
    // upload is asked for. With unloading alone, both end with an empty texture.
    const Case cases[] = {
        {1, true, true, true, false, true}, // released by the new image
        {3, true, true, false, true, true},
        {1, true, false, false, false, true},
        {3, true, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        ProceduralMaterial* material = MakeGenerated(c.behavior);
        ProceduralTexture* texture = material->GetTextures()[0];
        m_Device.ClearRecords();
        // The worker lives only inside this lambda, so its count is read before it goes. ReloadAll
        // must have waited for the generation, since the count is taken as soon as it returns.
        const int generated = [&] {
            TestWorker worker(m_Installed.queue);
            ProceduralMaterial::ReloadAll(c.unload, c.upload);
            return worker.GetGeneratedCount();
        }();
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behavior << " upload " << c.upload);
        // The count is of requests and not of textures: the material has more than one texture,
        // yet one rebuild serves them all.
        EXPECT_EQ(c.regenerated ? 1 : 0, generated);
        EXPECT_EQ(c.released, std::count(m_Device.deletedTextures.begin(), m_Device.deletedTextures.end(),
                                         texture->GetTextureID()) == 1);
        if (c.regenerated)
        {
            EXPECT_EQ(int(kProceduralTextureGenerated), texture->GetState());
            // The forgotten record makes the new image a new device texture.
            ASSERT_FALSE(m_Device.uploads.empty());
            EXPECT_EQ(1u, m_Device.uploads.back().uploadFlags);
        }
        else if (c.reuploadedStoredPixels)
        {
            EXPECT_EQ(int(kProceduralTextureStored), texture->GetState());
            EXPECT_TRUE(texture->m_BakedData.empty());
        }
        else
        {
            EXPECT_EQ(int(kProceduralTextureEmpty), texture->GetState());
            EXPECT_EQ(0, texture->GetLastUpload().width) << "the record was forgotten";
        }
        // Destroyed before the next case, because ReloadAll takes no material and would otherwise
        // reload this one too and raise the count.
        DestroyProceduralObject(material);
    }
}

TEST_F(ReloadingProceduralMaterials, TexturesReloadTheirMaterialsAfterThemselves)
{
    ProceduralMaterial* material = MakeGenerated(1);
    ProceduralTexture* texture = material->GetTextures()[0];
    {
        TestWorker worker(m_Installed.queue);
        // The texture pass re-uploads the stored pixels (state 3); the
        // materials' pass then regenerates.
        Texture::ReloadAll(true, true, false);
        EXPECT_EQ(1, worker.GetGeneratedCount());
    }
    // Had the texture pass run last, the state would be that of stored pixels; the generated state
    // shows that the materials came second.
    EXPECT_EQ(int(kProceduralTextureGenerated), texture->GetState());

    {
        // A new worker starts its count afresh, so the 1 below belongs to the limit change alone.
        TestWorker worker(m_Installed.queue);
        // With true as the second argument the change also reloads, and the material generates
        // once more.
        Texture::SetMasterTextureLimit(1, true);
        EXPECT_EQ(1, worker.GetGeneratedCount());
        Texture::SetMasterTextureLimit(0, false);
    }
}
} // namespace
