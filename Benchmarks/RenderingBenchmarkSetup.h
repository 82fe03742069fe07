#pragma once

// The engine started without a managed runtime, with the ES 2.0 device of a
// headless Mesa context, for the material and mesh-renderer benchmarks;
// and the kit's blended sprite shader read from the content.

#include <fstream>
#include <sstream>
#include <string>

#include "Benchmarks/EngineBenchmarkSetup.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"

namespace RenderingBenchmarkSetup
{
inline bool StartEngine(GLContextEGL& context, int size)
{
    if (!EngineBenchmarkSetup::StartEngine() || !context.CreateHeadless(2, size, size))
        return false;
    InstallGLHost(context);
    if (!CreateGfxDevice())
        return false;
    // The built-in textures ("white" among them) made on this device.
    CleanupBuiltinTextures();
    InitBuiltinTextures();
    GetCameraList().SetWindowRect(Rectf(0, 0, float(size), float(size)));
    return true;
}

inline void StopDevice()
{
    GfxDevice* device = &GetGfxDevice();
    SetGfxDevice(nullptr);
    ARDYN_DELETE(device, kMemGfxDevice);
}

inline std::string ContentShader(const char* file)
{
    // Appended rather than concatenated: gcc 12 takes the inlined
    // concatenation for a copy past the string's end.
    std::string path = ARDYN_CONTENT_FOLDER;
    path += "/Shaders/";
    path += file;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace RenderingBenchmarkSetup
