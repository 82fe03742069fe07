%{
// The grammar of Quorvane shader text. Category, SubShader, Pass and the
// Material, Fog and Stencil blocks start from a copy of the state around
// them, so state commands reach everything parsed later in the same block.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/ShaderTags.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
%}

%code requires {
#include "Runtime/Shaders/ParserRecords.h"
struct ParserVector4
{
    float v[4];
};
}

%code {
namespace
{
int qvlex()
{
    return ScanShaderToken();
}

void qverror(const char* message)
{
    ReportParseError(message);
}

Quorvane::ParserGlobals& G()
{
    return Quorvane::GetParserGlobals();
}

ParserRenderState& Top()
{
    return TopParserState().state;
}

std::string Upper(const char* text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

int PropertyID(const char* name)
{
    return FastPropertyName::IDOf(name);
}

ParserValue Literal(float value)
{
    return ParserValue{value, -1};
}

// TAGS blocks never override a key the enclosing block already set.
void MergeTags(ParserTagMap& destination, const ParserTagMap& source)
{
    for (const auto& tag : source)
        destination.insert(tag);
}

ParserColor* NewColor()
{
    return ARDYN_NEW(ParserColor, kMemShader)();
}

template <class T> void Delete(T* record)
{
    ARDYN_DELETE(record, kMemShader);
}

void DeletePasses(std::vector<Quorvane::ParserBasePass*>* passes)
{
    if (passes == nullptr)
        return;
    for (Quorvane::ParserBasePass* pass : *passes)
        Delete(pass);
    Delete(passes);
}

int ProgramSlot(const char* kind)
{
    static const char* const kKinds[kParserProgramSlots] = {"", "vp", "fp", "gp", "hp", "dp"};
    for (int slot = 1; slot < kParserProgramSlots; ++slot)
        if (std::strcmp(kind, kKinds[slot]) == 0)
            return slot;
    return -1;
}

void AddError(const std::string& message)
{
    if (G().errors != nullptr)
        AddShaderParseError(*G().errors, message, GetShaderScanLine(), false);
}

void SetProgram(const char* kind, ParserProgram* program)
{
    const int slot = ProgramSlot(kind);
    if (slot < 0)
    {
        AddError("Shader program had errors");
        Delete(program);
        return;
    }
    if (G().pendingPrograms[slot] != nullptr)
    {
        AddError(FormatString("Shader program of type '%s' already exists", kind));
        Delete(G().pendingPrograms[slot]);
    }
    G().pendingPrograms[slot] = program;
}

void ClearPendingPrograms()
{
    for (ParserProgram*& program : G().pendingPrograms)
    {
        Delete(program);
        program = nullptr;
    }
}

ParserProperty* NewProperty(std::vector<std::string>* attributes, const char* name, const char* description,
                            int kind)
{
    ParserProperty* property =
        ARDYN_NEW(ParserProperty, kMemShader)(MakeParserProperty(name, description, kind, *attributes));
    Delete(attributes);
    return property;
}

void AppendProperty(std::vector<ParserProperty>* list, ParserProperty* property)
{
    list->push_back(std::move(*property));
    Delete(property);
}

int Combiner(int first, int operation, int second, int scale)
{
    return (scale << 24) | (first << 16) | (operation << 8) | second;
}

void AddValue(ParserSubProgram* subProgram, int kind, float index, const char* name, float count)
{
    if (subProgram != nullptr)
        subProgram->CurrentValues().push_back({name, kind, int(index), int(count)});
}

void AddMatrix(ParserSubProgram* subProgram, float index, const char* name, float rows)
{
    if (subProgram != nullptr)
        subProgram->CurrentMatrices().push_back({name, int(index), int(rows)});
}

void AddTexture(ParserSubProgram* subProgram, int index, const char* name, int dimension, int sampler)
{
    if (subProgram != nullptr)
        subProgram->textures.push_back({name, index, dimension, sampler});
}
} // namespace

int ParseShaderText()
{
    return qvparse();
}
}

%define api.prefix {qv}
%define api.token.prefix {TOK_}

%union {
    int intValue;
    float floatValue;
    char* stringValue;
    ParserValue value;
    ParserVector4 vector4;
    ParserColor* color;
    std::vector<std::string>* strings;
    std::vector<ParserProperty>* properties;
    ParserTextureDefault* textureDefault;
    ParserTagMap* tags;
    Quorvane::ParserSubShader* subShader;
    Quorvane::ParserBasePass* pass;
    Quorvane::ParserGrabPass* grabPass;
    std::vector<Quorvane::ParserBasePass*>* passes;
    std::vector<ParserTextureStage>* stages;
    ParserTextureStage* stage;
    ParserProgram* program;
    ParserSubProgram* subProgram;
    ParserChannelBindings* bindings;
}

%token SHADER 258 PASS 259 USEPASS 260 GRABPASS 261 MATRIX 262 ZTEST 263 ALPHATEST 264 CULL 265
%token BLEND 266 BLENDOP 267 COLORMASK 268 SEPARATESPECULAR 269 COMBINE 270 ONE 271 LERP 272 DOT3 273
%token DOT3RGBA 274 SETTEXTURE 275 SUBSHADER 276 TEXGEN 277 LIGHTMAPMODE 278 COLOR 279 CONSTANTCOLOR 280
%token LIGHTING 281 ALPHATOMASK 282 MATERIAL 283 AMBIENT 284 DIFFUSE 285 SPECULAR 286 EMISSION 287
%token SHININESS 288 PROPERTIES 289 FLOAT 290 RANGE 291 VECTOR 292 COLORMATERIAL 293 ZWRITE 294 QUAD 295
%token DOUBLE 296 BINDCHANNELS 297 BIND 298 TAGS 299 FOG 300 OFFSET 301 NAME 302 KEYWORDS 303 PROGRAM 304
%token CATEGORY 305 FALLBACK 306 DEPENDENCY 307 LOD 308 SUBPROGRAM 309 CUSTOMEDITOR 310 GPUPROGRAMID 311
%token CONSTBUFFER 312 BINDCB 313 SETBUFFER 314 VECTORINT 315 SCALARINT 316 VECTORBOOL 317 SCALARBOOL 318
%token DENSITY 319 MODE 320 ON 321 OFF 322 STENCIL 323 REF 324 READMASK 325 WRITEMASK 326 COMP 327
%token STENCILPASS 328 FAIL 329 ZFAIL 330 COMPFRONT 331 PASSFRONT 332 FAILFRONT 333 ZFAILFRONT 334
%token COMPBACK 335 PASSBACK 336 FAILBACK 337 ZFAILBACK 338
%token <stringValue> IDENTIFIER 339 STRING 340 PROPERTYREF 341
%token <floatValue> NUMBER 342
%token <intValue> CULLMODE 343 BLENDFACTOR 344 BLENDOPERATION 345 COMPAREFUNCTION 346 TEXGENMODE 347
%token <intValue> COLORMASKBITS 348 CHANNELNAME 349 FOGMODE 350 COMBINERSOURCE 351 TEXTUREDIMENSION 352
%token <intValue> COLORMATERIALMODE 353 STENCILOPERATION 354

%type <properties> PropertiesBlock PropertyList
%type <strings> Attributes KeywordList
%type <textureDefault> TextureOptions
%type <vector4> VectorDefault
%type <tags> TagList
%type <subShader> SubShader
%type <pass> PassItem
%type <grabPass> GrabPassBody
%type <passes> PassList
%type <stages> TextureStages
%type <stage> StageCommands
%type <intValue> Combiner Operand Operator Scale
%type <program> SubProgramList
%type <subProgram> SubProgramBody
%type <bindings> BindList
%type <value> Value SwitchValue Switch CompareValue StencilOpValue CullValue BlendFactorValue BlendOpValue ColorMaskValue
%type <color> ColorValue

%destructor { Delete($$); } <color> <strings> <textureDefault> <tags> <subShader> <pass> <grabPass> <stage>
%destructor { Delete($$); } <program> <subProgram> <bindings>
%destructor { Delete($$); } <properties> <stages>
%destructor { DeletePasses($$); } <passes>

%%

Shader
    : SHADER STRING
        {
            G().currentShaderName = $2;
            G().shader->name = $2;
        }
      '{' PropertiesBlock
        {
            if ($5 != nullptr)
            {
                G().shader->properties = std::move(*$5);
                Delete($5);
                // The symbol stays on the stack until the rule ends; an
                // error before then must not free the list again.
                $5 = nullptr;
            }
        }
      ShaderItems '}'
    ;

ShaderItems
    : %empty
    | ShaderItems Category
    | ShaderItems SubShader
        {
            if ($2 != nullptr)
                G().shader->subShaders.push_back($2);
        }
    | ShaderItems FallbackItem
    | ShaderItems CUSTOMEDITOR STRING { G().shader->customEditorName = $3; }
    ;

Category
    : CATEGORY '{' { PushParserState(); } StateCommands ShaderItems '}' { PopParserState(); }
    ;

SubShader
    : SUBSHADER '{' { PushParserState(); } PassList '}'
        {
            $$ = ARDYN_NEW(Quorvane::ParserSubShader, kMemShader)();
            $$->tags = TopParserState().tags;
            $$->lod = TopParserState().lod;
            $$->passes = std::move(*$4);
            Delete($4);
            PopParserState();
        }
    ;

FallbackItem
    : FALLBACK STRING { G().shader->fallbackName = $2; }
    | FALLBACK STRING ',' NUMBER { G().shader->fallbackName = $2; }
    | FALLBACK OFF { G().shader->fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { G().shader->dependencies.emplace_back($2, $4); }
    ;

PassList
    : StateCommands PassItem
        {
            $$ = ARDYN_NEW(std::vector<Quorvane::ParserBasePass*>, kMemShader)();
            $$->push_back($2);
        }
    | PassList StateCommands PassItem { $$ = $1; $$->push_back($3); }
    ;

PassItem
    : PASS '{'
        {
            PushParserState();
            ClearPendingPrograms();
        }
      StateCommands TextureStages '}'
        {
            Quorvane::ParserPass* pass = ARDYN_NEW(Quorvane::ParserPass, kMemShader)(TopParserState());
            for (int slot = 0; slot < kParserProgramSlots; ++slot)
            {
                pass->programs[slot] = G().pendingPrograms[slot];
                G().pendingPrograms[slot] = nullptr;
            }
            pass->stages = std::move(*$5);
            Delete($5);
            PopParserState();
            $$ = pass;
        }
    | GRABPASS '{' GrabPassBody '}' { $$ = $3; }
    | USEPASS STRING { $$ = ARDYN_NEW(Quorvane::ParserUsePass, kMemShader)($2); }
    ;

GrabPassBody
    : %empty { $$ = ARDYN_NEW(Quorvane::ParserGrabPass, kMemShader)(); }
    | GrabPassBody TAGS '{' TagList '}' { $$ = $1; MergeTags($$->tags, *$4); Delete($4); }
    | GrabPassBody NAME STRING { $$ = $1; $$->name = Upper($3); }
    | GrabPassBody STRING { $$ = $1; $$->textureName = $2; }
    ;

PropertiesBlock
    : %empty { $$ = nullptr; }
    | PROPERTIES '{' PropertyList '}' { $$ = $3; }
    ;

PropertyList
    : %empty { $$ = ARDYN_NEW(std::vector<ParserProperty>, kMemShader)(); }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' COLOR ')' '=' VectorDefault
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyColor);
            std::memcpy(property->defaults, $10.v, sizeof(property->defaults));
            AppendProperty($1, property);
            $$ = $1;
        }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' FLOAT ')' '=' VectorDefault
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyVector);
            std::memcpy(property->defaults, $10.v, sizeof(property->defaults));
            AppendProperty($1, property);
            $$ = $1;
        }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' VECTOR ')' '=' VectorDefault
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyVector);
            std::memcpy(property->defaults, $10.v, sizeof(property->defaults));
            AppendProperty($1, property);
            $$ = $1;
        }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyFloat);
            property->defaults[0] = $10;
            AppendProperty($1, property);
            $$ = $1;
        }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyRange);
            property->rangeMin = $9;
            property->rangeMax = $11;
            property->defaults[0] = $15;
            AppendProperty($1, property);
            $$ = $1;
        }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' TEXTUREDIMENSION ')' '=' STRING
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyTexture);
            property->texture.textureName = $10;
            property->texture.dimension = $7;
            AppendProperty($1, property);
            $$ = $1;
        }
    | PropertyList Attributes IDENTIFIER '(' STRING ',' TEXTUREDIMENSION ')' '=' STRING '{' TextureOptions '}'
        {
            ParserProperty* property = NewProperty($2, $3, $5, kParserPropertyTexture);
            property->texture = *$12;
            Delete($12);
            property->texture.textureName = $10;
            property->texture.dimension = $7;
            AppendProperty($1, property);
            $$ = $1;
        }
    ;

