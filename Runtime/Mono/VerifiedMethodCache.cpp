#include "Runtime/Mono/VerifiedMethodCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/utils/mono-publib.h>

#include "Runtime/Core/Checksums/Sha256.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Mutex.h"

namespace
{
const char kMagic[4] = {'A', 'R', 'V', 'M'};
const uint32_t kFileVersion = 2;
const char kFileName[] = "ArdynVerifiedMethods";
// The check's level (ScriptingRuntime.cpp sets the runtime's full check)
// is part of the key: a result of another level says nothing about this one.
const char kCheckLevel[] = "verifiable";
const uint32_t kMethodTable = 0x06;

// A class library or other assembly the runtime opened by itself: kept by
// where it is and what the file system says of it (the runtime's own files,
// which a package update replaces).
struct FileIdentity
{
    int64_t size = 0;
    int64_t modified = 0;
    int64_t changed = 0;
    uint64_t inode = 0;

    bool operator==(const FileIdentity& other) const
    {
        return size == other.size && modified == other.modified && changed == other.changed &&
               inode == other.inode;
    }
};

bool IdentifyFile(const std::string& path, FileIdentity& identity)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    identity.size = int64_t(info.st_size);
    identity.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.changed = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    identity.inode = uint64_t(info.st_ino);
    return true;
}

struct ScriptImage
{
    MonoImage* image;
    std::string name;
    unsigned char digest[Sha256::kDigestSize];
};

struct CacheState
{
    Mutex mutex;
    std::vector<ScriptImage> images;
    // Of the runtime, the check's level and every registered assembly's name
    // and bytes, in the order they were registered.
    unsigned char key[Sha256::kDigestSize] = {};
    bool fileRead = false;
    unsigned char fileKey[Sha256::kDigestSize] = {};
    std::map<std::string, FileIdentity> fileLibraries;
    std::unordered_set<uint64_t> fileMethods;
    // The digests of the assemblies that passed the metadata check.
    std::set<std::string> fileChecked;
    std::unordered_set<uint64_t> newMethods;
};

CacheState& GetVerifiedMethodState()
{
    static CacheState* state = new CacheState();
    return *state;
}

std::string RuntimeBuild()
{
    char* info = mono_get_runtime_build_info();
    std::string text = info != nullptr ? info : "";
    mono_free(info);
    return text;
}

void UpdateWithPart(Sha256& sha, const void* bytes, size_t length)
{
    const uint64_t size = length;
    sha.Update(&size, sizeof(size));
    sha.Update(bytes, length);
}

void ComputeKey(CacheState& state)
{
    Sha256 sha;
    const std::string build = RuntimeBuild();
    UpdateWithPart(sha, build.data(), build.size());
    UpdateWithPart(sha, kCheckLevel, sizeof(kCheckLevel) - 1);
    for (const ScriptImage& image : state.images)
    {
        UpdateWithPart(sha, image.name.data(), image.name.size());
        UpdateWithPart(sha, image.digest, sizeof(image.digest));
    }
    sha.Finish(state.key);
}

uint64_t MethodKey(size_t imageIndex, uint32_t token, bool skipVisibility, bool fullTrust)
{
    return (uint64_t(imageIndex) << 40) | (uint64_t(skipVisibility ? 1 : 0) << 33) |
           (uint64_t(fullTrust ? 1 : 0) << 32) | token;
}

class CacheFileReader
{
public:
    explicit CacheFileReader(const std::string& bytes) : m_Bytes(bytes) {}

    bool Read(void* out, size_t length)
    {
        if (m_Bytes.size() - m_Offset < length)
            return false;
        std::memcpy(out, m_Bytes.data() + m_Offset, length);
        m_Offset += length;
        return true;
    }
    bool AtEnd() const { return m_Offset == m_Bytes.size(); }

private:
    const std::string& m_Bytes;
    size_t m_Offset = 0;
};

// The file decides whether a method is compiled unchecked: it is read only
// when it is the user's own and no one else may write it.
bool ReadPrivateFile(const std::string& path, std::string& bytes)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info;
    const bool owned = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                       (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_size < (int64_t(1) << 24);
    bool read = owned;
    if (owned)
    {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t got = ::read(descriptor, &bytes[done], bytes.size() - done);
            if (got <= 0)
                break;
            done += size_t(got);
        }
        read = done == bytes.size();
    }
    close(descriptor);
    return read;
}

