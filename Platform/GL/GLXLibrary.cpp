/*
 * Fills the table of GLX entry points at run time: GLX() hands LoadLibraryOnce the library's name
 * and a callback that binds each pointer by symbol name.
 */
#include "Platform/GL/GLXLibrary.h"

#include "Runtime/Core/LibraryFunctions.h"

const GLXLibrary& GLX()
{
    return LoadLibraryOnce<GLXLibrary>(
        "libGLX.so.0", "GLX library",
        [](LibraryFunctionBinder& bind, GLXLibrary& library)
        {
            // The lookup goes by string, so each name must belong to the function whose signature
            // the field declares.
            bind(library.QueryExtension, "glXQueryExtension");
            bind(library.QueryExtensionsString, "glXQueryExtensionsString");
            bind(library.GetProcAddressARB, "glXGetProcAddressARB");
            bind(library.GetFBConfigs, "glXGetFBConfigs");
            bind(library.GetFBConfigAttrib, "glXGetFBConfigAttrib");
            bind(library.DestroyContext, "glXDestroyContext");
            bind(library.GetCurrentContext, "glXGetCurrentContext");
            bind(library.MakeCurrent, "glXMakeCurrent");
            bind(library.SwapBuffers, "glXSwapBuffers");
        },
        "Window", "the window has no GL context");
}
