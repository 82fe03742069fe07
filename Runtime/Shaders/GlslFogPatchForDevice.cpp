#include "Runtime/Shaders/GlslFogPatch.h"

#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"

// What of the fog patch asks the device: its varying limit, and the hook
// through which its program compilation patches fog in.
namespace
{
bool PatchShaderFogForDevice(std::string& vertexSource, std::string& fragmentSource, int fogMode)
{
    return PatchShaderFog(vertexSource, fragmentSource, fogMode, FogVaryingsFit(vertexSource));
}
} // namespace

bool FogVaryingsFit(const std::string& vertexSource)
{
    int count = 0;
    for (size_t found = vertexSource.find("varying "); found != std::string::npos;
         found = vertexSource.find("varying ", found + 7))
        ++count;
    return count + 2 <= GetGpuCaps().maxVaryings;
}

void InstallShaderFogPatch()
{
    SetFogPatchFunction(PatchShaderFogForDevice);
}
