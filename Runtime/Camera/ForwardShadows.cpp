#include "Runtime/Camera/ForwardShadows.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderObjects.h"
#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
bool CastsShadows(const CulledLight* light)
{
    return light != nullptr && light->light != nullptr && light->shadowed && light->light->GetShadowType() != 0;
}

void Merge(MinMaxAABB& bounds, const AABB& box)
{
    const MinMaxAABB corners(box);
    bounds.Encapsulate(corners.m_Min);
    bounds.Encapsulate(corners.m_Max);
}

void Grow(MinMaxAABB& bounds, float amount)
{
    bounds.m_Min -= Vector3f(amount, amount, amount);
    bounds.m_Max += Vector3f(amount, amount, amount);
}

const ShadowCullData* CullData(const RenderLoop& loop)
{
    return loop.cullResults != nullptr ? &loop.cullResults->shadowCullData : nullptr;
}

bool RenderMap(ShadowedLight& record, const ShadowCullData& data)
{
    Grow(record.receiverBounds, 0.01f);
    record.texture = ShadowMapRender(data, *record.light, record.receiverBounds, record.result);
    record.ownsTexture = true;
    return record.texture != nullptr;
}

} // namespace

bool AreForwardShadowsOn(const RenderLoop&, bool opaque)
{
    if (!opaque || !DeviceSupportsShadows())
        return false;
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().shadows != 0 && quality->GetCurrent().shadowDistance > 0.0f;
}

void GatherForwardShadows(ForwardShadows& shadows, const RenderLoop& loop, int objectIndex,
                          const RenderObjectData& object, const Quorvane::SubShader& subShader,
                          const ForwardLightStream& stream, const ObjectLightSet& lights)
{
    const ShadowCullData* data = CullData(loop);
    if (!shadows.on || data == nullptr || object.visibleNode == nullptr)
        return;
    const AABB& bounds = object.visibleNode->worldAABB;
    if (!IsInShadowCullVolume(*data, bounds))
        return;
    shadows.collectors.push_back(objectIndex);
    const BaseRenderer* renderer = object.visibleNode->renderer;
    if (renderer == nullptr || !renderer->GetReceiveShadows())
        return;

    if (CastsShadows(lights.mainLight) && !shadows.hasMain)
    {
        shadows.hasMain = true;
        shadows.main = ShadowedLight();
        shadows.main.light = lights.mainLight;
    }
    if (shadows.hasMain && lights.mainLight == shadows.main.light)
        Merge(shadows.main.receiverBounds, bounds);

    if (!subShader.ForwardAddSupportsShadows())
        return;
    for (int i = 0; i < lights.additiveCount; ++i)
    {
        const CulledLight* light = GetAdditiveLight(stream, lights, i);
        if (!CastsShadows(light))
            continue;
        ShadowedLight* record = nullptr;
        for (ShadowedLight& existing : shadows.additional)
            if (existing.light == light)
                record = &existing;
        if (record == nullptr)
        {
            // A local light whose whole range lies beyond the shadow
            // distance shadows nothing the camera shows.
            if (light->light->GetType() != kLightKindDirectional)
            {
                const float depth = Dot(data->forward, light->light->GetWorldPosition() - data->position);
                if (depth - light->light->GetRange() > data->shadowDistance)
                    continue;
            }
            shadows.additional.push_back(ShadowedLight());
            record = &shadows.additional.back();
            record->light = light;
        }
        Merge(record->receiverBounds, bounds);
    }
}

bool RenderForwardShadowMaps(ForwardShadows& shadows, RenderLoop& loop, int collectedTextureID)
{
    const ShadowCullData* data = CullData(loop);
    if (!shadows.on || data == nullptr)
        return false;
    bool rendered = false;
    if (shadows.hasMain)
    {
        RenderTexture* collected = FindRenderTexture(collectedTextureID);
        if (GetGpuCaps().hasScreenSpaceShadows && collected != nullptr)
        {
            shadows.main.texture = collected;
            shadows.main.ownsTexture = false;
        }
        else
            rendered |= RenderMap(shadows.main, *data);
        shadows.hasMain = shadows.main.texture != nullptr;
    }
    for (ShadowedLight& record : shadows.additional)
        rendered |= RenderMap(record, *data);
    if (rendered)
    {
        loop.camera->ApplyToDevice(Camera::kApplySetTargetAndViewport);
        SetShadowsOffKeywords();
    }
    return rendered;
}

const ShadowedLight* FindShadowedLight(const ForwardShadows& shadows, const CulledLight* light)
{
    if (light == nullptr)
        return nullptr;
    if (shadows.hasMain && shadows.main.light == light && shadows.main.texture != nullptr)
        return &shadows.main;
    for (const ShadowedLight& record : shadows.additional)
        if (record.light == light && record.texture != nullptr)
            return &record;
    return nullptr;
}

void ForwardSetupShadowReceiver(const ShadowedLight& record, RenderLoop& loop)
{
    const Light& light = *record.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadowType(), false, SoftShadowsAvailable());
    SetShadowBuiltinMatrix("_World2Shadow", record.result.worldToShadow[0]);
    SetShadowReceiverParams(record.result.worldToShadow, record.result.splitDistances, record.result.splitSpheres);
    RenderTexture& texture = *record.texture;
    texture.SetGlobalShaderProperty(FastPropertyName("_ShadowMapTexture").index);
    if (light.GetType() == kLightKindPoint)
    {
        const Vector3f& position = light.GetWorldPosition();
        SetShadowBuiltinVector("_LightPositionRange",
                               Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    Vector4f fade, centre;
    ComputeShadowFadeParams(*loop.camera, light.GetShadowStrength(), fade, centre);
    SetShadowBuiltinVector("ardyn_LightmapFade", fade);
    SetShadowBuiltinVector("_LightShadowData", fade);
    SetShadowBuiltinVector("ardyn_ShadowFadeCenterAndType", centre);
    const float w = float(texture.GetWidth());
    const float h = float(texture.GetHeight());
    SetShadowBuiltinVector("_ShadowOffsets0", Vector4f(-0.5f / w, -0.5f / h, 0, 0));
    SetShadowBuiltinVector("_ShadowOffsets1", Vector4f(0.5f / w, -0.5f / h, 0, 0));
    SetShadowBuiltinVector("_ShadowOffsets2", Vector4f(-0.5f / w, 0.5f / h, 0, 0));
    SetShadowBuiltinVector("_ShadowOffsets3", Vector4f(0.5f / w, 0.5f / h, 0, 0));
}

void ReleaseForwardShadows(ForwardShadows& shadows)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    auto release = [pool](ShadowedLight& record) {
        if (record.texture != nullptr && record.ownsTexture && pool != nullptr)
            pool->ReleaseTemporary(record.texture);
        record.texture = nullptr;
    };
    release(shadows.main);
    for (ShadowedLight& record : shadows.additional)
        release(record);
    shadows.additional.clear();
    shadows.collectors.clear();
    shadows.hasMain = false;
}
