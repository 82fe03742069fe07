/*
 * Pins the stored form of ProceduralMaterial against fixture files. One helper fills a material
 * with the values the fixture holds, and the tests compare its written bytes and type tree with
 * the files, then read the bytes back field by field. Further tests cover what reading and writing
 * change on purpose, such as cleared flags and a defaulted prototype name, and which object
 * references the remapper visits. A change to the fill helper has to go together with new fixture
 * files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Tests/Shaders/ProceduralSupport.h"
#include "Tests/Shaders/ShaderAssetSupport.h"
#include "Tests/Shaders/TypeTreeDump.h"

using namespace ProceduralTests;
using ShaderAssetTests::ReadObject;
using ShaderAssetTests::WriteObject;

namespace
{
std::vector<uint8_t> ReadFixture(const char* name)
{
    // Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened yields
    // an empty vector, not an error.
    std::ifstream file(std::string(ARDYN_SHADERS_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The number of component labels for each input kind, indexed by kind: one to four for kinds 0 to
// 3, one for kind 4, none for 5 to 7, and two to four for 8 to 10.
const int kComponents[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};

// The material Fixtures/MakeProceduralMaterial.py describes: an input of
// every kit value type.
void FillLikeTheFixture(ProceduralMaterial& material)
{
    material.SetName("Bricks");
    material.GetShaderKeywords() = {"RUST"};
    material.m_Width = 10;
    material.m_Height = 9;
    material.m_GenerateMipmaps = true;
    material.GetTextureReferences() = {PPtr<ProceduralTexture>::FromInstanceID(22),
                                       PPtr<ProceduralTexture>::FromInstanceID(24)};
    // Bit 0x1 is set on purpose: reading clears it, so 0x1005 comes back as 0x1004.
    material.SetFlags(0x1005);
    material.SetLoadingBehavior(2);
    material.m_SubstancePackage.SetInstanceID(20);
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    inputs.clear();
    const char* labels[4] = {"R", "G", "B", "A"};
    for (int kind = 0; kind < 11; ++kind)
    {
        SubstanceInput input;
        input.name = "in" + std::to_string(kind);
        input.label = "Input " + std::to_string(kind);
        input.group = kind % 2 == 0 ? "Group A" : "";
        input.type = kind == 5 ? 8 : kind == 4 ? 7 : 1;
        // Halves and quarters are exact in binary floating point, so the values can be compared
        // for equality after a round trip. Kind 3, for example, holds 3.5, 3.25, -3 and 1.
        input.value.scalar[0] = float(kind) + 0.5f;
        input.value.scalar[1] = float(kind) + 0.25f;
        input.value.scalar[2] = -float(kind);
        input.value.scalar[3] = 1.0f;
        // Kind 5 alone refers to a texture, the 30 that the remapping test expects to find.
        input.value.texture.SetInstanceID(kind == 5 ? 30 : 0);
        input.internalType = kind;
        input.internalIndex = uint32_t(kind);
        input.internalIdentifier = uint32_t(100 + kind);
        input.componentLabels.assign(labels, labels + kComponents[kind]);
        input.minimum = 0.0f;
        input.maximum = 10.0f;
        input.step = kind < 4 ? 0.5f : 0.0f;
        // The bits add up to 0x1e. Reading clears 0x4 and makes sure 0x8 is set, which leaves
        // 0x1a.
        input.flags = 0x10 | 0x8 | 0x4 | 0x2;
        // Kinds 0, 3, 6 and 9 get a set and the others stay empty, so both forms are stored. The
        // last value is above the signed 32-bit range.
        if (kind % 3 == 0)
            input.alteredTexturesUID = {7, 3, 0xfffffff0u};
        if (kind == 4)
            input.enumValues = {{2, "two"}, {5, "five"}};
        inputs.push_back(input);
    }
    material.SetPrototypeName("Bricks proto");
    material.SetAnimationUpdateRate(33);
    // Gives sixteen different bytes, from 0 up to 15 * 17 = 255, so a swapped or missing byte
    // shows.
    for (int i = 0; i < 16; ++i)
        material.m_Hash.bytes[i] = uint8_t(i * 17);
}

class ProceduralMaterialStoredForm : public testing::Test
{
protected:
    void TearDown() override
    {
        for (ProceduralMaterial* material : m_Made)
            DestroyProceduralMaterial(material);
    }
    ProceduralMaterial* Make()
    {
        // Each material is remembered as soon as it is made, so TearDown destroys it even when an
        // assertion ends the test early.
        m_Made.push_back(MakeProceduralMaterial());
        return m_Made.back();
    }
    std::vector<ProceduralMaterial*> m_Made;
};

TEST_F(ProceduralMaterialStoredForm, BytesAndTypeTreeAreTheFixtures)
{
    ProceduralMaterial* material = Make();
    FillLikeTheFixture(*material);
    const std::vector<uint8_t> fixture = ReadFixture("ProceduralMaterial.bytes");
    // Without this a missing fixture would show up as a confusing difference in bytes.
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(fixture, WriteObject(*material));

    const std::vector<uint8_t> tree = ReadFixture("ProceduralMaterial.typetree");
    EXPECT_EQ(std::string(tree.begin(), tree.end()), DumpOf(*material));
}

TEST_F(ProceduralMaterialStoredForm, ReadingTheFixtureGivesEveryFieldBack)
{
    ProceduralMaterial* material = Make();
    ReadObject(ReadFixture("ProceduralMaterial.bytes"), *material);
    EXPECT_STREQ("Bricks", material->GetName());
    EXPECT_EQ(10, material->m_Width);
    EXPECT_EQ(9, material->m_Height);
    EXPECT_TRUE(material->m_GenerateMipmaps);
    ASSERT_EQ(2u, material->GetTextureReferences().size());
    EXPECT_EQ(24, material->GetTextureReferences()[1].GetInstanceID());
    EXPECT_EQ(0x1004u, material->GetFlags()) << "reading clears bit 0x1";
    EXPECT_EQ(2, material->GetLoadingBehavior());
    EXPECT_EQ(20, material->m_SubstancePackage.GetInstanceID());
    EXPECT_EQ("Bricks proto", material->GetPrototypeName());
    EXPECT_EQ(33, material->GetAnimationUpdateRate());
    EXPECT_EQ(uint8_t(15 * 17), material->m_Hash.bytes[15]);

    // A second material filled by the helper supplies the expected inputs, so they do not have to
    // be spelled out again here.
    ProceduralMaterial* expected = Make();
    FillLikeTheFixture(*expected);
    const std::vector<SubstanceInput>& read = material->GetInputs();
    const std::vector<SubstanceInput>& made = expected->GetInputs();
    ASSERT_EQ(made.size(), read.size());
    for (size_t i = 0; i < made.size(); ++i)
    {
        const SubstanceInput& a = made[i];
        const SubstanceInput& b = read[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.label, b.label);
        EXPECT_EQ(a.group, b.group);
        EXPECT_EQ(a.type, b.type);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a.value.scalar[c], b.value.scalar[c]) << a.name;
        EXPECT_EQ(a.value.texture.GetInstanceID(), b.value.texture.GetInstanceID());
        EXPECT_EQ(a.internalType, b.internalType);
        EXPECT_EQ(a.internalIndex, b.internalIndex);
        EXPECT_EQ(a.internalIdentifier, b.internalIdentifier);
        EXPECT_EQ(a.componentLabels, b.componentLabels);
        EXPECT_EQ(a.minimum, b.minimum);
        EXPECT_EQ(a.maximum, b.maximum);
        EXPECT_EQ(a.step, b.step);
        EXPECT_EQ(0x1au, b.flags) << "0x4 cleared, 0x8 set, the rest kept";
        EXPECT_EQ(a.alteredTexturesUID, b.alteredTexturesUID);
        ASSERT_EQ(a.enumValues.size(), b.enumValues.size());
        for (size_t e = 0; e < a.enumValues.size(); ++e)
        {
            EXPECT_EQ(a.enumValues[e].value, b.enumValues[e].value);
            EXPECT_EQ(a.enumValues[e].text, b.enumValues[e].text);
        }
    }
    // Written again, only the flags the reading changed differ.
    expected->SetFlags(0x1004);
    for (SubstanceInput& input : expected->GetInputs())
        input.flags = 0x1a;
    EXPECT_EQ(WriteObject(*expected), WriteObject(*material));
}

TEST_F(ProceduralMaterialStoredForm, ReadingSetsClearsAndDefaultsWhatTheStoredFormSays)
{
    ProceduralMaterial* source = Make();
    source->SetName("Stone");
    source->SetFlags(0x5);
    source->GetInputs() = {MakeInput("x", 0)};
    source->GetInputs()[0].alteredTexturesUID = {9, 1};
    const std::vector<uint8_t> bytes = WriteObject(*source);

    ProceduralMaterial* read = Make();
    // The target starts with an input and a UID of its own, so anything that reading failed to
    // replace would remain visible. The stored {9, 1} must come back without the old 4.
    read->GetInputs() = {MakeInput("old", 0)};
    read->GetInputs()[0].alteredTexturesUID = {4};
    ReadObject(bytes, *read);
    EXPECT_EQ(0x4u, read->GetFlags());
    EXPECT_EQ("Stone", read->GetPrototypeName()) << "an empty prototype name is the object's name";
    ASSERT_EQ(1u, read->GetInputs().size());
    EXPECT_EQ((std::set<uint32_t>{1, 9}), read->GetInputs()[0].alteredTexturesUID) << "a read set starts empty";
    // The source was given no prototype name, so finding "Stone" here shows that writing changes
    // the object itself and not just the stored bytes.
    EXPECT_EQ("Stone", source->GetPrototypeName()) << "writing applies the default too";
}

TEST_F(ProceduralMaterialStoredForm, TheRemapperVisitsTexturesPackageAndImageInputs)
{
    ProceduralMaterial* material = Make();
    FillLikeTheFixture(*material);
    struct Collect : GenerateIDFunctor
    {
        int GenerateInstanceID(int instanceID, TransferMetaFlags) override
        {
            // Notes each ID and returns it unchanged, so the walk leaves the material's references
            // as they were.
            visited.push_back(instanceID);
            return instanceID;
        }
        std::vector<int> visited;
    } collect;
    ReferenceRemapTransfer remap(0, false);
    remap.SetGenerateIDFunctor(&collect);
    material->TransferRemapPPtrs(remap);
    std::vector<int>& visited = collect.visited;
    // Sorting makes the check independent of the visiting order, and the zeros of empty references
    // are dropped. What remains is the package 20, the textures 22 and 24, and the image input's
    // 30.
    std::sort(visited.begin(), visited.end());
    visited.erase(std::remove(visited.begin(), visited.end(), 0), visited.end());
    EXPECT_EQ((std::vector<int>{20, 22, 24, 30}), visited);
}
} // namespace
