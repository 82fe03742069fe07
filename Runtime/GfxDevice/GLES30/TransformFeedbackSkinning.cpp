/*
 * Skins meshes on the GPU by running their vertices through a generated vertex shader and
 * capturing the output with transform feedback. UpdateSourceData interleaves vertices and bone
 * influences into a buffer, UpdateSourceBones writes the matrices through one of three TFMethod
 * classes and picks the program, and SkinMesh queues a job. The call with last set runs the whole
 * queue with rasterization off. Source data and bones must both be in place before SkinMesh, since
 * a mesh without a program or vertex array is not queued. Programs, the queue and two staging
 * arrays are globals shared between meshes.
 */
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinning.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GpuCaps.h"

struct TFSkinningProgram
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    // A uniform location for the uniform and texture methods, but a block index for the uniform
    // block method.
    GLint bones = -1;
    GLint vertex = -1, normal = -1, tangent = -1, boneIndices = -1, boneWeights = -1;
};

namespace
{
struct Job
{
    GLuint transformFeedback;
    TFSkinningProgram* program;
    TransformFeedbackSkinningInfo* info;
    // Sorts by program first, so meshes sharing one run back to back with fewer program switches.
    // Jobs therefore do not follow the order of the SkinMesh calls, and queueing a mesh twice with
    // the same program leaves one job.
    bool operator<(const Job& other) const
    {
        return std::tie(program, transformFeedback, info) < std::tie(other.program, other.transformFeedback, other.info);
    }
};

std::map<uint64_t, TFSkinningProgram*> gPrograms;
GLuint gFragmentShader = 0;
std::set<Job> gQueue;
int gQueueCount = 0;
// This and gTextureFloats grow but do not shrink, and method instances share them, so one
// BeginUpdate must be finished by its EndUpdate before the next one starts.
std::vector<float> gBlockFloats;
std::vector<float> gTextureFloats;

std::string InfoLog(GLuint object, bool program)
{
    char log[513] = {};
    GLsizei length = 0;
    if (program)
        gGL.GetProgramInfoLog(object, 512, &length, log);
    else
        gGL.GetShaderInfoLog(object, 512, &length, log);
    return std::string(log, size_t(std::clamp<GLsizei>(length, 0, 512)));
}

bool Compile(GLuint shader, const std::string& source)
{
    const GLchar* text = source.c_str();
    const GLint length = GLint(source.size());
    gGL.ShaderSource(shader, 1, &text, &length);
    gGL.CompileShader(shader);
    GLint ok = 0;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok != 0;
}
} // namespace

float* UniformTFMethod::BeginUpdate(int floatCount)
{
    if (int(m_Floats.size()) != floatCount)
        m_Floats.resize(size_t(floatCount));
    return m_Floats.data();
}

void UniformTFMethod::Bind(GLint bonesLocation)
{
    // Uniforms belong to the current program, so the floats wait in m_Floats until here and the
    // caller must have made the program current. The count is in vec4s: 8 bones make 96 floats,
    // sent as 24.
    gGL.Uniform4fv(bonesLocation, GLsizei(m_Floats.size() / 4), m_Floats.data());
}

bool UniformTFMethod::IsSupported(int boneCount) const
{
    // A bone takes three vec4s, and 10 vec4s are kept back. With 1024 components, (256 - 10) / 3 =
    // 82, so counts below 82 pass.
    return boneCount < (GetGpuCaps().maxVertexUniformComponents / 4 - 10) / 3;
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr)
        m_Buffer->Release();
}

