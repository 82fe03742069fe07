// Fuzzes the reading of one mesh's stored bytes (the field list of a Mesh,
// compressed or not) into the build's own Mesh, then everything that trusts
// what was read: the triangles, bounds, normals, per-bone bounds and reduced
// weights, blend-shape application and skinning by every bone count, the
// device buffer description, and writing the mesh back and reading that
// again. Every input must be refused with an error or give a mesh whose
// users stay inside its data: never a crash, a read outside a buffer, a hang
// or a huge allocation.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinMesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int DiscardConsole(int, const char*, va_list)
{
    return 0;
}

// Vertex counts above this are read but not skinned, so that every run is
// quick.
const uint32_t kMaximumSkinnedVertices = 4096;

void Skin(Mesh& mesh)
{
    const uint32_t count = mesh.GetVertexCount();
    if (count == 0 || count > kMaximumSkinnedVertices ||
        (mesh.GetAvailableChannels() & (1u << kShaderChannelVertex)) == 0)
        return;
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    if (position.format != kChannelFormatFloat)
        return;
    const StreamInfo& stream = data.GetStream(position.stream);
    // As the skinning pass does, a mesh whose weights name bones past its
    // bind poses is not skinned.
    const uint32_t bones = uint32_t(mesh.GetBindposes().size());
    if (!mesh.GetBoneWeights().empty() && uint32_t(mesh.GetMaxBoneIndex()) >= bones)
        return;
    std::vector<Matrix4x4f> matrices(bones);
    for (Matrix4x4f& m : matrices)
        m.SetIdentity();
    std::vector<float> weights(size_t(mesh.GetBlendShapeChannelCount()), 60.0f);
    std::vector<uint8_t> out(size_t(stream.stride) * count);
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    for (int bonesPerVertex : {1, 2, 4})
    {
        SkinJob job;
        job.bonesPerVertex = bonesPerVertex;
        job.boneInfluences = mesh.GetBoneWeights(bonesPerVertex);
        job.boneCount = int(bones);
        job.sourceVertices = data.GetDataPtr() + stream.offset;
        job.destinationVertices = out.data();
        job.sourceStride = job.destinationStride = stream.stride;
        job.hasNormals =
            normal.IsValid() && normal.stream == position.stream && normal.format == kChannelFormatFloat;
        job.hasTangents = job.hasNormals && tangent.IsValid() && tangent.stream == position.stream &&
                          tangent.format == kChannelFormatFloat;
        job.normalOffset = normal.offset;
        job.tangentOffset = tangent.offset;
        job.vertexCount = int(count);
        job.boneMatrices = job.boneInfluences != nullptr ? matrices.data() : nullptr;
        job.blendShapeWeights = weights.data();
        job.blendShapeWeightCount = int(weights.size());
        job.blendShapeData = &mesh.GetBlendShapeData();
        SkinMesh(job);
    }
}

void Use(Mesh& mesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAllocId);
    mesh.GetTriangles(triangles);
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
        mesh.GetIndices(uint32_t(s), triangles);
    mesh.RecalculateBounds();
    mesh.GetCachedBonesBounds();
    mesh.GetBoneWeights(2);
    mesh.GetBoneWeights(1);
    Skin(mesh);
    IndexBufferData indices;
    mesh.GetIndexBufferData(indices);
    if (mesh.GetVertexCount() <= kMaximumSkinnedVertices)
        mesh.RecalculateNormals();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    Mesh::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    // Refusals are logged for every broken input; they are not the output.
    SetConsoleRedirect(DiscardConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(data, data + size);
    Mesh* mesh = static_cast<Mesh*>(
        Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    ReadObjectFromMemory(*mesh, bytes, 0);
    Use(*mesh);

    // What was kept writes and reads back, at its own compression level.
    dynamic_array<unsigned char> written(kMemTempAllocId);
    WriteObjectToMemory(*mesh, written, 0);
    Mesh* again = static_cast<Mesh*>(
        Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    again->Reset();
    ReadObjectFromMemory(*again, written, 0);
    Use(*again);
    DeleteObject(again);
    DeleteObject(mesh);
    return 0;
}
