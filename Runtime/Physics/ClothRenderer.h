#pragma once

#include <cstdint>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/Vector3.h"

class VBO;
namespace Ardyn
{
class Cloth;
}

// Draws the interactive cloth of its game object. It takes the simulation
// output over only when it is drawn with new output or asked for its bounds,
// and fills a dynamic vertex buffer with exactly the channels the pass asks
// for (of those the cloth has). The vertices are in world space, so its
// world matrix is the identity. While no camera sees it, it can hold a pause
// request on the cloth.
class ClothRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ClothRenderer, Renderer)
public:
    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    void Render(int subsetIndex, const ChannelBindings& channels) override;
    void RefreshTransform() override;
    void BecameVisible() override;
    void BecameInvisible() override;

    void CreateVertexBuffer();
    void UpdateVertexBuffer(uint32_t channels);
    // The selected channels of the first count render vertices, interleaved
    // in channel order, into destination (stride bytes per vertex).
    static void WriteVertices(uint8_t* destination, int stride, Ardyn::Cloth& cloth, uint32_t count,
                              uint32_t channels);
    void UpdateClothData();
    void UpdateAABB();

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool value) { m_PauseWhenNotVisible = value; }
    VBO* GetVertexBuffer() const { return m_VBO; }
    uint32_t GetChannelsInBuffer() const { return m_ChannelsInBuffer; }
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    const Vector3f& GetBoundsCentre() const { return m_Centre; }
    const Vector3f& GetBoundsExtents() const { return m_Extents; }
    bool IsPausedByVisibility() const { return m_PausedByVisibility; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~ClothRenderer() override;

private:
    Ardyn::Cloth* FindCloth() const;

    VBO* m_VBO;
    uint32_t m_ChannelsInBuffer;
    uint32_t m_MissingChannels;
    Vector3f m_Centre;
    Vector3f m_Extents;
    bool m_PauseWhenNotVisible;
    bool m_PausedByVisibility;
    bool m_BoundsOutOfDate;
};
