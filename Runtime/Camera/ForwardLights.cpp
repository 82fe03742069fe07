/*
 * Decides for each object which lights it gets per pixel, per vertex or as spherical harmonics
 * (SH), and loads that choice into the device's built-in shader parameters. SelectForwardLights
 * ranks the lights by importance and appends one ObjectLightSet to a ForwardLightStream, with its
 * light pointers in the stream's shared array. The setup functions later read a set back by its
 * offset and counts. The pointers refer into the CulledLightSet, which must therefore stay alive
 * and unmoved until drawing is done. The fades stored in a set link the two halves: what the last
 * blended additive light loses is returned per vertex or in the SH.
 */
#include "Runtime/Camera/ForwardLights.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
const float kSqrtPI = 1.7724539f;
// 2·√π: the ambient term of SH coefficient 0.
const float kAmbientSHFactor = 3.5449078f;
// 16π/17.
const float kLightSHFactor = 2.956793f;
// Each vertex light takes one component of the four-wide position and attenuation vectors, so this
// cannot be raised on its own.
const int kMaxVertexLights = 4;

// The built-in vectors of the base pass, found once by name.
struct BaseVectorIndices
{
    int shA[3];
    int shB[3];
    int shC;
    int posX, posY, posZ, atten;
    int lightColor[4];

    BaseVectorIndices()
    {
        const char* const shANames[3] = {"ardyn_SHAr", "ardyn_SHAg", "ardyn_SHAb"};
        const char* const shBNames[3] = {"ardyn_SHBr", "ardyn_SHBg", "ardyn_SHBb"};
        for (int c = 0; c < 3; ++c)
        {
            FindBuiltinVector(shANames[c], shA[c]);
            FindBuiltinVector(shBNames[c], shB[c]);
        }
        FindBuiltinVector("ardyn_SHC", shC);
        FindBuiltinVector("ardyn_4LightPosX0", posX);
        FindBuiltinVector("ardyn_4LightPosY0", posY);
        FindBuiltinVector("ardyn_4LightPosZ0", posZ);
        FindBuiltinVector("ardyn_4LightAtten0", atten);
        // Relies on the four light colour parameters having consecutive numbers.
        for (int i = 0; i < 4; ++i)
            lightColor[i] = kShaderVecLightColor0 + i;
    }
};

const BaseVectorIndices& Indices()
{
    static const BaseVectorIndices indices;
    return indices;
}

int VertexLightKeyword()
{
    static const int keyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    return keyword;
}

float ToActiveColorSpace(float value)
{
    return GetActiveColorSpace() == 1 ? GammaToLinearSpace(value) : value;
}

int DeviceVertexLightLimit()
{
    return std::min(GetGpuCaps().maxLights, 8);
}

// The bias is far larger than ordinary importances, so it sorts the modes into separate groups: an
// important light of 0.5 ranks at 1000.5, above an automatic one of 16.
float RenderModeBias(int mode)
{
    if (mode == kLightRenderImportant)
        return 1000.0f;
    if (mode == kLightRenderNotImportant)
        return -1000.0f;
    return 0.0f;
}

// The blend of the light at a sorted position with its neighbours; false
// (no blend) at the ends of the list and across a render-mode gap.
bool FadeBetween(const std::vector<LightImportance>& sorted, int at, int n, float& fade)
{
    if (at < 1 || at >= n - 1)
        return false;
    const float span = sorted[size_t(at - 1)].importance - sorted[size_t(at + 1)].importance;
    if (!(span < 1000.0f))
        return false;
    // Neighbours of 5 and 1 around a light of 3 give 2 / 4.001, about 0.5. The fade reaches 0 as
    // the light sinks to its successor's importance, so two lights trading places do not cause a
    // jump. The 0.001 keeps three equal importances from dividing by zero.
    fade = (sorted[size_t(at)].importance - sorted[size_t(at + 1)].importance) / (span + 0.001f);
    fade = std::min(std::max(fade, 0.0f), 1.0f);
    return true;
}

