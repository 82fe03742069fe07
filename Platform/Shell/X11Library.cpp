/*
 * Binds the X functions by name into a single table on the first call and hands later callers that
 * same table; the pointers may be called only after a check that loaded is true.
 */
#include "Platform/Shell/X11Library.h"

#include "Runtime/Core/LibraryFunctions.h"

const X11Library& X11()
{
    return LoadLibraryOnce<X11Library>(
        "libX11.so.6", "X library",
        [](LibraryFunctionBinder& bind, X11Library& library)
        {
            bind(library.SetErrorHandler, "XSetErrorHandler");
            bind(library.QueryExtension, "XQueryExtension");
            bind(library.Sync, "XSync");
            bind(library.GetWindowAttributes, "XGetWindowAttributes");
            bind(library.VisualIDFromVisual, "XVisualIDFromVisual");
            bind(library.ScreenNumberOfScreen, "XScreenNumberOfScreen");
            bind(library.Free, "XFree");
            bind(library.GetGeometry, "XGetGeometry");
        },
        "Window", "the window has no GL context");
}
