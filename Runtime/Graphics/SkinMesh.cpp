#include "Runtime/Graphics/SkinMesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/BlendShapeData.h"
#include "Runtime/Graphics/Mesh.h"

namespace
{
const float kBlendShapeEpsilon = 0.0001f;

Vector3f& At3(uint8_t* vertex, int offset)
{
    return *reinterpret_cast<Vector3f*>(vertex + offset);
}

void ApplyShape(const SkinJob& job, const BlendShapeData& data, uint32_t shapeIndex, float weight,
                uint8_t* buffer)
{
    if (!(weight > kBlendShapeEpsilon) || shapeIndex >= data.shapes.size())
        return;
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& shape = data.shapes[shapeIndex];
    const bool normals = job.hasNormals && shape.hasNormals;
    const bool tangents = normals && job.hasTangents && shape.hasTangents;
    const uint64_t end =
        std::min<uint64_t>(uint64_t(shape.firstVertex) + shape.vertexCount, data.vertices.size());
    for (uint64_t i = shape.firstVertex; i < end; ++i)
    {
        const BlendShapeVertex& delta = data.vertices[size_t(i)];
        if (delta.index >= uint32_t(job.vertexCount))
            continue;
        uint8_t* vertex = buffer + size_t(delta.index) * job.sourceStride;
        At3(vertex, 0) += delta.vertex * weight;
        if (normals)
            At3(vertex, job.normalOffset) += delta.normal * weight;
        if (tangents)
            At3(vertex, job.tangentOffset) += delta.tangent * weight;
    }
}

// Column-major 4 x 4 matrices as 16 floats.
struct Blend
{
    float m[16];

    void Set(const Matrix4x4f& a)
    {
        const float* s = a.GetPtr();
        for (int i = 0; i < 16; ++i)
            m[i] = s[i];
    }
    void Set(const Matrix4x4f& a, float wa, const Matrix4x4f& b, float wb)
    {
        const float *x = a.GetPtr(), *y = b.GetPtr();
        for (int i = 0; i < 16; ++i)
            m[i] = x[i] * wa + y[i] * wb;
    }
    void Set(const Matrix4x4f* matrices, const BoneInfluence& influence)
    {
        const float *a = matrices[influence.boneIndex[0]].GetPtr(),
                    *b = matrices[influence.boneIndex[1]].GetPtr(),
                    *c = matrices[influence.boneIndex[2]].GetPtr(),
                    *d = matrices[influence.boneIndex[3]].GetPtr();
        for (int i = 0; i < 16; ++i)
            m[i] = a[i] * influence.weight[0] + b[i] * influence.weight[1] + c[i] * influence.weight[2] +
                   d[i] * influence.weight[3];
    }
    void Point(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
        out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
        out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
    }
    void Vector(const float* in, float* out) const
    {
        const float x = in[0], y = in[1], z = in[2];
        out[0] = m[0] * x + m[4] * y + m[8] * z;
        out[1] = m[1] * x + m[5] * y + m[9] * z;
        out[2] = m[2] * x + m[6] * y + m[10] * z;
    }
};

enum Layout
{
    kPosition,
    kPositionNormal,
    kPositionNormalTangent
};

// One vertex through the blended matrix. With the packed layouts the
// offsets are the constants 12 and 24 and the strides 12, 24 or 40.
template <Layout L>
inline void SkinOne(const Blend& blend, const uint8_t* in, uint8_t* out, int normalOffset, int tangentOffset)
{
    blend.Point(reinterpret_cast<const float*>(in), reinterpret_cast<float*>(out));
    if constexpr (L != kPosition)
        blend.Vector(reinterpret_cast<const float*>(in + normalOffset),
                     reinterpret_cast<float*>(out + normalOffset));
    if constexpr (L == kPositionNormalTangent)
    {
        const float* t = reinterpret_cast<const float*>(in + tangentOffset);
        float* o = reinterpret_cast<float*>(out + tangentOffset);
        blend.Vector(t, o);
        o[3] = t[3];
    }
}

template <int Bones, Layout L>
void SkinLoop(const SkinJob& job, const uint8_t* source, int sourceStride, uint8_t* destination,
              int destinationStride, int normalOffset, int tangentOffset)
{
    const Matrix4x4f* matrices = job.boneMatrices;
    Blend blend;
    for (int v = 0; v < job.vertexCount; ++v)
    {
        if constexpr (Bones == 1)
            blend.Set(matrices[static_cast<const int32_t*>(job.boneInfluences)[v]]);
        else if constexpr (Bones == 2)
        {
            const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(job.boneInfluences)[v];
            blend.Set(matrices[influence.boneIndex[0]], influence.weight[0], matrices[influence.boneIndex[1]],
                      influence.weight[1]);
        }
        else
            blend.Set(matrices, static_cast<const BoneInfluence*>(job.boneInfluences)[v]);
        SkinOne<L>(blend, source + size_t(v) * sourceStride, destination + size_t(v) * destinationStride,
                   normalOffset, tangentOffset);
    }
}

template <int Bones>

void SkinGenericBones(const SkinJob& job)
{
    const uint8_t* source = static_cast<const uint8_t*>(job.sourceVertices);
    uint8_t* destination = static_cast<uint8_t*>(job.destinationVertices);
    if (!job.hasNormals)
        SkinLoop<Bones, kPosition>(job, source, job.sourceStride, destination, job.destinationStride, 0, 0);
    else if (!job.hasTangents)
        SkinLoop<Bones, kPositionNormal>(job, source, job.sourceStride, destination, job.destinationStride,
                                         job.normalOffset, 0);
    else
        SkinLoop<Bones, kPositionNormalTangent>(job, source, job.sourceStride, destination,
                                                job.destinationStride, job.normalOffset, job.tangentOffset);
}

// The packed routines: strides and offsets are compile-time constants.
template <int Bones, Layout L>
void SkinPacked(const SkinJob& job)
{
    constexpr int kStride = L == kPosition ? 12 : L == kPositionNormal ? 24 : 40;
    SkinLoop<Bones, L>(job, static_cast<const uint8_t*>(job.sourceVertices), kStride,
                       static_cast<uint8_t*>(job.destinationVertices), kStride, 12, 24);
}

template <int Bones>

void SkinPackedBones(const SkinJob& job)
{
    if (!job.hasNormals)
        SkinPacked<Bones, kPosition>(job);
    else if (!job.hasTangents)
        SkinPacked<Bones, kPositionNormal>(job);
    else
        SkinPacked<Bones, kPositionNormalTangent>(job);
}
} // namespace