Attributes
    : %empty { $$ = ARDYN_NEW(std::vector<std::string>, kMemShader)(); }
    | Attributes PROPERTYREF { $$ = $1; $$->push_back($2); }
    ;

TextureOptions
    : %empty { $$ = ARDYN_NEW(ParserTextureDefault, kMemShader)(); }
    | TextureOptions TEXTUREDIMENSION { $$ = $1; $$->dimension = $2; }
    | TextureOptions TEXGEN TEXGENMODE { $$ = $1; $$->texGen = $3; }
    | TextureOptions MATRIX PROPERTYREF { $$ = $1; $$->matrixName = $3; }
    | TextureOptions LIGHTMAPMODE { $$ = $1; }
    ;

VectorDefault
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserVector4{{$2, $4, $6, $8}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserVector4{{$2, $4, $6, 1.0f}}; }
    ;

TagList
    : %empty { $$ = ARDYN_NEW(ParserTagMap, kMemShader)(); }
    | TagList IDENTIFIER '=' IDENTIFIER { $$ = $1; (*$$)[GetShaderTagID($2)] = GetShaderTagID($4); }
    | TagList STRING '=' STRING { $$ = $1; (*$$)[GetShaderTagID($2)] = GetShaderTagID($4); }
    ;

StateCommands
    : %empty
    | StateCommands Command
    ;

