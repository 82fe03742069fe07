#pragma once

// The disk cache of downloaded asset bundles: one folder per entry below
// "<caches>/ArdynCache/<cache name>", the space every entry uses, expiry of
// entries written more than 150 days ago and room for new entries made by
// deleting the oldest first. Downloads write into private temporary folders
// below "ArdynCache/Temp" and move them here when complete.

#include "Runtime/Core/Files/CacheInterface.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Cache : public ICache
{
public:
    enum : int
    {
        kDefaultExpirationDelay = 12960000 // 150 days, in seconds
    };

    Cache();
    // Stops the scan and forgets the entries (the folders stay).
    ~Cache() override;

    // Restores the expiration time from the cache information; with scan, the
    // entries are counted on a thread of the cache's own.
    void Initialize(const std::string& name, bool scan);

    uint64_t GetBytesUsed() const override;
    uint64_t GetMaximumBytes() const override { return m_MaximumBytes; }
    void SetMaximumBytes(uint64_t bytes) { m_MaximumBytes = bytes; }
    bool MakeRoom(uint64_t bytes) override;
    std::string GetFolder(const std::string& subPath, bool create) override;
    std::string GetNewTempFolder() override;
    size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& fileNames) override;
    void RegisterEntry(const std::string& folder, uint64_t size) override;
    // Writes the cache information when the cache folder exists; with renew the
    // expiration time moves to now + the expiration delay first.
    void WriteInfo(bool renew);

    const std::string& GetName() const { return m_Name; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Blocks until the scan has finished.
    void WaitForScan();
    int GetExpirationTime() const { return m_ExpirationTime; }
    int GetExpirationDelay() const { return m_ExpirationDelay; }
    size_t GetEntryCount() const;
    // Entry folders, oldest first.
    std::vector<std::string> GetEntryFolders() const;

private:
    struct Entry
    {
        std::string folder;
        uint64_t size;
        int time;
        bool operator<(const Entry& other) const { return time < other.time; }
    };

    static int CacheScanThread(void* userData);
    void Scan();

    std::string m_Name;
    int m_ExpirationTime;
    uint64_t m_BytesUsed;
    uint64_t m_MaximumBytes;
    int m_ExpirationDelay;
    Thread m_ScanThread;
    std::atomic<bool> m_Ready;
    mutable Mutex m_Mutex;
    std::multiset<Entry> m_Entries;
};

class CachingManager
{
public:
    CachingManager();
    ~CachingManager();

    // Replaces the current cache by a new one of that name and quota.
    void SetCurrentCache(const std::string& name, uint64_t maximumBytes);
    Cache& GetCurrentCache() { return *m_Current; }

private:
    Cache* m_Current;
};

// Created on first use: the cache "Shared" without a quota becomes current and
// temporary folders left by earlier runs are removed.
CachingManager& GetCachingManager();
// Ends the manager (tests, engine shutdown); the next use creates it again.
void DestroyCachingManager();

// "<caches>/ArdynCache"; empty when the platform gives no caches folder.
std::string GetCacheRoot();
// The write time of an entry's "__info"; false when it is missing or malformed.
bool ReadEntryInfo(const std::string& folder, int& writeTime);
// Deletes the temporary folders below the root's "Temp" that no download holds.
void CleanTempFolder();
