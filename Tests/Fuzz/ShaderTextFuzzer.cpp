// Parses arbitrary bytes as shader text for both GLES renderers: the parser
// must neither crash nor leak, and every failure must leave an error entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int renderer : {8, 11})
    {
        ShaderParseErrors errors;
        Quorvane::ParserShader* tree =
            ParseShaderSource(reinterpret_cast<const char*>(data), size, renderer, errors);
        if (tree == nullptr && !HasShaderParseErrors(errors))
            std::abort();
        DestroyParserShader(tree);
    }
    CleanupShaderParser();
    return 0;
}
