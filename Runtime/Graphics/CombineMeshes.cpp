/*
 * Builds one mesh out of a list of mesh instances in two passes over the same list. CombineMeshes
 * first lets CheckInstances refuse bad input while the target is still untouched.
 * CombineMeshVertices then clears the target and lays the vertices down instance after instance,
 * and CopyInstanceIndices gathers the triangles, shifted to match. Both passes skip instances by
 * the same Contributes test and advance by the mesh's whole vertex count, which keeps indices and
 * vertices aligned.
 */
#include "Runtime/Graphics/CombineMeshes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/Mesh.h"

namespace
{
// The null test has to come first, as the upper bound is read from the mesh.
bool HasValidSubMesh(const CombineInstance& instance)
{
    return instance.mesh != nullptr && instance.subMeshIndex >= 0 &&
           instance.subMeshIndex < instance.mesh->GetSubMeshCount();
}

// The vertex limit, the vertex copy and the index offsets all rest on this one test. If one of
// them counted an instance that another skipped, the triangles of later instances would point at
// the wrong vertices.
bool Contributes(const CombineInstance& instance)
{
    return HasValidSubMesh(instance) && instance.mesh->GetVertexCount() != 0;
}

bool HasChannel(const Mesh& mesh, int channel)
{
    return mesh.GetVertexData().HasChannel(channel);
}

// The comparison is exact: a scale of 1.001 is no identity and makes the combined mesh carry
// second texture coordinates.
bool IsIdentityScaleOffset(const float (&scaleOffset)[4])
{
    return scaleOffset[0] == 1.0f && scaleOffset[1] == 1.0f && scaleOffset[2] == 0.0f && scaleOffset[3] == 0.0f;
}

// The matrix normals and tangents go through, and whether they need
// renormalising afterwards (non-uniform scale).
Matrix4x4f NormalMatrix(const Matrix4x4f& matrix, bool& renormalize)
{
    float scale = 1.0f;
    const int kind = ClassifyMatrixScale(matrix, scale, 1e-5f);
    Matrix4x4f normal;
    renormalize = kind == kNonUniformScaleTransform;
    if (renormalize)
    {
        // The inverse transpose keeps normals perpendicular to a surface stretched unevenly. A
        // scale of (2, 1, 1) gives the diagonal (0.5, 1, 1), which changes lengths, hence the
        // renormalising in the caller.
        InvertMatrix3x4(matrix, normal);
        normal.Transpose();
    }
    else
    {
        normal = matrix;
        // Dividing a uniform scale out of the matrix spares a square root per vertex: at scale 4
        // the factor is 0.25, so a unit normal stays at unit length. A scale of 0 keeps the factor
        // 1 instead of dividing by zero.
        const float inverse = kind == kUniformScaleTransform && scale != 0.0f ? 1.0f / scale : 1.0f;
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                normal.Get(r, c) *= inverse;
    }
    return normal;
}

// A vector of length 0 has no direction and is returned as it is, which avoids a division by zero.
Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}

