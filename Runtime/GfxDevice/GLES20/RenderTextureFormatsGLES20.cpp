/*
 * Looks up the GL format and pixel type for a render-texture format code by indexing a constant
 * table. Codes below 0 or past the table get a zero pair instead of an out-of-range read.
 */
#include "Runtime/GfxDevice/GLES20/RenderTextureFormatsGLES20.h"

#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
// The row position is the format code, so inserting or reordering rows remaps the codes after it.
const RenderTextureFormatGLES20 kFormats[kRTFormatCount] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},
    {0, 0},
    {GL_RGBA, GL_HALF_FLOAT_OES},
    {0, 0},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {GL_RGBA, GL_FLOAT},
    {GL_RG_EXT, GL_FLOAT},
    {GL_RG_EXT, GL_HALF_FLOAT_OES},
    {GL_RED_EXT, GL_FLOAT},
    {GL_RED_EXT, GL_HALF_FLOAT_OES},
    {GL_RED_EXT, GL_UNSIGNED_BYTE},
    {0, 0},
    {0, 0},
    {0, 0},
};
} // namespace

const RenderTextureFormatGLES20& GetRenderTextureFormatGLES20(int code)
{
    static const RenderTextureFormatGLES20 kNone = {0, 0};
    return code >= 0 && code < kRTFormatCount ? kFormats[code] : kNone;
}
