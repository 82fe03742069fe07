#pragma once

// The texture half of what screen captures ask of rendering, answered from
// the live textures and the engine-wide anisotropy limits.

#include "Runtime/GfxDevice/ScreenCaptureScene.h"

class ScreenCaptureTextures : public ScreenCaptureScene
{
public:
    void FindAllTextures(dynamic_array<int>& textureIDs) override;
    bool IsTextureAlive(int textureID) override;
    bool HasMipMap(int textureID) override;
    float GetMipBias(int textureID) override;
    void SetMipBias(int textureID, float bias) override;
    void ApplySettings(int textureID) override;
    void GetAnisoLimits(int& minimum, int& maximum) override;
    void SetAnisoLimits(int minimum, int maximum) override;
};