// Takes a pool buffer for each update and first gives back one that was never drawn. The caller
// fills the returned pointer, which is the mapped buffer or, on Adreno, gBlockFloats, and then
// calls EndUpdate. On null, UpdateSourceBones skips both steps.
float* UniformBufferTFMethod::BeginUpdate(int floatCount)
{
    m_Size = floatCount * 4;
    if (m_Buffer != nullptr)
        m_Buffer->Release();
    m_Buffer = GetDataBufferPoolGLES30().Get(m_Size, kDataBufferDynamicUniform);
    m_Mapped = !GetGpuCaps().isAdrenoGpu;
    if (m_Mapped)
        return static_cast<float*>(m_Buffer->Map(0, m_Size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
    if (int(gBlockFloats.size()) < floatCount)
        gBlockFloats.resize(size_t(floatCount));
    return gBlockFloats.data();
}

void UniformBufferTFMethod::EndUpdate()
{
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->Upload(0, m_Size, gBlockFloats.data());
    m_Buffer->RecordUpdate();
}

void UniformBufferTFMethod::Bind(GLint)
{
    // Binding point 0 is the one GetProgram ties MtxBlock to; a block has no use for the location
    // argument.
    gGL.BindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
}

// Leaves m_Buffer null, so each further Bind needs a new BeginUpdate first.
void UniformBufferTFMethod::AfterDraw()
{
    // The next update takes a fresh buffer; this one goes back once drawn.
    m_Buffer->RecordRender();
    m_Buffer->Release();
    m_Buffer = nullptr;
}

bool UniformBufferTFMethod::IsSupported(int boneCount) const
{
    const GpuCaps& caps = GetGpuCaps();
    // A bone takes 3 vec4s of 16 bytes, 48 in all, so a block of 16384 bytes holds 341 bones.
    return caps.useBoneMatricesInUniformBlocks && caps.maxUniformBlockSize / 48 >= boneCount;
}

TextureTFMethod::TextureTFMethod() : TFMethod(kTexture)
{
    // Three textures take turns, so an update writes to one that the last two draws did not use
    // and the driver need not wait for them.
    gGL.GenTextures(3, m_Textures);
}

TextureTFMethod::~TextureTFMethod()
{
    gGL.DeleteTextures(3, m_Textures);
}

float* TextureTFMethod::BeginUpdate(int floatCount)
{
    // One texture row per bone: 12 floats fill 3 RGBA texels, so 192 floats make 16 rows.
    m_UpdateRows = floatCount / 12;
    if (int(gTextureFloats.size()) < floatCount)
        gTextureFloats.resize(size_t(floatCount));
    return gTextureFloats.data();
}

void TextureTFMethod::EndUpdate()
{
    gGL.BindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    if (m_Rows[m_Current] < m_UpdateRows)
    {
        // 32-bit float textures cannot be filtered in core ES 3.0, and blending neighbours would
        // mix bones, so sampling is nearest. A maximum level of 0 makes the single level a
        // complete texture.
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_UpdateRows, 0, GL_RGBA, GL_FLOAT, gTextureFloats.data());
    }
    else
        gGL.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_UpdateRows, GL_RGBA, GL_FLOAT, gTextureFloats.data());
    m_Rows[m_Current] = std::max(m_Rows[m_Current], m_UpdateRows);
}

void TextureTFMethod::Bind(GLint)
{
    // Unit 0 is the value GetProgram stored in the bones sampler.
    gGL.ActiveTexture(GL_TEXTURE0);
    gGL.BindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
}

void TextureTFMethod::AfterDraw()
{
    gGL.BindTexture(GL_TEXTURE_2D, 0);
    m_Current = (m_Current + 1) % 3;
}

bool TextureTFMethod::IsSupported(int boneCount) const
{
    return boneCount <= GetGpuCaps().maxTextureSize;
}

