#pragma once

// Skinned meshes for the skinned-renderer tests: a vertical strip from
// y = 0 to 2, x -0.5 to 0.5, of `segments` quads. Row i of the strip is
// weighted 1 - i / segments to bone 0 and i / segments to bone 1; blend
// shape s ("Shape<s>", one frame of full weight 100) moves every vertex by
// +1 in z.

#include <vector>

#include "Runtime/Core/Math/Vector3.h"

class Mesh;

namespace CameraTests
{
struct SkinnedMeshShape
{
    int segments = 1;
    bool vertices = true;
    bool normals = false;
    bool boneWeights = true;
    bool bindPoses = true;
    // Bone-name hashes, -1 for one per bind pose.
    int boneNameHashes = -1;
    int blendShapes = 0;
    // Opaque red vertex colours.
    bool redColors = false;
    // Normals, colours and both texture coordinates in the skinned stream.
    bool colorsInSkinStream = false;
    // Added to every bone index.
    int boneIndexOffset = 0;

    static SkinnedMeshShape Empty()
    {
        SkinnedMeshShape shape;
        shape.vertices = false;
        return shape;
    }
};

// A new mesh of the shape (two identity bind poses); the caller destroys it.
Mesh& MakeSkinnedMesh(const SkinnedMeshShape& shape);
std::vector<Vector3f> StripPositions(const Mesh& mesh);
// Each vertex moved by the weighted bone offsets (bones that only translate,
// identity bind poses).
std::vector<Vector3f> SkinnedStripReference(const Mesh& mesh, const std::vector<Vector3f>& boneOffsets);
} // namespace CameraTests