Command
    : LOD NUMBER { TopParserState().lod = int($2); }
    | NAME STRING { TopParserState().name = Upper($2); }
    | TAGS '{' TagList '}' { MergeTags(TopParserState().tags, *$3); Delete($3); }
    | BINDCHANNELS '{' BindList '}' { MergeParserChannelBindings(Top().channels, *$3); Delete($3); }
    | MATERIAL '{' MaterialCommands '}'
        {
            const ParserRenderState inner = Top();
            PopParserState();
            Top().CopyMaterialFrom(inner);
        }
    | FOG '{' FogCommands '}'
        {
            const ParserRenderState inner = Top();
            PopParserState();
            Top().CopyFogFrom(inner);
        }
    | STENCIL '{' StencilCommands '}'
        {
            const ParserRenderState inner = Top();
            PopParserState();
            Top().CopyStencilFrom(inner);
        }
    | COLOR ColorValue { Top().color = *$2; Delete($2); }
    | LIGHTING Switch { Top().lighting = $2.val != 0.0f; }
    | SEPARATESPECULAR Switch { Top().separateSpecular = $2.val != 0.0f; }
    | ALPHATOMASK SwitchValue { Top().alphaToMask = $2; }
    | ZWRITE SwitchValue { Top().zWrite = $2; }
    | ZTEST CompareValue { Top().zTest = $2; }
    | ZTEST ON { Top().zTest = Literal(4); }
    | ZTEST OFF { Top().zTest = Literal(0); }
    | ALPHATEST CompareValue Value { Top().alphaTest = $2; Top().alphaRef = $3; }
    | ALPHATEST ON Value { Top().alphaTest = Literal(4); Top().alphaRef = $3; }
    | ALPHATEST OFF { Top().alphaTest = Literal(0); }
    | COLORMATERIAL COLORMATERIALMODE { Top().colorMaterial = $2; }
    | COLORMASK ColorMaskValue { Top().colorMask = $2; }
    | CULL CullValue { Top().cull = $2; }
    | CULL OFF { Top().cull = Literal(0); }
    | BLEND BlendFactorValue BlendFactorValue
        {
            Top().srcBlend = Top().srcBlendAlpha = $2;
            Top().destBlend = Top().destBlendAlpha = $3;
        }
    | BLEND BlendFactorValue BlendFactorValue ',' BlendFactorValue BlendFactorValue
        {
            Top().srcBlend = $2;
            Top().destBlend = $3;
            Top().srcBlendAlpha = $5;
            Top().destBlendAlpha = $6;
        }
    | BLEND OFF
        {
            Top().srcBlend = Top().srcBlendAlpha = Literal(1);
            Top().destBlend = Top().destBlendAlpha = Literal(0);
        }
    | BLENDOP BlendOpValue { Top().blendOp = Top().blendOpAlpha = $2; }
    | BLENDOP BlendOpValue ',' BlendOpValue { Top().blendOp = $2; Top().blendOpAlpha = $4; }
    | OFFSET Value ',' Value { Top().offsetFactor = $2; Top().offsetUnits = $4; }
    | GPUPROGRAMID NUMBER { Top().gpuProgramID = int($2); }
    | PROGRAM STRING '{' SubProgramList '}' { SetProgram($2, $4); }
    ;