void SetWorldSpaceLightPosition(const Vector4f& value)
{
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecWorldSpaceLightPos0, value);
}

void SetLightMatrix(const Light& light)
{
    Matrix4x4f matrix = light.GetWorldToLocalMatrix();
    light.ComputeLightMatrix(light.GetWorldToLocalMatrix(), matrix);
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kShaderMatLightMatrix, matrix);
}

// The level's probes interpolated at the renderer's probe sample position,
// added to the object's SH.
void AddLightProbeSH(const VisibleNode& node, const Renderer& component, ObjectLightSet& set)
{
    float coefficients[kLightProbeCoefficientCount];
    // Cell -1: the search starts from the renderer's cached cell.
    int cell = -1;
    float weights[4];
    int steps = 0;
    GetInterpolatedLightProbe(GetLightProbes(), component.GetLightProbeSamplePosition(node.worldAABB), node.renderer,
                              coefficients, cell, weights, steps);
    // Added to what is there, so the ambient and any lights already in the SH are kept.
    for (int i = 0; i < kLightProbeCoefficientCount; ++i)
        set.sh[i] += coefficients[i];
}
} // namespace

// Importance is intensity times the colour's luminance, reduced by distance from the object's
// centre for lights that have a position. A white directional light of intensity 1 scores 1, or 16
// with shadows. Each entry keeps the index into lights.lights, not the position in lightIndices.
// Lights of equal importance come out in no particular order.
void SortLightsByImportance(std::vector<LightImportance>& out, const int* lightIndices, int count,
                            const CulledLightSet& lights, const Vector3f& center)
{
    out.clear();
    out.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        const CulledLight& culled = lights.lights[size_t(lightIndices[i])];
        const Light& light = *culled.light;
        const ColorRGBAf& color = light.GetColor();
        float importance = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
        if (light.GetType() == kLightKindDirectional)
        {
            if (light.GetShadowType() != 0)
                importance *= 16.0f;
        }
        else
        {
            importance *= AttenuationAtSqrDistance(SqrMagnitude(light.GetWorldPosition() - center), light.GetRange());
        }
        importance += RenderModeBias(light.GetRenderMode());
        out.push_back(LightImportance{lightIndices[i], importance});
    }
    std::sort(out.begin(), out.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

// Appends exactly one set per call, also when there is no node or no light, so the caller can
// match sets to its requests by order.
void SelectForwardLights(const int* lightIndices, int lightCount, const CulledLightSet* lights,
                         const ForwardLightRequest& request, ForwardLightStream& stream)
{
    stream.sets.emplace_back();
    ObjectLightSet& set = stream.sets.back();
    // Recorded before any light is appended; this object's lights then form one unbroken run from
    // here.
    set.firstLight = int(stream.lights.size());
    // Vertex-lit shaders take lights only: no ambient or probe SH.
    if (!request.usesVertexLitSubShader)
    {
        // SetSHConstants divides coefficient 0 by the same 2·√π, so an ambient of 0.2 with nothing
        // else added reaches the shader as 0.2.
        set.sh[0] = request.ambient.r * kAmbientSHFactor;
        set.sh[1] = request.ambient.g * kAmbientSHFactor;
        set.sh[2] = request.ambient.b * kAmbientSHFactor;
    }
    if (request.node == nullptr)
        return;
    const VisibleNode& node = *request.node;

    BaseRenderer* renderer = node.renderer;
    const Renderer* component = dynamic_cast<const Renderer*>(renderer);
    const bool useProbes = renderer != nullptr && renderer->GetRendererType() != kRendererMeshIntermediate &&
                           component != nullptr && component->GetUseLightProbes() && HasLightProbes();
    // Without real-time lights an object is still lit by the ambient and by
    // its light probes, which is how a scene of baked lighting draws.
    if (lights == nullptr || lightIndices == nullptr || lightCount <= 0)
    {
        if (useProbes && !request.usesVertexLitSubShader)
            AddLightProbeSH(node, *component, set);
        return;
    }

    // Off-screen lights follow the on-screen ones and light only vertex-lit
    // shaders.
    int n = lightCount;
    if (!request.usesVertexLitSubShader)
    {
        n = 0;
        // Counts up to the first off-screen light, which is correct only while the index list
        // keeps all on-screen lights in front.
        while (n < lightCount && !lights->lights[size_t(lightIndices[n])].offScreen)
            ++n;
    }
    // Scratch lists kept between objects, so selecting allocates nothing
    // per object once they have grown.
    static thread_local std::vector<LightImportance> sorted;
    static thread_local std::vector<const CulledLight*> additive;
    static thread_local std::vector<const CulledLight*> vertex;
    // The lists still hold the previous object's lights at this point.
    additive.clear();
    vertex.clear();
    SortLightsByImportance(sorted, lightIndices, n, *lights, node.worldAABB.m_Center);

    if (request.usesVertexLitSubShader)
    {
        // Vertex lights only: no main light, SH or probes.
        const int vertexCount = std::min(DeviceVertexLightLimit(), n);
        for (int i = 0; i < vertexCount; ++i)
            stream.lights.push_back(&lights->lights[size_t(sorted[size_t(i)].index)]);
        set.vertexCount = vertexCount;
        return;
    }

    // Without a renderer the mask is 0, which no culling mask can match, so the shared main light
    // is then not taken here.
    const int layerMask = renderer != nullptr ? 1 << renderer->GetLayer() : 0;
    if (lights->hasMainLight)
    {
        const CulledLight& first = lights->lights[0];
        if ((first.cullingMask & layerMask) != 0 && !first.hasCookie &&
            !(useProbes && !request.dualLightmaps && first.lightmapKind == 1))
            set.mainLight = &first;
    }

    // The sorted position of the automatic light that took the last pixel slot, the only one
    // blended with its neighbours. Stays -1 when the slots are not filled or an important light
    // fills the last one.
    int lastAdditive = -1;
    for (int j = 0; j < n; ++j)
    {
        const CulledLight& light = lights->lights[size_t(sorted[size_t(j)].index)];
        const int mode = light.renderMode;
        const bool realtimeOnly = request.lightmapped && light.lightmapKind == 0;
        // The main light lights the object once: it is never an additive or
        // vertex light as well, whether or not it is in the object's
        // lightmaps.
        if (&light == set.mainLight)
            continue;
        // With no shared main light chosen, the most important directional light that qualifies
        // takes the role, since the list is walked in descending order.
        if (set.mainLight == nullptr && light.type == kLightKindDirectional && mode != kLightRenderNotImportant &&
            !light.hasCookie && !realtimeOnly)
        {
            set.mainLight = &light;
            continue;
        }
        // Important lights ignore the pixel light count but still use it up: with a count of 2,
        // two important lights leave no slot for an automatic one, and a third important light is
        // still drawn per pixel.
        const bool pixel = mode == kLightRenderImportant ||
                           (mode == kLightRenderAuto && int(additive.size()) < request.pixelLightCount);
        if (pixel && !request.lacksAdditivePass)
        {
            additive.push_back(&light);
            if (int(additive.size()) == request.pixelLightCount && mode != kLightRenderImportant)
                lastAdditive = j;
            continue;
        }
        // A lightmapped object takes no vertex or SH lights; what did not become a pixel light is
        // left out.
        if (request.lightmapped)
            continue;
        // The vertex light vectors hold positions, which a directional light does not have. Lights
        // with a position overflow into the SH once four are taken.
        if (light.type == kLightKindDirectional || int(vertex.size()) == kMaxVertexLights)
            AddLightToSH(node, light, set, 1.0f);
        else
            vertex.push_back(&light);
    }

    const int vertexBefore = int(vertex.size());
    bool clipped = false;
    float fade = 1.0f;
    if (lastAdditive >= 0 && FadeBetween(sorted, lastAdditive, n, fade))
    {
        set.lastAdditiveFade = fade;
        if (!request.lightmapped)
        {
            // The rest of the blended light's share: per vertex or in the SH.
            const CulledLight& shared = lights->lights[size_t(sorted[size_t(lastAdditive)].index)];
            if (shared.type == kLightKindDirectional)
                AddLightToSH(node, shared, set, 1.0f - fade);
            else
            {
                // It must be vertex light 0, because SetupForwardBaseLights scales that one by 1 -
                // lastAdditiveFade.
                vertex.insert(vertex.begin(), &shared);
                if (int(vertex.size()) > kMaxVertexLights)
                {
                    // The list is in descending importance, so the one removed is the least
                    // important.
                    vertex.pop_back();
                    clipped = true;
                }
            }
        }
    }
    if (!vertex.empty())
    {
        const int v = int(additive.size()) + vertexBefore - 1 - (clipped ? 1 : 0);
        if (FadeBetween(sorted, v, n, fade))
            set.lastVertexFade = fade;
    }

    set.additiveCount = int(additive.size());
    set.vertexCount = int(vertex.size());
    // Additive lights go first, then vertex lights; both getters depend on this order. With
    // firstLight 10 and two additive lights, vertex light 0 is at 12.
    stream.lights.insert(stream.lights.end(), additive.begin(), additive.end());
    stream.lights.insert(stream.lights.end(), vertex.begin(), vertex.end());

    if (useProbes)
        AddLightProbeSH(node, *component, set);
}

// Appends to out without clearing it and returns how many lights were added, at most the device's
// limit and never more than 8. A negative lightCount adds none.
int SelectVertexLitLights(const int* lightIndices, int lightCount, const CulledLightSet& lights,
                          const VisibleNode& node,
                          std::vector<const CulledLight*, LabeledStlAllocator<const CulledLight*, kMemTempAllocId>>& out)
{
    static thread_local std::vector<LightImportance> sorted;
    SortLightsByImportance(sorted, lightIndices, lightCount, lights, node.worldAABB.m_Center);
    const int n = std::max(0, std::min(lightCount, DeviceVertexLightLimit()));
    for (int i = 0; i < n; ++i)
        out.push_back(&lights.lights[size_t(sorted[size_t(i)].index)]);
    return n;
}

// There is no range check: i must be below the set's additiveCount, or the result belongs to
// another group or object.
const CulledLight* GetAdditiveLight(const ForwardLightStream& stream, const ObjectLightSet& set, int i)
{
    return stream.lights[size_t(set.firstLight + i)];
}

const CulledLight* GetVertexLight(const ForwardLightStream& stream, const ObjectLightSet& set, int i)
{
    return stream.lights[size_t(set.firstLight + set.additiveCount + i)];
}

// Treats the light as directional, seen from the centre of the object's bounds, and adds its
// colour times weight to the nine coefficients of each channel.
void AddLightToSH(const VisibleNode& node, const CulledLight& culled, ObjectLightSet& set, float weight)
{
    const Light& light = *culled.light;
    const Vector3f center = node.worldAABB.m_Center;
    Vector3f direction;
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightKindDirectional)
        direction = -light.GetWorldForward();
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float distance2 = SqrMagnitude(toLight);
        const float length = std::sqrt(distance2);
        // A light at the very centre has no direction; the zero vector avoids dividing by zero.
        direction = length > 1e-5f ? toLight / length : Vector3f(0, 0, 0);
        // Brings the local extent to world size: with invScale 0.5 an extent of (1, 1, 1) becomes
        // (2, 2, 2) and s2 is 12. An invScale of 0 gives a size of 0.
        const float scale = node.invScale != 0.0f ? 1.0f / node.invScale : 0.0f;
        const float s2 = SqrMagnitude(node.localAABB.m_Extent * scale);
        const float range2 = light.GetRange() * light.GetRange();
        // A light inside a large object lights it as if from its surface.
        if (s2 > range2)
            intensity *= range2 / s2;
        // For a small object at the edge of the range distance2 equals range2, which leaves 1/26
        // of the intensity. Using s2 as the least distance keeps the result from rising further
        // inside the object's own radius.
        intensity *= 1.0f / (1.0f + std::max(distance2, s2) * 25.0f / range2);
    }

    const ColorRGBAf& authored = light.GetColor();
    const float color[3] = {ToActiveColorSpace(authored.r), ToActiveColorSpace(authored.g),
                            ToActiveColorSpace(authored.b)};
    const float k = 2.0f * weight * intensity * kLightSHFactor;
    const float x = direction.x, y = direction.y, z = direction.z;
    // Some terms are negative by convention and SetSHConstants negates them again: coefficient 3
    // holds -x, and shA.x is -c1 times it.
    const float basis[9] = {0.282095f,
                            -0.488603f * y,
                            0.488603f * z,
                            -0.488603f * x,
                            1.092548f * x * y,
                            -1.092548f * y * z,
                            0.946175f * (z * z - 1.0f / 3.0f),
                            -1.092548f * x * z,
                            0.546274f * (x * x - y * y)};
    for (int c = 0; c < 3; ++c)
    {
        const float value = k * color[c];
        // The three channels of a coefficient lie side by side: green of coefficient 2 is sh[7].
        for (int i = 0; i < 9; ++i)
            set.sh[i * 3 + c] += value * basis[i];
    }
}

