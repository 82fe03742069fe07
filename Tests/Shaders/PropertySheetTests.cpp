/*
 * Exercises the sheet that stores shader properties by name and the texture environments inside
 * it. Values are written through the sheet or an environment and read back by name, by address or
 * from a filled binding, so both content and storage are checked. Assigning a texture also writes
 * the vectors named after the property with "_ST" and "_TexelSize", and enters the environment in
 * the texture's user list. The fixture brings the runtime state up before a test body and down
 * after it; the global sheet and the default environments exist between those two calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Tests/Shaders/ListedTexture.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

using Quorvane::PropertySheet;

namespace
{
// Gives the sheet's own pointer, or null when it holds no such vector, so callers can compare
// addresses as well as values.
const Vector4f* Vector(const PropertySheet& sheet, const char* name)
{
    return sheet.FindVector(FastPropertyName(name));
}

// Sheets that are locals of a test body are destroyed before TearDown, while the runtime state
// still exists.
class PropertySheetTest : public testing::Test
{
protected:
    void SetUp() override { InitQuorvane(); }
    void TearDown() override { CleanupQuorvane(); }
};
} // namespace

TEST_F(PropertySheetTest, ArraysReuseTheirRunUntilTheyGrow)
{
    PropertySheet sheet;
    const FastPropertyName name("_Matrices");
    std::vector<float> sixteen(16, 1.0f), eight(8, 2.0f), again(16, 3.0f);
    sheet.SetArray(name, 16, sixteen.data());
    // Eight floats fit in the run of sixteen: the values go to its start and the pool keeps its
    // size.
    sheet.SetArray(name, 8, eight.data());
    int count = 0;
    const float* values = sheet.GetArray(name, count);
    EXPECT_EQ(8, count);
    EXPECT_EQ(sheet.GetFloatPool().data(), values);
    EXPECT_EQ(16u, sheet.GetFloatPool().size());
    // The array now counts 8 floats, and 16 is more than that, so a new run is appended although
    // the old one once held 16. The pool goes from 16 to 32 floats and the array starts at 16.
    sheet.SetArray(name, 16, again.data());
    // Fetched again because the pointer leads into the pool, whose storage can move when it grows.
    values = sheet.GetArray(name, count);
    EXPECT_EQ(16, count);
    EXPECT_EQ(32u, sheet.GetFloatPool().size());
    EXPECT_EQ(sheet.GetFloatPool().data() + 16, values);
    EXPECT_EQ(3.0f, values[15]);
    EXPECT_EQ(nullptr, sheet.GetArray(FastPropertyName("_NoArray"), count));
}

TEST_F(PropertySheetTest, VectorComponentOfAnAbsentVectorStartsFromZeros)
{
    PropertySheet sheet;
    // Component 2 is z. The vector does not exist yet, so this call creates it as (0, 0, 5, 0).
    sheet.SetVectorComponent(FastPropertyName("_Tint"), 2, 5.0f);
    EXPECT_EQ(Vector4f(0, 0, 5, 0), *Vector(sheet, "_Tint"));
    // Writing x must leave the 5 in z alone.
    sheet.SetVectorComponent(FastPropertyName("_Tint"), 0, 1.0f);
    EXPECT_EQ(Vector4f(1, 0, 5, 0), *Vector(sheet, "_Tint"));
}

TEST_F(PropertySheetTest, ATextureGetsItsCompanionVectors)
{
    PropertySheet sheet;
    const FastPropertyName name("_MainTex");
    // Created with their defaults before the texture's values are written.
    PropertySheet::TextureEntry& entry = sheet.GetOrCreateTexEnv(name);
    // The "_ST" vector holds the scale in x and y and the offset in z and w, so (1, 1, 0, 0) is
    // the identity placement.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), *Vector(sheet, "_MainTex_ST"));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), *Vector(sheet, "_MainTex_TexelSize"));
    // Compares addresses: the entry points at the vector that a lookup by name finds, so a change
    // through either is seen by both.
    EXPECT_EQ(entry.scaleOffset, Vector(sheet, "_MainTex_ST"));

    ListedTexture texture(7, kTexEnvDim2D, 64, 32);
    texture.uvScaleX = 0.5f;
    sheet.SetTextureWithPlacement(name, &texture, 2.0f, 3.0f, 0.25f, 0.5f);
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), *Vector(sheet, "_MainTex_TexelSize"));
    // The stored scale is the given one times the texture's own UV scale: 2 * 0.5 = 1 in x, while
    // y stays 3. The offset is stored as given.
    EXPECT_EQ(Vector4f(1.0f, 3.0f, 0.25f, 0.5f), *Vector(sheet, "_MainTex_ST"));
    EXPECT_EQ(7, sheet.FindTexEnv(name)->GetEffectiveTextureID());

    // Clearing the texture keeps the environment in the sheet, resets the texel size to ones and
    // takes the environment off the texture's user list.
    sheet.SetTexture(name, nullptr);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), *Vector(sheet, "_MainTex_TexelSize"));
    EXPECT_TRUE(texture.users.empty());
    EXPECT_EQ(nullptr, sheet.FindTexEnv(name)->GetTexture());
}

// A companion whose name is a built-in vector is the device's own, not a
// vector of the sheet, and a sheet outlives devices: each write goes to the
// device of the moment.
TEST_F(PropertySheetTest, ABuiltinCompanionIsWrittenToTheCurrentDevice)
{
    // Declared outside the inner block so that it is still alive after the first device is
    // destroyed.
    PropertySheet sheet;
    const FastPropertyName white("white");
    ListedTexture small(8, kTexEnvDim2D, 16, 8);
    {
        RecordingGfxDevice first;
        sheet.SetTexture(white, &small);
        EXPECT_EQ(Vector4f(1.0f / 16, 1.0f / 8, 16, 8),
                  first.GetBuiltinParamValues().GetVectorParam(kShaderVecTexelSizeFirst));
        EXPECT_EQ(nullptr, Vector(sheet, "white_TexelSize"));
    }
    RecordingGfxDevice second;
    // Zeros go in first, so the ones expected below can come from nothing but the following
    // SetTexture call.
    second.GetBuiltinParamValues().SetVectorParam(kShaderVecTexelSizeFirst, Vector4f(0, 0, 0, 0));
    sheet.SetTexture(white, nullptr);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), second.GetBuiltinParamValues().GetVectorParam(kShaderVecTexelSizeFirst));
}

TEST_F(PropertySheetTest, ScaleAndOffsetNearTheIdentityKeepTheIdentity)
{
    // The offset flag picks the setter. A value within about 0.0000005 of the identity is stored
    // as exactly 1 or 0, which is why the stored values are compared without a tolerance; 1.5 and
    // 0.25 are kept as they are.
    const struct
    {
        float x, y;
        bool offset;
        bool identity;
        float storedX, storedY;
    } cases[] = {
        {1.0000005f, 0.9999995f, false, true, 1.0f, 1.0f},
        {1.5f, 1.0f, false, false, 1.5f, 1.0f},
        {0.0000005f, -0.0000005f, true, true, 0.0f, 0.0f},
        {0.0f, 0.25f, true, false, 0.0f, 0.25f},
    };
    for (const auto& c : cases)
    {
        TexEnv texEnv;
        if (c.offset)
            texEnv.SetOffset(c.x, c.y);
        else
            texEnv.SetScale(c.x, c.y);
        const Vector4f placement = texEnv.GetScaleOffset();
        EXPECT_EQ(c.identity, texEnv.IsIdentity()) << c.x << " " << c.y;
        EXPECT_EQ(c.storedX, c.offset ? placement.z : placement.x);
        EXPECT_EQ(c.storedY, c.offset ? placement.w : placement.y);
        // In the 4x4 matrix, element 0 is the x scale and element 12 the x translation.
        EXPECT_EQ(c.storedX, texEnv.GetMatrix()[c.offset ? 12 : 0]);
    }
}

TEST_F(PropertySheetTest, ADimensionMismatchLogsBothMessagesAndStaysBound)
{
    PropertySheet sheet;
    const FastPropertyName name("_Cube");
    // Must come before the assignment, which compares the texture's dimension with the declared
    // one.
    sheet.GetOrCreateTexEnv(name).texEnv->SetDeclaredDimension(kTexEnvDimCube);
    ListedTexture texture(9, kTexEnvDim2D, 4, 4);
    EngineLogCapture log;
    sheet.SetTexture(name, &texture);
    const std::vector<EngineLogCapture::Entry> entries = log.GetEntries();
    // An assertion rather than an expectation, because the entries are indexed below.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("Error assigning 2D texture to cubemap texture property: Dimensions must match\n",
              entries[0].message);
    EXPECT_EQ("Error assigning 2D texture to cubemap texture property '_Cube': Dimensions must match\n",
              entries[1].message);
    EXPECT_TRUE(entries[1].mode & kLogModeError);
    // The mismatch is reported but not refused: the 2D texture stays bound to the cubemap
    // property.
    EXPECT_EQ(9, sheet.FindTexEnv(name)->GetEffectiveTextureID());
    EXPECT_EQ(&texture, sheet.FindTexEnv(name)->GetTexture());

    // A property that takes any texture takes it silently.
    log.GetEntries();
    PropertySheet other;
    other.SetTexture(FastPropertyName("_Any"), &texture);
    // Reading the entries does not clear them, so the two messages from above are still there and
    // a new one would make three.
    EXPECT_EQ(2u, log.GetEntries().size());
}

TEST_F(PropertySheetTest, CopiesRegisterWithTheTextureAndOutliveEachOther)
{
    ListedTexture texture(11, kTexEnvDim2D, 8, 8);
    const FastPropertyName name("_Shared");
    // Both sheets live on the heap so that the test decides which one goes first.
    PropertySheet* original = new PropertySheet;
    original->SetTexture(name, &texture);
    original->SetTextureOffset(name, 0.5f, 0.0f);
    PropertySheet* copy = new PropertySheet(*original);
    // Copying a sheet registers the copy's environment too, after the original's, hence index 1
    // for the copy.
    ASSERT_EQ(2u, texture.users.size());
    EXPECT_EQ(copy->FindTexEnv(name), texture.users[1]);
    EXPECT_EQ(copy, copy->FindTexEnv(name)->GetOwningSheet());
    EXPECT_EQ(Vector4f(1, 1, 0.5f, 0), *Vector(*copy, "_Shared_ST"));
    // The copy has a vector of its own; sharing the original's would leave it dangling after the
    // delete below.
    EXPECT_NE(Vector(*original, "_Shared_ST"), Vector(*copy, "_Shared_ST"));

    delete original;
    ASSERT_EQ(1u, texture.users.size());
    EXPECT_EQ(copy->FindTexEnv(name), texture.users[0]);
    // Removing the first user moves the copy's environment from index 1 to 0, and its stored index
    // has to follow the move.
    EXPECT_EQ(0, copy->FindTexEnv(name)->GetRegistrationIndex());
    // The texture still updates the copy's "_ST" through the environment.
    copy->FindTexEnv(name)->SetTexelScale(0.5f, 0.25f);
    // The texel scale multiplies the scale, 1 * 0.5 and 1 * 0.25, and leaves the 0.5 offset in
    // this vector as it was.
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 0.5f, 0), *Vector(*copy, "_Shared_ST"));
    delete copy;
    EXPECT_TRUE(texture.users.empty());
}

TEST_F(PropertySheetTest, BindingWithoutATextureTakesTheDefaultOfItsDimension)
{
    const struct
    {
        int declared;
        int dimension;
        int boundDimension;
    } cases[] = {
        {kTexEnvDimAny, kTexEnvDimNone, kTexEnvDim2D},
        {kTexEnvDimAny, kTexEnvDimAny, kTexEnvDim2D},
        {kTexEnvDimCube, kTexEnvDimCube, kTexEnvDimCube},
    };
    for (const auto& c : cases)
    {
        TexEnv texEnv;
        texEnv.SetDeclaredDimension(c.declared);
        texEnv.SetTexture(0, c.dimension, nullptr, nullptr);
        TextureBinding binding;
        texEnv.FillTextureBinding(3, -1, Quorvane::GetGlobalProperties(), binding);
        // The default texture is chosen by the declared dimension, not by the one passed to
        // SetTexture.
        EXPECT_EQ(GetDefaultTextureID(c.declared), binding.texID);
        EXPECT_EQ(3, binding.reserved);
        // The low four bits of the flags carry the dimension. An environment that takes any
        // texture is bound as 2D.
        EXPECT_EQ(c.boundDimension, binding.flags & 0xF);
        // This bit is set for a binding without a placement; the bindings of the next test, which
        // carry a matrix, have it clear.
        EXPECT_EQ(0x100, binding.flags & 0x100);
    }
}

TEST_F(PropertySheetTest, BindingMatricesComeFromTheEnvironmentOrAnArrayProperty)
{
    PropertySheet sheet;
    float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    sheet.SetArray(FastPropertyName("_TexMatrix"), 16, matrix);
    TexEnv fromProperty("white", "_TexMatrix", kTexEnvDim2D, 1);
    // Naming a matrix property is enough to rule out the identity, before any sheet has been
    // consulted.
    EXPECT_FALSE(fromProperty.IsIdentity());
    TextureBinding binding;
    fromProperty.FillTextureBinding(0, -1, &sheet, binding);
    EXPECT_EQ(5.0f, binding.matrix[12]);
    EXPECT_EQ(0, binding.flags & 0x100);
    // The last constructor argument, 1, lands in bits 4 to 7 of the flags as 0x10.
    EXPECT_EQ(0x10, binding.flags & 0xF0);

    TexEnv scaled;
    scaled.SetTextureID(4, 0.5f, 0.25f);
    scaled.SetOffset(1.0f, 1.0f);
    scaled.FillTextureBinding(0, -1, &sheet, binding);
    EXPECT_EQ(4, binding.texID);
    EXPECT_EQ(0.5f, binding.matrix[0]);
    EXPECT_EQ(0.25f, binding.matrix[5]);
    // In the matrix the offset is scaled as well: 1 * 0.5 in x and 1 * 0.25 in y.
    EXPECT_EQ(0.5f, binding.matrix[12]);
    EXPECT_EQ(0.25f, binding.matrix[13]);
    EXPECT_EQ(0, binding.flags & 0x100);

    // An explicit matrix property wins over the environment's own matrix.
    TexEnv own;
    own.FillTextureBinding(0, FastPropertyName::IDOf("_TexMatrix"), &sheet, binding);
    EXPECT_EQ(6.0f, binding.matrix[13]);
    EXPECT_EQ(0, binding.flags & 0x100);
}

TEST_F(PropertySheetTest, AnEnvironmentWithoutATextureShowsItsDefaultProperty)
{
    Quorvane::GetGlobalProperties()->SetTextureByID(FastPropertyName("_GlobalTex"), 21, 16, 16, 1.0f / 16,
                                                    1.0f / 16, 1.0f, 1.0f);
    EXPECT_EQ(Vector4f(1.0f / 16, 1.0f / 16, 16, 16),
              *Vector(*Quorvane::GetGlobalProperties(), "_GlobalTex_TexelSize"));
    TexEnv texEnv("_GlobalTex", "", kTexEnvDim2D, 0);
    texEnv.SetTexture(0, kTexEnvDim2D, nullptr, nullptr);
    // The effective id follows the default property into the global sheet, while the assigned id
    // reports what was set here, which is 0.
    EXPECT_EQ(21, texEnv.GetEffectiveTextureID());
    EXPECT_EQ(0, texEnv.GetAssignedTextureID());

    GetGfxDevice().GetBuiltinParamValues().GetWritableTexEnvParam(1).textureID = 33;
    TexEnv black("black", "", kTexEnvDim2D, 0);
    black.SetTexture(0, kTexEnvDim2D, nullptr, nullptr);
    EXPECT_EQ(33, black.GetEffectiveTextureID());
    // This test does not own the device, so the entry is cleared to keep the 33 from reaching
    // later tests.
    GetGfxDevice().GetBuiltinParamValues().GetWritableTexEnvParam(1).textureID = 0;
}

TEST_F(PropertySheetTest, TheRuntimeStateExistsBetweenInitAndCleanup)
{
    ASSERT_NE(nullptr, Quorvane::GetGlobalProperties());
    PropertySheet* global = Quorvane::GetGlobalProperties();
    // A second call keeps the existing global sheet, and the single cleanup below still ends the
    // state: the calls are not counted.
    InitQuorvane();
    EXPECT_EQ(global, Quorvane::GetGlobalProperties());
    for (int dimension = 0; dimension < kTexEnvDimCount; ++dimension)
    {
        ASSERT_NE(nullptr, GetDefaultTexEnv(dimension));
        EXPECT_EQ(dimension, GetDefaultTexEnv(dimension)->GetDimension());
        EXPECT_EQ(dimension, GetDefaultTexEnv(dimension)->GetDeclaredDimension());
    }
    CleanupQuorvane();
    EXPECT_EQ(nullptr, Quorvane::GetGlobalProperties());
    EXPECT_EQ(nullptr, GetDefaultTexEnv(2));
    // Shows that the state can be built again after a cleanup, and gives TearDown something to
    // clean up.
    InitQuorvane();
    EXPECT_NE(nullptr, Quorvane::GetGlobalProperties());
}

TEST_F(PropertySheetTest, MemorySizeCountsEntriesAndThePool)
{
    PropertySheet sheet;
    // Measured first so that the expected total rests on growth alone: 8 + 20 + 12 + 4 + 8 = 52
    // more than an empty sheet.
    const int empty = sheet.GetMemorySize();
    sheet.SetFloat(FastPropertyName("_F"), 1.0f);
    sheet.SetVector(FastPropertyName("_V"), Vector4f(1, 2, 3, 4));
    float values[4] = {};
    sheet.SetArray(FastPropertyName("_A"), 4, values);
    sheet.AddColorProperty(FastPropertyName("_V"));
    EXPECT_EQ(empty + 8 + 20 + 12 + 4 + 8, sheet.GetMemorySize());
    EXPECT_TRUE(sheet.HasProperty(FastPropertyName("_A")));
    EXPECT_FALSE(sheet.HasProperty(FastPropertyName("_Missing")));
    EXPECT_TRUE(sheet.IsColorProperty(FastPropertyName("_V")));
}
