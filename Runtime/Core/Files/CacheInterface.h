#pragma once

// What the core needs of the asset-bundle cache. The cache itself belongs to
// serialization, which derives its cache from ICache and installs a provider of
// the current one; until then downloads are not cached.

#include <cstdint>
#include <string>
#include <vector>

class ICache
{
public:
    virtual ~ICache() {}

    virtual uint64_t GetBytesUsed() const = 0;
    virtual uint64_t GetMaximumBytes() const = 0;
    // Deletes old entries until the bytes fit; true when they fit afterwards.
    virtual bool MakeRoom(uint64_t bytes) = 0;
    // The cache folder joined with the sub-path, created on request; empty on failure.
    virtual std::string GetFolder(const std::string& subPath, bool create) = 0;
    // A fresh, created folder below the cache root's "Temp"; empty on failure.
    virtual std::string GetNewTempFolder() = 0;
    // Writes the entry information into the folder; the bytes written, 0 on failure.
    virtual size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& fileNames) = 0;
    virtual void RegisterEntry(const std::string& folder, uint64_t size) = 0;

    // The folder name of a download: 40 lowercase hexadecimal digits.
    static std::string MakeEntryName(const std::string& url, int version);
};

typedef ICache* (*CurrentCacheProvider)();
// Null removes the provider.
void SetCurrentCacheProvider(CurrentCacheProvider provider);
// The cache in use, or null when caching is not available.
ICache* GetCurrentCache();

// Bytes below the folder (0 when it is not a folder), hidden and temporary names skipped.
int32_t GetFolderSize(const std::string& path);

// The URL without its query ("?" and after), fit to be shown: a query may carry a token.
std::string RemoveURLQuery(const std::string& url);