// Reads the file once; anything short or malformed counts as no file.
void ReadCacheFile(CacheState& state)
{
    state.fileRead = true;
    std::string bytes;
    if (!ReadPrivateFile(GetVerifiedMethodCachePath(), bytes))
        return;
    CacheFileReader reader(bytes);
    char magic[4];
    uint32_t version = 0, libraries = 0, methods = 0;
    if (!reader.Read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !reader.Read(&version, 4) ||
        version != kFileVersion || !reader.Read(state.fileKey, sizeof(state.fileKey)) || !reader.Read(&libraries, 4))
        return;
    std::map<std::string, FileIdentity> identities;
    for (uint32_t i = 0; i < libraries; ++i)
    {
        uint32_t length = 0;
        if (!reader.Read(&length, 4) || length > 4096)
            return;
        std::string path(length, '\0');
        FileIdentity identity;
        if (!reader.Read(&path[0], length) || !reader.Read(&identity.size, 8) || !reader.Read(&identity.modified, 8) ||
            !reader.Read(&identity.changed, 8) || !reader.Read(&identity.inode, 8))
            return;
        identities[path] = identity;
    }
    if (!reader.Read(&methods, 4))
        return;
    std::unordered_set<uint64_t> keys;
    for (uint32_t i = 0; i < methods; ++i)
    {
        uint64_t key = 0;
        if (!reader.Read(&key, 8))
            return;
        keys.insert(key);
    }
    uint32_t assemblies = 0;
    if (!reader.Read(&assemblies, 4) || assemblies > 4096)
        return;
    std::set<std::string> checked;
    for (uint32_t i = 0; i < assemblies; ++i)
    {
        std::string digest(Sha256::kDigestSize, '\0');
        if (!reader.Read(&digest[0], digest.size()))
            return;
        checked.insert(digest);
    }
    if (!reader.AtEnd())
        return;
    // The other assemblies the runtime had opened when the file was written
    // must be as they were then.
    for (const auto& library : identities)
    {
        FileIdentity now;
        if (!IdentifyFile(library.first, now) || !(now == library.second))
            return;
    }
    state.fileLibraries.swap(identities);
    state.fileMethods.swap(keys);
    state.fileChecked.swap(checked);
}

bool FileMatches(CacheState& state)
{
    if (!state.fileRead)
        ReadCacheFile(state);
    return !state.fileMethods.empty() && std::memcmp(state.fileKey, state.key, sizeof(state.key)) == 0;
}

// The player itself is one of the files the record names: another build may
// check assemblies (or their methods) differently.
void AddPlayer(std::map<std::string, FileIdentity>& identities)
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    FileIdentity identity;
    if (IdentifyFile(path, identity))
        identities[path] = identity;
}

// The method's place among the registered assemblies, or false for one that
// is not kept: a method of another assembly, a generic instance (its check
// depends on its type arguments) or one made at run time.
bool FindMethod(CacheState& state, MonoMethod* method, size_t& imageIndex, uint32_t& token)
{
    MonoImage* image = mono_class_get_image(mono_method_get_class(method));
    size_t index = 0;
    while (index < state.images.size() && state.images[index].image != image)
        ++index;
    if (index == state.images.size())
        return false;
    token = mono_method_get_token(method);
    if ((token >> 24) != kMethodTable || mono_get_method(image, token, nullptr) != method)
        return false;
    imageIndex = index;
    return true;
}

struct LoadedLibraries
{
    const CacheState* state;
    std::map<std::string, FileIdentity>* identities;
};

void AddLoadedLibrary(void* assembly, void* context)
{
    LoadedLibraries& loaded = *static_cast<LoadedLibraries*>(context);
    MonoImage* image = mono_assembly_get_image(static_cast<MonoAssembly*>(assembly));
    for (const ScriptImage& script : loaded.state->images)
        if (script.image == image)
            return;
    const char* file = image != nullptr ? mono_image_get_filename(image) : nullptr;
    FileIdentity identity;
    if (file != nullptr && file[0] == '/' && IdentifyFile(file, identity))
        (*loaded.identities)[file] = identity;
}

template <typename T>
void AppendValue(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}
} // namespace

