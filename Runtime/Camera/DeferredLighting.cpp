/*
 * Lights a camera's objects in three stages: a base pass writes normals, depth and a stencil
 * class, the lights are drawn into a light buffer through tests on that stencil, and a final pass
 * draws the objects again reading the buffer. Objects without a deferred subshader leave in the
 * base walk for the forward list. The stencil byte ties the first two stages together: the base
 * pass writes all its bits but 0x10, which local lights use to mark the pixels inside their
 * volume. Pass stencil states therefore stay blocked until the light buffer is done. Forward
 * objects' depth must join before the lights read depth. The textures that outlive a step come
 * from the temporary pool and go on the loop's temporary list.
 */
#include "Runtime/Camera/DeferredLighting.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DepthTextures.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/Camera/SceneRenderSwitches.h"
#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// The per-light property names, looked up once rather than for every light
// of every frame.
struct LightProperties
{
    FastPropertyName color{"_LightColor"};
    FastPropertyName position{"_LightPos"};
    FastPropertyName direction{"_LightDir"};
    FastPropertyName asQuad{"_LightAsQuad"};
    FastPropertyName cookie{"_LightTexture0"};
    FastPropertyName attenuation{"_LightTextureB0"};
    FastPropertyName shadowMap{"_ShadowMapTexture"};
};

// The static sits inside the function, so the names are made on the first call and not during
// program start-up.
const LightProperties& Names()
{
    static const LightProperties names;
    return names;
}

// Mode 1 is the dual mode. Without a settings object the answer is false, and lights then use the
// single-pass stencil tests.
bool DualLightmaps()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetLightmapsMode() == 1;
}

// The current quality level's shadow setting. A result of 0, also given when there are no quality
// settings, makes DeferredRenderLight skip shadow maps for the whole light buffer.
int QualityShadows()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadows : 0;
}


// The object's deferred subshader, or -1.
int DeferredSubShader(const RenderObjectData& object)
{
    // An answer of 0 or more also promises that shaderForm is not null and that the index is in
    // range, so the callers use GetSubShader without checks. The base pass, the depth redraw and
    // the final pass all ask here, and must get the same answer for an object.
    const Quorvane::RuntimeShader* form = object.shaderForm;
    if (form == nullptr)
        return -1;
    // A subshader already picked for the object wins over the one the shader offers for the
    // deferred path; both go through the same range check.
    const int index = object.subShaderIndex != -1 ? object.subShaderIndex
                                                  : form->GetSubShaderForPath(Quorvane::kRenderPathDeferredLighting);
    return index >= 0 && index < form->GetSubShaderCount() ? index : -1;
}

// Front and back faces get the same settings, so the result does not depend on the winding or the
// cull mode of the shape drawn with it.
DeviceStencilState* StencilState(uint8_t readMask, uint8_t writeMask, int func, int pass, int fail, int zFail)
{
    GfxStencilState state;
    state.stencilEnable = 1;
    state.readMask = readMask;
    state.writeMask = writeMask;
    state.stencilFuncFront = state.stencilFuncBack = func;
    state.stencilPassOpFront = state.stencilPassOpBack = pass;
    state.stencilFailOpFront = state.stencilFailOpBack = fail;
    state.stencilZFailOpFront = state.stencilZFailOpBack = zFail;
    return GetGfxDevice().CreateStencilState(state);
}

DeviceStencilState* DisabledStencil()
{
    GfxStencilState state;
    state.stencilEnable = 0;
    return GetGfxDevice().CreateStencilState(state);
}

// Finds or makes a material on a built-in shader. The cache holds an instance ID and not a
// pointer, so a material destroyed elsewhere shows up as a failed lookup instead of a dangling
// pointer. Returns null when the shader resource or the material cannot be had, and callers must
// cope with that.
Material* HiddenMaterial(int& id, const char* resource)
{
    if (Object* existing = id != 0 ? FindObjectForInstanceID(id) : nullptr)
        if (existing->GetClassID() == ClassID::Material)
        {
            Material* material = static_cast<Material*>(existing);
            // A material whose shader object is gone cannot draw, so it is destroyed here and
            // built anew below.
            if (FindObjectForInstanceID(material->GetShaderInstanceID()) != nullptr)
                return material;
            DestroyObjectImmediate(material);
        }
    // Cleared first, so that a failure below leaves no stale ID behind and the next call tries
    // again.
    id = 0;
    Object* object = GetBuiltinResources().Get(ClassID::Shader, resource);
    if (object == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(static_cast<Shader*>(object), 13);
    id = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// A texture from the temporary pool with its surfaces made, or null (and
// back to the pool) when they cannot be.
RenderTexture* TemporaryTexture(int width, int height, int depth, int format)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture = pool != nullptr ? pool->GetTemporary(width, height, depth, format, 0,
                                                                  TemporaryRenderTexturePool::kReadWriteLinear, 1)
                                             : nullptr;
    if (texture != nullptr && !texture->IsCreated() && !texture->Create())
    {
        // A texture without surfaces is of no use to the caller, who gets null and so could not
        // return it to the pool.
        pool->ReleaseTemporary(texture);
        return nullptr;
    }
    return texture;
}

Mesh* BuiltinMesh(const char* name)
{
    Object* object = GetBuiltinResources().Get(ClassID::Mesh, name);
    return object != nullptr ? static_cast<Mesh*>(object) : nullptr;
}

// Instance IDs of the cached materials; 0 means not made yet. HiddenMaterial fills them and
// ReleaseDeferredLightingMaterials resets them.
int gLightingMaterialID = 0;
int gCollectorMaterialID = 0;
int gCombineMaterialID = 0;

// What every light of one light buffer shares.
struct LightBufferContext
{
    // The pointers are borrowed from DeferredLightingLoop's locals and arguments, so a context
    // must not outlive that call.
    RenderLoop* loop;
    const ShadowCullData* shadowData;
    const DeferredLayerStencilTable* layers;
    Vector4f fade;
    // World box around the shadow-receiving objects within the shadow distance.
    // DeferredRenderLightBuffer widens it once before the first light.
    MinMaxAABB receivers;
    RenderTexture* normals;
    RenderTexture* depthTexture;
    // The base pass's depth and stencil surface. It is bound beside the light buffer so that
    // lights test against what the base pass wrote.
    RenderSurfaceHandle depthSurface;
    // Stays null until the first light needs it, which is how DeferredRenderLightBuffer can tell
    // that nothing was drawn.
    RenderTexture* lightBuffer = nullptr;
    bool hdr;
    bool linear;
    bool dual;
    int shadows;
};

// Class 0 lights are drawn in one pass over pixels carrying stencil bit 0x80; other classes are
// narrowed by further bits, as the pass table in DeferredRenderLight shows.
int LightClassOf(const CulledLight& culled)
{
    return culled.lightmapKind;
}

void SetTextureOn(Material* material, const FastPropertyName& name, Texture* texture)
{
    if (material != nullptr)
        material->SetTexture(name, texture);
}

// The light's screen rectangle as a quad at 1.001 times the near distance.
// The camera-space ray from the eye to the far plane through the screen
// point (x, y) of 0 .. 1.
Vector3f FarPlaneRay(const Matrix4x4f& inverseProjection, float x, float y)
{
    // Maps 0 .. 1 to the -1 .. 1 clip range at depth 1: (0, 0) becomes (-1, -1, 1), and the screen
    // centre (0.5, 0.5) becomes (0, 0, 1). The divide by w then yields a camera-space point on the
    // far plane.
    return ProjectPointDividingByW(inverseProjection, Vector3f(x * 2 - 1, y * 2 - 1, 1));
}

void DrawLightQuad(Camera& camera, const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);
    SetUnitOrthoProjection(-1.0f, 100.0f, true);
    // Just past the near distance: a near distance of 0.3 gives z = -0.3003.
    const float z = -1.001f * camera.GetNear();
    // Local lights find each pixel's position along the far-plane ray that
    // rides in the normal.
    Matrix4x4f inverseProjection;
    // Uses the camera's own projection, not the unit projection set above, which only places the
    // quad on the screen.
    InvertMatrix4x4Full(camera.GetProjectionMatrix(), inverseProjection);
    device.ImmediateBegin(kPrimitiveQuads);
    // The corners run around the rectangle, so xs and ys must be kept in step. They are in 0 .. 1
    // screen units and serve both as positions and as texture coordinates.
    const float xs[4] = {rect.x, rect.x + rect.width, rect.x + rect.width, rect.x};
    const float ys[4] = {rect.y, rect.y, rect.y + rect.height, rect.y + rect.height};
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f ray = FarPlaneRay(inverseProjection, xs[i], ys[i]);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateTexCoordAll(xs[i], ys[i], 0.0f);
        device.ImmediateVertex(xs[i], ys[i], z);
    }
    device.ImmediateEnd();
    RestoreDeviceMatrices(saved);
}

