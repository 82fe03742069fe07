/*
 * Serves requests for temporary render textures from a list of released ones and creates a new
 * texture when none matches. GetTemporary first turns the request into concrete values, then
 * compares them with each free entry from the head. An instance ID is either in m_Taken or in a
 * free-list node: ReleaseTemporary moves it to the tail with the current frame counter, and a
 * reuse moves it back. Purge advances that counter and destroys entries that waited too long. One
 * instance lives behind gPool, and it is installed and removed by the two functions near the end.
 */
#include "Runtime/Graphics/TemporaryRenderTextures.h"

#include <bit>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
TemporaryRenderTexturePool* gPool = nullptr;

// Null covers both an ID that no longer resolves and one that now names an object of another
// class, so the cast only sees a RenderTexture.
RenderTexture* ResolveTexture(int instanceID)
{
    Object* object = FindObjectForInstanceID(instanceID);
    return object != nullptr && object->GetClassID() == RenderTexture::kClassID ? static_cast<RenderTexture*>(object)
                                                                                 : nullptr;
}

// The requested side, with 0 or -k relative to the camera's side.
int RelativeSide(int requested, int cameraSide)
{
    // With a camera side of 1080, 0 gives 1080 and -2 gives 540; the division drops the remainder,
    // so -4 of 1366 gives 341.
    return requested < 0 ? cameraSide / -requested : cameraSide;
}
} // namespace

TemporaryRenderTexturePool::TemporaryRenderTexturePool() = default;

TemporaryRenderTexturePool::~TemporaryRenderTexturePool()
{
    // The nodes must go back before their pool is deleted, because Unlink uses m_NodePool.
    ReleaseAll();
    if (m_NodePool != nullptr)
        ARDYN_DELETE(m_NodePool, kMemPoolAlloc);
}

int TemporaryRenderTexturePool::GetFreeCount() const
{
    int count = 0;
    for (const Node* node = m_FreeHead; node != nullptr; node = node->next)
        ++count;
    return count;
}

// A missing neighbour means the node was at that end, so the head or tail is moved instead. The
// node's memory is returned here; callers must read its next pointer and ID beforehand.
void TemporaryRenderTexturePool::Unlink(Node* node)
{
    (node->previous != nullptr ? node->previous->next : m_FreeHead) = node->next;
    (node->next != nullptr ? node->next->previous : m_FreeTail) = node->previous;
    m_NodePool->Deallocate(node);
}

