/*
 * Uploads decoded BGRA frames into a pair of GL textures that trade places after each upload.
 * InitVideoSampling must come first, and all calls need the same GL context or one sharing its
 * textures.
 */
#include "Classes/Ardyn/CMVideoSampling.h"

#include "Classes/Ardyn/GlesHelper.h"

#include "Platform/MediaKit/MediaKit.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

#include <cstring>
#include <utility>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

// The comma expression makes the call, then checks for an error with the caller's file and line,
// and still counts as one statement under an unbraced if.
#define VIDEO_GLES_CHK(call) (call, CheckGLError(__FILE__, __LINE__))

void InitVideoSampling(CMVideoSampling* sampling)
{
    std::memset(sampling, 0, sizeof(*sampling));
    // There is no video texture cache on this machine: two plain textures.
    VIDEO_GLES_CHK(gGL.GenTextures(2, sampling->glTex));
}

void ReleaseVideoSampling(CMVideoSampling* sampling)
{
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvTextureCache = nullptr;
    if (sampling->glTex[0] != 0)
        VIDEO_GLES_CHK(gGL.DeleteTextures(2, sampling->glTex));
    // Zeroed names make a second release do nothing and make SampleVideoFrame return 0.
    sampling->glTex[0] = sampling->glTex[1] = 0;
}

uint32_t SampleVideoFrame(CMVideoSampling* sampling, const MediaSampleBuffer* buffer, int width, int height)
{
    // Rows must be tightly packed at 4 bytes a pixel: 640 x 480 needs 1228800 bytes. A refused
    // frame leaves the previous one current.
    if (buffer == nullptr || sampling->glTex[1] == 0 || width <= 0 || height <= 0 ||
        buffer->pixels.size() < size_t(width) * height * 4)
        return 0;
    // ES takes BGRA pixels only with BGRA as the internal format too.
    VIDEO_GLES_CHK(gGL.BindTexture(GL_TEXTURE_2D, sampling->glTex[1]));
    VIDEO_GLES_CHK(gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                            buffer->pixels.data()));
    // Starting from names {5, 6}, the first frame fills 6 and the second 5; the third overwrites
    // 6.
    std::swap(sampling->glTex[0], sampling->glTex[1]);
    const uint32_t texture = sampling->glTex[0];

    VIDEO_GLES_CHK(gGL.BindTexture(GL_TEXTURE_2D, texture));
    // The default minifying filter needs mipmaps, which are not made here, and ES 2.0 samples
    // sizes that aren't powers of two only with edge clamping.
    VIDEO_GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    VIDEO_GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    VIDEO_GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    VIDEO_GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    VIDEO_GLES_CHK(gGL.BindTexture(GL_TEXTURE_2D, 0));
    return texture;
}

uint32_t LastVideoFrameTexture(const CMVideoSampling* sampling)
{
    return sampling->glTex[0];
}
