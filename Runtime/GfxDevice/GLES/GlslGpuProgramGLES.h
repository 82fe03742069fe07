#pragma once

#include <cstdint>
#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class BuiltinShaderParamValues;

// The last values sent to each uniform location of one program, so that an
// unchanged value costs a comparison and no GL call. Every slot starts with
// all bytes 0xFF, so the first upload always happens.
class UniformValueCacheGLES
{
public:
    void Create(const GpuProgramParameters& params, int fogParamsLocation, int fogColorLocation);
    // components 1..4; integer chooses glUniform{n}iv over glUniform{n}fv.
    void SetUniform(bool integer, int location, const void* value, int components);
    int GetSlotCount() const { return int(m_Slots.size()); }

private:
    struct Slot
    {
        uint32_t words[4];
    };
    std::vector<Slot> m_Slots;
};

// The text between "#ifdef <name>" and its matching "#endif" (empty when
// there is none); rest, when given, becomes the source without that block.
std::string ExtractShaderSection(const std::string& name, const std::string& source, std::string* rest);

bool CompileGlslShader(GLuint shader, int kind, const std::string& source);
// Logs the info log of a shader (kind 0 vertex, 1 fragment) or program
// (kind 2), with the source when given; false when the log is empty.
bool PrintGlslLog(GLuint object, int kind, const char* source);
bool BindGlslAttributes(const std::string& vertexSource, ChannelBindings& channels, GLuint program);
void CopyAttributeLocations(GLuint to, GLuint from);
void EnumerateGlslUniforms(GLuint program, GpuProgramParameters& params,
                           GpuProgramParameters::PropertyUsage* usage, bool assignUnits);
// Compiles and links one variant, through the binary cache when it is on.
bool CompileAndLinkGlslProgram(GLuint program, int variant, const std::string& vertexSource,
                               const std::string& fragmentSource, ChannelBindings& channels);
// Uploads the parameters' values: from the buffer cursor (advanced), or
// without one from the device's built-in block.
void ApplyUniformValues(UniformValueCacheGLES& cache, GpuProgramParameters& params,
                        const BuiltinShaderParamValues* builtins, const uint8_t** cursor);

// glUseProgram only when another program is bound.
void UseProgramCached(GLuint program);
// The bound program is unknown again (state invalidated, new context).
void InvalidateBoundProgramGLES();

// A new context replaced the one every program and shader name so far came
// from: those names are dead, and the new context hands the same numbers out
// again, so objects of the old context forget their names instead of
// deleting them (which would delete whatever now holds those numbers).
void BeginNewGLContextGLES();
// Stamped on an object when it makes its names; compared when it goes.
uint32_t GetGLContextGenerationGLES();

// The name the program messages quote: the shader being loaded.
void SetCurrentShaderNameGLES(const std::string& name);

// A program that came with a shader ("!!GLES"/"!!GLES3" sources), with one
// variant per fog mode.
class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    GlslGpuProgramGLES(const std::string& source, GpuProgramCreateOutput& output);
    ~GlslGpuProgramGLES() override;

    // The fog mode whose variant is usable (0 when that mode's is not).
    int PrepareFogVariant(int fogMode, GpuProgramParameters& params);
    // Binds the variant of the device's fog mode and uploads the values.
    int ApplyProgram(GpuProgramParameters& params, const uint8_t* values);
    // One more value for the variant the last ApplyProgram bound, through
    // that variant's cache, so the material's value is sent again after it.
    void SetUniformValue(bool integer, int location, const float* value, int components)
    {
        m_Caches[m_AppliedVariant].SetUniform(integer, location, value, components);
    }

    GLuint GetGLProgram(int variant) const { return m_Programs[variant]; }
    const std::string& GetVertexSource() const { return m_VertexSource; }
    const std::string& GetFragmentSource() const { return m_FragmentSource; }

private:
    GLuint m_Programs[4] = {0, 0, 0, 0};
    UniformValueCacheGLES m_Caches[4];
    bool m_Failed[4] = {false, false, false, false};
    int m_FogParamsLocation[4] = {-1, -1, -1, -1};
    int m_FogColorLocation[4] = {-1, -1, -1, -1};
    int m_AppliedVariant = 0;
    uint32_t m_ContextGeneration = GetGLContextGenerationGLES();
    std::string m_VertexSource;
    std::string m_FragmentSource;
};

// The program of a fixed-function key, linked from the program binary cache
// when it holds the key's two generated sources, or else from two compiled
// shaders that the device's shader caches own (and then written to the
// binary cache, so the next start compiles nothing).
class FixedFunctionProgramGLES
{
public:
    // compileShaders is called only when the program is linked from source;
    // it answers the vertex and the fragment shader of the two sources.
    FixedFunctionProgramGLES(const std::string& vertexSource, const std::string& fragmentSource,
                             const std::function<std::pair<GLuint, GLuint>()>& compileShaders);
    ~FixedFunctionProgramGLES();

    bool IsLinked() const { return m_Program != 0; }
    GLuint GetGLProgram() const { return m_Program; }
    GpuProgramParameters& GetParams() { return m_Params; }
    // Binds the program and uploads its values from the built-in block.
    void Apply(const BuiltinShaderParamValues& builtins);

private:
    UniformValueCacheGLES m_Cache;
    GLuint m_Program = 0;
    uint32_t m_ContextGeneration = GetGLContextGenerationGLES();
    GpuProgramParameters m_Params;
};

// Installs the "!!GLES"/"!!GLES3" program factory.
void RegisterGlslProgramFactory();

// Turns fog code into a copy of a program's sources for a fog mode; the
// shader system installs it. Without one, fog variants cannot be made.
typedef bool (*FogPatchFunction)(std::string& vertexSource, std::string& fragmentSource, int fogMode);
void SetFogPatchFunction(FogPatchFunction patch);
