/*
 * Adds fog to a vertex and fragment program pair by editing their GLSL text. PatchShaderFog builds
 * the fog code for the mode, inserts declarations after each preamble, and puts the computation
 * after the vertex position write. It then redirects the fragment colour into a local variable and
 * writes the fogged result to the real output at the end. All places are found by text search and
 * kept as string offsets, so each insertion must come before the offsets that depend on it are
 * taken.
 */
#include "Runtime/Shaders/GlslFogPatch.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool IsGlslSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns the source's size when only blanks remain, so callers test the bound before reading a
// character.
size_t SkipSpace(const std::string& source, size_t position)
{
    while (position < source.size() && IsGlslSpace(source[position]))
        ++position;
    return position;
}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The entry point: the word "main" followed (after blanks) by '(', so a
// name such as "remaining" is not taken for it.
size_t FindMain(const std::string& source)
{
    for (size_t found = source.find("main"); found != std::string::npos;
         found = source.find("main", found + 1))
    {
        if (found > 0 && IsNameCharacter(source[found - 1]))
            continue;
        // Steps over the four letters, then blanks: "main (" is accepted, while "mainColor(" fails
        // because a 'C' follows.
        const size_t after = SkipSpace(source, found + 4);
        if (after < source.size() && source[after] == '(')
            return found;
    }
    return std::string::npos;
}

// The names and types here must agree with FragmentDeclarations for the same two flags, or the
// varyings of the two stages will not link. The fog colour is a vertex uniform only per vertex;
// otherwise the fragment program reads it.
const char* VertexDeclarations(bool perVertex, bool inOut)
{
    if (perVertex)
        return inOut ? "uniform highp vec4 _ardyn_FogParams;\nuniform lowp vec4 _ardyn_FogColor;\n"
                       "out lowp vec4 _ardyn_FogColorPreMul;\nout lowp vec4 _ardyn_FogVar;\n"
                     : "uniform highp vec4 _ardyn_FogParams;\nuniform lowp vec4 _ardyn_FogColor;\n"
                       "varying lowp vec4 _ardyn_FogColorPreMul;\nvarying lowp vec4 _ardyn_FogVar;\n";
    return inOut ? "uniform highp vec4 _ardyn_FogParams;\nout lowp float _ardyn_FogVar;\n"
                 : "uniform highp vec4 _ardyn_FogParams;\nvarying lowp float _ardyn_FogVar;\n";
}

const char* FragmentDeclarations(bool perVertex, bool inOut)
{
    if (perVertex)
        return inOut ? "in lowp vec4 _ardyn_FogColorPreMul;\nin lowp vec4 _ardyn_FogVar;\n"
                     : "varying lowp vec4 _ardyn_FogColorPreMul;\nvarying lowp vec4 _ardyn_FogVar;\n";
    return inOut ? "uniform lowp vec4 _ardyn_FogColor;\nin lowp float _ardyn_FogVar;\n"
                 : "uniform lowp vec4 _ardyn_FogColor;\nvarying lowp float _ardyn_FogVar;\n";
}

// Writes the statements that go into the vertex program's main. The factor is 1 for no fog and 0
// for full fog. An unknown mode gives an empty string, which PatchShaderFog takes as nothing to
// do.
std::string FogComputation(int fogMode, bool perVertex)
{
    const char* factor = nullptr;
    std::string code;
    switch (fogMode)
    {
    case 1:
        factor = "clamp (_ardyn_FogParams.z * gl_Position.z + _ardyn_FogParams.w, 0.0, 1.0)";
        break;
    case 2:
        // A product of 1 gives a factor of 0.5, and a product of 2 gives 0.25.
        code = "  float _patchFog = _ardyn_FogParams.y * gl_Position.z;\n";
        factor = "clamp (exp2(-_patchFog), 0.0, 1.0)";
        break;
    case 3:
        // The product is squared before the exponential: 2 becomes 4, and the factor 0.0625.
        code =
            "  float _patchFog = _ardyn_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n";
        factor = "clamp (exp2(-_patchFog), 0.0, 1.0)";
        break;
    default:
        return std::string();
    }
    // Alpha is set to 1 before the colour line, so the premultiplied fog colour gets alpha 0 and
    // the final multiply and add leave the fragment's alpha as it was. With a factor of 0.25, the
    // result is a quarter of the fragment's colour plus three quarters of the fog colour.
    if (perVertex)
        code += std::string("  _ardyn_FogVar = vec4(") + factor +
                "); _ardyn_FogVar.a = 1.0;\n  _ardyn_FogColorPreMul = _ardyn_FogColor * "
                "(vec4(1.0)-_ardyn_FogVar);\n";
    else
        code += std::string("  _ardyn_FogVar = ") + factor + ";\n";
    return code;
}
} // namespace

