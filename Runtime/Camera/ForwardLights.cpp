#include "Runtime/Camera/ForwardLights.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void SelectForwardLights(const int*, int, const CulledLightSet*, const ForwardLightRequest&,
                         ForwardLightStream& stream)
{
    ObjectLightSet set;
    set.firstLight = int(stream.lights.size());
    stream.sets.push_back(set);
}

const CulledLight* GetAdditiveLight(const ForwardLightStream& stream, const ObjectLightSet& set, int i)
{
    return stream.lights[size_t(set.firstLight + i)];
}

void SetupForwardBaseLights(const ForwardLightStream&, const ObjectLightSet&) {}

void SetupForwardAddLight(const CulledLight&, float) {}

void SetupVertexLights(const ForwardLightStream&, const ObjectLightSet&) {}

void SetSHConstants(const float*) {}

ColorRGBAf GetRenderSettingsAmbient()
{
    return ColorRGBAf(0, 0, 0, 1);
}

void ApplyRenderSettingsAmbient()
{
    const float black[4] = {0, 0, 0, 1};
    GetGfxDevice().SetAmbientColor(black);
}

int GetRenderSettingsSkyboxMaterialID()
{
    return 0;
}

bool BindObjectLightmaps(int, const Vector4f&, bool)
{
    return false;
}
