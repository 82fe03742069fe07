/*
 * Turns shader text into a parse tree by wrapping one scanner and parser run in the setup and
 * teardown of global state. ParseShaderSource resets the state stack and the shared globals, runs
 * the parser over the scan, then clears what the run used and hands back the tree or null. The
 * error list and the string allocator are reached through GetParserGlobals while the parse runs.
 * The state stack holds heap copies: a pushed state starts equal to its parent, and popping it
 * drops its changes. As all of this is static, parses must not nest or overlap.
 */
#include "Runtime/Shaders/ShaderParser.h"

#include <cstring>
#include <deque>

#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderParseErrors.h"

namespace
{
std::deque<Quorvane::ParserState*>& States()
{
    static std::deque<Quorvane::ParserState*> states;
    return states;
}

// The -1 beside each component marks it as a literal; a property ID in that place names a property
// to read instead.
ParserColor LiteralColor(float r, float g, float b, float a)
{
    ParserColor color;
    color.r = {r, -1};
    color.g = {g, -1};
    color.b = {b, -1};
    color.a = {a, -1};
    return color;
}

Quorvane::ParserState* MakeInitialState()
{
    Quorvane::ParserState* initial = ARDYN_NEW(Quorvane::ParserState, kMemShader)();
    ParserRenderState& s = initial->state;
    s.zTest = {4, -1};
    s.zWrite = {1, -1};
    s.alphaTest = {0, -1};
    s.alphaRef = {0, -1};
    s.shininess = {0, -1};
    s.cull = {2, -1};
    s.offsetFactor = {0, -1};
    s.offsetUnits = {0, -1};
    s.lighting = false;
    s.separateSpecular = false;
    s.alphaToMask = {0, -1};
    s.srcBlend = {1, -1};
    s.destBlend = {0, -1};
    s.srcBlendAlpha = {1, -1};
    s.destBlendAlpha = {0, -1};
    s.blendOp = {0, -1};
    s.blendOpAlpha = {0, -1};
    s.colorMask = {15, -1};
    s.color = s.diffuse = s.ambient = s.specular = s.emission = LiteralColor(0, 0, 0, 1);
    for (ParserStencilFace* face : {&s.stencilBoth, &s.stencilFront, &s.stencilBack})
    {
        face->pass = face->fail = face->zFail = {0, -1};
        face->comp = {8, -1};
    }
    s.stencilReadMask = {255, -1};
    s.stencilWriteMask = {255, -1};
    s.stencilRef = {0, -1};
    // A pass that sets no fog values of its own reads the scene's.
    s.fogStart = {0, FastPropertyName::IDOf("ardyn_FogStart")};
    s.fogEnd = {0, FastPropertyName::IDOf("ardyn_FogEnd")};
    s.fogDensity = {0, FastPropertyName::IDOf("ardyn_FogDensity")};
    s.fogColor = LiteralColor(0, 0, 0, 0);
    s.fogColor.ref = FastPropertyName::IDOf("ardyn_FogColor");
    s.fogMode = -1;
    s.gpuProgramID = -1;
    s.colorMaterial = 0;
    return initial;
}

// A program handed on to another owner must have its slot set to null first, or it would be
// deleted here under that owner.
void ClearPendingPrograms(Quorvane::ParserGlobals& globals)
{
    for (ParserProgram*& program : globals.pendingPrograms)
    {
        ARDYN_DELETE(program, kMemShader);
        program = nullptr;
    }
}
} // namespace

namespace Quorvane
{
ParserGlobals& GetParserGlobals()
{
    static ParserGlobals globals;
    return globals;
}
} // namespace Quorvane

const std::string& GetCurrentShaderName()
{
    return Quorvane::GetParserGlobals().currentShaderName;
}

Quorvane::ParserState& TopParserState()
{
    if (States().empty())
        PushInitialParserState();
    return *States().back();
}

void PushParserState()
{
    // The reference survives the push because the deque holds pointers and the state itself stays
    // where it is on the heap.
    const Quorvane::ParserState& top = TopParserState();
    States().push_back(ARDYN_NEW(Quorvane::ParserState, kMemShader)(top));
}

void PopParserState()
{
    if (States().empty())
        return;
    ARDYN_DELETE(States().back(), kMemShader);
    States().pop_back();
}

void PushInitialParserState()
{
    States().push_back(MakeInitialState());
}

void ClearParserStates()
{
    while (!States().empty())
        PopParserState();
    // Swapping with a temporary also gives back the deque's own storage, which clearing alone need
    // not do.
    std::deque<Quorvane::ParserState*>().swap(States());
}

void CleanupShaderParser()
{
    ClearParserStates();
    ClearPendingPrograms(Quorvane::GetParserGlobals());
    std::string().swap(Quorvane::GetParserGlobals().currentShaderName);
}

void ReportParseError(const char* message)
{
    Quorvane::ParserGlobals& globals = Quorvane::GetParserGlobals();
    // Outside a parse there is no error list and the message is dropped. ParseShaderSource decides
    // by the parser's result alone, so a tree can come back with errors recorded.
    if (globals.errors != nullptr)
        AddShaderParseError(*globals.errors, FormatString("Parse error: %s", message), GetShaderScanLine(),
                            false);
}

char* AllocateParserString(const char* text, size_t length)
{
    Quorvane::ParserGlobals& globals = Quorvane::GetParserGlobals();
    // Only a parse scans, and a parse always has its string allocator.
    ARDYN_ASSERT(globals.strings != nullptr);
    // One extra byte holds the terminator, so 5 characters take 6 bytes. The source text itself
    // needs no terminator.
    char* copy = globals.strings != nullptr ? static_cast<char*>(globals.strings->Allocate(length + 1, 1))
                                            : static_cast<char*>(ARDYN_MALLOC(kMemTempOverflow, length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

Quorvane::ParserShader* ParseShaderSource(const char* text, size_t length, int rendererType,
                                          ShaderParseErrors& errors)
{
    // The length test comes first so that short text is not read past its end. The casts matter
    // where char is signed, as 0xEF would otherwise compare as a negative number. A marked text of
    // 10 bytes is scanned as 7.
    if (length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    Quorvane::ParserGlobals& globals = Quorvane::GetParserGlobals();
    globals.rendererType = rendererType;
    ClearParserStates();
    PushInitialParserState();
    globals.currentShaderName.clear();
    globals.currentShaderName.reserve(99);
    globals.errors = &errors;
    globals.skipSubProgram = false;
    ClearPendingPrograms(globals);

    Quorvane::ParserShader* shader = ARDYN_NEW(Quorvane::ParserShader, kMemShader)();
    globals.shader = shader;
    // The allocator lives only as long as this call, so text from AllocateParserString must not be
    // used after the parse returns.
    StackAllocator strings(32768, "ALLOC_TEMP_STRINGS");
    globals.strings = &strings;

    BeginShaderScan(text, length);
    const int result = ParseShaderText();
    EndShaderScan();

    // Reset before returning, since the pointer would otherwise outlive the local allocator. The
    // shader name is left in place for GetCurrentShaderName.
    globals.strings = nullptr;
    ClearPendingPrograms(globals);
    globals.shader = nullptr;
    globals.errors = nullptr;
    globals.skipSubProgram = false;
    ClearParserStates();
    if (result != 0)
    {
        DestroyParserShader(shader);
        return nullptr;
    }
    return shader;
}
