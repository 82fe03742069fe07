/*
 * Fades each flare in and out per camera and draws the visible ones as quads in camera space. A
 * light's handle is an index into the record array, and each camera's visibility list runs
 * parallel to that array, so both must grow together. RenderCameraFlares leads to RenderFlares,
 * which first updates visibility and then has DrawFlare fill a vertex chunk for each visible
 * record. A flare shows only if its camera was added by an enlisted flare layer and its asset data
 * was handed over under the flare ID.
 */
#include "Runtime/Camera/LensFlares.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
FlareManager* gFlareManager = nullptr;

const uint32_t kFlareVertexChannels =
    1u << kShaderChannelVertex | 1u << kShaderChannelColor | 1u << kShaderChannelTexCoord0;
const float kDirectionalRayLength = 10000.0f;

// DrawFlare writes this struct straight into the mapped chunk, so its fields must keep the order
// and sizes of the channels above: 12 bytes of position, 4 of colour and 8 of texture coordinates.
struct FlareVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24, "the dynamic buffer's layout for channels 0, 2 and 3");

// Rounds to nearest, so 0.5 becomes 128. The clamp matters because a brightness above 1 can push a
// colour out of range.
uint8_t ToByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ColorRGBAf Scaled(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}

ColorRGBA32 Pack(const ColorRGBAf& c)
{
    return ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

// Remembers the material by instance ID rather than by pointer, so one destroyed elsewhere is
// noticed and made again. While the mapper or the shader is unavailable it returns null and the
// next call tries again.
Material* FindOrMakeMaterial(int& materialID, const char* shaderName)
{
    if (Object* object = materialID != 0 ? FindObjectForInstanceID(materialID) : nullptr)
        return static_cast<Material*>(object);
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, 13);
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
} // namespace

// Rows count from the top of the texture; DrawFlare flips v when it writes the corners.
void FlareImageRect(int layout, int i, float hx, float hy, float out[4])
{
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    auto cell = [&](float originU, float originV, float width, float height, int column, int row)
    {
        u0 = originU + column * width;
        v0 = originV + row * height;
        u1 = u0 + width;
        v1 = v0 + height;
    };
    // One image fills the upper half and a 2 by 2 grid the lower. Image 3 lands in column 0, row
    // 1: u 0 to 0.5, v 0.75 to 1.
    if (layout == 0)
    {
        if (i == 0)
            cell(0, 0, 1, 0.5f, 0, 0);
        else
            cell(0, 0.5f, 0.5f, 0.25f, (i - 1) & 1, (i - 1) >> 1);
    }
    else if (layout == 1)
    {
        // One large image on top, two medium ones at the lower left, and small ones in two columns
        // at the lower right. Image 6 is column 1, row 1 of the small ones: u 0.75 to 1, v 0.625
        // to 0.75.
        if (i == 0)
            cell(0, 0, 1, 0.5f, 0, 0);
        else if (i == 1)
            cell(0, 0.5f, 0.5f, 0.25f, 0, 0);
        else if (i == 2)
            cell(0, 0.75f, 0.5f, 0.25f, 0, 0);
        else
            cell(0.5f, 0.5f, 0.25f, 0.125f, (i - 3) & 1, (i - 3) >> 1);
    }
    else
    {
        // Other layouts are even grids of layout - 1 cells a side, so layout 3 is 2 by 2 and its
        // image 3 is the last cell.
        const int n = layout - 1;
        cell(0, 0, 1.0f / n, 1.0f / n, i % n, i / n);
    }
    // The inset keeps texture filtering from blending in texels of the neighbouring image.
    out[0] = u0 + hx;
    out[1] = v0 + hy;
    out[2] = u1 - hx;
    out[3] = v1 - hy;
}

FlareManager::FlareManager() {}

FlareManager::~FlareManager()
{
    if (Object* material = m_MaterialID != 0 ? FindObjectForInstanceID(m_MaterialID) : nullptr)
        DestroyObjectImmediate(material);
}

// The array never shrinks, so handles of other flares stay valid.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used)
            continue;
        m_Flares[i] = FlareRecord();
        // Without this reset the new flare would start with the visibility left by the slot's
        // former owner. Every list is as long as m_Flares, so i is in range.
        for (auto& camera : m_Visibility)
            camera.second[i] = 0.0f;
        return int(i);
    }
    m_Flares.emplace_back();
    for (auto& camera : m_Visibility)
        camera.second.push_back(0.0f);
    return int(m_Flares.size()) - 1;
}

