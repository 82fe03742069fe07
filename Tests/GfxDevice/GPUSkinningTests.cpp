/*
 * Tests skinning by transform feedback on an ES 3.0 context. The main test skins the same vertices
 * on the GPU with bones in a uniform array, a uniform block and a texture, reads the buffer back
 * and compares it with a CPU calculation made here. The others check the generated shader text,
 * which method is picked for a bone count and a set of limits, and when source data is uploaded. A
 * skinning info has to be described and given its bone poses before its method can be queried.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinning.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// Serves as source and as result layout: 24 bytes with the normal at offset 12, matching the
// channels and strides set below.
struct SkinVertex
{
    float position[3];
    float normal[3];
};

// Source layout for four bones per vertex. With one bone per vertex the source is a bare int
// index, as the upload test shows.
struct Influence
{
    float weights[4];
    int bones[4];
};

Matrix4x4f Bone(float angle, float tx, float ty, float tz)
{
    Matrix4x4f m;
    m.SetIdentity();
    const float c = std::cos(angle), s = std::sin(angle);
    m[0] = c, m[1] = s, m[4] = -s, m[5] = c; // about z, column-major
    m[12] = tx, m[13] = ty, m[14] = tz;
    return m;
}

// w is 1 for positions and 0 for normals, which drops the translation from the sum.
void Transform(const Matrix4x4f& m, const float in[3], float w, float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * w;
}

struct MethodCase
{
    const char* name;
    int code;
    // Capability values that force the method.
    int vertexUniformComponents;
    bool bonesInBlocks;
};
} // namespace

TEST(GPUSkinning, TransformFeedbackMatchesCpuSkinningForEveryBoneMethod)
{
    // The first case keeps the context's own limit, as -1 changes nothing. A bone takes three
    // vec4, or 12 components, so 40 components hold three bones but not the count after rounding
    // up, and the matrices have to move to a block or, without blocks, to a texture.
    const MethodCase cases[] = {
        {"uniform array", TFMethod::kUniformArray, -1, true},
        {"uniform block", TFMethod::kUniformBlock, 40, true},
        {"texture", TFMethod::kTexture, 40, false},
    };
    const int vertexCount = 64, boneCount = 3;
    std::vector<SkinVertex> vertices(vertexCount);
    std::vector<Influence> influences(vertexCount);
    for (int v = 0; v < vertexCount; ++v)
    {
        vertices[v] = {{float(v % 8) - 3.5f, float(v / 8) * 0.5f, float(v % 3)}, {0, 0, 1}};
        // The bones turn about z, which leaves a normal along z unchanged. Every fourth vertex
        // gets one along x so that the rotation of normals is tested too.
        if (v % 4 == 1)
            vertices[v].normal[0] = 1, vertices[v].normal[2] = 0;
        // The weights run through 0, 0.25, 0.5, 0.75 and 1, and the second bone takes the rest.
        // Vertex 6 has 0.25 of bone 0 and 0.75 of bone 1.
        const float w = float(v % 5) / 4.0f;
        influences[v] = {{w, 1.0f - w, 0, 0}, {v % boneCount, (v + 1) % boneCount, 0, 0}};
    }
    const Matrix4x4f bones[boneCount] = {Bone(0.3f, 1, 2, 3), Bone(-1.1f, -0.5f, 0, 4), Bone(2.0f, 0, -3, 0.25f)};

    for (const MethodCase& c : cases)
    {
        HeadlessGL gl(3);
        ASSERT_TRUE(gl.IsReady());
        auto& device = static_cast<GfxDeviceGLES30&>(gl.Device());
        // The limits have to be in place before the bone poses are given, since the method depends
        // on both.
        if (c.vertexUniformComponents > 0)
            GetGpuCaps().maxVertexUniformComponents = c.vertexUniformComponents;
        GetGpuCaps().useBoneMatricesInUniformBlocks = c.bonesInBlocks;

        // The mesh's buffer the skinned vertices go to.
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.streams[0].channelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelNormal);
        data.streams[0].stride = sizeof(SkinVertex);
        data.vertexCount = vertexCount;
        auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        vbo->UpdateVertexData(data);

        GPUSkinningInfo* info = device.CreateGPUSkinningInfo();
        ASSERT_NE(nullptr, info);
        info->SetVertexCount(vertexCount);
        info->SetChannelMap(1 | 2);
        info->SetStride(sizeof(SkinVertex));
        info->SetDestVBO(vbo);
        info->SetBonesPerVertex(4);
        device.UpdateSkinSourceData(info, vertices.data(), influences.data(), true);
        device.UpdateSkinBonePoses(info, boneCount, bones);
        const TFMethod* method = static_cast<TransformFeedbackSkinningInfo*>(info)->GetMethod();
        ASSERT_NE(nullptr, method);
        EXPECT_EQ(c.code, method->GetCode()) << c.name;
        device.SkinOnGPU(info, true);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.name;

        DataBufferGLES30* result = vbo->GetStreamBuffer(0);
        ASSERT_NE(nullptr, result);
        gGL.BindBuffer(GL_ARRAY_BUFFER, result->GetName());
        // Mapping for reading makes GL finish the skinning first, so the pointer shows the final
        // vertices.
        const auto* skinned = static_cast<const SkinVertex*>(
            gGL.MapBufferRange(GL_ARRAY_BUFFER, 0, vertexCount * sizeof(SkinVertex), GL_MAP_READ_BIT));
        ASSERT_NE(nullptr, skinned) << c.name;
        for (int v = 0; v < vertexCount; ++v)
        {
            float position[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
            // Two rounds are enough, as the third and fourth weights are 0 throughout.
            for (int k = 0; k < 2; ++k)
            {
                const float w = influences[v].weights[k];
                if (k > 0 && w <= 0.0f)
                    continue;
                float p[3], n[3];
                Transform(bones[influences[v].bones[k]], vertices[v].position, 1, p);
                Transform(bones[influences[v].bones[k]], vertices[v].normal, 0, n);
                for (int i = 0; i < 3; ++i)
                    position[i] += w * p[i], normal[i] += w * n[i];
            }
            // A blend of two rotated unit normals is shorter than one, and the shader's output is
            // expected at unit length.
            const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
            for (int i = 0; i < 3; ++i)
            {
                ASSERT_NEAR(position[i], skinned[v].position[i], 1e-5f) << c.name << " vertex " << v;
                ASSERT_NEAR(normal[i] / length, skinned[v].normal[i], 1e-5f) << c.name << " vertex " << v;
            }
        }
        gGL.UnmapBuffer(GL_ARRAY_BUFFER);
        gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
        device.DeleteGPUSkinningInfo(info);
        device.DeleteVBO(vbo);
    }
}

TEST(GPUSkinning, GeneratedShaderOfTheUniformMethod)
{
    // One channel, one bone per vertex, room for 8 bones. The index is then a plain int and no
    // weights are blended, and without the normal channel there must be no out_normal.
    const std::string source = GenerateTFSkinningVertexShader(1, 1, TFMethod::kUniformArray, 8);
    EXPECT_EQ(0u, source.find("#version 300 es\n\nconst int max_bone_count = 8;\n"));
    EXPECT_NE(std::string::npos, source.find("in int in_boneIndices;\n"));
    EXPECT_NE(std::string::npos, source.find("uniform vec4 bones[max_bone_count*3];\n"));
    EXPECT_NE(std::string::npos, source.find(" mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"));
    EXPECT_EQ(std::string::npos, source.find("out_normal"));
}

TEST(GPUSkinning, MethodFollowsTheBoneCountAndTheLimits)
{
    HeadlessGL gl(3);
    ASSERT_TRUE(gl.IsReady());
    GfxDevice& device = gl.Device();
    struct Case
    {
        int bones;
        int vertexUniformComponents;
        int blockSize;
        bool adreno;
        int expected;
        int roundedBones;
    };
    // Bone counts are rounded up first. 30 becomes 32, which needs 32 * 12 = 384 components and
    // fits into 1024. 90 becomes 96 and needs 1152, so the uniform block is used, or the texture
    // where blocks are ruled out for bones.
    const Case cases[] = {
        {30, 1024, 16384, false, TFMethod::kUniformArray, 32},
        {90, 1024, 16384, false, TFMethod::kUniformBlock, 96},
        {90, 1024, 16384, true, TFMethod::kTexture, 96},
    };
    std::vector<Matrix4x4f> matrices(96);
    for (Matrix4x4f& m : matrices)
        m.SetIdentity();
    for (const Case& c : cases)
    {
        // All four values are set in each case, so nothing carries over from the case before.
        GpuCaps& caps = GetGpuCaps();
        caps.maxVertexUniformComponents = c.vertexUniformComponents;
        caps.maxUniformBlockSize = c.blockSize;
        caps.useBoneMatricesInUniformBlocks = !c.adreno;
        caps.isAdrenoGpu = c.adreno;
        auto* info = static_cast<TransformFeedbackSkinningInfo*>(device.CreateGPUSkinningInfo());
        info->SetVertexCount(4);
        info->SetChannelMap(1);
        info->SetStride(12);
        info->SetBonesPerVertex(1);
        device.UpdateSkinBonePoses(info, c.bones, matrices.data());
        EXPECT_EQ(c.roundedBones, info->GetBoneCount()) << c.bones << " bones";
        ASSERT_NE(nullptr, info->GetMethod());
        EXPECT_EQ(c.expected, info->GetMethod()->GetCode()) << c.bones << " bones, adreno " << c.adreno;
        device.DeleteGPUSkinningInfo(info);
    }
}

TEST(GPUSkinning, SourceDataIsUploadedAgainOnlyWhenDirty)
{
    HeadlessGL gl(3);
    ASSERT_TRUE(gl.IsReady());
    GfxDevice& device = gl.Device();
    GPUSkinningInfo* info = device.CreateGPUSkinningInfo();
    info->SetVertexCount(2);
    info->SetChannelMap(1);
    info->SetStride(12);
    info->SetBonesPerVertex(1);
    const float positions[6] = {0, 0, 0, 1, 1, 1};
    const int bones[2] = {0, 0};
    // Starts after the info is set up, so creation isn't recorded, and is destroyed before gl, so
    // the table is restored while the context still exists.
    GLCallRecorder recorder;
    device.UpdateSkinSourceData(info, positions, bones, false);
    EXPECT_EQ(1, recorder.Count("glBufferSubData")) << "a new buffer is filled";
    device.UpdateSkinSourceData(info, positions, bones, false);
    EXPECT_EQ(1, recorder.Count("glBufferSubData"));
    // The counts add up over the test, so the third call brings the total to 2.
    device.UpdateSkinSourceData(info, positions, bones, true);
    EXPECT_EQ(2, recorder.Count("glBufferSubData"));
    device.DeleteGPUSkinningInfo(info);
}
