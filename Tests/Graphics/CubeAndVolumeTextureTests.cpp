/*
 * Tests cubemaps and volume textures through creation, upload, mip building and serialization. A
 * cubemap keeps six face images one after another, each with its own mip levels, and most offsets
 * in the tests follow from that. Uploads are observed through the RecordingGfxDevice, which has to
 * be created before the textures so that it outlives them. The storage tests write an object to
 * bytes, read it back, and then rebuild the bytes with too little image data to see it refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
using CubeAndVolumeTextures = TextureTest;

// Every face (or volume) pixel of RGBA32 set to the colour of its image.
void FillFaces(Cubemap& cube)
{
    // The red byte tells the faces apart and stays in range, the largest being 5 * 40 = 200.
    for (int face = 0; face < 6; ++face)
    {
        // The complete image size covers all mip levels of one face, so it is also the distance
        // between faces, and the loop fills the small levels too.
        uint8_t* start = cube.GetRawImageData() + size_t(face) * cube.GetCompleteImageSize();
        for (int i = 0; i < cube.GetCompleteImageSize(); i += 4)
        {
            start[i] = uint8_t(face * 40);
            start[i + 1] = 7;
            start[i + 2] = 9;
            start[i + 3] = 255;
        }
    }
}
} // namespace

TEST_F(CubeAndVolumeTextures, CubemapFacesMustBeSquarePowersOfTwo)
{
    RecordingGfxDevice device(m_Caps);
    struct Case
    {
        int width, height;
        const char* message;
    };
    // Each size breaks one rule: 64x32 has power-of-two sides but is not square, and 48x48 is
    // square but not a power of two. Zero is reported as a non-power of two.
    const Case cases[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {0, 0, "Texture has non-power of two size"},
    };
    ObjectPtr<Cubemap> cube = MakeObject<Cubemap>();
    // Gives the cubemap valid contents first, so the failed calls below have something to
    // preserve.
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    for (const Case& c : cases)
    {
        EngineLogCapture log;
        EXPECT_FALSE(cube->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1)) << c.width << "x" << c.height;
        EXPECT_EQ(1, log.Count(c.message)) << c.width << "x" << c.height;
        // The previous contents stay.
        EXPECT_EQ(8, cube->GetDataWidth());
        EXPECT_EQ(6, cube->GetImageCount());
    }
    // Six images whatever count is passed.
    ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatRGBA32, 0, 1));
    EXPECT_EQ(6, cube->GetImageCount());
    // One face of 64 * 64 pixels at 4 bytes each, without mips.
    EXPECT_EQ(16384, cube->GetCompleteImageSize());
    EXPECT_EQ(4, cube->GetDimension());
    EXPECT_EQ(6u, cube->GetSourceTextures().size());
}

TEST_F(CubeAndVolumeTextures, ACubemapUploadsItsSixFacesAsOneCubeTexture)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Cubemap> cube = MakeObject<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kInitMipMaps, 6));
    FillFaces(*cube);
    // Starts from a wrap mode other than the expected one, so the 1 found after the upload must
    // have been set by it.
    cube->GetSettings().m_WrapMode = 0;
    // The pixels are copied beforehand because the upload releases them once the texture is marked
    // unreadable.
    const std::vector<uint8_t> pixels(cube->GetRawImageData(),
                                      cube->GetRawImageData() + 6 * cube->GetCompleteImageSize());
    cube->SetIsReadable(false);
    cube->UploadTexture(false);

    ASSERT_EQ(1u, device.uploads.size());
    const RecordedUpload& upload = device.uploads[0];
    EXPECT_EQ("Cube", upload.kind);
    EXPECT_EQ(cube->GetTextureID(), upload.texture);
    EXPECT_EQ(16, upload.width);
    // 16, 8, 4, 2 and 1 make five levels. The recorded data must equal all six faces with their
    // mips, 6 * 1364 = 8184 bytes.
    EXPECT_EQ(5, upload.mipCount);
    EXPECT_EQ(pixels, upload.data);
    EXPECT_EQ(cube.get(), TextureIdMap::QueryTexture(cube->GetTextureID()));
    EXPECT_EQ(1, cube->GetSettings().m_WrapMode);
    ASSERT_FALSE(device.textureParams.empty());
    EXPECT_EQ(4, device.textureParams.back().dimension);
    EXPECT_EQ(1, device.textureParams.back().wrap);
    // Not readable: the pixels are gone after the upload.
    EXPECT_EQ(nullptr, cube->GetRawImageData());
    EXPECT_EQ(0, cube->GetCompleteImageSize());
}

TEST_F(CubeAndVolumeTextures, CubemapMipsAreBuiltPerFace)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Cubemap> cube = MakeObject<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kInitMipMaps, 6));
    FillFaces(*cube);
    // Spoil the small levels, then rebuild them from the largest.
    for (int face = 0; face < 6; ++face)
        std::memset(cube->GetRawImageData() + size_t(face) * cube->GetCompleteImageSize() + 64, 0, 20);
    // A face holds 64 + 16 + 4 = 84 bytes, so the 20 bytes cleared from offset 64 were its 2x2 and
    // 1x1 levels. Averaging a uniform face must restore its own colour, while mixing in a
    // neighbouring face would shift the red byte.
    cube->RebuildMipMap();
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* face1x1 = cube->GetRawImageData() + size_t(face) * cube->GetCompleteImageSize() + 64 + 16;
        EXPECT_EQ(face * 40, face1x1[0]) << face;
        // Face 0 has red 0, the same as the cleared bytes, so green is what shows that its level
        // was rebuilt.
        EXPECT_EQ(7, face1x1[1]) << face;
    }
    ObjectPtr<Cubemap> compressed = MakeObject<Cubemap>();
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kInitMipMaps, 6));
    EngineLogCapture log;
    compressed->RebuildMipMap();
    EXPECT_EQ(1, log.Count("Rebuilding mipmaps of compressed textures is not supported"));
}

TEST_F(CubeAndVolumeTextures, AStoredCubemapReadsBackAndShortDataIsRefused)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Cubemap> cube = MakeObject<Cubemap>();
    cube->SetName("Sky");
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    FillFaces(*cube);
    ObjectPtr<Texture2D> source = MakeTexture2D();
    // One face refers to a source texture, so the byte comparison after reading also covers a
    // reference that is set.
    cube->GetSourceTextures()[2] = PPtr<Texture2D>(source.get());
    std::vector<uint8_t> blob = WriteObject(*cube);

    ObjectPtr<Cubemap> read = MakeObject<Cubemap>();
    ReadObject(blob, *read);
    EXPECT_STREQ("Sky", read->GetName());
    EXPECT_EQ(6, read->GetImageCount());
    EXPECT_EQ(4, read->GetDimension());
    ASSERT_NE(nullptr, read->GetRawImageData());
    EXPECT_EQ(0, std::memcmp(cube->GetRawImageData(), read->GetRawImageData(), 6 * 64));
    EXPECT_EQ(6u, read->GetSourceTextures().size());
    // Writing the copy again must give identical bytes, which covers stored fields that are not
    // checked one by one.
    EXPECT_EQ(blob, WriteObject(*read));

    // The "image data" length is just before the pixels and the six
    // source references (4 + 6 * 8 bytes) at the end.
    const size_t lengthAt = blob.size() - 6 * 64 - 4 - 6 * 8 - 4;
    uint32_t length = 0;
    std::memcpy(&length, &blob[lengthAt], 4);
    // Confirms that the offset really hits the length field before the bytes are cut there; a
    // change of layout stops the test at this point.
    ASSERT_EQ(6u * 64u, length);
    std::vector<uint8_t> shortBlob(blob.begin(), blob.begin() + lengthAt);
    // The shortened copy declares 320 bytes, written lowest byte first as 0x40, 0x01, 0, 0, and
    // carries exactly that many. The references are appended unchanged, so the stream stays well
    // formed and only the missing sixth face can cause the refusal.
    const uint32_t fiveFaces = 5 * 64;
    for (int i = 0; i < 4; ++i)
        shortBlob.push_back(uint8_t(fiveFaces >> (8 * i)));
    shortBlob.insert(shortBlob.end(), blob.begin() + lengthAt + 4, blob.begin() + lengthAt + 4 + fiveFaces);
    shortBlob.insert(shortBlob.end(), blob.end() - (4 + 6 * 8), blob.end());
    ObjectPtr<Cubemap> refused = MakeObject<Cubemap>();
    EngineLogCapture log;
    ReadObject(shortBlob, *refused);
    EXPECT_EQ(1, log.Count("the texture has no pixels"));
    EXPECT_EQ(nullptr, refused->GetRawImageData());
    // Earlier records are dropped so that the check below sees only what OnLoaded does: a cubemap
    // without pixels must not be uploaded.
    device.ClearRecords();
    refused->OnLoaded(kOnLoadedReadFromFile);
    EXPECT_TRUE(device.uploads.empty());
}

TEST_F(CubeAndVolumeTextures, VolumeTexturesCheckSidesAndFormat)
{
    RecordingGfxDevice device(m_Caps);
    Texture3D* created = Texture3D::Create();
    ObjectPtr<Texture3D> volume(created);
    EXPECT_NE(0, volume->GetInstanceID());
    // One byte per pixel gives 4 * 4 * 16 = 256 bytes.
    ASSERT_TRUE(volume->InitTexture(4, 4, 16, kTexFormatAlpha8, false));
    EXPECT_EQ(256u, volume->GetDataSize());
    // The spare byte past the levels is there and filled.
    for (int i = 0; i <= 256; ++i)
        ASSERT_EQ(0xCD, volume->GetImageData()[i]) << i;
    EXPECT_FLOAT_EQ(0.25f, volume->GetTexelSizeX());

    struct Case
    {
        int width, height, depth, format;
        const char* message;
    };
    // In the first case all sides are powers of two, so only the range check can object. A depth
    // of 0 is reported as a non-power of two and not as out of range.
    const Case cases[] = {
        {2048, 1, 1, kTexFormatAlpha8, "Texture3D has out of range width / height / depth"},
        {4, 4, 4, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {4, 4, 4, 0, "Invalid texture format for Texture3D"},
        {3, 4, 4, kTexFormatAlpha8, "Texture3D has non-power of two size"},
        {4, 4, 0, kTexFormatAlpha8, "Texture3D has non-power of two size"},
    };
    for (const Case& c : cases)
    {
        EngineLogCapture log;
        EXPECT_FALSE(volume->InitTexture(c.width, c.height, c.depth, c.format, false)) << c.message;
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
        // Size and depth still describe the 4x4x16 volume, so a refused call must not store any of
        // its arguments first.
        EXPECT_EQ(256u, volume->GetDataSize());
        EXPECT_EQ(16, volume->GetDepth());
    }
    // Mips: 4x4x4 RGBA32 holds 256 + 32 + 4 bytes.
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    EXPECT_EQ(3, volume->CountMipmaps());
    EXPECT_EQ(292u, volume->GetDataSize());
}

TEST_F(CubeAndVolumeTextures, AVolumeUploadsOnlyWhereTheDeviceHasVolumeTextures)
{
    for (bool volumes : {true, false})
    {
        RecordingCaps caps = m_Caps;
        caps.volumeTextures = volumes;
        // Declared before the volume, so the volume is destroyed while its device still exists,
        // also when the loop continues early.
        RecordingGfxDevice device(caps);
        ObjectPtr<Texture3D> volume(Texture3D::Create());
        ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatRGBA32, true));
        // Two levels of 32 and 4 bytes make 36, so the counter fits a byte without wrapping.
        for (uint32_t i = 0; i < volume->GetDataSize(); ++i)
            volume->GetImageData()[i] = uint8_t(i);
        EXPECT_EQ(volumes, volume->UploadTexture(false)) << volumes;
        EXPECT_EQ(volumes, volume->IsUploaded()) << volumes;
        // The pixels stay in memory whether or not the upload took place, unlike those of the
        // unreadable cubemap above.
        ASSERT_NE(nullptr, volume->GetImageData()) << volumes;
        EXPECT_EQ(uint8_t(5), volume->GetImageData()[5]) << volumes;
        if (!volumes)
        {
            EXPECT_TRUE(device.uploads.empty());
            continue;
        }
        ASSERT_EQ(1u, device.uploads.size());
        const RecordedUpload& upload = device.uploads[0];
        EXPECT_EQ("3D", upload.kind);
        EXPECT_EQ(2, upload.width);
        EXPECT_EQ(2, upload.depth);
        EXPECT_EQ(2, upload.mipCount);
        EXPECT_EQ(volume.get(), TextureIdMap::QueryTexture(volume->GetTextureID()));
        // Released by hand, while the device is still alive to record the deletion.
        volume.reset();
        EXPECT_EQ(1, device.CountCalls("DeleteTexture"));
    }
}

TEST_F(CubeAndVolumeTextures, AStoredVolumeReadsBackAndShortDataIsRefused)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<Texture3D> volume(Texture3D::Create());
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    for (int i = 0; i < 8; ++i)
        volume->GetImageData()[i] = uint8_t(100 + i);
    const std::vector<uint8_t> blob = WriteObject(*volume);
    ObjectPtr<Texture3D> read(Texture3D::Create());
    ReadObject(blob, *read);
    EXPECT_EQ(2, read->GetDepth());
    EXPECT_EQ(8u, read->GetDataSize());
    ASSERT_NE(nullptr, read->GetImageData());
    EXPECT_EQ(107, read->GetImageData()[7]);
    EXPECT_EQ(blob, WriteObject(*read));

    // The same fields with seven bytes of image data.
    std::vector<uint8_t> shortBlob(blob.begin(), blob.end() - 12);
    const uint8_t seven[4] = {7, 0, 0, 0};
    shortBlob.insert(shortBlob.end(), seven, seven + 4);
    shortBlob.insert(shortBlob.end(), blob.end() - 8, blob.end() - 1);
    ObjectPtr<Texture3D> refused(Texture3D::Create());
    EngineLogCapture log;
    ReadObject(shortBlob, *refused);
    EXPECT_EQ(1, log.Count("the texture has no pixels"));
    EXPECT_EQ(nullptr, refused->GetImageData());
    // A refused volume has nothing to send, so the upload reports failure although the device
    // supports volumes.
    EXPECT_FALSE(refused->UploadTexture(true));
    EXPECT_TRUE(device.uploads.empty());
}
