/*
 * Turns graph descriptions into assembly bytes, links chosen outputs into one flat block of bytes,
 * and renders those outputs as solid-colour mip chains. Assembly bytes go through ReadAssembly
 * into a linker handle, where clashing UIDs are renamed; the link call flattens formats, constants
 * and selection into bytes that substanceHandleInit parses back for RenderOutput. Graphs must be
 * pushed before formats, constants or selections name their UIDs, because those calls look the
 * UIDs up at once. Each byte layout is written and read by separate code here, so both sides and
 * the size constants must change together. Three process-wide atomic counters record pushes, links
 * and live objects; the handles themselves have no locking.
 */
#include "Platform/ProceduralTextureKit/ProceduralTextureKit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

struct SubstanceLinkerContext
{
    // Null means renames go unreported; the push still performs them.
    SubstanceUIDChangedCallback callback = nullptr;
};

// Carries no state. It is counted like the other objects, but substanceHandleInit ignores the one
// it is given.
struct SubstanceContext
{
};

namespace ProceduralTextureKit
{
namespace
{
// Counts pushes whose assembly parsed; a refused assembly leaves it alone.
std::atomic<int> gPushes{0};
// Counts links that produced bytes; the early error returns come before the increment.
std::atomic<int> gLinks{0};
// Raised by Made and lowered by Release, so it returns to zero once everything handed out has been
// released.
std::atomic<int> gLive{0};

const uint32_t kAssemblyTag = 0x4d414253;  // "SBAM"
const uint32_t kLinkedTag = 0x4b4c4253;    // "SBLK"
// Seven words: tag, version, two skipped, total size at byte 16, one skipped, flags.
const size_t kAssemblyHeaderSize = 28;
// Four words: tag, total size at byte 4, input count, output count.
const size_t kLinkedHeaderSize = 16;
// UID and type, then four default floats: 8 + 16 bytes.
const size_t kLinkedInputSize = 24;
// Four words for the output, then four channels of five words each, 96 bytes in all. ReadLinked
// divides the remaining bytes by this to bound the output count.
const size_t kLinkedOutputSize = 16 + 4 * 20;

// Bounds-checked little-endian reading.
class Reader
{
public:
    // Borrows the bytes without copying them, so they must outlive the reader.
    Reader(const uint8_t* bytes, size_t count) : m_Bytes(bytes), m_Count(count) {}
    bool Word(uint32_t& value)
    {
        // Compares what is left with 4 instead of adding 4 to the offset, so the test cannot
        // overflow near the top of size_t.
        if (m_Offset > m_Count || m_Count - m_Offset < 4)
            return Fail();
        // Assembles the value byte by byte, so neither the alignment of the data nor the byte
        // order of the host matters: bytes 01 02 00 00 give 0x201.
        value = uint32_t(m_Bytes[m_Offset]) | uint32_t(m_Bytes[m_Offset + 1]) << 8 |
                uint32_t(m_Bytes[m_Offset + 2]) << 16 | uint32_t(m_Bytes[m_Offset + 3]) << 24;
        m_Offset += 4;
        return true;
    }
    bool Float(float& value)
    {
        uint32_t word = 0;
        if (!Word(word))
            return false;
        // Copies the bit pattern; a cast of the word would convert its numeric value instead.
        std::memcpy(&value, &word, 4);
        return true;
    }
    bool Skip(size_t count)
    {
        // The subtraction cannot wrap, because the offset never passes the count. A huge count
        // taken from the data therefore fails here and does not move the offset past the end.
        if (m_Count - m_Offset < count)
            return Fail();
        m_Offset += count;
        return true;
    }
    // A name is a length word followed by that many bytes with no terminator. The string is left
    // untouched on failure.
    bool Name(std::string& name)
    {
        uint32_t length = 0;
        if (!Word(length) || m_Count - m_Offset < length)
            return Fail();
        name.assign(reinterpret_cast<const char*>(m_Bytes + m_Offset), length);
        m_Offset += length;
        return true;
    }
    size_t Remaining() const { return m_Count - m_Offset; }
    size_t Offset() const { return m_Offset; }

private:
    // Moves to the end so that a failure sticks: each later Word, Float or Name fails too, and
    // Remaining gives 0.
    bool Fail()
    {
        m_Offset = m_Count;
        return false;
    }
    const uint8_t* m_Bytes;
    size_t m_Count;
    size_t m_Offset = 0;
};

// Counterpart of Reader: appends little-endian words to a growing buffer. Size fields are written
// as 0 first and patched when the final length is known.
class Writer
{
public:
    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void Float(float value)
    {
        uint32_t word = 0;
        std::memcpy(&word, &value, 4);
        Word(word);
    }
    void Name(const std::string& name)
    {
        Word(uint32_t(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    // Overwrites four bytes already written; offset + 4 must not exceed the current size, as
    // nothing is appended here.
    void Patch(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
    }
    std::vector<uint8_t> bytes;
};

// A formatted output made by SetOutputFormat.
struct FormattedOutput
{
    int pixelFormat = 0;
    int mipmaps = 0;
    SubstanceOutputFormat format;
};

// Where one colour channel gets its value. An inputUID of 0 selects the constant; otherwise the
// value is the given component, 0 to 3, of that input. The levels matter only when the output's
// useLevels is not zero.
struct LinkedChannel
{
    uint32_t inputUID = 0;
    uint32_t component = 0;
    float constant = 0.0f;
    float levelLow = 0.0f;
    float levelHigh = 0.0f;
};

// One output resolved down to graph inputs, so rendering needs no graphs. The default pixel format
// and mipmap count of 0 stay in place for outputs that were never given a format.
struct LinkedOutput
{
    uint32_t uid = 0;
    int pixelFormat = 0;
    int mipmaps = 0;
    uint32_t useLevels = 0;
    LinkedChannel channels[4];
};

struct LinkedInput
{
    uint32_t uid = 0;
    int type = 0;
    float defaults[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// These must be the formats that AppendSolidLevel has a case for. One accepted here without a case
// there would render no bytes and report no error.
bool IsKnownPixelFormat(int format)
{
    return format == 0 || format == 1 || format == 7 || format == 11 || format == 17;
}
} // namespace
} // namespace ProceduralTextureKit

// Everything gathered for a link. Graphs, formats and constants only accumulate over the handle's
// life; the selection alone can be cleared.
struct SubstanceLinkerHandle
{
    // Not owned. Each push reads the callback through it, so the context has to outlive the last
    // push on this handle.
    SubstanceLinkerContext* context = nullptr;
    std::vector<ProceduralTextureKit::AssemblyGraph> graphs;
    // Holds the UIDs of inputs, base outputs and formatted outputs together, so a new UID is
    // unique across all three.
    std::set<uint32_t> usedUIDs;
    // Keyed by the UID that SetOutputFormat gave out.
    std::map<uint32_t, ProceduralTextureKit::FormattedOutput> formatted;
    // Keyed by input UID. An input found here is left out of the linked inputs, and channels
    // reading it become constants.
    std::map<uint32_t, std::array<int32_t, 4>> constants;
    std::vector<uint32_t> selection;
    // Owns the bytes the link call returns. Their pointer lasts until the next successful link on
    // this handle or its release.
    std::vector<uint8_t> linked;
};

struct SubstanceHandle
{
    std::vector<ProceduralTextureKit::LinkedInput> inputs;
    // Current input values, parallel to inputs: values[i] belongs to inputs[i]. They start as the
    // defaults.
    std::vector<std::array<float, 4>> values;
    std::vector<ProceduralTextureKit::LinkedOutput> outputs;
};

namespace ProceduralTextureKit
{
// Serialises in the exact order ReadAssemblyGraphs parses. With no flags and no graphs the result
// is the 28-byte header plus a zero graph count, 32 bytes, and 32 is what gets patched into the
// size field.
std::vector<uint8_t> WriteAssembly(const Assembly& assembly)
{
    Writer w;
    w.Word(kAssemblyTag);
    w.Word(assembly.version);
    w.Word(0);
    w.Word(0);
    w.Word(0); // total size, patched below
    w.Word(0);
    w.Word(assembly.flags);
    // The flags decide how many optional words follow the header: one for bit 0, one for bit 1,
    // plus the four-bit number from bit 3 up. Flags 0x0b give 1 + 1 + 1 = 3 words. The reader
    // skips by the same formula, so the two must stay equal.
    const size_t words = size_t(assembly.flags & 1) + size_t((assembly.flags >> 1) & 1) +
                         size_t((assembly.flags >> 3) & 15);
    // The flags rule the count, not the vector: missing words are written as 0 and surplus ones
    // are dropped, which keeps the graphs where the reader expects them.
    for (size_t i = 0; i < words; ++i)
        w.Word(i < assembly.optionalWords.size() ? assembly.optionalWords[i] : 0);
    if (assembly.flags & 0x40)
    {
        w.Word(uint32_t(assembly.optionalBytes.size()));
        w.bytes.insert(w.bytes.end(), assembly.optionalBytes.begin(), assembly.optionalBytes.end());
    }
    w.Word(uint32_t(assembly.graphs.size()));
    for (const AssemblyGraph& graph : assembly.graphs)
    {
        w.Name(graph.name);
        w.Word(uint32_t(graph.inputs.size()));
        for (const AssemblyInput& input : graph.inputs)
        {
            w.Word(input.uid);
            w.Word(uint32_t(input.type));
            w.Name(input.name);
            for (float value : input.defaults)
                w.Float(value);
        }
        w.Word(uint32_t(graph.outputs.size()));
        for (const AssemblyOutput& output : graph.outputs)
        {
            w.Word(output.uid);
            w.Name(output.name);
            for (const AssemblyChannel& channel : output.channels)
            {
                w.Word(channel.inputUID);
                w.Word(channel.component);
                w.Float(channel.constant);
            }
        }
    }
    // Must come last, because the reader ignores bytes beyond this size.
    w.Patch(16, uint32_t(w.bytes.size()));
    return w.bytes;
}

namespace
{
// Parses into graphs and may leave some there when it fails; ReadAssembly clears them. A tag
// mismatch gives kErrorNotAssembly, while running out of bytes gives kErrorTruncated.
int ReadAssemblyGraphs(const uint8_t* bytes, size_t count, std::vector<AssemblyGraph>& graphs)
{
    if (bytes == nullptr)
        return kErrorInvalidArgument;
    // Longer data starting with these bytes would fail the tag test with the same code. The early
    // test matters for two or three bytes, which would otherwise be reported as truncated.
    if (count >= 2 && bytes[0] == '7' && bytes[1] == 'z')
        return kErrorNotAssembly;
    Reader header(bytes, count);
    uint32_t tag = 0, version = 0, totalSize = 0, flags = 0, unused = 0;
    if (!header.Word(tag))
        return kErrorTruncated;
    if (tag != kAssemblyTag)
        return kErrorNotAssembly;
    if (!header.Word(version))
        return kErrorTruncated;
    // Accepts versions below 0x10000 and from 0x20000 to 0x3ffff; 0x1xxxx and everything from
    // 0x40000 up is refused.
    if (version >= 0x40000 || (version >= 0x10000 && version <= 0x1ffff))
        return kErrorVersion;
    if (!header.Word(unused) || !header.Word(unused) || !header.Word(totalSize) || !header.Word(unused) ||
        !header.Word(flags))
        return kErrorTruncated;
    // More bytes than the header declares are fine, fewer are not. A declared size smaller than
    // the header itself is disregarded, and the whole count is used instead.
    if (count < kAssemblyHeaderSize || count < totalSize)
        return kErrorTruncated;
    // Only the bytes the header counts belong to the assembly.
    Reader r(bytes, totalSize < kAssemblyHeaderSize ? count : totalSize);
    // Starts over at byte 0 with the final bound, so the header already parsed has to be skipped.
    if (!r.Skip(kAssemblyHeaderSize))
        return kErrorTruncated;
    const size_t words = size_t(flags & 1) + size_t((flags >> 1) & 1) + size_t((flags >> 3) & 15);
    if (!r.Skip(words * 4))
        return kErrorTruncated;
    if (flags & 0x40)
    {
        uint32_t length = 0;
        if (!r.Word(length) || !r.Skip(length))
            return kErrorTruncated;
    }
    uint32_t graphCount = 0;
    if (!r.Word(graphCount))
        return kErrorTruncated;
    // Graphs are appended one at a time, not resized up front, so an inflated graph count costs no
    // memory: the loop ends at the first read that finds no bytes.
    for (uint32_t g = 0; g < graphCount; ++g)
    {
        AssemblyGraph graph;
        uint32_t inputCount = 0;
        if (!r.Name(graph.name) || !r.Word(inputCount))
            return kErrorTruncated;
        // Each input takes at least 28 bytes: no count can promise more.
        if (inputCount > r.Remaining() / 28)
            return kErrorTruncated;
        graph.inputs.resize(inputCount);
        for (AssemblyInput& input : graph.inputs)
        {
            uint32_t type = 0;
            if (!r.Word(input.uid) || !r.Word(type) || !r.Name(input.name))
                return kErrorTruncated;
            input.type = int(type);
            for (float& value : input.defaults)
                if (!r.Float(value))
                    return kErrorTruncated;
        }
        uint32_t outputCount = 0;
        // An output takes at least 56 bytes: UID, name length, and four channels of 12. With 112
        // bytes left, at most 2 outputs are believed, so resize cannot be driven by a bogus count.
        if (!r.Word(outputCount) || outputCount > r.Remaining() / 56)
            return kErrorTruncated;
        graph.outputs.resize(outputCount);
        for (AssemblyOutput& output : graph.outputs)
        {
            if (!r.Word(output.uid) || !r.Name(output.name))
                return kErrorTruncated;
            for (AssemblyChannel& channel : output.channels)
            {
                if (!r.Word(channel.inputUID) || !r.Word(channel.component) || !r.Float(channel.constant))
                    return kErrorTruncated;
                // The component later indexes four-element arrays, so larger values stop here.
                if (channel.component > 3)
                    return kErrorNotAssembly;
            }
        }
        graphs.push_back(std::move(graph));
    }
    return 0;
}
} // namespace

// Replaces the contents of graphs. Returns 0, or an error code with graphs empty.
int ReadAssembly(const uint8_t* bytes, size_t count, std::vector<AssemblyGraph>& graphs)
{
    graphs.clear();
    const int result = ReadAssemblyGraphs(bytes, count, graphs);
    // A refused assembly has no graphs, not the ones before the fault.
    if (result != 0)
        graphs.clear();
    return result;
}

namespace
{
// Takes the highest used UID plus one: {3, 7} gives 8, an empty set gives 1. If the highest is
// 0xffffffff the sum wraps to 0, which is reserved for "no input", so the search goes on from 1 to
// the first gap.
uint32_t NextFreeUID(const std::set<uint32_t>& used)
{
    uint32_t uid = used.empty() ? 1 : *used.rbegin() + 1;
    while (uid == 0 || used.count(uid) != 0)
        ++uid;
    return uid;
}

// Searches only outputs that came with graphs, never formatted ones, and the first match wins. The
// pointer aims into handle.graphs and is invalid after another push; graphIndex is written only on
// success.
const AssemblyOutput* FindBaseOutput(const SubstanceLinkerHandle& handle, uint32_t uid, size_t* graphIndex)
{
    for (size_t g = 0; g < handle.graphs.size(); ++g)
    {
        for (const AssemblyOutput& output : handle.graphs[g].outputs)
        {
            if (output.uid == uid)
            {
                if (graphIndex != nullptr)
                    *graphIndex = g;
                return &output;
            }
        }
    }
    return nullptr;
}

// Parses linked bytes into a fresh handle. It may be partly filled when this returns false, so the
// caller has to discard it.
bool ReadLinked(const uint8_t* bytes, size_t count, SubstanceHandle& handle)
{
    if (bytes == nullptr)
        return false;
    // A count of 0 means the caller does not know the size. Just the 16 header bytes are read
    // then, to find the total stored in them.
    Reader header(bytes, count == 0 ? kLinkedHeaderSize : count);
    uint32_t tag = 0, total = 0, inputCount = 0, outputCount = 0;
    if (!header.Word(tag) || tag != kLinkedTag || !header.Word(total) || !header.Word(inputCount) ||
        !header.Word(outputCount))
        return false;
    // Without a count the bytes' own size field is trusted: they came from
    // a link of this kit.
    const size_t size = count == 0 ? total : count;
    // Once this holds, the total covers the header, which is why the result of the Skip below
    // needs no check.
    if (size < total || total < kLinkedHeaderSize)
        return false;
    Reader r(bytes, total);
    r.Skip(kLinkedHeaderSize);
    // Bounds the resize by what the bytes can hold: with 50 bytes left, 50 / 24 allows 2 inputs.
    if (inputCount > r.Remaining() / kLinkedInputSize)
        return false;
    handle.inputs.resize(inputCount);
    for (LinkedInput& input : handle.inputs)
    {
        uint32_t type = 0;
        if (!r.Word(input.uid) || !r.Word(type))
            return false;
        input.type = int(type);
        for (float& value : input.defaults)
            if (!r.Float(value))
                return false;
    }
    if (outputCount > r.Remaining() / kLinkedOutputSize)
        return false;
    handle.outputs.resize(outputCount);
    for (LinkedOutput& output : handle.outputs)
    {
        uint32_t format = 0, mipmaps = 0;
        if (!r.Word(output.uid) || !r.Word(format) || !r.Word(mipmaps) || !r.Word(output.useLevels))
            return false;
        output.pixelFormat = int(format);
        output.mipmaps = int(mipmaps);
        if (!IsKnownPixelFormat(output.pixelFormat))
            return false;
        for (LinkedChannel& channel : output.channels)
        {
            // RenderOutput indexes the input values with the component unmasked, so this check is
            // what keeps that index within 0 to 3.
            if (!r.Word(channel.inputUID) || !r.Word(channel.component) || !r.Float(channel.constant) ||
                !r.Float(channel.levelLow) || !r.Float(channel.levelHigh) || channel.component > 3)
                return false;
        }
    }
    // Seeds the current values, so an input that is never set renders with its default.
    handle.values.resize(inputCount);
    for (size_t i = 0; i < inputCount; ++i)
        std::copy(handle.inputs[i].defaults, handle.inputs[i].defaults + 4, handle.values[i].begin());
    return true;
}

uint8_t ToByte(float value)
{
    // Written as a negated comparison so that NaN, for which value > 0 is false, also becomes 0
    // and never reaches lround.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    // Rounds to nearest: 0.5 gives 127.5 and so 128.
    return uint8_t(std::lround(value * 255.0f));
}

// Scales each channel with rounding instead of cutting off low bits. For 128, red and blue give
// (128 * 31 + 127) / 255 = 16 and green gives (128 * 63 + 127) / 255 = 32, packed as 0x8410.
uint16_t ToRGB565(const uint8_t rgb[3])
{
    return uint16_t(((rgb[0] * 31 + 127) / 255) << 11 | ((rgb[1] * 63 + 127) / 255) << 5 | ((rgb[2] * 31 + 127) / 255));
}

void Append32(dynamic_array<uint8_t>& pixels, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        pixels.push_back(uint8_t(word >> (8 * i)));
}

// One solid level in the kit format.
void AppendSolidLevel(int pixelFormat, int width, int height, const uint8_t colour[4], dynamic_array<uint8_t>& pixels)
{
    // Rounds up to whole 4x4 blocks: width 5 gives 2 blocks, and a 1-pixel level still takes one.
    const size_t blocksX = size_t(std::max((width + 3) / 4, 1));
    const size_t blocksY = size_t(std::max((height + 3) / 4, 1));
    switch (pixelFormat)
    {
    case 0:
        // Uncompressed: four bytes a pixel in channel order, with no row padding.
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
            pixels.insert(pixels.end(), colour, colour + 4);
        break;
    case 1:
    case 17:
    {
        // Reads just the first three channels. Format 1 therefore drops alpha, while 17 stores it
        // in eight bytes of its own ahead of each colour block.
        const uint16_t rgb = ToRGB565(colour);
        for (size_t i = 0; i < blocksX * blocksY; ++i)
        {
            if (pixelFormat == 17)
            {
                // Both alpha endpoints the alpha, every index 0.
                pixels.push_back(colour[3]);
                pixels.push_back(colour[3]);
                for (int b = 0; b < 6; ++b)
                    pixels.push_back(0);
            }
            // Both colour endpoints are equal, and the zero word that follows points every pixel
            // at the first one.
            Append32(pixels, uint32_t(rgb) | uint32_t(rgb) << 16);
            Append32(pixels, 0);
        }
        break;
    }
    case 11:
    {
        // Differential mode, no difference, table 0, every pixel +2.
        uint32_t high = 0x2;
        // Keeps the top five bits of each channel as the base colour at bits 27, 19 and 11. The
        // three bits under each base hold the difference and remain 0.
        high |= uint32_t(colour[0] >> 3) << 27 | uint32_t(colour[1] >> 3) << 19 | uint32_t(colour[2] >> 3) << 11;
        for (size_t i = 0; i < blocksX * blocksY; ++i)
        {
            // This block goes out most significant byte first, the reverse of Append32, so that
            // helper cannot be used here. The four zero bytes are the pixel indices.
            const uint8_t block[8] = {uint8_t(high >> 24), uint8_t(high >> 16), uint8_t(high >> 8), uint8_t(high),
                                      0, 0, 0, 0};
            pixels.insert(pixels.end(), block, block + 8);
        }
        break;
    }
    case 7:
    {
        // 4 bits a pixel; every block the same colour A and weight 0.
        const size_t pvrBlocks = size_t(std::max(width / 4, 2)) * size_t(std::max(height / 4, 2));
        // Two layouts share these 16 bits. Opaque colours set bit 15 and keep 5, 5 and 4 bits of
        // red, green and blue; others leave it clear and keep 3 bits of alpha with 4, 4 and 3 of
        // colour. An alpha of 254 already takes the second layout, where it is stored as 7.
        uint32_t colourA;
        if (colour[3] == 255)
            colourA = 0x8000u | uint32_t(colour[0] >> 3) << 10 | uint32_t(colour[1] >> 3) << 5 |
                      uint32_t(colour[2] >> 4) << 1;
        else
            colourA = uint32_t(colour[3] >> 5) << 12 | uint32_t(colour[0] >> 4) << 8 | uint32_t(colour[1] >> 4) << 4 |
                      uint32_t(colour[2] >> 5) << 1;
        for (size_t i = 0; i < pvrBlocks; ++i)
        {
            // The weights come first, then the colour word holding the same colour in both halves.
            // At least 2 by 2 blocks are written, so even a 1x1 level takes 32 bytes.
            Append32(pixels, 0);
            Append32(pixels, colourA | colourA << 16);
        }
        break;
    }
    default: break;
    }
}

// Every object the kit hands out is counted live until its release.
template <class T> T* Made(T* object)
{
    // Called only once an object is certain to be handed out, because Release is the one place
    // that lowers the counter.
    gLive.fetch_add(1);
    return object;
}

// Deletes and uncounts in one step. Null is an error and leaves the counter as it was.
template <class T> int Release(T* object)
{
    if (object == nullptr)
        return kErrorInvalidArgument;
    delete object;
    gLive.fetch_sub(1);
    return 0;
}

// Has no fields: all state lives in the contexts and handles passed in, plus the counters. Calls
// return 0 or an error code and leave their out parameters untouched on error.
class StandInKit : public IProceduralTextureKit
{
public:
    // The version has to match exactly; a newer or older one is refused.
    int CreateLinkerContext(SubstanceLinkerContext** context, uint32_t version, int option) override
    {
        if (context == nullptr || version != kSubstanceLinkerVersion)
            return kErrorInvalidArgument;
        *context = Made(new SubstanceLinkerContext());
        return 0;
    }
    // The callback is looked up at each push, so setting it affects later pushes on all handles
    // made with this context. Null turns the reports off.
    int SetLinkerContextCallback(SubstanceLinkerContext* context, int slot,
                                 SubstanceUIDChangedCallback callback) override
    {
        if (context == nullptr || slot != kSubstanceCallbackUIDChanged)
            return kErrorInvalidArgument;
        context->callback = callback;
        return 0;
    }
    int CreateLinkerHandle(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context) override
    {
        if (handle == nullptr || context == nullptr)
            return kErrorInvalidArgument;
        *handle = Made(new SubstanceLinkerHandle());
        (*handle)->context = context;
        return 0;
    }
    // Adds an assembly's graphs to the link, renaming UIDs that are already taken. All parsing
    // happens before the handle is touched, so a refused assembly changes nothing in it.
    int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const uint8_t* bytes,
                                                size_t count) override
    {
        if (handle == nullptr)
            return kErrorInvalidArgument;
        std::vector<AssemblyGraph> graphs;
        if (const int result = ReadAssembly(bytes, count, graphs))
            return result;
        gPushes.fetch_add(1);
        // Rename what clashes with graphs already in the link. Within one
        // assembly the UIDs are taken as they are.
        std::set<uint32_t> clashes;
        for (const AssemblyGraph& graph : graphs)
        {
            for (const AssemblyInput& input : graph.inputs)
                if (handle->usedUIDs.count(input.uid) != 0)
                    clashes.insert(input.uid);
            for (const AssemblyOutput& output : graph.outputs)
                if (handle->usedUIDs.count(output.uid) != 0)
                    clashes.insert(output.uid);
        }
        // New UIDs have to avoid the handle's and also the incoming assembly's own. With {1, 2, 5}
        // in the handle and {2, 6} arriving, 2 clashes and taken becomes {1, 2, 5, 6}, so 2 is
        // renamed to 7. Looking at the handle alone would pick 6 and create a new clash.
        std::set<uint32_t> taken = handle->usedUIDs;
        for (const AssemblyGraph& graph : graphs)
        {
            for (const AssemblyInput& input : graph.inputs)
                taken.insert(input.uid);
            for (const AssemblyOutput& output : graph.outputs)
                taken.insert(output.uid);
        }
        std::map<uint32_t, uint32_t> renames;
        for (uint32_t uid : clashes)
        {
            const uint32_t fresh = NextFreeUID(taken);
            taken.insert(fresh);
            renames[uid] = fresh;
        }
        // UIDs that did not clash come back unchanged, so this can be applied to every UID of the
        // assembly.
        auto renamed = [&renames](uint32_t uid) {
            auto found = renames.find(uid);
            return found != renames.end() ? found->second : uid;
        };
        SubstanceUIDChangedCallback callback = handle->context != nullptr ? handle->context->callback : nullptr;
        for (AssemblyGraph& graph : graphs)
        {
            for (AssemblyInput& input : graph.inputs)
            {
                const uint32_t fresh = renamed(input.uid);
                // The callback gets the old and the new UID before the field is overwritten. The
                // graph is appended and usedUIDs stored only later, so during the callback the
                // handle is still partway through the push.
                if (fresh != input.uid && callback != nullptr)
                    callback(handle, kSubstanceUIDInput, input.uid, fresh);
                input.uid = fresh;
            }
            for (AssemblyOutput& output : graph.outputs)
            {
                const uint32_t fresh = renamed(output.uid);
                if (fresh != output.uid && callback != nullptr)
                    callback(handle, kSubstanceUIDOutput, output.uid, fresh);
                output.uid = fresh;
                for (AssemblyChannel& channel : output.channels)
                    if (channel.inputUID != 0)
                        channel.inputUID = renamed(channel.inputUID);
            }
            handle->graphs.push_back(std::move(graph));
        }
        handle->usedUIDs = std::move(taken);
        return 0;
    }
    int SetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* newUID, int pixelFormat, int mipmaps, int mode,
                        const SubstanceOutputFormat& format) override
    {
        if (handle == nullptr || newUID == nullptr)
            return kErrorInvalidArgument;
        if (!IsKnownPixelFormat(pixelFormat))
            return kErrorUnsupportedFormat;
        // Each source must be an output of a pushed graph. Formatted outputs are not found by this
        // search, so formats cannot be chained and the link resolves them in one step.
        for (const SubstanceChannelEntry& channel : format.channels)
        {
            if (channel.sourceChannel > 3 || FindBaseOutput(*handle, channel.sourceUID, nullptr) == nullptr)
                return kErrorUnknownUID;
        }
        const uint32_t uid = NextFreeUID(handle->usedUIDs);
        // Reserving the UID makes later pushes rename anything that collides with it.
        handle->usedUIDs.insert(uid);
        FormattedOutput& made = handle->formatted[uid];
        made.pixelFormat = pixelFormat;
        made.mipmaps = mipmaps;
        made.format = format;
        *newUID = uid;
        return 0;
    }
    // Fixes an input for later links; bytes already linked keep it as an input. A second call for
    // the same UID replaces the values.
    int SetConstantInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4]) override
    {
        if (handle == nullptr || values == nullptr)
            return kErrorInvalidArgument;
        for (const AssemblyGraph& graph : handle->graphs)
        {
            for (const AssemblyInput& input : graph.inputs)
            {
                if (input.uid == inputUID)
                {
                    handle->constants[inputUID] = {values[0], values[1], values[2], values[3]};
                    return 0;
                }
            }
        }
        return kErrorUnknownUID;
    }
    int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) override
    {
        if (handle == nullptr)
            return kErrorInvalidArgument;
        // Clearing requires UID 0; with any other UID the call falls through to the mode check and
        // is refused.
        if (mode == kSubstanceSelectClear && uid == 0)
        {
            handle->selection.clear();
            return 0;
        }
        if (mode != kSubstanceSelectSelect)
            return kErrorInvalidArgument;
        const AssemblyOutput* base = FindBaseOutput(*handle, uid, nullptr);
        if (handle->formatted.count(uid) == 0 && base == nullptr)
            return kErrorUnknownUID;
        // Outputs whose name starts with '!' cannot be selected by themselves, though a formatted
        // output may still use one as its source.
        if (base != nullptr && !base->name.empty() && base->name[0] == '!')
            return kErrorInternalOutput;
        // Selecting an output twice succeeds without adding it again.
        if (std::find(handle->selection.begin(), handle->selection.end(), uid) == handle->selection.end())
            handle->selection.push_back(uid);
        return 0;
    }
    // Resolves the selection to flat outputs, gathers the inputs they need and serialises both for
    // ReadLinked. The handle's graphs, formats and selection stay as they are, so it can be
    // changed further and linked again.
    int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** bytes, size_t* count) override
    {
        if (handle == nullptr || bytes == nullptr || count == nullptr)
            return kErrorInvalidArgument;
        // Without a selection every output of every graph is linked.
        std::vector<uint32_t> selection = handle->selection;
        if (selection.empty())
            for (const AssemblyGraph& graph : handle->graphs)
                for (const AssemblyOutput& output : graph.outputs)
                    selection.push_back(output.uid);
        if (selection.empty())
            return kErrorNothingSelected;
        // A selected output brings the formatted outputs made from it;
        // each is resolved down to its graphs' inputs.
        std::vector<uint32_t> linkedUIDs;
        // Keeps the order of first mention and one entry per UID. Without it, a format drawing
        // several channels from one source would be linked several times.
        auto add = [&linkedUIDs](uint32_t uid) {
            if (std::find(linkedUIDs.begin(), linkedUIDs.end(), uid) == linkedUIDs.end())
                linkedUIDs.push_back(uid);
        };
        for (uint32_t uid : selection)
        {
            add(uid);
            // If formatted output 8 is made from base output 5, selecting 5 links both 5 and 8,
            // while selecting 8 links 8 alone.
            for (const auto& [formattedUID, formatted] : handle->formatted)
                for (const SubstanceChannelEntry& channel : formatted.format.channels)
                    if (channel.sourceUID == uid)
                        add(formattedUID);
        }
        std::vector<LinkedOutput> outputs;
        std::set<size_t> usedGraphs;
        for (uint32_t uid : linkedUIDs)
        {
            LinkedOutput linked;
            linked.uid = uid;
            SubstanceOutputFormat format;
            auto formatted = handle->formatted.find(uid);
            if (formatted != handle->formatted.end())
            {
                linked.pixelFormat = formatted->second.pixelFormat;
                linked.mipmaps = formatted->second.mipmaps;
                format = formatted->second.format;
            }
            else
            {
                // An output without a format maps each channel to itself, so both kinds go through
                // the same loop below.
                for (uint32_t c = 0; c < 4; ++c)
                    format.channels[c] = {uid, c, 0.0f, 0.0f};
            }
            linked.useLevels = format.useLevels;
            for (int c = 0; c < 4; ++c)
            {
                const SubstanceChannelEntry& entry = format.channels[c];
                size_t graphIndex = 0;
                const AssemblyOutput* source = FindBaseOutput(*handle, entry.sourceUID, &graphIndex);
                if (source == nullptr)
                    return kErrorUnknownUID;
                usedGraphs.insert(graphIndex);
                const AssemblyChannel& base = source->channels[entry.sourceChannel & 3];
                LinkedChannel& channel = linked.channels[c];
                channel.inputUID = base.inputUID;
                channel.component = base.component;
                channel.constant = base.constant;
                channel.levelLow = entry.levelLow;
                channel.levelHigh = entry.levelHigh;
                auto constant = handle->constants.find(base.inputUID);
                // Folds a fixed input into the channel. With the constant {10, 20, 30, 40} and
                // component 2, the channel gets inputUID 0 and constant 30.0; the integer is
                // converted without scaling.
                if (base.inputUID != 0 && constant != handle->constants.end())
                {
                    channel.inputUID = 0;
                    channel.constant = float(constant->second[base.component & 3]);
                }
            }
            outputs.push_back(linked);
        }
        // Takes the inputs of each graph in use, even those no linked channel reads, in push
        // order. Their position here is the index DescribeInput and SetInputValue expect. The
        // pointers hold because nothing adds graphs during a link.
        std::vector<const AssemblyInput*> inputs;
        for (size_t g : usedGraphs)
            for (const AssemblyInput& input : handle->graphs[g].inputs)
                if (handle->constants.count(input.uid) == 0)
                    inputs.push_back(&input);

        Writer w;
        w.Word(kLinkedTag);
        // Placeholder for the total size, patched at byte 4 once everything is written.
        w.Word(0);
        w.Word(uint32_t(inputs.size()));
        w.Word(uint32_t(outputs.size()));
        for (const AssemblyInput* input : inputs)
        {
            w.Word(input->uid);
            w.Word(uint32_t(input->type));
            for (float value : input->defaults)
                w.Float(value);
        }
        for (const LinkedOutput& output : outputs)
        {
            w.Word(output.uid);
            w.Word(uint32_t(output.pixelFormat));
            w.Word(uint32_t(output.mipmaps));
            w.Word(output.useLevels);
            for (const LinkedChannel& channel : output.channels)
            {
                w.Word(channel.inputUID);
                w.Word(channel.component);
                w.Float(channel.constant);
                w.Float(channel.levelLow);
                w.Float(channel.levelHigh);
            }
        }
        w.Patch(4, uint32_t(w.bytes.size()));
        // Replaces the previous result, which ends the life of pointers returned by an earlier
        // link.
        handle->linked = std::move(w.bytes);
        *bytes = handle->linked.data();
        *count = handle->linked.size();
        gLinks.fetch_add(1);
        return 0;
    }
    int ReleaseLinkerHandle(SubstanceLinkerHandle* handle) override { return Release(handle); }
    int ReleaseLinkerContext(SubstanceLinkerContext* context) override { return Release(context); }
    int CreateContext(SubstanceContext** context) override
    {
        if (context == nullptr)
            return kErrorInvalidArgument;
        *context = Made(new SubstanceContext());
        return 0;
    }
    int ReleaseContext(SubstanceContext* context) override { return Release(context); }
    // Requires bytes aligned to four. Null passes that test and is then refused by ReadLinked as
    // malformed. Everything needed is copied out, so the caller may free the bytes afterwards.
    int substanceHandleInit(SubstanceHandle** handle, SubstanceContext*, const uint8_t* bytes, size_t count,
                            void*) override
    {
        if (handle == nullptr || (reinterpret_cast<uintptr_t>(bytes) & 3) != 0)
            return kErrorInvalidArgument;
        SubstanceHandle* made = new SubstanceHandle();
        if (!ReadLinked(bytes, count, *made))
        {
            // Plain delete, not Release: this object has not been counted through Made yet.
            delete made;
            return kErrorMalformedLinkedData;
        }
        *handle = Made(made);
        return 0;
    }
    // Reports the linked default, not a value set since.
    int DescribeInput(SubstanceHandle* handle, uint32_t index, SubstanceInputDescription* description) override
    {
        if (handle == nullptr || description == nullptr)
            return kErrorInvalidArgument;
        if (index >= handle->inputs.size())
            return kErrorIndexOutOfRange;
        const LinkedInput& input = handle->inputs[index];
        description->uid = input.uid;
        description->type = input.type;
        std::copy(input.defaults, input.defaults + 4, description->defaultValue);
        return 0;
    }
    // Stores all four components whatever the input's type. The values stay until set again and
    // apply to later renders.
    int SetInputValue(SubstanceHandle* handle, uint32_t index, const float values[4]) override
    {
        if (handle == nullptr || values == nullptr)
            return kErrorInvalidArgument;
        if (index >= handle->inputs.size())
            return kErrorIndexOutOfRange;
        std::copy(values, values + 4, handle->values[index].begin());
        return 0;
    }
    // Computes one colour from the current input values and writes it as a complete mip chain,
    // largest level first, replacing what pixels held.
    int RenderOutput(SubstanceHandle* handle, uint32_t outputUID, int width, int height, int* mipCount,
                     dynamic_array<uint8_t>& pixels) override
    {
        if (handle == nullptr || mipCount == nullptr || width < 1 || height < 1 || width > 4096 || height > 4096)
            return kErrorInvalidArgument;
        const LinkedOutput* output = nullptr;
        for (const LinkedOutput& candidate : handle->outputs)
            if (candidate.uid == outputUID)
                output = &candidate;
        if (output == nullptr)
            return kErrorUnknownUID;
        uint8_t colour[4];
        for (int c = 0; c < 4; ++c)
        {
            const LinkedChannel& channel = output->channels[c];
            float value = channel.constant;
            if (channel.inputUID != 0)
            {
                // A channel whose input is not in the linked data renders as 0, not as its stored
                // constant.
                value = 0.0f;
                for (size_t i = 0; i < handle->inputs.size(); ++i)
                    if (handle->inputs[i].uid == channel.inputUID)
                        value = handle->values[i][channel.component];
            }
            // Maps 0..1 onto low..high before clamping. With low 0.2, high 0.6 and value 0.5 the
            // result is 0.4, stored as 102. A low above the high inverts the channel.
            if (output->useLevels)
                value = channel.levelLow + (channel.levelHigh - channel.levelLow) * value;
            colour[c] = ToByte(value);
        }
        int levels = *mipCount;
        // Zero or less asks for the full chain down to 1x1. For 256x64 the longer side is halved
        // eight times, giving 9 levels. A positive count is used as given.
        if (levels <= 0)
        {
            levels = 1;
            for (int side = std::max(width, height); side > 1; side >>= 1)
                ++levels;
        }
        pixels.clear();
        int w = width, h = height;
        for (int level = 0; level < levels; ++level)
        {
            AppendSolidLevel(output->pixelFormat, w, h, colour, pixels);
            // Halves rounding down but never below 1, so 5 goes to 2 and then 1, and the shorter
            // side waits at 1 while the longer one shrinks.
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
        *mipCount = levels;
        return 0;
    }
    int ReleaseHandle(SubstanceHandle* handle) override { return Release(handle); }
};

// One shared instance is enough, since the class holds no state of its own.
StandInKit gKit;
} // namespace

IProceduralTextureKit& GetStandInKit()
{
    return gKit;
}

int GetPushCount()
{
    return gPushes.load();
}

int GetLinkCount()
{
    return gLinks.load();
}

// Covers contexts and handles of both the linker and the renderer, so comparing it before and
// after a piece of work shows whether everything was released.
int GetLiveObjectCount()
{
    return gLive.load();
}
} // namespace ProceduralTextureKit