// Builds the shader text from its parameters alone, and each of them is part of GetProgram's cache
// key. A new input has to join that key too, or meshes would share a program that does not fit
// them.
std::string GenerateTFSkinningVertexShader(uint32_t channelMap, int bonesPerVertex, int methodCode, int boneCount)
{
    const bool normal = (channelMap & 2) != 0, tangent = (channelMap & 32) != 0;
    std::string s = "#version 300 es\n\nconst int max_bone_count = " + std::to_string(boneCount) +
                    ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float "
                    "half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normal)
        s += "in vec3 in_normal;\n";
    if (tangent)
        s += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        s += "in int in_boneIndices;\n";
    s += "out vec3 out_pos;\n";
    if (normal)
        s += "out vec3 out_normal;\n";
    if (tangent)
        s += "out vec4 out_tangent;\n";
    s += "\n";
    // Each GET_MATRIX variant stops after the third vec4 with its parenthesis open; the text
    // appended after these branches adds the vector 0, 0, 0, 1 and closes it. The texture variant
    // samples at 0.166, 0.5 and 0.833, near the centres of the 3 texels in a row.
    if (methodCode == TFMethod::kUniformBlock)
        s += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) mat4( "
             "Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (methodCode == TFMethod::kTexture)
        // A sampler without a precision is lowp: drivers that honour it
        // return the bone matrices at half precision.
        s += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4(textureLod(bones, vec2(0.166, (float(idx) * "
             "max_bone_count_inv) + half_texel), 0.0), textureLod(bones, vec2(0.5, (float(idx) * "
             "max_bone_count_inv) + half_texel), 0.0), textureLod(bones, vec2(0.833, (float(idx) * "
             "max_bone_count_inv) + half_texel), 0.0) ";
    else
        s += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], "
             "bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    s += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        // The first influence is applied without a test, so the matrix is set even at weight 0;
        // the later ones are fetched when their weight is above 0.
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        s += "\tif(in_boneWeights[1] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * "
             "in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
            s += "\tif(in_boneWeights[2] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * "
                 "in_boneWeights[2] ;\n \tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += "
                 "GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
    }
    else
        s += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    // The vector stands on the left because each row of a bone matrix was loaded as a GLSL column.
    // With a single bone, out_pos.x is dot(inpos, column 0), which is m[0]*x + m[4]*y + m[8]*z +
    // m[12].
    s += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 keeps the bone's translation out of the direction. It stays 0 through the product,
    // so normalizing the vec4 matches normalizing xyz.
    if (normal)
        s += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangent)
        s += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
             "in_tangent.w);\n";
    s += "}\n";
    return s;
}

// Needs the GL context to be current. m_Program is not freed here, because the record belongs to
// gPrograms and other meshes may use it.
TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    if (m_SourceBuffer != 0)
        gGL.DeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0)
        gGL.DeleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0)
        gGL.DeleteTransformFeedbacks(1, &m_TransformFeedback);
    ARDYN_DELETE(m_Method, kMemGfxDevice);
    ARDYN_FREE(kMemGfxDevice, m_Scratch);
    // A queued job must not outlive its mesh.
    for (auto it = gQueue.begin(); it != gQueue.end();)
        it = it->info == this ? gQueue.erase(it) : std::next(it);
}

int TransformFeedbackSkinningInfo::GetSourceVertexFloats() const
{
    // Four influences add 4 weights and 4 indices, two add 2 and 2, and one adds a lone index. A
    // stride of 40 bytes with 4 influences gives 10 + 8 = 18 floats.
    return m_Stride / 4 + (m_BonesPerVertex == 4 ? 8 : m_BonesPerVertex == 2 ? 4 : 1);
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool dirty)
{
    const int vertexFloats = GetSourceVertexFloats();
    const int size = vertexFloats * 4 * m_VertexCount;
    bool fresh = false;
    if (m_SourceBuffer == 0)
    {
        gGL.GenBuffers(1, &m_SourceBuffer);
        fresh = true;
    }
    gGL.BindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    // The buffer grows but does not shrink. New storage has undefined content, so fresh allows the
    // copy below even when dirty is false.
    if (m_SourceSize < size)
    {
        gGL.BufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_STATIC_DRAW);
        m_SourceSize = size;
        fresh = true;
    }
    if ((fresh || dirty) && vertices != nullptr && influences != nullptr && size > 0)
    {
        const int dataFloats = m_Stride / 4;
        // Must agree with GetSourceVertexFloats, which reserves the same room in each vertex: 32
        // bytes are its 8 floats.
        const int influenceBytes = m_BonesPerVertex == 4 ? 32 : m_BonesPerVertex == 2 ? 16 : 4;
        std::vector<uint8_t> layout(static_cast<size_t>(size));
        for (int v = 0; v < m_VertexCount; ++v)
        {
            uint8_t* out = layout.data() + size_t(v) * vertexFloats * 4;
            std::memcpy(out, static_cast<const uint8_t*>(vertices) + size_t(v) * m_Stride, size_t(dataFloats) * 4);
            std::memcpy(out + dataFloats * 4, static_cast<const uint8_t*>(influences) + size_t(v) * influenceBytes,
                        size_t(influenceBytes));
        }
        gGL.BufferSubData(GL_UNIFORM_BUFFER, 0, size, layout.data());
    }
    gGL.BindBuffer(GL_UNIFORM_BUFFER, 0);
    BuildVertexArray();
}

