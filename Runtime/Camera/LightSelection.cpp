/*
 * Sorts an object's culled lights by importance, records the chosen ones in a word stream, and
 * later turns such a record into shader constants. SelectForwardLights splits the lights into one
 * main light, additive lights, up to four vertex lights and a spherical-harmonics sum for the
 * rest; SelectVertexLitLights writes a plain counted list. SetupForwardBaseLights uploads the
 * main, vertex and SH part of a block, and SetupForwardAddLight one additive light. Records are
 * named by offset because the stream may move as it grows. They point into the CulledLightSet,
 * whose light array must therefore stay in place while they are in use.
 */
#include "Runtime/Camera/LightSelection.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbesSource.h"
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
// The base pass packs one coordinate of every vertex light into a four-component vector, so four
// is the limit.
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
        for (int i = 0; i < 4; ++i)
            lightColor[i] = kShaderVecLightColor0 + i;
    }
};

// Built on the first call and not at program start, so the names are looked up only once lights
// are set up.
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

// A device that reports 16 lights gets 8, one that reports 4 gets 4.
int DeviceVertexLightLimit()
{
    return std::min(GetGpuCaps().maxLights, 8);
}

// The bias makes the render mode outweigh brightness: a raw importance of 0.5 becomes 1000.5 when
// important, stays 0.5 on auto and drops to -999.5 when not important. This holds while raw
// importances stay far below 1000.
float RenderModeBias(int mode)
{
    if (mode == kLightRenderImportant)
        return 1000.0f;
    if (mode == kLightRenderNotImportant)
        return -1000.0f;
    return 0.0f;
}

// Reserves the block and its pointers at the end of the stream; the offset.
size_t AppendBlock(LightStream& stream, int pointerCount)
{
    const size_t offset = stream.size();
    const size_t words = (sizeof(ObjectLightSet) + sizeof(uintptr_t) - 1) / sizeof(uintptr_t);
    static_assert(sizeof(ObjectLightSet) % sizeof(uintptr_t) == 0, "light pointers follow the block aligned");
    // Growing may reallocate the stream, which invalidates references to earlier blocks; hence the
    // offset as result.
    stream.resize(offset + words + size_t(pointerCount), 0);
    ObjectLightSet& set = *reinterpret_cast<ObjectLightSet*>(stream.data() + offset);
    for (auto& coefficient : set.sh)
        coefficient[0] = coefficient[1] = coefficient[2] = 0.0f;
    set.mainLight = nullptr;
    set.additiveCount = 0;
    set.vertexCount = 0;
    set.additiveFade = 1.0f;
    set.vertexFade = 1.0f;
    return offset;
}

// The reference holds only until the stream next grows.
ObjectLightSet& BlockAt(LightStream& stream, size_t offset)
{
    return *reinterpret_cast<ObjectLightSet*>(stream.data() + offset);
}

// The pointers start right behind the block, at the first address after it.
const CulledLight** PointersOf(ObjectLightSet& set)
{
    return reinterpret_cast<const CulledLight**>(&set + 1);
}

// The blend of the light at a sorted position with its neighbours; false
// (no blend) at the ends of the list and across a render-mode gap.
bool FadeBetween(const std::vector<LightImportance>& sorted, int at, int n, float& fade)
{
    // Both neighbours are read below, so the first and last positions have no blend.
    if (at < 1 || at >= n - 1)
        return false;
    const float span = sorted[size_t(at - 1)].importance - sorted[size_t(at + 1)].importance;
    // Written as a negation so that a NaN span is rejected too.
    if (!(span < 1000.0f))
        return false;
    // Importances 3, 2 and 1 give 1 / 2.001, about 0.5. The fade nears 0 as the light sinks to the
    // one after it, so it is almost gone by the time the two swap places. The 0.001 prevents a
    // division by zero when all three are equal.
    fade = (sorted[size_t(at)].importance - sorted[size_t(at + 1)].importance) / (span + 0.001f);
    fade = std::min(std::max(fade, 0.0f), 1.0f);
    return true;
}

