/*
 * Compares the stored form of a 2D texture, byte for byte, with a layout built by hand. One helper
 * assembles the expected bytes and two others run the real binary writer and reader over memory,
 * so writing and reading are each checked against the same independent reference. Damaged variants
 * of that layout must load as a texture without pixels, and the type tree must describe the fields
 * in their stored order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
using Texture2DTransfer = TextureTest;

// The stored layout written by hand from the field list: little-endian
// 32-bit values, bytes for bools, strings and typeless data as a count, the
// bytes and alignment to 4.
struct Blob
{
    std::vector<uint8_t> bytes;
    // The low byte goes first whatever the machine's byte order: 3 becomes 03 00 00 00. The
    // unsigned cast keeps the shifts well defined for negative values.
    void Int(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    void Float(float f)
    {
        int32_t v;
        // Copies the bit pattern without converting the value: -1.0 is 0xBF800000 and is stored as
        // 00 00 80 BF.
        std::memcpy(&v, &f, 4);
        Int(v);
    }
    void Byte(uint8_t b) { bytes.push_back(b); }
    // Pads relative to the start of the blob, and adds nothing when the length is already a
    // multiple of 4.
    void Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    void Bytes(const std::vector<uint8_t>& data)
    {
        // The count leaves out the padding. "Bricks" gives a count of 6, six characters and two
        // zeros, 12 bytes in total. Empty data is only a count of 0.
        Int(int32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        Align();
    }
    void String(const std::string& text) { Bytes(std::vector<uint8_t>(text.begin(), text.end())); }
};

// A 2x2 RGB24 texture with mips named "Bricks".
std::vector<uint8_t> GoldenBlob(const std::vector<uint8_t>& pixels, int completeSize, int dataBytes,
                                int imageCount = 1)
{
    // The complete size, the number of data bytes and the image count are separate arguments so
    // that a test can make them disagree. The number of data bytes must not exceed the size of
    // pixels.
    Blob b;
    b.String("Bricks");
    b.Int(2);            // m_Width
    b.Int(2);            // m_Height
    b.Int(completeSize); // m_CompleteImageSize
    b.Int(3);            // m_TextureFormat
    b.Byte(1);           // m_MipMap
    b.Byte(1);           // m_IsReadable
    b.Byte(1);           // m_ReadAllowed
    // The three bools take three bytes, so one zero follows before the next 32-bit value.
    b.Align();
    b.Int(imageCount); // m_ImageCount
    b.Int(2);    // m_TextureDimension
    b.Int(2);    // m_FilterMode
    b.Int(4);    // m_Aniso
    b.Float(-1); // m_MipBias
    b.Int(1);    // m_WrapMode
    b.Int(0);    // m_LightmapFormat
    b.Int(1);    // m_ColorSpace
    // The count written here is that of the shortened data, so the blob stays well formed even
    // when the size field claims more.
    b.Bytes(std::vector<uint8_t>(pixels.begin(), pixels.begin() + dataBytes));
    return b.bytes;
}

dynamic_array<unsigned char> Write(Texture2D& texture)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    texture.TransferWrite(transfer);
    // Comes after the last field and before the bytes are returned, to finish the output.
    transfer.CompleteWriting();
    return bytes;
}

void Read(const std::vector<uint8_t>& blob, Texture2D& texture)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    // The reader works on a dynamic_array, so the blob is copied into one that lives until the
    // transfer is done.
    bytes.assign(blob.begin(), blob.end());
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    // Only fills the fields. OnLoaded is not called here, so a test that wants the step after
    // loading calls it itself.
    texture.TransferRead(transfer);
}

// 2x2 and 1x1 RGB24 levels.
std::vector<uint8_t> Pixels()
{
    std::vector<uint8_t> pixels;
    // The 2x2 level takes 12 bytes and the 1x1 level 3, so the values run from 10 to 24 with no
    // repeats, and a shifted copy would be noticed.
    for (int i = 0; i < 15; ++i)
        pixels.push_back(uint8_t(10 + i));
    return pixels;
}
} // namespace

TEST_F(Texture2DTransfer, AWrittenTextureEqualsTheFieldList)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    texture->SetName("Bricks");
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, Texture2D::kInitMipMaps, 1));
    std::memcpy(texture->GetRawImageData(), Pixels().data(), 15);
    // Starts from default settings and then sets the four stored values, because the comparison
    // covers each byte and anything InitTexture had changed would show.
    texture->GetSettings() = GLTextureSettings();
    texture->GetSettings().m_FilterMode = 2;
    texture->GetSettings().m_Aniso = 4;
    texture->GetSettings().m_MipBias = -1;
    texture->GetSettings().m_WrapMode = 1;
    texture->SetStoredColorSpaceNoDirty(1);
    const dynamic_array<unsigned char> written = Write(*texture);
    const std::vector<uint8_t> golden = GoldenBlob(Pixels(), 15, 15);
    // Comparing whole vectors also checks the total length and the padding bytes.
    EXPECT_EQ(golden, std::vector<uint8_t>(written.begin(), written.end()));

    // Read back into a new texture: the same fields and pixels.
    ObjectPtr<Texture2D> read = MakeTexture2D();
    // Reads the handmade bytes, not the written ones, so an error shared by the writer and the
    // reader cannot cancel out.
    Read(golden, *read);
    EXPECT_STREQ("Bricks", read->GetName());
    EXPECT_EQ(2, read->GetDataWidth());
    EXPECT_EQ(kTexFormatRGB24, read->GetTextureFormat());
    EXPECT_TRUE(read->HasMipMap());
    EXPECT_EQ(2, read->GetSettings().m_FilterMode);
    EXPECT_EQ(1, read->GetSettings().m_WrapMode);
    EXPECT_EQ(1, read->GetStoredColorSpace());
    ASSERT_NE(nullptr, read->GetRawImageData());
    EXPECT_EQ(0, std::memcmp(Pixels().data(), read->GetRawImageData(), 15));
    // The texel size is not among the stored fields; it has to be derived from the width on
    // reading: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, read->GetTexelSizeX());
}

TEST_F(Texture2DTransfer, ShortImageDataIsRefusedAtLoad)
{
    struct Case
    {
        const char* name;
        int completeSize, dataBytes, imageCount;
    };
    // The full chain needs 12 + 3 = 15 bytes. The first case claims 15 but brings 12. The second
    // agrees with itself at 12 but lacks the 1x1 level that the mip flag calls for. The third
    // brings no data at all.
    const Case cases[] = {
        {"data shorter than the complete size", 15, 12, 1},
        {"complete size below the mip chain", 12, 12, 1},
        // The uploads take one image even when the count says none.
        {"no images but a complete size", 15, 0, 0},
    };
    for (const Case& c : cases)
    {
        RecordingGfxDevice device(m_Caps);
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        EngineLogCapture log;
        Read(GoldenBlob(Pixels(), c.completeSize, c.dataBytes, c.imageCount), *texture);
        EXPECT_EQ(1, log.Count("the texture has no pixels")) << c.name;
        // The pointer and the size are cleared together, so later code cannot trust a size with no
        // memory behind it.
        EXPECT_EQ(nullptr, texture->GetRawImageData()) << c.name;
        EXPECT_EQ(0, texture->GetCompleteImageSize()) << c.name;
        // The step after loading must cope with the missing pixels and send nothing to the device.
        texture->OnLoaded(kOnLoadedReadFromFile);
        EXPECT_EQ(0u, device.uploads.size()) << c.name;
        std::vector<uint8_t> pixels(64);
        // The buffer is large enough for the 2x2 level, so the refusal comes from the texture
        // having no pixels.
        EXPECT_FALSE(texture->GetPixels32(0, pixels.data())) << c.name;
    }
}

TEST_F(Texture2DTransfer, TypeTreeNamesTheStoredFields)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    TypeTree root;
    TypeTreeTransfer transfer(root, 0);
    texture->TransferTypeTree(transfer);
    const TypeTree& base = root;
    EXPECT_EQ("Texture2D", std::string(base.m_TypeName));
    // The entries stand in stored order, the same order in which GoldenBlob writes its values. The
    // filter mode, anisotropy, mip bias and wrap mode appear there one by one but form a single
    // m_TextureSettings child here.
    const struct
    {
        const char* name;
        const char* type;
        uint32_t meta;
    } fields[] = {{"m_Name", "string", 0},           {"m_Width", "int", 16},
                  {"m_Height", "int", 16},           {"m_CompleteImageSize", "int", 16},
                  {"m_TextureFormat", "int", 1},     {"m_MipMap", "bool", 16},
                  {"m_IsReadable", "bool", 0},       {"m_ReadAllowed", "bool", 16},
                  {"m_ImageCount", "int", 16},       {"m_TextureDimension", "int", 1},
                  {"m_TextureSettings", "GLTextureSettings", 0},
                  {"m_LightmapFormat", "int", 0},    {"m_ColorSpace", "int", 0},
                  {"image data", "TypelessData", 0}};
    // Stops the test on a different count, which also keeps the index into fields within the table
    // during the loop.
    ASSERT_EQ(std::size(fields), base.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : base.m_Children)
    {
        EXPECT_EQ(fields[i].name, std::string(child.m_FieldName)) << i;
        EXPECT_EQ(fields[i].type, std::string(child.m_TypeName)) << i;
        // Only the low 14 bits are compared; higher flag bits may differ without failing the test.
        EXPECT_EQ(fields[i].meta, child.m_MetaFlags & 0x3FFF) << fields[i].name;
        ++i;
    }
}
