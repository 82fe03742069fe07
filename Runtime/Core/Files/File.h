#pragma once

// A file with an explicit position over the C standard I/O streams.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Open modes; the index selects the system mode text.
enum FileMode
{
    kReadPermission = 0,      // "rb"
    kWritePermission = 1,     // "wb"
    kReadWritePermission = 2, // "r+b"
    kAppendPermission = 3     // "ab"
};

// Open flags.
enum FileOpenFlags
{
    kFileFlagSilent = 1, // no message when the open fails
    kFileFlagRetry = 2   // up to 4 more attempts, 0.2 seconds apart
};

// Opens the path (made absolute) with the mode's system text; null on failure.
FILE* OpenFile(const std::string& path, int mode);

class File
{
public:
    File();
    // Closes a stream that is still open.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, int mode, int flags = 0);
    // False when the system reports that closing failed (buffered data may be lost).
    bool Close();
    // Writes at the current position.
    bool Write(const void* data, size_t length);
    // Bytes read; 0 on failure.
    size_t ReadAt(int64_t offset, void* buffer, size_t length);
    bool WriteAt(int64_t offset, const void* data, size_t length);

    bool IsOpen() const { return m_File != nullptr; }
    // -1 after a failed seek, read or write.
    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    bool SeekTo(int64_t offset);

    int64_t m_Position;
    std::string m_Path;
    FILE* m_File;
};
