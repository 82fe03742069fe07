/*
 * Collects the counters of a frame's drawing, together with screen figures and totals of texture
 * memory. AddDrawCall and AddBatch add to the counters and ResetFrame starts them over, while the
 * frame time and the memory totals outlive that reset. The public frame fields are kept by the
 * device's BeginFrameStats and EndFrameStats.
 */
#pragma once

#include <cstdint>

// Draw statistics of a frame, and what the host's presentation reads.
class GfxDeviceStats
{
public:
    struct DrawStats
    {
        int renderTargetChanges = 0;
        int vboUploads = 0;
        int vboUploadBytes = 0;
        int ibUploads = 0;
        int ibUploadBytes = 0;
        int calls = 0;
        int triangles = 0;
        int trianglesCounted = 0;
        int vertices = 0;
        int batches = 0;
        int batchedCalls = 0;
        int batchedTriangles = 0;
        int batchedVertices = 0;
        int64_t drawTicks = 0;
        int64_t batchTicks = 0;
        int64_t counter = 0;
        int reserved = 0;
        int64_t ticksA = 0;
        int64_t cameraTicks = 0;
        // Nanoseconds the cameras' clears took.
        int64_t clearTicks = 0;
    };
    struct ScreenStats
    {
        int width = 64;
        int height = 64;
        int frontBytesPerPixel = 4;
        int backBytesPerPixel = 4;
        int depthBytesPerPixel = 4;
        int samples = 0;
        // 4096 pixels at 4 front bytes plus 8 for back and depth make 49152 bytes.
        int64_t memory = 64 * 64 * (4 + (4 + 4) * 1);
    };

    void ResetFrame() { m_Draw = DrawStats(); }
    void AddDrawCall(int triangles, int vertices)
    {
        ++m_Draw.calls;
        m_Draw.triangles += triangles;
        m_Draw.trianglesCounted += triangles;
        m_Draw.vertices += vertices;
    }
    // A batch of 5 meshes adds 1 to batches and 5 to batchedCalls; the plain call and triangle
    // counts stay as they are.
    void AddBatch(int triangles, int vertices, int calls, int64_t ticks)
    {
        ++m_Draw.batches;
        m_Draw.batchedCalls += calls;
        m_Draw.batchedTriangles += triangles;
        m_Draw.batchedVertices += vertices;
        m_Draw.batchTicks += ticks;
    }
    // Copies what Save/RestoreDrawStats carry from another record.
    void CopyDrawStats(const GfxDeviceStats& other)
    {
        // The screen figures, the memory totals and the frame's start and flag are not copied and
        // stay this object's own.
        m_Draw = other.m_Draw;
        m_FrameTime = other.m_FrameTime;
        m_Extra = other.m_Extra;
    }

    DrawStats& GetDrawStats() { return m_Draw; }
    const DrawStats& GetDrawStats() const { return m_Draw; }
    const ScreenStats& GetScreenStats() const { return m_Screen; }
    int64_t& RenderTextureBytes() { return m_RenderTextureBytes; }
    // Bytes of the textures the device holds, each as its last upload.
    int64_t& TextureBytes() { return m_TextureBytes; }

    // In seconds; BeginFrameStats sets it and EndFrameStats takes the difference, so the two must
    // run in that order.
    double m_FrameStart = 0.0;
    float m_FrameTime = 0.0f;
    int m_Extra = 0;
    bool m_InsideFrame = false;

private:
    DrawStats m_Draw;
    ScreenStats m_Screen;
    int64_t m_RenderTextureBytes = 0;
    int64_t m_TextureBytes = 0;
};

// Primitive count of n indices of a topology (GfxPrimitiveType).
int GetPrimitiveCount(int indexCount, int topology);
