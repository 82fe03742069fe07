#pragma once

// The procedural-texture kit stand-in: a linker and engine handles over our
// own small assembly format, whose prototypes ("graphs") have named inputs
// and outputs and whose outputs are solid colours computed from the input
// values. The engine relies only on the operations' results (see
// Runtime/Shaders/ProceduralTextureKit.h); everything below the assembly
// header is this stand-in's own.
//
// Assembly bytes, little-endian 32-bit fields:
//   0   "SBAM"
//   4   format version: 0x10000-0x1FFFF are no longer supported and 0x40000
//       and above are not supported (code 1003)
//   8   0, 12 0
//   16  total byte size: a pushed count below 28 or below it is truncated
//       (code 1001)
//   20  0
//   24  flags: bit 0 and bit 1 each add one word, (flags >> 3) & 15 more
//       words follow, bit 6 adds a byte length and that many bytes
//   28  the optional words, then the graphs:
//   graph count, then per graph: name, input count, inputs (UID, kit value
//   type, name, four default floats), output count, outputs (UID, name, four
//   channels of {input UID or 0, component, constant float}).
//   A name is a byte length and the bytes. A channel's value is the input's
//   component, or the constant when the input UID is 0; 0..1 maps to 0..255.
// Bytes starting "7z" are refused whole (code 1002), as are bytes that are
// not an assembly. Every field is checked against the byte count; a field
// past it is truncated (code 1001).
//
// Pushing an assembly a second time into one link renames each UID that is
// already taken (outputs and inputs share one UID space) to the next free
// one and tells the context's callback (kind 0 output, 1 input).
//
// An output whose name starts with "!" is internal: selecting it fails (code
// 8), while other outputs may still take their channels from it. A link
// without a selection links every output of every graph.
//
// Linked bytes ("SBLK", total size, input count, output count, then the
// inputs {UID, type, four defaults} and outputs {UID, kit pixel format,
// mipmaps, level flag, four channels of {input UID, component, constant,
// level low, level high}}) hold the inputs of every graph with a selected
// output, less the inputs fixed as constants, and the selected outputs.
// Rendering writes solid levels in the output's kit pixel format: 0 bytes in
// the channel order; 1 and 17 DXT1 and DXT5 blocks; 7 PVRTC 4 bits a pixel;
// 11 ETC1 blocks (within 2 of the colour on each channel).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/ProceduralTextureKit.h"

namespace ProceduralTextureKit
{
enum
{
    kErrorTruncated = 1001,
    kErrorNotAssembly = 1002,
    kErrorVersion = 1003,
    kErrorInvalidArgument = 2,
    kErrorUnknownUID = 3,
    kErrorNothingSelected = 4,
    kErrorUnsupportedFormat = 5,
    kErrorMalformedLinkedData = 6,
    kErrorIndexOutOfRange = 7,
    kErrorInternalOutput = 8,
    kAssemblyVersion = 0x20000,
};

struct AssemblyChannel
{
    uint32_t inputUID = 0;
    uint32_t component = 0;
    float constant = 0.0f;
};

struct AssemblyInput
{
    uint32_t uid = 0;
    int type = 0;
    std::string name;
    float defaults[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct AssemblyOutput
{
    uint32_t uid = 0;
    std::string name;
    AssemblyChannel channels[4];
};

struct AssemblyGraph
{
    std::string name;
    std::vector<AssemblyInput> inputs;
    std::vector<AssemblyOutput> outputs;
};

struct Assembly
{
    uint32_t version = kAssemblyVersion;
    uint32_t flags = 0;
    // As many as the flags ask for (missing ones are written as 0).
    std::vector<uint32_t> optionalWords;
    std::vector<uint8_t> optionalBytes;
    std::vector<AssemblyGraph> graphs;
};

std::vector<uint8_t> WriteAssembly(const Assembly& assembly);
// The graphs of assembly bytes; 0 or the push's error code (then no graphs).
int ReadAssembly(const uint8_t* bytes, size_t count, std::vector<AssemblyGraph>& graphs);

// The stand-in, for the host to install.
IProceduralTextureKit& GetStandInKit();

// Tests: calls made so far, and kit objects (contexts, handles, engine
// handles) alive now.
int GetPushCount();
int GetLinkCount();
int GetLiveObjectCount();
} // namespace ProceduralTextureKit