// Expands along the first row of the upper left 3x3 part, so the translation plays no role. A
// scale of (-1, 1, 1) gives -1, a mirror; (-1, -1, 1) gives 1, a mere rotation.
float Determinant3x3(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

// The checks of the instances, in order; false stops everything.
bool CheckInstances(const dynamic_array<CombineInstance>& instances, const Mesh& target)
{
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr)
        {
            LogMessageFormat("", __LINE__, kLogModeWarning, "Combine mesh instance %zu is null.", i);
            continue;
        }
        // There is no continue here: an instance with a bad submesh index adds nothing to the
        // result, yet it can still stop the combination through the two checks below.
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
            LogMessageFormat("", __LINE__, kLogModeWarning, "Submesh index %d is invalid for mesh %s.",
                             instance.subMeshIndex, instance.mesh->GetName());
        if (!instance.mesh->IsReadable())
        {
            LogMessageFormat("", __LINE__, kLogModeError, "Cannot combine mesh that does not allow access: %s",
                             instance.mesh->GetName());
            return false;
        }
        // The target is cleared before the instances are read, so a target that is also a source
        // would lose its vertices before they were copied.
        if (instance.mesh == &target)
        {
            LogMessageFormat("", __LINE__, kLogModeError,
                             "Cannot combine into a mesh that is also in the CombineInstances input: %s",
                             target.GetName());
            return false;
        }
    }
    // A mesh's indices are 16 bits: more vertices in all could not be
    // addressed, and would wrap onto the first ones.
    uint64_t vertexCount = 0;
    // The sum is 64 bits wide so that it cannot wrap and slip under the limit. A mesh listed twice
    // counts twice, since its vertices are copied once per instance.
    for (const CombineInstance& instance : instances)
        if (Contributes(instance))
            vertexCount += instance.mesh->GetVertexCount();
    // Exactly 65535 vertices pass; their highest index is 65534.
    if (vertexCount > 0xFFFF)
    {
        // The setter's own message names 65000, which is not the limit; the
        // combination says the limit it applies and what it would have made.
        LogMessageFormat("", __LINE__, kLogModeError,
                         "The combined mesh would have %llu vertices. A mesh may not have more than 65535 vertices.",
                         static_cast<unsigned long long>(vertexCount));
        return false;
    }
    return true;
}

