/*
 * Decides whether shadow maps can be used at all, how many cascades a directional light gets,
 * where they split and how large the map is. The functions keep no state and work from their
 * arguments, apart from the capability check. ShadowMapRender clamps the cascade count to 1..4
 * before it asks for splits and a size.
 */
#include "Runtime/Camera/ShadowMaps.h"

#include <algorithm>
#include <bit>

#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// Powers of two stay as they are, 1025 becomes 2048, and zero or negative input gives 1.
int NextPowerOfTwo(int value)
{
    return value <= 1 ? 1 : int(std::bit_ceil(unsigned(value)));
}
} // namespace

bool DeviceSupportsShadows()
{
    const GpuCaps& caps = GetGpuCaps();
    return caps.shaderLevel >= 20 && caps.hasRenderToTexture && caps.supportsRenderTextureFormat[kRTFormatDepth] &&
           caps.hasRenderToCubemap && caps.npotRenderTextureSupport != 0;
}

// Both arrays need count + 1 entries. Four cascades have lengths 1, 2, 4 and 8 fifteenths, each
// twice the one before: near 0 and far 150 split at 10, 30 and 70.
void ComputeCascadeSplits(float nearClip, float farClip, int count, float* distances, float* ratios)
{
    if (count < 1)
        return;
    distances[0] = nearClip;
    distances[count] = farClip;
    ratios[0] = 0.0f;
    ratios[count] = 1.0f;
    if (count == 2)
        ratios[1] = 1.0f / 3.0f;
    else if (count == 4)
    {
        ratios[1] = 1.0f / 15.0f;
        ratios[2] = 3.0f / 15.0f;
        ratios[3] = 7.0f / 15.0f;
    }
    else
        return;
    for (int i = 1; i < count; ++i)
        distances[i] = nearClip + (farClip - nearClip) * ratios[i];
}

int ShadowCascadeCount(int renderer, bool orthographic, int qualityCascades)
{
    if (orthographic || renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES30 || renderer == 12)
        return 1;
    return qualityCascades;
}

// The light's size on screen picks a power of two, the quality shift reduces it, and memory and
// device limits cap it. A directional light at 1920 pixels with shift 2 gives 7296, then 8192,
// then 2048.
bool ComputeShadowMapSize(const ShadowMapSizeRequest& request, int& width, int& height)
{
    const bool largeMemory = request.videoMemoryMB >= 480.0f;
    const int shift = std::clamp(request.resolutionShift, 0, 3);
    int size = 128;
    bool cube = false;
    if (request.lightType == 1)
    {
        const int longest = int(std::max(request.pixelWidth, request.pixelHeight));
        size = NextPowerOfTwo(int(float(longest) * 3.8f)) >> shift;
        size = std::min(std::max(size, 32), largeMemory ? 4096 : 2048);
        size = std::min(size, request.maxTextureSize);
    }
    else if (request.lightType == 0)
    {
        const float longest = std::max(request.lightRect.width * request.pixelWidth,
                                       request.lightRect.height * request.pixelHeight);
        size = NextPowerOfTwo(int(2.0f * longest)) >> shift;
        size = std::min(std::max(size, 16), largeMemory ? 2048 : 1024);
        size = std::min(size, request.maxTextureSize);
    }
    else if (request.lightType == 2)
    {
        const float longest = std::max(request.lightRect.width * request.pixelWidth,
                                       request.lightRect.height * request.pixelHeight);
        size = NextPowerOfTwo(int(longest)) >> shift;
        size = std::min(std::max(size, 16), largeMemory ? 1024 : 512);
        size = std::min(size, request.maxCubeMapSize);
        cube = true;
    }
    width = size;
    // Two cascades lie side by side, so half the height keeps their tiles square.
    height = request.lightType == 1 && request.cascades == 2 ? size / 2 : size;

    // A share of the memory the textures leave; 4 bytes a texel, six faces
    // for a cube map.
    const double budgetKB =
        0.3 * (double(request.videoMemoryMB) * 1024.0 - double(request.usedTextureBytes) / 1024.0);
    auto mapKB = [&] { return double(width) * double(height) * 4.0 * (cube ? 6.0 : 1.0) / 1024.0; };
    // Both sides halve together, which keeps the aspect. With 512 MB and 400 MB used the budget is
    // about 34406 KB, so 4096 squared (65536 KB) drops to 2048 squared (16384 KB).
    while (mapKB() >= budgetKB && width >= 10 && height >= 10)
    {
        width /= 2;
        height /= 2;
    }
    return width >= 5 && height >= 5;
}
