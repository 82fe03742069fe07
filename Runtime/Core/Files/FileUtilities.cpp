/*
 * File and folder helpers over the C library and POSIX calls. Most relative paths are resolved by
 * ToAbsolutePath against a folder text kept in this process, not against the system's working
 * directory; ResolveAgainstWorkingDirectory is the one that asks the system. Failures come back as
 * false, 0 or an unchanged path. Deleting and the in-use test walk folder trees by recursion,
 * skipping "." and "..", whereas ListDirectory reads a single level and filters names.
 */
#include "Runtime/Core/Files/FileUtilities.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

// Starts empty and changes only through the functions below; setting it does not call chdir. The
// string is never freed, so it outlives static destruction.
static std::string& CurrentDirectory()
{
    static std::string* directory = new std::string();
    return *directory;
}

std::string ToAbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(CurrentDirectory(), path);
}

std::string ResolveAgainstWorkingDirectory(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    // getcwd gives null when the folder does not fit the buffer or cannot be found; the path is
    // then returned still relative.
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return path;
    return JoinPath(buffer, path);
}

std::string ConvertToPlatformPath(const std::string& path)
{
    return path;
}

const std::string& GetCurrentDirectory()
{
    return CurrentDirectory();
}

void SetCurrentDirectory(const std::string& path)
{
    CurrentDirectory() = path;
}

void ClearCurrentDirectory()
{
    CurrentDirectory().clear();
}

// Measured by seeking to the end; a file that cannot be opened gives 0, just as an empty one does.
size_t GetFileLength(const std::string& path)
{
    FILE* file = OpenFile(path, kReadPermission);
    if (file == nullptr)
        return 0;
    size_t length = 0;
    if (fseeko(file, 0, SEEK_END) == 0)
    {
        const off_t end = ftello(file);
        // ftello answers -1 on failure, which would become a huge number as a size_t.
        if (end > 0)
            length = static_cast<size_t>(end);
    }
    std::fclose(file);
    return length;
}

bool ReadFileToBuffer(const std::string& path, void* buffer, size_t length)
{
    FILE* file = OpenFile(path, kReadPermission);
    if (file == nullptr)
        return false;
    // Succeeds when at least this many bytes exist: a longer file just has its start read, a
    // shorter one fails.
    const bool ok = std::fread(buffer, 1, length, file) == length;
    std::fclose(file);
    return ok;
}

bool ReadFileToString(const std::string& path, std::string& text, size_t maxLength)
{
    text.clear();
    FILE* file = OpenFile(path, kReadPermission);
    if (file == nullptr)
        return false;
    // A folder or a device opens too, and reports a length it does not hold:
    // only a regular file's length is its size, and it is bounded before the
    // string is sized to it.
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<unsigned long long>(status.st_size) > maxLength)
    {
        std::fclose(file);
        return false;
    }
    const size_t length = static_cast<size_t>(status.st_size);
    text.resize(length);
    // A file that shrank since fstat is a short read, reported as a failure.
    const bool ok = length == 0 || std::fread(&text[0], 1, length, file) == length;
    std::fclose(file);
    // Drops a partial read, so a failure leaves the text empty.
    if (!ok)
        text.clear();
    return ok;
}

bool WriteBytesToFile(const void* data, size_t length, const std::string& path)
{
    File file;
    if (!file.Open(path, kWritePermission, 0))
        return false;
    const bool written = file.Write(data, length);
    // Closed explicitly rather than by the destructor, because closing writes out buffered data
    // and its failure has to reach the caller.
    const bool closed = file.Close();
    return written && closed;
}

