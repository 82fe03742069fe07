/*
 * Hands shadow state to the shaders: the global shadow keywords, the built-in values receivers
 * read, and a blurred copy of the collected screen shadows. SetShadowsOffKeywords and
 * SetShadowKeywords each set all seven keywords, so nothing carries over from the light before.
 * The blur keeps its two materials between calls by instance ID and takes its target from the
 * temporary texture pool. ScreenShadowCollect changes the active target and the device matrices
 * while drawing and puts both back before it returns.
 */
#include "Runtime/Camera/ShadowKeywords.h"

#include <algorithm>
#include <string>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
struct ShadowKeywordIndices
{
    int off = GetShaderKeywordIndex("SHADOWS_OFF");
    int depth = GetShaderKeywordIndex("SHADOWS_DEPTH");
    int screen = GetShaderKeywordIndex("SHADOWS_SCREEN");
    int cube = GetShaderKeywordIndex("SHADOWS_CUBE");
    int soft = GetShaderKeywordIndex("SHADOWS_SOFT");
    int splitSpheres = GetShaderKeywordIndex("SHADOWS_SPLIT_SPHERES");
    int native = GetShaderKeywordIndex("SHADOWS_NATIVE");
};

// The indices are looked up at the first call and kept, rather than at program start.
const ShadowKeywordIndices& Keywords()
{
    static const ShadowKeywordIndices indices;
    return indices;
}

void Switch(int keyword, bool on)
{
    if (on)
        GlobalShaderKeywords.Enable(keyword);
    else
        GlobalShaderKeywords.Disable(keyword);
}

// The device flags of shadow rendering: soft shadows unusable (set by the
// OpenGL ES 2.0 device), native shadow filtering and native spot shadows
// unusable (set by neither device).
bool SoftShadowsUnusable()
{
    return GetGpuCaps().flagE;
}
bool FlagsNativeShadowFiltering()
{
    return GetGpuCaps().flagG;
}
bool NativeSpotShadowsUnusable()
{
    return GetGpuCaps().flagH;
}

int KeywordShadowProjection()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
}

// Blur sample offsets, each component between -1 and 1; ScreenShadowCollect scales them to texels.
const float kPoissonDisc[8][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},  {0.59923f, -0.8811f},
    {-0.288248f, -0.855525f}, {0.038728f, 0.890072f},  {0.9541f, -0.130284f},   {-0.455428f, 0.317178f},
};

// IDs rather than pointers, so that a material destroyed elsewhere is noticed by a failed lookup.
// 0 means none has been made.
int gBlurMaterialID = 0;
int gRotatedBlurMaterialID = 0;

// Returns the kept material or makes one, updating id either way. If the shader cannot be found
// the result is null and id becomes 0, so the next call tries again.
Material* BlurMaterial(int& id, const char* shaderName)
{
    if (Object* existing = id != 0 ? FindObjectForInstanceID(id) : nullptr)
    {
        Material* material = static_cast<Material*>(existing);
        // A material whose shader went away is made again.
        if (FindObjectForInstanceID(material->GetShaderInstanceID()) != nullptr)
            return material;
        DestroyObjectImmediate(material);
    }
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    Material* material = shader != nullptr ? Material::CreateMaterial(shader, 13) : nullptr;
    id = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
} // namespace

