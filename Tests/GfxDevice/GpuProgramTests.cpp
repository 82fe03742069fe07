/*
 * Tests how shader names, program text, vertex channels and parameter values are turned into the
 * indices and bytes a GPU program uses. The name tests go from a built-in name to its index and on
 * to the property ID that carries the index. The source tests follow program text through the
 * renderer check and into creation, where a failure may or may not leave an error. The last test
 * joins the pieces: parameters are declared by name, then written to a buffer from a property
 * source and the device's built-in values, which must be set before the write.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"

TEST(BuiltinNames, EveryNameResolvesToItsIndexAndBack)
{
    struct Table
    {
        const char* what;
        int count;
        bool (*find)(const char*, int&);
        const char* (*name)(int);
    };
    const Table tables[] = {
        {"per-object matrices", kShaderInstanceMatCount, FindBuiltinPerObjectMatrix,
         GetBuiltinPerObjectMatrixName},
        {"vectors", kShaderVecCount, FindBuiltinVector, GetBuiltinVectorName},
        {"matrices", kShaderMatCount, FindBuiltinMatrix, GetBuiltinMatrixName},
        {"textures", kBuiltinTexEnvCount, FindBuiltinTexture, GetBuiltinTextureName},
    };
    for (const Table& table : tables)
        for (int i = 0; i < table.count; ++i)
        {
            // Reset for each name, so a lookup that returns true without storing an index fails
            // the comparison, even for index 0.
            int index = -1;
            ASSERT_TRUE(table.find(table.name(i), index)) << table.what << " " << i;
            EXPECT_EQ(i, index) << table.what << " " << table.name(i);
        }
    int index = -1;
    EXPECT_TRUE(FindBuiltinPerObjectVector("ardyn_Scale", index));
    EXPECT_EQ(0, index);
}

TEST(BuiltinNames, FixedIndicesAndAliases)
{
    struct Case
    {
        bool (*find)(const char*, int&);
        const char* name;
        int index;
    };
    // Three spellings of the first shadow matrix share index 5, and the numbered ones count up
    // from there: ardyn_World2Shadow3 is 5 + 3 = 8. The literal numbers pin the layout, so
    // reordering the built-in lists fails here although the round trip above would still pass.
    const Case cases[] = {
        {FindBuiltinMatrix, "ardyn_World2Shadow0", 5},
        {FindBuiltinMatrix, "ardyn_World2Shadow", 5},
        {FindBuiltinMatrix, "_World2Shadow", 5},
        {FindBuiltinMatrix, "ardyn_World2Shadow3", 8},
        {FindBuiltinMatrix, "glstate_matrix_projection", 1},
        {FindBuiltinVector, "glstate_light2_position", 10},
        {FindBuiltinVector, "glstate_light3_diffuse", 3},
        {FindBuiltinVector, "glstate_light1_attenuation", 25},
        {FindBuiltinVector, "glstate_light0_spotDirection", 16},
        {FindBuiltinVector, "_ProjectionParams", 36},
        {FindBuiltinVector, "ardyn_FogColor", 76},
        {FindBuiltinVector, "white_TexelSize", 85},
        {FindBuiltinVector, "ardyn_RandomRotation16_TexelSize", 100},
        {FindBuiltinVector, "_glesFogParams", 117},
        {FindBuiltinPerObjectMatrix, "_glesNormalMatrix", 14},
        {FindBuiltinPerObjectMatrix, "glstate_matrix_texture7", 13},
        {FindBuiltinTexture, "ardyn_RandomRotation16", 13},
    };
    for (const Case& c : cases)
    {
        int index = -1;
        ASSERT_TRUE(c.find(c.name, index)) << c.name;
        EXPECT_EQ(c.index, index) << c.name;
    }
    // Unknown names are not found and leave the index alone.
    int index = 42;
    EXPECT_FALSE(FindBuiltinVector("_MainTex", index));
    EXPECT_FALSE(FindBuiltinMatrix("glstate_matrix_mvp", index));
    // Differs from the known _ProjectionParams only in the case of one letter, so the lookup must
    // be case sensitive.
    EXPECT_FALSE(FindBuiltinVector("_projectionParams", index));
    EXPECT_FALSE(FindBuiltinTexture(nullptr, index));
    EXPECT_EQ(42, index);
}

TEST(BuiltinNames, PropertyIDsMarkTheirGroup)
{
    // The top two bits of an ID name the group and the rest is the index within it: 0x40000000 for
    // vectors, 0x80000000 for matrices, 0xC0000000 for textures. Index 36 is the one
    // _ProjectionParams has in the vector table.
    EXPECT_EQ(0x40000000 + 36, GetShaderPropertyID("_ProjectionParams"));
    // With the top bit set the value does not fit a positive int, so matrix and texture IDs are
    // negative and the expected value needs the cast.
    EXPECT_EQ(int(0x80000001u), GetShaderPropertyID("glstate_matrix_projection"));
    EXPECT_EQ(int(0xC0000000u), GetShaderPropertyID("white"));
    const int color = GetShaderPropertyID("_Color");
    // Names that are not built in get IDs with both group bits clear, which keeps them from
    // colliding with a built-in one.
    EXPECT_GE(color, 0);
    EXPECT_LT(color, 0x40000000);
    EXPECT_EQ(color, GetShaderPropertyID("_Color"));
    EXPECT_NE(color, GetShaderPropertyID("_MainTex"));
    EXPECT_STREQ("_Color", GetShaderPropertyName(color));
    EXPECT_STREQ("_ProjectionParams", GetShaderPropertyName(0x40000000 + 36));
}

TEST(ProgramSource, PrefixesChooseTheRenderer)
{
    struct Case
    {
        const char* source;
        bool es20;
        bool es30;
    };
    // "!!GLES3" also starts with "!!GLES", so the longer prefix has to be told apart first or ES
    // 3.0 text would pass for ES 2.0. Text with no known prefix is accepted for both renderers;
    // creation is what rejects it later.
    const Case cases[] = {
        {"!!GLES3#ifdef VERTEX", false, true},
        {"!!GLES#ifdef VERTEX", true, false},
        {"!!ARBvp1.0 x", false, false},
        {"3.0-!!ARBfp1.0", false, false},
        {"!!GLSL", false, false},
        {"vs_2_0", false, false},
        {"sce_gs", false, false},
        {"anything else", true, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.es20, IsGpuProgramForRenderer(c.source, kGfxRendererOpenGLES20)) << c.source;
        EXPECT_EQ(c.es30, IsGpuProgramForRenderer(c.source, kGfxRendererOpenGLES30)) << c.source;
    }
    EXPECT_TRUE(IsGpuProgramForRenderer("!!ARBvp1.0", 4));
}

TEST(ProgramSource, WrongRendererGivesNoProgramAndNoErrorButUnknownTextIsAnError)
{
    {
        // One output serves all three calls, so the single check at the end shows that none of
        // them added an error.
        GpuProgramCreateOutput output;
        EXPECT_EQ(nullptr,
                  CreateGpuProgramFromSource("!!GLES3 void main(){}", kGfxRendererOpenGLES20, output));
        EXPECT_EQ(nullptr,
                  CreateGpuProgramFromSource("!!GLES void main(){}", kGfxRendererOpenGLES30, output));
        EXPECT_EQ(nullptr, CreateGpuProgramFromSource("!!error", kGfxRendererOpenGLES30, output));
        EXPECT_EQ(nullptr, output.GetErrors());
    }
    // The message quotes at most ten characters of the source: "hello world" has eleven and loses
    // its d. The dots follow even when nothing was cut, as "short" shows.
    const std::pair<const char*, const char*> errors[] = {
        {"hello world", "Unrecognized program string: hello worl ..."},
        {"short", "Unrecognized program string: short ..."},
        {"", "Empty program string"},
    };
    for (const auto& e : errors)
    {
        // A fresh output per case, so the expected count of one error is not raised by the case
        // before.
        GpuProgramCreateOutput output;
        EXPECT_EQ(nullptr, CreateGpuProgramFromSource(e.first, kGfxRendererOpenGLES30, output));
        ASSERT_NE(nullptr, output.GetErrors());
        ASSERT_EQ(1u, output.GetErrors()->size());
        EXPECT_EQ(e.second, (*output.GetErrors())[0].message);
        EXPECT_EQ(-1, (*output.GetErrors())[0].line);
    }
}

TEST(ChannelBindings, DirectMappingHoldsOnlyForTheDefaultPairs)
{
    ChannelBindings bindings;
    EXPECT_TRUE(bindings.IsDirectlyWired());
    bindings.Bind(kShaderChannelVertex, kVertexCompVertex);
    bindings.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    EXPECT_TRUE(bindings.IsDirectlyWired());
    // The same source now feeds a second target. Its default pair is still bound, but one extra
    // pair is enough to end the direct mapping.
    bindings.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord1);
    EXPECT_FALSE(bindings.IsDirectlyWired());
    bindings.Unbind(kVertexCompTexCoord1);
    EXPECT_TRUE(bindings.IsDirectlyWired());
    // Sources and targets are numbered differently: vertex is source 0 and target 1, the first
    // texture coordinate is source 3 and target 5. Source bit 3 survives the unbind because that
    // channel still feeds its default target.
    EXPECT_EQ((1u << 0) | (1u << 3), bindings.GetSourceMap());
    EXPECT_EQ((1u << 1) | (1u << 5), bindings.GetTargetMap());
    EXPECT_EQ(3, bindings.GetSourceForTarget(kVertexCompTexCoord0));
    EXPECT_EQ(-1, bindings.GetSourceForTarget(kVertexCompTexCoord1));

    // Reaches the same pairs without the detour of binding and unbinding, so equality must depend
    // on the current bindings and not on how they came about.
    ChannelBindings other;
    other.Bind(kShaderChannelVertex, kVertexCompVertex);
    EXPECT_FALSE(other.Equals(bindings));
    other.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    EXPECT_TRUE(other.Equals(bindings));
}

TEST(ChannelBindings, SemanticNames)
{
    // Letter case is ignored, and a missing digit means the first set: "TEXCOORD" gives 3 and
    // "texcoord1" gives 4. Unknown or empty text gives -1.
    const std::pair<const char*, int> cases[] = {{"VERTEX", 0},   {"normal", 1},    {"Color", 2},
                                                 {"TEXCOORD", 3}, {"texcoord1", 4}, {"TEXCOORD2", -1},
                                                 {"TANGENT", 5},  {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, GetVertexChannelFromSemantic(c.first)) << c.first;
}

namespace
{
// Stands in for a material: it answers by property ID, copies the value into the caller's array
// and returns how many floats it supplied, 0 for a property it does not hold.
class Sheet : public ShaderPropertySource
{
public:
    int GetFloats(int id, float* out, int maxCount) const override
    {
        if (id == GetShaderPropertyID("_Tint"))
        {
            const float v[4] = {0.25f, 0.5f, 0.75f, 1.0f};
            std::memcpy(out, v, sizeof(float) * std::min(4, maxCount));
            return std::min(4, maxCount);
        }
        if (id == GetShaderPropertyID("_Cutoff"))
        {
            out[0] = 0.5f;
            return 1;
        }
        if (id == GetShaderPropertyID("_Transform"))
        {
            // Element i has the value i, so a copy that is cut short or shifted shows in the last
            // element, which must be 15.
            for (int i = 0; i < 16 && i < maxCount; ++i)
                out[i] = float(i);
            return std::min(16, maxCount);
        }
        return 0;
    }
};
} // namespace

TEST(GpuProgramParameters, ValueBufferHoldsVectorsMatricesAndPerObjectSlotsApart)
{
    GpuProgramParameters params;
    GpuProgramParameters::PropertyUsage usage;
    // The usage record is shared by all the calls, so it gathers the distinct material properties:
    // _Tint, _Cutoff and _Transform, 16 + 16 + 68 = 100 bytes.
    params.AddVectorParam(7, 0, 4, "_Tint", -1, &usage);
    params.AddVectorParam(8, 0, 1, "_Cutoff", -1, &usage);
    params.AddMatrixParam(9, "_Transform", 4, 4, -1, &usage);
    params.AddMatrixParam(3, "glstate_matrix_mvp", 4, 4, -1, &usage);
    params.AddVectorParam(4, 0, 4, "ardyn_Scale", -1, &usage);
    params.AddVectorParam(5, 0, 4, "_ProjectionParams", -1, &usage);
    params.AddVectorParam(7, 0, 4, "_Tint", -1, &usage);
    EXPECT_EQ(GpuProgramParameters::kChanged, params.GetStatus());
    // 132 bytes: four vectors of 16, since the repeated _Tint takes a second place, and one matrix
    // of 68, a 4-byte count and 16 floats. The per-object matrix and ardyn_Scale take no room
    // here; they are kept in their own slots, checked below.
    EXPECT_EQ(16 + 16 + 68 + 16 + 16, params.GetValuesSize());
    EXPECT_EQ(3u, usage.ids.size()) << "built-ins and repeats are not counted";
    EXPECT_EQ(16 + 16 + 68, usage.byteCount);
    EXPECT_EQ(3, params.GetBuiltinMatrixParam(kShaderInstanceMatMVP).m_Index);
    EXPECT_EQ(4, params.GetBuiltinVectorParam().m_Index);

    GfxDevice& device = GetGfxDevice();
    // The sheet does not know _ProjectionParams, so these numbers can reach the buffer only from
    // the device. They have to be set before WriteValues reads them.
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecProjectionParams, Vector4f(1, 2, 3, 4));
    Sheet sheet;
    uint8_t buffer[512] = {};
    // Returns the position just past the last byte written, which must agree with GetValuesSize:
    // 132 bytes. Writing also moves the status from kChanged to kReady.
    const uint8_t* end = params.WriteValues(&sheet, buffer);
    EXPECT_EQ(GpuProgramParameters::kReady, params.GetStatus());
    EXPECT_EQ(16 * 4 + 68, end - buffer);

    // Sorted by property ID; find each parameter's place through FindParam.
    const GpuProgramParameters::ValueParameter* cutoff = params.FindParam(GetShaderPropertyID("_Cutoff"));
    ASSERT_NE(nullptr, cutoff);
    EXPECT_EQ(8, cutoff->m_Index);
    EXPECT_EQ(nullptr, params.FindParam(GetShaderPropertyID("_Unused")));

    const uint8_t* p = buffer;
    // The buffer has no offsets of its own: values lie in the order of GetValueParams, so p must
    // advance by exactly 16 for a vector and 68 for a matrix or the later reads go astray.
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        if (param.m_RowCount == 1)
        {
            float v[4];
            std::memcpy(v, p, 16);
            // A single float still fills a 16-byte slot, and the other three components read 0.
            if (param.m_Name == GetShaderPropertyID("_Cutoff"))
                EXPECT_EQ((std::vector<float>{0.5f, 0, 0, 0}), std::vector<float>(v, v + 4));
            else if (param.m_Name == GetShaderPropertyID("_Tint"))
                EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}), std::vector<float>(v, v + 4));
            else
                EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), std::vector<float>(v, v + 4))
                    << "from the device";
            p += 16;
        }
        else
        {
            int count = 0;
            std::memcpy(&count, p, 4);
            EXPECT_EQ(16, count);
            float last;
            // Skips the 4-byte count and 15 floats, so the sixteenth is read at offset 64 of the
            // 68 bytes.
            std::memcpy(&last, p + 4 + 15 * 4, 4);
            EXPECT_EQ(15.0f, last);
            p += 68;
        }
    }
}
