/*
 * Switches global shader keywords and built-in shader parameters to match one object's lightmap,
 * and tells whether the quality level allows a pass. BindObjectLightmaps takes the texture IDs
 * from the settings' table, so that table must be rebuilt after the list changes. The keywords
 * persist between objects, so objects without a lightmap need the call too.
 */
#include "Runtime/Camera/LightmapSetup.h"

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
struct LightmapNames
{
    int lightmapOff = GetShaderKeywordIndex("LIGHTMAP_OFF");
    int lightmapOn = GetShaderKeywordIndex("LIGHTMAP_ON");
    int dirLightmapOff = GetShaderKeywordIndex("DIRLIGHTMAP_OFF");
    int dirLightmapOn = GetShaderKeywordIndex("DIRLIGHTMAP_ON");
    // A texture index still at -1 is skipped by the binding loop.
    int textures[3] = {-1, -1, -1};
    int scaleOffset = -1;
    int matrix = -1;

    LightmapNames()
    {
        FindBuiltinTexture("ardyn_Lightmap", textures[0]);
        FindBuiltinTexture("ardyn_LightmapInd", textures[1]);
        FindBuiltinTexture("ardyn_LightmapThird", textures[2]);
        FindBuiltinVector("ardyn_LightmapST", scaleOffset);
        FindBuiltinMatrix("ardyn_LightmapMatrix", matrix);
    }
};

const LightmapNames& Names()
{
    // Built on the first call, so the lookups by name run once and not per object.
    static const LightmapNames names;
    return names;
}
} // namespace

int BindObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                        bool withMatrix)
{
    const LightmapNames& names = Names();
    const int32_t* ids = nullptr;
    if (settings != nullptr && lightmapIndex >= 0 && lightmapIndex < settings->GetTextureIDCount())
    {
        ids = settings->GetTextureIDs().data() + lightmapIndex * 3;
        // A lightmap whose first texture is missing counts as none, even if its others are set.
        if (ids[0] == 0)
            ids = nullptr;
    }
    if (ids == nullptr)
    {
        // Both keywords of a pair are written, since the previous object may have left the
        // opposite one on.
        GlobalShaderKeywords.Enable(names.lightmapOff);
        GlobalShaderKeywords.Enable(names.dirLightmapOff);
        GlobalShaderKeywords.Disable(names.lightmapOn);
        GlobalShaderKeywords.Disable(names.dirLightmapOn);
        return 0;
    }

    GlobalShaderKeywords.Enable(names.lightmapOn);
    GlobalShaderKeywords.Disable(names.lightmapOff);
    // Single, dual and RNM modes all take the non-directional keyword.
    const bool directional = settings->GetLightmapsMode() == LightmapSettings::kDirectionalLightmapsMode;
    GlobalShaderKeywords.Enable(directional ? names.dirLightmapOn : names.dirLightmapOff);
    GlobalShaderKeywords.Disable(directional ? names.dirLightmapOff : names.dirLightmapOn);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int t = 0; t < 3; ++t)
    {
        if (names.textures[t] < 0)
            continue;
        BuiltinTexEnv& env = values.GetWritableTexEnvParam(names.textures[t]);
        const TextureID id = ids[t] != 0 ? TextureID(ids[t]) : GetBlackTextureID();
        env.textureID = id;
        env.dimension = id != 0 ? kTexDim2D : kTexDimNone;
    }
    values.SetVectorParam(names.scaleOffset, tilingOffset);
    if (withMatrix)
    {
        // The same mapping as the vector: x and y scale, z and w offset. With x = 0.5 and z =
        // 0.25, u = 1 becomes 0.5 * 1 + 0.25 = 0.75.
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = tilingOffset.x;
        matrix.Get(1, 1) = tilingOffset.y;
        matrix.Get(0, 3) = tilingOffset.z;
        matrix.Get(1, 3) = tilingOffset.w;
        values.SetMatrixParam(names.matrix, matrix);
    }
    return 1;
}

// Without quality settings the mask is 0, so passes that need soft vegetation are turned off.
int GetPassRequirementMask()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
}

bool IsPassEnabledByQuality(int passIndex, const Material& material)
{
    const Shader* shader = material.GetShader();
    const Quorvane::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return true;
    const int subShader = shader->GetActiveSubShaderIndex();
    if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
        return true;
    const Quorvane::SubShader& active = runtime->GetSubShader(subShader);
    if (passIndex < 0 || passIndex >= active.GetPassCount())
        return true;
    const int required = active.GetPass(passIndex)->RequiresSoftVegetation() ? 1 : 0;
    // Keeps the bits that are required but not enabled: required 1 with mask 0 gives 1 and the
    // pass is off, while required 0 passes under either mask.
    return (required & ~GetPassRequirementMask()) == 0;
}

void SetWorldMatrixAndFlags(const Matrix4x4f& matrix, unsigned flags)
{
    GetGfxDevice().SetWorldMatrixAndFlags(matrix, flags);
}
