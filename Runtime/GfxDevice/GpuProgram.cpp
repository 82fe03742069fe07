/*
 * Picks the way to build a program from the prefix of its source, and keeps a program's parameter
 * set together with the code that looks up the values. The Add methods record parameters and mark
 * the set changed; MakeReady then sorts the lists and builds the name index that FindParam reads.
 * WriteValues packs the current values into a byte buffer: loose values, constant buffers,
 * textures, then buffers, so a reader has to walk the same lists in the same order. GLSL sources
 * go to an installed factory, which reports through an output object that owns what it creates.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// While this is null, GLSL sources yield no program, and no error entry is made for them.
GlslProgramFactory gGlslFactory = nullptr;

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Sources of other platforms and languages: never a program here.
const char* const kForeignPrefixes[] = {
    "vs_1_1",         "vs_2_0",     "vs_3_0",     "ps_2_0",  "ps_3_0",  "vs_4_0_level_9",
    "ps_4_0_level_9", "vs_dx11",    "vs_4_0",     "vs_5_0",  "ps_dx11", "ps_4_0",
    "ps_5_0",         "gs_4_0",     "gs_5_0",     "hs_5_0",  "ds_5_0",  "vs_360",
    "ps_360",         "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2",
    "sce_fp_psp2",    "sce_vs",     "sce_ps",     "sce_hs",  "sce_ds",  "sce_gs"};

bool IsARBOrDesktopGLSL(const char* source)
{
    return StartsWith(source, "!!ARBvp1.0") || StartsWith(source, "3.0-!!ARBvp1.0") ||
           StartsWith(source, "!!ARBfp1.0") || StartsWith(source, "3.0-!!ARBfp1.0") ||
           StartsWith(source, "!!GLSL");
}

bool IsForeign(const char* source)
{
    for (const char* prefix : kForeignPrefixes)
        if (StartsWith(source, prefix))
            return true;
    return false;
}
} // namespace

int FindPropertyValue(int propertyID, const ShaderPropertySource* sheet, float* out, int maxCount)
{
    // The masked bits tell which kind of built-in the id names, and the remaining bits are the
    // index within that kind. Ids that are neither vector nor matrix built-ins are looked up in
    // the sheet.
    const int index = propertyID & ~kShaderPropBuiltinMask;
    const BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    switch (propertyID & kShaderPropBuiltinMask)
    {
    case kShaderPropBuiltinVector:
    {
        const int count = std::min(4, maxCount);
        std::memcpy(out, &builtins.GetVectorParam(index), count * sizeof(float));
        return count;
    }
    case kShaderPropBuiltinMatrix:
    {
        const int count = std::min(16, maxCount);
        std::memcpy(out, builtins.GetMatrixParam(index).GetPtr(), count * sizeof(float));
        return count;
    }
    default:
        break;
    }
    if (sheet != nullptr)
        if (int count = sheet->GetFloats(propertyID, out, maxCount))
            return count;
    // A missing property clears at most four floats. A caller that asked for 16 finds the other
    // twelve untouched and has to go by the returned 0.
    std::fill(out, out + std::min(4, maxCount), 0.0f);
    return 0;
}

void GpuProgramParameters::AddUsage(int propertyID, int bytes, PropertyUsage* usage)
{
    // The insert comes last, so ids outside the range are never recorded, and it succeeds only for
    // a new id. A property that several programs add to one usage record therefore counts its
    // bytes once.
    if (usage != nullptr && propertyID >= 0 && propertyID < kShaderPropBuiltinVector &&
        usage->ids.insert(propertyID).second)
        usage->byteCount += bytes;
}

std::vector<GpuProgramParameters::ValueParameter>& GpuProgramParameters::ListFor(int cbIndex)
{
    // A negative index means the parameter lies outside any constant buffer; other values must
    // come from AddConstantBuffer on this object. Use the reference at once, since adding another
    // buffer can move the lists.
    return cbIndex >= 0 ? m_ConstantBuffers[cbIndex].m_ValueParams : m_ValueParams;
}

void GpuProgramParameters::AddVectorParam(int index, int type, int dimension, const char* name, int cbIndex,
                                          PropertyUsage* usage)
{
    int builtin = 0;
    // A per-object built-in goes into its own slot and not into the lists, so WriteValues does not
    // emit it, it adds nothing to the size and the name index stays valid.
    if (FindBuiltinPerObjectVector(name, builtin))
    {
        m_BuiltinVectorParam.m_Index = index;
        m_BuiltinVectorParam.m_RowCount = 1;
        m_BuiltinVectorParam.m_ColCount = int16_t(dimension);
        m_BuiltinVectorParam.m_CBIndex = cbIndex;
        return;
    }
    const int id = GetShaderPropertyID(name);
    ListFor(cbIndex).push_back({id, index, 1, type, 1, uint8_t(dimension)});
    // Four floats whatever the dimension, matching the single-vector branch of WriteValues.
    m_ValuesSize += 16;
    m_Status = kChanged;
    AddUsage(id, 16, usage);
}

void GpuProgramParameters::AddMatrixParam(int index, const char* name, int rowCount, int colCount,
                                          int cbIndex, PropertyUsage* usage)
{
    int builtin = 0;
    if (FindBuiltinPerObjectMatrix(name, builtin))
    {
        BuiltinSlot& slot = m_BuiltinMatrixParams[builtin];
        slot.m_Index = index;
        slot.m_RowCount = int16_t(rowCount);
        slot.m_ColCount = int16_t(colCount);
        slot.m_CBIndex = cbIndex;
        return;
    }
    const int id = GetShaderPropertyID(name);
    ListFor(cbIndex).push_back({id, index, 1, 0, uint8_t(rowCount), uint8_t(colCount)});
    // Room for a 4-byte count and sixteen floats, 4 + 16 * 4, as WriteValues lays a matrix out.
    m_ValuesSize += 68;
    m_Status = kChanged;
    AddUsage(id, 68, usage);
}

void GpuProgramParameters::AddTextureParam(int index, int samplerIndex, const char* name, int dimension,
                                           PropertyUsage* usage)
{
    const int id = GetShaderPropertyID(name);
    m_TextureParams.push_back({id, index, samplerIndex, dimension});
    m_ValuesSize += int(sizeof(TextureBinding));
    m_Status = kChanged;
    AddUsage(id, int(sizeof(TextureBinding)), usage);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, PropertyUsage* usage)
{
    const int id = GetShaderPropertyID(name);
    m_BufferParams.push_back({id, index});
    m_ValuesSize += 4;
    m_Status = kChanged;
    AddUsage(id, 4, usage);
}

int GpuProgramParameters::AddConstantBuffer(int name, int size, int bindIndex)
{
    m_ConstantBuffers.push_back({name, {}, size, bindIndex});
    m_Status = kChanged;
    // The index serves as cbIndex for the Add methods. It stays valid because buffers are only
    // appended, and MakeReady sorts within a buffer but does not reorder the buffers.
    return int(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameters::MakeReady()
{
    if (m_Status == kReady)
        return;
    auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.m_Name < b.m_Name; };
    m_NamedParams.clear();
    // Sorting has to come before indexing, because each index entry stores a position in the
    // sorted list. Parameters with equal names keep the order in which they were added.
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_NamedParams.push_back({m_ValueParams[i].m_Name, uint16_t(i), -1});
    for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb)
    {
        std::vector<ValueParameter>& params = m_ConstantBuffers[cb].m_ValueParams;
        std::stable_sort(params.begin(), params.end(), byName);
        for (size_t i = 0; i < params.size(); ++i)
            m_NamedParams.push_back({params[i].m_Name, uint16_t(i), int16_t(cb)});
    }
    // Being stable, this sort leaves a loose parameter ahead of one with the same name in a
    // constant buffer, and lower buffers ahead of higher ones; FindParam returns the first.
    std::stable_sort(m_NamedParams.begin(), m_NamedParams.end(),
                     [](const NameIndex& a, const NameIndex& b) { return a.m_Name < b.m_Name; });
    m_Status = kReady;
}

// Sees only what the last MakeReady indexed, so parameters added since are not found. The pointer
// holds until the lists change again. On success outCBIndex receives -1 for a loose parameter; on
// failure it is left as it was.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(int propertyID,
                                                                            int* outCBIndex) const
{
    for (const NameIndex& entry : m_NamedParams)
    {
        if (entry.m_Name != propertyID)
            continue;
        if (outCBIndex != nullptr)
            *outCBIndex = entry.m_CBIndex;
        return entry.m_CBIndex < 0 ? &m_ValueParams[entry.m_Index]
                                   : &m_ConstantBuffers[entry.m_CBIndex].m_ValueParams[entry.m_Index];
    }
    return nullptr;
}

const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int propertyID,
                                                                                     int dimension) const
{
    // Both name and dimension must match, so a 2D parameter is not returned for a cube request.
    // The list is read directly and needs no MakeReady.
    for (const TextureParameter& param : m_TextureParams)
        if (param.m_Name == propertyID && param.m_Dim == dimension)
            return &param;
    return nullptr;
}

// The caller provides enough room, as no bound is checked here. The result points just past the
// last byte kept, which can fall short of m_ValuesSize because a matrix keeps only the floats that
// were found.
uint8_t* GpuProgramParameters::WriteValues(const ShaderPropertySource* sheet, uint8_t* buffer)
{
    MakeReady();
    auto writeParams = [&](const std::vector<ValueParameter>& params)
    {
        for (const ValueParameter& param : params)
        {
            if (param.m_RowCount == 1 && param.m_ArraySize == 1)
            {
                float values[4] = {0, 0, 0, 0};
                FindPropertyValue(param.m_Name, sheet, values, 4);
                // The source may deliver four floats for a scalar; clearing the last three keeps
                // unrelated components out of the data.
                if (param.m_ColCount == 1)
                    values[1] = values[2] = values[3] = 0.0f;
                std::memcpy(buffer, values, 16);
                buffer += 16;
            }
            else
            {
                // Even a 3 by 3 matrix asks for 16 floats, not 9, so that much room must follow
                // the count. Only the floats reported are kept: a missing property stores a count
                // of 0, and the next entry starts right after it, over the zeros just written.
                const int request = std::max(16, param.m_RowCount * param.m_ColCount * param.m_ArraySize);
                float* floats = reinterpret_cast<float*>(buffer + 4);
                const int count = FindPropertyValue(param.m_Name, sheet, floats, request);
                std::memcpy(buffer, &count, 4);
                buffer += 4 + count * sizeof(float);
            }
        }
    };
    writeParams(m_ValueParams);
    for (const ConstantBuffer& cb : m_ConstantBuffers)
        writeParams(cb.m_ValueParams);
    for (const TextureParameter& param : m_TextureParams)
    {
        // The binding is filled with an identity matrix and the parameter's dimension first, so a
        // null sheet still produces a full-sized entry and the ones behind it keep their places.
        TextureBinding binding;
        binding.matrix.SetIdentity();
        binding.flags = uint16_t(param.m_Dim | 0x100);
        if (sheet != nullptr)
            sheet->GetTexture(param.m_Name, binding);
        std::memcpy(buffer, &binding, sizeof(binding));
        buffer += sizeof(binding);
    }
    for (const BufferParameter& param : m_BufferParams)
    {
        int value = sheet != nullptr ? sheet->GetBuffer(param.m_Name) : 0;
        std::memcpy(buffer, &value, 4);
        buffer += 4;
    }
    return buffer;
}

// The output owns all three objects, so references obtained from the Create methods must not be
// used after it is gone.
GpuProgramCreateOutput::~GpuProgramCreateOutput()
{
    ARDYN_DELETE(m_Params, kMemShader);
    ARDYN_DELETE(m_Errors, kMemShader);
    ARDYN_DELETE(m_Channels, kMemShader);
}

GpuProgramParameters& GpuProgramCreateOutput::CreateParams()
{
    // Made on the first call and returned again afterwards, so several steps can add to the same
    // set; a null member means nothing asked for it.
    if (m_Params == nullptr)
        m_Params = ARDYN_NEW(GpuProgramParameters, kMemShader)();
    return *m_Params;
}

ChannelBindings& GpuProgramCreateOutput::CreateChannels()
{
    if (m_Channels == nullptr)
        m_Channels = ARDYN_NEW(ChannelBindings, kMemShader)();
    return *m_Channels;
}

std::vector<ShaderError>& GpuProgramCreateOutput::CreateErrors()
{
    if (m_Errors == nullptr)
        m_Errors = ARDYN_NEW(std::vector<ShaderError>, kMemShader)();
    return *m_Errors;
}

bool IsGpuProgramForRenderer(const char* source, int renderer)
{
    if (renderer == 4)
        return true;
    if (IsARBOrDesktopGLSL(source))
        return false;
    // The longer prefix has to be tested first: "!!GLES3" also begins with "!!GLES", and in the
    // other order such a source would be accepted for OpenGL ES 2.0 and refused for 3.0.
    if (StartsWith(source, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES30;
    if (StartsWith(source, "!!GLES"))
        return renderer == kGfxRendererOpenGLES20 || renderer == 10;
    if (StartsWith(source, "!!ATIfs1.0"))
    {
        PrintToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return false;
    }
    // Text with no known prefix passes, and so does "!!error"; CreateGpuProgramFromSource later
    // reports it and returns null.
    return !IsForeign(source);
}

void SetGlslProgramFactory(GlslProgramFactory factory)
{
    gGlslFactory = factory;
}

GpuProgram* CreateGpuProgramFromSource(const std::string& source, int renderer,
                                       GpuProgramCreateOutput& output)
{
    const char* text = source.c_str();
    if (IsARBOrDesktopGLSL(text))
        return nullptr;
    // The factory gets the text without its prefix, seven characters here and six for "!!GLES". A
    // renderer that does not fit gives null without an error entry, so null alone does not mean
    // the source was bad.
    if (StartsWith(text, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES30 && gGlslFactory != nullptr
                   ? gGlslFactory(source.substr(7), output)
                   : nullptr;
    if (StartsWith(text, "!!GLES"))
        return (renderer == kGfxRendererOpenGLES20 || renderer == 10) && gGlslFactory != nullptr
                   ? gGlslFactory(source.substr(6), output)
                   : nullptr;
    if (StartsWith(text, "!!ATIfs1.0"))
    {
        PrintToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return nullptr;
    }
    if (IsForeign(text))
        return nullptr;
    // The whole text must equal the marker. This case is only printed to the console, whereas
    // unrecognized text also leaves an entry in the output's error list.
    if (source == "!!error")
    {
        PrintToConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    // With at most ten characters of source quoted, the longer message takes 29 + 10 + 4
    // characters and a terminator, 44 bytes of the 64.
    char message[64];
    if (source.empty())
        std::snprintf(message, sizeof(message), "Empty program string");
    else
        std::snprintf(message, sizeof(message), "Unrecognized program string: %s ...",
                      source.substr(0, 10).c_str());
    output.CreateErrors().push_back({message, -1, false});
    return nullptr;
}
