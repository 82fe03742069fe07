#pragma once

// Halos: soft glow sprites around lights. Lights add, update and remove
// their halos in the level's halo manager, which draws all of them in one
// dynamic-buffer draw when the render loops reach queue 3000 (a queue
// callback of the camera list).

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameManager.h"

struct HaloRecord
{
    Vector3f position = Vector3f(0, 0, 0);
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
    float size = 1.0f;
    int handle = 0;
    uint32_t layerMask = 1;
};

struct HaloVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};

enum
{
    kHaloVertexCount = 21,
    kMaximumHalos = 3120,
    kHaloQueue = 3000
};

class HaloManager : public LevelGameManager, public RenderQueueCallback
{
    DECLARE_OBJECT_CLASS(HaloManager, LevelGameManager)

public:
    HaloManager(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Draws at queue 3000 from now on.
    void OnLoaded(int mode) override;

    int AddHalo();
    // An unknown handle changes nothing.
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask);
    void RemoveHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    void RenderAtQueue(int queue) override;
    // The strip of the halos the camera sees (at most 3120), 21 vertices
    // each, into out; the number of halos written.
    int BuildHaloVertices(const Matrix4x4f& worldToCamera, uint32_t cullingMask, HaloVertex* out) const;

protected:
    ~HaloManager() override;

private:
    void RenderHalos();

    std::vector<HaloRecord> m_Halos;
    int m_MaterialID = 0;
};

// The level's halo manager; null without a level.
HaloManager* GetHaloManagerPtr();
