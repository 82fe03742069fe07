#pragma once

// CPU skinning: a skin job's source vertices with its blend-shape weights
// applied, blended by 1, 2 or 4 bone matrices into its destination. Runs on
// worker threads, one job per call; a job writes only its destination.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

struct BlendShapeData;
class GPUSkinningInfo;

// The skin stream holds per vertex a position (3 floats) at offset 0, a
// normal (3 floats) at normalOffset and a tangent (4 floats, w the
// handedness) at tangentOffset.
struct SkinJob
{
    // 1: an int32_t bone index per vertex; 2: BoneInfluence2 records; 4:
    // BoneInfluence records (Mesh::GetBoneWeights).
    int bonesPerVertex = 0;
    const void* boneInfluences = nullptr;
    int boneCount = 0;
    const void* sourceVertices = nullptr;
    void* destinationVertices = nullptr;
    int sourceStride = 0;
    int destinationStride = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    int vertexCount = 0;
    // Null when skinning does not apply.
    const Matrix4x4f* boneMatrices = nullptr;
    // One per blend-shape channel of the mesh (or fewer).
    const float* blendShapeWeights = nullptr;
    int blendShapeWeightCount = 0;
    const BlendShapeData* blendShapeData = nullptr;
    // The one 64-byte-aligned block that holds the bone matrices and the
    // weight copy of a renderer's job; freed after skinning.
    void* allocation = nullptr;
    // Skinned on the GPU, through the renderer's GPU skinning info.
    bool gpu = false;
    GPUSkinningInfo* gpuSkinningInfo = nullptr;
    // The skin stream holds channels skinning does not write: the
    // destination first receives the whole source vertices.
    bool copySourceFirst = false;
};

// Blend shapes, then skinning; without matrices and weights a plain copy.
void SkinMesh(SkinJob& job);
// Copies the source vertices into buffer (sourceStride x vertexCount bytes)
// and adds the weighted shape deltas; weights at or below 0.0001 are skipped.
void ApplyBlendShapes(const SkinJob& job, void* buffer);
// The packed-layout routines (12, 24 or 40 bytes per vertex); false when the
// job's layout is not one of them or has tangents without normals.
bool SkinVerticesNEON(const SkinJob& job);
// Any layout; without normals only positions are written.
void SkinVerticesGeneric(const SkinJob& job);
