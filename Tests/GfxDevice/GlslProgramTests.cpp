/*
 * Follows shader text on its way to a usable GL program: it is cut into stage sections, compiled
 * and linked, its inputs are matched to channels and parameters, and the linked binary is kept in
 * a cache folder for the next start. The tests build programs through the device of a HeadlessGL
 * and use GLCallRecorder to see which GL calls were made. In the cache tests the number of
 * compiles tells the paths apart: 2 means built from source and 0 means linked from a file. Each
 * build there has its own short-lived device, so the cache files are what links one build to the
 * next.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// Collects log text from the listener below, which is a plain function and can carry no state.
// Tests clear it before they start listening.
std::string gLog;
void Listen(LogType, const char* format, va_list args)
{
    // Longer messages are cut to 4095 characters; vsnprintf still ends them with a zero.
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
    gLog += buffer;
}

// One text holds both stages. Lines outside the two sections, here the varying, belong to both, so
// the stages cannot disagree about it.
const char* kTintedTexture =
    "!!GLES\n"
    "varying mediump vec2 uv;\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "uniform lowp vec4 _Color;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Color; }\n"
    "#endif\n";

GpuProgram* Create(const std::string& source, GpuProgramCreateOutput& output)
{
    return GetGfxDevice().CreateGpuProgram(source, output);
}
} // namespace

TEST(GlslSource, SectionsEndAtTheirMatchingEndif)
{
    const std::string source = "shared\n#ifdef VERTEX\nv1\n#if A\nnested\n#endif\nv2\n#endif\ntail\n";
    std::string rest;
    // The first #endif closes "#if A", so the section runs on to the second one. The remaining
    // text is what stood before and after the section, joined: "shared\n" and "\ntail\n".
    EXPECT_EQ("\nv1\n#if A\nnested\n#endif\nv2\n", ExtractShaderSection("VERTEX", source, &rest));
    EXPECT_EQ("shared\n\ntail\n", rest);
    EXPECT_EQ("", ExtractShaderSection("FRAGMENT", source, nullptr));
    // A section that is never closed counts as missing and gives an empty string, not the text up
    // to the end.
    EXPECT_EQ("", ExtractShaderSection("VERTEX", "#ifdef VERTEX\nno end\n", nullptr));
}

TEST(GlslProgram, ShaderSourceCompilesWithItsAttributesUniformsAndTextures)
{
    HeadlessGL gl(2);
    ASSERT_TRUE(gl.IsReady());
    GpuProgramCreateOutput output;
    GpuProgram* program = Create(kTintedTexture, output);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    // The cast is unchecked: it relies on the GLES device building this class from GLSL source.
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    EXPECT_NE(0u, glsl->GetGLProgram(0));
    // The "!!GLES" mark is gone but the line break after it stays, so the shared line begins with
    // "\n" at position 0.
    EXPECT_EQ(0u, glsl->GetVertexSource().find("\nvarying mediump vec2 uv;\n"));

    ASSERT_NE(nullptr, output.GetChannels());
    EXPECT_EQ(kShaderChannelVertex, output.GetChannels()->GetSourceForTarget(kVertexCompVertex));
    EXPECT_EQ(kShaderChannelTexCoord0, output.GetChannels()->GetSourceForTarget(kVertexCompTexCoord0));
    EXPECT_EQ(0, gGL.GetAttribLocation(glsl->GetGLProgram(0), "_glesVertex"));
    EXPECT_EQ(3, gGL.GetAttribLocation(glsl->GetGLProgram(0), "_glesMultiTexCoord0"));

    GpuProgramParameters& params = *output.GetParams();
    ASSERT_EQ(1u, params.GetTextureParams().size());
    EXPECT_EQ(GetShaderPropertyID("_MainTex"), params.GetTextureParams()[0].m_Name);
    EXPECT_EQ(0, params.GetTextureParams()[0].m_Index);
    EXPECT_NE(nullptr, params.FindParam(GetShaderPropertyID("_Color")));
    EXPECT_GE(params.GetBuiltinMatrixParam(kShaderInstanceMatMVP).m_Index, 0);
    // Programs are deleted while the HeadlessGL is still alive, since its context owns the GL
    // objects.
    GetGfxDevice().DeleteGpuProgram(program);
}

TEST(GlslProgram, UniformArraysAboveNinetyNineAreCut)
{
    HeadlessGL gl(3);
    ASSERT_TRUE(gl.IsReady());
    gLog.clear();
    AddLogListener(Listen);
    GpuProgramCreateOutput output;
    // The array is indexed by a uniform, so the linker cannot tell which elements are used. With a
    // constant index it could report a shorter array, and the limit might not be reached.
    GpuProgram* program =
        Create("!!GLES3\n"
               "#ifdef VERTEX\n#version 300 es\n"
               "in vec4 _glesVertex;\nuniform vec4 _Offsets[120];\nuniform int _Index;\n"
               "void main() { gl_Position = _glesVertex + _Offsets[_Index]; }\n#endif\n"
               "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n",
               output);
    // Removed before the first assertion, since a failing ASSERT returns at once and would leave
    // the listener registered.
    RemoveLogListener(Listen);
    ASSERT_NE(nullptr, program);
    EXPECT_NE(std::string::npos, gLog.find("GLSL: array sizes larger than 99 not supported")) << gLog;
    const GpuProgramParameters& params = *output.GetParams();
    int elements = 0;
    // Each array element is a parameter of its own, so _Offsets0 to _Offsets98 make 99 entries
    // once _Index is left out.
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        if (param.m_Name != GetShaderPropertyID("_Index"))
            ++elements;
    EXPECT_EQ(99, elements);
    EXPECT_NE(nullptr, params.FindParam(GetShaderPropertyID("_Offsets0")));
    EXPECT_NE(nullptr, params.FindParam(GetShaderPropertyID("_Offsets98")));
    EXPECT_EQ(nullptr, params.FindParam(GetShaderPropertyID("_Offsets99")));
    GetGfxDevice().DeleteGpuProgram(program);
}

TEST(GlslProgram, UnchangedUniformValueIsNotSentAgain)
{
    HeadlessGL gl(2);
    ASSERT_TRUE(gl.IsReady());
    GpuProgramCreateOutput output;
    GpuProgram* program = Create(kTintedTexture, output);
    ASSERT_NE(nullptr, program);
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    GpuProgramParameters& params = *output.GetParams();
    uint8_t values[256] = {};
    const float color[4] = {1, 0.5f, 0.25f, 1};
    // The colour goes to the start of the buffer, where the program reads _Color, its one value
    // parameter besides the builtin matrix.
    std::memcpy(values, color, 16);
    GLCallRecorder recorder;
    glsl->ApplyProgram(params, values);
    EXPECT_EQ(1, recorder.Count("glUniform4fv")) << recorder.Text();
    recorder.Clear();
    glsl->ApplyProgram(params, values);
    // The second call must make no recorded GL call at all, not just skip the uniform.
    EXPECT_EQ("", recorder.Text());
    // A new value is sent once.
    const float other[4] = {0, 0.5f, 0.25f, 1};
    // Only the red component differs, which is enough for the whole vector to be sent again.
    std::memcpy(values, other, 16);
    glsl->ApplyProgram(params, values);
    EXPECT_EQ(1, recorder.Count("glUniform4fv")) << recorder.Text();
    GetGfxDevice().DeleteGpuProgram(program);
}

TEST(GlslProgram, FailedCompileIsLoggedWithTheSourceAndUnsupported)
{
    HeadlessGL gl(2);
    ASSERT_TRUE(gl.IsReady());
    ExpectedGLErrors expected;
    gLog.clear();
    AddLogListener(Listen);
    GpuProgramCreateOutput output;
    BeginConsoleCapture();
    GpuProgram* program = Create("!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = nonsense; }\n#endif\n"
                                 "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
                                 output);
    // Capture and listener both end before the first assertion, so that a failure cannot leave
    // either of them on.
    const std::string console = EndConsoleCapture();
    RemoveLogListener(Listen);
    // A failed compile still returns an object, so callers have to ask IsSupported() instead of
    // testing for null, and must delete it as usual.
    ASSERT_NE(nullptr, program);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_NE(std::string::npos, gLog.find("-------- failed compiling vertex program:")) << gLog;
    EXPECT_NE(std::string::npos, gLog.find("-------- GLSL error: ")) << gLog;
    EXPECT_NE(std::string::npos, console.find("Warning: Creation of shader '")) << console;
    GetGfxDevice().DeleteGpuProgram(program);
}

namespace
{
// Builds the program of a source on a fresh device, as one start of the
// player would, and counts the shader compiles it needed.
int CompilesToBuild(const char* source, bool& linked)
{
    // The device goes away when the function returns, so a later call can reuse nothing but what
    // is on disk. Without a context the result is -1, which matches no expected count, and linked
    // keeps its old value.
    HeadlessGL gl(3);
    if (!gl.IsReady())
        return -1;
    // Starts after the device is up, so shaders compiled during its creation are not counted.
    GLCallRecorder recorder;
    GpuProgramCreateOutput output;
    GpuProgram* program = GetGfxDevice().CreateGpuProgram(source, output);
    linked = program != nullptr && program->IsSupported();
    const int compiles = recorder.Count("glCompileShader");
    GetGfxDevice().DeleteGpuProgram(program);
    return compiles;
}

// Works out the cache file of a source by repeating the split made when a program is built: the
// mark is dropped, both sections are taken out, and each stage is named by the shared text
// followed by its own section. If the split changes there, it must change here too, or the tests
// look for the wrong file. The callers hold a HeadlessGL while they ask.
std::string CacheFileOf(const char* source)
{
    std::string shared;
    const std::string text = std::string(source).substr(std::strlen("!!GLES3"));
    const std::string vertex = ExtractShaderSection("VERTEX", text, &shared);
    // The same string is both source and remainder: what the vertex section left behind is
    // searched, then replaced by the text outside both sections.
    const std::string fragment = ExtractShaderSection("FRAGMENT", shared, &shared);
    return GetProgramBinaryCachePath() + GetProgramBinaryFileName(shared + vertex, shared + fragment, 0);
}

const char* kRed = "!!GLES3\n#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
                   "void main() { gl_Position = _glesVertex; }\n#endif\n"
                   "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 c;\nvoid main() { c = vec4(1.0, 0.0, "
                   "0.0, 1.0); }\n#endif\n";
// Differs from kRed in both stages, so the two programs have different sources, file names and
// output.
const char* kGreen = "!!GLES3\n#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
                     "void main() { gl_Position = _glesVertex * 0.5; }\n#endif\n"
                     "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 c;\nvoid main() { c = vec4(0.0, 1.0, "
                     "0.0, 1.0); }\n#endif\n";
} // namespace

TEST(ProgramBinaryCache, SecondStartLinksFromTheCacheWithoutCompiling)
{
    // The first start finds no binary an earlier test left.
    {
        HeadlessGL gl(3);
        // The result is ignored because the file may well not exist. The block ends the device
        // before the first build starts.
        std::remove(CacheFileOf(kRed).c_str());
    }
    bool linked = false;
    const int first = CompilesToBuild(kRed, linked);
    ASSERT_TRUE(linked);
    if (!GetGpuCaps().hasBinaryShader)
        GTEST_SKIP() << "this driver hands out no program binaries";
    // One compile for each stage; 0 would mean that an old file was still found.
    EXPECT_EQ(2, first);
    {
        HeadlessGL gl(3);
        const std::string path = CacheFileOf(kRed);
        struct stat info;
        ASSERT_EQ(0, stat(path.c_str(), &info)) << path;
        ASSERT_EQ(0, stat(GetProgramBinaryCachePath().c_str(), &info));
        // The mask drops the file type bits that st_mode also holds, leaving just the permissions.
        EXPECT_EQ(0700u, info.st_mode & 0777) << "the cache folder is the user's alone";
    }
    EXPECT_EQ(0, CompilesToBuild(kRed, linked));
    EXPECT_TRUE(linked);
}

TEST(ProgramBinaryCache, CorruptOrForeignFilesAreRecompiledAndRewritten)
{
    bool linked = false;
    // These two builds are there to fill the cache. Their counts are ignored, as files from
    // earlier tests may already be in place.
    CompilesToBuild(kRed, linked);
    CompilesToBuild(kGreen, linked);
    if (!GetGpuCaps().hasBinaryShader)
        GTEST_SKIP() << "this driver hands out no program binaries";
    std::string redPath, greenPath;
    {
        HeadlessGL gl(3);
        redPath = CacheFileOf(kRed);
        greenPath = CacheFileOf(kGreen);
    }
    ASSERT_NE(redPath, greenPath);

    // Cut the file short, then flip a byte of the binary.
    std::ifstream in(redPath, std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The first variant has the wrong length. The second keeps the length, so a size check alone
    // would accept it; XOR with a nonzero value is certain to change the byte. The file must be
    // longer than 60 bytes for this.
    const std::string variants[] = {good.substr(0, good.size() / 2),
                                    good.substr(0, 60) + char(good[60] ^ 0x55) + good.substr(61)};
    for (const std::string& damaged : variants)
    {
        // The temporary stream is closed at the end of this statement, so the damaged file is
        // fully on disk before the build reads it.
        std::ofstream(redPath, std::ios::binary | std::ios::trunc) << damaged;
        // Damage costs two compiles but not the program: the build falls back to the source and
        // still links.
        EXPECT_EQ(2, CompilesToBuild(kRed, linked));
        EXPECT_TRUE(linked);
        std::ifstream again(redPath, std::ios::binary);
        const std::string rewritten((std::istreambuf_iterator<char>(again)),
                                    std::istreambuf_iterator<char>());
        EXPECT_EQ(good.size(), rewritten.size()) << "the file is written anew";
    }

    // Another program's file under this program's name is never linked.
    std::ofstream(greenPath, std::ios::binary | std::ios::trunc) << good;
    // The file is intact and its binary is valid, but for the red program. Accepting it would draw
    // red under the green name, so the content must be checked against the program. The next build
    // then finds the rewritten file and compiles nothing.
    EXPECT_EQ(2, CompilesToBuild(kGreen, linked));
    EXPECT_TRUE(linked);
    EXPECT_EQ(0, CompilesToBuild(kGreen, linked));
}

// The software rasteriser builds its binaries for the processors a process
// may run on, so processes on different CPU sets (a player pinned to one CPU,
// tests spread over all) cannot use each other's binaries; each keeps its own
// instead of replacing the other's at every start. Each run is a fresh
// process (the driver reads the CPUs once): a child that re-runs this test
// up to its run, on the CPUs and the cache folder the parent gave it.
TEST(ProgramBinaryCache, ProcessesOnDifferentCpuSetsKeepTheirOwnBinaries)
{
    // The parent sets this variable further down and its children inherit it, so a process that
    // finds it already set is a child.
    const bool parent = std::getenv(kTestCacheFolderVariable) == nullptr;
    cpu_set_t allowed;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(allowed), &allowed));
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    // Asked of the parent alone: a child pinned to one CPU sees just that one and must not skip.
    if (parent && cpus.size() < 2)
        GTEST_SKIP() << "needs two processors";
    {
        HeadlessGL gl(3);
        ASSERT_TRUE(gl.IsReady());
        if (!GetGpuCaps().hasBinaryShader)
            GTEST_SKIP() << "this driver hands out no program binaries";
    }
    // A child has another process ID and so builds another name here, but it never uses it; its
    // folder comes from the variable.
    const std::string folder = ::testing::TempDir() + "program-binaries-by-cpu-set-" + std::to_string(getpid());
    if (parent)
    {
        // A folder left under the same process ID would give the first run a binary to link.
        std::filesystem::remove_all(folder);
        setenv(kTestCacheFolderVariable, folder.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first two runs fill the cache, and the second must compile because the binary for one
    // CPU does not serve two. The last two return to each set in turn: if the second run had
    // replaced the first one's file, the third would compile twice again.
    const struct
    {
        size_t cpuCount;
        int compiles;
    } runs[] = {{1, 2}, {2, 2}, {1, 0}, {2, 0}};
    for (const auto& run : runs)
    {
        // Children inherit the CPU set of the process that starts them, so the parent changes its
        // own before each run. A child leaves its set as it was given.
        if (parent)
        {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (size_t i = 0; i < run.cpuCount; ++i)
                CPU_SET(cpus[i], &set);
            ASSERT_EQ(0, sched_setaffinity(0, sizeof(set), &set));
        }
        // The child reports through its exit code: the number of compiles, or 100 if the program
        // did not link, which no run expects. _Exit ends it at once without running destructors or
        // exit handlers. The empty pattern accepts whatever it wrote to stderr.
        EXPECT_EXIT(
            {
                bool linked = false;
                const int compiles = CompilesToBuild(kRed, linked);
                std::_Exit(linked ? compiles : 100);
            },
            ::testing::ExitedWithCode(run.compiles), "")
            << "on " << run.cpuCount << " CPUs";
    }
    if (parent)
    {
        // Later tests share this process: they need the full CPU set back, and must not be sent to
        // the folder that is about to be removed.
        sched_setaffinity(0, sizeof(allowed), &allowed);
        unsetenv(kTestCacheFolderVariable);
        std::filesystem::remove_all(folder);
    }
}

namespace
{
// The tangent reaches the output colour, which keeps the attribute active. The linker may drop an
// unused one, and its location would then read as -1.
const char* kTangentTinted =
    "!!GLES3\n#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\nin vec4 _glesTANGENT;\n"
    "out lowp vec4 tint;\n"
    "void main() { gl_Position = _glesVertex; tint = _glesTANGENT; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nin lowp vec4 tint;\nout lowp vec4 c;\n"
    "void main() { c = tint; }\n#endif\n";

// The defaults describe a build that did not happen, so a missing device or a failed link cannot
// pass for a good placement.
struct TangentPlacement
{
    bool linked = false;
    int compiles = -1;
    GLint location = -1;   // the linked program's tangent attribute
    int tangentInputs = 0; // inputs the tangent channel feeds
    int fedInput = -1;     // the input its channel feeds
};

TangentPlacement BuildTangentProgram()
{
    TangentPlacement placement;
    HeadlessGL gl(3);
    if (!gl.IsReady())
        return placement;
    GLCallRecorder recorder;
    GpuProgramCreateOutput output;
    GpuProgram* program = GetGfxDevice().CreateGpuProgram(kTangentTinted, output);
    placement.linked = program != nullptr && program->IsSupported();
    placement.compiles = recorder.Count("glCompileShader");
    if (placement.linked)
    {
        const GLuint name = static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram(0);
        placement.location = gGL.GetAttribLocation(name, "_glesTANGENT");
        // Looks at every input instead of stopping at the first match, so a tangent fed to two
        // inputs shows up as a count of 2.
        for (int input = 0; input < kVertexCompCount; ++input)
        {
            if (output.GetChannels()->GetSourceForTarget(input) != kShaderChannelTangent)
                continue;
            ++placement.tangentInputs;
            placement.fedInput = input;
        }
    }
    GetGfxDevice().DeleteGpuProgram(program);
    return placement;
}
} // namespace

// The tangent takes the first free texture-coordinate input; its attribute
// must sit at that input's location whether the program was compiled or
// linked from a binary the cache kept.
TEST(ProgramBinaryCache, ATangentSitsAtTheInputItsChannelFeedsCompiledOrCached)
{
    // The cache is not emptied first, so this build may itself link from a file an earlier run
    // left. That is why its compile count is not checked.
    const TangentPlacement compiled = BuildTangentProgram();
    ASSERT_TRUE(compiled.linked);
    const TangentPlacement cached = BuildTangentProgram();
    ASSERT_TRUE(cached.linked);
    for (const TangentPlacement* placement : {&compiled, &cached})
    {
        EXPECT_EQ(1, placement->tangentInputs);
        EXPECT_EQ(7, placement->fedInput);
        // Input 7 corresponds to attribute location 5. A cached binary brings the location it was
        // linked with, while the channels are worked out at each build, so a mismatch would feed
        // the tangent to the wrong attribute.
        EXPECT_EQ(placement->fedInput - 2, placement->location);
    }
    // Without program binaries the second build has to compile as well, so the count is checked
    // only where the driver offers them.
    if (GetGpuCaps().hasBinaryShader)
    {
        EXPECT_EQ(0, cached.compiles) << "the second build links from the cache";
    }
}
