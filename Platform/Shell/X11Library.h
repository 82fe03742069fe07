#pragma once

// The X library, for the watch over the window and the window's GL context.
// It is opened when the window system starts instead of being linked: linked,
// it and the five libraries it needs sat in the process's global scope, which
// every symbol of the GL driver and its compiler library (opened later at
// start) is looked up through first, in headless runs too.

#include <X11/Xlib.h>

struct X11Library
{
    // False when the library could not be loaded or lacks a function the
    // engine calls (logged once): the window then has no GL context.
    bool loaded = false;
    XErrorHandler (*SetErrorHandler)(XErrorHandler);
    Bool (*QueryExtension)(Display*, const char*, int*, int*, int*);
    int (*Sync)(Display*, Bool);
    Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*);
    VisualID (*VisualIDFromVisual)(Visual*);
    int (*ScreenNumberOfScreen)(Screen*);
    int (*Free)(void*);
    Status (*GetGeometry)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                          unsigned*);
};

// Loads the library at the first call (from any thread) and answers the same
// table afterwards.
const X11Library& X11();
