/*
 * Checks the built-in textures against expected colours, formulas and device state. Each test sets
 * up a RecordingGfxDevice, calls InitBuiltinTextures, then fetches textures by name or through
 * their getters and reads the stored bytes. The rotation texture is compared with a separate
 * double-precision calculation, and the shader parameters are read back from the device. The
 * device has to exist before the textures are made on it. The last test needs a process of its
 * own, because it wants the textures made on a device with fewer capabilities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Tests/Graphics/TextureTestSupport.h"

using namespace TextureTests;

namespace
{
using BuiltinTextures = TextureTest;

// Treats the image as rows packed without padding, starting at row 0 of the largest level. In a
// 16-wide texture with 4-byte pixels, (1, 1) lies at byte (16 + 1) * 4 = 68. Block-compressed
// formats do not fit this arithmetic.
const uint8_t* Pixel(Texture2D& texture, int x, int y)
{
    return texture.GetRawImageData() + (size_t(y) * texture.GetDataWidth() + x) * GetBytesPerPixel(texture.GetTextureFormat());
}

// The cast gives null both for an unknown name and for a texture of another type, such as the
// volume dither mask, and the expectation then reports the name.
Texture2D& Builtin2D(const char* name)
{
    Texture2D* texture = dynamic_cast<Texture2D*>(GetBuiltinTexture(name));
    EXPECT_NE(nullptr, texture) << name;
    return *texture;
}

// The rotation bytes of the n-th output of a xorshift-128 generator seeded
// with 0, computed in double precision.
std::vector<int> ExpectedRotation(int n)
{
    uint64_t state[4] = {0, 1, 0x6C078966, 0x714ACB3F};
    uint32_t w = 0;
    // Runs n + 1 steps, so n = 0 gives the first output and not a seed word. In that step x and t
    // are 0, and w becomes 0x714ACB3F ^ 0xE29 = 0x714AC516.
    for (int i = 0; i <= n; ++i)
    {
        const uint32_t x = uint32_t(state[0]);
        // Shifting in 64 bits and cutting to 32 drops the bits pushed out at the top, as 32-bit
        // arithmetic would.
        const uint32_t t = x ^ uint32_t(uint64_t(x) << 11);
        w = uint32_t(state[3]);
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        state[0] = state[1];
        state[1] = state[2];
        state[2] = state[3];
        state[3] = w;
    }
    // The low 23 bits become a fraction in [0, 1) of a full turn. For the first output 0x4AC516 /
    // 2^23 is about 0.584, an angle of about 3.67.
    const double angle = double(w & 0x7FFFFF) / double(1 << 23) * 2.0 * 3.14159265358979;
    auto byte = [](double v) { return int(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0 + 0.5); };
    // Cosine, minus sine, sine and cosine form a 2x2 rotation matrix, moved from [-1, 1] to [0, 1]
    // and rounded to bytes. The first output gives 17, 192, 63, 17.
    const int c = byte(0.5 + 0.5 * std::cos(angle));
    return {c, byte(0.5 - 0.5 * std::sin(angle)), byte(0.5 + 0.5 * std::sin(angle)), c};
}
} // namespace

TEST_F(BuiltinTextures, TheNamedTexturesHoldTheirColours)
{
    RecordingGfxDevice device(m_Caps);
    InitBuiltinTextures();
    ASSERT_TRUE(AreBuiltinTexturesCreated());
    struct Case
    {
        const char* name;
        int width, height;
        uint8_t pixel[4];
    };
    const Case cases[] = {
        {"bump", 4, 4, {127, 127, 255, 127}}, {"white", 4, 4, {255, 255, 255, 255}}, {"black", 4, 4, {0, 0, 0, 0}},
        {"red", 4, 4, {255, 0, 0, 0}},        {"grey", 4, 4, {127, 127, 127, 127}},
    };
    for (const Case& c : cases)
    {
        Texture2D& texture = Builtin2D(c.name);
        EXPECT_EQ(c.width, texture.GetDataWidth()) << c.name;
        EXPECT_EQ(13, texture.GetHideFlags()) << c.name;
        EXPECT_TRUE(texture.IsUploaded()) << c.name;
        // All four bytes count, alpha included: red and black are expected with alpha 0, white
        // with 255.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(0, std::memcmp(c.pixel, Pixel(texture, x, y), 4)) << c.name << " " << x << "," << y;
    }
    EXPECT_TRUE(Builtin2D("red").HasMipMap());
    EXPECT_EQ(GetWhiteTexture(), &Builtin2D("white"));
    EXPECT_EQ(Builtin2D("black").GetTextureID(), GetBlackTextureID());
    // A second call makes nothing new.
    Texture2D* white = GetWhiteTexture();
    InitBuiltinTextures();
    EXPECT_EQ(white, GetWhiteTexture());

    Texture2D& ramp = Builtin2D("grayscaleRamp");
    EXPECT_EQ(256, ramp.GetDataWidth());
    EXPECT_EQ(1, ramp.GetSettings().m_WrapMode);
    // The last byte of a pixel equals its column, so 256 columns cover the whole byte range.
    // Reading row 1 requires a ramp at least two rows high.
    for (int x : {0, 1, 128, 255})
        EXPECT_EQ(x, Pixel(ramp, x, 1)[3]) << x;
}

TEST_F(BuiltinTextures, TheGeneratedTexturesFollowTheirFormulas)
{
    RecordingGfxDevice device(m_Caps);
    InitBuiltinTextures();
    Texture2D& rotation = Builtin2D("randomRotation");
    ASSERT_EQ(16, rotation.GetDataWidth());
    const uint8_t first[4] = {17, 192, 63, 17};
    EXPECT_EQ(0, std::memcmp(first, Pixel(rotation, 0, 0), 4));
    // The index runs along rows of 16: 17 is column 1 of row 1, and 255 is the last pixel. The
    // tolerance of 1 lets rounding differ from the double-precision reference.
    for (int index : {0, 1, 17, 255})
    {
        const std::vector<int> expected = ExpectedRotation(index);
        const uint8_t* p = Pixel(rotation, index % 16, index / 16);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(expected[i], p[i], 1) << "pixel " << index << " byte " << i;
    }

    Texture2D& halo = *GetHaloTexture();
    EXPECT_EQ(kTexFormatAlpha8, halo.GetTextureFormat());
    EXPECT_EQ(255, *Pixel(halo, 32, 32));
    EXPECT_EQ(0, *Pixel(halo, 0, 0));
    // 0.75 * 255 + 0.5 is 191.75, which truncates to 191; the value is matched exactly, so a
    // change of rounding shows here.
    EXPECT_EQ(int(0.75f * 255.0f + 0.5f), *Pixel(halo, 48, 32));
    EXPECT_EQ(1, halo.GetSettings().m_WrapMode);

    Texture2D& attenuation = *GetAttenuationTexture();
    ASSERT_EQ(1024, attenuation.GetDataWidth());
    ASSERT_EQ(kTexFormatAlphaLum16, attenuation.GetTextureFormat());
    // Each texel is a 16-bit value behind a byte pointer, so it is copied out instead of being
    // read through a cast pointer.
    auto at = [&](int x)
    {
        uint16_t value;
        std::memcpy(&value, Pixel(attenuation, x, 0), 2);
        return int(value);
    };
    EXPECT_EQ(65535, at(0));
    // Without the fade the last texel would still hold about 65535 / 25.98 = 2523, so this bound
    // fails if the fade is lost.
    EXPECT_LT(at(1023), 40);
    // 1 / (1 + 25 * 0.25) before the fade.
    EXPECT_NEAR(65535.0 / 7.25, at(256), 1.0);
    EXPECT_GT(at(600), at(700));
}

TEST_F(BuiltinTextures, TheDitherMaskSetsOnePixelMorePerSlice)
{
    RecordingGfxDevice device(m_Caps);
    InitBuiltinTextures();
    Texture3D* dither = dynamic_cast<Texture3D*>(GetBuiltinTexture("ditherMask"));
    ASSERT_NE(nullptr, dither);
    ASSERT_EQ(16, dither->GetDepth());
    EXPECT_EQ(0, dither->GetSettings().m_FilterMode);
    const uint8_t* data = dither->GetImageData();
    // Slices are checked in pairs, s and 15 - s, which must be exact inverses. Slice s has s of
    // its 16 pixels set, so its partner has 16 - s: slice 7 has 7 and slice 8 has 9, and no slice
    // has exactly 8.
    for (int s = 0; s < 8; ++s)
    {
        int set = 0;
        for (int j = 0; j < 16; ++j)
        {
            const uint8_t low = data[s * 16 + j], high = data[(15 - s) * 16 + j];
            ASSERT_TRUE(low == 0 || low == 255) << s << "," << j;
            EXPECT_EQ(255 - low, high) << s << "," << j;
            set += low == 255;
        }
        EXPECT_EQ(s, set) << s;
    }
}

TEST_F(BuiltinTextures, TheDeviceEnvironmentsGetTheTexturesAndTheirTexelSizes)
{
    RecordingGfxDevice device(m_Caps);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // The marker has to be written before the textures are initialised; otherwise it would hide a
    // stray write to these two slots.
    const Vector4f untouched(-7, -7, -7, -7);
    values.SetVectorParam(97, untouched);
    values.SetVectorParam(98, untouched);
    InitBuiltinTextures();
    const char* const textures[kBuiltinTexEnvCount] = {"white", "black",  "red",   "grey",  "grey",
                                                       "grayscaleRamp", "grayscaleRamp", "bump",
                                                       "black", "black",  "black", "black", "ditherMask",
                                                       "randomRotation"};
    // Entry i pairs with textures[i]. The numbers run on from 85 but jump from 96 to 99, so code
    // that fills one contiguous block would overwrite the markers in 97 and 98.
    const int vectors[kBuiltinTexEnvCount] = {85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 99, 100};
    for (int i = 0; i < kBuiltinTexEnvCount; ++i)
    {
        Texture* texture = GetBuiltinTexture(textures[i]);
        ASSERT_NE(nullptr, texture) << textures[i];
        EXPECT_EQ(texture->GetTextureID(), values.GetTexEnvParam(i).textureID) << i;
        EXPECT_EQ(texture->GetDimension(), values.GetTexEnvParam(i).dimension) << i;
        const Vector4f& texel = values.GetVectorParam(vectors[i]);
        EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), texel.x) << i;
        EXPECT_FLOAT_EQ(float(texture->GetGLWidth()), texel.z) << i;
    }
    // Slots 90 and 91 both belong to the ramp (i = 5 and 6), which is 256 wide.
    EXPECT_FLOAT_EQ(1.0f / 256.0f, values.GetVectorParam(90).x);
    EXPECT_FLOAT_EQ(2.0f, values.GetVectorParam(91).w);
    for (int untouchedIndex : {97, 98})
        EXPECT_EQ(-7.0f, values.GetVectorParam(untouchedIndex).x) << untouchedIndex;

    // The defaults per dimension: grey 2D for 2 and any, a volume, a cube.
    EXPECT_EQ(0, GetDefaultTextureID(0));
    EXPECT_EQ(0, GetDefaultTextureID(1));
    EXPECT_NE(0, GetDefaultTextureID(2));
    EXPECT_EQ(GetDefaultTextureID(2), GetDefaultTextureID(5));
    EXPECT_NE(0, GetDefaultTextureID(3));
    EXPECT_NE(0, GetDefaultTextureID(4));
    EXPECT_EQ(0, GetDefaultTextureID(6));
}

TEST_F(BuiltinTextures, WithoutVolumeTexturesThereIsNoDefaultVolumeOrDitherMask)
{
    // The textures are made once per process: a fresh child process makes
    // them on a device without volume textures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program anew for the child, so textures made by earlier
    // tests are not inherited. The checks are folded into one flag because only the exit code
    // reaches the parent, and _Exit ends the child without running destructors. Slot 12 is the
    // dither mask's, which stays 0, and attenuation falls back to one byte per texel, going from
    // 255 to below 2.
    EXPECT_EXIT(
        {
            RecordingCaps caps = m_Caps;
            caps.volumeTextures = false;
            caps.textureFormats[kTexFormatAlphaLum16] = false;
            RecordingGfxDevice device(caps);
            InitBuiltinTextures();
            Texture2D* attenuation = GetAttenuationTexture();
            const bool ok = GetDefaultTextureID(3) == 0 && GetDefaultTextureID(4) != 0 &&
                            GetBuiltinTexture("ditherMask") == nullptr &&
                            device.GetBuiltinParamValues().GetTexEnvParam(12).textureID == 0 &&
                            attenuation != nullptr && attenuation->GetTextureFormat() == kTexFormatAlpha8 &&
                            attenuation->GetRawImageData()[0] == 255 && attenuation->GetRawImageData()[1023] < 2;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
