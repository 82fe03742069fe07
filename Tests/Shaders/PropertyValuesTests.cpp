/*
 * Checks where a shader program's values come from. A lookup asks the sheet it is given first and
 * the global sheet next, while names that carry a tag in their top bits are read from the current
 * device's built-in values. The lookups return a usable value even when nothing is found, and
 * report through an out parameter which place answered. Texture lookups also match the wanted
 * dimension and follow the default named by the environment. The last test sends the same order
 * through a program's parameter list and decodes the bytes it writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/PropertyValues.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Tests/Shaders/ListedTexture.h"
#include "Tests/Support/RecordingGfxDevice.h"

using Quorvane::PropertySheet;

namespace
{
class PropertyValuesTest : public testing::Test
{
protected:
    void SetUp() override { InitQuorvane(); }
    void TearDown() override { CleanupQuorvane(); }

    // Dereferences the global sheet, so it can be called only between SetUp and TearDown.
    PropertySheet& Global() { return *Quorvane::GetGlobalProperties(); }

    // Makes the device's built-in environment of a built-in texture name
    // hold a texture.
    void FillBuiltinTexEnv(const char* name, TextureID id, int dimension)
    {
        // The name has to be a built-in texture name, since its built-in index selects the
        // environment to overwrite.
        BuiltinTexEnv& builtin =
            m_Device.GetBuiltinParamValues().GetWritableTexEnvParam(FastPropertyName(name).BuiltinIndex());
        builtin.textureID = id;
        builtin.dimension = dimension;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the runtime
    // state starts and ends with this device alive.
    RecordingGfxDevice m_Device;
};
} // namespace

TEST_F(PropertyValuesTest, FloatsAndVectorsComeFromTheSheetThenTheGlobalSheet)
{
    PropertySheet material;
    material.SetFloat(FastPropertyName("_Own"), 2.0f);
    material.SetFloat(FastPropertyName("_Both"), 3.0f);
    // The same name holds 3 in the material and 30 here, so the value read shows which sheet was
    // asked first.
    Global().SetFloat(FastPropertyName("_Both"), 30.0f);
    Global().SetFloat(FastPropertyName("_Shared"), 4.0f);
    Global().SetVector(FastPropertyName("_SharedColor"), Vector4f(1, 2, 3, 4));

    struct Case
    {
        const char* name;
        float value;
        ValueSource source;
    };
    const Case cases[] = {
        {"_Own", 2.0f, kValueFromSheet},
        {"_Both", 3.0f, kValueFromSheet},
        {"_Shared", 4.0f, kValueFromGlobalSheet},
        {"_Nowhere", 0.0f, kValueNotFound},
    };
    for (const Case& c : cases)
    {
        // Starts as a source that no case expects, so a lookup that failed to write it would be
        // noticed.
        ValueSource source = kValueFromBuiltin;
        // Dereferenced for the missing name as well: the lookup then points at a zero instead of
        // returning null.
        EXPECT_EQ(c.value, *FindFloatValue(material, FastPropertyName(c.name), source)) << c.name;
        EXPECT_EQ(c.source, source) << c.name;
    }

    ValueSource source = kValueFromSheet;
    const float* color = FindVectorValue(material, FastPropertyName("_SharedColor"), source);
    EXPECT_EQ(kValueFromGlobalSheet, source);
    EXPECT_EQ(Vector4f(1, 2, 3, 4), Vector4f(color[0], color[1], color[2], color[3]));
    // An id of -1 stands for no property at all and is reported differently from a name that no
    // sheet holds.
    FindVectorValue(material, FastPropertyName(-1), source);
    EXPECT_EQ(kValueNoProperty, source);
}

TEST_F(PropertyValuesTest, BuiltinVectorsAreReadByTheLowBitsWhateverTheTag)
{
    m_Device.GetBuiltinParamValues().SetVectorParam(3, Vector4f(5, 6, 7, 8));
    PropertySheet material;
    // Covers each nonzero setting of the two top bits. With the highest bit set the id is a
    // negative int, so a negative id alone does not mean that there is no property; compare -1
    // above.
    for (unsigned tag : {0x40000000u, 0x80000000u, 0xC0000000u})
    {
        ValueSource source = kValueFromSheet;
        const float* value = FindVectorValue(material, FastPropertyName(int(tag | 3u)), source);
        EXPECT_EQ(kValueFromBuiltin, source) << tag;
        EXPECT_EQ(6.0f, value[1]) << tag;
        // Read as a float, a built-in vector gives its first component.
        EXPECT_EQ(5.0f, *FindFloatValue(material, FastPropertyName(int(tag | 3u)), source)) << tag;
    }
}

TEST_F(PropertyValuesTest, AnArrayShorterThanAMatrixIsPassedOverForTheIdentity)
{
    PropertySheet material;
    const FastPropertyName matrix("_Warp");
    // Each array has its own fill value, so a single element tells which one answered.
    std::vector<float> eight(8, 2.0f), sixteen(16, 3.0f), twelve(12, 4.0f), twenty(20, 5.0f);
    material.SetArray(matrix, 8, eight.data());

    int count = 0;
    ValueSource source = kValueFromSheet;
    // Sixteen floats are wanted and the material holds eight, so its array is skipped. The result
    // is a 4x4 identity, with ones at 0 and 15 and a zero at 1, and the count is that of the
    // identity, not 8.
    const float* values = FindArrayValue(material, matrix, 16, count, source);
    EXPECT_EQ(kValueNotFound, source);
    EXPECT_EQ(16, count);
    EXPECT_EQ(1.0f, values[0]);
    EXPECT_EQ(0.0f, values[1]);
    EXPECT_EQ(1.0f, values[15]);

    // The global sheet's answer when it has enough floats.
    Global().SetArray(matrix, 16, sixteen.data());
    // The material still holds its eight floats; being too short, they do not hide the global
    // array.
    values = FindArrayValue(material, matrix, 16, count, source);
    EXPECT_EQ(kValueFromGlobalSheet, source);
    EXPECT_EQ(3.0f, values[0]);

    // More than a matrix wanted: any array answers, with no more than it
    // holds or than was wanted.
    material.SetArray(matrix, 12, twelve.data());
    values = FindArrayValue(material, matrix, 18, count, source);
    EXPECT_EQ(kValueFromSheet, source);
    EXPECT_EQ(12, count);
    EXPECT_EQ(4.0f, values[11]);
    // Now the array is longer than the 18 floats wanted, so the count stops at 18, where the
    // twelve floats before gave 12.
    material.SetArray(matrix, 20, twenty.data());
    FindArrayValue(material, matrix, 18, count, source);
    EXPECT_EQ(18, count);
    // Forty floats are wanted but the identity has sixteen. Callers must go by the returned count
    // and not by the number they asked for.
    FindArrayValue(material, FastPropertyName("_NoArray"), 40, count, source);
    EXPECT_EQ(kValueNotFound, source);
    EXPECT_EQ(16, count);
}

TEST_F(PropertyValuesTest, AnAbsentBufferIsTheSharedZeroHandle)
{
    PropertySheet material;
    ValueSource source = kValueFromSheet;
    const uint32_t* absent = FindBufferValue(material, FastPropertyName("_Lights"), source);
    EXPECT_EQ(0u, *absent);
    EXPECT_EQ(kValueNotFound, source);
    // The addresses are equal: both kinds of absence give the same zero handle, and the source
    // alone tells them apart.
    EXPECT_EQ(absent, FindBufferValue(material, FastPropertyName(-1), source));
    EXPECT_EQ(kValueNoProperty, source);
}

TEST_F(PropertyValuesTest, AnEmptyMaterialTextureFallsBackToItsBuiltinDefault)
{
    FillBuiltinTexEnv("white", 77, kTexEnvDim2D);
    PropertySheet material;
    const FastPropertyName name("_MainTex");
    // The environment has no texture of its own and names "white" as its default. The test hands
    // it to the sheet and does not free it.
    material.InsertTexEnv(name, ARDYN_NEW(TexEnv, kMemShader)("white", "", kTexEnvDim2D, 0));
    // A global texture of the same name is not what a tagged default asks for.
    ListedTexture globalTexture(12, kTexEnvDim2D, 4, 4);
    Global().SetTexture(name, &globalTexture);

    struct Case
    {
        int wantedDimension;
        TextureID expected;
        ValueSource source;
    };
    // The built-in texture is 2D, so it answers a request for 2D or for any dimension. A cubemap
    // request cannot use it and ends at a default environment whose assigned id is 0.
    const Case cases[] = {
        {kTexEnvDim2D, 77, kValueFromBuiltin},
        {kTexEnvDimAny, 77, kValueFromBuiltin},
        {kTexEnvDimCube, 0, kValueNotFound},
    };
    for (const Case& c : cases)
    {
        ValueSource source = kValueFromSheet;
        TexEnv* texEnv = FindTexEnvForProgram(material, name, c.wantedDimension, source);
        ASSERT_NE(nullptr, texEnv);
        EXPECT_EQ(c.expected, texEnv->GetAssignedTextureID()) << c.wantedDimension;
        EXPECT_EQ(c.source, source) << c.wantedDimension;
    }
    ValueSource source = kValueFromSheet;
    // The result is the shared default environment itself, so a caller that changed it would
    // change it for other lookups too.
    EXPECT_EQ(GetDefaultTexEnv(kTexEnvDimCube), FindTexEnvForProgram(material, name, kTexEnvDimCube, source));
}

TEST_F(PropertyValuesTest, ACubemapInATwoDimensionalPropertyGivesTheDefaultEnvironment)
{
    PropertySheet material;
    const FastPropertyName name("_Detail");
    material.InsertTexEnv(name, ARDYN_NEW(TexEnv, kMemShader)("", "", kTexEnvDim2D, 0));
    ListedTexture cubemap(21, kTexEnvDimCube, 8, 8);
    material.SetTexture(name, &cubemap);

    ValueSource source = kValueFromSheet;
    // The environment is declared 2D, but the texture in it is a cubemap and does not fit the 2D
    // request.
    EXPECT_EQ(GetDefaultTexEnv(kTexEnvDim2D), FindTexEnvForProgram(material, name, kTexEnvDim2D, source));
    EXPECT_EQ(kValueNotFound, source);
    // The bound texture's dimension decides, not the declared one: the same environment does
    // answer a cubemap request.
    EXPECT_EQ(21, FindTexEnvForProgram(material, name, kTexEnvDimCube, source)->GetAssignedTextureID());
    EXPECT_EQ(kValueFromSheet, source);

    // Without a default texture the global sheet's texture of the same
    // property comes next.
    ListedTexture flat(22, kTexEnvDim2D, 8, 8);
    Global().SetTexture(name, &flat);
    EXPECT_EQ(22, FindTexEnvForProgram(material, name, kTexEnvDim2D, source)->GetAssignedTextureID());
    EXPECT_EQ(kValueFromGlobalSheet, source);
}

TEST_F(PropertyValuesTest, AnUntaggedDefaultIsLookedUpInTheGlobalSheet)
{
    PropertySheet material;
    const FastPropertyName name("_Ramp");
    material.InsertTexEnv(name, ARDYN_NEW(TexEnv, kMemShader)("_SceneRamp", "", kTexEnvDim2D, 0));
    ListedTexture ramp(31, kTexEnvDim2D, 8, 1);
    Global().SetTexture(FastPropertyName("_SceneRamp"), &ramp);
    ValueSource source = kValueFromSheet;
    // The global sheet has nothing under "_Ramp"; the texture is found through the default's name,
    // "_SceneRamp".
    EXPECT_EQ(31, FindTexEnvForProgram(material, name, kTexEnvDim2D, source)->GetAssignedTextureID());
    EXPECT_EQ(kValueFromGlobalSheet, source);
}

TEST_F(PropertyValuesTest, DimensionAndTexGenComeFromTheFirstEnvironmentFound)
{
    PropertySheet material;
    // The last two constructor arguments are the dimension and the texture generation mode that
    // the lookup reports.
    material.InsertTexEnv(FastPropertyName("_Own"), ARDYN_NEW(TexEnv, kMemShader)("", "", kTexEnvDim3D, 2));
    Global().InsertTexEnv(FastPropertyName("_Shared"),
                          ARDYN_NEW(TexEnv, kMemShader)("", "", kTexEnvDimCube, 4));
    struct Case
    {
        const char* name;
        int dimension;
        int texGen;
    };
    const Case cases[] = {
        {"_Own", kTexEnvDim3D, 2},
        {"_Shared", kTexEnvDimCube, 4},
        {"_Nowhere", -1, -1},
    };
    for (const Case& c : cases)
    {
        // Zeros here make the -1 of the missing name visible as a written result. Unlike the
        // texture lookup, this one does not fall back to a default environment.
        int dimension = 0, texGen = 0;
        GetTexEnvDimensionAndTexGen(material, FastPropertyName(c.name), dimension, texGen);
        EXPECT_EQ(c.dimension, dimension) << c.name;
        EXPECT_EQ(c.texGen, texGen) << c.name;
    }
}

TEST_F(PropertyValuesTest, ProgramValuesAreWrittenThroughTheWholeLookupOrder)
{
    PropertySheet material;
    material.SetVector(FastPropertyName("_Tint"), Vector4f(1, 2, 3, 4));
    Global().SetFloat(FastPropertyName("_Cutoff"), 0.5f);

    GpuProgramParameters params;
    params.AddVectorParam(0, 0, 4, "_Tint", -1, nullptr);
    // Set as a float in the global sheet but requested as a vector parameter of one component.
    params.AddVectorParam(1, 0, 1, "_Cutoff", -1, nullptr);
    params.AddMatrixParam(2, "_Warp", 4, 4, -1, nullptr);
    std::vector<uint8_t> buffer(size_t(params.GetValuesSize()) + 64);
    const uint8_t* end = params.WriteValues(&material, buffer.data());
    // The layout is 16 bytes for each vector, even the one with a single component, then 4 for the
    // matrix's element count and 64 for its floats, 100 in all.
    ASSERT_EQ(16 + 16 + 4 + 64, end - buffer.data());

    float tint[4], cutoff[4], warp[16];
    int warpCount = 0;
    // The values are copied out because the buffer is made of plain bytes and need not be read as
    // floats in place.
    std::memcpy(tint, buffer.data(), 16);
    std::memcpy(cutoff, buffer.data() + 16, 16);
    std::memcpy(&warpCount, buffer.data() + 32, 4);
    std::memcpy(warp, buffer.data() + 36, 64);
    EXPECT_EQ(3.0f, tint[2]);
    EXPECT_EQ(0.5f, cutoff[0]);
    // The unused components of the one-float vector are written as zero.
    EXPECT_EQ(0.0f, cutoff[1]);
    // An unknown matrix is the identity.
    EXPECT_EQ(16, warpCount);
    EXPECT_EQ(1.0f, warp[0]);
    EXPECT_EQ(0.0f, warp[4]);
    EXPECT_EQ(1.0f, warp[5]);
}