BindList
    : BIND STRING ',' CHANNELNAME
        {
            $$ = ARDYN_NEW(ParserChannelBindings, kMemShader)();
            BindParserChannel(*$$, GetVertexChannelFromSemantic($2), $4, true, G().errors);
        }
    | BindList BIND STRING ',' CHANNELNAME
        {
            $$ = $1;
            BindParserChannel(*$$, GetVertexChannelFromSemantic($3), $5, true, G().errors);
        }
    ;

MaterialCommands
    : %empty { PushParserState(); }
    | MaterialCommands AMBIENT ColorValue { Top().ambient = *$3; Delete($3); }
    | MaterialCommands DIFFUSE ColorValue { Top().diffuse = *$3; Delete($3); }
    | MaterialCommands SPECULAR ColorValue { Top().specular = *$3; Delete($3); }
    | MaterialCommands EMISSION ColorValue { Top().emission = *$3; Delete($3); }
    | MaterialCommands SHININESS Value { Top().shininess = $3; }
    ;

FogCommands
    : %empty { PushParserState(); }
    | FogCommands COLOR ColorValue { Top().fogColor = *$3; Delete($3); }
    | FogCommands MODE FOGMODE { Top().fogMode = $3; }
    | FogCommands DENSITY Value { Top().fogDensity = $3; }
    | FogCommands RANGE Value ',' Value { Top().fogStart = $3; Top().fogEnd = $5; }
    ;