void ApplyBlendShapes(const SkinJob& job, void* buffer)
{
    std::memcpy(buffer, job.sourceVertices, size_t(job.sourceStride) * size_t(job.vertexCount));
    if (job.blendShapeData == nullptr)
        return;
    const BlendShapeData& data = *job.blendShapeData;
    uint8_t* vertices = static_cast<uint8_t*>(buffer);
    const int channels = std::min(job.blendShapeWeightCount, int(data.channels.size()));
    for (int c = 0; c < channels; ++c)
    {
        const float w = job.blendShapeWeights[c];
        const MeshBlendShapeChannel& channel = data.channels[c];
        const int first = channel.frameIndex;
        const int count = channel.frameCount;
        if (!(w > kBlendShapeEpsilon) || count <= 0 || first < 0 ||
            int64_t(first) + count > int64_t(data.fullWeights.size()))
            continue;
        const float* full = data.fullWeights.data() + first;
        if (w < full[0] || count == 1)
        {
            ApplyShape(job, data, uint32_t(first), w / full[0], vertices);
            continue;
        }
        int k = 1;
        while (k < count - 1 && full[k] < w)
            ++k;
        const float t = (w - full[k - 1]) / (full[k] - full[k - 1]);
        ApplyShape(job, data, uint32_t(first + k - 1), 1.0f - t, vertices);
        ApplyShape(job, data, uint32_t(first + k), t, vertices);
    }
}

bool SkinVerticesNEON(const SkinJob& job)
{
    if (job.hasTangents && !job.hasNormals)
        return false;
    const int stride = !job.hasNormals ? 12 : !job.hasTangents ? 24 : 40;
    if (job.sourceStride != stride || job.destinationStride != stride ||
        (job.hasNormals && job.normalOffset != 12) || (job.hasTangents && job.tangentOffset != 24))
        return false;
    switch (job.bonesPerVertex)
    {
    case 4:
        SkinPackedBones<4>(job);
        break;
    case 2:
        SkinPackedBones<2>(job);
        break;
    case 1:
        SkinPackedBones<1>(job);
        break;
    default:
        break;
    }
    return true;
}

void SkinVerticesGeneric(const SkinJob& job)
{
    switch (job.bonesPerVertex)
    {
    case 4:
        SkinGenericBones<4>(job);
        break;
    case 2:
        SkinGenericBones<2>(job);
        break;
    case 1:
        SkinGenericBones<1>(job);
        break;
    default:
        break;
    }
}

void SkinMesh(SkinJob& job)
{
    const size_t bytes = size_t(job.sourceStride) * size_t(job.vertexCount);
    const bool weights = job.blendShapeWeightCount > 0 && job.blendShapeWeights != nullptr;
    if (job.boneMatrices == nullptr && !weights)
    {
        std::memcpy(job.destinationVertices, job.sourceVertices, bytes);
        return;
    }
    // The blended copy: 16-byte aligned, from the per-thread temporary
    // allocator, freed at the end.
    struct TemporaryBuffer
    {
        uint8_t* data = nullptr;
        ~TemporaryBuffer()
        {
            if (data != nullptr)
                FreeWithLabel(data, kMemTempAllocId);
        }
    } buffer;
    if (weights)
    {
        buffer.data = static_cast<uint8_t*>(MallocWithLabel(bytes != 0 ? bytes : 16, 16, kMemTempAllocId));
        ApplyBlendShapes(job, buffer.data);
        if (job.boneMatrices == nullptr)
        {
            std::memcpy(job.destinationVertices, buffer.data, bytes);
            return;
        }
    }
    // The blended copy is the source while skinning runs.
    const void* source = job.sourceVertices;
    if (weights)
        job.sourceVertices = buffer.data;
    if (!SkinVerticesNEON(job))
        SkinVerticesGeneric(job);
    job.sourceVertices = source;
}