// The built-in mesh a local light's volume is drawn with, or null.
Mesh* LightShapeMesh(const CulledLight& culled)
{
    const int type = culled.light->GetType();
    if (type == kLightKindSpot)
        return BuiltinMesh("pyramid.fbx");
    // Rectangle heights are fractions of the screen, so a point light taller than a quarter of it
    // gets the icosphere and a smaller one the icosahedron.
    if (type == kLightKindPoint)
        return BuiltinMesh(culled.screenRect.height > 0.25f ? "icosphere.fbx" : "icosahedron.fbx");
    return nullptr;
}

// Draws the light's volume mesh, or a quad when asked to or when there is no mesh. The caller has
// set the pass, cull, depth and stencil states already; this adds just the matrix and the
// geometry.
void DrawLightShape(const CulledLight& culled, bool asQuad, Camera& camera, const ChannelBindings& channels)
{
    const Light& light = *culled.light;
    Mesh* mesh = asQuad ? nullptr : LightShapeMesh(culled);
    Matrix4x4f matrix;
    if (mesh != nullptr && light.GetType() == kLightKindSpot)
    {
        Matrix4x4f localToWorld;
        InvertMatrix4x4Full(light.GetWorldToLocalMatrix(), localToWorld);
        // Dividing by the cotangent gives the half width at the far end of the cone: range 10 with
        // cotangent 2 gives 5, so the pyramid is scaled by (5, 5, 10) in the light's own space.
        const float side = light.GetRange() / light.GetSpotCotangent();
        matrix = localToWorld;
        matrix.Scale(Vector3f(side, side, light.GetRange()));
    }
    else if (mesh != nullptr && light.GetType() == kLightKindPoint)
    {
        // A sphere looks the same from all sides, so position and range are enough and the light's
        // rotation is left out.
        matrix.SetTranslate(light.GetWorldPosition());
        matrix.Scale(Vector3f(light.GetRange(), light.GetRange(), light.GetRange()));
    }
    if (mesh == nullptr)
    {
        // A directional light reaches the whole screen; a local light covers its screen rectangle
        // alone.
        DrawLightQuad(camera, light.GetType() == kLightKindDirectional ? Rectf(0, 0, 1, 1) : culled.screenRect);
        return;
    }
    // The lower bound of 1 draws subset 0 even when the mesh reports no submeshes.
    for (int subset = 0; subset < std::max(1, mesh->GetSubMeshCount()); ++subset)
        DrawMeshWithMatrix(channels, *mesh, matrix, subset);
}

// Collects the directional light's shadow map on the screen through the
// collector material; the collected texture, or null.
RenderTexture* CollectScreenShadows(LightBufferContext& context, const CulledLight& culled, RenderTexture* map,
                                    const ShadowMapResult& result)
{
    // Draws a full-screen quad that reads the shadow map and leaves a screen-sized result, which
    // the light pass then samples. The caller owns the texture returned. The active target and the
    // keywords are changed on the way, so the caller must bind the light buffer again.
    Material* collector = HiddenMaterial(gCollectorMaterialID, "Internal-PrePassCollectShadows.shader");
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (collector == nullptr || pool == nullptr)
        return nullptr;
    // The receiver values come from the result of this very map, so they must be set before the
    // collector's pass and again for each new map.
    SetShadowReceiverParams(result.worldToShadow, result.splitDistances, result.splitSpheres);
    SetShadowBuiltinMatrix("_World2Shadow", result.worldToShadow[0]);
    // The collector turns each pixel's camera-space position to the world.
    SetShadowBuiltinMatrix("_CameraToWorld", context.loop->camera->GetCameraToWorldMatrix());
    RenderTexture* collected = TemporaryTexture(0, 0, 0, kRTFormatARGB32);
    if (collected == nullptr)
        return nullptr;
    RenderTexture::SetActive(collected);
    GfxDevice& device = GetGfxDevice();
    const float clear[4] = {1, 0, 1, 0};
    device.Clear(kGfxClearColor, clear, 1.0f, 0);
    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);
    SetUnitOrthoProjection(-1.0f, 100.0f, true);
    collector->SetTexture(Names().shadowMap, map);
    Shader* shader = collector->GetShader();
    if (collector->SetPass(0, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0) != nullptr)
    {
        Camera& camera = *context.loop->camera;
        // The camera-space rays to the far plane's corners ride in the
        // normals.
        Matrix4x4f inverseProjection;
        InvertMatrix4x4Full(camera.GetProjectionMatrix(), inverseProjection);
        // The same far-plane rays as in DrawLightQuad, here for the four corners of the screen.
        // Interpolated over the quad, they give each pixel its own ray.
        device.ImmediateBegin(kPrimitiveQuads);
        const float xs[4] = {0, 1, 1, 0};
        const float ys[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
        {
            const Vector3f far = FarPlaneRay(inverseProjection, xs[i], ys[i]);
            device.ImmediateNormal(far.x, far.y, far.z);
            device.ImmediateTexCoordAll(xs[i], ys[i], 0.0f);
            device.ImmediateVertex(xs[i], ys[i], 0.1f);
        }
        device.ImmediateEnd();
    }
    RestoreDeviceMatrices(saved);
    // The map has served its purpose once the quad is drawn. It must not go back earlier, since
    // the pool could then hand it out while the collector still reads it.
    pool->ReleaseTemporary(map);
    // Set after the collector has drawn under the caller's keywords. From here on the light
    // samples the collected screen texture and no longer the map, hence the different third
    // argument.
    SetShadowKeywords(culled.light->GetType(), culled.light->GetShadowType(), true, SoftShadowsAvailable());
    // Soft shadows are filtered on the screen. The returned texture takes the place of the
    // unfiltered one, so use the result and not the earlier pointer.
    if (culled.light->GetShadowType() == 2 && SoftShadowsAvailable())
        collected = ScreenShadowCollect(collected, context.loop->camera->GetFar(), culled.light->GetShadowSoftness(),
                                        culled.light->GetShadowSoftnessFade());
    return collected;
}

