#pragma once

#include "Runtime/GfxDevice/GLES/GLIncludes.h"

// GL format and pixel type of each render-texture format code on the ES 2.0
// device; format 0 means the code has no color storage.
struct RenderTextureFormatGLES20
{
    GLenum format;
    GLenum type;
};

const RenderTextureFormatGLES20& GetRenderTextureFormatGLES20(int code);
// Formats 1 (depth) and 3 (shadow map) are depth formats.
inline bool IsDepthRenderTextureFormat(int code)
{
    return code == 1 || code == 3;
}
