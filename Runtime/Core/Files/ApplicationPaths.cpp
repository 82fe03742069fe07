/*
 * Works out the application's folders from the executable's location, the environment and an
 * optional override. The bundle, documents and caches getters look at the override first, and the
 * data and streaming paths build on the bundle getter. Getters that promise a usable folder pass
 * their path through EnsureFolder, which creates it. An empty text means "no folder" and is handed
 * on rather than joined with a further name.
 */
#include "Runtime/Core/Files/ApplicationPaths.h"

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

static const char kApplicationFolderName[] = "ardyn";

struct FoldersOverride
{
    bool active = false;
    std::string bundle;
    std::string documents;
    std::string caches;
};

static FoldersOverride& Override()
{
    // Never freed, so the paths can still be asked for while static objects are destroyed at exit.
    static FoldersOverride* folders = new FoldersOverride();
    return *folders;
}

void SetApplicationFoldersOverride(const std::string& bundle, const std::string& documents,
                                   const std::string& caches)
{
    FoldersOverride& folders = Override();
    folders.active = true;
    folders.bundle = bundle;
    folders.documents = documents;
    folders.caches = caches;
}

void ClearApplicationFoldersOverride()
{
    // A default-constructed value also sets active back to false, so the platform folders apply
    // again.
    Override() = FoldersOverride();
}

static std::string ComputeBundlePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    // readlink writes no terminating zero, so the text is cut by the returned length.
    return GetParentPath(std::string(buffer, static_cast<size_t>(length)));
}

std::string GetApplicationBundlePath()
{
    if (Override().active)
        return Override().bundle;
    // Computed once, at the first call without an override; an override set later still wins, as
    // it is tested before.
    static const std::string* bundle = new std::string(ComputeBundlePath());
    return *bundle;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below $HOME; empty when neither is known.
static std::string GetXdgFolder(const char* variable, const char* homeFallback)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::string();
    return JoinPath(home, homeFallback);
}

std::string GetUserDataDirectory()
{
    const std::string data = GetXdgFolder("XDG_DATA_HOME", ".local/share");
    // Joining onto an empty base would turn "none" into a path of its own.
    return data.empty() ? data : JoinPath(data, kApplicationFolderName);
}

std::string GetDocumentsDirectory()
{
    if (Override().active)
        return Override().documents;
    const std::string data = GetUserDataDirectory();
    return data.empty() ? data : JoinPath(data, "Documents");
}

std::string GetCachesDirectory()
{
    if (Override().active)
        return Override().caches;
    const std::string cache = GetXdgFolder("XDG_CACHE_HOME", ".cache");
    return cache.empty() ? cache : JoinPath(cache, kApplicationFolderName);
}

std::string GetDataPath()
{
    return JoinPath(GetApplicationBundlePath(), "Data");
}

std::string GetStreamingAssetsPath()
{
    return JoinPath(GetDataPath(), "Raw");
}

static std::string EnsureFolder(const std::string& folder)
{
    if (folder.empty())
        return folder;
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}

std::string GetPersistentDataPath()
{
    return EnsureFolder(GetDocumentsDirectory());
}

std::string GetTemporaryCachePath()
{
    return EnsureFolder(GetCachesDirectory());
}

int CreateDirectoryRecursive(const std::string& path)
{
    std::string parent = GetParentPath(path);
    // The parent of "/x" is the root, which the text before the "/" does not name.
    if (parent.empty() && !path.empty() && path[0] == '/')
        parent.assign(1, '/');
    if (DirectoryExists(parent))
    {
        if (DirectoryExists(path))
            return 1;
        // A regular file already has the name, so no folder can be made there.
        if (FileExists(path))
            return 0;
        return CreateDirectory(path) ? 1 : 0;
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return 0;
    // Missing parents are made first. For "/a/b/c" with only "/a" present, this call creates
    // "/a/b"; the one below then finds the parent in place and creates "c".
    if (!CreateDirectoryRecursive(path.substr(0, slash)))
        return 0;
    return CreateDirectoryRecursive(path);
}
