#pragma once

// Drawing a mesh with a matrix, outside any renderer (light shapes, one-frame
// renderers), and the index copies the batch routines join strips with.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class ChannelBindings;
class Mesh;
class VBO;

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
