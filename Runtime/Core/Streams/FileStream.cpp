/*
 * Turns archive data into plain bytes and keeps a list of the named files in it. A compressed
 * stream reads the LZMA header from its first piece, then decodes into an output buffer that
 * WriteDecompressed empties; a stored stream copies its input directly. The in-memory variants
 * hold the bytes in fixed-size blocks that the list entries point into, and their Finish reads the
 * directory a last time before checking the CRC. Byte counts are published after the bytes are
 * stored, and m_Mutex guards the file list.
 */
#include "Runtime/Core/Streams/FileStream.h"

#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Streams/BigEndianReader.h"
#include "Runtime/Core/Streams/LzmaAllocator.h"

#include <algorithm>
#include <cstring>

static const char kCantReadDirectory[] = "Invalid Ardyn Web File (Can't read Directory).";

// Wrapping the LZMA SDK's decoder lets the header declare this type without including the SDK.
struct LzmaDecoderState
{
    CLzmaDec decoder;
};

FileStream::FileStream() : m_ExpectedCRC(0), m_TotalSizeKnown(false)
{
}

FileStream::~FileStream()
{
}

int FileStream::ReadDirectory(const uint8_t* data, size_t length)
{
    std::string error;
    const int result = ParseDirectory(data, length, error);
    if (result == 0)
        m_Error = error;
    return result;
}

// The layout is a big-endian count, then for each entry a NUL-terminated name, its start and its
// size. The list is rebuilt from empty under the mutex, so repeated reads add no duplicates; a
// failure midway leaves the entries added before it.
int FileStream::ParseDirectory(const uint8_t* data, size_t length, std::string& error)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Files.clear();

    const uint8_t* cursor = data;
    const uint8_t* const end = data + length;
    uint32_t count = 0;
    if (!ReadBigEndian32(cursor, end, count))
    {
        error = kCantReadDirectory;
        return 0;
    }
    if (count == 0)
        return 1;
    // Every entry takes at least its name's NUL and two 4-byte values, so a
    // count the bytes cannot hold is refused before anything is read.
    if (count > size_t(end - cursor) / 9)
    {
        error = kCantReadDirectory;
        return 0;
    }
    // Held in 64 bits for the range test below: a start of 0xFFFFFFF0 with size 0x20 sums to
    // 0x100000010 and is refused, where 32 bits would wrap to 0x10.
    const uint64_t totalSize = GetTotalSize();
    for (uint32_t i = 0; i < count; ++i)
    {
        const char* name = nullptr;
        uint32_t start = 0;
        uint32_t size = 0;
        if (!ReadCString(cursor, end, name) || !ReadBigEndian32(cursor, end, start) ||
            !ReadBigEndian32(cursor, end, size))
        {
            error = kCantReadDirectory;
            return 0;
        }
        // The range must lie inside the data: a wrapping or overlong entry would
        // make readers run past the blocks.
        if (uint64_t(start) + size > totalSize)
        {
            error = kCantReadDirectory;
            return 0;
        }
        // The override decides whether the entry is listed, and runs with m_Mutex held. The sum
        // fits 32 bits, being no larger than the total size.
        AddFile(name, start, start + size);
    }
    return 1;
}

// Expects the caller to hold m_Mutex, as ParseDirectory does. The name is copied into a string,
// since it may point into an output buffer that the next decoding overwrites.
void FileStream::AddEntry(const char* name, uint32_t start, uint32_t end, uint8_t** blocks)
{
    FileStreamEntry entry;
    entry.name = name;
    entry.end = end;
    entry.blocks = blocks;
    entry.start = start;
    m_Files.push_back(entry);
}

