// Fuzzes the asset-bundle cache's index files: the cache's "__info" (its
// expiration time) and an entry's "__info" (its write time and files), as a
// cache reads them when it starts and scans its entries. The first byte says
// where the input is cut into the two files. Every input gives a cache that
// counts the entry at most once, and room is made without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Serialize/AssetBundleCache.h"
#include "Tests/Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    QuietFuzzConsole();
    SetApplicationFoldersOverride("", "", FuzzScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t cut = size == 0 ? 0 : (size_t(data[0]) * (size - 1)) / 255 + 1;
    const std::string root = GetCacheRoot();
    const std::string cacheFolder = JoinPath(root, "Fuzz");
    const std::string entry = JoinPath(cacheFolder, "0123456789abcdef");
    DeleteFileOrDirectory(cacheFolder);
    CreateDirectoryRecursive(entry);
    WriteFuzzFile(JoinPath(cacheFolder, "__info"), data + (size == 0 ? 0 : 1), cut - (size == 0 ? 0 : 1));
    WriteFuzzFile(JoinPath(entry, "__info"), data + cut, size - cut);
    WriteFuzzFile(JoinPath(entry, "bundle"), "12345678", 8);

    int writeTime = 0;
    ReadEntryInfo(entry, writeTime);
    Cache cache;
    cache.SetMaximumBytes(1u << 20);
    cache.Initialize("Fuzz", true);
    cache.WaitForScan();
    if (cache.GetEntryCount() > 1)
        std::abort();
    cache.MakeRoom(1u << 19);
    cache.MakeRoom(uint64_t(1) << 40);
    return 0;
}
