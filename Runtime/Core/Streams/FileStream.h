#pragma once

// File streams receive the data section of a downloaded web archive piece by
// piece, turn it into plain bytes (decoding LZMA for "ArdynWeb" archives) and
// know from the directory at the start of the data which named files lie where.
// They are fed and finished on the decompression thread; the main thread reads
// the directory and the file list while data still arrives.

#include "Runtime/Core/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The in-memory blocks are handed as they are to the persistent manager, which
// reads serialized files straight out of them: the size is a contract with it.
enum
{
    kFileStreamBlockSize = 102400
};

struct FileStreamEntry
{
    std::string name;
    uint32_t end;
    // The stream's array of block pointers; null for disk-cache streams.
    uint8_t** blocks;
    uint32_t start;
};

enum FileStreamKind
{
    kCompressedFileStreamMemory = 0,
    kCompressedFileStreamDiskCache = 1,
    kUncompressedFileStream = 2,
    kUncompressedFileStreamDiskCache = 3
};

class FileStream
{
public:
    FileStream();
    // Called by the directory reader for each entry.
    virtual void AddFile(const char* name, uint32_t start, uint32_t end) = 0;
    virtual ~FileStream();
    // Completes the stream after the last data.
    virtual void Finish() = 0;
    // The next piece of archive data.
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual int GetKind() const = 0;
    // Size of the (decoded) data.
    virtual uint32_t GetTotalSize() const = 0;
    // Bytes of (decoded) data received so far; safe from any thread.
    virtual uint32_t GetProcessedSize() const = 0;

    // Rebuilds the file list from the directory at the start of the data; 1 or 0.
    int ReadDirectory(const uint8_t* data, size_t length);
    // Compares the CRC-32 of the listed files' bytes, in list order, with the expected value.
    void CheckCRC();

    // Guards the file list.
    Mutex& GetMutex() { return m_Mutex; }
    // Read under the stream's mutex.
    const std::vector<FileStreamEntry>& GetFiles() const { return m_Files; }
    const std::string& GetError() const { return m_Error; }
    void SetError(const std::string& error) { m_Error = error; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    // Whether the data's total size is known yet (from the LZMA header or the archive header).
    bool IsTotalSizeKnown() const { return m_TotalSizeKnown.load(std::memory_order_acquire); }

protected:
    // Parses the directory into the file list; on failure error receives the text.
    int ParseDirectory(const uint8_t* data, size_t length, std::string& error);
    // The directory read of the in-memory streams, from block 0.
    int ReadDirectoryFromBlocks(uint8_t** blocks, uint32_t processed, int mode);
    void AddEntry(const char* name, uint32_t start, uint32_t end, uint8_t** blocks);

    std::vector<FileStreamEntry> m_Files;
    Mutex m_Mutex;
    std::string m_Error;
    uint32_t m_ExpectedCRC;
    std::atomic<bool> m_TotalSizeKnown;
};

// Reads the directory out of the first block of an in-memory stream.
// Progressive reads (during the download) keep no error text.
enum DirectoryReadMode
{
    kDirectoryReadFinal = 0,
    kDirectoryReadProgressive = 1
};

struct LzmaDecoderState;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream();
    ~CompressedFileStream() override;
    void Feed(const uint8_t* data, size_t length) override;
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override { return m_DecodedSize.load(std::memory_order_acquire); }
    // Stores the count bytes just decoded into the output buffer.
    virtual void WriteDecompressed(uint32_t count) = 0;

    enum : uint32_t
    {
        kOutputBufferSize = 262144,
        kLzmaHeaderSize = 13,
        // The most decoded data an archive may claim. The decoder reserves
        // its dictionary up to the claimed size at the start, so a larger
        // claim (no archive for the devices the engine runs on comes near it)
        // is refused as corrupt instead of reserving memory on its word.
        kMaxDecodedSize = 256u << 20
    };

protected:
    // The compressed part of finishing: releases the output buffer and the decoder.
    void ReleaseDecoder();
    const uint8_t* GetOutputBuffer() const { return m_OutputBuffer; }
    // Where the bytes being written lie in the data (the decoded size before them).
    uint32_t GetDecodedSize() const { return m_DecodedSize.load(std::memory_order_relaxed); }

private:
    // Consumes the 13-byte LZMA header from the start of the piece.
    void ReadLzmaHeader(const uint8_t*& data, size_t& length);
    void Decompress(const uint8_t* data, size_t length);

    LzmaDecoderState* m_Decoder;
    bool m_DecoderReady;
    uint32_t m_TotalSize;
    std::atomic<uint32_t> m_DecodedSize;
    uint8_t* m_OutputBuffer;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    CompressedFileStreamMemory();
    ~CompressedFileStreamMemory() override;
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedFileStreamMemory; }
    void WriteDecompressed(uint32_t count) override;

    int ReadDirectoryFromFirstBlock(int mode);
    // Null until the first bytes are decoded. Blocks below the processed size exist.
    uint8_t** GetBlocks() const { return m_Blocks; }

private:
    uint8_t** m_Blocks;
    uint32_t m_BlockCount;
};

class UncompressedFileStream : public FileStream
{
public:
    UncompressedFileStream();
    ~UncompressedFileStream() override;
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kUncompressedFileStream; }
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override { return m_ReceivedSize.load(std::memory_order_acquire); }

    // The decompressor sets it from the archive header before the first data.
    void SetTotalSize(uint32_t size);
    int ReadDirectoryFromFirstBlock(int mode);
    uint8_t** GetBlocks() const { return m_Blocks; }

protected:
    uint32_t m_TotalSize;
    std::atomic<uint32_t> m_ReceivedSize;
    // The bytes actually held in the blocks: data past the total size is
    // counted as received (so the download ends with the wrong length) but
    // dropped, and must never make a file look complete.
    std::atomic<uint32_t> m_StoredSize;

private:
    uint32_t m_BlockCount;
    uint8_t** m_Blocks;
};