// Goes through the instances twice: once to find the vertex count, the channels and whether there
// is skinning, then to fill the storage sized from that. Expects CheckInstances to have passed. A
// mesh's vertices are copied whole, including those its chosen submesh does not use.
void CombineMeshVertices(const dynamic_array<CombineInstance>& instances, Mesh& target, bool useMatrices)
{
    uint32_t vertexCount = 0;
    // Positions are in the mask from the start; another channel joins as soon as one contributing
    // mesh has it, and meshes without it are filled with defaults below.
    uint32_t mask = 1u << kShaderChannelVertex;
    bool hasSkin = false;
    for (const CombineInstance& instance : instances)
    {
        if (!Contributes(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        vertexCount += mesh.GetVertexCount();
        for (int channel : {kShaderChannelNormal, kShaderChannelTangent, kShaderChannelTexCoord0, kShaderChannelColor})
            if (HasChannel(mesh, channel))
                mask |= 1u << channel;
        // A scale and offset other than the identity needs a channel to be written to, even when
        // the mesh has no second coordinates of its own.
        if (HasChannel(mesh, kShaderChannelTexCoord1) || !IsIdentityScaleOffset(instance.lightmapScaleOffset))
            mask |= 1u << kShaderChannelTexCoord1;
        if (!mesh.GetBoneWeights().empty() && !mesh.GetBindposes().empty())
            hasSkin = true;
    }

    target.Clear(true);
    target.ReformatVertices(vertexCount, mask);
    // The iterators are taken after ReformatVertices, since they point into the storage it lays
    // out. The later IsNull tests on them tell which channels the combined mesh has.
    const VertexData& data = target.GetVertexData();
    StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> normals = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<Vector4f> tangents = data.GetChannelIterator<Vector4f>(kShaderChannelTangent);
    StrideIterator<Vector2f> uv0 = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
    StrideIterator<Vector2f> uv1 = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord1);
    StrideIterator<ColorRGBA32> colors = data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);

    dynamic_array<BoneInfluence> weights(kMemTempAlloc);
    dynamic_array<Matrix4x4f> poses(kMemTempAlloc);
    dynamic_array<uint32_t> hashes(kMemTempAlloc);
    if (hasSkin)
    {
        // Zeroed influences stand for the vertices of instances that bring no weights, so the
        // array keeps one entry per combined vertex.
        BoneInfluence none = {};
        weights.resize(vertexCount, none);
    }

    uint32_t first = 0;
    for (const CombineInstance& instance : instances)
    {
        if (!Contributes(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        const VertexData& source = mesh.GetVertexData();
        const uint32_t count = mesh.GetVertexCount();
        bool renormalize = false;
        const Matrix4x4f normalMatrix = NormalMatrix(instance.transform, renormalize);

        StrideIterator<Vector3f> p = source.GetChannelIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t v = 0; v < count; ++v)
            positions[first + v] = useMatrices ? instance.transform.MultiplyPoint3(p[v]) : p[v];
        if (!normals.IsNull())
        {
            StrideIterator<Vector3f> n = source.GetChannelIterator<Vector3f>(kShaderChannelNormal);
            for (uint32_t v = 0; v < count; ++v)
            {
                // The default normal is written as it is, without the instance's matrix; the
                // default tangent below is treated likewise.
                Vector3f normal = n.IsNull() ? Vector3f(0, 1, 0) : n[v];
                if (!n.IsNull() && useMatrices)
                {
                    normal = normalMatrix.MultiplyVector3(normal);
                    if (renormalize)
                        normal = Normalized(normal);
                }
                normals[first + v] = normal;
            }
        }
        if (!tangents.IsNull())
        {
            StrideIterator<Vector4f> t = source.GetChannelIterator<Vector4f>(kShaderChannelTangent);
            for (uint32_t v = 0; v < count; ++v)
            {
                Vector4f tangent = t.IsNull() ? Vector4f(1, 0, 0, 1) : t[v];
                if (!t.IsNull() && useMatrices)
                {
                    Vector3f xyz = normalMatrix.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
                    if (renormalize)
                        xyz = Normalized(xyz);
                    // The matrix acts on the direction alone; w is carried over from the source.
                    tangent = Vector4f(xyz.x, xyz.y, xyz.z, tangent.w);
                }
                tangents[first + v] = tangent;
            }
        }
        StrideIterator<Vector2f> u0 = source.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
        if (!uv0.IsNull())
            for (uint32_t v = 0; v < count; ++v)
                uv0[first + v] = u0.IsNull() ? Vector2f(0, 0) : u0[v];
        if (!uv1.IsNull())
        {
            StrideIterator<Vector2f> u1 = source.GetChannelIterator<Vector2f>(kShaderChannelTexCoord1);
            // Without second coordinates the first ones take their place, and (0, 0) serves when
            // both are missing.
            StrideIterator<Vector2f> from = u1.IsNull() ? u0 : u1;
            const float* so = instance.lightmapScaleOffset;
            const bool identity = IsIdentityScaleOffset(instance.lightmapScaleOffset);
            for (uint32_t v = 0; v < count; ++v)
            {
                Vector2f uv = from.IsNull() ? Vector2f(0, 0) : from[v];
                // With scale (0.5, 0.5) and offset (0.5, 0), the coordinates (1, 1) become (1,
                // 0.5).
                if (!from.IsNull() && !identity)
                    uv = Vector2f(uv.x * so[0] + so[2], uv.y * so[1] + so[3]);
                uv1[first + v] = uv;
            }
        }
        if (!colors.IsNull())
        {
            StrideIterator<ColorRGBA32> c = source.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
            for (uint32_t v = 0; v < count; ++v)
                colors[first + v] = c.IsNull() ? ColorRGBA32(255, 255, 255, 255) : c[v];
        }
        if (hasSkin)
        {
            const dynamic_array<BoneInfluence>& own = mesh.GetBoneWeights();
            // Weights are taken over when there is exactly one per vertex; otherwise this
            // instance's vertices keep the zeroed influences.
            if (own.size() == count)
                for (uint32_t v = 0; v < count; ++v)
                {
                    BoneInfluence weight = own[v];
                    // Bone indices move past the bind poses gathered so far, so this must run
                    // before the instance's own poses are appended. After a mesh with 20 poses,
                    // bone 5 of the next one becomes bone 25.
                    for (int b = 0; b < 4; ++b)
                        weight.boneIndex[b] += int(poses.size());
                    weights[first + v] = weight;
                }
            const dynamic_array<Matrix4x4f>& ownPoses = mesh.GetBindposes();
            const dynamic_array<uint32_t>& ownHashes = mesh.GetBoneNameHashes();
            for (size_t i = 0; i < ownPoses.size(); ++i)
            {
                poses.push_back(ownPoses[i]);
                // A hash goes in for each pose, 0 when the mesh's hashes do not match its poses in
                // number, so both arrays stay parallel.
                hashes.push_back(ownHashes.size() == ownPoses.size() ? ownHashes[i] : 0u);
            }
        }
        first += count;
    }
    if (hasSkin)
    {
        target.SetBoneWeights(weights.data(), uint32_t(weights.size()));
        target.SetBindposes(poses.data(), uint32_t(poses.size()));
        target.SetBoneNameHashes(hashes.data(), uint32_t(hashes.size()));
    }
    // The root bone comes from the first instance in the list, even if that one contributes no
    // vertices.
    if (!instances.empty() && instances[0].mesh != nullptr)
        target.SetRootBoneNameHash(instances[0].mesh->GetRootBoneNameHash());
    // The channels were written through iterators, so the mesh is told here which ones changed.
    target.SetChannelsDirty(mask, false);
}

// The instance's triangles offset to its first vertex, reversed when its
// matrix mirrors.
void CopyInstanceIndices(const CombineInstance& instance, uint32_t offset, dynamic_array<uint32_t>& out)
{
    if (!HasValidSubMesh(instance))
        return;
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    instance.mesh->GetSubMeshTriangles(uint32_t(instance.subMeshIndex), triangles);
    // Reversing the whole list flips each triangle's winding and also their order: 0 1 2 3 4 5
    // becomes 5 4 3 2 1 0, that is, the triangles 5 4 3 and 2 1 0.
    if (Determinant3x3(instance.transform) < 0.0f)
        std::reverse(triangles.begin(), triangles.end());
    for (uint32_t index : triangles)
        out.push_back(index + offset);
}
} // namespace

