/*
 * Turns GLSL text into linked OpenGL ES programs, discovers their uniforms and sends values to
 * them. Source text is split into two stages, compiled and linked or loaded from the binary cache,
 * and then the active uniforms become the parameter lists that ApplyUniformValues later walks. Fog
 * variants are built on demand from the stored sources through a registered patch function.
 * Fixed-function programs share the caching, enumeration and apply steps but take their values
 * from the engine's built-in parameters. The bound program, context generation, shader name and
 * patch function are file-wide state shared by all of these paths.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"

namespace
{
// Program last made current by UseProgramCached, or -1 when that is unknown. Zero cannot mark the
// unknown state, because it is a real GL value that means no program.
GLint gBoundProgram = -1;
// Goes up by one for each new GL context. The destructors compare it with the object's
// m_ContextGeneration to tell whether their program names still belong to the current context.
uint32_t gContextGeneration = 0;
std::string gShaderName;
FogPatchFunction gFogPatch = nullptr;

// Ties a shader attribute name to its GL location, to its target in ChannelBindings and to the
// semantic that finds the source channel. A location of -1 takes an entry out of use: the loops
// test it first, so a null semantic is not looked up.
struct AttributeInfo
{
    const char* name;
    int location;
    int input;
    const char* semantic;
};

// The binary cache's variant of fixed-function programs: source programs
// number theirs from zero.
const int kFixedFunctionBinaryVariant = -1;

// For the texture coordinates the input is the location plus two, as in TexCoord2 with location 5
// and input 7. BindGlslAttributes relies on this offset when it gives a tangent one of these
// inputs, so keep both columns in step.
const AttributeInfo kAttributes[] = {
    {"_glesVertex", 0, 1, "Vertex"},
    {"_glesColor", 1, 2, "Color"},
    {"_glesNormal", 2, 3, "Normal"},
    {"_gles_unused__", -1, 4, nullptr},
    {"_glesMultiTexCoord0", 3, 5, "TexCoord"},
    {"_glesMultiTexCoord1", 4, 6, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, 7, "TexCoord2"},
    {"_glesMultiTexCoord3", 6, 8, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, 9, "TexCoord4"},
    {"_glesMultiTexCoord5", 8, 10, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, 11, "TexCoord6"},
    {"_glesMultiTexCoord7", 10, 12, "TexCoord7"},
};

// GLSL built-in names of the source language and the engine's names.
const char* EngineNameOf(const std::string& glName)
{
    static const std::pair<const char*, const char*> kFixed[] = {
        {"gl_ProjectionMatrix", "glstate_matrix_projection"},
        {"gl_NormalMatrix", "_glesNormalMatrix"},
        {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
        {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
        {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
        {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
        {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
    };
    for (const auto& entry : kFixed)
        if (glName == entry.first)
            return entry.second;
    // Generated names live in this one static string, so a returned pointer holds only until the
    // next generated name. EnumerateGlslUniforms copies the result into its own string before it
    // asks again.
    static std::string mapped;
    for (int i = 0; i < 8; ++i)
        if (glName == "gl_TextureMatrix" + std::to_string(i))
            return (mapped = "glstate_matrix_texture" + std::to_string(i)).c_str();
    static const std::pair<const char*, const char*> kLight[] = {{".diffuse", "ardyn_LightColor"},
                                                                 {".position", "ardyn_LightPosition"},
                                                                 {".spotDirection", "ardyn_SpotDirection"},
                                                                 {".atten", "ardyn_LightAtten"}};
    // The index moves from the middle of the GLSL name to the end of the engine name:
    // "_glesLightSource[2].position" becomes "ardyn_LightPosition2". Only indices 0 to 3 are
    // mapped.
    for (int i = 0; i < 4; ++i)
        for (const auto& field : kLight)
            if (glName == "_glesLightSource[" + std::to_string(i) + "]" + field.first)
                return (mapped = field.second + std::to_string(i)).c_str();
    // Null tells the caller to keep the name as the shader spells it.
    return nullptr;
}

GLuint CreateShaderGL(GLenum type)
{
    return gGL.CreateShader(type);
}

// "precision ... float;" after the leading white space and '#' lines.
std::string WithPrecision(const std::string& source)
{
    // GLSL ES wants #version first and #extension lines before other code, so the precision line
    // cannot simply go at the front. For "#version 100\nvoid main()" head stops at 13, just after
    // the line break, and the statement lands before "void". A directive that ends the text
    // without a line break moves head to the end of the source.
    size_t head = 0;
    while (head < source.size())
    {
        const char c = source[head];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            ++head;
        else if (c == '#')
        {
            const size_t end = source.find('\n', head);
            head = end == std::string::npos ? source.size() : end + 1;
        }
        else
            break;
    }
    const char* precision =
        GetGpuCaps().useHighpDefaultFSPrec ? "precision highp float;\n" : "precision mediump float;\n";
    return source.substr(0, head) + precision + source.substr(head);
}

bool LinkStatus(GLuint program)
{
    GLint linked = 0;
    gGL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0;
}
} // namespace

void SetCurrentShaderNameGLES(const std::string& name)
{
    gShaderName = name;
}

void SetFogPatchFunction(FogPatchFunction patch)
{
    gFogPatch = patch;
}

// Skips glUseProgram when the program is already current. The shortcut holds only while
// gBoundProgram matches GL, so code that changes the program by another route has to call
// InvalidateBoundProgramGLES afterwards.
void UseProgramCached(GLuint program)
{
    if (GLint(program) != gBoundProgram)
    {
        gGL.UseProgram(program);
        gBoundProgram = GLint(program);
    }
    else if (GetGpuCaps().programRebindWorkaround)
    {
        // With this capability set, a repeated bind is not skipped. Unbinding first makes the
        // second call a real change of program instead of a redundant one.
        gGL.UseProgram(0);
        gGL.UseProgram(program);
    }
}

void InvalidateBoundProgramGLES()
{
    gBoundProgram = -1;
}

void BeginNewGLContextGLES()
{
    // The generation must move on before objects of the old context are destroyed, so that their
    // destructors leave the new context's programs alone. The bound program is forgotten too, as
    // the old name means nothing in the new context.
    ++gContextGeneration;
    InvalidateBoundProgramGLES();
}

uint32_t GetGLContextGenerationGLES()
{
    return gContextGeneration;
}

// Sizes the cache so that each plain vector uniform, the built-in vectors and both fog uniforms
// have a slot at their location. Matrices and arrays are left out because they are not sent
// through SetUniform. With a highest location of 7 there are 8 slots; if everything is -1 the
// cache is empty.
void UniformValueCacheGLES::Create(const GpuProgramParameters& params, int fogParamsLocation,
                                   int fogColorLocation)
{
    int largest = std::max(fogParamsLocation, fogColorLocation);
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        if (param.m_RowCount == 1 && param.m_ArraySize == 1)
            largest = std::max(largest, param.m_Index);
    largest = std::max(largest, params.GetBuiltinVectorParam().m_Index);
    Slot unknown;
    // Filling the slots with 0xFF bytes marks them as not yet sent. As floats these bits are a
    // NaN, which ordinary values do not match, so the first SetUniform for a location reaches GL.
    std::memset(&unknown, 0xFF, sizeof(unknown));
    m_Slots.assign(size_t(largest + 1), unknown);
}

// Sends a uniform of one to four components unless the same bits were sent last time. The value
// goes to the current program, so the program that owns this cache must be bound first. Values
// always arrive as floats, even for integer uniforms.
void UniformValueCacheGLES::SetUniform(bool integer, int location, const void* value, int components)
{
    if (location < 0)
        return;
    // A location past the end of the cache is still sent, just without the comparison.
    if (location < int(m_Slots.size()))
    {
        Slot& slot = m_Slots[location];
        // Comparing bytes rather than floats means 0.0 and -0.0 count as different and are sent
        // again, while an unchanged NaN is recognised as equal. Only the components in use are
        // compared and stored.
        if (std::memcmp(slot.words, value, components * 4) == 0)
            return;
        std::memcpy(slot.words, value, components * 4);
    }
    if (integer)
    {
        int values[4] = {0, 0, 0, 0};
        const float* floats = static_cast<const float*>(value);
        // The conversion truncates toward zero, so 2.9 is sent as 2.
        for (int i = 0; i < components; ++i)
            values[i] = int(floats[i]);
        switch (components)
        {
        case 1:
            gGL.Uniform1iv(location, 1, values);
            break;
        default:
            // Integer vectors go through the first component's setter per
            // element; the engine sends no integer vectors.
            gGL.Uniform1iv(location, 1, values);
            break;
        }
        return;
    }
    const GLfloat* floats = static_cast<const GLfloat*>(value);
    switch (components)
    {
    case 1:
        gGL.Uniform1fv(location, 1, floats);
        break;
    case 2:
        gGL.Uniform2fv(location, 1, floats);
        break;
    case 3:
        gGL.Uniform3fv(location, 1, floats);
        break;
    default:
        gGL.Uniform4fv(location, 1, floats);
        break;
    }
}

// Returns the text between "#ifdef name" and its matching "#endif", and puts the source without
// that block into rest when rest is given. If the block is absent or is never closed, the result
// is empty and rest receives the whole source.
std::string ExtractShaderSection(const std::string& name, const std::string& source, std::string* rest)
{
    const std::string opening = "#ifdef " + name;
    const size_t start = source.find(opening);
    if (start == std::string::npos)
    {
        if (rest != nullptr)
            *rest = source;
        return std::string();
    }
    const size_t bodyStart = start + opening.size();
    size_t position = bodyStart;
    int depth = 1;
    size_t endif = std::string::npos;
    while (depth > 0)
    {
        endif = source.find("#endif", position);
        const size_t nestedIf = source.find("#if", position);
        if (endif == std::string::npos)
        {
            if (rest != nullptr)
                *rest = source;
            return std::string();
        }
        // "#if" also matches "#ifdef" and "#ifndef", so each nested conditional raises the depth.
        // In "#ifdef VERTEX a #ifdef X b #endif c #endif" the depth runs 1, 2, 1, 0, and the
        // section ends at the second "#endif" instead of the first.
        if (nestedIf != std::string::npos && nestedIf < endif)
        {
            ++depth;
            position = nestedIf + 1;
        }
        else
        {
            --depth;
            position = endif + 1;
        }
    }
    // rest may be the source itself: take the section first.
    std::string section = source.substr(bodyStart, endif - bodyStart);
    // The 6 is the length of "#endif", so neither the opening nor the closing directive stays in
    // the remainder.
    if (rest != nullptr)
        *rest = source.substr(0, start) + source.substr(endif + 6);
    return section;
}

// Writes the info log of a program when kind is 2, otherwise that of a shader, with 0 for vertex
// and 1 for fragment. Returns false and prints nothing when the log is empty. A source, when
// given, is printed ahead of the log together with the current shader name.
bool PrintGlslLog(GLuint object, int kind, const char* source)
{
    char log[4096];
    GLsizei length = 0;
    if (kind == 2)
        gGL.GetProgramInfoLog(object, sizeof(log), &length, log);
    else
        gGL.GetShaderInfoLog(object, sizeof(log), &length, log);
    if (length <= 0)
        return false;
    // The index is capped at 4095, so the terminator stays inside the buffer whatever length the
    // driver reports.
    log[std::min<GLsizei>(length, sizeof(log) - 1)] = '\0';
    if (source != nullptr)
    {
        ErrorStringMsg("-------- %s\n", gShaderName.c_str());
        ErrorStringMsg("-------- failed compiling %s:\n", kind == 0 ? "vertex program" : "fragment shader");
        PrintLongText(source);
    }
    ErrorStringMsg("-------- GLSL error: %s\n\n", log);
    return true;
}

bool CompileGlslShader(GLuint shader, int kind, const std::string& source)
{
    const char* text = source.c_str();
    // A null length array tells GL that the text is null-terminated. GL copies the source during
    // this call, so the string need not outlive it.
    gGL.ShaderSource(shader, 1, &text, nullptr);
    gGL.CompileShader(shader);
    GLint compiled = 0;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        PrintGlslLog(shader, kind, text);
    return compiled != 0;
}

// Binds locations for the attributes named in the vertex source and records which mesh channel
// feeds each input. It has to run before the link, since glBindAttribLocation has no effect on a
// program that is already linked. Returns false when a needed location reaches the platform's
// limit.
bool BindGlslAttributes(const std::string& vertexSource, ChannelBindings& channels, GLuint program)
{
    for (const AttributeInfo& attribute : kAttributes)
    {
        if (attribute.location < 0 || vertexSource.find(attribute.name) == std::string::npos)
            continue;
        if (attribute.location >= GetGpuCaps().maxAttributes)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        gGL.BindAttribLocation(program, attribute.location, attribute.name);
        const int channel = GetVertexChannelFromSemantic(attribute.semantic);
        if (channel >= 0)
            channels.Bind(channel, attribute.input);
    }
    const size_t first = vertexSource.find("TANGENT");
    // One mention of TANGENT is not enough; a second one is taken as actual use.
    if (first != std::string::npos && vertexSource.find("TANGENT", first + 1) != std::string::npos)
    {
        // The tangent has no location of its own and borrows the first free input among those of
        // TexCoord2 to TexCoord6. If TexCoord2 is in use, input 7 is taken, so the tangent gets
        // input 8 and therefore location 6. With all five taken it is left unbound.
        for (int input = 7; input <= 11; ++input)
        {
            if (channels.GetSourceForTarget(input) >= 0)
                continue;
            channels.Bind(kShaderChannelTangent, input);
            gGL.BindAttribLocation(program, input - 2, "_glesTANGENT");
            break;
        }
    }
    return true;
}

// Gives a program that is not yet linked the attribute locations of one that is. Fog variants need
// this because they share the base program's channel bindings, and a fresh link could otherwise
// number the attributes differently.
void CopyAttributeLocations(GLuint to, GLuint from)
{
    GLint count = 0;
    gGL.GetProgramiv(from, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.GetActiveAttrib(from, i, sizeof(name), &length, &size, &type, name);
        const GLint location = gGL.GetAttribLocation(from, name);
        // Built-in attributes report -1 and cannot be bound by the application.
        if (location != -1)
            gGL.BindAttribLocation(to, location, name);
    }
}

// Reads the active uniforms of a linked program into params. With assignUnits each sampler gets
// the next texture unit and a texture parameter; without it samplers are passed over, and the
// caller sets their units.
void EnumerateGlslUniforms(GLuint program, GpuProgramParameters& params,
                           GpuProgramParameters::PropertyUsage* usage, bool assignUnits)
{
    if (GetGpuCaps().hasUniformBuffers && gGL.GetActiveUniformBlockiv != nullptr)
    {
        params.GetConstantBuffers().clear();
        GLint blocks = 0;
        gGL.GetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint i = 0; i < blocks; ++i)
        {
            char name[1024];
            GLsizei length = 0;
            gGL.GetActiveUniformBlockName(program, i, sizeof(name), &length, name);
            GLint size = 0;
            gGL.GetActiveUniformBlockiv(program, i, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(GetShaderPropertyID(name), size, i);
            // Block i is tied to binding point i, the same number that is recorded with the
            // constant buffer above.
            gGL.UniformBlockBinding(program, i, i);
        }
    }
    GLint count = 0;
    gGL.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int textureUnits = 0;
    for (GLint i = 0; i < count; ++i)
    {
        char buffer[1024];
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        gGL.GetActiveUniform(program, i, sizeof(buffer), &length, &arraySize, &type, buffer);
        std::string glName(buffer, std::max<GLsizei>(length, 0));
        // The fog uniforms are kept out of the parameters because PrepareFogVariant looks up their
        // locations itself and ApplyProgram fills them from the device's fog state.
        if (glName == "_ardyn_FogParams" || glName == "_ardyn_FogColor" || glName.compare(0, 3, "gl_") == 0)
            continue;

        int location = gGL.GetUniformLocation(program, glName.c_str());
        int cbIndex = -1;
        // Members of a uniform block have no location. For them the byte offset takes its place
        // and cbIndex names the block; for ordinary uniforms cbIndex stays -1.
        if (location == -1 && gGL.GetActiveUniformsiv != nullptr)
        {
            const GLuint index = GLuint(i);
            GLint offset = -1, block = -1;
            gGL.GetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            gGL.GetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            location = offset;
            cbIndex = block;
        }

        bool isArray = false;
        std::string baseName = glName;
        // GL reports an array once, under the name of its first element. The suffix is cut off so
        // that elements can be named by number: "foo[0]" with size 3 yields foo0, foo1 and foo2.
        if (glName.size() > 3 && glName.compare(glName.size() - 3, 3, "[0]") == 0)
        {
            isArray = true;
            baseName = glName.substr(0, glName.size() - 3);
            if (arraySize > 99)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                arraySize = 99;
            }
        }
        const char* mapped = EngineNameOf(isArray ? baseName + "0" : glName);
        std::string name = mapped != nullptr ? mapped : (isArray ? baseName + "0" : glName);
        if (mapped != nullptr)
            isArray = false;

        int valueType = -1, columns = 0, rows = 0, dimension = 0;
        switch (type)
        {
        case GL_FLOAT:
            valueType = 0, columns = 1;
            break;
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4:
            // The GL constants for two, three and four components are consecutive, so
            // GL_FLOAT_VEC3 gives 2 + 1 = 3 columns. The integer and boolean cases below use the
            // same rule.
            valueType = 0, columns = 2 + int(type - GL_FLOAT_VEC2);
            break;
        case GL_INT:
            valueType = 1, columns = 1;
            break;
        case GL_INT_VEC2:
        case GL_INT_VEC3:
        case GL_INT_VEC4:
            valueType = 1, columns = 2 + int(type - GL_INT_VEC2);
            break;
        case GL_BOOL:
            valueType = 2, columns = 1;
            break;
        case GL_BOOL_VEC2:
        case GL_BOOL_VEC3:
        case GL_BOOL_VEC4:
            valueType = 2, columns = 2 + int(type - GL_BOOL_VEC2);
            break;
        case GL_FLOAT_MAT3:
            rows = columns = 3;
            break;
        case GL_FLOAT_MAT4:
            rows = columns = 4;
            break;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
            dimension = kTexDim2D;
            break;
        case GL_SAMPLER_3D:
            dimension = kTexDim3D;
            break;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW:
            dimension = kTexDimCUBE;
            break;
        default:
            // Types not listed above, such as 2x2 matrices, produce no parameter and so are not
            // set by this code.
            continue;
        }

        if (dimension != 0)
        {
            if (!assignUnits)
                continue;
            const int unit = textureUnits++;
            // glUniform1i acts on the current program, so this one must be bound before its
            // sampler is given a unit. The program stays bound afterwards.
            UseProgramCached(program);
            gGL.Uniform1i(location, unit);
            params.AddTextureParam(unit, -1, name.c_str(), dimension, usage);
            continue;
        }
        auto add = [&](int elementLocation, const std::string& elementName)
        {
            if (rows != 0)
                params.AddMatrixParam(elementLocation, elementName.c_str(), rows, columns, cbIndex, usage);
            else
                params.AddVectorParam(elementLocation, valueType, columns, elementName.c_str(), cbIndex,
                                      usage);
        };
        if (isArray && arraySize > 1)
        {
            for (int element = 0; element < arraySize; ++element)
            {
                const std::string elementGLName = baseName + "[" + std::to_string(element) + "]";
                const int elementLocation =
                    cbIndex >= 0 ? location : gGL.GetUniformLocation(program, elementGLName.c_str());
                add(elementLocation, baseName + std::to_string(element));
            }
        }
        else
            add(location, name);
    }
}

// Links the program from the binary cache if possible, otherwise from source. Variant 0 is the
// base program, and 1 to 3 are fog modes whose attribute locations the caller has already copied.
// On failure the program object is left for the caller to delete.
bool CompileAndLinkGlslProgram(GLuint program, int variant, const std::string& vertexSource,
                               const std::string& fragmentSource, ChannelBindings& channels)
{
    // Attribute locations are bound once, before either a cached binary or a
    // fresh link takes them: binding twice would find the tangent's input
    // already taken by the first binding and move it to the next one.
    if (variant == 0 && !BindGlslAttributes(vertexSource, channels, program))
        return false;

    const std::string& cachePath = GetProgramBinaryCachePath();
    const bool useCache = GetGpuCaps().hasBinaryShader && !cachePath.empty();
    // A failed load is not an error; the function goes on to compile the sources.
    if (useCache && LoadProgramBinary(program, vertexSource, fragmentSource, variant))
        return true;

    // The test is a plain text search and runs before any shader object is created, so this early
    // return has nothing to release.
    if (GetGpuCaps().maxVertexTextureUnits == 0 && (vertexSource.find("texture2D") != std::string::npos ||
                                                    vertexSource.find("tex2D") != std::string::npos))
    {
        ErrorStringMsg("GLES20: %s:\n", gShaderName.c_str());
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }

    const GLuint vertexShader = CreateShaderGL(GL_VERTEX_SHADER);
    bool compiled = CompileGlslShader(vertexShader, 0, vertexSource);

    const GLuint fragmentShader = CreateShaderGL(GL_FRAGMENT_SHADER);
    std::string fragment = WithPrecision(fragmentSource);
    bool fragmentCompiled = CompileGlslShader(fragmentShader, 1, fragment);
    if (!fragmentCompiled && GetGpuCaps().isPvrGpu &&
        (fragment.find("textureCubeLodEXT") != std::string::npos ||
         fragment.find("textureCubeGradEXT") != std::string::npos))
    {
        PrintToConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
        PrintToConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
        PrintToConsole(
            "replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a "
            "workaround.\n");
        // Both replacements keep the length of the text. The suffix starts at offset 14 after
        // "textureCubeLod" and at 15 after "textureCubeGrad", and exactly three characters are
        // overwritten. The edited text is then compiled again in the same shader object.
        for (size_t at = fragment.find("textureCubeLodEXT"); at != std::string::npos;
             at = fragment.find("textureCubeLodEXT", at + 1))
            fragment.replace(at + 14, 3, "   ");
        for (size_t at = fragment.find("textureCubeGradEXT"); at != std::string::npos;
             at = fragment.find("textureCubeGradEXT", at + 1))
            fragment.replace(at + 15, 3, "ARB");
        fragmentCompiled = CompileGlslShader(fragmentShader, 1, fragment);
    }
    compiled = compiled && fragmentCompiled;

    bool linked = false;
    if (compiled)
    {
        gGL.AttachShader(program, vertexShader);
        gGL.AttachShader(program, fragmentShader);
        gGL.LinkProgram(program);
        linked = LinkStatus(program);
        if (!linked)
            PrintGlslLog(program, 2, nullptr);
        else if (useCache)
            SaveProgramBinary(program, vertexSource, fragmentSource, variant);
        gGL.DetachShader(program, vertexShader);
        gGL.DetachShader(program, fragmentShader);
    }
    // A linked program keeps its code without the shader objects.
    gGL.DeleteShader(vertexShader);
    gGL.DeleteShader(fragmentShader);
    return linked;
}

// Sends the parameters to the current program from one of two sources. With a cursor, values are
// read from a packed stream and the cursor ends just past them; builtins is then unused and may be
// null. Without one, values come from builtins, which must not be null.
void ApplyUniformValues(UniformValueCacheGLES& cache, GpuProgramParameters& params,
                        const BuiltinShaderParamValues* builtins, const uint8_t** cursor)
{
    params.MakeReady();
    auto apply = [&](const std::vector<GpuProgramParameters::ValueParameter>& list)
    {
        for (const GpuProgramParameters::ValueParameter& param : list)
        {
            if (param.m_RowCount == 1 && param.m_ArraySize == 1)
            {
                float value[4];
                if (cursor != nullptr)
                {
                    // A vector takes 16 bytes in the stream whatever its column count, so a single
                    // float also moves the cursor by 16.
                    std::memcpy(value, *cursor, 16);
                    *cursor += 16;
                }
                else if ((param.m_Name & kShaderPropBuiltinMask) == kShaderPropBuiltinVector)
                    std::memcpy(value, &builtins->GetVectorParam(param.m_Name & ~kShaderPropBuiltinMask), 16);
                else
                    std::memset(value, 0, sizeof(value));
                // Integer and boolean parameters have a non-zero type, and both take the integer
                // path of the cache.
                cache.SetUniform(param.m_Type != 0, param.m_Index, value, param.m_ColCount);
                continue;
            }
            const float* floats;
            if (cursor != nullptr)
            {
                int count = 0;
                // Other values start with a 4-byte count of floats. A 4x4 matrix has count 16 and
                // takes 4 + 64 = 68 bytes. The stream must list values in the same order as the
                // parameters, or everything after the first mismatch is read from the wrong place.
                std::memcpy(&count, *cursor, 4);
                floats = reinterpret_cast<const float*>(*cursor + 4);
                *cursor += 4 + count * 4;
            }
            else if ((param.m_Name & kShaderPropBuiltinMask) == kShaderPropBuiltinMatrix)
                floats = builtins->GetMatrixParam(param.m_Name & ~kShaderPropBuiltinMask).GetPtr();
            else
                continue;
            if (param.m_RowCount == 3 && param.m_ColCount == 3)
            {
                // The source is laid out as a 4x4 matrix, so every fourth float is dropped along
                // with the last column, leaving the upper left 3x3 part tightly packed as GL
                // expects.
                const float m3[9] = {floats[0], floats[1], floats[2], floats[4], floats[5],
                                     floats[6], floats[8], floats[9], floats[10]};
                gGL.UniformMatrix3fv(param.m_Index, 1, GL_FALSE, m3);
            }
            else
                gGL.UniformMatrix4fv(param.m_Index, 1, GL_FALSE, floats);
        }
    };
    apply(params.GetValueParams());
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
        apply(cb.m_ValueParams);
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, GpuProgramCreateOutput& output)
    : GpuProgramGL(source)
{
    m_ImplementationHandle = 6;
    if (source.empty())
        return;
    // Assume the worst until the end: the failure return below leaves the flag set, and it is
    // cleared only once the program has linked and its textures fit the available units.
    m_NotSupported = true;

    std::string shared;
    // Whatever lies outside both sections ends up in shared and is put in front of each stage. The
    // second call must work on the remainder of the first, or the vertex block would stay in the
    // shared text.
    const std::string vertex = ExtractShaderSection("VERTEX", source, &shared);
    const std::string fragment = ExtractShaderSection("FRAGMENT", shared, &shared);
    m_Programs[0] = gGL.CreateProgram();
    const bool ok = CompileAndLinkGlslProgram(m_Programs[0], 0, shared + vertex, shared + fragment,
                                              output.CreateChannels());
    if (!ok)
    {
        PrintToConsole("Warning: Creation of shader '%s' failed.\n", gShaderName.c_str());
        gGL.DeleteProgram(m_Programs[0]);
        m_Programs[0] = 0;
        m_Failed[0] = true;
        return;
    }
    // Kept for PrepareFogVariant, which patches copies of them. They are stored only after a
    // successful link, so an empty fragment source there means there is no base program to extend.
    m_VertexSource = shared + vertex;
    m_FragmentSource = shared + fragment;
    GpuProgramParameters& params = output.CreateParams();
    EnumerateGlslUniforms(m_Programs[0], params, nullptr, true);
    // Sizes are rounded up to a multiple of 16 bytes: 20 becomes 32, while 32 stays 32.
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
        GetGfxDevice().RegisterConstantBuffer(cb.m_Name, (cb.m_Size + 15) & ~15);
    params.MakeReady();
    m_Caches[0].Create(params, -1, -1);
    if (int(params.GetTextureParams().size()) <= GetGpuCaps().maxTexImageUnits)
        m_NotSupported = false;
    else
        PrintToConsole(
            "Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
            gShaderName.c_str());
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // After a context change the old names may already belong to other programs, so they are
    // dropped without a GL call.
    const bool live = m_ContextGeneration == gContextGeneration;
    for (GLuint& program : m_Programs)
    {
        if (program != 0 && live && gGL.DeleteProgram != nullptr)
        {
            // GL can hand out a deleted name again. If it were still recorded as bound,
            // UseProgramCached would skip the bind of a new program with the same number.
            if (GLint(program) == gBoundProgram)
                InvalidateBoundProgramGLES();
            gGL.DeleteProgram(program);
        }
        program = 0;
    }
}

// Builds the program for fog modes 1 to 3 on first use and returns the variant to apply, with 0
// standing for the base program. params is filled only by the call that builds the variant; later
// calls return the mode and leave it untouched.
int GlslGpuProgramGLES::PrepareFogVariant(int fogMode, GpuProgramParameters& params)
{
    if (fogMode <= 0 || fogMode > 3 || m_Failed[fogMode] || m_FragmentSource.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;
    std::string vertex = m_VertexSource, fragment = m_FragmentSource;
    if (gFogPatch == nullptr || !gFogPatch(vertex, fragment, fogMode))
    {
        PrintToConsole("failed to patch fog code into shader\n");
        // The failure is remembered, so later requests for this mode return 0 at once instead of
        // patching and compiling again.
        m_Failed[fogMode] = true;
        return 0;
    }
    GLuint program = gGL.CreateProgram();
    // Must come before the link, which is when bound locations take effect.
    CopyAttributeLocations(program, m_Programs[0]);
    ChannelBindings unused;
    if (!CompileAndLinkGlslProgram(program, fogMode, vertex, fragment, unused))
    {
        gGL.DeleteProgram(program);
        m_Failed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = program;
    EnumerateGlslUniforms(program, params, nullptr, true);
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
        GetGfxDevice().RegisterConstantBuffer(cb.m_Name, (cb.m_Size + 15) & ~15);
    // These are -1 when the linked program does not use the uniform, and ApplyProgram then skips
    // it.
    m_FogParamsLocation[fogMode] = gGL.GetUniformLocation(program, "_ardyn_FogParams");
    m_FogColorLocation[fogMode] = gGL.GetUniformLocation(program, "_ardyn_FogColor");
    params.MakeReady();
    m_Caches[fogMode].Create(params, m_FogParamsLocation[fogMode], m_FogColorLocation[fogMode]);
    return fogMode;
}

// Binds the variant for the device's fog mode and returns its number, falling back to 0 if that
// variant has not been built. params and values must belong to the variant chosen here. With null
// values the program is bound but no uniforms or textures are set.
int GlslGpuProgramGLES::ApplyProgram(GpuProgramParameters& params, const uint8_t* values)
{
    if (m_Programs[0] == 0)
        return 0;
    const GfxFogParams& fog = GetGfxDevice().GetFogParams();
    int mode = fog.mode > 0 && fog.mode <= 3 && m_Programs[fog.mode] != 0 ? fog.mode : 0;
    UseProgramCached(m_Programs[mode]);
    m_AppliedVariant = mode;
    if (values == nullptr)
        return mode;
    const uint8_t* cursor = values;
    ApplyUniformValues(m_Caches[mode], params, nullptr, &cursor);
    GfxDevice& device = GetRealGfxDevice();
    for (const GpuProgramParameters::TextureParameter& texture : params.GetTextureParams())
    {
        TextureBinding binding;
        // Texture bindings follow the uniform values in the same stream, one per texture parameter
        // and in that order. They are copied out, so the cursor needs no particular alignment.
        std::memcpy(&binding, cursor, sizeof(binding));
        cursor += sizeof(binding);
        // The low four bits hold the dimension; the next four and bit 8 are passed on with the
        // texture matrix. Flags of 0x112 give dimension 2, then 1, then true.
        const int dimension = binding.flags & 15;
        device.SetTexture(2, texture.m_Index, texture.m_Index, binding.texID, dimension, binding.mipBias);
        if (texture.m_Index < 8)
            device.SetTextureMatrix(texture.m_Index, dimension, (binding.flags >> 4) & 15,
                                    (binding.flags & 0x100) != 0, binding.matrix.GetPtr());
    }
    if (mode > 0)
    {
        if (m_FogColorLocation[mode] >= 0)
            m_Caches[mode].SetUniform(false, m_FogColorLocation[mode], fog.color, 4);
        if (m_FogParamsLocation[mode] >= 0)
        {
            const float d = fog.density;
            float z = 0.0f, w = 0.0f;
            // Only mode 1 uses the start and end distances. With start 10 and end 30, z is -0.05
            // and w is 1.5, so z * distance + w falls from 1 at the start to 0 at the end. When
            // the two nearly coincide both stay zero, which avoids dividing by almost nothing.
            if (mode == 1 && std::fabs(fog.end - fog.start) > 0.0001f)
            {
                z = -1.0f / (fog.end - fog.start);
                w = fog.end / (fog.end - fog.start);
            }
            const float values4[4] = {d * 1.2011224f, d * 1.442695f, z, w};
            m_Caches[mode].SetUniform(false, m_FogParamsLocation[mode], values4, 4);
        }
    }
    return mode;
}

FixedFunctionProgramGLES::FixedFunctionProgramGLES(const std::string& vertexSource, const std::string& fragmentSource,
                                                   const std::function<std::pair<GLuint, GLuint>()>& compileShaders)
{
    m_Program = gGL.CreateProgram();
    // The locations are bound before either the cached binary or the link
    // takes them.
    for (const AttributeInfo& attribute : kAttributes)
        if (attribute.location >= 0 && attribute.location < GetGpuCaps().maxAttributes)
            gGL.BindAttribLocation(m_Program, attribute.location, attribute.name);
    const bool useCache = GetGpuCaps().hasBinaryShader && !GetProgramBinaryCachePath().empty();
    bool linked = useCache && LoadProgramBinary(m_Program, vertexSource, fragmentSource, kFixedFunctionBinaryVariant);
    if (!linked)
    {
        // The callback runs only when no cached binary could be loaded, so a cache hit costs no
        // shader compilation.
        const std::pair<GLuint, GLuint> shaders = compileShaders();
        gGL.AttachShader(m_Program, shaders.first);
        gGL.AttachShader(m_Program, shaders.second);
        gGL.LinkProgram(m_Program);
        linked = LinkStatus(m_Program);
        if (linked && useCache)
            SaveProgramBinary(m_Program, vertexSource, fragmentSource, kFixedFunctionBinaryVariant);
    }
    if (!linked)
    {
        PrintGlslLog(m_Program, 2, nullptr);
        gGL.DeleteProgram(m_Program);
        m_Program = 0;
        return;
    }
    // The sampler calls below write to the current program, so it has to be bound first.
    UseProgramCached(m_Program);
    EnumerateGlslUniforms(m_Program, m_Params, nullptr, false);
    for (int unit = 0; unit < 8; ++unit)
    {
        // The unit follows from the name, so u_sampler3 reads unit 3 even when lower samplers are
        // absent. Enumeration was told not to assign units, as it would number the samplers by
        // their order in the program.
        const GLint location =
            gGL.GetUniformLocation(m_Program, ("u_sampler" + std::to_string(unit)).c_str());
        if (location != -1)
            gGL.Uniform1i(location, unit);
    }
    for (const GpuProgramParameters::ConstantBuffer& cb : m_Params.GetConstantBuffers())
        GetGfxDevice().RegisterConstantBuffer(cb.m_Name, (cb.m_Size + 15) & ~15);
    m_Params.MakeReady();
    m_Cache.Create(m_Params, -1, -1);
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES()
{
    // The same rules as for GlslGpuProgramGLES apply: delete only in the context that created the
    // program, and forget it first if it is bound.
    if (m_Program != 0 && m_ContextGeneration == gContextGeneration && gGL.DeleteProgram != nullptr)
    {
        if (GLint(m_Program) == gBoundProgram)
            InvalidateBoundProgramGLES();
        gGL.DeleteProgram(m_Program);
    }
}

// Sends built-in vectors and matrices by name. A plain vector that is not a built-in is set to
// zero, while a matrix that is not one keeps its previous value.
void FixedFunctionProgramGLES::Apply(const BuiltinShaderParamValues& builtins)
{
    UseProgramCached(m_Program);
    ApplyUniformValues(m_Cache, m_Params, &builtins, nullptr);
}

namespace
{
// A failed compile does not give a null pointer: the object is still returned, with m_NotSupported
// set and no base program, and its ApplyProgram then does nothing and returns 0.
GpuProgram* MakeGlslProgram(const std::string& text, GpuProgramCreateOutput& output)
{
    return ARDYN_NEW(GlslGpuProgramGLES, kMemShader)(text, output);
}
} // namespace

void RegisterGlslProgramFactory()
{
    SetGlslProgramFactory(MakeGlslProgram);
}
