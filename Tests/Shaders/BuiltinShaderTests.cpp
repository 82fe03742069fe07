/*
 * Finds the .shader files of the content folder on disk and checks that they parse, then that the
 * sprite shaders among them can be used for drawing. The first test walks the folder itself, so a
 * newly added shader is covered without an edit, and builds the runtime form of a text once per
 * renderer. The second takes a fixed table of files through the asset fixture, from shader to
 * material to pass. The fixture is started with an error shader before a test body and stopped
 * after it.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Tests/Shaders/ShaderAssetSupport.h"

using namespace ShaderAssetTests;

namespace
{
const std::string kShaderFolder = std::string(ARDYN_CONTENT_FOLDER) + "/Shaders";

// A folder that can't be opened gives an empty list, not a failure, so the caller has to check
// that the files it needs are there.
std::vector<std::string> BuiltinShaderFiles()
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(kShaderFolder.c_str()))
    {
        while (dirent* entry = readdir(folder))
        {
            const std::string name = entry->d_name;
            // The size test comes first because size() - 7 is unsigned and would wrap for a
            // shorter name. A file called just ".shader" is skipped too.
            if (name.size() > 7 && name.compare(name.size() - 7, 7, ".shader") == 0)
                names.push_back(name);
        }
        closedir(folder);
    }
    // readdir promises no order; sorting keeps the order of checks and failures the same on
    // different machines.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const std::string& path)
{
    // A file that can't be opened reads as an empty string, which the parse test rejects by
    // asserting that the text isn't empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BuiltinShaders : public testing::Test
{
protected:
    void SetUp() override { m_Assets.Start(kFixedErrorShader); }
    void TearDown() override { m_Assets.Stop(); }

    // Declared before the assets, so the device is constructed first and destroyed last.
    AcceptingDevice m_Device;
    ShaderAssetFixture m_Assets;
};

TEST_F(BuiltinShaders, EveryBuiltinShaderParsesWithoutErrorOnBothDevices)
{
    // Without the expected names an empty or wrong folder would pass, since the loop over the
    // files would have nothing to check.
    const std::vector<std::string> files = BuiltinShaderFiles();
    // The error shader, "Diffuse", the text shader and the sprite kit's.
    for (const char* expected : {"Internal-ErrorShader.shader", "Normal-Diffuse.shader", "Font.shader"})
        ASSERT_NE(files.end(), std::find(files.begin(), files.end(), expected)) << expected;
    for (const std::string& file : files)
    {
        const std::string text = ReadText(kShaderFolder + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        // GLSL shaders carry their whole program in "vp".
        EXPECT_EQ(std::string::npos, text.find("Program \"fp\"")) << file;
        for (int renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES30})
        {
            SCOPED_TRACE(file + " on renderer " + std::to_string(renderer));
            Quorvane::ParserShader* tree = nullptr;
            ShaderParseErrors errors;
            Quorvane::RuntimeShader* form =
                BuildRuntimeShader(text.data(), text.size(), Quorvane::ShaderLookup(), tree, errors, renderer);
            for (const auto& error : errors.GetErrors())
                ADD_FAILURE() << error.message;
            ASSERT_NE(nullptr, form);
            ASSERT_NE(nullptr, tree);
            // The recording device runs no GLSL: only fixed-function
            // subshaders stay here (the GLSL ones run on Mesa).
            if (text.find("Program \"vp\"") == std::string::npos)
            {
                EXPECT_GE(form->GetSubShaderCount(), 1);
            }
            if (tree != nullptr)
                DestroyParserShader(tree);
            // The parse tree and the runtime form are released separately, and both before the
            // next renderer builds its own pair.
            ARDYN_DELETE(form, kMemShader);
        }
    }
}

TEST_F(BuiltinShaders, TheSpriteShadersDrawVertexColourTimesTheTextureInTheirQueue)
{
    struct Case
    {
        const char* file;
        const char* name;
        int queue;
    };
    const Case cases[] = {
        {"Sprite-BlendVertexColor.shader", "lumo/BlendVertexColor", 3000},
        {"Sprite-Runtime.shader", "lumo/Sprite Runtime", 3000},
        {"Sprite-PremulVertexColor.shader", "lumo/PremulVertexColor", 3000},
        {"Sprite-SolidVertexColor.shader", "lumo/SolidVertexColor", 2000},
        {"Sprite-AdditiveVertexColor.shader", "lumo/AdditiveVertexColor", 3000},
        {"Sprite-BlendVertexColorFont.shader", "lumo/BlendVertexColorFont", 3000},
        // "Diffuse" is lit through GLSL passes, which this device does not
        // run: its name, queue and passes are checked on Mesa.
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Shader& shader = m_Assets.MakeShader(ReadText(kShaderFolder + "/" + c.file));
        EXPECT_STREQ(c.name, shader.GetName());
        ASSERT_NE(nullptr, shader.GetRuntimeShader());
        // Sharing the error shader's runtime form would mean that this shader had been replaced by
        // it, and the pass checks below could then succeed for the wrong shader.
        EXPECT_NE(m_Assets.ErrorShader()->GetRuntimeShader(), shader.GetRuntimeShader());
        EXPECT_EQ(c.queue, shader.GetRuntimeShader()->GetQueue());
        Material& material = m_Assets.MakeMaterial(&shader);
        EXPECT_EQ(1, material.GetPassCount());
        EXPECT_NE(nullptr, material.SetPass(0, 0));
    }
}
} // namespace