StencilCommands
    : %empty { PushParserState(); }
    | StencilCommands REF Value { Top().stencilRef = $3; }
    | StencilCommands READMASK Value { Top().stencilReadMask = $3; }
    | StencilCommands WRITEMASK Value { Top().stencilWriteMask = $3; }
    | StencilCommands COMP CompareValue { Top().stencilBoth.comp = $3; }
    | StencilCommands STENCILPASS StencilOpValue { Top().stencilBoth.pass = $3; }
    | StencilCommands FAIL StencilOpValue { Top().stencilBoth.fail = $3; }
    | StencilCommands ZFAIL StencilOpValue { Top().stencilBoth.zFail = $3; }
    | StencilCommands COMPFRONT CompareValue { Top().stencilFront.comp = $3; }
    | StencilCommands PASSFRONT StencilOpValue { Top().stencilFront.pass = $3; }
    | StencilCommands FAILFRONT StencilOpValue { Top().stencilFront.fail = $3; }
    | StencilCommands ZFAILFRONT StencilOpValue { Top().stencilFront.zFail = $3; }
    | StencilCommands COMPBACK CompareValue { Top().stencilBack.comp = $3; }
    | StencilCommands PASSBACK StencilOpValue { Top().stencilBack.pass = $3; }
    | StencilCommands FAILBACK StencilOpValue { Top().stencilBack.fail = $3; }
    | StencilCommands ZFAILBACK StencilOpValue { Top().stencilBack.zFail = $3; }
    ;