void FileStream::CheckCRC()
{
    if (m_ExpectedCRC == 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    uint32_t crc = Crc32Init();
    for (const FileStreamEntry& entry : m_Files)
    {
        // Disk-cache entries have no blocks; DiskCacheWriter computes their CRC from the written
        // files.
        if (entry.blocks == nullptr || entry.start >= entry.end)
            continue;
        uint32_t position = entry.start;
        // An entry from 100000 to 210000 is summed in three pieces: 2400 bytes from the end of
        // block 0, 102400 from block 1 and 5200 from block 2.
        while (position < entry.end)
        {
            const uint32_t offset = position % kFileStreamBlockSize;
            const uint32_t piece = std::min<uint32_t>(kFileStreamBlockSize - offset, entry.end - position);
            crc = Crc32Update(crc, entry.blocks[position / kFileStreamBlockSize] + offset, piece);
            position += piece;
        }
    }
    crc = Crc32Finish(crc);
    if (crc != m_ExpectedCRC)
        m_Error = FormatString(
            "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
            m_ExpectedCRC, crc);
}

// Returns 1 while there is nothing to read. Otherwise the directory is parsed from block 0 alone,
// so it has to fit in the first 102400 bytes.
int FileStream::ReadDirectoryFromBlocks(uint8_t** blocks, uint32_t processed, int mode)
{
    // The block array and block 0 exist before any byte counts as stored.
    if (processed == 0 || blocks == nullptr || blocks[0] == nullptr)
        return 1;
    const size_t length = std::min<uint32_t>(processed, kFileStreamBlockSize);
    if (mode == kDirectoryReadProgressive)
    {
        // A directory that has not fully arrived is no error during the download,
        // and the decompression thread must never see a passing error text.
        std::string ignored;
        return ParseDirectory(blocks[0], length, ignored);
    }
    return ReadDirectory(blocks[0], length);
}

// ---- LZMA-compressed data ----

CompressedFileStream::CompressedFileStream()
    : m_Decoder(nullptr), m_DecoderReady(false), m_TotalSize(0), m_DecodedSize(0), m_OutputBuffer(nullptr)
{
}

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

// Runs from Finish and again from the destructor; the pointers are nulled so that the second run
// frees nothing twice. LzmaDec_Free comes before the delete because it reads the decoder state to
// find the memory it frees.
void CompressedFileStream::ReleaseDecoder()
{
    if (m_OutputBuffer != nullptr)
    {
        FreeWithLabel(m_OutputBuffer, kMemFile);
        m_OutputBuffer = nullptr;
    }
    if (m_Decoder != nullptr)
    {
        LzmaDec_Free(&m_Decoder->decoder, GetLzmaAllocator());
        ARDYN_DELETE(m_Decoder, kMemFile);
        m_Decoder = nullptr;
    }
    m_DecoderReady = false;
}

// ReadLzmaHeader takes data and length by reference and moves them past the header, so Decompress
// gets the rest of the same piece.
void CompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (!m_Error.empty())
        return;
    if (!m_DecoderReady)
    {
        ReadLzmaHeader(data, length);
        if (!m_DecoderReady)
            return;
    }
    Decompress(data, length);
}

void CompressedFileStream::ReadLzmaHeader(const uint8_t*& data, size_t& length)
{
    // The header has to arrive whole in the first piece; a shorter piece is an error and is not
    // kept for the next call.
    if (length < kLzmaHeaderSize)
    {
        m_Error = FormatString("Invalid Ardyn Web File (LZMA header to short, got %d, needed %d).", int(length),
                               int(kLzmaHeaderSize));
        return;
    }
    // An LZMA header holds 5 property bytes, then the decoded size as 8 little-endian bytes, of
    // which the low 4 are used. A size marked unknown, with all bits set, reads as 0xFFFFFFFF and
    // is refused by the limit.
    const uint32_t totalSize = ReadLittleEndian32(data + 5);
    if (totalSize > kMaxDecodedSize)
    {
        m_Error =
            FormatString("Invalid Ardyn Web File (LZMA header claims %u bytes, more than the %u an archive "
                         "may hold).",
                         totalSize, uint32_t(kMaxDecodedSize));
        return;
    }

    // Nothing beyond the total size is ever decoded, so a dictionary larger than
    // both the total and the shared block is cut down to them: a header cannot
    // make the decoder reserve gigabytes it will never fill.
    uint8_t properties[LZMA_PROPS_SIZE];
    // A copy is edited so that the error text below can still print the bytes as received. Bytes 1
    // to 4 hold the dictionary size.
    std::memcpy(properties, data, LZMA_PROPS_SIZE);
    const uint32_t dictionarySize = ReadLittleEndian32(properties + 1);
    // A 64 MB dictionary for 20 MB of data becomes 20 MB if the shared block is smaller than that.
    if (dictionarySize > kSharedLzmaDictionarySize && dictionarySize > totalSize)
    {
        const uint32_t reduced = std::max<uint32_t>(totalSize, kSharedLzmaDictionarySize);
        for (int i = 0; i < 4; ++i)
            properties[1 + i] = uint8_t(reduced >> (8 * i));
    }

    m_Decoder = ARDYN_NEW(LzmaDecoderState, kMemFile)();
    LzmaDec_Construct(&m_Decoder->decoder);
    const SRes result = LzmaDec_Allocate(&m_Decoder->decoder, properties, LZMA_PROPS_SIZE, GetLzmaAllocator());
    if (result != SZ_OK)
    {
        m_Error = FormatString(
            "Invalid Ardyn Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
            int(result), data[0], data[1], data[2], data[3], data[4]);
        // LzmaDec_Allocate frees its own partial reservations when it fails, so just the wrapper
        // is deleted.
        ARDYN_DELETE(m_Decoder, kMemFile);
        m_Decoder = nullptr;
        return;
    }
    LzmaDec_Init(&m_Decoder->decoder);
    // The size is stored before the flag: a thread that sees IsTotalSizeKnown return true through
    // its acquire load also sees the size.
    m_TotalSize = totalSize;
    m_TotalSizeKnown.store(true, std::memory_order_release);
    m_OutputBuffer = static_cast<uint8_t*>(ARDYN_MALLOC(kMemFile, kOutputBufferSize));
    m_DecoderReady = true;
    data += kLzmaHeaderSize;
    length -= kLzmaHeaderSize;
}