// The renderers' probe anchors are not read yet: probes are sampled at the
// bounds centre.
Vector3f ProbeSamplePosition(const VisibleNode& node)
{
    return node.worldAABB.m_Center;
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
} // namespace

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
        // The colour counts by its brightness, green most: a white light of intensity 1 starts at
        // 1.
        float importance = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
        if (light.GetType() == kLightKindDirectional)
        {
            // A directional light has no distance falloff; casting shadows lifts a white one of
            // intensity 1 from 1 to 16.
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
    // The sort is not stable, so lights of equal importance come out in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

// The order of the steps matters: the main light is settled first so the loop can leave it out,
// the loop then fills the additive and vertex lists in order of importance, and the fades need
// both lists complete. With pixelLightCount 2 and seven auto point lights, the first two become
// additive, the next four vertex lights, and the seventh goes into SH.
size_t SelectForwardLights(LightStream& stream, const int* lightIndices, int count, const CulledLightSet& lights,
                           const VisibleNode& node, const ForwardLightOptions& options)
{
    BaseRenderer* renderer = node.renderer;
    // Null for a renderer that is not a Renderer, which then gets no probe lighting.
    const Renderer* component = dynamic_cast<const Renderer*>(renderer);
    LightProbesSource& probes = GetLightProbesSource();
    const bool useProbes = renderer != nullptr && renderer->GetRendererType() != kRendererMeshIntermediate &&
                           component != nullptr && component->GetUseLightProbes() && probes.HasProbes();

    // Off-screen lights follow the on-screen ones and light only vertex-lit
    // shaders.
    int n = count;
    if (!options.allVertex)
    {
        n = 0;
        while (n < count && !lights.lights[size_t(lightIndices[n])].offScreen)
            ++n;
    }
    std::vector<LightImportance> sorted;
    SortLightsByImportance(sorted, lightIndices, n, lights, node.worldAABB.m_Center);

    // Room for every light the block may point to, plus the duplicated
    // additive light.
    const size_t offset = AppendBlock(stream, n + 1);
    // Both stay valid to the end: the only later resize of the stream shrinks it, and shrinking
    // does not reallocate.
    ObjectLightSet& set = BlockAt(stream, offset);
    const CulledLight** pointers = PointersOf(set);

    if (options.allVertex)
    {
        // Here the block carries nothing but vertex lights: the main light stays null and the SH
        // stays zero, without ambient or probes.
        const int vertexCount = std::min(DeviceVertexLightLimit(), n);
        for (int i = 0; i < vertexCount; ++i)
            pointers[i] = &lights.lights[size_t(sorted[size_t(i)].index)];
        set.vertexCount = vertexCount;
        stream.resize(offset + (sizeof(ObjectLightSet) / sizeof(uintptr_t)) + size_t(vertexCount));
        return offset;
    }

    // Without a renderer the mask is 0, so the set's main light fails the layer test below; the
    // loop may still choose a directional light.
    const int layerMask = renderer != nullptr ? 1 << renderer->GetLayer() : 0;
    if (lights.hasMainLight)
    {
        const CulledLight& first = lights.lights[0];
        // A main light turned down here still goes through the loop like any other light in the
        // object's run.
        if ((first.cullingMask & layerMask) != 0 && !first.hasCookie &&
            !(useProbes && !options.dualLightmaps && first.lightmapKind == 1))
            set.mainLight = &first;
    }

    for (int channel = 0; channel < 3; ++channel)
    {
        const float ambient = channel == 0 ? options.ambient.r : channel == 1 ? options.ambient.g : options.ambient.b;
        // SetSHConstants divides coefficient 0 by the same 2·√π, so an ambient of 0.5 is stored as
        // about 1.77 and reaches the shader as 0.5 again.
        set.sh[0][channel] = ambient * kAmbientSHFactor;
    }

    std::vector<const CulledLight*> additive;
    std::vector<const CulledLight*> vertex;
    // Sorted position of the auto light that took the last pixel slot. It stays -1 when slots are
    // left over or an important light took the last one, and then no additive light fades.
    int lastAdditive = -1;
    for (int j = 0; j < n; ++j)
    {
        const CulledLight& light = lights.lights[size_t(sorted[size_t(j)].index)];
        const int mode = light.renderMode;
        const bool realtimeOnly = options.lightmapped && light.lightmapKind == 0;
        // The main light lights the object once: it is never an additive or
        // vertex light as well, whether or not it is in the object's
        // lightmaps.
        if (&light == set.mainLight)
            continue;
        // With no main light from the set, the most important directional light that qualifies
        // takes the place, since the loop runs in falling importance.
        if (set.mainLight == nullptr && light.type == kLightKindDirectional && mode != kLightRenderNotImportant &&
            !light.hasCookie && !realtimeOnly)
        {
            set.mainLight = &light;
            continue;
        }
        // Important lights ignore the limit but still use it up: with pixelLightCount 2 and three
        // important lights, all three are additive and no auto light is.
        const bool pixel =
            mode == kLightRenderImportant ||
            (mode == kLightRenderAuto && int(additive.size()) < options.pixelLightCount);
        // With noAdditive set, even an important light falls through to the vertex or SH path.
        if (pixel && !options.noAdditive)
        {
            additive.push_back(&light);
            if (int(additive.size()) == options.pixelLightCount && mode != kLightRenderImportant)
                lastAdditive = j;
            continue;
        }
        // A lightmapped object takes neither vertex nor SH lights, so what is left is dropped.
        if (options.lightmapped)
            continue;
        // Vertex lights are uploaded as positions, which a directional light lacks, so it goes
        // into SH, as do point and spot lights once the four slots are full.
        if (light.type == kLightKindDirectional || int(vertex.size()) == kMaxVertexLights)
            AddLightToSH(node, light, set, 1.0f);
        else
            vertex.push_back(&light);
    }

    // Taken before the shared light is inserted, because the vertex fade below counts without it.
    const int vertexBefore = int(vertex.size());
    bool clipped = false;
    if (lastAdditive >= 0)
    {
        float fade = 1.0f;
        if (FadeBetween(sorted, lastAdditive, n, fade))
        {
            // The last additive light keeps the share fade, and the remaining 1 - fade moves to
            // the base pass, so it does not pop as it loses its pixel slot. At 0.75, a quarter
            // goes to the vertex lights or SH.
            set.additiveFade = fade;
            if (!options.lightmapped)
            {
                const CulledLight& shared = lights.lights[size_t(sorted[size_t(lastAdditive)].index)];
                if (shared.type == kLightKindDirectional)
                    AddLightToSH(node, shared, set, 1.0f - fade);
                else
                {
                    // It must come first: SetupForwardBaseLights applies 1 - additiveFade to slot
                    // 0. When that makes five, the least important vertex light gives up its slot.
                    vertex.insert(vertex.begin(), &shared);
                    if (int(vertex.size()) > kMaxVertexLights)
                    {
                        vertex.pop_back();
                        clipped = true;
                    }
                }
            }
        }
    }

    if (!vertex.empty())
    {
        // Counts the additive lights and the vertex lights other than the shared one. Two additive
        // and four vertex lights give 5, or 4 when the shared light pushed one out.
        const int v = int(additive.size()) + vertexBefore - 1 - (clipped ? 1 : 0);
        float fade = 1.0f;
        if (FadeBetween(sorted, v, n, fade))
            set.vertexFade = fade;
    }

    set.additiveCount = int(additive.size());
    set.vertexCount = int(vertex.size());
    // Additive pointers come first and vertex pointers directly after them, with no gap.
    for (size_t i = 0; i < additive.size(); ++i)
        pointers[i] = additive[i];
    for (size_t i = 0; i < vertex.size(); ++i)
        pointers[additive.size() + i] = vertex[i];

    if (useProbes)
    {
        float coefficients[kLightProbeCoefficientCount];
        probes.GetInterpolatedLightProbe(ProbeSamplePosition(node), renderer, coefficients);
        // Probe coefficients are added on top of the ambient and light terms; they lie in one row
        // as 3k + channel.
        for (int k = 0; k < 9; ++k)
            for (int c = 0; c < 3; ++c)
                set.sh[k][c] += coefficients[k * 3 + c];
    }

    // Gives back the words reserved but not used, so the next record follows directly. With five
    // lights, one main and four additive, two of the six pointer words go.
    const size_t used = size_t(set.additiveCount + set.vertexCount);
    stream.resize(offset + sizeof(ObjectLightSet) / sizeof(uintptr_t) + used);
    return offset;
}

// The record is a count word followed by that many pointers, most important first. Off-screen
// lights take part in the sort here. A negative count is stored as 0.
size_t SelectVertexLitLights(LightStream& stream, const int* lightIndices, int count, const CulledLightSet& lights,
                             const VisibleNode& node)
{
    std::vector<LightImportance> sorted;
    SortLightsByImportance(sorted, lightIndices, count, lights, node.worldAABB.m_Center);
    const int n = std::min(count, DeviceVertexLightLimit());
    const size_t offset = stream.size();
    stream.push_back(uintptr_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        stream.push_back(reinterpret_cast<uintptr_t>(&lights.lights[size_t(sorted[size_t(i)].index)]));
    return offset;
}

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
        // At the object's centre there is no direction to normalise. A zero vector avoids dividing
        // by almost nothing and leaves only basis terms 0 and 6.
        direction = length > 1e-5f ? toLight / length : Vector3f(0, 0, 0);
        // Brings the local extent to world size: an invScale of 0.5 doubles it, and 0 makes the
        // object count as a point.
        const float scale = node.invScale != 0.0f ? 1.0f / node.invScale : 0.0f;
        const float s2 = SqrMagnitude(node.localAABB.m_Extent * scale);
        const float range2 = light.GetRange() * light.GetRange();
        // A light inside a large object lights it as if from its surface.
        if (s2 > range2)
            intensity *= range2 / s2;
        // At a distance equal to the range, a small object gets 1/26 of the intensity.
        intensity *= 1.0f / (1.0f + std::max(distance2, s2) * 25.0f / range2);
    }

    const ColorRGBAf& authored = light.GetColor();
    const float color[3] = {ToActiveColorSpace(authored.r), ToActiveColorSpace(authored.g),
                            ToActiveColorSpace(authored.b)};
    // With 16π/17, a surface facing the light receives exactly 2 * weight * intensity times the
    // colour once SetSHConstants has applied its factors. Vertex lights carry the same 2, so a
    // light keeps its scale when it moves between the two.
    const float k = 2.0f * weight * intensity * kLightSHFactor;
    const float x = direction.x, y = direction.y, z = direction.z;
    // Bands 0 to 2 of the real spherical harmonics. The minus signs on terms 1, 3, 5 and 7 are
    // undone in SetSHConstants, so the two must change together.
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
        for (int i = 0; i < 9; ++i)
            set.sh[i][c] += value * basis[i];
    }
}

