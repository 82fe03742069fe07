#pragma once

// What the web-archive decompressor needs of the persistent manager to make the
// files of a download loadable. The persistent manager belongs to serialization,
// which implements this interface and installs it; until it does, downloaded
// files are kept in their streams but registered nowhere.

#include <cstdint>
#include <string>

class IPersistentManager
{
public:
    virtual ~IPersistentManager() {}

    // The manager's lock; always taken before a stream's mutex.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Whether a file of that path was already registered from memory.
    virtual bool IsStreamLoaded(const std::string& path) = 0;
    // Registers a serialized file whose bytes lie at [baseOffset, baseOffset + length)
    // of blocks of 102,400 bytes; false when it cannot be opened.
    virtual bool LoadFileFromStream(const std::string& path, uint8_t** blocks, uint32_t baseOffset, uint32_t length) = 0;
};

// Null removes it.
void SetIPersistentManager(IPersistentManager* manager);
IPersistentManager* GetIPersistentManager();
