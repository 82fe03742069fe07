/*
 * Turns shader source text into the runtime objects that draw with it, for the graphics device in
 * use. BuildRuntimeShader parses the text into a tree, and ConvertParsedShader walks it down
 * through subshaders, passes, program slots and sub-programs, each level handing its new object to
 * the one above. One ShaderParseErrors collects messages on the way, and each pass's property
 * usage record is passed down to its render state, programs and texture stages. A subshader that
 * cannot be built is left out while the others go on.
 */
#include "Runtime/Shaders/ShaderConversion.h"

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserChannelBindings.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/TexEnv.h"

using namespace Quorvane;

namespace
{
// The renderer whose devices run sub-programs of every kind, and that takes
// native shadow sub-programs whatever its capabilities.
const int kRendererTakingEveryProgram = 4;

// Tells whether an ID counts towards property usage: -1 stands for no property, and an ID with
// either of its top two bits set is left out too. So 5 passes, while 0x40000005 does not.
bool IsPlain(int id)
{
    return id != -1 && (uint32_t(id) & 0xC0000000u) == 0;
}

// Adds the bytes only when the ID is new to the record, so two stages with the same 64-byte matrix
// property add 64, not 128.
void Account(GpuProgramParameters::PropertyUsage& usage, int id, int bytes)
{
    if (IsPlain(id) && usage.ids.insert(id).second)
        usage.byteCount += bytes;
}

// The device's record of a parsed stage: texture and matrix properties,
// combiner words and the constant colour (a whole property, or components
// that are literals or properties).
TextureStageCombiners ConvertStage(const ParserTextureStage& parsed,
                                   GpuProgramParameters::PropertyUsage& usage)
{
    TextureStageCombiners stage;
    stage.textureProperty = parsed.texture;
    Account(usage, parsed.texture, 80);
    stage.matrixProperty = parsed.matrix;
    Account(usage, parsed.matrix, 64);
    stage.colorCombiner = uint32_t(parsed.colorCombiner);
    stage.alphaCombiner = uint32_t(parsed.alphaCombiner);
    if (parsed.hasConstantColor)
    {
        stage.colorProperty = parsed.constantColorRef;
        Account(usage, parsed.constantColorRef, 16);
        const ParserValue* components[4] = {&parsed.constantR, &parsed.constantG, &parsed.constantB,
                                            &parsed.constantA};
        // Components are kept only without a whole-colour property; a
        // referenced component's literal is 0.
        for (int i = 0; i < 4 && parsed.constantColorRef == -1; ++i)
        {
            // For example, red given as the literal 0.5 becomes name -1 with value 0.5 and adds no
            // bytes, while green given as property 12 becomes name 12 with value 0 and adds 4.
            stage.color[i].name = components[i]->ref;
            stage.color[i].val = components[i]->ref == -1 ? components[i]->val : 0.0f;
            Account(usage, components[i]->ref, 4);
        }
    }
    return stage;
}

void AddValueParameters(GpuProgramParameters& params, const std::vector<ParserValueParameter>& values,
                        const std::vector<ParserMatrixParameter>& matrices, int cbIndex,
                        GpuProgramParameters::PropertyUsage& usage)
{
    for (const ParserValueParameter& value : values)
        params.AddVectorParam(value.index, value.kind, value.count, value.name.c_str(), cbIndex, &usage);
    for (const ParserMatrixParameter& matrix : matrices)
        params.AddMatrixParam(matrix.index, matrix.name.c_str(), matrix.rows, 4, cbIndex, &usage);
}
} // namespace

