/*
 * Implements the state shared by graphics devices and doubles as the null device, which
 * GetGfxDevice returns while gDevice is null. Matrices, viewport, scissor, fog and property
 * overrides are stored here as plain values. Matrices have an order: projection, then view, then
 * world, because setting the view combines it with the stored projection and resets the world
 * matrix. CreateGfxDevice installs the device the host supplies, and DestroyGfxDevice removes and
 * deletes it. Texture IDs also serve as keys of the memory records behind the texture byte count.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Core/MemoryManager.h"

#include <atomic>
#include <cmath>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/NativePluginTable.h"
#include "Runtime/GfxDevice/RenderStateCache.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
GfxDevice* gDevice = nullptr;
// Texture IDs start after 10 and are never handed out twice.
std::atomic<int> gTextureIdCounter{10};

GfxDevice& NullDevice()
{
    // Built on first use and kept until the program exits, so the reference stays valid however
    // often real devices come and go.
    static GfxDevice device;
    return device;
}
} // namespace

// One set of caches serves all four state kinds. It is allocated by whichever Create function runs
// first and deleted in the destructor.
struct GfxDevice::StateCaches
{
    RenderStateCache<GfxBlendState, DeviceBlendState> blend;
    RenderStateCache<GfxDepthState, DeviceDepthState> depth;
    RenderStateCache<GfxStencilState, DeviceStencilState> stencil;
    RenderStateCache<GfxRasterState, DeviceRasterState> raster;
};

// Zeroing has to come before the light loop, which then changes only x: an unset light position
// ends up as (1, 0, 0, 0).
BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (Vector4f& vector : m_Vectors)
        vector = Vector4f(0, 0, 0, 0);
    for (Matrix4x4f& matrix : m_Matrices)
        for (float& value : matrix.m_Data)
            value = 0.0f;
    // Unused lights point along x, so an unset light is never a zero vector.
    for (int i = 0; i < kMaxSupportedLights; ++i)
        m_Vectors[kShaderVecLightPosition0 + i].x = 1.0f;
    for (BuiltinTexEnv& env : m_TexEnvs)
        env.Reset();
    m_InstanceScale = Vector4f(0, 0, 0, 0);
}

GfxDevice::GfxDevice()
{
    m_WorldMatrix.SetIdentity();
    // The registry is a circular list with this member as its sentinel. An empty list points at
    // itself, which is the condition the destructor's loop ends on.
    m_VBORegistry.prev = m_VBORegistry.next = &m_VBORegistry;
    OnCreate();
}

GfxDevice::~GfxDevice()
{
    // Buffers outlive the registry; they are only unlinked.
    while (m_VBORegistry.next != &m_VBORegistry)
        m_VBORegistry.next->Unlink();
    ARDYN_FREE(kMemGfxDevice, m_StaticBatch.indices);
    ARDYN_DELETE(m_NullStateCaches, kMemGfxDevice);
}

void GfxDevice::OnCreate()
{
    m_Stats.ResetFrame();
    m_SavedStats.ResetFrame();
    m_ActiveRenderTexture = nullptr;
    m_InsideFrame = false;
    m_IsRecording = false;
    m_IsThreadable = false;
    m_ProjectionFlipped = false;
    m_StereoMode = 0;
}

namespace
{
// Shared by the Record functions below: they ignore their arguments, log an error and return, so
// the caller carries on with nothing recorded.
void RefuseRecording()
{
    ErrorString("GfxDevice does not support recording");
}
} // namespace

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const Quorvane::StateValue&, const ShaderPropertySource*)
{
    RefuseRecording();
}

void GfxDevice::RecordSetMaterialColors(const Quorvane::StateColor&, const Quorvane::StateColor&,
                                        const Quorvane::StateColor&, const Quorvane::StateColor&,
                                        const Quorvane::StateValue&, const ShaderPropertySource*)
{
    RefuseRecording();
}

void GfxDevice::RecordSetConstantColor(const Quorvane::StateColor&, const ShaderPropertySource*)
{
    RefuseRecording();
}

void GfxDevice::RecordSetFog(int, const Quorvane::StateColor&, const Quorvane::StateValue&,
                             const Quorvane::StateValue&, const Quorvane::StateValue&, const ShaderPropertySource*)
{
    RefuseRecording();
}

void GfxDevice::IssuePluginEvent(int eventID)
{
    if (!IsGfxDevicePresent())
        return;
    // A copy: a callback may add or remove plug-ins.
    const std::vector<NativePluginTable::Entry> entries = GetNativePluginTable().GetEntries();
    for (const NativePluginTable::Entry& entry : entries)
    {
        if (entry.renderEvent == nullptr)
            continue;
        // State is invalidated on both sides of each callback, because native code may change
        // graphics state without the device knowing. Doing it inside the loop also covers the step
        // from one plug-in to the next.
        InvalidateState();
        entry.renderEvent(eventID);
        InvalidateState();
    }
}

void GfxDevice::SetProjectionFlipped(bool flipped)
{
    // The code below negates the current values, so running it twice for the same setting would
    // undo the flip.
    if (flipped == m_ProjectionFlipped)
        return;
    m_ProjectionFlipped = flipped;
    m_BuiltinParamValues.GetWritableVectorParam(kShaderVecProjectionParams).x = flipped ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatProj);
    // In column-major order these are the y scale and the y translation, both in the row that
    // produces clip-space y.
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

// The null device keeps one object per description like the real ones, so
// callers may compare pointers whatever device runs.
DeviceBlendState* GfxDevice::CreateBlendState(const GfxBlendState& state)
{
    if (m_NullStateCaches == nullptr)
        m_NullStateCaches = ARDYN_NEW(StateCaches, kMemGfxDevice)();
    // The initializer is empty because the null device has no native object to prepare.
    return m_NullStateCaches->blend.Get(state, [](DeviceBlendState&) {});
}

DeviceDepthState* GfxDevice::CreateDepthState(const GfxDepthState& state)
{
    if (m_NullStateCaches == nullptr)
        m_NullStateCaches = ARDYN_NEW(StateCaches, kMemGfxDevice)();
    return m_NullStateCaches->depth.Get(state, [](DeviceDepthState&) {});
}

DeviceStencilState* GfxDevice::CreateStencilState(const GfxStencilState& state)
{
    if (m_NullStateCaches == nullptr)
        m_NullStateCaches = ARDYN_NEW(StateCaches, kMemGfxDevice)();
    return m_NullStateCaches->stencil.Get(state, [](DeviceStencilState&) {});
}

DeviceRasterState* GfxDevice::CreateRasterState(const GfxRasterState& state)
{
    if (m_NullStateCaches == nullptr)
        m_NullStateCaches = ARDYN_NEW(StateCaches, kMemGfxDevice)();
    return m_NullStateCaches->raster.Get(state, [](DeviceRasterState&) {});
}

void GfxDevice::SetWorldMatrixAndFlags(const Matrix4x4f& matrix, unsigned transformFlags)
{
    SetWorldMatrix(matrix);
    // A uniformly scaled object's normals are scaled back by its inverse
    // scale (the fixed-function normal matrix and "ardyn_Scale" read it):
    // the length of its matrix's x axis.
    if ((transformFlags & 3) == 1)
    {
        // An x axis of (0, 2, 0) has length 2 and gives a scale of 0.5. A zero-length axis gives 1
        // instead of dividing by zero. For other transform types the previous scale parameter
        // stays in place.
        const float length = std::sqrt(matrix.Get(0, 0) * matrix.Get(0, 0) + matrix.Get(1, 0) * matrix.Get(1, 0) +
                                       matrix.Get(2, 0) * matrix.Get(2, 0));
        SetScaleParameter(length > 0.0f ? 1.0f / length : 1.0f);
    }
    // The low two bits are the transform type and bit 2 is a separate switch: flags of 5 pass on
    // type 1 and true.
    SetTransformFlags(transformFlags & 3, (transformFlags & 4) != 0);
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    // Takes the projection as it is stored now. A later SetProjectionMatrix does not refresh this
    // product, so set the projection first.
    Matrix4x4f viewProjection = m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
    viewProjection *= matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    // Drops the previous object's transform, so the world matrix must be set after the view.
    m_WorldMatrix.SetIdentity();
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
}

void GfxDevice::GetWorldViewMatrix(Matrix4x4f& matrix) const
{
    // Computed on each call as view times world; no combined matrix is kept that could go stale.
    matrix = GetViewMatrix();
    matrix *= GetWorldMatrix();
}

const Matrix4x4f& GfxDevice::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
}

const Matrix4x4f& GfxDevice::GetProjectionMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
}

void GfxDevice::SetScaleParameter(float scale)
{
    m_BuiltinParamValues.SetInstanceScale(Vector4f(0, 0, 0, scale));
}

void GfxDevice::SetMaterialPropertyBlock(const GfxPropertyOverride* properties, int propertyCount,
                                         const uint32_t* values, int valueCount)
{
    // The arrays are copied, so the caller may reuse them afterwards. A count of zero or less
    // gives an empty range and clears the earlier overrides.
    m_PropertyOverrides.assign(properties, properties + (propertyCount > 0 ? propertyCount : 0));
    m_PropertyOverrideValues.assign(values, values + (valueCount > 0 ? valueCount : 0));
}

void GfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
}

void GfxDevice::GetViewport(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_Viewport[i];
}

void GfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    // Setting a rectangle also turns the scissor test on; there is no separate enable step here.
    m_ScissorEnabled = true;
    m_ScissorRect[0] = x, m_ScissorRect[1] = y, m_ScissorRect[2] = width, m_ScissorRect[3] = height;
}

void GfxDevice::GetScissorRect(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_ScissorRect[i];
}

void GfxDevice::DisableFog()
{
    m_FogParams.mode = 0;
    m_FogParams.density = 0.0f;
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height, int colorFormat, int depthFormat) const
{
    // The limit is inclusive and applies to each side alone: with a limit of 4096, 4096x4096
    // passes and 4097x16 does not. The formats play no part in this check.
    const int limit = GetGpuCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

TextureID GfxDevice::CreateTextureID()
{
    // fetch_add returns the value before the addition, so the first ID is 11. Being atomic, it
    // gives threads that ask at the same time different IDs.
    return gTextureIdCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID textureID, unsigned nativeName)
{
    TextureIdMap::UpdateTexture(textureID, nativeName);
}

void GfxDevice::RecordTextureMemory(TextureID textureID, size_t bytes)
{
    // Removing the old record first makes this a replacement: recording 4096 bytes and then 1024
    // for one texture leaves 1024 in the count, not 5120.
    ForgetTextureMemory(textureID);
    RegisterAllocation(uintptr_t(textureID), bytes, nullptr, __FILE__, __LINE__);
    m_Stats.TextureBytes() += int64_t(bytes);
}

void GfxDevice::ForgetTextureMemory(TextureID textureID)
{
    // The size comes from the record itself, so it must be read before the record is removed.
    m_Stats.TextureBytes() -= int64_t(GetRegisteredAllocationSize(uintptr_t(textureID)));
    UnregisterAllocation(uintptr_t(textureID));
}

unsigned GfxDevice::GetNativeTextureHandle(TextureID textureID) const
{
    return TextureIdMap::QueryNativeTexture(textureID);
}

GfxDevice& GetGfxDevice()
{
    return gDevice != nullptr ? *gDevice : NullDevice();
}

// This and the next two functions return the same device as GetGfxDevice, including its fallback
// to the null device.
GfxDevice& GetGfxDeviceForResources()
{
    return GetGfxDevice();
}

GfxDevice& GetRealGfxDevice()
{
    return GetGfxDevice();
}

GfxDevice& GetUnderlyingGfxDevice()
{
    return GetGfxDevice();
}

// Only swaps the pointer. The previous device is not deleted, so call DestroyGfxDevice before
// installing another one that should replace it for good.
void SetGfxDevice(GfxDevice* device)
{
    gDevice = device;
}

bool IsGfxDevicePresent()
{
    return gDevice != nullptr;
}

namespace
{
ContextResourcesReload* gContextResourcesReload = nullptr;
}

// There is a single slot: a new function replaces the earlier one, and null turns the reload into
// a no-op.
void SetContextResourcesReload(ContextResourcesReload* reload)
{
    gContextResourcesReload = reload;
}

void RunContextResourcesReload()
{
    if (gContextResourcesReload != nullptr)
        gContextResourcesReload();
}

bool CreateGfxDevice()
{
    const GfxHostServices& host = GetGfxHostServices();
    GfxDevice* device = host.createDevice != nullptr ? host.createDevice() : nullptr;
    // Installed even when it is null, so after a failed creation GetGfxDevice returns the null
    // device while the caller gets false.
    SetGfxDevice(device);
    UpdateDeferredLightingCapability(GetGpuCaps(), HostPhysicalMemoryMB());
    return device != nullptr;
}

void DestroyGfxDevice()
{
    GfxDevice* device = gDevice;
    if (device == nullptr)
        return;
    // The pointer is cleared before the delete, so code that runs during destruction and asks for
    // the device gets the null device, not one half destroyed.
    SetGfxDevice(nullptr);
    ARDYN_DELETE(device, kMemGfxDevice);
}
