#include "Runtime/Core/Files/CacheInterface.h"

#include "Runtime/Core/Checksums/Sha1.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/StringUtilities.h"

#include <set>

static CurrentCacheProvider gCurrentCacheProvider = nullptr;

void SetCurrentCacheProvider(CurrentCacheProvider provider)
{
    gCurrentCacheProvider = provider;
}

ICache* GetCurrentCache()
{
    return gCurrentCacheProvider != nullptr ? gCurrentCacheProvider() : nullptr;
}

std::string RemoveURLQuery(const std::string& url)
{
    return url.substr(0, url.find('?'));
}

std::string ICache::MakeEntryName(const std::string& url, int version)
{
    // The whole address without its query names the entry, so equally named
    // files of two servers or folders never share one. Player-specific names
    // would append the player's absolute address, which this player leaves empty.
    std::string name = RemoveURLQuery(url);
    if (version != 0)
        name += FormatString("@%d", version);
    return Sha1HexString(name.data(), name.size());
}

int32_t GetFolderSize(const std::string& path)
{
    if (!DirectoryExists(path))
        return 0;
    std::set<std::string> entries;
    if (!ListDirectory(path, entries))
        return 0;
    int64_t size = 0;
    for (const std::string& entry : entries)
    {
        if (DirectoryExists(entry))
            size += GetFolderSize(entry);
        else
            size += static_cast<int64_t>(GetFileLength(entry));
    }
    // The answer is a signed 32-bit count; a larger folder reads as the largest one.
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}