void CompressedFileStream::Decompress(const uint8_t* data, size_t length)
{
    for (;;)
    {
        const uint32_t decoded = m_DecodedSize.load(std::memory_order_relaxed);
        const uint32_t missing = m_TotalSize - decoded;
        SizeT room = kOutputBufferSize;
        ELzmaFinishMode finishMode = LZMA_FINISH_ANY;
        // The last round is limited to what the header promised, and the LZMA stream must end
        // there. With 300000 bytes in total and enough input, the rounds yield 262144 and then
        // 37856.
        if (missing < room)
        {
            room = missing;
            finishMode = LZMA_FINISH_END;
        }
        SizeT consumed = length;
        ELzmaStatus status;
        const SRes result =
            LzmaDec_DecodeToBuf(&m_Decoder->decoder, m_OutputBuffer, &room, data, &consumed, finishMode, &status);
        if (result != SZ_OK)
        {
            m_Error = "Invalid Ardyn Web File (Decompression Failure).";
            return;
        }
        // No output means the input is used up or the total is reached. A length of 0 does not end
        // the loop, because the decoder may still hold output that did not fit in the buffer.
        if (room == 0)
            return;
        // Called before the decoded size is advanced, because the overrides take it as the
        // position of these bytes.
        WriteDecompressed(uint32_t(room));
        if (!m_Error.empty())
            return;
        // Published after the bytes are stored: readers on other threads use
        // everything below the processed size without a lock.
        m_DecodedSize.store(decoded + uint32_t(room), std::memory_order_release);
        data += consumed;
        length -= consumed;
    }
}

// ---- In-memory blocks ----

// Blocks are allocated as the data reaches them rather than all at the start:
// their addresses never change, and a size claimed by the header costs only the
// block pointer array until the bytes actually arrive.
static uint8_t** AllocateBlockArray(uint32_t totalSize, uint32_t& blockCount, std::string& error)
{
    // The extra block covers a last partial one: 250000 bytes give 3. A multiple such as 204800
    // also gives 3, with the last left null, and a size of 0 still gives 1.
    blockCount = totalSize / kFileStreamBlockSize + 1;
    uint8_t** blocks = static_cast<uint8_t**>(MallocWithLabel(blockCount * sizeof(uint8_t*), 16, kMemFile,
                                                              kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                              __LINE__));
    if (blocks == nullptr)
    {
        PrintToConsole("Could not allocate decompress buffer blocks array (size %d)\n", int(totalSize));
        error = FormatString("Could not allocate decompress buffer blocks array (size %d)", int(totalSize));
        blockCount = 0;
        return nullptr;
    }
    std::memset(blocks, 0, blockCount * sizeof(uint8_t*));
    return blocks;
}

