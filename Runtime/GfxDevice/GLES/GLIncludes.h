#pragma once

// The graphics device includes only the OpenGL ES headers: the ES 3.0 core
// plus the ES 2.0 extension enumerations and types. No prototypes are used;
// every call goes through the function table of GLFunctions.h.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
