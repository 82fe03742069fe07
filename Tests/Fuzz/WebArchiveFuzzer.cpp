// Fuzzes the web archive header parser, the directory reader and both in-memory
// streams (LZMA decoding included) with arbitrary downloads. The first byte
// chooses how the data after the header is cut into pieces, so that piece
// boundaries are explored too. The size claims of the headers are fuzzed as
// they come: every input must end with an error text or a clean finish, never
// a crash, a hang or a huge allocation.

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Streams/FileStream.h"
#include "Runtime/Core/Streams/WebArchive.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    QuietFuzzConsole();
    return 0;
}

static void FeedInPieces(FileStream& stream, const uint8_t* data, size_t size, uint8_t pieceChoice)
{
    // 0 feeds everything at once; otherwise pieces of 1 to 255 times 64 bytes.
    const size_t piece = pieceChoice == 0 ? size : size_t(pieceChoice) * 64;
    for (size_t offset = 0; offset < size;)
    {
        const size_t length = piece < size - offset ? piece : size - offset;
        stream.Feed(data + offset, length);
        if (!stream.GetError().empty())
            break;
        offset += length;
    }
}

static void ReadEverything(FileStream& stream)
{
    stream.Finish();
    Mutex::AutoLock lock(stream.GetMutex());
    volatile uint8_t sink = 0;
    for (const FileStreamEntry& entry : stream.GetFiles())
    {
        if (entry.blocks == nullptr || entry.start >= entry.end)
            continue;
        sink = sink + entry.blocks[entry.start / kFileStreamBlockSize][entry.start % kFileStreamBlockSize];
        const uint32_t last = entry.end - 1;
        sink = sink + entry.blocks[last / kFileStreamBlockSize][last % kFileStreamBlockSize];
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pieceChoice = data[0];
    data += 1;
    size -= 1;

    WebArchiveHeader header;
    const int result = ParseWebArchiveHeader(header, data, data + size);
    if (result == kWebArchiveParsed)
    {
        const uint8_t* payload = data + header.headerSize;
        const size_t payloadSize = size - header.headerSize;
        if (header.compressed)
        {
            CompressedFileStreamMemory stream;
            stream.SetExpectedCRC(header.extraValue);
            FeedInPieces(stream, payload, payloadSize, pieceChoice);
            stream.ReadDirectoryFromFirstBlock(kDirectoryReadProgressive);
            ReadEverything(stream);
        }
        else if (header.completeSize >= header.headerSize)
        {
            UncompressedFileStream stream;
            stream.SetTotalSize(header.completeSize - header.headerSize);
            stream.SetExpectedCRC(header.extraValue);
            FeedInPieces(stream, payload, payloadSize, pieceChoice);
            stream.ReadDirectoryFromFirstBlock(kDirectoryReadProgressive);
            ReadEverything(stream);
        }
        return 0;
    }

    // Not an archive header: take the bytes as a bare LZMA data section.
    CompressedFileStreamMemory stream;
    FeedInPieces(stream, data, size, pieceChoice);
    ReadEverything(stream);
    return 0;
}
