#pragma once

#include <cstddef>
#include <string>

// Fog code for a GLSL program pair, which the GLES devices compile once per
// fog mode (1 linear, 2 exponential, 3 exponential squared). Per vertex, the
// vertex program computes the fog factor and the premultiplied fog colour
// (two vec4 varyings); per fragment, it passes one float and the fragment
// program mixes with the fog colour.

// Whether the two extra varyings of the per-vertex variant fit the device.
bool FogVaryingsFit(const std::string& vertexSource);
// Patches both sources in place; false when the sources lack the position
// write or a colour output (they may be partly changed then).
bool PatchShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool perVertex);
// The number after a leading "#version", else 0.
int GetGLSLVersion(const std::string& source, size_t start);
// The first position after the leading white space and preprocessor lines.
size_t SkipGLSLPreamble(const std::string& source, size_t start);
// A reflected uniform name that names an array: ends with "[0]" or has more
// than one element.
bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool* outEndsWithZeroIndex);

// Makes the GLES devices patch fog into their programs.
void InstallShaderFogPatch();