void SetStencil(DeviceStencilState* state, int reference)
{
    GetGfxDevice().SetStencilState(state, reference);
}

// Sets both states in full. It must follow Material::SetPass, which brings states of its own.
void SetCullAndDepth(int cull, int depthFunc, bool depthWrite)
{
    GfxDevice& device = GetGfxDevice();
    GfxRasterState raster;
    raster.cullMode = cull;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = depthWrite ? 1 : 0;
    depth.depthFunc = depthFunc;
    device.SetDepthState(device.CreateDepthState(depth));
}

void SetColorWrites(bool on)
{
    GfxDevice& device = GetGfxDevice();
    GfxBlendState blend;
    // 15 is one bit for each of the four colour channels; 0 leaves the colour target untouched
    // while depth and stencil tests still run.
    blend.renderTargetWriteMask = on ? 15 : 0;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
}

// Pairs the light buffer's colour with the base pass's depth surface. Needed again after shadow
// work, which draws to other targets. The light buffer must exist.
void MakeLightBufferActive(LightBufferContext& context)
{
    RenderSurfaceHandle color = context.lightBuffer->GetColorSurfaceHandle();
    RenderTexture::SetActiveTargets(1, &color, context.depthSurface, context.lightBuffer, 0, -1, 0);
}

// One light into the light buffer; returns the collected screen shadows of
// the main light (null for other lights).
RenderTexture* DeferredRenderLight(LightBufferContext& context, const CulledLight& culled, bool mainLight)
{
    const Light& light = *culled.light;
    Camera& camera = *context.loop->camera;
    GfxDevice& device = GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    Material* lighting = HiddenMaterial(gLightingMaterialID, "Internal-PrePassLighting.shader");
    if (lighting == nullptr || pool == nullptr)
        return nullptr;
    const int lightClass = LightClassOf(culled);
    const int type = light.GetType();

    if (context.lightBuffer == nullptr)
    {
        context.lightBuffer = TemporaryTexture(0, 0, 0, context.hdr ? kRTFormatARGBHalf : kRTFormatARGB32);
        if (context.lightBuffer == nullptr)
            return nullptr;
        MakeLightBufferActive(context);
        // The value for no light differs: 0 in HDR and 1 otherwise. The small stand-alone buffer
        // in DeferredRenderLightBuffer and the black or white fallback in the final pass follow
        // the same rule and must change with it.
        const float clear[4] = {context.hdr ? 0.0f : 1.0f, context.hdr ? 0.0f : 1.0f, context.hdr ? 0.0f : 1.0f,
                                context.hdr ? 0.0f : 1.0f};
        device.Clear(kGfxClearColor, clear, 1.0f, 0);
    }

    light.SetTypeKeyword();
    SetShadowBuiltinMatrix("_CameraToWorld", camera.GetCameraToWorldMatrix());
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    const Vector3f& position = light.GetWorldPosition();
    const Vector3f direction = light.GetWorldForward();
    const ColorRGBAf colour = GammaToLinearSpaceRGB(light.GetColor(), context.linear);
    // Applied after the colour conversion, so intensity scales the converted colour: intensity 0.5
    // gives a factor of 1, intensity 1 a factor of 2.
    const float scale = light.GetIntensity() * 2.0f;
    Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    if (global != nullptr)
    {
        global->SetVector(Names().color,
                          Vector4f(colour.r * scale, colour.g * scale, colour.b * scale, colour.a * scale));
        const float range = light.GetRange();
        // w is one over the squared range, so squared distance times w reaches 1 at the range:
        // range 10 gives 0.01, and 10 units away 100 * 0.01 = 1. A range of 0 gives 0 instead of a
        // division by zero.
        global->SetVector(Names().position,
                          Vector4f(position.x, position.y, position.z, range > 0.0f ? 1.0f / (range * range) : 0.0f));
        global->SetVector(Names().direction, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    }
    Matrix4x4f lightMatrix = worldToLight;
    if (type == kLightKindDirectional)
    {
        // World position to cookie coordinates: into light space, divided by the cookie size, then
        // moved so that the light's axis falls on 0.5. With size 10, a point 5 units to the side
        // lands at 0.5 + 5 / 10 = 1. A size of 0 sends all points to 0.5.
        Matrix4x4f m;
        m.SetTranslate(Vector3f(0.5f, 0.5f, 0));
        const float inverse = light.GetCookieSize() != 0.0f ? 1.0f / light.GetCookieSize() : 0.0f;
        m.Scale(Vector3f(inverse, inverse, 0));
        m *= worldToLight;
        lightMatrix = m;
    }
    else if (type == kLightKindSpot)
    {
        // Read from right to left: world to light space, halving with a flip, the cone's
        // perspective, then the shift by 0.5. The shift is a matrix too and gets multiplied by w,
        // so it is still 0.5 after the divide. Changing the order breaks the cookie's centring.
        Matrix4x4f m;
        m.SetTranslate(Vector3f(0.5f, 0.5f, 0));
        Matrix4x4f perspective;
        perspective.SetPerspectiveCotan(light.GetSpotCotangent(), 0.0f, light.GetRange());
        m *= perspective;
        Matrix4x4f flip;
        flip.SetScale(Vector3f(-0.5f, -0.5f, 1));
        m *= flip;
        m *= worldToLight;
        lightMatrix = m;
    }
    SetShadowBuiltinMatrix("_LightMatrix0", lightMatrix);
    Texture* cookie = light.GetCookie();
    // The scene's spot cookie stands in for spot lights without their own; other light types go
    // without.
    if (cookie == nullptr && type == kLightKindSpot && GetRenderSettingsPtr() != nullptr)
        cookie = GetRenderSettingsPtr()->GetSpotCookie();
    if (cookie != nullptr)
    {
        // A strongly negative bias favours the sharp mip levels. Cookie coordinates jump between
        // neighbouring pixels at object edges, and the large derivatives there would otherwise
        // pick a blurred level.
        cookie->SetMipBias(-8.0f);
        SetTextureOn(lighting, Names().cookie, cookie);
    }
    SetTextureOn(lighting, Names().attenuation, GetAttenuationTexture());

    // Picks how the light covers the screen; the shader constant, the volume mark and the lighting
    // draws below all follow this one answer.
    DeferredLightShapeState shape = ChooseDeferredLightShapeState(culled, lightClass);
    if (!shape.asQuad && LightShapeMesh(culled) == nullptr)
    {
        // Without its mesh a local light lights its screen rectangle.
        shape.asQuad = true;
        shape.cullFront = false;
        // Marking a volume counts its front and back faces, which a flat quad does not have, so it
        // must be off whenever asQuad is turned on.
        shape.volumeStencilPass = false;
        shape.depthFunc = kFuncAlways;
    }
    // Set once the shape is final, so that the shader and the geometry agree on quad or volume.
    if (global != nullptr)
        global->SetVector(Names().asQuad, Vector4f(shape.asQuad ? 1.0f : 0.0f, 0, 0, 0));

    // Shadows.
    RenderTexture* shadowTexture = nullptr;
    bool collectedMain = false;
    // A light that fails one of these tests is still drawn, but with the shadow keywords off.
    const bool shadowed = culled.shadowed && light.GetShadowType() != 0 && context.shadows != 0 &&
                          !context.receivers.IsEmpty() && context.shadowData != nullptr;
    if (shadowed)
    {
        // A light asking for soft shadows gets hard ones when soft shadows are not available.
        const bool soft = light.GetShadowType() == 2 && SoftShadowsAvailable();
        SetShadowKeywords(type, soft ? 2 : 1, false, soft);
        device.SetViewMatrix(context.loop->worldToCamera);
        // The previous light leaves its stencil test set, which would mask the shadow map's
        // drawing.
        SetStencil(DisabledStencil(), 0);
        ShadowMapResult result;
        RenderTexture* map = ShadowMapRender(*context.shadowData, culled, context.receivers, result);
        if (map != nullptr)
        {
            // x is one minus the strength: strength 0.75 gives 0.25, strength 1 gives 0.
            Vector4f shadowData(1.0f - light.GetShadowStrength(), 0, 0, 0);
            SetShadowBuiltinVector("_LightShadowData", shadowData);
            // A directional light's matrices are set by CollectScreenShadows instead, before its
            // collector runs.
            if (type == kLightKindSpot)
                SetShadowBuiltinMatrix("_World2Shadow", result.worldToShadow[0]);
            if (type == kLightKindDirectional)
            {
                shadowTexture = CollectScreenShadows(context, culled, map, result);
                // Marks the main light's collected texture as one that goes to the caller, so the
                // release at the end passes it over.
                collectedMain = mainLight && shadowTexture != nullptr;
            }
            else
                shadowTexture = map;
        }
        if (shadowTexture != nullptr)
        {
            // The four offsets are half a texel towards each corner, taken from the size of the
            // texture the light will sample: a width of 1024 gives about 0.00049.
            const float w = float(shadowTexture->GetWidth());
            const float h = float(shadowTexture->GetHeight());
            SetShadowBuiltinVector("_ShadowOffsets0", Vector4f(-0.5f / w, -0.5f / h, 0, 0));
            SetShadowBuiltinVector("_ShadowOffsets1", Vector4f(0.5f / w, -0.5f / h, 0, 0));
            SetShadowBuiltinVector("_ShadowOffsets2", Vector4f(-0.5f / w, 0.5f / h, 0, 0));
            SetShadowBuiltinVector("_ShadowOffsets3", Vector4f(0.5f / w, 0.5f / h, 0, 0));
            SetTextureOn(lighting, Names().shadowMap, shadowTexture);
        }
        else
            SetShadowsOffKeywords();
        // Rendering and collecting shadows moved the target and the matrices away, so both are put
        // back before the light is drawn.
        MakeLightBufferActive(context);
        device.SetViewMatrix(context.loop->worldToCamera);
        device.SetProjectionMatrix(camera.GetProjectionMatrix());
    }
    else
        SetShadowsOffKeywords();

    Shader* shader = lighting->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // The stencil bits of the layers this light leaves out. They join the read mask below but not
    // the reference, so a pixel with one of these bits set fails the test.
    const uint32_t layerBits = DeferredLightLayerBits(*context.layers, uint32_t(culled.cullingMask));
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);

    // Turns true just when the marking draw has really been made. If its pass cannot be set, the
    // lighting draw must not ask for the 0x10 mark, as no pixel would have it.
    bool volumePass = false;
    if (shape.volumeStencilPass)
    {
        if (const ChannelBindings* channels = lighting->SetPass(0, subShader))
        {
            // After SetPass, so that the material's own states do not replace these.
            SetColorWrites(false);
            // Both faces are drawn and the 0x10 bit flips where a face lies behind the scene. A
            // surface inside the volume hides the back face alone, one flip, and stays marked; a
            // surface in front hides both, two flips, and ends clear; a surface behind the volume
            // hides neither.
            SetCullAndDepth(kCullOff, kFuncLEqual, false);
            SetStencil(StencilState(0xFF, 0x10, layerBits != 0 ? kFuncNotEqual : kFuncAlways, kStencilOpKeep,
                                    kStencilOpKeep, kStencilOpInvert),
                       int(layerBits | 0xC0));
            DrawLightShape(culled, false, camera, *channels);
            // The draw passes below set their own blending and colour writes.
            volumePass = true;
        }
    }

    // One lighting draw: a pixel is lit when its stencil value under readMask equals reference.
    struct LightPass
    {
        int reference;
        uint32_t readMask;
    };
    // With a light that leaves out a layer on bit 3 (0x08), class 0 compares 0x80 under mask 0x88:
    // pixels 0x80 and 0xC0 are lit, 0x88 is not. Without dual lightmaps other classes also need
    // 0x40.
    LightPass passes[2];
    int passCount = 0;
    if (lightClass == 0)
        passes[passCount++] = {0x80, 0x80u | layerBits};
    else if (!context.dual)
        passes[passCount++] = {0xC0, 0xC0u | layerBits};
    else
    {
        passes[passCount++] = {0xC0, 0xC0u | layerBits};
        // Takes the pixels the first draw skipped, those with 0x40 clear, provided 0x20 is clear
        // too: 0x80 is lit here, 0xC0 in the first draw, 0xA0 in neither. No pixel is lit twice.
        passes[passCount++] = {0x80, 0xE0u | layerBits};
    }
    const Vector4f& fade = context.fade;
    for (int i = 0; i < passCount; ++i)
    {
        // The fade's z and w go to the shadow data in a plain pass, and to the lightmap fade in
        // the second draw under dual lightmaps, with zeros in the other vector. Both vectors are
        // set before SetPass in each round, as the second draw needs other values.
        const bool plain = i == 0 || lightClass == 0;
        SetShadowBuiltinVector("ardyn_LightmapFade", plain ? Vector4f(fade.x, fade.y, 0, 0) : fade);
        SetShadowBuiltinVector("_LightShadowData", plain ? Vector4f(1.0f - light.GetShadowStrength(), fade.y,
                                                                    fade.z, fade.w)
                                                         : Vector4f(1.0f - light.GetShadowStrength(), fade.y, 0, 0));
        // HDR uses the shader's second pass when there is one and pass 0 otherwise.
        const int pass = shader != nullptr && shader->GetRuntimeShader() != nullptr &&
                                 shader->GetRuntimeShader()->GetSubShader(subShader).GetPassCount() >= 2 && context.hdr
                             ? 1
                             : 0;
        const ChannelBindings* channels = lighting->SetPass(pass, subShader);
        if (channels == nullptr)
            continue;
        int reference = passes[i].reference;
        uint32_t readMask = passes[i].readMask;
        if (volumePass)
        {
            // Lights marked pixels alone and zeroes the mark whatever the outcome of the tests, so
            // the next light starts with 0x10 clear. This works since a marked light has a single
            // draw; a second one would find the marks gone.
            reference |= 0x10;
            readMask |= 0x10;
            SetStencil(StencilState(uint8_t(readMask), 0x10, kFuncEqual, kStencilOpZero, kStencilOpZero,
                                    kStencilOpZero),
                       reference);
        }
        else
            SetStencil(StencilState(uint8_t(readMask), 0xFF, kFuncEqual, kStencilOpKeep, kStencilOpKeep,
                                    kStencilOpKeep),
                       reference);
        // Matches ChooseDeferredLightShapeState: no culling for a quad, back faces when the volume
        // cuts the near plane, front faces otherwise. Depth is tested and not written, so the base
        // pass's depth stays as it was for later lights.
        SetCullAndDepth(shape.asQuad ? kCullOff : shape.cullFront ? kCullFront : kCullBack, shape.depthFunc, false);
        DrawLightShape(culled, shape.asQuad, camera, *channels);
    }

    // Covers point and spot maps and the collected texture of directional lights other than the
    // main one.
    if (shadowTexture != nullptr && !collectedMain)
        pool->ReleaseTemporary(shadowTexture);
    return collectedMain ? shadowTexture : nullptr;
}