// Does not touch the used flag, so updating a removed handle does not bring the flare back.
void FlareManager::UpdateFlare(int handle, int flareID, const Vector3f& positionOrDirection, bool directional,
                               float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask,
                               uint32_t ignoreLayers)
{
    if (handle < 0 || handle >= GetRecordCount())
        return;
    FlareRecord& record = m_Flares[size_t(handle)];
    record.flareID = flareID;
    record.position = positionOrDirection;
    record.directional = directional;
    record.brightness = brightness;
    record.color = color;
    record.fadeSpeed = fadeSpeed;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
}

// Only marks the slot free. The holder must forget the handle, because AddFlare may give the same
// number to another light.
void FlareManager::RemoveFlare(int handle)
{
    if (handle >= 0 && handle < GetRecordCount())
        m_Flares[size_t(handle)].used = false;
}

// Adding a camera that is already known restarts all of its fades from 0.
void FlareManager::AddCamera(Camera& camera)
{
    m_Visibility[camera.GetInstanceID()].assign(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Visibility.erase(camera.GetInstanceID());
}

// Keeps a copy, so later edits to the caller's asset have no effect until it is set again. The
// half texel values are copied too: leave them at -1 when the texture changes, or DrawFlare will
// use the old ones.
void FlareManager::SetFlareAsset(int instanceID, const FlareAsset* asset)
{
    if (asset == nullptr)
        m_Assets.erase(instanceID);
    else
        m_Assets[instanceID] = *asset;
}

float FlareManager::GetVisibility(const Camera& camera, int handle) const
{
    auto found = m_Visibility.find(camera.GetInstanceID());
    // An out-of-range handle gives -1 as well.
    if (found == m_Visibility.end() || handle < 0 || size_t(handle) >= found->second.size())
        return -1.0f;
    return found->second[size_t(handle)];
}

void FlareManager::UpdateVisibility(Camera& camera, float delta)
{
    auto found = m_Visibility.find(camera.GetInstanceID());
    if (found == m_Visibility.end())
        return;
    std::vector<float>& visibility = found->second;
    visibility.resize(m_Flares.size(), 0.0f);
    const Vector3f cameraPosition = camera.GetPosition();
    IRaycast* raycast = GetIRaycast();
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        // A new record has both masks full and is skipped here, so it stays at 0 until UpdateFlare
        // supplies a layer bit that ignoreLayers leaves out.
        if (!record.used || (record.layerMask & ~record.ignoreLayers) == 0)
            continue;
        // At fade speed 3 and a step of 0.1 a flare gains 0.3 and is full after four steps, but
        // loses 0.15 and needs seven to vanish.
        const float in = record.fadeSpeed * delta;
        const float out = in * 0.5f;
        // A directional flare's light lies against its direction.
        const Vector3f toward = record.directional ? cameraPosition - record.position : record.position;
        const Vector3f viewport = camera.WorldToViewportPoint(toward);
        bool onScreen = viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f;
        // A local light beyond the far plane counts as off screen; a directional one has no
        // distance to test.
        if (onScreen && !record.directional)
            onScreen = Magnitude(record.position - cameraPosition) < camera.GetFar();
        float visible = 0.0f;
        if (onScreen)
        {
            visible = 1.0f;
            // Without a ray cast module, being on screen is enough to be visible.
            if (raycast != nullptr)
            {
                Vector3f direction = -record.position;
                float length = kDirectionalRayLength;
                if (!record.directional)
                {
                    direction = record.position - cameraPosition;
                    // The ray ends at the light, so objects behind it do not hide the flare.
                    length = Magnitude(direction);
                }
                const float magnitude = Magnitude(direction);
                // A zero vector cannot be normalised; the ray is skipped and the flare stays
                // visible.
                if (magnitude > 0.0f)
                {
                    IRaycast::HitInfo hit;
                    if (raycast->Raycast(cameraPosition, direction / magnitude, length, int(~record.ignoreLayers),
                                         hit))
                        visible = 0.0f;
                }
            }
        }
        // The target is only ever 0 or 1. The clamps stop a long step from overshooting it.
        float& value = visibility[i];
        if (visible > value)
            value = std::min(1.0f, value + in);
        else if (visible < value)
            value = std::max(0.0f, value - out);
    }
}