// Packs the 27 coefficients into seven vectors: shA has the linear terms and the constant for one
// channel, shB four of the quadratic terms, and shC the remaining one for all three channels.
void SetSHConstants(const float sh[27])
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const BaseVectorIndices& indices = Indices();
    const float c1 = std::sqrt(3.0f) / (3.0f * kSqrtPI);
    const float c4 = std::sqrt(15.0f) / (8.0f * kSqrtPI);
    const float c6 = std::sqrt(5.0f) / (16.0f * kSqrtPI);
    auto L = [sh](int k, int c) { return sh[k * 3 + c]; };
    for (int c = 0; c < 3; ++c)
    {
        // Coefficient 6 stands for 3z² - 1. Its z² part goes into shB.z as 3·c6, and its -1 part
        // is folded into the constant here, so changing one means changing the other.
        values.SetVectorParam(indices.shA[c], Vector4f(-c1 * L(3, c), -c1 * L(1, c), c1 * L(2, c),
                                                       L(0, c) / (2.0f * kSqrtPI) - c6 * L(6, c)));
        values.SetVectorParam(indices.shB[c],
                              Vector4f(c4 * L(4, c), -c4 * L(5, c), 3.0f * c6 * L(6, c), -c4 * L(7, c)));
    }
    values.SetVectorParam(indices.shC, Vector4f(c4 * 0.5f * L(8, 0), c4 * 0.5f * L(8, 1), c4 * 0.5f * L(8, 2), 1.0f));
}