TextureStages
    : %empty { $$ = ARDYN_NEW(std::vector<ParserTextureStage>, kMemShader)(); }
    | TextureStages SETTEXTURE PROPERTYREF
        {
            $$ = $1;
            ParserTextureStage stage;
            stage.texture = PropertyID($3);
            $$->push_back(stage);
        }
    | TextureStages SETTEXTURE PROPERTYREF '{' StageCommands '}'
        {
            $$ = $1;
            $5->texture = PropertyID($3);
            $$->push_back(*$5);
            Delete($5);
        }
    ;

StageCommands
    : %empty { $$ = ARDYN_NEW(ParserTextureStage, kMemShader)(); }
    | StageCommands CONSTANTCOLOR ColorValue
        {
            $$ = $1;
            $$->constantR = $3->r;
            $$->constantG = $3->g;
            $$->constantB = $3->b;
            $$->constantA = $3->a;
            $$->constantColorRef = $3->ref;
            $$->hasConstantColor = true;
            Delete($3);
        }
    | StageCommands COMBINE Combiner { $$ = $1; $$->colorCombiner = $$->alphaCombiner = $3; }
    | StageCommands COMBINE Combiner ',' Combiner
        {
            $$ = $1;
            $$->colorCombiner = $3;
            $$->alphaCombiner = $5 | 0x00040004;
        }
    | StageCommands MATRIX PROPERTYREF { $$ = $1; $$->matrix = PropertyID($3); }
    ;

Combiner
    : Operand Scale { $$ = Combiner($1, 0, 0, $2); }
    | Operand Operator Operand Scale { $$ = Combiner($1, $2, $3, $4); }
    | Operand '*' Operand Scale { $$ = Combiner($1, 1, $3, $4); }
    | Operand '*' Operand '+' Operand Scale { $$ = Combiner($1, 0xA0 + $3, $5, $6); }
    | Operand '*' Operand '+' '-' Operand Scale { $$ = Combiner($1, 0xC0 + $3, $6, $7); }
    | Operand '*' Operand '-' Operand Scale { $$ = Combiner($1, 0xE0 + $3, $5, $6); }
    ;

Operand
    : COMBINERSOURCE { $$ = $1; }
    | ONE '-' COMBINERSOURCE { $$ = $3 + 8; }
    ;

Operator
    : '+' { $$ = 2; }
    | '+' '-' { $$ = 3; }
    | '-' { $$ = 4; }
    | DOT3 { $$ = 6; }
    | DOT3RGBA { $$ = 7; }
    | LERP '(' COMBINERSOURCE ')' { $$ = 0x80 + $3; }
    ;

Scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

SubProgramList
    : %empty { $$ = ARDYN_NEW(ParserProgram, kMemShader)(); }
    | SubProgramList SUBPROGRAM STRING '{'
        {
            G().skipSubProgram = IsSubProgramForOtherApi(G().rendererType, $3);
        }
      SubProgramBody '}'
        {
            $$ = $1;
            if ($6 != nullptr)
                $$->subPrograms.push_back($6);
            G().skipSubProgram = false;
        }
    | SubProgramList SUBPROGRAM '{' SubProgramBody '}'
        {
            $$ = $1;
            if ($4 != nullptr)
                $$->subPrograms.push_back($4);
        }
    ;