RenderTexture* TemporaryRenderTexturePool::GetTemporary(int width, int height, int depthFormat, int colorFormat,
                                                        unsigned flags, int readWriteMode, int antiAliasing)
{
    GfxDevice& device = GetGfxDevice();
    // Both codes are replaced before the search, so that free textures are compared by the format
    // they were really made with.
    if (colorFormat == 7)
        colorFormat = device.GetCurrentColorFormat();
    else if (colorFormat == 9)
        colorFormat = device.GetHDRColorFormat();
    const int dimension = (flags & kCubemap) != 0 ? kTexDimCUBE : kTexDim2D;
    // The device's HDR format gets no sRGB flag, even when the sRGB mode is requested.
    const bool sRGB = (readWriteMode == kReadWriteSRGB || (readWriteMode == kReadWriteDefault && GetActiveColorSpace() == 1)) &&
                      colorFormat != device.GetHDRColorFormat();

    if (width < 1 || height < 1)
    {
        if (dimension == kTexDimCUBE)
            return nullptr;
        CameraList* cameras = GetCameraListPtr();
        Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return nullptr;
        const RectInt pixels = RectfToRectInt(camera->GetPixelRect());
        width = RelativeSide(width, pixels.width);
        height = RelativeSide(height, pixels.height);
    }
    if (dimension == kTexDimCUBE && (!std::has_single_bit(unsigned(width)) || width != height))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;

    const bool depthSurfaceFlag = (flags & kDepthSurfaceFlag) != 0;
    // The match is exact in every property. An entry whose texture was destroyed elsewhere is
    // passed over and stays until Purge removes it.
    for (Node* node = m_FreeHead; node != nullptr; node = node->next)
    {
        RenderTexture* texture = ResolveTexture(node->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGB() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetDepthSurfaceFlag() != depthSurfaceFlag || texture->GetWidth() != width ||
            texture->GetHeight() != height)
            continue;
        // The ID is copied out before Unlink frees the node that holds it.
        m_Taken.insert(node->instanceID);
        Unlink(node);
        GLTextureSettings& settings = texture->GetSettings();
        // The last user may have changed the sampling settings, so they return to fixed values and
        // are sent to the device again.
        settings.Reset();
        settings.m_WrapMode = 1;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        texture->SetPoolRequestFlag((flags & kDiscardOnReuse) != 0);
        if ((flags & kDiscardOnReuse) != 0 && texture->IsCreated())
            RenderTexture::DiscardContents(texture, true, true);
        return texture;
    }

    ++m_CreationCounter;
    Object* object = Object::CreateObjectByClassID(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    RenderTexture* texture = static_cast<RenderTexture*>(object);
    texture->Reset();
    texture->SetHideFlags(4);
    texture->SetName(("TempBuffer " + std::to_string(m_CreationCounter)).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGB(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceFlag(depthSurfaceFlag);
    texture->OnLoaded(kOnLoadedCreatedOrCloned);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void TemporaryRenderTexturePool::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // A second release of the same texture also ends here, because the first one erased its ID; it
    // can't enter the free list twice.
    if (m_Taken.erase(texture->GetInstanceID()) == 0)
    {
        ErrorStringWithContext("Attempting to release RenderTexture that were not gotten as a temp buffer",
                               texture->GetInstanceID());
        return;
    }
    if (m_NodePool == nullptr)
        m_NodePool = ARDYN_NEW(MemoryPool, kMemPoolAlloc)("mempoolalloc", int(sizeof(Node)), 32768, kMemPoolAlloc);
    Node* node = static_cast<Node*>(m_NodePool->AllocateBlock());
    node->next = nullptr;
    node->previous = m_FreeTail;
    node->releaseFrame = m_FrameCounter;
    node->instanceID = texture->GetInstanceID();
    (m_FreeTail != nullptr ? m_FreeTail->next : m_FreeHead) = node;
    m_FreeTail = node;
}

void TemporaryRenderTexturePool::Purge(int maximumAge)
{
    // The counter moves first, so a texture released just before a purge has age 1 in it. With a
    // maximum age of 1 it survives that purge and goes in the next, at age 2.
    ++m_FrameCounter;
    for (Node* node = m_FreeHead; node != nullptr;)
    {
        // Read now, because Unlink may free the node below.
        Node* next = node->next;
        const int age = m_FrameCounter - node->releaseFrame;
        if (age > maximumAge || age < 0)
        {
            if (RenderTexture* texture = ResolveTexture(node->instanceID))
                DeleteObject(texture);
            Unlink(node);
        }
        node = next;
    }
}

void TemporaryRenderTexturePool::ReleaseAll()
{
    // Textures still in use are destroyed too, so pointers that callers kept from GetTemporary are
    // dead afterwards.
    for (int instanceID : m_Taken)
        if (RenderTexture* texture = ResolveTexture(instanceID))
            DeleteObject(texture);
    m_Taken.clear();
    while (m_FreeHead != nullptr)
    {
        if (RenderTexture* texture = ResolveTexture(m_FreeHead->instanceID))
            DeleteObject(texture);
        Unlink(m_FreeHead);
    }
}

void CreateTemporaryRenderTexturePool()
{
    if (gPool == nullptr)
        gPool = ARDYN_NEW(TemporaryRenderTexturePool, kMemRenderer)();
    // A repeated call keeps the existing pool and only installs it again.
    SetRenderTexturePool(gPool);
}

void DestroyTemporaryRenderTexturePool()
{
    if (gPool == nullptr)
        return;
    // Uninstalled before deletion, so that the player is not left with a pointer to a deleted
    // pool.
    SetRenderTexturePool(nullptr);
    ARDYN_DELETE(gPool, kMemRenderer);
    gPool = nullptr;
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePool()
{
    return gPool;
}
