#pragma once

#include "Runtime/GfxDevice/GLES/GLFunctionList.h"
#include "Runtime/GfxDevice/GLES/GLIncludes.h"

// Looks up a GL entry point by its full name ("glClear"); null when absent.
typedef void* (*GLProcLoader)(const char* name);

// The one table of GL entry points every device call goes through. A test
// may swap entries for recording wrappers while a device runs.
struct GLFunctions
{
#define GL_DECLARE_ENTRY(ret, name, params, args) ret(*name) params = nullptr;
    GL_CORE_FUNCTIONS(GL_DECLARE_ENTRY)
    GL_OPTIONAL_FUNCTIONS(GL_DECLARE_ENTRY)
#undef GL_DECLARE_ENTRY
};

// The table of the current context.
extern GLFunctions gGL;

// The host hands over its context's lookup (eglGetProcAddress) before the
// device is created; GetGLProcAddress asks it.
void SetGLProcLoader(GLProcLoader loader);
void* GetGLProcAddress(const char* name);

// Fills every core entry of gGL through the loader and clears the optional
// ones (the capability setup of the device loads those). False, with the
// missing name logged, when a core entry point is not found.
bool LoadCoreGLFunctions();

// The first of name, name + "KHR", "OES", "EXT", "NV" that the loader finds.
void* GetGLProcAddressWithSuffixes(const char* name);