SubProgramBody
    : %empty { $$ = G().skipSubProgram ? nullptr : ARDYN_NEW(ParserSubProgram, kMemShader)(); }
    | SubProgramBody STRING { $$ = $1; if ($$ != nullptr) $$->text = $2; }
    | SubProgramBody BIND STRING CHANNELNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                BindParserChannel($$->channels, GetVertexChannelFromSemantic($3), $4, false, G().errors);
        }
    | SubProgramBody FLOAT NUMBER PROPERTYREF { $$ = $1; AddValue($$, 0, $3, $4, 1); }
    | SubProgramBody VECTOR NUMBER PROPERTYREF { $$ = $1; AddValue($$, 0, $3, $4, 4); }
    | SubProgramBody VECTOR NUMBER PROPERTYREF NUMBER { $$ = $1; AddValue($$, 0, $3, $4, $5); }
    | SubProgramBody SCALARINT NUMBER PROPERTYREF { $$ = $1; AddValue($$, 1, $3, $4, 1); }
    | SubProgramBody VECTORINT NUMBER PROPERTYREF NUMBER { $$ = $1; AddValue($$, 1, $3, $4, $5); }
    | SubProgramBody SCALARBOOL NUMBER PROPERTYREF { $$ = $1; AddValue($$, 2, $3, $4, 1); }
    | SubProgramBody VECTORBOOL NUMBER PROPERTYREF NUMBER { $$ = $1; AddValue($$, 2, $3, $4, $5); }
    | SubProgramBody MATRIX NUMBER PROPERTYREF { $$ = $1; AddMatrix($$, $3, $4, 4); }
    | SubProgramBody MATRIX NUMBER PROPERTYREF NUMBER { $$ = $1; AddMatrix($$, $3, $4, $5); }
    | SubProgramBody SETTEXTURE NUMBER PROPERTYREF TEXTUREDIMENSION NUMBER
        {
            $$ = $1;
            AddTexture($$, int($3), $4, $5, int($6));
        }
    | SubProgramBody SETTEXTURE NUMBER PROPERTYREF TEXTUREDIMENSION
        {
            $$ = $1;
            AddTexture($$, int($3), $4, $5, int($3));
        }
    | SubProgramBody SETTEXTURE PROPERTYREF TEXTUREDIMENSION
        {
            $$ = $1;
            if ($$ != nullptr)
            {
                const int index = int($$->textures.size());
                AddTexture($$, index, $3, $4, index);
            }
        }
    | SubProgramBody KEYWORDS '{' KeywordList '}'
        {
            $$ = $1;
            if ($$ != nullptr)
            {
                $$->keywords.Reset();
                for (const std::string& keyword : *$4)
                    $$->keywords.Enable(GetShaderKeywordIndex(keyword.c_str()));
            }
            Delete($4);
        }
    | SubProgramBody CONSTBUFFER STRING NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->constantBuffers.push_back({$3, int($4), {}, {}});
        }
    | SubProgramBody BINDCB STRING NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->bufferBindings.push_back({$3, int($4)});
        }
    | SubProgramBody SETBUFFER NUMBER PROPERTYREF
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->setBuffers.push_back({$4, int($3)});
        }
    ;

KeywordList
    : %empty { $$ = ARDYN_NEW(std::vector<std::string>, kMemShader)(); }
    | KeywordList STRING { $$ = $1; $$->push_back($2); }
    ;

Value
    : NUMBER { $$ = Literal($1); }
    | PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    ;

SwitchValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | ON { $$ = Literal(1); }
    | OFF { $$ = Literal(0); }
    ;

Switch
    : ON { $$ = Literal(1); }
    | OFF { $$ = Literal(0); }
    ;

CompareValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | COMPAREFUNCTION { $$ = Literal(float($1)); }
    ;

StencilOpValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | STENCILOPERATION { $$ = Literal(float($1)); }
    ;

CullValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | CULLMODE { $$ = Literal(float($1)); }
    ;

BlendFactorValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | BLENDFACTOR { $$ = Literal(float($1)); }
    ;

BlendOpValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | BLENDOPERATION { $$ = Literal(float($1)); }
    ;

ColorMaskValue
    : PROPERTYREF { $$ = ParserValue{0.0f, PropertyID($1)}; }
    | COLORMASKBITS { $$ = Literal(float($1)); }
    | OFF { $$ = Literal(0); }
    ;

ColorValue
    : '(' Value ',' Value ',' Value ',' Value ')'
        {
            $$ = NewColor();
            $$->r = $2;
            $$->g = $4;
            $$->b = $6;
            $$->a = $8;
        }
    | '(' Value ',' Value ',' Value ')'
        {
            $$ = NewColor();
            $$->r = $2;
            $$->g = $4;
            $$->b = $6;
            $$->a = Literal(1.0f);
        }
    | PROPERTYREF
        {
            $$ = NewColor();
            $$->name = $1;
            $$->ref = PropertyID($1);
        }
    ;

%%
