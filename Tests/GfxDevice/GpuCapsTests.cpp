/*
 * Checks the pure functions that fill or read the capability record, feeding them literal strings
 * and numbers, so no graphics device is created. The text parsers and the memory estimate are run
 * over small tables, with the input printed on failure. The last two tests work on a GpuCaps
 * record: one switches features on and derives a flag from them, the other pins the values a fresh
 * record starts with.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GpuCaps.h"

TEST(GpuCaps, DriverVersionIsTheTextAfterTheAPINumber)
{
    struct Case
    {
        const char* version;
        const char* driver;
    };
    // The separator after the number decides between the two empty-looking results: "OpenGL ES 2.0
    // " ends in a space and gives an empty driver, while "OpenGL ES 2.0" has none and gives "n/a".
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6"},
        {"OpenGL ES 2.0 IMGSGX543-124.1 build 1.2.3", "IMGSGX543-124.1 build 1.2.3"},
        {"OpenGL ES 2.0", "n/a"},
        {"OpenGL ES 2.0 ", ""},
        {"OpenGL ES x.0 driver", "n/a"},
        {"OpenGL ES-CM 1.1 driver", "driver"},
        {"OpenGL GL 2.0 driver", "n/a"},
        {"WebGL ES 2.0 driver", "n/a"},
        {"", "n/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.driver, ParseDriverVersion(c.version)) << c.version;
}

TEST(GpuCaps, ExtensionsAreMatchedAsWholeWords)
{
    const char* text = "GL_OES_depth_texture_cube_map GL_EXT_blend_minmax GL_OES_npot";
    struct Case
    {
        const char* name;
        bool listed;
    };
    // "GL_OES_depth_texture" begins a longer listed name, and the two-name case occurs in the text
    // verbatim, so a plain substring search would wrongly accept both.
    const Case cases[] = {
        {"GL_EXT_blend_minmax", true},
        {"GL_OES_npot", true},
        {"GL_OES_depth_texture_cube_map", true},
        {"GL_OES_depth_texture", false},
        {"GL_EXT_blend", false},
        {"blend_minmax", false},
        {"GL_EXT_blend_minmax GL_OES_npot", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.listed, IsExtensionListed(text, c.name)) << (c.name ? c.name : "(null)");
    EXPECT_FALSE(IsExtensionListed(nullptr, "GL_OES_npot"));
    // A later whole occurrence counts after an earlier partial one.
    EXPECT_TRUE(IsExtensionListed("GL_A_long GL_A", "GL_A"));
}

TEST(GpuCaps, VideoMemoryIsAQuarterOfThePhysicalMemoryRoundedUpToAPowerOfTwo)
{
    // 1000 / 4 is 250 and rounds up to 256; 1025 / 4 is just over 256 and goes to 512. Fractions
    // stop at 0.5, so 1 gives 0 and not 0.25.
    const std::pair<int, float> cases[] = {{512, 128.0f}, {1000, 256.0f}, {1024, 256.0f}, {1025, 512.0f},
                                           {2, 0.5f},     {1, 0.0f},      {0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, VideoMemoryFromPhysicalMB(c.first)) << c.first;
}

TEST(GpuCaps, DeferredLightingNeedsEveryFeatureAndEnoughOrUnknownMemory)
{
    GpuCaps caps;
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasPackedDepthStencilAsStencil = true;
    caps.hasTwoSidedStencil = true;
    const std::pair<int, bool> memory[] = {{0, true}, {449, false}, {450, true}, {4096, true}};
    for (const auto& m : memory)
    {
        EXPECT_EQ(m.first, UpdateDeferredLightingCapability(caps, m.first));
        EXPECT_EQ(m.second, caps.hasDeferredLighting) << m.first << " MB";
    }
    // The loop left the flag true and 1024 is enough memory, so a false result can come only from
    // the missing feature and shows that the flag is recomputed.
    caps.hasTwoSidedStencil = false;
    UpdateDeferredLightingCapability(caps, 1024);
    EXPECT_FALSE(caps.hasDeferredLighting);
}

TEST(GpuCaps, ConstructedRecordIsConservative)
{
    GpuCaps caps;
    EXPECT_EQ(256, caps.maxTextureSize);
    EXPECT_EQ(0, caps.npotSupport);
    EXPECT_EQ(20, caps.shaderLevel);
    EXPECT_EQ(128, caps.maxRenderTextureSize);
    EXPECT_TRUE(caps.supportsTextureFormat[14]);
    EXPECT_FALSE(caps.supportsTextureFormat[15]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[7]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[9]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[0]);
    EXPECT_EQ("", GetUnsupportedGpuReason(caps));
}