TFSkinningProgram* TransformFeedbackSkinningInfo::GetProgram()
{
    const int code = m_Method != nullptr ? m_Method->GetCode() : 0;
    // Packs the variant into one number: channel map from bit 0, influences from 16, method code
    // from 19, bone count from 25. A field must stay inside its width; a channel map above 65535
    // would run into the influences.
    const uint64_t key = uint64_t(m_ChannelMap) + (uint64_t(m_BonesPerVertex) << 16) + (uint64_t(code) << 19) +
                         (uint64_t(m_BoneCount) << 25);
    auto found = gPrograms.find(key);
    if (found != gPrograms.end())
        return found->second;
    // An ES program needs a fragment shader to link, even though rasterization is off while it
    // runs. The programs share this one, compiled at first use.
    if (gFragmentShader == 0)
    {
        gFragmentShader = gGL.CreateShader(GL_FRAGMENT_SHADER);
        if (!Compile(gFragmentShader, "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { "
                                      "outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n"))
        {
            PrintToConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s",
                           InfoLog(gFragmentShader, false).c_str());
            gGL.DeleteShader(gFragmentShader);
            gFragmentShader = 0;
            return nullptr;
        }
    }
    const GLuint program = gGL.CreateProgram();
    const GLuint vertexShader = gGL.CreateShader(GL_VERTEX_SHADER);
    // A failure is not cached, so the next UpdateSourceBones that finds no vertex array tries
    // again.
    if (!Compile(vertexShader, GenerateTFSkinningVertexShader(m_ChannelMap, m_BonesPerVertex, code, m_BoneCount)))
    {
        PrintToConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s",
                       InfoLog(vertexShader, false).c_str());
        gGL.DeleteShader(vertexShader);
        gGL.DeleteProgram(program);
        return nullptr;
    }
    gGL.AttachShader(program, vertexShader);
    gGL.AttachShader(program, gFragmentShader);
    const GLchar* varyings[3];
    int count = 0;
    if (m_ChannelMap & 1)
        varyings[count++] = "out_pos";
    if (m_ChannelMap & 2)
        varyings[count++] = "out_normal";
    if (m_ChannelMap & 32)
        varyings[count++] = "out_tangent";
    // Varyings take effect at the next link, so this must come before LinkProgram. Their order
    // fixes the captured layout: position, normal and tangent give 12 + 12 + 16 = 40 bytes per
    // vertex.
    gGL.TransformFeedbackVaryings(program, count, varyings, GL_INTERLEAVED_ATTRIBS);
    gGL.LinkProgram(program);
    GLint linked = 0;
    gGL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        PrintToConsole("ERROR: Unable to link Transform Feedback shader! Error: \n%s", InfoLog(program, true).c_str());
        gGL.DeleteShader(vertexShader);
        gGL.DeleteProgram(program);
        return nullptr;
    }
    TFSkinningProgram* record = ARDYN_NEW(TFSkinningProgram, kMemGfxDevice)();
    record->program = program;
    record->vertexShader = vertexShader;
    if (code == TFMethod::kUniformBlock)
    {
        const GLuint index = gGL.GetUniformBlockIndex(program, "MtxBlock");
        record->bones = GLint(index);
        gGL.UniformBlockBinding(program, index, 0);
    }
    else
    {
        record->bones = gGL.GetUniformLocation(program, "bones");
        if (code == TFMethod::kTexture)
        {
            // Uniform1i writes to the current program, hence the switch. The value stays with the
            // program, so setting it once is enough.
            UseProgramCached(program);
            gGL.Uniform1i(record->bones, 0);
        }
    }
    record->vertex = gGL.GetAttribLocation(program, "in_vertex");
    record->normal = gGL.GetAttribLocation(program, "in_normal");
    record->tangent = gGL.GetAttribLocation(program, "in_tangent");
    record->boneIndices = gGL.GetAttribLocation(program, "in_boneIndices");
    record->boneWeights = gGL.GetAttribLocation(program, "in_boneWeights");
    while (gGL.GetError() != GL_NO_ERROR)
    {
    }
    gPrograms[key] = record;
    return record;
}

