#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Shaders/ParserChannelBindings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

// The parse tree of Quorvane shader text: plain records that the conversion
// turns into runtime shaders, and the render state every block inherits from
// the block around it.

// A literal (property -1) or a property reference (value 0). Plain, so the
// parser's value stack can hold it.
struct ParserValue
{
    float val;
    int ref;
};
constexpr ParserValue kParserLiteralZero = {0.0f, -1};

// Four components, or one property for the whole colour.
struct ParserColor
{
    std::string name;
    ParserValue r{0.0f, -1}, g{0.0f, -1}, b{0.0f, -1}, a{0.0f, -1};
    int ref = -1;
};

struct ParserStencilFace
{
    ParserValue pass{0.0f, -1}, fail{0.0f, -1}, zFail{0.0f, -1}, comp{0.0f, -1};
};

// Compare functions: 0 disabled, 1 never ... 8 always; cull 0 off, 1 front,
// 2 back; blend factors and operations, stencil operations and colour masks
// as the scanner gives them.
struct ParserRenderState
{
    ParserValue zTest{0.0f, -1}, zWrite{0.0f, -1}, alphaTest{0.0f, -1}, alphaRef{0.0f, -1},
        shininess{0.0f, -1}, cull{0.0f, -1}, offsetFactor{0.0f, -1}, offsetUnits{0.0f, -1};
    bool lighting = false;
    ParserValue alphaToMask{0.0f, -1};
    ParserValue srcBlend{0.0f, -1}, destBlend{0.0f, -1}, srcBlendAlpha{0.0f, -1}, destBlendAlpha{0.0f, -1};
    ParserValue blendOp{0.0f, -1}, blendOpAlpha{0.0f, -1};
    ParserValue colorMask{0.0f, -1};
    ParserColor color;
    ParserColor diffuse, ambient, specular, emission;
    bool separateSpecular = false;
    ParserStencilFace stencilBoth, stencilFront, stencilBack;
    ParserValue stencilReadMask{0.0f, -1}, stencilWriteMask{0.0f, -1}, stencilRef{0.0f, -1};
    ParserValue fogStart{0.0f, -1}, fogEnd{0.0f, -1}, fogDensity{0.0f, -1};
    ParserColor fogColor;
    // 0 off, 1 linear, 2 exp, 3 exp2, 255 global, -1 the scene's fog.
    int fogMode = -1;
    int gpuProgramID = -1;
    // 1 emission, 2 ambient and diffuse.
    int colorMaterial = 0;
    ParserChannelBindings channels;

    // What Material, Fog and Stencil blocks hand back to their enclosing
    // state.
    void CopyMaterialFrom(const ParserRenderState& other);
    void CopyFogFrom(const ParserRenderState& other);
    void CopyStencilFrom(const ParserRenderState& other);
};

typedef std::map<ShaderTagID, ShaderTagID> ParserTagMap;

namespace Quorvane
{
struct ParserState
{
    // Upper case.
    std::string name;
    ParserRenderState state;
    ParserTagMap tags;
    int lod = 0;
};

enum PassKind
{
    kPassKindNormal = 0,
    kPassKindUse = 1,
    kPassKindGrab = 2
};

struct ParserBasePass
{
    explicit ParserBasePass(PassKind passKind) : kind(passKind) {}
    virtual ~ParserBasePass() {}
    PassKind kind;
};
} // namespace Quorvane

// Combiner word: byte 0 second (or third) operand, byte 1 operation, byte 2
// first operand, byte 3 scale. Operands: 0 previous, 1 texture, 2 constant,
// 3 primary, +4 alpha, +8 one minus.
struct ParserTextureStage
{
    int texture = -1;
    int matrix = -1;
    int colorCombiner = 0x01010000;
    int alphaCombiner = 0x01050004;
    ParserValue constantR{0.0f, -1}, constantG{0.0f, -1}, constantB{0.0f, -1}, constantA{0.0f, -1};
    int constantColorRef = -1;
    bool hasConstantColor = false;
};