// Packs nine coefficients per channel into seven vectors. The factors combine the basis constants
// with 1, 2/3 and 1/4 for the bands, which turns incoming light into diffuse lighting for a
// normal.
void SetSHConstants(const float sh[9][3], BuiltinShaderParamValues& values)
{
    const BaseVectorIndices& indices = Indices();
    const float c1 = std::sqrt(3.0f) / (3.0f * kSqrtPI);
    const float c4 = std::sqrt(15.0f) / (8.0f * kSqrtPI);
    const float c6 = std::sqrt(5.0f) / (16.0f * kSqrtPI);
    for (int c = 0; c < 3; ++c)
    {
        // The vector's xyz are the linear terms and w the constant. Term 6 stands for 3z² - 1: its
        // -1 part is taken off w here, and its 3z² part goes into shB below.
        values.SetVectorParam(indices.shA[c], Vector4f(-c1 * sh[3][c], -c1 * sh[1][c], c1 * sh[2][c],
                                                       sh[0][c] / (2.0f * kSqrtPI) - c6 * sh[6][c]));
        values.SetVectorParam(indices.shB[c],
                              Vector4f(c4 * sh[4][c], -c4 * sh[5][c], 3.0f * c6 * sh[6][c], -c4 * sh[7][c]));
    }
    values.SetVectorParam(indices.shC, Vector4f(c4 * 0.5f * sh[8][0], c4 * 0.5f * sh[8][1], c4 * 0.5f * sh[8][2], 1.0f));
}