bool FileExists(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a regular file counts as one and a dangling link
    // as nothing.
    return stat(ToAbsolutePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat status;
    return stat(ToAbsolutePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    if (FileExists(path))
        return false;
    // An existing folder is a success, since mkdir would fail on it. Missing parents are not made
    // here.
    if (DirectoryExists(path))
        return true;
    return mkdir(ToAbsolutePath(path).c_str(), 0755) == 0;
}

static bool DeleteAbsolutePath(const std::string& path)
{
    struct stat status;
    // lstat looks at a link itself: a link to a folder is unlinked below, and the folder it points
    // to keeps its contents.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return false;
    bool ok = true;
    while (struct dirent* entry = readdir(dir))
    {
        // Following these would recurse without end into the folder itself or climb into its
        // parent.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (!DeleteAbsolutePath(JoinPath(path, entry->d_name)))
        {
            // Stops at the first entry that cannot be deleted; those already deleted stay gone,
            // and the folder remains.
            ok = false;
            break;
        }
    }
    closedir(dir);
    // rmdir removes only an empty folder, so it is tried only after each entry went.
    return ok && rmdir(path.c_str()) == 0;
}

bool DeleteFileOrDirectory(const std::string& path)
{
    return DeleteAbsolutePath(ToAbsolutePath(path));
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

static bool EndsWithIgnoreCase(const char* name, size_t length, const char* suffix)
{
    const size_t suffixLength = std::strlen(suffix);
    // For "a.TMP" and ".tmp" the comparison starts at index 1. The length test keeps the start
    // from falling before the name.
    return length >= suffixLength && CompareIgnoreCase(name + length - suffixLength, suffix) == 0;
}

// Hidden files, version-control folders, editor backups and temporary files.
static bool IsSkippedName(const char* name)
{
    const size_t length = std::strlen(name);
    if (length == 0 || name[0] == '.')
        return true;
    if (CompareIgnoreCase(name, "cvs") == 0)
        return true;
    if (name[length - 1] == '~')
        return true;
    return EndsWithIgnoreCase(name, length, ".tmp");
}

bool ListDirectory(const std::string& folder, std::set<std::string>& paths)
{
    DIR* dir = opendir(ToAbsolutePath(folder).c_str());
    if (dir == nullptr)
        return false;
    while (struct dirent* entry = readdir(dir))
    {
        if (IsSkippedName(entry->d_name))
            continue;
        // Joined with the folder as given, so a relative folder yields relative paths that these
        // functions resolve the same way again. The set sorts them, whatever order readdir
        // returns.
        paths.insert(JoinPath(folder, entry->d_name));
    }
    closedir(dir);
    return true;
}

static bool IsFileInUse(const std::string& path)
{
    FILE* stream = OpenFile(path, kReadPermission);
    if (stream == nullptr)
    {
        LogMessage(("Failed to open file at path: " + path).c_str(), 0, "", 294, kLogModeError);
        // A file that cannot be opened is reported as in use.
        return true;
    }
    const int fd = fileno(stream);
    // Tries for an exclusive lock without waiting. Such locks are advisory, so this notices only
    // holders that use flock themselves, including another open stream of this process.
    const bool refused = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!refused)
        flock(fd, LOCK_UN);
    std::fclose(stream);
    return refused;
}

bool IsFileOrDirectoryInUse(const std::string& path)
{
    if (DirectoryExists(path))
    {
        DIR* dir = opendir(ToAbsolutePath(path).c_str());
        if (dir == nullptr)
            return false;
        bool inUse = false;
        // Ends at the first entry in use; a folder is in use when something at any depth below it
        // is.
        while (!inUse)
        {
            struct dirent* entry = readdir(dir);
            if (entry == nullptr)
                break;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            inUse = IsFileOrDirectoryInUse(JoinPath(path, entry->d_name));
        }
        closedir(dir);
        return inUse;
    }
    if (FileExists(path))
        return IsFileInUse(path);
    return false;
}

void SetExcludedFromBackup(const std::string& path)
{
    // Linux keeps attributes of applications in the "user." namespace.
    const unsigned char excluded = 1;
    // The result is not looked at: on a file system without such attributes the path simply stays
    // unmarked.
    setxattr(ToAbsolutePath(path).c_str(), "user.com.apple.MobileBackup", &excluded, 1, 0);
}
