#pragma once

// File streams that write each file of a downloaded archive into the
// asset-bundle cache instead of keeping the data: into a fresh temporary folder
// first, moved to the entry's place once the download is complete.

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Streams/FileStream.h"

#include <string>
#include <vector>

// The part both disk-cache streams share: the temporary folder with its lock
// file, the archive file being written, and the move into the cache.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& url, int version);
    // Removes the temporary folder when it still exists.
    ~DiskCacheWriter();

    // Makes room in the cache for the whole data; false with the error text.
    bool EnsureSpace(uint32_t totalSize, std::string& error);
    // Writes the data bytes [window, window + count) held in buffer into the
    // archive files they belong to. False with the error text.
    bool WriteWindow(const std::vector<FileStreamEntry>& files, uint32_t window, const uint8_t* buffer,
                     uint32_t count, uint32_t totalSize, std::string& error);
    // Moves the written files into the cache; false with the error text.
    bool Commit(const std::vector<FileStreamEntry>& files, uint32_t expectedCRC, std::string& error);

    const std::string& GetTemporaryFolder() const { return m_TemporaryFolder; }

private:
    bool OpenArchiveFile(const std::string& name, std::string& error);
    bool CloseArchiveFile(std::string& error);
    uint32_t ComputeCRC(const std::vector<FileStreamEntry>& files);

    void CloseLockFile();

    File m_Output;
    int m_LockDescriptor;
    std::string m_CurrentFileName;
    bool m_HasOpenFile;
    std::string m_TemporaryFolder;
    std::string m_URL;
    int m_Version;
    uint32_t m_BytesWritten;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int version);
    ~CompressedFileStreamDiskCache() override;
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kCompressedFileStreamDiskCache; }
    void WriteDecompressed(uint32_t count) override;

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, int version);
    ~UncompressedFileStreamDiskCache() override;
    void AddFile(const char* name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kUncompressedFileStreamDiskCache; }

    enum
    {
        kPieceSize = 262144
    };

private:
    DiskCacheWriter m_Writer;
    bool m_DirectoryRead;
};