// Draws for the camera list's current camera, so the wanted camera must be made current first.
void FlareManager::RenderFlares()
{
    CameraList* cameras = GetCameraListPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    Material* material = FindOrMakeMaterial(m_MaterialID, "Hidden/Internal-Flare");
    if (camera == nullptr || material == nullptr || material->GetShader() == nullptr)
        return;
    // Must come before the drawing loop, because it also sizes the visibility list to match the
    // records. Without a time manager the step is 1, enough to finish any fade at the default
    // speed.
    UpdateVisibility(*camera, GetManagerPtrByIndex(kTimeManagerSlot) != nullptr ? GetTimeManager().GetDeltaTime() : 1.0f);
    auto found = m_Visibility.find(camera->GetInstanceID());
    if (found == m_Visibility.end())
        return;

    // Vertices are already in camera space, so view and world become identity for the draws and
    // are restored afterwards.
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);

    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    static const FastPropertyName flareTexture("_FlareTexture");
    int lastTexture = -1;
    const ChannelBindings* channels = nullptr;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        const float visibility = found->second[i];
        if (!record.used || !(visibility > 0.0f))
            continue;
        auto asset = m_Assets.find(record.flareID);
        if (asset == m_Assets.end())
            continue;
        // A directional flare has no position, so it is placed against its direction at twice the
        // near distance: 0.6 for a unit direction and a near plane of 0.3. Sprite size grows with
        // depth, so this choice does not alter its size on screen.
        const Vector3f place = record.directional
                                   ? -(worldToCamera.MultiplyVector3(record.position) * (2.0f * camera->GetNear()))
                                   : worldToCamera.MultiplyPoint3(record.position);
        // Consecutive flares with the same texture share one pass. The texture is set before
        // SetPass so that the pass is applied with it in place.
        if (asset->second.textureID != lastTexture)
        {
            lastTexture = asset->second.textureID;
            Object* texture = FindObjectForInstanceID(lastTexture);
            if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
                global->SetTexture(flareTexture, texture != nullptr ? dynamic_cast<Texture*>(texture) : nullptr);
            channels = material->SetPass(0, 0);
        }
        if (channels != nullptr)
        {
            DrawFlare(asset->second, place, visibility * record.brightness, record.color);
            device.GetDynamicVBO().DrawChunk(*channels);
        }
    }
    RestoreDeviceMatrices(saved);
}

