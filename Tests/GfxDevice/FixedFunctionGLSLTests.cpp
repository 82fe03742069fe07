/*
 * Checks the generator of fixed-function GLSL on two levels. The tests before the last need no GL
 * context: they build a FixedFunctionKey, generate shader text for version 200 or 300 and compare
 * it with literals, whole or in part. The last test takes the keys of KeyCases, generates both
 * shaders for each one that suits its context, compiles them through the GL function table and
 * links them as a program. Lit and Units both start from the empty key, and With adds fog, an
 * alpha test and flags to a key made by either.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionGLSL.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// The arguments are the operation, then source and operand twice, then the scale. Here operation 1
// multiplies source 1, the texture, by source 3, the vertex colour, both with operand 0, the
// colour as it is, and a scale of 1.
const uint32_t kModulateTextureVertexColor = MakeCombinerCode(1, 1, 0, 3, 0, 1);

// Needs a current context, as it works through gGL. Returns a shader the caller has to delete, or
// 0 when compilation fails, in which case the shader object is already gone. CompileGlslShader
// takes the stage as a number: 0 for a vertex shader, 1 for a fragment shader.
GLuint Compile(GLenum type, const std::string& source)
{
    GLuint shader = gGL.CreateShader(type);
    if (!CompileGlslShader(shader, type == GL_VERTEX_SHADER ? 0 : 1, source))
    {
        gGL.DeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

TEST(FixedFunctionGLSL, MinimalKeyVersion200)
{
    // Whole texts are compared, so a changed space or a different order of declarations in the
    // generator fails here. Version 200 gets no #version line, and the normal is declared although
    // this shader doesn't read it.
    const FixedFunctionKey key = FixedFunctionKey::Empty();
    EXPECT_EQ("    uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "attribute lowp vec4 _glesColor;\n"
              "varying lowp vec4 v_color;\n"
              "\nvoid main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_color = vertexColor;\n"
              "}\n",
              GenerateFixedFunctionVertexShader(key, 200, false));
    EXPECT_EQ("varying lowp vec4 v_color;\n"
              "\nvoid main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    gl_FragColor = color;\n"
              "}\n",
              GenerateFixedFunctionFragmentShader(key, 200));
}

TEST(FixedFunctionGLSL, MinimalKeyVersion300)
{
    // With the same key as for version 200, attribute and varying turn into in and out. GLSL ES
    // 3.00 has no gl_FragColor, so the fragment shader declares _glesFragColor as its own output.
    const FixedFunctionKey key = FixedFunctionKey::Empty();
    EXPECT_EQ("#version 300 es\n"
              "    uniform highp mat4 glstate_matrix_mvp;\n"
              "in highp vec4 _glesVertex;\n"
              "in mediump vec3 _glesNormal;\n"
              "in lowp vec4 _glesColor;\n"
              "out lowp vec4 v_color;\n"
              "\nvoid main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_color = vertexColor;\n"
              "}\n",
              GenerateFixedFunctionVertexShader(key, 300, false));
    EXPECT_EQ("#version 300 es\n"
              "in lowp vec4 v_color;\n"
              "out lowp vec4 _glesFragColor;\n"
              "\nvoid main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    _glesFragColor = color;\n"
              "}\n",
              GenerateFixedFunctionFragmentShader(key, 300));
    // Matrices in a uniform block lose their own qualifier.
    const std::string block = GenerateFixedFunctionVertexShader(key, 300, true);
    // Five spaces stand before highp: the four of the indent plus the one that followed the
    // removed word uniform.
    EXPECT_NE(std::string::npos,
              block.find("uniform _ffTransform {\n     highp mat4 glstate_matrix_mvp;\n};\n"));
}

TEST(FixedFunctionGLSL, CombinerStatements)
{
    // Target 0 writes the whole colour in one statement; 1 and 2 split a stage into its rgb and
    // its alpha part.
    struct Case
    {
        uint32_t code;
        int target;
        const char* text;
    };
    // Source 0 is prev, 1 the texture, 2 the stage's constant colour and 3 the vertex colour;
    // operand 0 is the colour, 1 its alpha, 2 and 3 one minus either. Code (2, 0, 2, 1, 3, 4) for
    // target 2 thus adds the alphas of one minus prev and one minus texture and multiplies the sum
    // by 4. Operation 6 fills rgb with its dot product and alpha with the texture's alpha in one
    // statement for target 1, so nothing is left to write for target 2.
    const Case cases[] = {
        {kModulateTextureVertexColor, 0, "        color = (texture).rgba * (v_color).rgba;\n"},
        {MakeCombinerCode(1, 1, 0, 3, 0, 2), 0,
         "        color = (texture).rgba * (v_color).rgba * float(2.0);\n"},
        {MakeCombinerCode(0, 2, 1, 0, 0, 1), 1, "        color.rgb = (_glesTextureEnvColor3).aaa;\n"},
        {MakeCombinerCode(2, 0, 2, 1, 3, 4), 2,
         "        color.a = ((vec4(1.0) - prev).a + (vec4(1.0) - texture).a) * float(4.0);\n"},
        {MakeCombinerCode(3, 1, 0, 0, 0, 1), 1,
         "        color.rgb = ((texture).rgb + (prev).rgb - vec3(0.5));\n"},
        {MakeCombinerCode(4, 1, 0, 3, 0, 1), 0, "        color = ((texture).rgba - (v_color).rgba);\n"},
        {MakeCombinerCode(5, 1, 0, 0, 0, 1), 0,
         "        color = mix((prev).rgba, (texture).rgba, (texture).a);\n"},
        {MakeCombinerCode(6, 1, 0, 0, 0, 1), 1,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), "
         "(texture).a);\n"},
        {MakeCombinerCode(6, 1, 0, 0, 0, 1), 2, ""},
        {MakeCombinerCode(7, 1, 0, 0, 0, 1), 0,
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"},
        // Three-argument forms: multiply-add and multiply-subtract with the
        // vertex colour's alpha as the third argument.
        {0x8000u | (1u << 13) | 3u << 8 | (1u << 16) | (0u << 0) | (1u << 24), 0,
         "        color = ((texture).rgba * (v_color).a + (prev).rgba);\n"},
        {0x8000u | (3u << 13) | 3u << 8 | (1u << 16) | (1u << 24), 1,
         "        color.rgb = ((texture).rgb * (v_color).a - (prev).rgb);\n"},
    };
    for (const Case& c : cases)
    {
        std::string out;
        // Unit 3 shows in the name of the constant colour, _glesTextureEnvColor3. A new string per
        // case keeps the statement of the previous case out of the comparison.
        WriteCombinerStatement(out, 3, c.code, c.target);
        EXPECT_EQ(c.text, out) << std::hex << c.code;
    }
}

TEST(FixedFunctionGLSL, AlphaTestRejectsWhatTheComparisonFails)
{
    // The shader discards what fails, so the condition in the text is the opposite of the
    // comparison: code 2 passes when alpha is less than the reference and therefore discards on
    // >=. Code 1 passes nothing and discards without a condition, right after the colour is
    // written.
    const std::pair<int, const char*> cases[] = {
        {2, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n"},
        {3, "    if (color.a !=_glesAlphaTestReference)\n        discard;\n"},
        {4, "    if (color.a >_glesAlphaTestReference)\n        discard;\n"},
        {5, "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"},
        {6, "    if (color.a ==_glesAlphaTestReference)\n        discard;\n"},
        {7, "    if (color.a <_glesAlphaTestReference)\n        discard;\n"},
        {1, "    gl_FragColor = color;\n        discard;\n"},
    };
    for (const auto& c : cases)
    {
        FixedFunctionKey key = FixedFunctionKey::Empty();
        key.alphaTest = uint8_t(c.first);
        const std::string text = GenerateFixedFunctionFragmentShader(key, 200);
        EXPECT_NE(std::string::npos, text.find(c.second)) << c.first << "\n" << text;
        // The reference is declared for code 1 too, although its discard doesn't read it.
        EXPECT_NE(std::string::npos, text.find("uniform lowp float _glesAlphaTestReference;\n"));
    }
    // Code 8 lets every fragment pass, so neither the discard nor its uniform may appear in the
    // text.
    FixedFunctionKey always = FixedFunctionKey::Empty();
    always.alphaTest = 8;
    const std::string text = GenerateFixedFunctionFragmentShader(always, 200);
    EXPECT_EQ(std::string::npos, text.find("discard"));
    EXPECT_EQ(std::string::npos, text.find("_glesAlphaTestReference"));
}

TEST(FixedFunctionGLSL, EyePositionOnlyForNonDirectionalLightsOrReflection)
{
    // lightKinds holds four bits per light, with light 0 in the lowest: 1 is a directional light,
    // 2 a point light, and unused places are filled with F. 0xFFFFFF11 means two directional
    // lights, which need the normal but no position. 0xFFFFFF21 turns light 1 into a point light,
    // whose direction depends on where the vertex is.
    FixedFunctionKey key = FixedFunctionKey::Empty();
    key.flags = FixedFunctionKey::kFlagLighting | FixedFunctionKey::kFlagAllDirectional;
    key.lightCount = 2;
    key.lightKinds = 0xFFFFFF11u;
    // The two spaces before the equals sign belong to the generated text. With a single space the
    // search could match no shader and this check would pass whatever was generated.
    EXPECT_EQ(std::string::npos, GenerateFixedFunctionVertexShader(key, 200, false).find("eyePosition  ="));
    // The flag goes together with the change of kind, because the flag and the kinds have to
    // agree.
    key.flags = FixedFunctionKey::kFlagLighting;
    key.lightKinds = 0xFFFFFF21u;
    const std::string text = GenerateFixedFunctionVertexShader(key, 200, false);
    EXPECT_NE(std::string::npos,
              text.find("    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));
    EXPECT_NE(std::string::npos,
              text.find("    color += computePointLight(light1, eyePosition, eyeNormal, vertexColor);\n"));
    EXPECT_NE(std::string::npos,
              text.find("    color += computeDirLight(light0, eyeNormal, vertexColor);\n"));
}

namespace
{
// The text in what labels failure messages and may repeat. The version decides which run takes the
// case: 200 goes to the ES 2.0 context, 300 to the ES 3.0 one.
struct KeyCase
{
    const char* what;
    FixedFunctionKey key;
    int version;
};

// Derives kFlagAllDirectional from the kinds, so the two can't disagree. The loop looks at the
// lights below lightCount and ignores the filler above: Lit(4, 0xFFFF0121) reads 1, 2, 1, 0 from
// light 0 upwards, and the 2 keeps the flag off. With no lights the loop doesn't run and the flag
// is set.
FixedFunctionKey Lit(int lightCount, uint32_t kinds, int flags = 0)
{
    FixedFunctionKey key = FixedFunctionKey::Empty();
    key.flags = uint8_t(FixedFunctionKey::kFlagLighting | flags);
    key.lightCount = uint8_t(lightCount);
    key.lightKinds = kinds;
    bool allDirectional = true;
    for (int i = 0; i < lightCount; ++i)
        allDirectional = allDirectional && ((kinds >> (4 * i)) & 15) == 1;
    if (allDirectional)
        key.flags |= FixedFunctionKey::kFlagAllDirectional;
    return key;
}

// Takes one code per texture unit and uses it for colour and alpha alike, unless alphaCode is
// given; 0 stands for not given. Units beyond the end of texGen get 0, no generated coordinates.
// The caller must keep codes within the key's per-unit arrays; the longest list here has eight.
FixedFunctionKey Units(std::vector<uint32_t> codes, std::vector<int> texGen = {}, uint8_t cube = 0,
                       uint32_t coordBits = 0, uint32_t alphaCode = 0)
{
    FixedFunctionKey key = FixedFunctionKey::Empty();
    key.unitCount = uint8_t(codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
    {
        key.colorCombiners[i] = codes[i];
        key.alphaCombiners[i] = alphaCode != 0 ? alphaCode : codes[i];
        key.texGen[i] = i < texGen.size() ? texGen[i] : 0;
        // A unit owns two bits of texCoordBits, and generated coordinates set the lower one: bit 0
        // for unit 0, bit 2 for unit 1. Bits passed in by the caller stay set.
        if (key.texGen[i] > 0)
            coordBits |= 1u << (2 * i);
    }
    key.cubeMapBits = cube;
    key.texCoordBits = coordBits;
    return key;
}

// Works on its own copy of the key. Fog and alpha test are replaced while flags are added, so the
// lighting flags set by Lit survive.
FixedFunctionKey With(FixedFunctionKey key, int fog, int alpha, int flags = 0)
{
    key.fogMode = uint8_t(fog);
    key.alphaTest = uint8_t(alpha);
    key.flags |= uint8_t(flags);
    return key;
}

// Some keys are listed once per version because the two versions produce different text. A new
// branch in the generator needs a key here before a GLSL compiler gets to see its output.
std::vector<KeyCase> KeyCases()
{
    const uint32_t modulate = kModulateTextureVertexColor;
    const uint32_t replace = MakeCombinerCode(0, 1, 0, 0, 0, 1);
    return {
        {"minimal", FixedFunctionKey::Empty(), 200},
        {"minimal", FixedFunctionKey::Empty(), 300},
        {"one directional light", Lit(1, 0xFFFFFFF1u), 200},
        {"point light with specular", Lit(1, 0xFFFFFFF2u, FixedFunctionKey::kFlagSpecular), 300},
        {"spot light, colour material ambient and diffuse", Lit(1, 0xFFFFFFF0u, 32), 200},
        {"four mixed lights, emission from vertex colour", Lit(4, 0xFFFF0121u, 64), 300},
        {"lighting without lights", Lit(0, 0xFFFFFFFFu), 200},
        {"linear fog", With(FixedFunctionKey::Empty(), 1, 0), 200},
        {"exponential fog", With(FixedFunctionKey::Empty(), 2, 0), 300},
        {"exponential squared fog with a texture", With(Units({modulate}), 3, 0), 200},
        {"every two-argument combiner operation",
         Units({replace, modulate, MakeCombinerCode(2, 1, 0, 0, 0, 1), MakeCombinerCode(3, 1, 2, 2, 3, 2),
                MakeCombinerCode(4, 1, 0, 3, 1, 1), MakeCombinerCode(5, 1, 0, 0, 0, 1),
                MakeCombinerCode(6, 1, 0, 0, 0, 1), MakeCombinerCode(7, 1, 0, 0, 0, 4)}),
         200},
        {"three-argument combiners and split alpha",
         Units({0x8000u | (1u << 13) | 3u << 8 | (1u << 16) | (1u << 24),
                0x8000u | (3u << 13) | 2u << 8 | (1u << 16) | (1u << 24)},
               {}, 0, 0, MakeCombinerCode(1, 1, 1, 3, 1, 1)),
         300},
        {"object-space texgen, projected", Units({modulate}, {2}, 0, 3), 200},
        {"transformed and projected coordinates", Units({modulate}, {0}, 0, 3), 300},
        {"cube map with reflection texgen", With(Units({modulate}, {4}, 1), 0, 0, 0), 200},
        {"cube map with an identity matrix and no texgen", Units({modulate}, {0}, 1), 200},
        {"cube map with an identity matrix and no texgen", Units({modulate}, {0}, 1), 300},
        {"alpha greater", With(FixedFunctionKey::Empty(), 0, kFuncGreater), 200},
        {"alpha never", With(FixedFunctionKey::Empty(), 0, kFuncNever), 300},
        {"alpha less-equal with a texture and no vertex colours",
         With(Units({modulate}), 0, kFuncLEqual, FixedFunctionKey::kFlagNoVertexColor), 300},
        {"one texture written as it is", Units({replace}), 200},
        {"one texture written as it is", Units({replace}), 300},
        {"points", With(FixedFunctionKey::Empty(), 0, 0, FixedFunctionKey::kFlagPoints), 200},
        {"everything", With(Lit(2, 0xFFFFFF02u, 2 | 32), 1, kFuncGEqual), 300},
    };
}

} // namespace

TEST(FixedFunctionGLSL, ATextureWrittenAsItIsIsSampledInFullPrecisionAndNothingElse)
{
    // A single unit with plain replace gets a short program that sends the texel straight to the
    // output, without v_color or a combiner statement. The sampler and the default precision are
    // highp, while the coordinate stays mediump.
    const uint32_t replace = MakeCombinerCode(0, 1, 0, 0, 0, 1);
    EXPECT_EQ("precision highp float;\n"
              "varying mediump vec2 v_texCoord0;\n"
              "uniform highp sampler2D u_sampler0;\n"
              "\nvoid main()\n{\n    gl_FragColor = texture2D(u_sampler0, v_texCoord0);\n}\n",
              GenerateFixedFunctionFragmentShader(Units({replace}), 200));
    EXPECT_EQ("#version 300 es\n"
              "precision highp float;\n"
              "in mediump vec2 v_texCoord0;\n"
              "uniform highp sampler2D u_sampler0;\n"
              "out highp vec4 _glesFragColor;\n"
              "\nvoid main()\n{\n    _glesFragColor = texture(u_sampler0, v_texCoord0);\n}\n",
              GenerateFixedFunctionFragmentShader(Units({replace}), 300));
    // Anything more than the texel keeps the general program, whose combiner
    // statements say what it does.
    const struct
    {
        const char* what;
        FixedFunctionKey key;
    } general[] = {
        {"times the vertex colour", Units({kModulateTextureVertexColor})},
        {"two units", Units({replace, replace})},
        {"fog", With(Units({replace}), 1, 0)},
        {"alpha test", With(Units({replace}), 0, kFuncGreater)},
        {"a cube map", Units({replace}, {0}, 1)},
        {"generated coordinates", Units({replace}, {2})},
        {"its alpha", Units({replace}, {}, 0, 0, MakeCombinerCode(0, 1, 1, 0, 0, 1))},
        {"doubled", Units({MakeCombinerCode(0, 1, 0, 0, 0, 2)})},
    };
    // The marker of combiner 0 tells the general program from the short one. Small departures are
    // enough: the alpha case keeps the texture as its source and changes just the operand, and the
    // doubled case changes just the scale.
    for (const auto& c : general)
        EXPECT_NE(std::string::npos, GenerateFixedFunctionFragmentShader(c.key, 200).find("/* Combiner 0 */"))
            << c.what;
}