// Only the first directive counts: "# version 300 es" gives 300, since atoi stops at the blank,
// and a source opening with another directive gives 0.
int GetGLSLVersion(const std::string& source, size_t start)
{
    size_t position = SkipSpace(source, start);
    if (position >= source.size() || source[position] != '#')
        return 0;
    position = SkipSpace(source, position + 1);
    if (source.compare(position, 7, "version") != 0)
        return 0;
    position = SkipSpace(source, position + 7);
    return std::atoi(source.c_str() + position);
}

// GLSL wants #version ahead of any declaration, so this is the earliest place where new ones can
// go. A source of nothing but directives gives its full size.
size_t SkipGLSLPreamble(const std::string& source, size_t start)
{
    size_t position = SkipSpace(source, start);
    while (position < source.size() && source[position] == '#')
    {
        while (position < source.size() && source[position] != '\n' && source[position] != '\r')
            ++position;
        position = SkipSpace(source, position);
    }
    return position;
}

bool PatchShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool perVertex)
{
    const std::string computation = FogComputation(fogMode, perVertex);
    // Leaves before any edit, so both sources are unchanged for an unknown mode.
    if (computation.empty())
        return false;
    const size_t vertexInsert = SkipGLSLPreamble(vertexSource, 0);
    const size_t fragmentInsert = SkipGLSLPreamble(fragmentSource, 0);
    const int version = GetGLSLVersion(perVertex ? vertexSource : fragmentSource, 0);
    // From 150 on the declarations use in and out; lower versions, and a source without a version
    // (0), use varying.
    const bool inOut = version >= 150;
    const char* vertexDeclarations = VertexDeclarations(perVertex, inOut);
    vertexSource.insert(vertexInsert, vertexDeclarations);
    fragmentSource.insert(fragmentInsert, FragmentDeclarations(perVertex, inOut));

    // The search begins behind the inserted declarations. The fog code reads gl_Position.z, so it
    // has to follow the statement that sets it.
    size_t position = vertexSource.find("gl_Position", vertexInsert + std::strlen(vertexDeclarations));
    if (position == std::string::npos)
        return false;
    position = vertexSource.find(';', position);
    if (position == std::string::npos)
        return false;
    ++position;
    // Passes the line end, so the fog code starts on a line of its own.
    while (position < vertexSource.size() &&
           (vertexSource[position] == '\n' || vertexSource[position] == '\r'))
        ++position;
    if (position >= vertexSource.size())
        return false;
    vertexSource.insert(position, computation);

    // The first name in this order that occurs anywhere in the fragment source is the one fogged;
    // other outputs, such as gl_FragData[1], keep their values.
    static const char* const kOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]",
                                           "_glesFragColor"};
    const char* output = nullptr;
    for (const char* candidate : kOutputs)
        if (fragmentSource.find(candidate) != std::string::npos)
        {
            output = candidate;
            break;
        }
    if (output == nullptr)
        return false;

    const size_t main = FindMain(fragmentSource);
    const size_t brace = main == std::string::npos ? std::string::npos : fragmentSource.find('{', main);
    if (brace == std::string::npos)
        return false;
    static const char kLocal[] = "\nlowp vec4 _patchFragColor;\n";
    fragmentSource.insert(brace + 1, kLocal);
    const size_t outputLength = std::strlen(output);
    // Starting inside main's body leaves declarations of the output above it untouched. Each
    // search resumes behind the replacement just written.
    for (size_t found = fragmentSource.find(output, brace + 1); found != std::string::npos;
         found = fragmentSource.find(output, found + std::strlen("_patchFragColor")))
        fragmentSource.replace(found, outputLength, "_patchFragColor");

    // The closing code goes right before the last brace, so a body ending
    // "x;}" keeps its last statement whole.
    const size_t last = fragmentSource.rfind('}');
    // The last brace is taken as the end of main, so main must be the last body in the source.
    if (last == std::string::npos || last <= brace)
        return false;
    // Per fragment, mix returns the fragment's own colour at factor 1 and the fog colour at 0.
    // Only rgb is mixed, so alpha passes through.
    const std::string closing =
        perVertex
            ? std::string("\n  ") + output + " = _patchFragColor * _ardyn_FogVar + _ardyn_FogColorPreMul;\n"
            : std::string("\n  _patchFragColor.rgb = mix (_ardyn_FogColor.rgb, _patchFragColor.rgb, "
                          "_ardyn_FogVar); ") +
                  output + " = _patchFragColor;\n";
    fragmentSource.insert(last, closing);
    return true;
}

bool IsArrayUniformName(const char* name, size_t length, int arraySize, bool* outEndsWithZeroIndex)
{
    // Needs at least one character before the suffix: "a[0]" counts, a bare "[0]" does not.
    // Reading is bounded by the length, so the name need not end there.
    const bool endsWithZeroIndex = length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    if (outEndsWithZeroIndex != nullptr)
        *outEndsWithZeroIndex = endsWithZeroIndex;
    // A name without the suffix still counts when it has several elements: "weights" with size 4
    // returns true while the out flag is false.
    return endsWithZeroIndex || arraySize > 1;
}