struct ParserValueParameter
{
    std::string name;
    // 0 float, 1 int, 2 bool.
    int kind;
    int index;
    int count;
};

struct ParserMatrixParameter
{
    std::string name;
    int index;
    int rows;
};

struct ParserTextureParameter
{
    std::string name;
    int index;
    int dimension;
    int sampler;
};

struct ParserConstantBuffer
{
    std::string name;
    int size;
    std::vector<ParserValueParameter> values;
    std::vector<ParserMatrixParameter> matrices;
};

struct ParserBufferParameter
{
    std::string name;
    int index;
};

struct ParserSubProgram
{
    std::string text;
    ParserChannelBindings channels;
    std::vector<ParserValueParameter> values;
    std::vector<ParserMatrixParameter> matrices;
    std::vector<ParserTextureParameter> textures;
    ShaderKeywordSet keywords;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserBufferParameter> bufferBindings;
    std::vector<ParserBufferParameter> setBuffers;

    // Parameters go to the constant buffer declared last, if any.
    std::vector<ParserValueParameter>& CurrentValues()
    {
        return constantBuffers.empty() ? values : constantBuffers.back().values;
    }
    std::vector<ParserMatrixParameter>& CurrentMatrices()
    {
        return constantBuffers.empty() ? matrices : constantBuffers.back().matrices;
    }
};

struct ParserProgram
{
    ParserProgram() = default;
    ParserProgram(const ParserProgram&) = delete;
    ParserProgram& operator=(const ParserProgram&) = delete;
    ~ParserProgram();
    std::vector<ParserSubProgram*> subPrograms;
};

enum
{
    // Slot 0 stays empty; 1 "vp", 2 "fp", 3 "gp", 4 "hp", 5 "dp".
    kParserProgramSlots = 6
};

namespace Quorvane
{
struct ParserPass : ParserBasePass
{
    explicit ParserPass(const ParserState& state);
    ~ParserPass() override;
    ParserPass(const ParserPass&) = delete;
    ParserPass& operator=(const ParserPass&) = delete;

    ParserState state;
    std::vector<ParserTextureStage> stages;
    ParserProgram* programs[kParserProgramSlots] = {};
};

struct ParserUsePass : ParserBasePass
{
    explicit ParserUsePass(const std::string& passName) : ParserBasePass(kPassKindUse), name(passName) {}
    // "shader/pass" as written.
    std::string name;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kPassKindGrab) {}
    // Upper case.
    std::string name;
    // Empty means "_GrabTexture".
    std::string textureName;
    ParserTagMap tags;
};

struct ParserSubShader
{
    ParserSubShader() = default;
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;
    ~ParserSubShader();
    std::vector<ParserBasePass*> passes;
    ParserTagMap tags;
    int lod = 0;
};
} // namespace Quorvane

struct ParserTextureDefault
{
    std::string matrixName;
    std::string textureName;
    int dimension = 5;
    int texGen = 0;
};

enum ParserPropertyKind
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4
};

enum
{
    kParserPropertyHideInInspector = 1,
    kParserPropertyPerRendererData = 2
};

struct ParserProperty
{
    std::string name;
    std::string description;
    int flags = 0;
    // The bracketed words that set no flag, in order.
    std::vector<std::string> attributes;
    int kind = kParserPropertyFloat;
    // Floats and ranges use defaults[0]; ranges keep their limits too.
    float defaults[4] = {0, 0, 0, 0};
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    ParserTextureDefault texture;
};

// From the bracketed words: "HideInInspector" and "PerRendererData" (any
// case) set flags, the others are kept.
ParserProperty MakeParserProperty(const std::string& name, const std::string& description, int kind,
                                  const std::vector<std::string>& attributes);

namespace Quorvane
{
struct ParserShader
{
    ParserShader() = default;
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;
    ~ParserShader();

    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader*> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
} // namespace Quorvane

void DestroyParserShader(Quorvane::ParserShader* shader);
