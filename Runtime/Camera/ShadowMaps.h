#pragma once

// Shadow-map sizing: whether the device can render shadows, the cascade
// count and splits of directional lights, and the map size of a light from
// the camera's pixel size, the light's screen rectangle, the resolution
// setting and the device's video memory.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"

bool DeviceSupportsShadows();

// Split distances and ratios of the cascades between the near clip and the
// shadow distance: count + 1 entries (ends only for counts other than 2
// and 4).
void ComputeCascadeSplits(float nearClip, float farClip, int count, float* distances, float* ratios);
// 1 for orthographic cameras and the OpenGL ES devices (renderer types 8,
// 11 and 12), else the quality level's cascade count.
int ShadowCascadeCount(int renderer, bool orthographic, int qualityCascades);

struct ShadowMapSizeRequest
{
    int lightType = 1; // 0 spot, 1 directional, 2 point
    // 3 - the light's (or the quality level's) shadow resolution, 0..3.
    int resolutionShift = 0;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    // The light's rectangle on the screen (0..1), for spot and point lights.
    Rectf lightRect = Rectf(0, 0, 1, 1);
    int cascades = 1;
    float videoMemoryMB = 0.0f;
    int maxTextureSize = 0;
    int maxCubeMapSize = 0;
    // Bytes of textures and render textures the device holds already.
    int64_t usedTextureBytes = 0;
};

// The map's width and height; false when the memory left cannot hold a map
// of at least 5 texels a side.
bool ComputeShadowMapSize(const ShadowMapSizeRequest& request, int& width, int& height);
