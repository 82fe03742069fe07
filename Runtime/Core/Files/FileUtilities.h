#pragma once

// Whole-file helpers, folders and the engine's current folder. Every path goes
// through ToAbsolutePath first, except in RenameFile.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

// Paths beginning with "/" are kept; others are joined to the current folder.
std::string ToAbsolutePath(const std::string& path);
// A path given on a command line, made full against the folder the process
// was started in (not the engine's current folder, which may change).
std::string ResolveAgainstWorkingDirectory(const std::string& path);
// Paths handed to scripts; unchanged on this platform.
std::string ConvertToPlatformPath(const std::string& path);

// 0 when the file cannot be opened.
size_t GetFileLength(const std::string& path);
// True when the file has at least length bytes and the first length were read.
bool ReadFileToBuffer(const std::string& path, void* buffer, size_t length);
// Whole-file reads are bounded: no data file of the engine comes near this.
constexpr size_t kReadFileToStringLimit = size_t(1) << 30;
// Reads a regular file of at most maxLength bytes; folders, devices, larger
// files and files that cannot be read fail. On failure the text is emptied.
bool ReadFileToString(const std::string& path, std::string& text, size_t maxLength = kReadFileToStringLimit);
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectory(const std::string& path);
// Files and symbolic links are unlinked; folders are emptied depth first and removed.
bool DeleteFileOrDirectory(const std::string& path);
// The system rename of the paths as given.
bool RenameFile(const std::string& from, const std::string& to);
// Full paths of the folder's entries, without hidden, version-control and temporary names.
bool ListDirectory(const std::string& folder, std::set<std::string>& paths);
// True when another process holds a lock on the file, or on any file below the folder.
bool IsFileOrDirectoryInUse(const std::string& path);

const std::string& GetCurrentDirectory();
void SetCurrentDirectory(const std::string& path);
void ClearCurrentDirectory();

// Keeps the file out of device backups; the result is not reported.
void SetExcludedFromBackup(const std::string& path);
