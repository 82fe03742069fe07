/*
 * Compares the complete stored layout of a shader and of a material with the expected one, written
 * as text with one indented line per node. DumpOf generates an object's type tree and prints it,
 * while the helpers here build the same text for shapes that recur, such as strings, references
 * and maps. A field that is added, renamed, moved or retyped therefore fails the comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Shaders/ShaderAssetSupport.h"
#include "Tests/Shaders/TypeTreeDump.h"

using namespace ShaderAssetTests;

namespace
{
// The nodes of a stored string and of an object reference.
std::string TextNode(int depth, const std::string& name)
{
    // One blank per level, as Dump indents: at depth 1 the string has one blank and its size and
    // data have three.
    const std::string pad(size_t(depth), ' ');
    return pad + "string " + name + "\n" + pad + " Array Array\n" + pad + "  int size\n" + pad + "  char data\n";
}

std::string Reference(int depth, const std::string& type, const std::string& name)
{
    const std::string pad(size_t(depth), ' ');
    return pad + type + " " + name + "\n" + pad + " int m_FileID\n" + pad + " int m_PathID\n";
}

// The caller passes second as finished text, already indented to depth + 3 so that it lines up
// with first. For the maps at depth 2 that means five blanks.
std::string Map(int depth, const std::string& name, const std::string& second)
{
    const std::string pad(size_t(depth), ' ');
    return pad + "map " + name + "\n" + pad + " Array Array\n" + pad + "  int size\n" + pad + "  pair data\n" +
           pad + "   FastPropertyName first\n" + TextNode(depth + 4, "name") + second;
}

// Only the vector's own line says compact, because Dump leaves the mark off children that inherit
// the flag.
std::string Vector2(int depth, const std::string& name)
{
    const std::string pad(size_t(depth), ' ');
    return pad + "Vector2f " + name + " compact\n" + pad + " float x\n" + pad + " float y\n";
}

class ShaderTypeTrees : public testing::Test
{
protected:
    void SetUp() override { m_Assets.Start(kFixedErrorShader); }
    void TearDown() override { m_Assets.Stop(); }

    // Declared before m_Assets, so it is built first and destroyed last.
    AcceptingDevice m_Device;
    ShaderAssetFixture m_Assets;
};
} // namespace

TEST_F(ShaderTypeTrees, TheShaderFollowsItsTextAssetWithDependenciesAndTheBakedFlag)
{
    Shader& shader = m_Assets.MakeShader("Shader \"T\" { SubShader { Pass { } } }");
    // The dependency's reference is at depth 3, below the vector at 1 and its Array at 2.
    const std::string expected = "Shader Base\n" + TextNode(1, "m_Name") + TextNode(1, "m_Script") + TextNode(1, "m_PathName") +
                                 " vector m_Dependencies\n  Array Array\n   int size\n" +
                                 Reference(3, "PPtr<Shader>", "data") + " bool m_ShaderIsBaked\n";
    EXPECT_EQ(expected, DumpOf(shader));
}

TEST_F(ShaderTypeTrees, TheMaterialFollowsItsFieldList)
{
    Material& material = m_Assets.MakeMaterial(m_Assets.ErrorShader());
    const std::string texEnv = "     ArdynTexEnv second\n" + Reference(6, "PPtr<Texture>", "m_Texture") +
                               Vector2(6, "m_Scale") + Vector2(6, "m_Offset");
    // Colours are stored compactly wherever they are stored.
    const std::string colour =
        "     ColorRGBA second compact\n      float r\n      float g\n      float b\n      float a\n";
    // Dump prints a version only when it is not 1, so v3 and v2 pin the versions of the material
    // and its property sheet, and the absence of a mark pins the rest to 1.
    const std::string expected = "Material Base v3\n" + TextNode(1, "m_Name") + Reference(1, "PPtr<Shader>", "m_Shader") +
                                 " vector m_ShaderKeywords\n  Array Array\n   int size\n" + TextNode(3, "data") +
                                 " int m_CustomRenderQueue\n ArdynPropertySheet m_SavedProperties v2\n" +
                                 Map(2, "m_TexEnvs", texEnv) + Map(2, "m_Floats", "     float second\n") +
                                 Map(2, "m_Colors", colour);
    EXPECT_EQ(expected, DumpOf(material));
}
