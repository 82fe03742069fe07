#include "Runtime/GfxDevice/GLES/GLFunctions.h"

#include <string>

#include "Runtime/Core/Log.h"

GLFunctions gGL;

namespace
{
GLProcLoader gLoader = nullptr;
}

void SetGLProcLoader(GLProcLoader loader)
{
    gLoader = loader;
}

void* GetGLProcAddress(const char* name)
{
    return gLoader != nullptr ? gLoader(name) : nullptr;
}

void* GetGLProcAddressWithSuffixes(const char* name)
{
    static const char* const kSuffixes[] = {"", "KHR", "OES", "EXT", "NV"};
    for (const char* suffix : kSuffixes)
    {
        if (void* address = GetGLProcAddress((std::string(name) + suffix).c_str()))
            return address;
    }
    return nullptr;
}

bool LoadCoreGLFunctions()
{
    // A context made again in place of a lost one keeps the version and
    // extension entries its device loaded: only the core ones are looked up
    // here, and the device never loads the others again.
    GLFunctions table = gGL;
    bool complete = true;
#define GL_LOAD_ENTRY(ret, name, params, args)                                                               \
    table.name = reinterpret_cast<ret(*) params>(GetGLProcAddress("gl" #name));                              \
    if (table.name == nullptr)                                                                               \
    {                                                                                                        \
        ErrorStringMsg("GL entry point gl%s is missing", #name);                                             \
        complete = false;                                                                                    \
    }
    GL_CORE_FUNCTIONS(GL_LOAD_ENTRY)
#undef GL_LOAD_ENTRY
    if (complete)
        gGL = table;
    return complete;
}
