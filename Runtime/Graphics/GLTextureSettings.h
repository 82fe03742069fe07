#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The sampling settings of a texture, stored as "m_TextureSettings".
struct GLTextureSettings
{
    // 0 point, 1 bilinear, 2 trilinear.
    int m_FilterMode;
    // Requested anisotropy; 0 turns it off.
    int m_Aniso;
    // Handed to every texture environment that shows the texture.
    float m_MipBias;
    // 0 repeat, 1 clamp to edge.
    int m_WrapMode;

    GLTextureSettings() { Reset(); }
    void Reset();
    // Brings loaded filter and wrap modes into their ranges.
    void CheckConsistency();
    // Sends the settings to the current device; the anisotropy goes through
    // the engine-wide limits.
    void Apply(TextureID textureID, int dimension, bool hasMipMaps, int colorSpace) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

// The engine-wide anisotropy limits. Values outside 1-16 are stored as given
// and reported; what reaches the device is kept within 1-16.
void SetAnisoLimits(int minimum, int maximum);
void GetAnisoLimits(int& minimum, int& maximum);