void TransformFeedbackSkinningInfo::BuildVertexArray()
{
    // The array's attributes point into the source buffer: an ES 3.0 vertex
    // array cannot take client memory, so it waits for the buffer.
    if (m_Program == nullptr || m_SourceBuffer == 0 || m_VertexArray != 0)
        return;
    const GLsizei stride = GLsizei(GetSourceVertexFloats() * 4);
    gGL.GenVertexArrays(1, &m_VertexArray);
    gGL.BindVertexArray(m_VertexArray);
    gGL.BindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    uintptr_t offset = 0;
    // Moves the offset even if the shader has no such attribute, because the bytes are in the
    // buffer either way. Position, normal and tangent sit at 0, 12 and 24.
    auto floats = [&](GLint location, int components)
    {
        if (location >= 0)
        {
            gGL.EnableVertexAttribArray(GLuint(location));
            gGL.VertexAttribPointer(GLuint(location), components, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset));
        }
        offset += size_t(components) * 4;
    };
    floats(m_Program->vertex, 3);
    if (m_ChannelMap & 2)
        floats(m_Program->normal, 3);
    if (m_ChannelMap & 32)
        floats(m_Program->tangent, 4);
    // The influences follow the mesh's own data.
    offset = uintptr_t(m_Stride / 4) * 4;
    // Weights come before indices in an influence: with a stride of 40 bytes and 4 influences they
    // start at 40 and 56.
    if (m_BonesPerVertex != 1)
        floats(m_Program->boneWeights, m_BonesPerVertex);
    if (m_Program->boneIndices >= 0)
    {
        gGL.EnableVertexAttribArray(GLuint(m_Program->boneIndices));
        // The integer call keeps the values as ints; VertexAttribPointer would turn them into
        // floats, which the shader's integer input cannot take.
        gGL.VertexAttribIPointer(GLuint(m_Program->boneIndices), m_BonesPerVertex, GL_INT, stride,
                                 reinterpret_cast<const void*>(offset));
    }
    gGL.BindVertexArray(0);
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::UpdateSourceBones(int boneCount, const Matrix4x4f* matrices)
{
    // Rounds up to a multiple of 8, so meshes with 13 and 16 bones can share one program built for
    // 16.
    const int b = (boneCount + 7) & ~7;
    if (b != m_BoneCount)
    {
        if (m_Method != nullptr && !m_Method->IsSupported(b))
        {
            ARDYN_DELETE(m_Method, kMemGfxDevice);
            m_Method = nullptr;
        }
        // A new count means another program, whose attribute locations may differ, so the array is
        // dropped and built anew below.
        if (m_VertexArray != 0)
            gGL.DeleteVertexArrays(1, &m_VertexArray);
        m_VertexArray = 0;
    }
    m_BoneCount = b;
    if (m_Method == nullptr)
    {
        const GpuCaps& caps = GetGpuCaps();
        // These limits repeat the IsSupported tests and have to change along with them. The
        // texture method is the fallback and gets no test here.
        if (b < (caps.maxVertexUniformComponents / 4 - 10) / 3)
            m_Method = ARDYN_NEW(UniformTFMethod, kMemGfxDevice)();
        else if (caps.useBoneMatricesInUniformBlocks && caps.maxUniformBlockSize / 48 >= b)
            m_Method = ARDYN_NEW(UniformBufferTFMethod, kMemGfxDevice)();
        else
            m_Method = ARDYN_NEW(TextureTFMethod, kMemGfxDevice)();
    }
    float* out = m_Method->BeginUpdate(b * 12);
    if (out != nullptr)
    {
        // Bones added by the rounding are not written, so influences must not refer to them.
        for (int i = 0; i < std::min(b, boneCount); ++i)
        {
            const float* m = matrices[i].GetPtr();
            // Picks the first three rows of a column-major matrix, with the translation m[12],
            // m[13] and m[14] at the row ends. The fourth row is left out because the shader
            // supplies it.
            const float rows[12] = {m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14]};
            std::memcpy(out + i * 12, rows, sizeof(rows));
        }
        m_Method->EndUpdate();
    }
    // Holds on the first update, after a count change, and for as long as the program or the
    // source buffer is missing.
    if (m_VertexArray == 0)
    {
        m_Program = GetProgram();
        BuildVertexArray();
    }
}

