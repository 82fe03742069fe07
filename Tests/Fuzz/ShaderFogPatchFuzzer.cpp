// Patches fog into arbitrary GLSL source pairs (program text comes from
// assets): the input up to its first zero byte is the vertex source, the
// rest the fragment source; every mode and variant must finish without
// reading or writing outside the strings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Shaders/GlslFogPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(text, 0, size);
    const size_t split = zero != nullptr ? size_t(static_cast<const char*>(zero) - text) : size / 2;
    const std::string vertex(text, split);
    const std::string fragment(text + (zero != nullptr ? split + 1 : split), text + size);
    for (int mode = 0; mode <= 4; ++mode)
        for (bool perVertex : {false, true})
        {
            std::string patchedVertex = vertex, patchedFragment = fragment;
            PatchShaderFog(patchedVertex, patchedFragment, mode, perVertex);
        }
    GetGLSLVersion(vertex, 0);
    SkipGLSLPreamble(fragment, 0);
    return 0;
}