// Every on-screen light (the main light last) into the light buffer.
RenderTexture* DeferredRenderLightBuffer(LightBufferContext& context, const CulledLightSet* lights)
{
    GfxDevice& device = GetGfxDevice();
    // Gives flat receivers a thickness: a ground plane with y from 0 to 0 becomes -0.01 to 0.01.
    context.receivers.m_Min -= Vector3f(0.01f, 0.01f, 0.01f);
    context.receivers.m_Max += Vector3f(0.01f, 0.01f, 0.01f);
    if (GetGpuCaps().hasDepthTexture && context.depthTexture != nullptr)
        context.depthTexture->SetGlobalShaderProperty(FastPropertyName("_CameraDepthTexture").index);
    if (context.normals != nullptr)
        context.normals->SetGlobalShaderProperty(FastPropertyName("_CameraNormalsTexture").index);
    SetStencil(DisabledStencil(), 0);
    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);

    RenderTexture* collected = nullptr;
    if (lights != nullptr)
    {
        // When hasMainLight is set the main light sits at index 0, so the loop starts at 1 and the
        // light is drawn after it.
        const size_t first = lights->hasMainLight ? 1 : 0;
        for (size_t i = first; i < lights->lights.size(); ++i)
            if (lights->lights[i].onScreen && lights->lights[i].light != nullptr)
                DeferredRenderLight(context, lights->lights[i], false);
        if (lights->hasMainLight && lights->lights[0].light != nullptr)
        {
            collected = DeferredRenderLight(context, lights->lights[0], true);
            // The collected texture is read after this function, so it goes on the loop's list
            // instead of straight back to the pool.
            if (collected != nullptr)
                AddRenderLoopTemporaryTexture(*context.loop, collected->GetInstanceID());
        }
    }
    // Keeps the last light's shadow variants out of the final pass.
    SetShadowsOffKeywords();
    // Replaces what the last light pass left with the value for the final pass: the full fade for
    // dual lightmaps, else z and w of 1.
    SetShadowBuiltinVector("ardyn_LightmapFade",
                           context.dual ? context.fade : Vector4f(context.fade.x, context.fade.y, 1, 1));
    SetStencil(DisabledStencil(), 0);
    // No light made a buffer, so a small one filled with the no-light value takes its place and
    // the final pass needs no special case.
    if (context.lightBuffer == nullptr)
    {
        context.lightBuffer = TemporaryTexture(16, 16, 0, kRTFormatARGB32);
        if (context.lightBuffer != nullptr)
        {
            RenderTexture::SetActive(context.lightBuffer);
            const float value = context.hdr ? 0.0f : 1.0f;
            const float clear[4] = {value, value, value, value};
            device.Clear(kGfxClearColor, clear, 1.0f, 0);
        }
    }
    RestoreDeviceMatrices(saved);
    return collected;
}

