// The GrabPass: a copy of what the current camera drew so far, in a
// temporary render texture that later passes read as a global texture.

#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/TexEnv.h"

namespace Quorvane
{
namespace
{
// Pool request values: the depth value 2, ARGB32 (7) or ARGBHalf (9) for a
// high-dynamic-range camera, no flags, the default read-write mode, no
// anti-aliasing.
const int kGrabDepthValue = 2;
const int kGrabFormat = 7;
const int kGrabFormatHDR = 9;
const int kBilinearFilter = 1;
// Generated coordinates from the position in view space.
const int kGrabTexGen = 3;

// The frame's grab textures, kept by instance ID: the unnamed one and the
// named ones with their property IDs.
struct GrabTextureList
{
    int unnamed = 0;
    std::vector<std::pair<int, int>> named;
};

GrabTextureList& GetGrabTextures()
{
    static GrabTextureList list;
    return list;
}

RenderTexture* FindRenderTexture(int instanceID)
{
    Object* object = instanceID != 0 ? FindObjectForInstanceID(instanceID) : nullptr;
    return IsDerivedFrom<RenderTexture>(object) ? static_cast<RenderTexture*>(object) : nullptr;
}

void ReleaseToPool(int instanceID)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (RenderTexture* texture = FindRenderTexture(instanceID); pool != nullptr && texture != nullptr)
        pool->ReleaseTemporary(texture);
}
} // namespace

void Pass::ApplyGrabPass()
{
    Camera* camera = GetCameraList().GetCurrentCamera();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (camera == nullptr || pool == nullptr)
        return;
    const Rectf pixels = camera->GetPixelRect();
    int width = int(pixels.width), height = int(pixels.height);
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    const int format = camera->GetHDR() ? kGrabFormatHDR : kGrabFormat;

    GrabTextureList& list = GetGrabTextures();
    RenderTexture* texture = nullptr;
    bool fresh = false;
    if (m_GrabTextureName == -1)
    {
        ReleaseToPool(list.unnamed);
        list.unnamed = 0;
        texture = pool->GetTemporary(width, height, kGrabDepthValue, format, 0, 0, 1);
        if (texture != nullptr)
            list.unnamed = texture->GetInstanceID();
        fresh = true;
    }
    else
    {
        for (const auto& entry : list.named)
            if (entry.first == m_GrabTextureName)
                texture = FindRenderTexture(entry.second);
        if (texture == nullptr)
        {
            texture = pool->GetTemporary(width, height, kGrabDepthValue, format, 0, 0, 1);
            if (texture != nullptr)
                list.named.emplace_back(m_GrabTextureName, texture->GetInstanceID());
            fresh = true;
        }
    }
    if (texture == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    if (fresh)
    {
        texture->GrabScreenRegion(int(std::lround(pixels.x)), int(std::lround(pixels.y)),
                                  int(std::lround(pixels.width)), int(std::lround(pixels.height)));
        texture->CorrectVerticalTexelSize(false);
    }
    texture->SetFilterMode(kBilinearFilter);
    const FastPropertyName name =
        m_GrabTextureName != -1 ? FastPropertyName(m_GrabTextureName) : FastPropertyName("_GrabTexture");
    PropertySheet* global = GetGlobalProperties();
    if (global == nullptr)
        return;
    global->SetTexture(name, texture);
    if (TexEnv* env = global->FindTexEnv(name))
    {
        // Clip space to texture space: scale 0.5, offset 0.5, the vertical
        // scale negated where render textures are sampled upside down.
        Matrix4x4f bias;
        bias.SetIdentity();
        bias[0] = 0.5f;
        bias[5] = device.UsesOpenGLTextureCoords() ? 0.5f : -0.5f;
        bias[12] = 0.5f;
        bias[13] = 0.5f;
        bias *= device.GetProjectionMatrix();
        env->SetMatrix(bias.GetPtr());
        env->SetTexGen(kGrabTexGen);
    }
}

void ReleaseGrabTextures()
{
    GrabTextureList& list = GetGrabTextures();
    ReleaseToPool(list.unnamed);
    list.unnamed = 0;
    for (const auto& entry : list.named)
        ReleaseToPool(entry.second);
    list.named.clear();
}
} // namespace Quorvane
