/*
 * Checks the rewriting of GLSL sources for fog twice, first as text and then as pixels. The text
 * tests patch small vertex and fragment pairs in both GLSL forms and look for the exact inserted
 * lines, or for a refusal. The last test compiles the patched pairs in a headless context and
 * draws them with parameters for full fog and for none, where the result must be the pure fog
 * colour or the shader's own. In between, the helpers for uniform array names and GUID text are
 * checked without a device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Shaders/GlslFogPatch.h"
#include "Runtime/Shaders/Guid.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// The unpatched pairs draw solid red, while the fog colour used for drawing is green, so a pixel
// tells which of the two won. The version 300 sources carry a #define after #version to show that
// declarations go behind the whole preamble.
const char* kVertex100 = "attribute vec4 _glesVertex;\nvoid main() {\n  gl_Position = _glesVertex;\n}\n";
const char* kFragment100 =
    "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);}\n";
const char* kVertex300 = "#version 300 es\n#define LIFTED 1\nin vec4 _glesVertex;\n"
                         "void main() { gl_Position = _glesVertex;\n}\n";
const char* kFragment300 =
    "#version 300 es\n#define LIFTED 1\nprecision mediump float;\n"
    "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character after a match, so overlapping occurrences count as well.
    for (size_t found = text.find(part); found != std::string::npos; found = text.find(part, found + 1))
        ++count;
    return count;
}
} // namespace

TEST(GlslFogPatch, DeclarationsFollowThePreambleInTheFormOfTheVersion)
{
    std::string vertex = kVertex300, fragment = kFragment300;
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, 1, false));
    // Position 0 makes this a check of the prefix: #version must stay the first line, and the new
    // declarations must stand between the preamble and the shader's own first declaration.
    EXPECT_EQ(0u, vertex.find("#version 300 es\n#define LIFTED 1\nuniform highp vec4 _ardyn_FogParams;\n"
                              "out lowp float _ardyn_FogVar;\nin vec4 _glesVertex;"));
    EXPECT_EQ(0u, fragment.find("#version 300 es\n#define LIFTED 1\nuniform lowp vec4 _ardyn_FogColor;\n"
                                "in lowp float _ardyn_FogVar;\nprecision"));

    // A first token other than #version means version 0: varyings.
    vertex = std::string("#ifdef VERTEX\n") + kVertex100 + "#endif\n";
    fragment = std::string("#ifdef FRAGMENT\n") + kFragment100 + "#endif\n";
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, 2, true));
    EXPECT_EQ(0, GetGLSLVersion("#ifdef VERTEX\n#version 300 es\n", 0));
    // Blanks before the directive and between # and version are accepted.
    EXPECT_EQ(300, GetGLSLVersion(" \n#  version 300 es\n", 0));
    EXPECT_NE(std::string::npos,
              vertex.find("varying lowp vec4 _ardyn_FogColorPreMul;\nvarying lowp vec4 _ardyn_FogVar;\n"));
    EXPECT_NE(std::string::npos, fragment.find("#ifdef FRAGMENT\nvarying lowp vec4 _ardyn_FogColorPreMul;"));
}

TEST(GlslFogPatch, TheFragmentOutputGoesThroughTheFogMix)
{
    std::string vertex = kVertex100;
    // "remaining" and "remainingColor" both contain the letters "main", so a plain substring
    // search would put the fog code in the wrong place.
    std::string fragment =
        "precision mediump float;\nvarying lowp vec4 remaining;\n"
        "void remainingColor() {}\nvoid main() { gl_FragColor = vec4(1.0); gl_FragColor.a = 0.5;}";
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, 3, false));
    // Writes to the output are redirected to a local variable, also the one to its alpha, and the
    // single assignment left is the one that copies the mixed result out.
    EXPECT_EQ(1u, Count(fragment, "gl_FragColor ="));
    EXPECT_NE(std::string::npos,
              fragment.find("void main() {\nlowp vec4 _patchFragColor;\n _patchFragColor = vec4(1.0); "
                            "_patchFragColor.a = 0.5;\n  _patchFragColor.rgb = mix (_ardyn_FogColor.rgb, "
                            "_patchFragColor.rgb, _ardyn_FogVar); gl_FragColor = _patchFragColor;\n}"));
    // Mode 3 squares the scaled depth before the exponential: if _ardyn_FogParams.x * z is 1, the
    // factor is exp2(-1) = 0.5. The mix above takes the factor as the share of the shader's own
    // colour, so 1 means no fog.
    EXPECT_NE(
        std::string::npos,
        vertex.find("gl_Position = _glesVertex;\n  float _patchFog = _ardyn_FogParams.x * gl_Position.z;\n"
                    "  _patchFog = _patchFog * _patchFog;\n  _ardyn_FogVar = clamp (exp2(-_patchFog), 0.0, "
                    "1.0);\n}"));

    // Per vertex the output takes the premultiplied fog colour.
    vertex = kVertex100;
    fragment = kFragment100;
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, 1, true));
    EXPECT_NE(std::string::npos,
              fragment.find("_patchFragColor = vec4(1.0, 0.0, 0.0, 1.0);\n  gl_FragColor = _patchFragColor * "
                            "_ardyn_FogVar + _ardyn_FogColorPreMul;\n}"));
}

TEST(GlslFogPatch, SourcesWithoutWhatThePatchNeedsAreRefused)
{
    // The vertex rows lack, in turn, a write to gl_Position, the semicolon after it and the
    // closing brace of main. The fragment rows lack an output write and a function named exactly
    // main. The last two pair good sources with modes just outside the range 1 to 3.
    const struct
    {
        const char* vertex;
        const char* fragment;
        int mode;
    } cases[] = {
        {"void main() { }", kFragment100, 1},
        {"void main() { gl_Position = vec4(0.0) }", kFragment100, 1},
        {"void main() { gl_Position = vec4(0.0);", kFragment100, 1},
        {kVertex100, "void main() { }", 1},
        {kVertex100, "void notmain() { gl_FragColor = vec4(1.0); }", 1},
        {kVertex100, kFragment100, 0},
        {kVertex100, kFragment100, 4},
    };
    for (const auto& c : cases)
    {
        std::string vertex = c.vertex, fragment = c.fragment;
        EXPECT_FALSE(PatchShaderFog(vertex, fragment, c.mode, false)) << c.vertex << " / " << c.fragment;
    }
}

TEST(GlslFogPatch, TheExtraVaryingsFitTheDeviceOrNot)
{
    // The capabilities are shared by the whole process, so the limit is put back at the end. The
    // checks between are EXPECTs, which don't return early and skip that.
    const int saved = GetGpuCaps().maxVaryings;
    GetGpuCaps().maxVaryings = 4;
    // Per-vertex fog adds two varyings: 3 + 2 is over the limit of 4, while 2 + 2 just meets it.
    EXPECT_FALSE(FogVaryingsFit("varying a; varying b; varying c;"));
    EXPECT_TRUE(FogVaryingsFit("varying a; varying b;"));
    EXPECT_TRUE(FogVaryingsFit("varyingx varying_y"));
    GetGpuCaps().maxVaryings = saved;
}

TEST(ShaderTextUtilities, ArrayNamesAndIdentifiers)
{
    // An array is recognised either by a "[0]" suffix after a non-empty name or by a size above 1,
    // and zeroIndex reports the suffix alone. That is why "_Light" with size 2 is an array without
    // a zero index.
    const struct
    {
        const char* name;
        int size;
        bool array;
        bool zeroIndex;
    } cases[] = {{"_Lights[0]", 1, true, true},
                 {"_Light", 1, false, false},
                 {"_Light", 2, true, false},
                 {"[0]", 1, false, false},
                 {"a[0]", 1, true, true}};
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the output unwritten.
        bool zeroIndex = !c.zeroIndex;
        EXPECT_EQ(c.array, IsArrayUniformName(c.name, std::strlen(c.name), c.size, &zeroIndex)) << c.name;
        EXPECT_EQ(c.zeroIndex, zeroIndex) << c.name;
    }
    // Digits come out with the lowest four bits of a word first: 16 is 0x10 and prints as "01",
    // and 0x12345678 prints as "87654321". The top digit of the last word is therefore the last
    // character.
    const uint32_t one[4] = {1, 0, 0, 0}, sixteen[4] = {16, 0, 0, 0},
                   mixed[4] = {0x12345678u, 0, 0, 0xF0000000u};
    EXPECT_EQ("1" + std::string(31, '0'), GUIDToString(one));
    EXPECT_EQ("01" + std::string(30, '0'), GUIDToString(sixteen));
    EXPECT_EQ("87654321" + std::string(23, '0') + "f", GUIDToString(mixed));
    uint8_t a[16], b[16];
    CreateGUID(a);
    CreateGUID(b);
    EXPECT_NE(0, std::memcmp(a, b, 16));
}

namespace
{
GLuint CompileStage(GLenum type, const std::string& source)
{
    const GLuint shader = gGL.CreateShader(type);
    const char* text = source.c_str();
    gGL.ShaderSource(shader, 1, &text, nullptr);
    gGL.CompileShader(shader);
    GLint compiled = 0;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A failed compile is reported with its log and source but doesn't stop the test; the shader
    // name is still returned, and the link check then fails as well.
    if (!compiled)
    {
        char log[1024] = {};
        gGL.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        ADD_FAILURE() << log << "\n" << source;
    }
    return shader;
}

// Draws a full-screen quad at depth z with the patched pair and returns the
// centre pixel.
std::vector<uint8_t> DrawFogged(GfxDevice& device, const std::string& vertex, const std::string& fragment,
                                float z, const float params[4])
{
    const GLuint program = gGL.CreateProgram();
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment);
    gGL.AttachShader(program, vs);
    gGL.AttachShader(program, fs);
    // Attribute bindings take effect only at link time, so this has to precede LinkProgram.
    // Location 0 is the one the quad's vertex data is fed to below.
    gGL.BindAttribLocation(program, 0, "_glesVertex");
    gGL.LinkProgram(program);
    GLint linked = 0;
    gGL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    // Uniform4fv writes to the program in use, so the program must be current before the fog
    // values are set.
    gGL.UseProgram(program);
    gGL.Uniform4fv(gGL.GetUniformLocation(program, "_ardyn_FogParams"), 1, params);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    gGL.Uniform4fv(gGL.GetUniformLocation(program, "_ardyn_FogColor"), 1, green);
    // With w at 1 the clip-space z equals the depth passed in, which is the value the patched
    // vertex code reads from gl_Position.z.
    const float quad[6][4] = {{-1, -1, z, 1}, {1, -1, z, 1}, {1, 1, z, 1},
                              {-1, -1, z, 1}, {1, 1, z, 1},  {-1, 1, z, 1}};
    GLuint buffer = 0;
    gGL.GenBuffers(1, &buffer);
    gGL.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gGL.BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gGL.EnableVertexAttribArray(0);
    gGL.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    gGL.Disable(GL_DEPTH_TEST);
    gGL.Disable(GL_CULL_FACE);
    gGL.Disable(GL_BLEND);
    gGL.DrawArrays(GL_TRIANGLES, 0, 6);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // Read back before the cleanup, while the drawn image is still the current content.
    std::vector<uint8_t> pixels = ReadScreen(device, 4, 4);
    gGL.DisableVertexAttribArray(0);
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.DeleteBuffers(1, &buffer);
    gGL.UseProgram(0);
    gGL.DeleteProgram(program);
    gGL.DeleteShader(vs);
    gGL.DeleteShader(fs);
    // The raw GL calls above changed bindings and render states without the device knowing, so
    // what it remembers of them must be dropped before it is used again.
    device.InvalidateState();
    // Pixel 5 of the 4 by 4 image is row 1, column 1; at four bytes a pixel that is bytes 20 to
    // 23.
    return std::vector<uint8_t>(pixels.begin() + 4 * 5, pixels.begin() + 4 * 5 + 4);
}
} // namespace

TEST(GlslFogPatch, PatchedProgramsDrawTheFogColourFarAwayOnMesa)
{
    // Far: every mode's factor is 0 (all fog); near: 1 (no fog).
    const float far[4] = {100.0f, 100.0f, 0.0f, 0.0f};
    // In mode 3 an x of 0 gives exp2(0) = 1. For the far values 100 * 0.9 = 90, squared 8100, and
    // exp2(-8100) is 0 in practice.
    const float near[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int api : {2, 3})
    {
        // Made inside the loop, so one API's context is gone before the next one is created.
        HeadlessGL gl(api, 4, 4);
        ASSERT_TRUE(gl.IsReady());
        gl.Device().SetViewport(0, 0, 4, 4);
        for (bool es3 : {false, true})
            for (int mode = 1; mode <= 3; ++mode)
                for (bool perVertex : {false, true})
                {
                    // The patch rewrites its arguments in place, so every combination starts from
                    // fresh copies; patching a patched source would add the fog code twice. Two
                    // APIs, two source forms, three modes and two fog placements make 24 pairs,
                    // each drawn twice.
                    std::string vertex = es3 ? kVertex300 : kVertex100;
                    std::string fragment = es3 ? kFragment300 : kFragment100;
                    ASSERT_TRUE(PatchShaderFog(vertex, fragment, mode, perVertex));
                    const std::vector<uint8_t> fogged = DrawFogged(gl.Device(), vertex, fragment, 0.9f, far);
                    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), fogged)
                        << "api " << api << " es3 " << es3 << " mode " << mode << " per vertex " << perVertex;
                    const std::vector<uint8_t> clear = DrawFogged(gl.Device(), vertex, fragment, 0.9f, near);
                    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), clear)
                        << "api " << api << " es3 " << es3 << " mode " << mode << " per vertex " << perVertex;
                }
    }
}
