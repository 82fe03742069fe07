#pragma once

// Drawing a mesh with a matrix, outside any renderer (light shapes, one-frame
// renderers), and the vertex and index copies the batch routines build their
// geometry with.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class ChannelBindings;
class Mesh;
class VBO;
struct VertexBufferData;

// Saves the device's view and world matrices, views from the current
// camera (when there is one), draws one subset (every subset for -1) with
// the world matrix and restores both matrices. The two entry points pass
// matrix flags 0 and 1; the third builds the matrix from a position and a
// rotation.
void DrawMeshWithMatrix(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subset);
void DrawMeshWithMatrixFlagged(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix,
                               int subset);
void DrawMeshWithPositionRotation(const ChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subset);

// The mesh's device buffer for the bound channels, then the subset; nothing
// without a buffer.
void DrawMeshSubMesh(const ChannelBindings& channels, Mesh& mesh, int subset);
// The subset (clamped to the last one; 0 without subsets) through the
// buffer.
void DrawMeshSubsetRange(VBO& buffer, const Mesh& mesh, const ChannelBindings& channels, int subset);

// Appends count indices to destination, which holds `written` indices so
// far; returns the new count. Strips are joined with two degenerate indices
// (the last written and the first new one), and an odd-length strip writes
// its last index once more so the next strip keeps its winding.
int AppendIndices(uint16_t* destination, int written, const uint16_t* indices, int count, bool strip);
// The same with vertexOffset added to every index (it may be negative);
// returns the number of indices written by this call.
int AppendIndicesWithOffset(uint16_t* destination, int written, const uint16_t* source, int firstIndex,
                            int count, int vertexOffset, bool strip);

// Writes the vertices firstVertex .. firstVertex + count - 1 of the data,
// only the channels of the mask, transformed by the matrix and packed in
// channel order at destination (positions as points; normals and tangents
// keep their length under a uniform scale). Each channel is read from its
// own stream at that stream's stride; a channel of the mask the data lacks
// is written as zeros. Returns the end of what was written.
uint8_t* CopyBatchStreams(const VertexBufferData& data, uint8_t* destination, uint32_t firstVertex, uint32_t count,
                          uint32_t channelMask, const Matrix4x4f& matrix);
// One mesh range into a batch: its vertices through CopyBatchStreams at
// vertexOut, its indices appended to indexBase (which holds indicesWritten
// indices) with baseVertex added and strips joined. Returns the number of
// indices written.
int CopyBatchVertices(const Matrix4x4f& matrix, const VertexBufferData& data, uint32_t firstVertex,
                      uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int baseVertex,
                      bool strip, uint32_t channelMask, uint8_t* vertexOut, uint16_t* indexBase,
                      int indicesWritten);