void SetupForwardBaseLights(const ObjectLightSet& set)
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    SetSHConstants(set.sh, values);

    if (set.vertexCount > 0)
    {
        const BaseVectorIndices& indices = Indices();
        // Unused slots keep a black colour, so they add nothing; the attenuation of 1 is only a
        // filler.
        float posX[4] = {0, 0, 0, 0}, posY[4] = {0, 0, 0, 0}, posZ[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
        Vector4f colors[4] = {Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0)};
        const CulledLight* const* vertex = set.GetVertexLights();
        // An all-vertex block can hold up to eight lights, more than these vectors have room for.
        const int count = std::min(int(set.vertexCount), kMaxVertexLights);
        for (int i = 0; i < count; ++i)
        {
            const Light& light = *vertex[i]->light;
            float factor = 2.0f * light.GetIntensity();
            // Slot 0 holds the shared additive light when additiveFade is not 1 and gets the share
            // the additive pass leaves. A single vertex light takes one of the two fades, not
            // both.
            if (i == 0 && set.additiveFade != 1.0f)
                factor *= 1.0f - set.additiveFade;
            else if (i == count - 1)
                factor *= set.vertexFade;
            const ColorRGBAf& color = light.GetColor();
            colors[i] = Vector4f(ToActiveColorSpace(color.r) * factor, ToActiveColorSpace(color.g) * factor,
                                 ToActiveColorSpace(color.b) * factor, color.a * factor);
            atten[i] = QuadraticAttenuation(light.GetRange());
            const Vector3f& position = light.GetWorldPosition();
            posX[i] = position.x;
            posY[i] = position.y;
            posZ[i] = position.z;
        }
        // Each vector holds one coordinate of all four lights, not one light's position.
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
        // The keyword is global and outlives the object, so it has to be switched off for objects
        // without vertex lights.
        GlobalShaderKeywords.Disable(VertexLightKeyword());
    }
    SetupForwardBaseMainLight(set.mainLight);
}

void SetupForwardBaseMainLight(const CulledLight* mainLight)
{
    if (mainLight == nullptr)
    {
        // Only the colour is cleared; light position, matrix and type keyword keep the values set
        // before.
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0Forward, Vector4f(0, 0, 0, 0));
        return;
    }
    const Light& light = *mainLight->light;
    const Vector3f toLight = -light.GetWorldForward();
    // A w of 0 marks a direction towards the light, a w of 1, as for the other types in
    // SetupForwardAddLight, a position.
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
    // The fade scales this light alone; the main light passes 1 because it does not blend.
    light.SetupColorAndCookie(fade);
}
