/*
 * Keeps the level's halo records and draws them as small cones facing the camera, all in one
 * triangle strip. OnLoaded enters the manager in the camera list, whose queue callback leads to
 * RenderHalos. That method finds or makes the material, reserves a dynamic-buffer chunk, has
 * BuildHaloVertices fill it with view-space vertices and draws it under identity view and world
 * matrices. The camera list holds a plain pointer to the manager, so the destructor has to take it
 * out again.
 */
#include "Runtime/Camera/Halos.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const uint32_t kHaloVertexChannels =
    1u << kShaderChannelVertex | 1u << kShaderChannelColor | 1u << kShaderChannelTexCoord0;
// HaloVertex is written straight into the chunk: 12 bytes of position, 4 of colour and 8 of
// texture coordinates.
static_assert(sizeof(HaloVertex) == 24, "the dynamic buffer's layout for channels 0, 2 and 3");

// Fades a halo out as the camera comes near: full colour from a distance of two sizes, almost
// nothing at one. At z = -1.5 * size, k is 128 and a channel of 200 becomes 200 * 129 / 256 = 100.
// The caller has already dropped halos nearer than one size, which keeps k from going negative.
ColorRGBA32 FadedColor(ColorRGBA32 color, float z, float size)
{
    if (z <= -2.0f * size)
        return color;
    const int k = int(std::floor(-255.0f * z / size - 255.0f + 0.5f));
    auto scale = [k](uint8_t channel) { return uint8_t((int(channel) * (k + 1)) / 256); };
    return ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a));
}
} // namespace

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

HaloManager::~HaloManager()
{
    if (CameraList* cameras = GetCameraListPtr())
        cameras->EraseRenderItem(this);
    // The material is found by its ID rather than through a kept pointer, as it may have been
    // destroyed already.
    if (Object* material = m_MaterialID != 0 ? FindObjectForInstanceID(m_MaterialID) : nullptr)
        DestroyObjectImmediate(material);
}

template <class TransferFunction> void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void HaloManager::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (CameraList* cameras = GetCameraListPtr())
    {
        // Erasing first keeps a single entry in the list when the object is loaded more than once.
        cameras->EraseRenderItem(this);
        cameras->InsertRenderItem(kHaloQueue, this);
    }
}

int HaloManager::AddHalo()
{
    HaloRecord record;
    // Records are only appended, so the last one has the highest handle and the new one is unique
    // among those present. Counting starts at 1, which leaves 0 free to mean no halo.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask)
{
    for (HaloRecord& record : m_Halos)
    {
        if (record.handle != handle)
            continue;
        record.position = position;
        record.color = color;
        record.size = size;
        record.layerMask = layerMask;
        return;
    }
}

void HaloManager::RemoveHalo(int handle)
{
    // The remaining records keep their order, on which AddHalo relies for its next handle.
    m_Halos.erase(std::remove_if(m_Halos.begin(), m_Halos.end(),
                                 [handle](const HaloRecord& record) { return record.handle == handle; }),
                  m_Halos.end());
}

int HaloManager::BuildHaloVertices(const Matrix4x4f& worldToCamera, uint32_t cullingMask, HaloVertex* out) const
{
    int drawn = 0;
    // The limit applies to the records before the visibility test: a halo past the first 3120 is
    // not drawn even when earlier ones are skipped. 3120 halos of 21 vertices make 65520.
    const size_t count = std::min(m_Halos.size(), size_t(kMaximumHalos));
    for (size_t i = 0; i < count; ++i)
    {
        const HaloRecord& halo = m_Halos[i];
        const Vector3f p = worldToCamera.MultiplyPoint3(halo.position);
        const float s = halo.size;
        // The camera looks along negative z, so a halo must lie at least its own size in front of
        // it. The negated test also drops a position that is not a number.
        if (!(p.z <= -s) || (halo.layerMask & cullingMask) == 0)
            continue;
        const ColorRGBA32 color = FadedColor(halo.color, p.z, s);
        // The centre is pulled a third of the size towards the camera: with z = -6 and size 3 the
        // rim lies at -6 and the centre at -5.
        const HaloVertex centre{p.x, p.y, p.z + s / 3.0f, color, 0.5f, 0.5f};
        const HaloVertex rim[8] = {
            {p.x - s, p.y, p.z, color, 0, 0.5f},     {p.x - s, p.y - s, p.z, color, 0, 0},
            {p.x, p.y - s, p.z, color, 0.5f, 0},     {p.x + s, p.y - s, p.z, color, 1, 0},
            {p.x + s, p.y, p.z, color, 1, 0.5f},     {p.x + s, p.y + s, p.z, color, 1, 1},
            {p.x, p.y + s, p.z, color, 0.5f, 1},     {p.x - s, p.y + s, p.z, color, 0, 1},
        };
        // Placed by the number drawn, not by i, so skipped halos leave no gap in the strip.
        HaloVertex* v = out + size_t(drawn) * kHaloVertexCount;
        // C C R0 C R1 ... C R7 C R0 C C: a fan of eight triangles whose
        // repeated centres join it to the next halo.
        *v++ = centre;
        *v++ = centre;
        for (int r = 0; r < 8; ++r)
        {
            *v++ = rim[r];
            *v++ = centre;
        }
        *v++ = rim[0];
        *v++ = centre;
        *v++ = centre;
        ++drawn;
    }
    return drawn;
}

void HaloManager::RenderAtQueue(int)
{
    RenderHalos();
}

void HaloManager::RenderHalos()
{
    CameraList* cameras = GetCameraListPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (m_Halos.empty() || camera == nullptr)
        return;
    // No halos are drawn while the camera renders with a replacement shader.
    const CullOutput* results = camera->GetRenderLoop().cullResults;
    if (results != nullptr && results->replacementShaderID != 0)
        return;
    Material* material = m_MaterialID != 0 ? static_cast<Material*>(FindObjectForInstanceID(m_MaterialID)) : nullptr;
    if (material == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
        material = shader != nullptr ? Material::CreateMaterial(shader, 13) : nullptr;
        m_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
    }
    if (material == nullptr)
        return;

    // Room for the worst case, since how many halos are visible is known only after the vertices
    // are built.
    const uint32_t maxVertices = uint32_t(std::min(m_Halos.size(), size_t(kMaximumHalos))) * kHaloVertexCount;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* data = nullptr;
    if (!vbo.GetChunk(kHaloVertexChannels, maxVertices, 0, kDrawTriangleStrip, &data, nullptr) || data == nullptr)
        return;
    const int drawn = BuildHaloVertices(camera->GetWorldToCameraMatrix(), camera->GetCullingMask(),
                                        static_cast<HaloVertex*>(data));
    // The chunk is given back with the count really written, even when that is zero.
    vbo.ReleaseChunk(uint32_t(drawn) * kHaloVertexCount, 0);

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);
    Matrix4x4f identity;
    // The vertices are in view space already; the caller's matrices come back below whether or not
    // the pass could be set.
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    if (const ChannelBindings* channels = material->SetPassWithShader(0, material->GetShader(), 0))
        if (drawn > 0)
            vbo.DrawChunk(*channels);
    RestoreDeviceMatrices(saved);
}

HaloManager* GetHaloManagerPtr()
{
    return static_cast<HaloManager*>(GetManagerPtrByIndex(kHaloManagerSlot));
}

IMPLEMENT_OBJECT_CLASS(HaloManager)