void SetupForwardBaseLights(const ForwardLightStream& stream, const ObjectLightSet& set)
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    SetSHConstants(set.sh);

    if (set.vertexCount > 0)
    {
        const BaseVectorIndices& indices = Indices();
        // Unused slots keep a black colour, so they add no light whatever their position and
        // attenuation are.
        float posX[4] = {0, 0, 0, 0}, posY[4] = {0, 0, 0, 0}, posZ[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
        Vector4f colors[4] = {Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0)};
        const int count = std::min(set.vertexCount, kMaxVertexLights);
        for (int i = 0; i < count; ++i)
        {
            const Light& light = *GetVertexLight(stream, set, i)->light;
            float factor = 2.0f * light.GetIntensity();
            // Returns what the additive pass leaves out: with a lastAdditiveFade of 0.25 the light
            // gets 0.25 there and 0.75 here. A single light that is both first and last takes this
            // case and not the next one.
            if (i == 0 && set.lastAdditiveFade != 1.0f)
                factor *= 1.0f - set.lastAdditiveFade;
            else if (i == count - 1)
                factor *= set.lastVertexFade;
            const ColorRGBAf& color = light.GetColor();
            colors[i] = Vector4f(ToActiveColorSpace(color.r) * factor, ToActiveColorSpace(color.g) * factor,
                                 ToActiveColorSpace(color.b) * factor, color.a * factor);
            atten[i] = QuadraticAttenuation(light.GetRange());
            const Vector3f& position = light.GetWorldPosition();
            posX[i] = position.x;
            posY[i] = position.y;
            posZ[i] = position.z;
        }
        values.SetVectorParam(indices.posX, Vector4f(posX[0], posX[1], posX[2], posX[3]));
        values.SetVectorParam(indices.posY, Vector4f(posY[0], posY[1], posY[2], posY[3]));
        values.SetVectorParam(indices.posZ, Vector4f(posZ[0], posZ[1], posZ[2], posZ[3]));
        values.SetVectorParam(indices.atten, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < 4; ++i)
            values.SetVectorParam(indices.lightColor[i], colors[i]);
        GlobalShaderKeywords.Enable(VertexLightKeyword());
    }
    else
    {
        // The keyword is global, so it would otherwise stay on from the previous object and the
        // shader would read that object's vertex lights.
        GlobalShaderKeywords.Disable(VertexLightKeyword());
    }
    SetupForwardBaseMainLight(set.mainLight);
}

