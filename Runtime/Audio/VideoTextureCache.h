#pragma once

// The video texture cache as the camera texture calls it: GL textures made
// from captured pixel buffers on the main display's GL context. Platform/
// CaptureKit implements it over the GL function table of the current
// context; every call happens on the main thread with that context current.
//
// A cache texture holds its pixels as the buffer stores them, top row first,
// while GL's first row is the bottom one: each texture reports itself
// flipped. Released textures go back to the cache and are made again from
// the next buffer of the same size and format, so a camera's frames keep one
// GL texture name; a flush deletes the released ones older than a second.

#include <memory>

#include "Runtime/Audio/CaptureKit.h"

namespace CaptureKit
{
class TextureCache;
class CacheTexture;

// The GL values the cache takes.
enum : unsigned
{
    kGLTexture2D = 0x0DE1,
    kGLRGBA = 0x1908,
    kGLBGRA = 0x80E1,
    kGLUnsignedByte = 0x1401
};

bool IsVideoTextureCacheSupported();
// A cache on the current GL context; none, with "Error at
// CVOpenGLESTextureCacheCreate: %d" logged, when there is no context or it
// cannot take BGRA textures.
std::shared_ptr<TextureCache> CreateTextureCache();
void FlushTextureCache(TextureCache& cache);
// A texture showing the buffer's plane: only the 2D target, plane 0, RGBA or
// BGRA as the internal format, BGRA unsigned bytes and a size the buffer
// holds are made; none otherwise.
std::shared_ptr<CacheTexture> CreateTextureFromImage(TextureCache& cache, const PixelBuffer& buffer,
                                                     unsigned target, unsigned internalFormat, int width, int height,
                                                     unsigned format, unsigned type, int plane);
unsigned GetTextureName(const CacheTexture& texture);
bool IsTextureFlipped(const CacheTexture& texture);
} // namespace CaptureKit
