/*
 * Checks how a 2D texture keeps its pixels in memory and brings them to the graphics device.
 * InitTexture fixes the format and the device size, the pixels are filled in, and an upload sends
 * one copy, or a scaled and an unscaled one when the device cannot take the size as it is. A
 * recording device stores what arrives, so the tests compare bytes, sizes and texture IDs. Further
 * tests cover freeing the pixels, decoding compressed levels, resizing, and textures queued on a
 * loading thread that must wait for the main thread to upload them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
using Texture2DTest = TextureTest;

// RGBA32 pixels (2x, 4y, 0, 255): columns and rows can be told apart.
void FillGradient(Texture2D& texture)
{
    ImageView view;
    // A failed ASSERT here leaves only this helper; the calling test goes on with unfilled pixels.
    ASSERT_TRUE(texture.GetImageView(view, 0, 0));
    for (int y = 0; y < view.GetHeight(); ++y)
        for (int x = 0; x < view.GetWidth(); ++x)
        {
            // The row pointer comes from the view, so the view's own row spacing applies; x * 4
            // relies on a format of four bytes a pixel. Red stays below 256 up to 128 columns and
            // green up to 64 rows.
            uint8_t* p = view.GetRowPtr(y) + x * 4;
            p[0] = uint8_t(2 * x);
            p[1] = uint8_t(4 * y);
            p[2] = 0;
            p[3] = 255;
        }
}

const uint8_t* Pixel(const RecordedUpload& upload, int x, int y)
{
    // Holds for uploads of four bytes a pixel with tightly packed rows, and reads the first level.
    // The pointer is valid only as long as the recorded upload is.
    return &upload.data[(size_t(y) * upload.width + x) * 4];
}
} // namespace

TEST_F(Texture2DTest, InitTextureRefusesSidesAboveTenThousandAndInvalidFormats)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    EXPECT_TRUE(texture->InitTexture(10000, 10000, kTexFormatRGBA32, 0, 1));
    // The largest allowed sides give 400,000,000 bytes, which still fits a signed 32-bit size.
    EXPECT_EQ(10000 * 10000 * 4, texture->GetCompleteImageSize());
    // New pixel memory is filled with 0xCD. Checking the first and last byte shows that the fill
    // covers both ends of the allocation.
    EXPECT_EQ(0xCD, texture->GetRawImageData()[0]);
    EXPECT_EQ(0xCD, texture->GetRawImageData()[10000 * 10000 * 4 - 1]);

    struct Case
    {
        int width, height, format;
        const char* message;
    };
    const Case cases[] = {
        {10001, 1, kTexFormatRGBA32, "Texture has out of range width / height"},
        {1, 10001, kTexFormatRGBA32, "Texture has out of range width / height"},
        {4, 4, 0, "TextureFormat is invalid!"},
        {4, 4, 37, "TextureFormat is invalid!"},
    };
    for (const Case& c : cases)
    {
        ObjectPtr<Texture2D> refused = MakeTexture2D();
        // A small valid texture comes first, so the checks after the refusal can tell an untouched
        // texture from one changed halfway.
        ASSERT_TRUE(refused->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
        EngineLogCapture log;
        EXPECT_FALSE(refused->InitTexture(c.width, c.height, c.format, 0, 1));
        EXPECT_EQ(1, log.Count(c.message));
        // The texture keeps what it had.
        EXPECT_EQ(2, refused->GetDataWidth());
        EXPECT_EQ(kTexFormatRGB24, refused->GetTextureFormat());
        EXPECT_NE(nullptr, refused->GetRawImageData());
    }
    // A size that does not fit 32 bits fails without a message.
    EngineLogCapture log;
    // At 16 bytes a pixel one image's base level takes 1,600,000,000 bytes. Two images need at
    // least 3,200,000,000, above the signed limit of 2,147,483,647.
    EXPECT_FALSE(texture->InitTexture(10000, 10000, kTexFormatARGBFloat, 1, 2));
    EXPECT_EQ(0, log.EntryCount());
}

TEST_F(Texture2DTest, UploadsFollowTheDevicesNonPowerOfTwoRules)
{
    struct Case
    {
        const char* name;
        // As the case names tell, npot is 0 for no support, 1 for restricted and 2 for full.
        int npot, width, height, format;
        bool mipMaps;
        int glWidth, glHeight;
        // Uploads: 1 the texture's own size, 2 with an unscaled copy.
        int uploads;
        // The format of the first upload, which differs from the texture's own when a compressed
        // texture has to be scaled.
        int scaledFormat;
        int wrap;
    };
    // Without support, 100x60 becomes 128x64. Restricted support takes the size as it is only
    // without mips, and the wrap mode then changes to 1. The DXT5 case is scaled even with full
    // support, because 30 is no multiple of the 4-pixel block side, and its scaled copy is sent
    // decoded as RGBA32. The 64x32 DXT1 sides are already powers of two, so its blocks go out
    // unchanged.
    const Case cases[] = {
        {"100x60 without NPOT", 0, 100, 60, kTexFormatRGBA32, false, 128, 64, 2, kTexFormatRGBA32, 0},
        {"100x60 restricted, no mips", 1, 100, 60, kTexFormatRGBA32, false, 100, 60, 1, kTexFormatRGBA32, 1},
        {"100x60 restricted, mips", 1, 100, 60, kTexFormatRGBA32, true, 128, 64, 2, kTexFormatRGBA32, 0},
        {"100x60 full, mips", 2, 100, 60, kTexFormatRGBA32, true, 100, 60, 1, kTexFormatRGBA32, 0},
        {"30x30 DXT5 full", 2, 30, 30, kTexFormatDXT5, false, 32, 32, 2, kTexFormatRGBA32, 0},
        {"64x32 DXT1 without NPOT", 0, 64, 32, kTexFormatDXT1, true, 64, 32, 1, kTexFormatDXT1, 0},
    };
    for (const Case& c : cases)
    {
        // The device takes the capabilities in its constructor, so the value has to be set before
        // that.
        m_Caps.npotSupport = c.npot;
        RecordingGfxDevice device(m_Caps);
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, c.mipMaps ? 1 : 0, 1)) << c.name;
        // The device size and wrap mode are already settled by InitTexture, before anything is
        // uploaded.
        EXPECT_EQ(c.glWidth, texture->GetGLWidth()) << c.name;
        EXPECT_EQ(c.glHeight, texture->GetGLHeight()) << c.name;
        EXPECT_EQ(c.wrap, texture->GetSettings().m_WrapMode) << c.name;
        texture->UploadTexture(false);
        ASSERT_EQ(size_t(c.uploads), device.uploads.size()) << c.name;
        const RecordedUpload& scaled = device.uploads[0];
        EXPECT_EQ(texture->GetTextureID(), scaled.texture) << c.name;
        EXPECT_EQ(c.glWidth, scaled.width) << c.name;
        EXPECT_EQ(c.glHeight, scaled.height) << c.name;
        EXPECT_EQ(c.scaledFormat, scaled.format) << c.name;
        // Flag 1 marks the first upload to a texture; the refill further down carries 0.
        EXPECT_EQ(1u, scaled.uploadFlags) << c.name;
        if (c.uploads == 2)
        {
            EXPECT_EQ(texture->GetUnscaledTextureIDRaw(), device.uploads[1].texture) << c.name;
            EXPECT_EQ(c.format, device.uploads[1].format) << c.name;
            // The raw getter names the second copy itself, while the other getter falls back to
            // the main texture when there is no second copy, as the else branch checks.
            EXPECT_EQ(texture->GetUnscaledTextureIDRaw(), texture->GetUnscaledTextureID()) << c.name;
            EXPECT_EQ(texture.get(), TextureIdMap::QueryTexture(texture->GetUnscaledTextureIDRaw())) << c.name;
            // The texel size follows the padded device width, here 1/128 instead of 1/100 for the
            // first case, because the unscaled copy is stored at that width.
            EXPECT_FLOAT_EQ(1.0f / c.glWidth, texture->GetTexelSizeX()) << c.name;
            EXPECT_FLOAT_EQ(1.0f / c.glHeight, texture->GetTexelSizeY()) << c.name;
        }
        else
        {
            EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID()) << c.name;
            EXPECT_FLOAT_EQ(1.0f / c.width, texture->GetTexelSizeX()) << c.name;
        }
        // Both device textures must lead back to the same object, so the map is checked for the
        // main ID as well as the unscaled one.
        EXPECT_EQ(texture.get(), TextureIdMap::QueryTexture(texture->GetTextureID())) << c.name;
        // Every upload gets its sampling settings.
        EXPECT_EQ(size_t(c.uploads), device.textureParams.size()) << c.name;

        // A second upload refills what the device holds.
        device.ClearRecords();
        texture->UploadTexture(false);
        ASSERT_EQ(size_t(c.uploads), device.uploads.size()) << c.name;
        EXPECT_EQ(0u, device.uploads[0].uploadFlags) << c.name;
    }
}

TEST_F(Texture2DTest, TheScaledCopyIsFilteredAndTheUnscaledOnePadded)
{
    m_Caps.npotSupport = 0;
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, 0, 1));
    FillGradient(*texture);
    texture->UploadTexture(false);
    ASSERT_EQ(2u, device.uploads.size());
    const RecordedUpload& scaled = device.uploads[0];
    const RecordedUpload& unscaled = device.uploads[1];
    // 128 * 64 * 4 = 32,768 bytes: both copies have the device size, and only their contents
    // differ.
    ASSERT_EQ(size_t(128 * 64 * 4), scaled.data.size());
    ASSERT_EQ(size_t(128 * 64 * 4), unscaled.data.size());
    // Column 64 of the scaled copy samples around source column 50.
    EXPECT_NEAR(100, Pixel(scaled, 64, 0)[0], 3);
    // The last scaled column lands on source column 99 (red 198) and the last row on source row 59
    // (green 236). Green gets the wider tolerance because it changes by 4 for each source row, red
    // by only 2 for each column.
    EXPECT_NEAR(2 * 99, Pixel(scaled, 127, 0)[0], 3);
    EXPECT_NEAR(4 * 59, Pixel(scaled, 0, 63)[1], 6);
    // The unscaled copy holds the pixels at their place, edges repeated.
    EXPECT_EQ(128, Pixel(unscaled, 64, 0)[0]);
    // Column 110 lies past the last source column, so it repeats column 99, while row 7 is inside
    // the image and keeps its own green of 28.
    EXPECT_EQ(2 * 99, Pixel(unscaled, 110, 7)[0]);
    EXPECT_EQ(4 * 7, Pixel(unscaled, 110, 7)[1]);
    // Row 63 lies below the image and repeats row 59, and column 5 keeps its own red of 10. The
    // corner at 127,63 is past both edges.
    EXPECT_EQ(4 * 59, Pixel(unscaled, 5, 63)[1]);
    EXPECT_EQ(2 * 5, Pixel(unscaled, 5, 63)[0]);
    EXPECT_EQ(2 * 99, Pixel(unscaled, 127, 63)[0]);
}

TEST_F(Texture2DTest, TheUnscaledBlockCopyTakesOnlyTheBlockRowsTheLevelHolds)
{
    m_Caps.npotSupport = 0;
    struct Case
    {
        int format, width, height;
    };
    // Level sizes of ETC and EAC at sides that are not multiples of 4 are
    // smaller than the blocks the sides cover.
    const Case cases[] = {{kTexFormatETC_RGB4, 14, 5}, {kTexFormatEAC_R, 14, 5}, {kTexFormatDXT1, 14, 5},
                          {kTexFormatETC2_RGBA8, 6, 6}};
    for (const Case& c : cases)
    {
        RecordingGfxDevice device(m_Caps);
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, 0, 1)) << c.format;
        const int levelBytes = ComputeTextureLevelSize(c.width, c.height, c.format);
        // The pattern runs from 1 to 250 and never gives 0, so a zero in the upload can only be
        // padding.
        for (int i = 0; i < levelBytes; ++i)
            texture->GetRawImageData()[i] = uint8_t(1 + i % 250);
        texture->UploadTexture(false);
        ASSERT_EQ(2u, device.uploads.size()) << c.format;
        const RecordedUpload& unscaled = device.uploads[1];
        ASSERT_EQ(c.format, unscaled.format);
        const int blockBytes = ComputeTextureLevelSize(4, 4, c.format);
        // Widths round up to whole blocks: 14 pixels need 4 blocks, which for DXT1 at 8 bytes each
        // makes a row of 32 bytes.
        const int sourceRow = (c.width + 3) / 4 * blockBytes;
        const int destinationRow = unscaled.width / 4 * blockBytes;
        // A height of 5 covers 2 block rows, but the level may hold fewer bytes than that. The
        // integer division counts only complete rows, so the expectation below never reads past
        // the level.
        const int heldRows = std::min((c.height + 3) / 4, levelBytes / sourceRow);
        for (int row = 0; row < unscaled.height / 4; ++row)
            for (int i = 0; i < destinationRow; ++i)
            {
                // Unlike the uncompressed copy, which repeats its edge pixels, block data is
                // padded with zeros to the right and below.
                const uint8_t expected =
                    row < heldRows && i < sourceRow ? texture->GetRawImageData()[row * sourceRow + i] : 0;
                ASSERT_EQ(expected, unscaled.data[row * destinationRow + i])
                    << "format " << c.format << " block row " << row << " byte " << i;
            }
    }
}

TEST_F(Texture2DTest, ApplyWithoutReadabilityUploadsOnceAndFreesThePixels)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kInitMipMaps, 1));
    EngineLogCapture log;
    texture->Apply(true, true);
    EXPECT_EQ(0, log.Count("Rebuilding mipmaps")) << "compressed levels keep their mips";
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(kTexFormatDXT1, device.uploads[0].format);
    // 8x8 has four levels: 8, 4, 2 and 1.
    EXPECT_EQ(4, device.uploads[0].mipCount);
    // Once the pixels are given up, the device holds the only copy, so the size and the readable
    // flag must change with them.
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_EQ(0, texture->GetCompleteImageSize());
    EXPECT_FALSE(texture->IsReadable());

    device.ClearRecords();
    // With no pixels left, neither call may disturb the device texture: a new upload has nothing
    // to send, and an unforced unload would lose the last copy.
    texture->UploadToGfxDevice();
    texture->UnloadFromGfxDevice(false);
    EXPECT_EQ(0u, device.uploads.size());
    EXPECT_EQ(0, device.CountCalls("DeleteTexture")) << "only a forced unload deletes it";
    texture->UnloadFromGfxDevice(true);
    EXPECT_EQ(1, device.CountCalls("DeleteTexture"));

    // Rebuilding the mips of an uncompressed texture runs before its upload;
    // a compressed one says it cannot.
    ObjectPtr<Texture2D> dxt = MakeTexture2D();
    ASSERT_TRUE(dxt->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kInitMipMaps, 1));
    dxt->RebuildMipMap();
    EXPECT_EQ(1, log.Count("Rebuilding mipmaps of compressed textures is not supported"));
    ObjectPtr<Texture2D> rgba = MakeTexture2D();
    ASSERT_TRUE(rgba->InitTexture(2, 2, kTexFormatAlpha8, Texture2D::kInitMipMaps, 1));
    // The four texels average to (0 + 100 + 100 + 200) / 4 = 100. The 2x2 level takes four bytes,
    // so the 1x1 level is byte 4.
    const uint8_t top[4] = {0, 100, 100, 200};
    std::memcpy(rgba->GetRawImageData(), top, 4);
    rgba->Apply(true, false);
    EXPECT_NEAR(100, rgba->GetRawImageData()[4], 1);
    EXPECT_NE(nullptr, rgba->GetRawImageData());
}

TEST_F(Texture2DTest, PixelAccessDecodesCompressedLevels)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatPVRTC_RGB2, Texture2D::kInitMipMaps, 1));
    // Every block opaque pure green, so every decoded pixel is green.
    const uint32_t words[2] = {0x5A5A5A5Au, (0x8000u | (31u << 5)) << 16 | (0x8000u | (31u << 5))};
    // Both halves of the second word hold the same colour, so the mixing bits in the first word
    // cannot change the result. The loop writes whole 8-byte blocks only and stops before a
    // shorter remainder.
    for (int i = 0; i + 8 <= texture->GetCompleteImageSize(); i += 8)
        std::memcpy(texture->GetRawImageData() + i, words, 8);
    // Level 3 is 2x2; its read is clamped to the 16x16 decode alignment.
    std::vector<uint8_t> pixels(16 * 16 * 4, 0xEE);
    // The caller's buffer must hold the aligned decode size, not just the level: 2x2 pixels would
    // be 16 bytes, yet the loop below finds decoded pixels across 16 columns and 8 rows. The 0xEE
    // fill exposes any that were not written.
    ASSERT_TRUE(texture->GetPixels32(3, pixels.data()));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const uint8_t* p = &pixels[(y * 16 + x) * 4];
            ASSERT_EQ(0, p[0]) << x << "," << y;
            ASSERT_EQ(255, p[1]) << x << "," << y;
            ASSERT_EQ(255, p[3]) << x << "," << y;
        }
    // 16x16 has levels 0 to 4, so 5 is the first that does not exist.
    EXPECT_FALSE(texture->GetPixels32(5, pixels.data())) << "no such level";

    ImageView view;
    EXPECT_FALSE(texture->GetImageView(view, 0, 0)) << "compressed levels have no view";
    // Extracting decodes and scales the best level into the destination.
    std::vector<uint8_t> small(4 * 4 * 4, 0);
    // The third argument is the row size in bytes: 4 pixels of 4 bytes make 16.
    ASSERT_TRUE(texture->ExtractImage(ImageView(4, 4, 16, kTexFormatRGBA32, small.data()), 0));
    EXPECT_EQ(255, small[1]);

    // Uncompressed levels: the view and the RGBA copy.
    ObjectPtr<Texture2D> rgb = MakeTexture2D();
    ASSERT_TRUE(rgb->InitTexture(4, 2, kTexFormatRGB24, Texture2D::kInitMipMaps, 1));
    ASSERT_TRUE(rgb->GetImageView(view, 0, 1));
    EXPECT_EQ(2, view.GetWidth());
    EXPECT_EQ(1, view.GetHeight());
    // Level 1 starts right after the 4x2 base level, at byte 24.
    EXPECT_EQ(rgb->GetRawImageData() + 4 * 2 * 3, view.GetImageData());
    // Two RGB24 pixels, 6 bytes. Writing through the view changes the texture's own memory, which
    // the next read returns with an alpha of 255 added.
    std::memset(view.GetImageData(), 7, 6);
    uint8_t rgba[8] = {};
    ASSERT_TRUE(rgb->GetPixels32(1, rgba));
    const uint8_t expected[8] = {7, 7, 7, 255, 7, 7, 7, 255};
    EXPECT_EQ(0, std::memcmp(expected, rgba, 8));

    EngineLogCapture log;
    ObjectPtr<Texture2D> empty = MakeTexture2D();
    EXPECT_FALSE(empty->ExtractImage(ImageView(4, 4, 16, kTexFormatRGBA32, small.data()), 0));
    EXPECT_EQ(1, log.Count("Texture is not accessible."));
    // A texture that was never initialised has no pixels; the upload reports this in the log.
    empty->UploadTexture(false);
    EXPECT_EQ(1, log.Count("No Texture memory available to upload"));
}

TEST_F(Texture2DTest, ResizeNeedsAReadableTextureAndAnUncompressedFormat)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    EngineLogCapture log;
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT5, false));
    EXPECT_EQ(1, log.Count("Can't resize to a compressed texture format"));
    EXPECT_TRUE(texture->Resize(8, 2, kTexFormatARGB32, true));
    EXPECT_EQ(8, texture->GetDataWidth());
    // 8x2 shrinks to 4x1, 2x1 and 1x1, as a side stops at 1 while the other goes on halving. That
    // makes four levels.
    EXPECT_EQ(4, texture->CountDataMipmaps());
    // The size and format in the next call would be acceptable, so its refusal comes from
    // readability alone.
    texture->SetIsReadable(false);
    EXPECT_FALSE(texture->Resize(2, 2, kTexFormatARGB32, false));
    EXPECT_EQ(1, log.Count("Texture is not readable."));
}

TEST_F(Texture2DTest, TexturesReadOnTheLoadingThreadUploadOnTheMainThread)
{
    RecordingGfxDevice device(m_Caps);
    // The third texture never gets pixels and still passes through ThreadAwake, yet it must add no
    // upload of its own.
    ObjectPtr<Texture2D> a = MakeTexture2D(), b = MakeTexture2D(), empty = MakeTexture2D();
    ASSERT_TRUE(a->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(b->InitTexture(8, 8, kTexFormatRGB24, 0, 1));
    std::thread loader(
        [&]
        {
            a->ThreadAwake();
            b->ThreadAwake();
            empty->ThreadAwake();
        });
    // The lambda refers to the local textures, and the queue is complete only when the thread has
    // ended, so the join comes before the checks and the uploads.
    loader.join();
    EXPECT_EQ(0u, device.uploads.size()) << "nothing reaches the device from the loading thread";
    UploadPendingTextures();
    ASSERT_EQ(2u, device.uploads.size());
    // Uploads keep the order in which the loading thread queued the textures.
    EXPECT_EQ(a->GetTextureID(), device.uploads[0].texture);
    EXPECT_EQ(b->GetTextureID(), device.uploads[1].texture);
    // The later integration sees them uploaded.
    device.ClearRecords();
    // The flag says that the loading thread already handled this texture, so it must not be
    // uploaded a second time.
    a->OnLoaded(kOnLoadedIntegratedFromThread);
    EXPECT_EQ(0u, device.uploads.size());
    UploadPendingTextures();
    EXPECT_EQ(0u, device.uploads.size()) << "the list was emptied";
}

TEST_F(Texture2DTest, TheLoadersIntegrationStepUploadsTheQueueAndADestroyedTextureLeavesIt)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture2D> kept = MakeTexture2D();
    // Ownership leaves the ObjectPtr here because the test destroys this texture itself; otherwise
    // it would be destroyed twice.
    Texture2D* dropped = MakeTexture2D().release();
    ASSERT_TRUE(kept->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(dropped->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    std::thread loader(
        [&]
        {
            kept->ThreadAwake();
            dropped->ThreadAwake();
        });
    loader.join();
    // Gone before any upload: the queue must not keep it.
    DestroyObjectImmediate(dropped);
    // The loader's own step has to drain the queue, as nothing here calls UploadPendingTextures.
    // Only one upload may follow, since an entry for the destroyed texture would point at freed
    // memory.
    GetPreloadManager().IntegrationStep(false);
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(kept->GetTextureID(), device.uploads[0].texture);
    EXPECT_TRUE(kept->IsUploaded());
    device.ClearRecords();
    GetPreloadManager().IntegrationStep(false);
    EXPECT_EQ(0u, device.uploads.size()) << "the queue was emptied";
}
