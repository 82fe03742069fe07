// Immediate-mode batches of the ES 3.0 device: collected on the CPU like on
// the ES 2.0 device, drawn from a pooled GL buffer once they are large.
#include <algorithm>
#include <cstddef>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GLES30/AttributeLayoutGLES30.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
// Smaller batches are cheaper to draw from client memory.
const int kImmediateBufferThreshold = 2048;
// Batches are split before they pass 2044 vertices in quad mode.
const int kImmediateQuads = 512;
} // namespace

// Draws the collected batch once and empties it. The vertices come from a pooled GL buffer or
// straight from the vector, and one layout describes both cases.
void GfxDeviceGLES30::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES>& vertices = m_Immediate.vertices;
    if (vertices.empty())
        return;
    const GfxPrimitiveType mode = m_Immediate.mode;
    const int count = int(vertices.size());
    const int bytes = count * int(sizeof(ImmediateVertexGLES));
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    DataBufferGLES30* vertexBuffer = nullptr;
    // A batch of exactly 2048 bytes already takes the buffer; below that vertexBuffer stays null,
    // and the later steps branch on it.
    if (bytes >= kImmediateBufferThreshold)
    {
        vertexBuffer = pool.Get(bytes, kDataBufferDynamicVertex);
        vertexBuffer->Upload(0, bytes, vertices.data());
    }
    // The index pattern is the same for every quad batch, so it is built on first use and kept:
    // 512 quads give 3072 indices over vertices 0 to 2047, which fit 16 bits.
    if (mode == kPrimitiveQuads && m_ImmediateQuadIndices == nullptr)
    {
        uint16_t pattern[kImmediateQuads * 6];
        FillQuadIndexPatternGLES(pattern, kImmediateQuads);
        m_ImmediateQuadIndices = pool.Get(int(sizeof(pattern)), kDataBufferStaticIndex);
        m_ImmediateQuadIndices->Upload(0, int(sizeof(pattern)), pattern);
    }

    AttributeLayoutGLES30 layout;
    // With a buffer bound, GL reads an attribute pointer as an offset into it, so the base is 0;
    // with name 0 it is a real address in the vector.
    const uintptr_t base = vertexBuffer != nullptr ? 0 : reinterpret_cast<uintptr_t>(vertices.data());
    const GLuint name = vertexBuffer != nullptr ? vertexBuffer->GetName() : 0;
    auto feed = [&](int location, size_t offset, int format, int components)
    {
        layout.mask |= 1u << location;
        layout.buffers[location] = name;
        layout.offsets[location] = base + offset;
        layout.formats[location] = uint8_t(format);
        layout.components[location] = uint8_t(components);
        layout.strides[location] = uint16_t(sizeof(ImmediateVertexGLES));
    };
    feed(0, offsetof(ImmediateVertexGLES, position), kChannelFormatFloat, 3);
    feed(1, offsetof(ImmediateVertexGLES, color), kChannelFormatColor, 4);
    feed(2, offsetof(ImmediateVertexGLES, normal), kChannelFormatFloat, 3);
    // Texture coordinates are three floats, 12 bytes apart, from location 3 on. With 8 attributes
    // only units 0 to 4 are fed.
    for (int unit = 0; unit < 8 && 3 + unit < GetGpuCaps().maxAttributes; ++unit)
        feed(3 + unit, offsetof(ImmediateVertexGLES, texCoords) + size_t(unit) * 12, kChannelFormatFloat, 3);

    SetDrawInput(true, mode == kPrimitiveTriangleStripDeprecated ? 1 : int(mode));
    PrepareDraw(0);
    ApplyAttributeLayoutGLES30(layout);
    int triangles = -1;
    switch (mode)
    {
    case kPrimitiveTriangles:
        gGL.DrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStripDeprecated:
        gGL.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        triangles = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ImmediateQuadIndices->GetName());
        // Each four vertices become six indices: 8 vertices draw 12 indices, which are 4
        // triangles.
        gGL.DrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        // A bound index buffer would make later draws read client index pointers as offsets.
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_ImmediateQuadIndices->RecordRender();
        triangles = count / 2;
        break;
    case kPrimitiveLines:
        gGL.DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    default:
        // No other primitive draws in immediate mode.
        break;
    }
    if (triangles >= 0)
        m_Stats.AddDrawCall(triangles, count);
    if (vertexBuffer != nullptr)
    {
        vertexBuffer->RecordRender();
        vertexBuffer->Release();
    }
    // Cleared only after the draw, which may read the vector's memory directly.
    vertices.clear();
}