// Builds the sub-program from its text, then fills its parameters from the parsed records. One
// that cannot run is still returned, since ConvertParsedProgram decides whether to keep it.
SubProgram* ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderParseErrors& errors,
                                    GpuProgramParameters::PropertyUsage& passProperties)
{
    SubProgram* subProgram = ARDYN_NEW(SubProgram, kMemShader)(parsed.text, &errors);
    ChannelBindings& channels = subProgram->GetChannels();
    // A target map of 0 means no channels are bound after construction, so the parsed bindings are
    // used. If those are empty as well, the vertex channel is bound so that the map does not stay
    // empty.
    if (channels.GetTargetMap() == 0)
    {
        channels = ConvertParserChannelBindings(parsed.channels);
        if (channels.GetTargetMap() == 0)
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    GpuProgramParameters* params = subProgram->GetParams(0);
    AddValueParameters(*params, parsed.values, parsed.matrices, -1, passProperties);
    for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
    {
        const int id = FastPropertyName::IDOf(buffer.name.c_str());
        // Rounds the size up to a multiple of 16: 20 becomes 35 & ~15 = 32, while 16 stays 16.
        const int size = (buffer.size + 15) & ~15;
        // Stays -1 when no binding names this buffer; with several, the first one wins.
        int bindIndex = -1;
        for (const ParserBufferParameter& binding : parsed.bufferBindings)
            if (binding.name == buffer.name)
            {
                bindIndex = binding.index;
                break;
            }
        GetGfxDevice().RegisterConstantBuffer(id, size);
        const int cbIndex = params->AddConstantBuffer(id, size, bindIndex);
        AddValueParameters(*params, buffer.values, buffer.matrices, cbIndex, passProperties);
    }
    params->MakeReady();
    for (const ParserTextureParameter& texture : parsed.textures)
        params->AddTextureParam(texture.index, texture.sampler, texture.name.c_str(), texture.dimension,
                                &passProperties);
    // More textures than the device has units cannot be drawn.
    if (GpuProgram* program = subProgram->GetGpuProgram())
        if (int(params->GetTextureParams().size()) > GetGpuCaps().maxTexUnits)
            program->SetNotSupported();
    for (const ParserBufferParameter& buffer : parsed.setBuffers)
        params->AddBufferParam(buffer.index, buffer.name.c_str(), &passProperties);
    return subProgram;
}

// Sorts the sub-programs meant for this renderer into groups with equal keyword sets, then keeps
// each group's supported ones, or its unsupported ones when it has no others, so no group ends up
// empty.
Program* ConvertParsedProgram(const ParserProgram& parsed, int slot, int gpuProgramID,
                              ShaderParseErrors& errors, GpuProgramParameters::PropertyUsage& passProperties)
{
    static const int kShadowsNative = GetShaderKeywordIndex("SHADOWS_NATIVE");
    GfxDevice& device = GetGfxDevice();
    const int renderer = device.GetRenderer();
    struct Group
    {
        ShaderKeywordSet keywords;
        std::vector<SubProgram*> runnable, others;
    };
    std::vector<Group> groups;
    int collected = 0;
    for (const ParserSubProgram* sub : parsed.subPrograms)
    {
        // Checked on the text alone, so programs for other renderers are never constructed and
        // leave no properties in the usage record.
        if (!IsGpuProgramForRenderer(sub->text.c_str(), renderer))
            continue;
        if (sub->keywords.IsEnabled(kShadowsNative) && renderer != kRendererTakingEveryProgram &&
            !GetGpuCaps().hasNativeShadowMap)
            continue;
        SubProgram* subProgram = ConvertParsedSubProgram(*sub, errors, passProperties);
        Group* group = nullptr;
        // The group is looked up again for each sub-program because push_back may move the groups
        // and invalidate older pointers.
        for (Group& existing : groups)
            if (existing.keywords == sub->keywords)
                group = &existing;
        if (group == nullptr)
        {
            groups.push_back(Group());
            group = &groups.back();
            group->keywords = sub->keywords;
        }
        (subProgram->IsSupported() ? group->runnable : group->others).push_back(subProgram);
        ++collected;
    }
    Program* program = new (ARDYN_MALLOC(kMemShader, sizeof(Program))) Program(collected, slot);
    program->SetGpuProgramID(gpuProgramID);
    for (Group& group : groups)
    {
        // With one supported and two unsupported sub-programs, the two are deleted. With none
        // supported, both unsupported ones are added, and dropped is the empty runnable list.
        std::vector<SubProgram*>& taken = group.runnable.empty() ? group.others : group.runnable;
        std::vector<SubProgram*>& dropped = group.runnable.empty() ? group.runnable : group.others;
        for (SubProgram* subProgram : taken)
            program->AddSubProgram(subProgram, group.keywords.words[0], group.keywords.words[1]);
        for (SubProgram* subProgram : dropped)
            ARDYN_DELETE(subProgram, kMemShader);
    }
    return program;
}

Pass* ConvertParsedPass(const ParserPass& parsed, ShaderParseErrors& errors,
                        dynamic_array<int>& subShaderProperties)
{
    Pass* pass = ARDYN_NEW(Pass, kMemShader)(kPassKindNormal);
    const ParserRenderState& state = parsed.state.state;
    ConvertParsedRenderState(pass->GetState(), state, subShaderProperties, pass->GetPropertyUsage());
    pass->GetChannels() = ConvertParserChannelBindings(state.channels);
    for (const auto& tag : parsed.state.tags)
        pass->GetTags()[tag.first] = tag.second;
    pass->SetName(parsed.state.name);
    for (int slot = 0; slot < kParserProgramSlots; ++slot)
    {
        if (parsed.programs[slot] == nullptr)
            continue;
        Program* program = ConvertParsedProgram(*parsed.programs[slot], slot, state.gpuProgramID, errors,
                                                pass->GetPropertyUsage());
        // SetProgram returns option flags, which are ORed in so that those of earlier slots
        // survive.
        pass->SetOptionFlags(pass->GetOptionFlags() | pass->GetState().SetProgram(slot, program));
        // Gives up the reference ConvertParsedProgram returned for the caller; this has to come
        // after SetProgram has been given the program.
        program->Release();
    }
    for (const ParserTextureStage& parsedStage : parsed.stages)
        pass->GetTextureStages().push_back(ConvertStage(parsedStage, pass->GetPropertyUsage()));
    return pass;
}

Pass* ConvertParsedGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = ARDYN_NEW(Pass, kMemShader)(kPassKindGrab);
    pass->SetName(parsed.name);
    for (const auto& tag : parsed.tags)
        pass->GetTags()[tag.first] = tag.second;
    if (!parsed.textureName.empty())
        pass->SetGrabTextureName(FastPropertyName::IDOf(parsed.textureName.c_str()));
    return pass;
}

