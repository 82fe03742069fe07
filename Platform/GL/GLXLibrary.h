#pragma once

// The GLX dispatch library, for the window's GL context. It is opened at the
// first window context instead of being linked, so that it stays out of the
// process's global scope (see Platform/Shell/X11Library.h).

#include <GL/glx.h>

struct GLXLibrary
{
    // False when the library could not be loaded or lacks a function the
    // engine calls (logged once): the window then has no GL context.
    bool loaded = false;
    Bool (*QueryExtension)(Display*, int*, int*);
    const char* (*QueryExtensionsString)(Display*, int);
    __GLXextFuncPtr (*GetProcAddressARB)(const GLubyte*);
    GLXFBConfig* (*GetFBConfigs)(Display*, int, int*);
    int (*GetFBConfigAttrib)(Display*, GLXFBConfig, int, int*);
    void (*DestroyContext)(Display*, GLXContext);
    GLXContext (*GetCurrentContext)();
    Bool (*MakeCurrent)(Display*, GLXDrawable, GLXContext);
    void (*SwapBuffers)(Display*, GLXDrawable);
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const GLXLibrary& GLX();