// p is the light in camera space, where the screen centre is the axis x = y = 0, and b is the
// brightness already multiplied by visibility.
void FlareManager::DrawFlare(FlareAsset& asset, const Vector3f& p, float b, const ColorRGBAf& light)
{
    // Computed once and kept in the manager's copy of the asset; a texture 256 texels wide gives
    // 0.5 / 256 = 0.00195.
    if (asset.halfTexelU < 0.0f)
    {
        Texture* texture = dynamic_cast<Texture*>(FindObjectForInstanceID(asset.textureID));
        const bool sized = texture != nullptr && texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0;
        asset.halfTexelU = sized ? 0.5f / float(texture->GetDataWidth()) : 0.0f;
        asset.halfTexelV = sized ? 0.5f / float(texture->GetDataHeight()) : 0.0f;
    }
    // This fixed direction stands in when the light is almost at the screen centre, where
    // normalising would divide by nearly zero.
    Vector3f d(1, 0, 0);
    const float planar = p.x * p.x + p.y * p.y;
    if (planar > 0.00001f)
        d = Vector3f(p.x, p.y, 0) / std::sqrt(planar);
    if (asset.useFog)
        if (RenderSettings* settings = GetRenderSettingsPtr())
            b *= 1.0f - settings->FogFactorAt(p.z);

    const uint32_t count = uint32_t(asset.elements.size()) * 4;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* data = nullptr;
    // An asset without elements never asks for a chunk, and a failed request leaves nothing to
    // release.
    if (count == 0 || !vbo.GetChunk(kFlareVertexChannels, count, 0, kDrawQuads, &data, nullptr) || data == nullptr)
        return;
    FlareVertex* v = static_cast<FlareVertex*>(data);
    for (const FlareElement& element : asset.elements)
    {
        float rect[4];
        FlareImageRect(asset.textureLayout, element.imageIndex, asset.halfTexelU, asset.halfTexelV, rect);
        // Scaling by depth keeps the projected size constant. Size 10 at depth 5 gives 0.5, and
        // zoom with a brightness of 0.5 halves that to 0.25.
        float h = element.size * p.z * (element.zoom ? b * 0.01f : 0.01f);
        float a = h, c = h;
        if (element.rotate)
        {
            // Turned sprites have corners on the flare line itself, h away from the centre. The
            // factor 1.4, about the square root of 2, keeps them as large as upright ones.
            h *= 1.4f;
            a = d.x * h;
            c = d.y * h;
        }
        const float t = element.position;
        // Position 0 is the light and 1 the screen centre; beyond 1 the sprite crosses to the
        // other side, so x = 4 at position 1.5 gives -2.
        const Vector3f centre((1 - t) * p.x, (1 - t) * p.y, p.z);
        ColorRGBAf colour = element.color;
        // Without the light's colour, brightness always applies and fade is ignored. With it,
        // brightness and visibility affect the colour only if fade is set.
        if (!element.useLightColor)
            colour = Scaled(colour, b);
        else
        {
            colour = ColorRGBAf(colour.r * light.r, colour.g * light.g, colour.b * light.b, colour.a * light.a);
            if (element.fade)
                colour = Scaled(colour, b);
        }
        const ColorRGBA32 packed = Pack(colour);
        // Each corner is the previous one turned by a quarter, which serves upright and turned
        // sprites alike. The offsets carry the sign of p.z: when it is negative, the first corner
        // of an upright sprite is the top right one, matching its texture coordinates.
        const float corners[4][4] = {{centre.x - a, centre.y - c, rect[2], 1 - rect[1]},
                                     {centre.x + c, centre.y - a, rect[0], 1 - rect[1]},
                                     {centre.x + a, centre.y + c, rect[0], 1 - rect[3]},
                                     {centre.x - c, centre.y + a, rect[2], 1 - rect[3]}};
        for (const auto& corner : corners)
            *v++ = FlareVertex{corner[0], corner[1], p.z, packed, corner[2], corner[3]};
    }
    // The chunk must be released before RenderFlares draws it, with the same count of four
    // vertices per element that the loop wrote.
    vbo.ReleaseChunk(count, 0);
}

FlareManager& GetFlareManager()
{
    if (gFlareManager == nullptr)
        gFlareManager = ARDYN_NEW(FlareManager, kMemRenderer)();
    return *gFlareManager;
}

void DestroyFlareManager()
{
    ARDYN_DELETE(gFlareManager, kMemRenderer);
    gFlareManager = nullptr;
}

FlareLayer::FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

FlareLayer::~FlareLayer() {}

template <class TransferFunction> void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// Without a camera on the same game object nothing is registered and m_CameraID stays unchanged.
void FlareLayer::Enlist()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return;
    m_CameraID = camera->GetInstanceID();
    GetFlareManager().AddCamera(*camera);
}

void FlareLayer::Delist()
{
    // Tests the pointer instead of calling GetFlareManager, which would create a new manager if
    // the old one is already destroyed. The cast holds because Enlist takes the ID only from a
    // Camera.
    if (gFlareManager != nullptr && m_CameraID != 0)
        if (Object* camera = FindObjectForInstanceID(m_CameraID))
            gFlareManager->RemoveCamera(*static_cast<Camera*>(camera));
    m_CameraID = 0;
}

// Checks the layer of the camera passed in, but RenderFlares draws for the current camera, so
// callers must have made this one current.
void RenderCameraFlares(Camera& camera)
{
    Ardyn::GameObject* gameObject = camera.GetGameObject();
    FlareLayer* layer = gameObject != nullptr ? gameObject->QueryComponent<FlareLayer>() : nullptr;
    if (layer == nullptr || !layer->GetEnabled() || gFlareManager == nullptr)
        return;
    gFlareManager->RenderFlares();
}

void FlareLayer::CleanupClass()
{
    DestroyFlareManager();
}

// Only the clean-up hook is filled in; the manager needs no set-up hook because GetFlareManager
// makes it on demand.
IMPLEMENT_OBJECT_CLASS(FlareLayer, nullptr, nullptr, &FlareLayer::CleanupClass)