// Adds the passes in source order and gives up the whole subshader when a used pass cannot be
// resolved. The kind field selects the static_cast, so it must match the record's real type.
SubShader* ConvertParsedSubShader(const ParserSubShader& parsed, const ShaderLookup& lookup,
                                  ShaderParseErrors& errors)
{
    SubShader* subShader = ARDYN_NEW(SubShader, kMemShader)();
    for (const ParserBasePass* base : parsed.passes)
    {
        if (base->kind == kPassKindGrab)
        {
            subShader->AddPass(ConvertParsedGrabPass(*static_cast<const ParserGrabPass*>(base)));
        }
        else if (base->kind == kPassKindUse)
        {
            const std::string& text = static_cast<const ParserUsePass*>(base)->name;
            // Splits at the last slash because shader names may contain slashes themselves:
            // "Custom/Glow/BASE" gives shader "Custom/Glow" and pass "BASE". A slash at position 0
            // would leave an empty shader name, so it is refused.
            const size_t slash = text.rfind('/');
            if (slash == std::string::npos || slash == 0)
            {
                AddShaderParseError(
                    errors, "UsePass: unable to separate shader/passname part in '" + text + "'", -1, false);
                ARDYN_DELETE(subShader, kMemShader);
                return nullptr;
            }
            RuntimeShader* used = lookup ? lookup(text.substr(0, slash)) : nullptr;
            dynamic_array<Pass*> found(kMemTempAlloc);
            if (used != nullptr && used->GetSubShaderCount() > 0)
                used->GetSubShader(0).FindPassesByName(text.substr(slash + 1), found);
            // An absent lookup, an unknown shader, one without subshaders and a pass name not
            // found in its first subshader all end here. No message is added.
            if (found.size() == 0)
            {
                ARDYN_DELETE(subShader, kMemShader);
                return nullptr;
            }
            for (Pass* pass : found)
                subShader->AddPass(pass);
        }
        else
        {
            subShader->AddPass(ConvertParsedPass(*static_cast<const ParserPass*>(base), errors,
                                                 subShader->GetPropertyList()));
        }
    }
    for (const auto& tag : parsed.tags)
        subShader->GetTags()[tag.first] = tag.second;
    subShader->SetLOD(parsed.lod);
    return subShader;
}