namespace
{
// The parameter is the major GLES version, 2 or 3, that HeadlessGL creates its context for.
class FixedFunctionPrograms : public testing::TestWithParam<int>
{
};
} // namespace

TEST_P(FixedFunctionPrograms, EveryKeyCompilesAndLinksOnMesa)
{
    const int api = GetParam();
    HeadlessGL gl(api);
    ASSERT_TRUE(gl.IsReady());
    // The program binary cache (this process's own folder) starts empty:
    // every program links from its compiled shaders.
    std::error_code ignored;
    // A folder that doesn't exist sets the error code and gives an empty range instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramBinaryCachePath(), ignored))
        std::filesystem::remove(entry.path(), ignored);
    const bool uniformBuffers = api == 3;
    for (const KeyCase& c : KeyCases())
    {
        // Shaders of version 300 need an ES 3.0 context, and the uniform block of the vertex
        // shader is tested along with them.
        if (uniformBuffers != (c.version == 300))
            continue;
        const std::string vertex = GenerateFixedFunctionVertexShader(c.key, c.version, uniformBuffers);
        const std::string fragment = GenerateFixedFunctionFragmentShader(c.key, c.version);
        const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
        // The source goes into the message, so a failing key can be studied without another run.
        ASSERT_NE(0u, vs) << c.what << " (version " << c.version << ")\n" << vertex;
        ASSERT_NE(0u, fs) << c.what << " (version " << c.version << ")\n" << fragment;
        // The program gets its shaders through this callback. It captures vs and fs by reference,
        // so both must still hold their shaders when it runs.
        FixedFunctionProgramGLES program(vertex, fragment, [&] { return std::make_pair(vs, fs); });
        EXPECT_TRUE(program.IsLinked()) << c.what << " (version " << c.version << ")";
        // GL keeps a deleted shader for as long as a program has it attached, so this order is
        // valid while the program is still alive.
        gGL.DeleteShader(vs);
        gGL.DeleteShader(fs);
    }
}

// Names the runs ES20 and ES30 instead of the index gtest would append.
INSTANTIATE_TEST_SUITE_P(BothAPIs, FixedFunctionPrograms, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param == 3 ? "ES30" : "ES20"; });
