#pragma once

#include <cstddef>
#include <string>

#include "Runtime/Shaders/ParserRecords.h"

class ShaderParseErrors;
class StackAllocator;

// Parsing Quorvane shader text: one parse at a time, on the main thread;
// the scanner, the parser and the state stack are global.

// Parses text into a parse tree the caller owns (DestroyParserShader), or
// null when the parser failed; messages go to the errors. A leading UTF-8
// byte-order mark is skipped; rendererType chooses the sub-programs kept.
Quorvane::ParserShader* ParseShaderSource(const char* text, size_t length, int rendererType,
                                          ShaderParseErrors& errors);

// The parser over the current scan: 0 accepted, 1 syntax error, 2 memory
// exhausted.
int ParseShaderText();

// The scanner: a copy of the bytes is scanned from line 1.
void BeginShaderScan(const char* bytes, size_t length);
// The token code; its value is in the parser's value word.
int ScanShaderToken();
void EndShaderScan();
int GetShaderScanLine();

// Parse-time state the scanner and the actions share.
namespace Quorvane
{
struct ParserGlobals
{
    int rendererType = 0;
    std::string currentShaderName;
    ParserShader* shader = nullptr;
    ShaderParseErrors* errors = nullptr;
    // Strings of the scanner and the actions; they spill to the heap when
    // the block is full.
    StackAllocator* strings = nullptr;
    bool skipSubProgram = false;
    ParserProgram* pendingPrograms[kParserProgramSlots] = {};
};
ParserGlobals& GetParserGlobals();
} // namespace Quorvane

// The name set by the last parse, for the messages of the conversion.
const std::string& GetCurrentShaderName();

// The state stack; the top is the state the current block changes.
Quorvane::ParserState& TopParserState();
void PushParserState();
void PopParserState();
// Pushes the initial state of a parse (an empty stack gets the defaults).
void PushInitialParserState();
// Frees every state; used at the end of a parse and at clean-up.
void ClearParserStates();
// Empties the parser's globals at engine clean-up.
void CleanupShaderParser();

// Adds "Parse error: message" with the current line as an error.
void ReportParseError(const char* message);
// A copy of the text in the parse's string allocator (or the heap when no
// parse is running).
char* AllocateParserString(const char* text, size_t length);
