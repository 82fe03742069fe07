#pragma once

#include <set>

#include "Runtime/Player/ModuleInterfaces/RenderTexturePool.h"

class MemoryPool;
class RenderTexture;

// The engine's pool of temporary render textures: it hands out textures of a
// requested size and format, takes them back, reuses released ones (oldest
// release first) and destroys those not requested again for more than the
// purge's age in frames. Textures are kept by instance ID, so one destroyed
// elsewhere is simply gone.
class TemporaryRenderTexturePool : public RenderTexturePool
{
public:
    // Request flags.
    enum
    {
        kCubemap = 1,
        kDiscardOnReuse = 2,
        kDepthSurfaceFlag = 4,
    };
    // Read-write modes: follow the project's colour space, linear, sRGB.
    enum
    {
        kReadWriteDefault = 0,
        kReadWriteLinear = 1,
        kReadWriteSRGB = 2,
    };

    TemporaryRenderTexturePool();
    ~TemporaryRenderTexturePool() override;

    // Null when the request cannot be met: a cube map of non-square or
    // non-power-of-two size, anti-aliasing not 1, 2, 4 or 8, or a size
    // relative to the current camera (0: its size, -k: its size / k) with no
    // current camera.
    RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat, unsigned flags,
                                int readWriteMode, int antiAliasing);
    // Null is ignored; a texture the pool did not hand out is refused with an
    // error.
    void ReleaseTemporary(RenderTexture* texture);
    void Purge(int maximumAge);
    void PurgeUnused(int frameLimit) override { Purge(frameLimit); }
    // Destroys every taken and every pooled texture.
    void ReleaseAll() override;

    int GetFreeCount() const;
    int GetTakenCount() const { return int(m_Taken.size()); }

private:
    struct Node
    {
        Node* next;
        Node* previous;
        int releaseFrame;
        int instanceID;
    };
    void Unlink(Node* node);

    Node* m_FreeHead = nullptr;
    Node* m_FreeTail = nullptr;
    MemoryPool* m_NodePool = nullptr;
    std::set<int> m_Taken;
    int m_CreationCounter = 0;
    int m_FrameCounter = 0;
};

// The engine's pool, made at render-texture class initialisation and
// installed as the player's pool; null outside that time.
void CreateTemporaryRenderTexturePool();
void DestroyTemporaryRenderTexturePool();
TemporaryRenderTexturePool* GetTemporaryRenderTexturePool();
