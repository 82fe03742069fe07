#pragma once

// Turns decoded video frames into GL textures. With the platform's video
// texture cache a frame becomes a cache texture; without it (this machine)
// frames are uploaded into two GL textures in turn, so the one being drawn
// is never the one being written. Main thread, with the main display's GL
// context current.

#include <cstdint>

struct MediaSampleBuffer;

struct CMVideoSampling
{
    // The platform's texture cache and the cache texture of the current
    // frame; both stay null where there is no cache.
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    // glTex[0] always holds the newest frame; glTex[1] is written next.
    uint32_t glTex[2];
};

void InitVideoSampling(CMVideoSampling* sampling);
void ReleaseVideoSampling(CMVideoSampling* sampling);
// The texture now showing the buffer's frame; 0 when it cannot be made.
uint32_t SampleVideoFrame(CMVideoSampling* sampling, const MediaSampleBuffer* buffer, int width, int height);
uint32_t LastVideoFrameTexture(const CMVideoSampling* sampling);
