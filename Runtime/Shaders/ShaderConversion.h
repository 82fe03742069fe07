#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/RuntimeShader.h"

class ShaderParseErrors;
struct ParserSubProgram;
struct ParserProgram;
namespace Quorvane
{
struct ParserShader;
struct ParserSubShader;
struct ParserPass;
struct ParserGrabPass;
} // namespace Quorvane

// Turning Quorvane shader text into its runtime form. Other shaders named by
// fallbacks, dependencies and used passes are found through the lookup.

// Parses and converts; null when the text did not parse, had errors or
// left no subshader that runs (with the warning "No subshaders can run on
// this graphics card"); with fallback off such a form comes back empty. The parse tree, when there is
// one, goes to outTree for the caller to destroy.
Quorvane::RuntimeShader* BuildRuntimeShader(const char* text, size_t length,
                                            const Quorvane::ShaderLookup& lookup,
                                            Quorvane::ParserShader*& outTree, ShaderParseErrors& errors,
                                            int rendererType);

Quorvane::RuntimeShader* ConvertParsedShader(const Quorvane::ParserShader& tree,
                                             const Quorvane::ShaderLookup& lookup, ShaderParseErrors& errors);
// Null when a used pass added no pass.
Quorvane::SubShader* ConvertParsedSubShader(const Quorvane::ParserSubShader& parsed,
                                            const Quorvane::ShaderLookup& lookup, ShaderParseErrors& errors);
Quorvane::Pass* ConvertParsedPass(const Quorvane::ParserPass& parsed, ShaderParseErrors& errors,
                                  dynamic_array<int>& subShaderProperties);
Quorvane::Pass* ConvertParsedGrabPass(const Quorvane::ParserGrabPass& parsed);
// With one reference for the caller.
Quorvane::Program* ConvertParsedProgram(const ParserProgram& parsed, int slot, int gpuProgramID,
                                        ShaderParseErrors& errors,
                                        GpuProgramParameters::PropertyUsage& passProperties);
SubProgram* ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderParseErrors& errors,
                                    GpuProgramParameters::PropertyUsage& passProperties);