extern "C"
{
// With the player's link option, the runtime's call of its method check
// comes here and this name reaches the check itself; elsewhere it stays null.
__attribute__((weak)) void* __real_mono_method_verify_with_current_settings(MonoMethod* method,
                                                                             mono_bool skipVisibility,
                                                                             mono_bool fullTrust);

// The check's result is a list of problems; none is a method that passed.
void* __wrap_mono_method_verify_with_current_settings(MonoMethod* method, mono_bool skipVisibility,
                                                      mono_bool fullTrust)
{
    CacheState& state = GetVerifiedMethodState();
    size_t imageIndex = 0;
    uint32_t token = 0;
    uint64_t key = 0;
    bool kept = false;
    {
        Mutex::AutoLock lock(state.mutex);
        kept = FindMethod(state, method, imageIndex, token);
        if (kept)
        {
            key = MethodKey(imageIndex, token, skipVisibility != 0, fullTrust != 0);
            if (FileMatches(state) && state.fileMethods.count(key) != 0)
                return nullptr;
        }
    }
    void* problems = __real_mono_method_verify_with_current_settings(method, skipVisibility, fullTrust);
    if (kept && problems == nullptr)
    {
        Mutex::AutoLock lock(state.mutex);
        state.newMethods.insert(key);
    }
    return problems;
}
}

ScriptAssemblyDigest DigestScriptAssembly(const void* bytes, size_t length)
{
    static_assert(sizeof(ScriptAssemblyDigest::bytes) == Sha256::kDigestSize, "one digest size");
    ScriptAssemblyDigest digest;
    Sha256 sha;
    sha.Update(bytes, length);
    sha.Finish(digest.bytes);
    return digest;
}

bool ScriptAssemblyCheckedBefore(const ScriptAssemblyDigest& digest)
{
    CacheState& state = GetVerifiedMethodState();
    Mutex::AutoLock lock(state.mutex);
    if (!state.fileRead)
        ReadCacheFile(state);
    return state.fileChecked.count(std::string(reinterpret_cast<const char*>(digest.bytes), sizeof(digest.bytes))) != 0;
}

void RegisterVerifiedMethodImage(MonoImage* image, const std::string& name, const ScriptAssemblyDigest& digest)
{
    ScriptImage entry;
    entry.image = image;
    entry.name = name;
    std::memcpy(entry.digest, digest.bytes, sizeof(entry.digest));

    CacheState& state = GetVerifiedMethodState();
    Mutex::AutoLock lock(state.mutex);
    // The methods found so far stay true: they were checked against the
    // assemblies open then, which the file names with the new one.
    state.images.push_back(entry);
    ComputeKey(state);
    state.fileRead = false;
    state.fileMethods.clear();
    state.fileLibraries.clear();
    state.fileChecked.clear();
}

std::string GetVerifiedMethodCachePath()
{
    const std::string folder = GetTemporaryCachePath();
    return folder.empty() ? folder : JoinPath(folder, kFileName);
}

void SaveVerifiedMethods()
{
    CacheState& state = GetVerifiedMethodState();
    Mutex::AutoLock lock(state.mutex);
    if (state.newMethods.empty())
        return;
    const bool fileMatches = FileMatches(state);
    std::unordered_set<uint64_t> methods = state.newMethods;
    std::map<std::string, FileIdentity> libraries;
    if (fileMatches)
    {
        bool grown = false;
        for (uint64_t key : methods)
            grown = grown || state.fileMethods.count(key) == 0;
        if (!grown)
            return;
        methods.insert(state.fileMethods.begin(), state.fileMethods.end());
        libraries = state.fileLibraries;
    }
    LoadedLibraries loaded = {&state, &libraries};
    mono_assembly_foreach(AddLoadedLibrary, &loaded);
    AddPlayer(libraries);

    std::string bytes(kMagic, 4);
    AppendValue(bytes, kFileVersion);
    bytes.append(reinterpret_cast<const char*>(state.key), sizeof(state.key));
    AppendValue(bytes, uint32_t(libraries.size()));
    for (const auto& library : libraries)
    {
        AppendValue(bytes, uint32_t(library.first.size()));
        bytes += library.first;
        AppendValue(bytes, library.second.size);
        AppendValue(bytes, library.second.modified);
        AppendValue(bytes, library.second.changed);
        AppendValue(bytes, library.second.inode);
    }
    AppendValue(bytes, uint32_t(methods.size()));
    for (uint64_t key : methods)
        AppendValue(bytes, key);
    // Every registered assembly passed the metadata check before it opened.
    AppendValue(bytes, uint32_t(state.images.size()));
    for (const ScriptImage& image : state.images)
        bytes.append(reinterpret_cast<const char*>(image.digest), sizeof(image.digest));

    const std::string path = GetVerifiedMethodCachePath();
    if (path.empty())
        return;
    const std::string temporary = path + "." + std::to_string(getpid());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    const bool written = write(descriptor, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(descriptor);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
        unlink(temporary.c_str());
}