// Copies bytes to the blocks at the position, allocating blocks on first use.
static bool CopyToBlocks(uint8_t** blocks, uint32_t blockCount, uint32_t position, const uint8_t* data,
                         uint32_t count, MemoryLabel label, std::string& error)
{
    while (count > 0)
    {
        // 1000 bytes at position 102000 are split: 400 fill block 0 and 600 start block 1.
        const uint32_t index = position / kFileStreamBlockSize;
        const uint32_t offset = position % kFileStreamBlockSize;
        if (index >= blockCount)
            return false;
        if (blocks[index] == nullptr)
        {
            blocks[index] = static_cast<uint8_t*>(MallocWithLabel(
                kFileStreamBlockSize, 16, label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (blocks[index] == nullptr)
            {
                PrintToConsole("Could not allocate small decompress buffer block (size %d)\n", kFileStreamBlockSize);
                error = FormatString("Could not allocate small decompress buffer block (size %d)", kFileStreamBlockSize);
                return false;
            }
        }
        const uint32_t piece = std::min<uint32_t>(kFileStreamBlockSize - offset, count);
        std::memcpy(blocks[index] + offset, data, piece);
        position += piece;
        data += piece;
        count -= piece;
    }
    return true;
}

// The label has to be the one CopyToBlocks allocated the blocks with; the pointer array itself
// uses kMemFile in both streams.
static void FreeBlocks(uint8_t** blocks, uint32_t blockCount, MemoryLabel label)
{
    if (blocks == nullptr)
        return;
    for (uint32_t i = 0; i < blockCount; ++i)
        FreeWithLabel(blocks[i], label);
    FreeWithLabel(blocks, kMemFile);
}

CompressedFileStreamMemory::CompressedFileStreamMemory() : m_Blocks(nullptr), m_BlockCount(0)
{
}

CompressedFileStreamMemory::~CompressedFileStreamMemory()
{
    FreeBlocks(m_Blocks, m_BlockCount, kMemFile);
}

void CompressedFileStreamMemory::AddFile(const char* name, uint32_t start, uint32_t end)
{
    // Files are listed once all of their bytes are here, so repeated reads list
    // them as they complete.
    if (GetProcessedSize() >= end)
        AddEntry(name, start, end, m_Blocks);
}

void CompressedFileStreamMemory::WriteDecompressed(uint32_t count)
{
    // Allocated with the first decoded bytes, because the total size is not known until the header
    // is read.
    if (m_Blocks == nullptr)
    {
        m_Blocks = AllocateBlockArray(GetTotalSize(), m_BlockCount, m_Error);
        if (m_Blocks == nullptr)
            return;
    }
    CopyToBlocks(m_Blocks, m_BlockCount, GetDecodedSize(), GetOutputBuffer(), count, kMemFile, m_Error);
}

int CompressedFileStreamMemory::ReadDirectoryFromFirstBlock(int mode)
{
    return ReadDirectoryFromBlocks(m_Blocks, GetProcessedSize(), mode);
}

void CompressedFileStreamMemory::Finish()
{
    // The final read comes first, as CheckCRC walks the list it rebuilds, and files may have
    // completed since the last read. An existing error is kept rather than replaced by a CRC
    // message.
    if (ReadDirectoryFromFirstBlock(kDirectoryReadFinal) && m_Error.empty())
        CheckCRC();
    ReleaseDecoder();
}

// ---- Stored data ----

UncompressedFileStream::UncompressedFileStream()
    : m_TotalSize(0), m_ReceivedSize(0), m_StoredSize(0), m_BlockCount(0), m_Blocks(nullptr)
{
}

UncompressedFileStream::~UncompressedFileStream()
{
    FreeBlocks(m_Blocks, m_BlockCount, kMemNewDelete);
}

void UncompressedFileStream::SetTotalSize(uint32_t size)
{
    m_TotalSize = size;
    m_TotalSizeKnown.store(true, std::memory_order_release);
}

void UncompressedFileStream::AddFile(const char* name, uint32_t start, uint32_t end)
{
    if (m_StoredSize.load(std::memory_order_acquire) >= end)
        AddEntry(name, start, end, m_Blocks);
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (!m_Error.empty())
        return;
    if (m_Blocks == nullptr)
    {
        m_Blocks = AllocateBlockArray(m_TotalSize, m_BlockCount, m_Error);
        if (m_Blocks == nullptr)
            return;
    }
    const uint32_t received = m_ReceivedSize.load(std::memory_order_relaxed);
    // With a total of 1000 and 900 stored, a piece of 200 raises the received count to 1100 and is
    // dropped whole; the stored count stays 900, so a file ending at 950 is not listed.
    const uint64_t newSize = uint64_t(received) + length;
    if (newSize > m_TotalSize)
    {
        ErrorStringMsg("Processing more than expected, %d < %d", int(newSize), int(m_TotalSize));
        // The count still grows, so the end of the download sees the wrong length.
        m_ReceivedSize.store(uint32_t(std::min<uint64_t>(newSize, 0xFFFFFFFFu)), std::memory_order_release);
        return;
    }
    if (!CopyToBlocks(m_Blocks, m_BlockCount, received, data, uint32_t(length), kMemNewDelete, m_Error))
        return;
    // The stored count goes first, so a thread that sees the new received count also finds the
    // bytes counted as stored.
    m_StoredSize.store(uint32_t(newSize), std::memory_order_release);
    m_ReceivedSize.store(uint32_t(newSize), std::memory_order_release);
}

int UncompressedFileStream::ReadDirectoryFromFirstBlock(int mode)
{
    return ReadDirectoryFromBlocks(m_Blocks, m_StoredSize.load(std::memory_order_acquire), mode);
}

void UncompressedFileStream::Finish()
{
    // The blocks stay until the destructor, as the list entries point into them.
    if (ReadDirectoryFromFirstBlock(kDirectoryReadFinal) && m_Error.empty())
        CheckCRC();
}