// What two neighbouring static-batched objects must share to be drawn together.
// DeferredLightingLoop compares it with the previous object's key alone, so batching depends on
// the sort order.
struct BatchKey
{
    uint32_t nodeFlags = 0;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    float lodFade[2] = {0, 0};
    uint32_t properties = 0;
    int lightmapIndex = -1;
    Vector4f tiling;
};
} // namespace

// Gives stencil bits 3 down to 0 to the layers that at least one light leaves out, from the lowest
// layer up. If lights leave out layers 5 and 8, layer 5 gets bit 3 and layer 8 bit 2. A fifth such
// layer is counted but keeps -1, as do the layers all lights include.
void BuildDeferredLayerStencilTable(uint32_t combinedCullingMask, DeferredLayerStencilTable& out)
{
    out.excludedMask = ~combinedCullingMask;
    out.count = 0;
    int next = 3;
    for (int layer = 0; layer < 32; ++layer)
    {
        out.bits[layer] = -1;
        if ((out.excludedMask & (1u << layer)) == 0)
            continue;
        ++out.count;
        if (next >= 0)
            out.bits[layer] = next--;
    }
}

// If layer 8 has bit 2, a light without layer 8 gets 0x04. Layers without a bit add nothing. The
// table must be the one the objects were drawn with.
uint32_t DeferredLightLayerBits(const DeferredLayerStencilTable& table, uint32_t cullingMask)
{
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && table.bits[layer] >= 0)
            bits |= 1u << table.bits[layer];
    return bits;
}

// The reference value the base pass writes for an object. The layer adds its bit when the table
// gave it one, so that DeferredLightLayerBits can pick the same bit out again.
uint32_t DeferredObjectStencil(const DeferredLayerStencilTable& table, int layer, bool realtimeOnly,
                               bool beyondShadows)
{
    uint32_t value = kDeferredStencilDrawn;
    if (realtimeOnly)
        value |= kDeferredStencilRealtimeOnly;
    if (beyondShadows)
        value |= kDeferredStencilBeyondShadows;
    // The mask keeps the index within the table's 32 entries.
    const int bit = table.bits[layer & 31];
    if (bit >= 0)
        value |= 1u << bit;
    return value;
}

// Chooses between a screen quad, the volume's front faces and its back faces, according to which
// clip planes the light's volume crosses.
DeferredLightShapeState ChooseDeferredLightShapeState(const CulledLight& light, int lightClass)
{
    DeferredLightShapeState state;
    const bool local = light.type == kLightKindSpot || light.type == kLightKindPoint;
    // A volume cut by both planes has holes in its front and its back faces, so neither side
    // covers all the pixels; its screen rectangle does.
    state.asQuad = !local || (light.intersectsNear && light.intersectsFar);
    // The near plane would clip away front faces, so back faces are drawn, and the Greater test
    // below keeps pixels whose surface lies in front of them.
    state.cullFront = local && light.intersectsNear && !light.intersectsFar;
    // A quad lies on the near plane, in front of everything drawn: the
    // stencil alone picks the pixels it lights.
    state.depthFunc = state.asQuad ? kFuncAlways : state.cullFront ? kFuncGreater : kFuncLEqual;
    // Marking counts both faces, so neither may be clipped by a plane. Class 0 is required because
    // its single lighting draw may erase the marks.
    state.volumeStencilPass = local && lightClass == 0 && !light.intersectsNear && !light.intersectsFar;
    return state;
}

