#include "Runtime/Camera/MeshDrawing.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Mesh.h"

namespace
{
void DrawWithMatrix(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subset,
                    unsigned flags)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    if (CameraList* cameras = GetCameraListPtr())
    {
        if (Camera* camera = cameras->GetCurrentCamera())
            device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    }
    device.SetWorldMatrixAndFlags(matrix, flags);
    if (subset == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubMesh(channels, mesh, i);
    }
    else
        DrawMeshSubMesh(channels, mesh, subset);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Writes one index, offset, into the destination.
inline void Put(uint16_t* destination, int& at, int index)
{
    destination[at++] = uint16_t(index);
}
} // namespace

void DrawMeshWithMatrix(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subset)
{
    DrawWithMatrix(channels, mesh, matrix, subset, 0);
}

void DrawMeshWithMatrixFlagged(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix,
                               int subset)
{
    DrawWithMatrix(channels, mesh, matrix, subset, 1);
}

void DrawMeshWithPositionRotation(const ChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subset)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawWithMatrix(channels, mesh, matrix, subset, 0);
}

void DrawMeshSubMesh(const ChannelBindings& channels, Mesh& mesh, int subset)
{
    VBO* buffer = mesh.GetSharedVBO(channels.GetSourceMap());
    if (buffer == nullptr)
        return;
    DrawMeshSubsetRange(*buffer, mesh, channels, subset);
}

void DrawMeshSubsetRange(VBO& buffer, const Mesh& mesh, const ChannelBindings& channels, int subset)
{
    if (mesh.GetSubMeshCount() == 0)
        return;
    const int last = mesh.GetSubMeshCount() - 1;
    const SubMesh& range = mesh.GetSubMesh(subset < 0 ? 0 : (subset > last ? last : subset));
    buffer.DrawVBO(channels, range.firstByte, range.indexCount, range.topology, range.firstVertex,
                   range.vertexCount);
}

int AppendIndices(uint16_t* destination, int written, const uint16_t* indices, int count, bool strip)
{
    return written + AppendIndicesWithOffset(destination, written, indices, 0, count, 0, strip);
}

int AppendIndicesWithOffset(uint16_t* destination, int written, const uint16_t* source, int firstIndex,
                            int count, int vertexOffset, bool strip)
{
    if (count <= 0)
        return 0;
    const uint16_t* indices = source + firstIndex;
    int at = written;
    if (strip && written > 0)
    {
        // Two degenerate triangles join the previous strip to this one.
        Put(destination, at, destination[written - 1]);
        Put(destination, at, indices[0] + vertexOffset);
    }
    for (int i = 0; i < count; ++i)
        Put(destination, at, indices[i] + vertexOffset);
    if (strip && (count & 1) != 0)
        Put(destination, at, indices[count - 1] + vertexOffset);
    return at - written;
}
