/*
 * Holds the device's capability record against a fixed table, once on an ES 2.0 context and once
 * on an ES 3.0 one. Both tests go through CheckRows, which opens a headless context, fetches the
 * capabilities and walks kRows. Each row reads one value through its own small function, and the
 * value is printed and compared with the column for the API in use. Where a row names an extension
 * and expects 0 or 1, the driver's answer for that extension has to agree as well. If only the
 * value is off, the device setup has changed; if both are off, the driver has.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// One capability as each device setup decides it on Mesa: the value on
// ES 2.0 and on ES 3.0, and the extension that decides it ("" when the
// setup fixes it without asking).
struct CapabilityRow
{
    // Printed padded to 32 characters and repeated in failure messages, so a longer label only
    // pushes the later columns out of line.
    const char* what;
    // Turns the capability into an int, so flags (0 or 1) and counts such as maxMRTs go through
    // the same comparison.
    std::function<int(const GpuCaps&)> read;
    // Expected value on ES 2.0. A negative number means no fixed expectation: the row is printed
    // and neither check runs.
    int es20;
    // Must point to a string even when no extension decides, because CheckRows looks at its first
    // character without a null test.
    const char* es20Extension;
    // Kept apart from es20 because the same capability can go either way: half-float linear
    // filtering is 1 on ES 2.0 and 0 on ES 3.0.
    int es30;
    // May name another extension than the ES 2.0 column: BGRA textures follow the EXT name there
    // and the APPLE name here.
    const char* es30Extension;
};

// Rows are independent, so their order only sets the order of the printout. Several may hang on
// one extension: packed depth-stencil and two-sided stencil both follow
// GL_OES_packed_depth_stencil on ES 2.0, so losing it fails both.
const CapabilityRow kRows[] = {
    {"anisotropic filtering", [](const GpuCaps& c) { return int(c.hasAnisoFilter); }, 1,
     "GL_EXT_texture_filter_anisotropic", 1, "GL_EXT_texture_filter_anisotropic"},
    {"mip bias", [](const GpuCaps& c) { return int(c.hasMipLevelBias); }, 0, "GL_EXT_texture_lod_bias", 1,
     ""},
    {"maximum mip level", [](const GpuCaps& c) { return int(c.hasMipMaxLevel); }, 1,
     "GL_APPLE_texture_max_level", 1, ""},
    {"min/max blending", [](const GpuCaps& c) { return int(c.hasBlendMinMax); }, 1, "GL_EXT_blend_minmax", 1,
     ""},
    {"npot textures", [](const GpuCaps& c) { return c.npotSupport; }, 2, "GL_OES_texture_npot", 2, ""},
    {"half-float vertices", [](const GpuCaps& c) { return int(c.hasHalfFloatVertexData); }, 1,
     "GL_OES_vertex_half_float", 1, ""},
    {"native shadow maps", [](const GpuCaps& c) { return int(c.hasNativeShadowMap); }, 0,
     "GL_EXT_shadow_samplers", 1, ""},
    {"half-float linear filtering", [](const GpuCaps& c) { return int(c.hasHalfLinearFilter); }, 1,
     "GL_OES_texture_half_float_linear", 0, ""},
    {"DXT1", [](const GpuCaps& c) { return int(c.supportsTextureFormat[10]); }, 1,
     "GL_EXT_texture_compression_s3tc", 1, "GL_EXT_texture_compression_s3tc"},
    {"DXT5", [](const GpuCaps& c) { return int(c.supportsTextureFormat[12]); }, 1,
     "GL_EXT_texture_compression_s3tc", 1, "GL_EXT_texture_compression_s3tc"},
    {"BGRA textures", [](const GpuCaps& c) { return int(c.supportsTextureFormat[14]); }, 1,
     "GL_EXT_texture_format_BGRA8888", 0, "GL_APPLE_texture_format_BGRA8888"},
    {"PVRTC", [](const GpuCaps& c) { return int(c.supportsTextureFormat[30]); }, 0,
     "GL_IMG_texture_compression_pvrtc", 0, "GL_IMG_texture_compression_pvrtc"},
    {"ETC1", [](const GpuCaps& c) { return int(c.supportsTextureFormat[34]); }, 1,
     "GL_OES_compressed_ETC1_RGB8_texture", 1, ""},
    {"ATC", [](const GpuCaps& c) { return int(c.supportsTextureFormat[35]); }, 0,
     "GL_AMD_compressed_ATC_texture", 0, "GL_AMD_compressed_ATC_texture"},
    {"ETC2", [](const GpuCaps& c) { return int(c.supportsTextureFormat[41]); }, 0, "", 1, ""},
    {"ASTC", [](const GpuCaps& c) { return int(c.supportsTextureFormat[48]); }, 0, "", 1,
     "GL_KHR_texture_compression_astc_ldr"},
    {"texture format 5", [](const GpuCaps& c) { return int(c.supportsTextureFormat[5]); }, 0, "", 1, ""},
    {"packed depth-stencil", [](const GpuCaps& c) { return int(c.hasPackedDepthStencil); }, 1,
     "GL_OES_packed_depth_stencil", 1, ""},
    {"two-sided stencil", [](const GpuCaps& c) { return int(c.hasTwoSidedStencil); }, 1,
     "GL_OES_packed_depth_stencil", 1, ""},
    {"depth textures", [](const GpuCaps& c) { return int(c.hasDepthTexture); }, 1, "GL_OES_depth_texture", 1,
     ""},
    {"24-bit depth", [](const GpuCaps& c) { return int(c.hasDepth24); }, 1, "GL_OES_depth24", 0, ""},
    {"sRGB", [](const GpuCaps& c) { return int(c.hasSRGBReadWrite); }, 0, "GL_EXT_sRGB", 0, ""},
    {"buffer mapping", [](const GpuCaps& c) { return int(c.hasMapbuffer); }, 1, "GL_OES_mapbuffer", 0, ""},
    {"buffer range mapping", [](const GpuCaps& c) { return int(c.hasMapbufferRange); }, 1,
     "GL_EXT_map_buffer_range", 0, ""},
    {"framebuffer discard", [](const GpuCaps& c) { return int(c.hasDiscardFramebuffer); }, 1,
     "GL_EXT_discard_framebuffer", 0, ""},
    {"multiple render targets", [](const GpuCaps& c) { return int(c.hasDrawBuffersNV); }, 1,
     "GL_NV_draw_buffers", 0, ""},
    {"render targets", [](const GpuCaps& c) { return c.maxMRTs; }, 4, "GL_NV_draw_buffers", 4, ""},
    {"multisampling", [](const GpuCaps& c) { return int(c.hasMultiSample); }, 0,
     "GL_EXT_multisampled_render_to_texture", 1, ""},
    {"debug markers", [](const GpuCaps& c) { return int(c.hasDebugMarkers); }, 0, "GL_EXT_debug_marker", 0,
     "GL_EXT_debug_marker"},
    {"debug output", [](const GpuCaps& c) { return int(c.hasDebugOutput); }, 1, "GL_KHR_debug", 1,
     "GL_KHR_debug"},
    {"vendor alpha test", [](const GpuCaps& c) { return int(c.hasAlphaTestQCOM); }, 0, "GL_QCOM_alpha_test",
     0, "GL_QCOM_alpha_test"},
    {"3D textures", [](const GpuCaps& c) { return int(c.has3DTexture); }, 0, "", 1, ""},
    {"uniform buffers", [](const GpuCaps& c) { return int(c.hasUniformBuffers); }, 0, "", 1, ""},
    {"high-precision fragments", [](const GpuCaps& c) { return int(c.useHighpDefaultFSPrec); }, 0, "", 1, ""},
    {"tiny alpha reference workaround", [](const GpuCaps& c) { return int(c.tinyAlphaRefWorkaround); }, 1, "",
     0, ""},
    {"client-memory dynamic buffers", [](const GpuCaps& c) { return int(c.useClientMemoryDynamicBuffers); },
     1, "", 0, ""},
    {"transform-feedback skinning", [](const GpuCaps& c) { return int(c.useTFSkinning); }, 0, "", 1, ""},
    {"mip-mapped render textures", [](const GpuCaps& c) { return int(c.hasMipMappedRenderTextures); }, 1, "",
     0, ""},
    {"render texture 8-bit R", [](const GpuCaps& c) { return int(c.supportsRenderTextureFormat[16]); }, 1,
     "GL_EXT_texture_rg", 1, ""},
    {"render texture depth", [](const GpuCaps& c) { return int(c.supportsRenderTextureFormat[1]); }, 1,
     "GL_OES_depth_texture", 1, ""},
    {"render texture shadow map", [](const GpuCaps& c) { return int(c.supportsRenderTextureFormat[3]); }, 0,
     "GL_EXT_shadow_samplers", 1, ""},
    {"render texture float RGBA", [](const GpuCaps& c) { return int(c.supportsRenderTextureFormat[11]); }, -1,
     "GL_EXT_color_buffer_float", 1, "GL_EXT_color_buffer_float"},
    {"render texture format 10", [](const GpuCaps& c) { return int(c.supportsRenderTextureFormat[10]); }, 0,
     "", 0, ""},
};

// Any api other than 3 is compared with the ES 2.0 columns.
void CheckRows(int api)
{
    // Stays alive to the end of the function, so the extension queries in the loop run while the
    // context exists.
    HeadlessGL gl(api);
    // A failed ASSERT leaves only this function, not the test that called it. That is enough as
    // long as the tests do nothing after the call.
    ASSERT_TRUE(gl.IsReady());
    const GpuCaps& caps = GetGpuCaps();
    for (const CapabilityRow& row : kRows)
    {
        const int expected = api == 3 ? row.es30 : row.es20;
        const char* extension = api == 3 ? row.es30Extension : row.es20Extension;
        const int value = row.read(caps);
        // Printed before the checks, so the log holds the full table, including rows that fail and
        // rows that are not compared.
        std::printf("ES %d.0  %-32s %d  %s%s\n", api, row.what, value, *extension ? "decided by " : "fixed",
                    extension);
        if (expected < 0)
            continue; // decided by a probe of the driver; printed only
        // EXPECT lets the loop go on, so one run reports each row that differs. For mip bias on ES
        // 2.0 the value must be 0 and GL_EXT_texture_lod_bias must be absent; for DXT1 the value
        // must be 1 and its extension present. Values above 1, such as 2 for npot textures or 4
        // render targets, are compared by value only.
        EXPECT_EQ(expected, value) << row.what;
        // The value follows the extension on this driver: if Mesa changes its
        // list, the row shows which expectation to revisit.
        if (*extension && expected <= 1)
            EXPECT_EQ(bool(expected), QueryExtension(extension)) << row.what << " / " << extension;
    }
}
} // namespace

TEST(CapabilityTable, OpenGLES20OnMesa)
{
    CheckRows(2);
}

TEST(CapabilityTable, OpenGLES30OnMesa)
{
    CheckRows(3);
}
