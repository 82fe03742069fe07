#include "Runtime/Graphics/GLTextureSettings.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
int gUserMinAniso = 1;
int gUserMaxAniso = 16;
} // namespace

void SetAnisoLimits(int minimum, int maximum)
{
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}

void GLTextureSettings::Reset()
{
    m_FilterMode = kTexFilterBilinear;
    m_Aniso = 1;
    m_MipBias = 0.0f;
    m_WrapMode = kTexWrapRepeat;
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

void GLTextureSettings::Apply(TextureID textureID, int dimension, bool hasMipMaps, int colorSpace) const
{
    int aniso = 1;
    if (m_Aniso != 0 && m_FilterMode != kTexFilterNearest)
    {
        aniso = m_Aniso;
        if (aniso < gUserMinAniso)
            aniso = gUserMinAniso;
        if (aniso > gUserMaxAniso)
            aniso = gUserMaxAniso;
    }
    // Limits outside 1-16 are kept as set, but GL takes no anisotropy below 1.
    aniso = std::clamp(aniso, 1, 16);
    GetGfxDevice().SetTextureParams(textureID, dimension, m_FilterMode, m_WrapMode, aniso, hasMipMaps, colorSpace);
}