namespace
{
// The base pass binds no lightmaps, so lightmap index and tiling count in the final pass alone.
// Tiling is compared exactly, since each batch has a single value bound.
bool SameBatch(const BatchKey& a, const BatchKey& b, bool finalPass)
{
    if (a.nodeFlags != b.nodeFlags || a.material != b.material || a.shader != b.shader || a.subShader != b.subShader ||
        a.properties != b.properties)
        return false;
    if (std::fabs(a.lodFade[0] - b.lodFade[0]) >= 1e-6f)
        return false;
    if (!finalPass)
        return std::fabs(a.lodFade[1] - b.lodFade[1]) < 0.0625f;
    return a.lightmapIndex == b.lightmapIndex && a.tiling.x == b.tiling.x && a.tiling.y == b.tiling.y &&
           a.tiling.z == b.tiling.z && a.tiling.w == b.tiling.w && std::fabs(a.lodFade[1] - b.lodFade[1]) < 1e-6f;
}

BatchKey KeyOf(const RenderObjectData& object, int subShader)
{
    BatchKey key;
    const BaseRenderer& renderer = *object.visibleNode->renderer;
    key.nodeFlags = object.visibleNode->lodFade;
    key.material = object.material;
    key.shader = object.shader;
    key.subShader = subShader;
    key.properties = renderer.GetCustomPropertiesHash();
    key.lightmapIndex = object.lightmapIndex;
    // Static-batched objects use scale 1 and offset 0, so that different renderers in a batch
    // compare equal. The final pass binds the lightmaps with this same value.
    key.tiling = object.staticBatchIndex != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
    return key;
}

// Realtime-only pixels: not lightmapped, or lit by probes outside the dual
// lightmaps.
bool RealtimeOnly(const BaseRenderer& renderer, bool dual)
{
    if (!renderer.UsesLightmap())
        return true;
    // The tests before the cast settle the cases where probes play no part. What is left is a
    // lightmapped object under single lightmaps with probes present, and its own probe setting
    // decides.
    if (renderer.GetRendererType() == kRendererMeshIntermediate || dual || !HasLightProbes())
        return false;
    const Renderer* component = dynamic_cast<const Renderer*>(&renderer);
    return component != nullptr && component->GetUseLightProbes();
}
// The forward objects' depth joins the depth the lights and the main
// light's screen shadows read, when the camera asks for a depth texture
// (all of them) or its main light is a shadowed directional light (those
// that receive shadows and draw forward): into the depth texture made
// here, else into the base pass's depth surface.
void RenderForwardObjectsDepth(Camera& camera, const RenderObjectDataContainer& forwardObjects,
                               const CulledLightSet* lights, RenderTexture* depthTexture, RenderTexture* normals,
                               RenderSurfaceHandle depthSurface, const Matrix4x4f& worldToCamera)
{
    if (!GetGpuCaps().hasDepthTexture || forwardObjects.empty())
        return;
    const bool asksDepth = (camera.GetDepthTextureMode() & 1) != 0;
    const Light* main = lights != nullptr && lights->hasMainLight && !lights->lights.empty()
                            ? lights->lights[0].light
                            : nullptr;
    const bool shadowedSun = main != nullptr && main->GetType() == kLightKindDirectional && main->GetShadowType() != 0;
    if (!asksDepth && !shadowedSun)
        return;
    // Filled with copies, so the forward list itself keeps its contents and order for later
    // drawing.
    RenderObjectDataContainer drawn;
    for (const RenderObjectData& object : forwardObjects)
    {
        if (!asksDepth)
        {
            const Quorvane::RuntimeShader* form = object.shaderForm;
            if (object.visibleNode == nullptr || object.visibleNode->renderer == nullptr ||
                !object.visibleNode->renderer->GetReceiveShadows() || form == nullptr ||
                form->GetSubShaderForPath(Quorvane::kRenderPathForward) < 0)
                continue;
        }
        drawn.push_back(object);
    }
    if (drawn.empty())
        return;
    if (depthTexture != nullptr)
        RenderTexture::SetActive(depthTexture);
    else
    {
        // No separate depth texture was made, so the depth goes to the base pass's surface, with
        // the normals texture bound again as its colour target.
        const RenderSurfaceHandle color = normals->GetColorSurfaceHandle();
        RenderTexture::SetActiveTargets(1, &color, depthSurface, normals, 0, -1, 0);
    }
    // The base pass's stencil classes stay as they are.
    SetStencil(DisabledStencil(), 0);
    RenderObjectsWithDepthShader(drawn, worldToCamera);
}
} // namespace