void SetupForwardBaseMainLight(const CulledLight* mainLight)
{
    if (mainLight == nullptr)
    {
        // Only the colour is reset; position, matrix and type keyword keep their last values.
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0Forward, Vector4f(0, 0, 0, 0));
        return;
    }
    const Light& light = *mainLight->light;
    const Vector3f toLight = -light.GetWorldForward();
    // w is 0 for a direction towards the light; SetupForwardAddLight writes 1 when the vector is a
    // position.
    SetWorldSpaceLightPosition(Vector4f(toLight.x, toLight.y, toLight.z, 0.0f));
    SetLightMatrix(light);
    light.SetTypeKeyword();
    light.SetupColorAndCookie(1.0f);
}

void SetupForwardAddLight(const CulledLight& culled, float fade)
{
    const Light& light = *culled.light;
    if (light.GetType() == kLightKindDirectional)
    {
        const Vector3f toLight = -light.GetWorldForward();
        SetWorldSpaceLightPosition(Vector4f(toLight.x, toLight.y, toLight.z, 0.0f));
    }
    else
    {
        const Vector3f& position = light.GetWorldPosition();
        SetWorldSpaceLightPosition(Vector4f(position.x, position.y, position.z, 1.0f));
    }
    SetLightMatrix(light);
    light.SetTypeKeyword();
    // Unlike the main light, which is set at full strength, an additive light can be dimmed; the
    // fade passed here should match the one whose remainder the base pass receives.
    light.SetupColorAndCookie(fade);
}

void SetupVertexLights(const ForwardLightStream& stream, const ObjectLightSet& set)
{
    // Points straight into the stream's array, so nothing is copied here, and appending to the
    // stream could invalidate it. An empty set passes null instead of an address that may lie past
    // the end.
    const CulledLight* const* vertex =
        set.vertexCount > 0 ? stream.lights.data() + set.firstLight + set.additiveCount : nullptr;
    SetupVertexLights(set.vertexCount, vertex);
}

// Without render settings the ambient is opaque black, the same colour ApplyRenderSettingsAmbient
// falls back to.
ColorRGBAf GetRenderSettingsAmbient()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 1);
}

void ApplyRenderSettingsAmbient()
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
    {
        settings->ApplyAmbient();
        return;
    }
    // Set explicitly, since the device would otherwise keep the ambient colour it was last given.
    const float black[4] = {0, 0, 0, 1};
    GetGfxDevice().SetAmbientColor(black);
}

// Gives 0 when there are no render settings.
int GetRenderSettingsSkyboxMaterialID()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial().GetInstanceID() : 0;
}
