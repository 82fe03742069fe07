/*
 * Hands a nested block's render state back to the state around it, sorts a property's bracketed
 * words into flags and attributes, and tears the parse tree down. Ownership runs downward through
 * raw pointers: a shader deletes its subshaders, a subshader its passes, a pass its programs and a
 * program its sub-programs. Deleting the root through DestroyParserShader therefore frees the
 * whole tree, and a node must not hang in two places.
 */
#include "Runtime/Shaders/ParserRecords.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"

void ParserRenderState::CopyMaterialFrom(const ParserRenderState& other)
{
    // The whole group is overwritten, set or not, so the nested state has to start as a copy of
    // the enclosing one to keep inherited values.
    shininess = other.shininess;
    diffuse = other.diffuse;
    ambient = other.ambient;
    specular = other.specular;
    emission = other.emission;
}

void ParserRenderState::CopyFogFrom(const ParserRenderState& other)
{
    fogStart = other.fogStart;
    fogEnd = other.fogEnd;
    fogDensity = other.fogDensity;
    fogColor = other.fogColor;
    fogMode = other.fogMode;
}

void ParserRenderState::CopyStencilFrom(const ParserRenderState& other)
{
    stencilBoth = other.stencilBoth;
    stencilFront = other.stencilFront;
    stencilBack = other.stencilBack;
    stencilReadMask = other.stencilReadMask;
    stencilWriteMask = other.stencilWriteMask;
    stencilRef = other.stencilRef;
}

ParserProgram::~ParserProgram()
{
    for (ParserSubProgram* subProgram : subPrograms)
        ARDYN_DELETE(subProgram, kMemShader);
}

ParserProperty MakeParserProperty(const std::string& name, const std::string& description, int kind,
                                  const std::vector<std::string>& attributes)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.kind = kind;
    // The words "hideininspector" and "Toggle" give flags 1 and attributes {"Toggle"}. Repeating a
    // flag word changes nothing, while other repeated words are all kept.
    for (const std::string& word : attributes)
    {
        if (CompareIgnoreCase(word.c_str(), "HideInInspector") == 0)
            property.flags |= kParserPropertyHideInInspector;
        else if (CompareIgnoreCase(word.c_str(), "PerRendererData") == 0)
            property.flags |= kParserPropertyPerRendererData;
        else
            property.attributes.push_back(word);
    }
    return property;
}

namespace Quorvane
{
ParserPass::ParserPass(const ParserState& parsedState) : ParserBasePass(kPassKindNormal), state(parsedState)
{
}

ParserPass::~ParserPass()
{
    for (ParserProgram* program : programs)
        ARDYN_DELETE(program, kMemShader);
}

ParserSubShader::~ParserSubShader()
{
    // The elements are base pointers; the virtual destructor of ParserBasePass is what lets a
    // normal pass free its programs here.
    for (ParserBasePass* pass : passes)
        ARDYN_DELETE(pass, kMemShader);
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* subShader : subShaders)
        ARDYN_DELETE(subShader, kMemShader);
}
} // namespace Quorvane

void DestroyParserShader(Quorvane::ParserShader* shader)
{
    ARDYN_DELETE(shader, kMemShader);
}
