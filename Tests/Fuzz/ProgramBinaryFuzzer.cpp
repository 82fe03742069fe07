// Fuzzes the GLSL program binary cache with the files it reads back: a
// headless Mesa context links one program, keeps its binary, and every input
// then stands in the cache file of that program. The first byte chooses what
// the input is: the whole file (header checks), or the file after a valid
// header of this program (the binary handed to the driver, with its format
// and length word from the input or kept valid). Every file links the program
// or is refused, so the caller compiles from source.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"
#include "Tests/Fuzz/FuzzSupport.h"

namespace
{
const std::string kVertex = "#version 300 es\nin vec4 v;\nvoid main() { gl_Position = v; }\n";
const std::string kFragment = "#version 300 es\nout lowp vec4 c;\nvoid main() { c = vec4(1.0); }\n";
GLContextEGL* gContext = nullptr;
std::vector<uint8_t> gGoodFile;
const size_t kHeaderSize = 48;

unsigned CompileAndLink()
{
    const unsigned program = gGL.CreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, &kVertex}, std::pair{GL_FRAGMENT_SHADER, &kFragment}})
    {
        const unsigned shader = gGL.CreateShader(kind);
        const char* text = source->c_str();
        gGL.ShaderSource(shader, 1, &text, nullptr);
        gGL.CompileShader(shader);
        gGL.AttachShader(program, shader);
        gGL.DeleteShader(shader);
    }
    gGL.LinkProgram(program);
    return program;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        int c;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(uint8_t(c));
        std::fclose(file);
    }
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    SetApplicationFoldersOverride("", "", FuzzScratchFolder());
    gContext = new GLContextEGL();
    if (!gContext->CreateHeadless(3, 16, 16))
    {
        std::fprintf(stderr, "no headless GL context\n");
        std::exit(1);
    }
    InstallGLHost(*gContext);
    QuietFuzzConsole();
    if (!CreateGfxDevice() || GetProgramBinaryCachePath().empty())
    {
        std::fprintf(stderr, "the driver keeps no program binaries\n");
        std::exit(1);
    }
    const unsigned program = CompileAndLink();
    SaveProgramBinary(program, kVertex, kFragment, 0);
    gGL.DeleteProgram(program);
    gGoodFile = ReadFile(GetProgramBinaryCachePath() + GetProgramBinaryFileName(kVertex, kFragment, 0));
    if (gGoodFile.size() <= kHeaderSize)
    {
        std::fprintf(stderr, "the program binary was not written\n");
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> file;
    switch (data[0] % 3)
    {
    case 0:
        file.assign(data + 1, data + size);
        break;
    case 1:
        // A valid header up to the format word; the rest from the input.
        file.assign(gGoodFile.begin(), gGoodFile.begin() + 40);
        file.insert(file.end(), data + 1, data + size);
        break;
    default:
    {
        // A valid header with the binary's length; the binary from the input.
        file.assign(gGoodFile.begin(), gGoodFile.begin() + kHeaderSize);
        file.insert(file.end(), data + 1, data + size);
        const uint32_t length = uint32_t(size - 1);
        std::memcpy(file.data() + 44, &length, 4);
        break;
    }
    }
    WriteFuzzFile(GetProgramBinaryCachePath() + GetProgramBinaryFileName(kVertex, kFragment, 0), file.data(),
                  file.size());
    const unsigned program = gGL.CreateProgram();
    LoadProgramBinary(program, kVertex, kFragment, 0);
    gGL.DeleteProgram(program);
    return 0;
}