void DeferredLightingLoop(RenderLoop& loop, RenderObjectDataContainer& objects,
                          RenderObjectDataContainer& forwardObjects, const CulledLightSet* lights, bool linear,
                          DeferredOutputs& out)
{
    // Reset first, so that an early return leaves default outputs and not those of an earlier
    // call.
    out = DeferredOutputs();
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    const CullOutput* results = loop.cullResults;
    if (pool == nullptr || results == nullptr)
        return;
    const ShadowCullData& shadowData = results->shadowCullData;
    const bool dual = DualLightmaps();
    const bool hdr = camera.GetUsingHDR();

    // Objects with equal rank keep their order. All later walks rely on this order, since batches
    // form between neighbours.
    std::stable_sort(objects.begin(), objects.end(), DeferredBaseSort);

    Vector4f fade, fadeCentre;
    ComputeShadowFadeParams(camera, 1.0f, fade, fadeCentre);
    SetShadowBuiltinVector("ardyn_LightmapFade", fade);
    SetShadowBuiltinVector("ardyn_ShadowFadeCenterAndType", fadeCentre);
    const ColorRGBAf ambient = GammaToLinearSpaceRGB(GetRenderSettingsAmbient(), linear);
    SetShadowBuiltinVector("ardyn_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    // A layer keeps its bit if all lights include it. With no lights the mask stays full, and no
    // layer needs a stencil bit.
    uint32_t combinedMask = ~0u;
    if (SceneLightList* list = GetSceneLightList())
        for (Light* light = list->GetFirst(); light != nullptr; light = list->GetNext(*light))
            combinedMask &= uint32_t(light->GetCullingMask());
    DeferredLayerStencilTable layers;
    BuildDeferredLayerStencilTable(combinedMask, layers);
    // Until the light buffer is done this loop alone sets the stencil.
    SetPassStencilAllowed(false);

    // Base pass: normals, depth and the stencil classes.
    RenderTexture* target = FindRenderTexture(camera.GetCurrentTargetTextureID());
    const RenderSurfaceHandle depthSurface =
        target != nullptr ? target->GetDepthSurfaceHandle() : device.GetBackBufferDepthSurface();
    RenderTexture* normals = TemporaryTexture(0, 0, 0, kRTFormatARGB32);
    if (normals == nullptr)
    {
        // Pass stencil states were blocked above and must be allowed again before leaving, or
        // later drawing would go on without them.
        SetPassStencilAllowed(true);
        return;
    }
    normals->SetFilterMode(kTexFilterNearest);
    AddRenderLoopTemporaryTexture(loop, normals->GetInstanceID());
    const RenderSurfaceHandle normalsColor = normals->GetColorSurfaceHandle();
    RenderTexture::SetActiveTargets(1, &normalsColor, depthSurface, normals, 0, -1, 0);
    const float black[4] = {0, 0, 0, 0};
    // Clear flags of 4 keep the depth and stencil already in the surface; other values clear them
    // along with the colour.
    device.Clear(camera.GetClearFlags() == 4 ? kGfxClearColor : kGfxClearAll, black, 1.0f, 0);
    device.SetViewMatrix(loop.worldToCamera);
    // Write mask 0xEF leaves bit 0x10 to the light volumes. The class is written where the depth
    // test passes, so each pixel ends with the class of the object seen there.
    DeviceStencilState* baseStencil =
        StencilState(0xFF, 0xEF, kFuncAlways, kStencilOpReplace, kStencilOpKeep, kStencilOpKeep);

    LoopMaterials& materials = GetLoopMaterials();
    MinMaxAABB receivers;
    RendererBatcher batcher;
    BatchKey previous;
    bool hasPrevious = false;
    int lastPass = -1;
    int lastReference = -1;
    const ChannelBindings* channels = nullptr;
    for (RenderObjectData& object : objects)
    {
        if (object.visibleNode == nullptr || object.visibleNode->renderer == nullptr)
            continue;
        VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const AABB& bounds = node.worldAABB;
        // Distance of the box's centre along the shadow camera's view direction; reach is half the
        // box's size along that direction.
        const float depth = Dot(shadowData.forward, bounds.m_Center - shadowData.position);
        const float reach = std::fabs(shadowData.forward.x) * bounds.m_Extent.x +
                            std::fabs(shadowData.forward.y) * bounds.m_Extent.y +
                            std::fabs(shadowData.forward.z) * bounds.m_Extent.z;
        // Beyond means that even the nearest point of the box lies past the shadow distance. With
        // distance 50 and reach 3, a centre at 55 is beyond (52) and one at 52 is not (49).
        const bool beyond = depth - reach > shadowData.shadowDistance;
        const int subShader = DeferredSubShader(object);
        if (subShader < 0)
        {
            // Forward objects can receive the main light's shadows too, so they count for the
            // receivers' box although they are not drawn here.
            if (!beyond && renderer.GetReceiveShadows())
            {
                const MinMaxAABB box(bounds);
                receivers.Encapsulate(box.m_Min);
                receivers.Encapsulate(box.m_Max);
            }
            forwardObjects.push_back(object);
            continue;
        }
        const BatchKey key = KeyOf(object, subShader);
        // Objects with static batch index 0 are never joined to their predecessor. A new batch
        // resets lastPass, so its first object sets the pass again with its own properties.
        if (!hasPrevious || object.staticBatchIndex == 0 || !SameBatch(previous, key, false))
        {
            batcher.Flush();
            lastPass = -1;
        }
        previous = key;
        hasPrevious = true;
        ApplyLODFade(0.0f, 0.0f);
        // Comes before the pass is set, so that the object's own values are in place by then.
        renderer.ApplyCustomPropertiesToMaterial();
        const Quorvane::SubShader& sub = object.shaderForm->GetSubShader(subShader);
        const uint32_t reference =
            DeferredObjectStencil(layers, renderer.GetLayer(), RealtimeOnly(renderer, dual), beyond);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != Quorvane::kLightModePrepassBase || object.material == nullptr)
                continue;
            // The pass is also set again while at most one object has been collected. A change of
            // pass or stencil value must flush first, or the objects collected so far would be
            // drawn with the new state.
            if (p != lastPass || int(reference) != lastReference || batcher.GetCollectedCount() <= 1)
            {
                if (p != lastPass || int(reference) != lastReference)
                    batcher.Flush();
                SetStencil(baseStencil, int(reference));
                channels = materials.SetPassWithShader(*object.material, p, object.shader, subShader);
                lastPass = p;
                lastReference = int(reference);
            }
            if (!renderer.GetReceiveShadows() || beyond)
            {
            }
            else
            {
                // A surface that takes no shadows or lies past the shadow distance stays out of
                // the box handed to ShadowMapRender.
                const MinMaxAABB box(bounds);
                receivers.Encapsulate(box.m_Min);
                receivers.Encapsulate(box.m_Max);
            }
            if (channels != nullptr)
                batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
        }
    }
    // Draws what the last batch still holds; the steps below read this depth.
    batcher.Flush();

    // The depth the lights read: on the OpenGL ES 2.0 device the deferred
    // objects drawn again into a depth texture, on the 3.0 device a copy of
    // the depth buffer; elsewhere the current target's own.
    RenderTexture* depthTexture = target;
    // Each object is drawn singly with its own matrix here, through the same subshader and base
    // passes as above, so that both depths agree.
    if (device.GetRenderer() == kGfxRendererOpenGLES20)
    {
        RenderTexture* depth = TemporaryTexture(0, 0, 2, kRTFormatDepth);
        if (depth != nullptr)
        {
            depth->SetFilterMode(kTexFilterNearest);
            AddRenderLoopTemporaryTexture(loop, depth->GetInstanceID());
            RenderTexture::SetActive(depth);
            device.Clear(kGfxClearAll, black, 1.0f, 0);
            device.SetViewMatrix(loop.worldToCamera);
            for (RenderObjectData& object : objects)
            {
                const int subShader = DeferredSubShader(object);
                if (subShader < 0 || object.visibleNode == nullptr || object.material == nullptr)
                    continue;
                const Quorvane::SubShader& sub = object.shaderForm->GetSubShader(subShader);
                for (int p = 0; p < sub.GetPassCount(); ++p)
                {
                    if (sub.GetPass(p)->GetLightMode() != Quorvane::kLightModePrepassBase)
                        continue;
                    if (const ChannelBindings* pass =
                            materials.SetPassWithShader(*object.material, p, object.shader, subShader))
                    {
                        device.SetWorldMatrixAndFlags(object.visibleNode->worldMatrix,
                                                      unsigned(object.visibleNode->transformType));
                        object.visibleNode->renderer->Render(object.subsetIndex, *pass);
                    }
                }
            }
            depthTexture = depth;
            out.depthTextureMadeHere = true;
        }
    }
    // The place matters: after the 2.0 branch, whose new depth texture it draws into, and before
    // the 3.0 branch, whose copy must already contain the forward objects' depth.
    RenderForwardObjectsDepth(camera, forwardObjects, lights, out.depthTextureMadeHere ? depthTexture : nullptr,
                              normals, depthSurface, loop.worldToCamera);
    if (device.GetRenderer() == kGfxRendererOpenGLES30)
    {
        RenderTexture* copy = TemporaryTexture(0, 0, 2, kRTFormatDepth);
        if (copy != nullptr)
        {
            copy->SetFilterMode(kTexFilterNearest);
            AddRenderLoopTemporaryTexture(loop, copy->GetInstanceID());
            device.ResolveDepthIntoTexture(copy->GetColorSurfaceHandle(), copy->GetDepthSurfaceHandle());
            depthTexture = copy;
            out.depthTextureMadeHere = true;
        }
    }
    out.depthTexture = out.depthTextureMadeHere ? depthTexture : normals;

    LightBufferContext context;
    context.loop = &loop;
    context.shadowData = &shadowData;
    context.layers = &layers;
    context.fade = fade;
    context.receivers = receivers;
    context.normals = normals;
    // May be the camera's target, and null when that is the back buffer; the light buffer code
    // then leaves the global depth texture alone.
    context.depthTexture = depthTexture;
    context.depthSurface = depthSurface;
    context.hdr = hdr;
    context.linear = linear;
    context.dual = dual;
    context.shadows = QualityShadows();
    // Drawn after all depth is in place. The stencil classes are needed up to here, and pass
    // stencil states are allowed again right after.
    out.screenShadows = DeferredRenderLightBuffer(context, lights);
    SetPassStencilAllowed(true);
    RenderTexture* lightBuffer = context.lightBuffer;
    out.lightBuffer = lightBuffer;

    // Final pass: the objects again, reading the light buffer.
    RenderTexture::SetActive(target);
    camera.Clear(true);
    device.SetViewMatrix(loop.worldToCamera);
    // Without a light buffer the final pass reads a plain black or white texture, the same
    // no-light values the buffer is cleared to.
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalShaderProperty(FastPropertyName("_LightBuffer").index);
    else if (Texture2D* fallback = hdr ? GetBlackTexture() : GetWhiteTexture())
        if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
            global->SetTexture(FastPropertyName("_LightBuffer"), fallback);
    // Tells the final pass's shaders which kind of light buffer they read, so it must agree with
    // the hdr value given to the lights. Both cases set it, as the keyword is global and outlasts
    // this camera.
    static const int hdrKeyword = GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON");
    if (hdr)
        GlobalShaderKeywords.Enable(hdrKeyword);
    else
        GlobalShaderKeywords.Disable(hdrKeyword);
    LightProbes* probes = GetLightProbes();
    // The tracking variables still describe the base pass and must not carry over into this walk.
    hasPrevious = false;
    lastPass = -1;
    for (RenderObjectData& object : objects)
    {
        const int subShader = DeferredSubShader(object);
        if (subShader < 0 || object.visibleNode == nullptr || object.material == nullptr)
            continue;
        VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const BatchKey key = KeyOf(object, subShader);
        // The stricter comparison with lightmap index and tiling applies here, because one binding
        // serves the whole batch.
        if (!hasPrevious || object.staticBatchIndex == 0 || !SameBatch(previous, key, true))
        {
            batcher.Flush();
            lastPass = -1;
        }
        previous = key;
        hasPrevious = true;
        renderer.ApplyCustomPropertiesToMaterial();
        const Quorvane::SubShader& sub = object.shaderForm->GetSubShader(subShader);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != Quorvane::kLightModePrepassFinal)
                continue;
            if (p != lastPass)
                batcher.Flush();
            if (p != lastPass || batcher.GetCollectedCount() <= 1)
            {
                // Lightmaps and probe constants have to be bound before SetPassWithShader, and a
                // new batch gets here again because lastPass was reset.
                BindObjectLightmaps(GetLightmapSettingsPtr(), object.lightmapIndex, key.tiling, false);
                // Starts at zero, so an object without probes is left with the ambient light
                // alone.
                float sh[27] = {};
                if (probes != nullptr && HasLightProbes() && renderer.GetRendererType() != kRendererMeshIntermediate)
                    if (const Renderer* component = dynamic_cast<const Renderer*>(&renderer))
                        if (component->GetUseLightProbes())
                        {
                            int cell = -1, steps = 0;
                            float weights[4];
                            GetInterpolatedLightProbe(probes, component->GetLightProbeSamplePosition(node.worldAABB),
                                                      &renderer, sh, cell, weights, steps);
                        }
                // The first three entries are one coefficient each for red, green and blue.
                // Ambient is added to what the probes gave and does not replace it: a red of 0.5
                // adds about 1.77.
                sh[0] += ambient.r * 3.5449078f;
                sh[1] += ambient.g * 3.5449078f;
                sh[2] += ambient.b * 3.5449078f;
                SetSHConstants(sh);
                channels = materials.SetPassWithShader(*object.material, p, object.shader, subShader);
                lastPass = p;
            }
            if (channels != nullptr)
                batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
        }
    }
    batcher.Flush();
    // The final pass has finished reading the buffer, so it joins the other textures on the loop's
    // list.
    if (lightBuffer != nullptr)
        AddRenderLoopTemporaryTexture(loop, lightBuffer->GetInstanceID());

    // The depth-normals texture when the camera asks for it.
    if ((camera.GetDepthTextureMode() & 2) != 0)
        if (Material* combine = HiddenMaterial(gCombineMaterialID, "Internal-CombineDepthNormals.shader"))
        {
            RenderTexture* combined = TemporaryTexture(0, 0, 0, kRTFormatARGB32);
            if (combined != nullptr)
            {
                combined->SetFilterMode(kTexFilterNearest);
                AddRenderLoopTemporaryTexture(loop, combined->GetInstanceID());
                RenderTexture::SetActive(combined);
                const float clear[4] = {0.5f, 0.5f, 1, 1};
                device.Clear(kGfxClearColor, clear, 1.0f, 0);
                // The combine turns the base pass's world normals into the
                // camera's space.
                SetShadowBuiltinMatrix("_CameraToWorld", camera.GetCameraToWorldMatrix());
                Shader* shader = combine->GetShader();
                SavedDeviceMatrices saved;
                // The quad needs its own projection and an identity world matrix; the saved
                // matrices are put back for whatever draws next.
                SaveDeviceMatrices(saved);
                SetUnitOrthoProjection(-1.0f, 100.0f, true);
                Matrix4x4f identity;
                identity.SetIdentity();
                device.SetWorldMatrix(identity);
                if (combine->SetPass(0, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0) != nullptr)
                    DrawFullScreenQuad(false);
                RestoreDeviceMatrices(saved);
                // Published even if the pass could not be set, in which case it holds the clear
                // colour.
                combined->SetGlobalShaderProperty(FastPropertyName("_CameraDepthNormalsTexture").index);
                out.depthNormalsTexture = combined;
                // The combine changed the active target, so the camera's own is made active again
                // for the drawing that follows.
                RenderTexture::SetActive(target);
            }
        }
    device.SetViewMatrix(loop.worldToCamera);
}

// Destroys the cached materials that still exist and sets their IDs to 0, so the next
// HiddenMaterial call builds new ones. Calling it twice, or before any material was made, does
// nothing more.
void ReleaseDeferredLightingMaterials()
{
    for (int* id : {&gLightingMaterialID, &gCollectorMaterialID, &gCombineMaterialID})
    {
        if (Object* material = *id != 0 ? FindObjectForInstanceID(*id) : nullptr)
            DestroyObjectImmediate(material);
        *id = 0;
    }
}
