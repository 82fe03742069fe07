#include "Runtime/GfxDevice/ProgramBinaryCache.h"

#include <sys/stat.h>

#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
std::string gCachePath;
}

bool InitProgramBinaryCache()
{
    const GpuCaps& caps = GetGpuCaps();
    if (caps.renderer.find("Immersion") != std::string::npos ||
        caps.renderer.find("GC1000") != std::string::npos)
        return false;
    if (gGL.GetProgramBinary == nullptr || gGL.ProgramBinary == nullptr)
        return false;
    GLint formats = 0;
    gGL.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats <= 0)
        return false;

    const std::string base = GetTemporaryCachePath();
    if (base.empty())
        return false;
    const std::string folder = base + "/ArdynShaderCache/";
    // Program binaries are code the driver runs: the folder is the user's alone.
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 && mkdir(folder.c_str(), 0700) != 0)
        return false;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    chmod(folder.c_str(), 0700);
    gCachePath = folder;
    return true;
}

const std::string& GetProgramBinaryCachePath()
{
    return gCachePath;
}