RuntimeShader* ConvertParsedShader(const ParserShader& tree, const ShaderLookup& lookup,
                                   ShaderParseErrors& errors)
{
    RuntimeShader* shader = ARDYN_NEW(RuntimeShader, kMemShader)();
    // A shader that names itself as fallback would only find itself again, so it gets a warning
    // and its fallback name is not set.
    if (tree.fallbackName.empty() || tree.fallbackName != tree.name)
        shader->GetFallbackName() = tree.fallbackName;
    else
        AddShaderParseError(errors, "can't fallback to the same shader name '" + tree.fallbackName + "'", 0,
                            true);
    shader->GetCustomEditorName() = tree.customEditorName;
    shader->GetDependencies() = tree.dependencies;

    PropertySheet& sheet = shader->GetDefaultSheet();
    for (const ParserProperty& property : tree.properties)
    {
        const FastPropertyName name(property.name.c_str());
        const Vector4f value(property.defaults[0], property.defaults[1], property.defaults[2],
                             property.defaults[3]);
        switch (property.kind)
        {
        case kParserPropertyColor:
            sheet.AddColorProperty(name);
            sheet.SetVector(name, value);
            break;
        case kParserPropertyVector:
            sheet.SetVector(name, value);
            break;
        case kParserPropertyFloat:
        case kParserPropertyRange:
            sheet.SetFloat(name, property.defaults[0]);
            break;
        case kParserPropertyTexture:
            sheet.InsertTexEnv(name, ARDYN_NEW(TexEnv, kMemShader)(property.texture.textureName.c_str(),
                                                                   property.texture.matrixName.c_str(),
                                                                   property.texture.dimension,
                                                                   property.texture.texGen));
            break;
        default:
            break;
        }
    }
    for (const ParserSubShader* parsed : tree.subShaders)
        if (SubShader* subShader = ConvertParsedSubShader(*parsed, lookup, errors))
            shader->AddSubShader(subShader);
    // Needs the fallback name set above and follows the shader's own subshaders; pruning comes
    // last, after both have been added.
    shader->AddFallbackSubShaders(lookup);
    shader->CheckDependenciesAndPrune(lookup);
    return shader;
}

// Clears old messages, parses, converts and checks that a subshader is left. outTree is
// overwritten without being freed, so the caller must deal with an earlier tree first, and must
// destroy the new one even when null is returned.
RuntimeShader* BuildRuntimeShader(const char* text, size_t length, const ShaderLookup& lookup,
                                  ParserShader*& outTree, ShaderParseErrors& errors, int rendererType)
{
    RemoveTransientParseErrors(errors);
    outTree = ParseShaderSource(text, length, rendererType, errors);
    // Errors marked to keep survive the clearing above and also stop the conversion here, whereas
    // warnings do not.
    if (outTree == nullptr || HasShaderParseErrors(errors))
        return nullptr;
    // Errors added during conversion are not tested again: a malformed UsePass leaves its error in
    // the list, but the shader is still returned when another subshader remains.
    RuntimeShader* shader = ConvertParsedShader(*outTree, lookup, errors);
    // With fallback off an empty form comes back: its asset reports that it
    // has no subshaders instead of looking for another shader.
    if (shader->GetSubShaderCount() > 0 || outTree->fallbackOff)
        return shader;
    AddShaderParseError(errors, "No subshaders can run on this graphics card", -1, true);
    ARDYN_DELETE(shader, kMemShader);
    return nullptr;
}