void TransformFeedbackSkinningInfo::SkinMesh(bool last)
{
    if (m_TransformFeedback == 0)
        gGL.GenTransformFeedbacks(1, &m_TransformFeedback);
    // Without a program or a vertex array the mesh cannot be skinned here.
    if (m_Program != nullptr && m_VertexArray != 0 && m_DestVBO != nullptr)
    {
        gQueue.insert(Job{m_TransformFeedback, m_Program, this});
        ++gQueueCount;
    }
    // The queue runs even if this mesh was not added, so earlier jobs are not left waiting.
    if (last)
        RunTransformFeedbackSkinningQueue();
}

void RunTransformFeedbackSkinningQueue()
{
    gGL.Enable(GL_RASTERIZER_DISCARD);
    for (const Job& job : gQueue)
    {
        TransformFeedbackSkinningInfo& info = *job.info;
        GLES3VBO* destination = static_cast<GLES3VBO*>(info.GetDestVBO());
        const GLuint buffer = destination->PrepareTransformFeedbackDestination(info.GetVertexCount());
        if (GetGpuCaps().isEmulator)
            gGL.Flush();
        // The feedback object is bound before its buffer because the indexed buffer binding is
        // stored in that object.
        gGL.BindTransformFeedback(GL_TRANSFORM_FEEDBACK, job.transformFeedback);
        gGL.BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffer);
        // Has to come before the method's Bind, since UniformTFMethod writes to whichever program
        // is current.
        UseProgramCached(job.program->program);
        info.m_Method->Bind(job.program->bones);
        gGL.BindVertexArray(info.m_VertexArray);
        // Points capture one vertex per input vertex, in input order, so the destination matches
        // the source vertex for vertex.
        gGL.BeginTransformFeedback(GL_POINTS);
        gGL.DrawArrays(GL_POINTS, 0, info.GetVertexCount());
        gGL.EndTransformFeedback();
        gGL.BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
        info.m_Method->AfterDraw();
        gGL.BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    }
    gQueue.clear();
    gQueueCount = 0;
    gGL.Disable(GL_RASTERIZER_DISCARD);
    gGL.BindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gGL.BindVertexArray(0);
    gGL.BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gGL.BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

void DeleteTransformFeedbackSkinningPrograms()
{
    // Meshes hold plain pointers to these records in m_Program, so no job may run with them after
    // this.
    for (auto& entry : gPrograms)
    {
        gGL.DeleteProgram(entry.second->program);
        gGL.DeleteShader(entry.second->vertexShader);
        ARDYN_DELETE(entry.second, kMemGfxDevice);
    }
    gPrograms.clear();
    if (gFragmentShader != 0)
        gGL.DeleteShader(gFragmentShader);
    gFragmentShader = 0;
}
