#include "Tests/Core/WebArchiveBuilder.h"

#include "Runtime/Core/Checksums/Crc32.h"

#include <cstdlib>
#include <random>

extern "C" {
#include <lzma/LzmaEnc.h>
}

namespace
{
void* EncoderAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void EncoderFree(void*, void* address)
{
    std::free(address);
}
ISzAlloc gEncoderAllocator = {EncoderAlloc, EncoderFree};

void AppendBigEndian32(Bytes& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void AppendText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
} // namespace

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

Bytes BuildDataSection(const std::vector<ArchiveFile>& files)
{
    uint32_t directorySize = 4;
    for (const ArchiveFile& file : files)
        directorySize += uint32_t(file.name.size()) + 1 + 8;
    Bytes out;
    AppendBigEndian32(out, uint32_t(files.size()));
    uint32_t offset = directorySize;
    for (const ArchiveFile& file : files)
    {
        AppendText(out, file.name);
        AppendBigEndian32(out, offset);
        AppendBigEndian32(out, uint32_t(file.data.size()));
        offset += uint32_t(file.data.size());
    }
    for (const ArchiveFile& file : files)
        out.insert(out.end(), file.data.begin(), file.data.end());
    return out;
}

std::vector<uint32_t> FileEndOffsets(const std::vector<ArchiveFile>& files)
{
    uint32_t offset = 4;
    for (const ArchiveFile& file : files)
        offset += uint32_t(file.name.size()) + 1 + 8;
    std::vector<uint32_t> ends;
    for (const ArchiveFile& file : files)
    {
        offset += uint32_t(file.data.size());
        ends.push_back(offset);
    }
    return ends;
}

Bytes LzmaCompress(const Bytes& data, uint32_t dictionarySize)
{
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 1;
    props.dictSize = dictionarySize;
    props.numThreads = 1;
    Bytes out(13 + data.size() + data.size() / 3 + 1024);
    SizeT destLength = out.size() - 13;
    SizeT propsSize = 5;
    const SRes result = LzmaEncode(out.data() + 13, &destLength, data.data(), data.size(), &props, out.data(),
                                   &propsSize, 0, nullptr, &gEncoderAllocator, &gEncoderAllocator);
    if (result != SZ_OK || propsSize != 5)
        std::abort();
    const uint64_t size = data.size();
    for (int i = 0; i < 8; ++i)
        out[5 + i] = uint8_t(size >> (8 * i));
    out.resize(13 + destLength);
    return out;
}

Bytes BuildWebArchive(const ArchiveLayout& layout, const Bytes& payload)
{
    Bytes head;
    AppendText(head, layout.compressed ? "ArdynWeb" : "ArdynRaw");
    AppendBigEndian32(head, layout.formatVersion);
    AppendText(head, "first text");
    AppendText(head, "2.0");
    AppendBigEndian32(head, 7);
    const size_t headerSizeAt = head.size();
    AppendBigEndian32(head, 0);
    AppendBigEndian32(head, layout.blocksRequired);
    AppendBigEndian32(head, uint32_t(layout.blockEnds.size()));
    for (uint32_t end : layout.blockEnds)
    {
        AppendBigEndian32(head, 0);
        AppendBigEndian32(head, end);
    }
    const size_t completeSizeAt = head.size();
    if (layout.formatVersion >= 2)
        AppendBigEndian32(head, 0);
    if (layout.formatVersion >= 3)
        AppendBigEndian32(head, 0);
    const uint32_t headerSize = uint32_t(head.size());
    const uint32_t completeSize = headerSize + uint32_t(payload.size());
    for (int i = 0; i < 4; ++i)
        head[headerSizeAt + i] = uint8_t(headerSize >> (24 - 8 * i));
    if (layout.formatVersion >= 2)
        for (int i = 0; i < 4; ++i)
            head[completeSizeAt + i] = uint8_t(completeSize >> (24 - 8 * i));
    head.insert(head.end(), payload.begin(), payload.end());
    return head;
}

uint32_t CrcOfFiles(const std::vector<ArchiveFile>& files)
{
    uint32_t crc = Crc32Init();
    for (const ArchiveFile& file : files)
        crc = Crc32Update(crc, file.data.data(), file.data.size());
    return Crc32Finish(crc);
}