void SetShadowBuiltinVector(const char* name, const Vector4f& value)
{
    int index = 0;
    // A name that is not a built-in vector is ignored without an error.
    if (FindBuiltinVector(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetShadowBuiltinMatrix(const char* name, const Matrix4x4f& value)
{
    int index = 0;
    if (FindBuiltinMatrix(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, value);
}

void SetShadowsOffKeywords()
{
    const ShadowKeywordIndices& k = Keywords();
    Switch(k.off, true);
    for (int keyword : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native})
        Switch(keyword, false);
}

void SetShadowKeywords(int lightType, int shadowType, bool screen, bool soft)
{
    const ShadowKeywordIndices& k = Keywords();
    const GpuCaps& caps = GetGpuCaps();
    Switch(k.off, false);
    // Cleared first because only the screen and depth branches turn it on again; the cube branch
    // relies on it being off.
    Switch(k.native, false);
    // Soft needs both the light's shadow type 2 and the caller's consent, so passing false for
    // soft draws such a light hard.
    Switch(k.soft, shadowType == 2 && soft);
    Switch(k.splitSpheres, shadowType != 0 && lightType == 1 && KeywordShadowProjection() == 1);
    // Screen wins over the light type. Otherwise type 2 reads a cube map and the rest a depth map,
    // so exactly one of the three keywords is on.
    if (screen)
    {
        Switch(k.screen, true);
        Switch(k.depth, false);
        Switch(k.cube, false);
        Switch(k.native, caps.hasNativeShadowMap && !FlagsNativeShadowFiltering());
    }
    else if (lightType == 2)
    {
        Switch(k.cube, true);
        Switch(k.depth, false);
        Switch(k.screen, false);
    }
    else
    {
        Switch(k.depth, true);
        Switch(k.cube, false);
        Switch(k.screen, false);
        // The spot flag holds back type 0 alone: with it set, a light of type 1 still gets native
        // shadows if the device has them.
        Switch(k.native, caps.hasNativeShadowMap && !(lightType == 0 && NativeSpotShadowsUnusable()));
    }
}

bool SoftShadowsAvailable()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    if (SoftShadowsUnusable() || quality == nullptr)
        return false;
    // The quality level must allow soft shadows, and a shadow distance of 0 rules them out as
    // well.
    const QualitySetting& level = quality->GetCurrent();
    return level.shadows == 2 && level.shadowDistance > 0.0f;
}

void SetShadowReceiverParams(const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                             const Vector4f splitSpheres[4])
{
    // Starts at 1: worldToShadow[0] is not sent from here.
    SetShadowBuiltinMatrix("_World2Shadow1", worldToShadow[1]);
    SetShadowBuiltinMatrix("_World2Shadow2", worldToShadow[2]);
    SetShadowBuiltinMatrix("_World2Shadow3", worldToShadow[3]);
    // Five distances bound four cascades, each ending where the next begins. For 0.3, 10, 30, 70
    // and 150 the near values are 0.3, 10, 30, 70 and the far values 10, 30, 70, 150.
    SetShadowBuiltinVector("_LightSplitsNear",
                          Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetShadowBuiltinVector("_LightSplitsFar",
                          Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    const char* const names[4] = {"ardyn_ShadowSplitSpheres0", "ardyn_ShadowSplitSpheres1",
                                  "ardyn_ShadowSplitSpheres2", "ardyn_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        SetShadowBuiltinVector(names[i], splitSpheres[i]);
    // The w components are passed on unchanged, so they must already hold squared radii.
    SetShadowBuiltinVector("ardyn_ShadowSplitSqRadii", Vector4f(splitSpheres[0].w, splitSpheres[1].w,
                                                               splitSpheres[2].w, splitSpheres[3].w));
}

float ShadowBlurResolutionFactor(float width, float height)
{
    // Grows with the window's area but only up to double: 800 x 600 gives 1.25 * 1.25 = 1.56, and
    // 1280 x 720 gives 3, cut to 2. Smaller windows stay at 1.
    return std::clamp((width / 640.0f) * (height / 480.0f), 1.0f, 2.0f);
}

// The caller must go on with the returned texture only. After a blur, collected has gone back to
// the pool and the result is a new temporary; on the early returns it is collected itself, not
// released.
RenderTexture* ScreenShadowCollect(RenderTexture* collected, float farClip, float softness, float softnessFade)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (collected == nullptr || pool == nullptr)
        return collected;
    if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
        global->SetVector(FastPropertyName("ardyn_ShadowBlurParams"),
                          Vector4f(0.2f / farClip, 4.0f * softnessFade / farClip, 0.0f, 0.0f));
    collected->SetFilterMode(kTexFilterNearest);
    Material* rotated = BlurMaterial(gRotatedBlurMaterialID, "Hidden/Shadow-ScreenBlurRotated");
    Material* material = nullptr;
    if (rotated != nullptr && rotated->GetShader() != nullptr && rotated->GetShader()->IsSupported())
    {
        material = rotated;
        // The rotated blur is preferred where supported, and uses offsets a fifth smaller.
        softness *= 0.8f;
    }
    else
        material = BlurMaterial(gBlurMaterialID, "Hidden/Shadow-ScreenBlur");
    // Without a blur the shadows stay hard rather than vanish.
    if (material == nullptr)
    {
        // Lasts across calls so that the message is logged once and not every frame.
        static bool reported = false;
        if (!reported)
            ErrorString("The built-in shader Hidden/Shadow-ScreenBlur is missing: soft shadows are drawn hard.");
        reported = true;
        return collected;
    }
    // Obtained before any device state changes, so a failure can return without restoring
    // anything.
    RenderTexture* blurred = pool->GetTemporary(0, 0, 0, 7, 0, TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (blurred == nullptr)
        return collected;
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(blurred);

    const Rectf window = GetCameraListPtr() != nullptr ? GetCameraListPtr()->GetWindowRect() : Rectf(0, 0, 640, 480);
    const float factor = ShadowBlurResolutionFactor(window.width, window.height);
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved;
    // Saved ahead of the orthographic projection set below, which would otherwise stay in force
    // for later draws.
    SaveDeviceMatrices(saved);
    const float clear[4] = {1, 0, 1, 0};
    device.Clear(kGfxClearColor, clear, 1.0f, 0);
    SetUnitOrthoProjection(-1.0f, 100.0f, true);
    Quorvane::PropertySheet* sheet = material->GetPropertySheet();
    if (sheet != nullptr)
    {
        for (int i = 0; i < 8; ++i)
        {
            const std::string name = "_BlurOffsets" + std::to_string(i);
            // Offsets are in texture coordinates: with softness 3.2, factor 1 and a texel of
            // 1/1280, an x of 0.9541 becomes about 0.0024, or three texels.
            sheet->SetVector(FastPropertyName(name.c_str()),
                                Vector4f(kPoissonDisc[i][0] * softness * factor * collected->GetTexelSizeX(),
                                         kPoissonDisc[i][1] * softness * factor * collected->GetTexelSizeY(), 0, 0));
        }
        material->SetTexture(FastPropertyName("_MainTex"), collected);
        Shader* shader = material->GetShader();
        if (material->SetPass(0, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0) != nullptr)
            DrawFullScreenQuad(false);
    }
    // Released only after the draw, which reads it as its main texture.
    pool->ReleaseTemporary(collected);
    RestoreDeviceMatrices(saved);
    RenderTexture::SetActive(previous);
    return blurred;
}
