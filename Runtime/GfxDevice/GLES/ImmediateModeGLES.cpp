// Immediate-mode primitives of the OpenGL ES devices: collected on the CPU
// and drawn from client memory (the ES 3.0 device draws large batches its
// own way).
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/QuadIndexPatternGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
// A batch is drawn before it would outgrow the quad index pattern.
const size_t kMaxImmediateVertices = 2043;
// At four vertices a quad, 2048 quads number their vertices 0 to 8191, which fits the 16-bit
// indices.
const int kImmediateQuads = 2048;
} // namespace

// Returns the immediate state to its starting point. With the buffer name back at 0, the next quad
// batch in ImmediateEnd builds its index buffer again.
void GfxDeviceGLES::ResetImmediate()
{
    // The name is forgotten even when the GL entry point is not loaded and nothing can be deleted.
    if (m_Immediate.quadIndexBuffer != 0 && gGL.DeleteBuffers != nullptr)
        gGL.DeleteBuffers(1, &m_Immediate.quadIndexBuffer);
    m_Immediate.quadIndexBuffer = 0;
    m_Immediate.vertices.clear();
    m_Immediate.current = ImmediateVertexGLES();
}

void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType type)
{
    // Vertices still pending from a batch that was never ended are dropped, while the current
    // normal, colour and texture coordinates carry over into the new batch.
    m_Immediate.mode = type;
    m_Immediate.vertices.clear();
}

// Completes the current vertex with a position and appends a copy of it, so normal, colour and
// texture coordinates must be set before the vertex they belong to and stay in force for later
// ones.
void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    std::vector<ImmediateVertexGLES>& vertices = m_Immediate.vertices;
    if (vertices.size() > kMaxImmediateVertices)
    {
        // Split at a primitive boundary and carry the rest over.
        const size_t boundary = m_Immediate.mode == kPrimitiveTriangles ? 3 : 4;
        // The test runs before the new vertex is added, so only whole primitives are drawn: quads
        // split at 2044 vertices (511 quads), triangles at 2046, the first multiple of 3 above the
        // limit.
        if (vertices.size() % boundary == 0)
        {
            const GfxPrimitiveType mode = m_Immediate.mode;
            // This empties the same vector that the local reference names, so the reference stays
            // valid for the push below.
            ImmediateEnd();
            ImmediateBegin(mode);
        }
    }
    m_Immediate.current.position[0] = x;
    m_Immediate.current.position[1] = y;
    m_Immediate.current.position[2] = z;
    vertices.push_back(m_Immediate.current);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.current.normal[0] = x;
    m_Immediate.current.normal[1] = y;
    m_Immediate.current.normal[2] = z;
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    // Clamping comes first because converting an out-of-range float to a byte is undefined. The
    // fraction is cut off, so 0.5 becomes 127.
    for (int i = 0; i < 4; ++i)
        m_Immediate.current.color[i] = uint8_t(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    const int units = std::min(GetGpuCaps().maxTexCoords, 16);
    for (int unit = 0; unit < units; ++unit)
    {
        m_Immediate.current.texCoords[unit][0] = x;
        m_Immediate.current.texCoords[unit][1] = y;
        m_Immediate.current.texCoords[unit][2] = z;
    }
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 8)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_Immediate.current.texCoords[unit][0] = x;
    m_Immediate.current.texCoords[unit][1] = y;
    m_Immediate.current.texCoords[unit][2] = z;
}

void GfxDeviceGLES::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES>& vertices = m_Immediate.vertices;
    if (vertices.empty())
        return;
    ResetVertexAttributesGLES();
    const int count = int(vertices.size());
    const GfxPrimitiveType mode = m_Immediate.mode;
    if (mode == kPrimitiveQuads)
    {
        // The index pattern is the same for every quad batch, so it is built by the first one and
        // then reused.
        if (m_Immediate.quadIndexBuffer == 0)
        {
            std::vector<uint16_t> pattern(size_t(kImmediateQuads) * 6);
            FillQuadIndexPatternGLES(pattern.data(), kImmediateQuads);
            gGL.GenBuffers(1, &m_Immediate.quadIndexBuffer);
            gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate.quadIndexBuffer);
            gGL.BufferData(GL_ELEMENT_ARRAY_BUFFER, 12288, pattern.data(), GL_STATIC_DRAW);
        }
        gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate.quadIndexBuffer);
    }
    // With no array buffer bound, GL reads the pointers below as client memory addresses instead
    // of buffer offsets. The vector must not grow or be cleared until the draw call has been made.
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    const ImmediateVertexGLES* first = vertices.data();
    gGL.EnableVertexAttribArray(0);
    gGL.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, first->position);
    gGL.EnableVertexAttribArray(2);
    gGL.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, first->normal);
    gGL.EnableVertexAttribArray(1);
    gGL.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, first->color);
    const int units = std::min(GetGpuCaps().maxTexCoords, 16);
    // Texture coordinates start at attribute 3 and stop at the attribute limit: with 8 attributes,
    // at most units 0 to 4 are sent.
    for (int unit = 0; unit < units && 3 + unit < GetGpuCaps().maxAttributes; ++unit)
    {
        gGL.EnableVertexAttribArray(3 + unit);
        gGL.VertexAttribPointer(3 + unit, 3, GL_FLOAT, GL_FALSE, stride, first->texCoords[unit]);
    }
    SetDrawInput(true, mode == kPrimitiveTriangleStripDeprecated ? 1 : int(mode));
    PrepareDraw(0);
    int primitives = 0;
    switch (mode)
    {
    case kPrimitiveTriangleStripDeprecated:
        gGL.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        primitives = count - 2;
        break;
    case kPrimitiveQuads:
        // Four vertices become six indices, so 8 vertices draw 12 indices, or 4 triangles. The
        // null pointer is offset 0 in the bound index buffer.
        gGL.DrawElements(GL_TRIANGLES, count / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
        primitives = count / 2;
        break;
    case kPrimitiveLines:
        gGL.DrawArrays(GL_LINES, 0, count);
        primitives = count / 2;
        break;
    default:
        gGL.DrawArrays(GL_TRIANGLES, 0, count);
        primitives = count / 3;
        break;
    }
    m_Stats.AddDrawCall(primitives, count);
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ResetVertexAttributesGLES();
    vertices.clear();
}
