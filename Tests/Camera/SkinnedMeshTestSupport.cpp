/*
 * Builds strip meshes for skinning tests and computes on the CPU where their vertices should end
 * up. MakeSkinnedMesh turns a SkinnedMeshShape into a Mesh in stages: blend shapes first, then
 * vertex channels, indices, bones and colours, and the vertex layout last. SkinnedStripReference
 * starts from the positions StripPositions reads back and applies the bone weights stored in the
 * same mesh, so its result follows whatever influences the mesh was given.
 */
#include "Tests/Camera/SkinnedMeshTestSupport.h"

#include <cstring>
#include <string>

#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Graphics/Mesh.h"

namespace CameraTests
{
Mesh& MakeSkinnedMesh(const SkinnedMeshShape& shape)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    // Without vertices the mesh is returned just created and loaded, and the other options of the
    // shape have no effect.
    if (!shape.vertices)
        return mesh;

    const int rows = shape.segments + 1;
    const uint32_t count = uint32_t(rows * 2);
    BlendShapeData& shapes = mesh.GetWriteBlendShapeData();
    for (int s = 0; s < shape.blendShapes; ++s)
    {
        MeshBlendShape frame;
        // Taken before the push, so it is where this shape's deltas start: with 4 vertices, shape
        // 1 starts at 4.
        frame.firstVertex = uint32_t(shapes.vertices.size());
        frame.vertexCount = count;
        for (uint32_t v = 0; v < count; ++v)
            shapes.vertices.push_back({Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0), v});
        shapes.shapes.push_back(frame);
        shapes.fullWeights.push_back(100.0f);
        MeshBlendShapeChannel channel;
        const std::string name = "Shape" + std::to_string(s);
        channel.name.Set(name.c_str(), kMemDynamicArrayId);
        // Hashes the same bytes that were set as the channel name, without the terminating zero.
        channel.nameHash = Crc32Finish(Crc32Update(Crc32Init(), name.data(), name.size()));
        channel.frameIndex = s;
        channel.frameCount = 1;
        shapes.channels.push_back(channel);
    }

    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<BoneInfluence> influences;
    for (int row = 0; row < rows; ++row)
        for (int side = 0; side < 2; ++side)
        {
            // Needs at least one segment, since zero would divide 0 by 0. With two segments the
            // rows get t = 0, 0.5 and 1, so the middle row is shared equally by both bones.
            const float t = float(row) / float(shape.segments);
            positions.push_back(Vector3f(side == 0 ? -0.5f : 0.5f, 2.0f * t, 0));
            normals.push_back(Vector3f(0, 0, -1));
            uvs.push_back(Vector2f(float(side), t));
            BoneInfluence influence = {{1.0f - t, t, 0, 0},
                                       {shape.boneIndexOffset, 1 + shape.boneIndexOffset, 0, 0}};
            influences.push_back(influence);
        }
    mesh.SetVertices(positions.data(), count);
    mesh.SetUV(0, uvs.data(), count);
    if (shape.normals || shape.colorsInSkinStream)
        mesh.SetNormals(normals.data(), count);
    std::vector<uint32_t> indices;
    for (int s = 0; s < shape.segments; ++s)
    {
        // First vertex of the lower row. Segment 1 has b = 2 and gives the triangles 2, 4, 3 and
        // 3, 4, 5, which share the edge 3-4.
        const uint32_t b = uint32_t(s * 2);
        for (uint32_t i : {b, b + 2, b + 1, b + 1, b + 2, b + 3})
            indices.push_back(i);
    }
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    if (shape.bindPoses)
    {
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindposes(poses, 2);
        // Can differ from the two bind poses on purpose, but must not exceed 2, the size of the
        // hash array.
        const int hashCount = shape.boneNameHashes < 0 ? 2 : shape.boneNameHashes;
        const uint32_t hashes[2] = {11, 22};
        mesh.SetBoneNameHashes(hashes, uint32_t(hashCount));
    }
    if (shape.boneWeights)
        mesh.SetBoneWeights(influences.data(), count);
    if (shape.redColors)
    {
        std::vector<ColorRGBA32> colours(count, ColorRGBA32(255, 0, 0, 255));
        mesh.SetColors32(colours.data(), count);
    }
    if (shape.colorsInSkinStream)
    {
        // Set after the red colours, so white wins when both options are on.
        std::vector<ColorRGBA32> colours(count, ColorRGBA32(255, 255, 255, 255));
        mesh.SetColors32(colours.data(), count);
        mesh.SetUV(1, uvs.data(), count);
        // The count stays the same; the call moves the channels into a single stream. It comes
        // last because it passes on the channels the mesh has by then.
        mesh.ResizeVertices(count, mesh.GetAvailableChannels(), StreamLayoutSingle, ChannelLayoutFloat);
    }
    else
        mesh.RefreshVertexLayout();
    return mesh;
}

std::vector<Vector3f> StripPositions(const Mesh& mesh)
{
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    return positions;
}

std::vector<Vector3f> SkinnedStripReference(const Mesh& mesh, const std::vector<Vector3f>& boneOffsets)
{
    std::vector<Vector3f> positions = StripPositions(mesh);
    const dynamic_array<BoneInfluence>& weights = mesh.GetBoneWeights();
    // Vertices beyond the end of the weights keep their position, so a mesh without weights comes
    // back unmoved.
    for (size_t v = 0; v < positions.size() && v < weights.size(); ++v)
    {
        Vector3f moved(0, 0, 0);
        // The index wraps at the number of offsets, so with two offsets bone 3 uses offset 1; the
        // list must not be empty if there are weights. With weights 0.5 and 0.5 and offsets of 0
        // and 2 in x, the vertex moves by 1.
        for (int k = 0; k < 4; ++k)
            moved = moved + (positions[v] + boneOffsets[size_t(weights[v].boneIndex[k]) % boneOffsets.size()]) *
                                weights[v].weight[k];
        positions[v] = moved;
    }
    return positions;
}
} // namespace CameraTests