void CombineMeshes(const dynamic_array<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices)
{
    if (!target.IsReadable())
    {
        LogMessageFormat("", __LINE__, kLogModeError, "Cannot combine into mesh that does not allow access: %s",
                         target.GetName());
        return;
    }
    if (!CheckInstances(instances, target))
        return;

    CombineMeshVertices(instances, target, useMatrices);

    // Every instance's indices one after another; instance i's start at
    // starts[i] and end at starts[i + 1].
    dynamic_array<uint32_t> all(kMemTempAlloc);
    dynamic_array<size_t> starts(kMemTempAlloc);
    uint32_t offset = 0;
    for (const CombineInstance& instance : instances)
    {
        // The start is recorded before the skip, so an instance that contributes nothing gets an
        // empty range and the later ones keep their numbers.
        starts.push_back(all.size());
        if (!Contributes(instance))
            continue;
        CopyInstanceIndices(instance, offset, all);
        // Advances by the mesh's full vertex count, not by the vertices the submesh uses, just as
        // the vertex copy does.
        offset += instance.mesh->GetVertexCount();
    }
    // The closing entry gives the last instance its end. With 6 and 3 indices, starts holds 0, 6,
    // 9.
    starts.push_back(all.size());
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1);
        target.SetIndices(all.data(), uint32_t(all.size()), 0, kPrimitiveTriangles);
    }
    else
    {
        // Submesh i belongs to instance i, so skipped instances leave empty submeshes rather than
        // shifting the numbering.
        target.SetSubMeshCount(int(instances.size()));
        for (size_t i = 0; i < instances.size(); ++i)
            target.SetIndices(all.data() + starts[i], uint32_t(starts[i + 1] - starts[i]), uint32_t(i),
                              kPrimitiveTriangles);
    }
    // Depends on the new positions and submeshes, so it follows both.
    target.RecalculateBounds();
    target.RefreshVertexLayout();
}
