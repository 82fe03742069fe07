#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase;

// The fixed start of every serialized asset file; its words are big-endian.
struct SerializedAssetFileHeader
{
    uint32_t metadataSize;
    uint32_t fileSize;
    uint32_t version;
    // Version 9: where object data starts; objects are placed relative to it.
    uint32_t dataOffset;
    // Version 9: 0 little-endian metadata, 1 big-endian.
    uint8_t endianness;
    uint8_t reserved[3];
};

enum
{
    kSerializedFileHeaderSize = 20,
    // The layout this engine reads best and the only one it writes.
    kCurrentSerializedFileVersion = 9,
    // The build target every file must be made for.
    kSerializedFileTargetPlatform = 9
};

// The engine version a file's classes must match.
extern const char kSerializedFileEngineVersion[];

// One object of a file's object table.
struct SerializedObjectEntry
{
    int32_t pathID;
    // Absolute within the file's stream: data offset + the stored start.
    uint32_t byteStart;
    int32_t byteSize;
    int32_t typeID;
    uint16_t classID;
    uint16_t destroyed;
};

// A file that a file's objects refer to; external number i is local file ID
// i + 1.
struct SerializedExternalReference
{
    std::string path;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

// One serialized asset file opened for reading: its header, the object table
// and the table of external files, and the objects' data, which it hands
// object by object to their classes' read transfers. A file is refused as a
// whole when anything in its header or tables does not fit the file.
class SerializedAssetFile
{
public:
    enum
    {
        // The persistent manager's block cache for files on disk.
        kFileCacheBlockSize = 7168,
        kExternalBlockSize = 1024
    };

    SerializedAssetFile();
    ~SerializedAssetFile();
    SerializedAssetFile(const SerializedAssetFile&) = delete;
    SerializedAssetFile& operator=(const SerializedAssetFile&) = delete;

    // images: the three companion images (each may be null); the file takes
    // them over, also when opening fails. False: the file is unusable and
    // the caller deletes it.
    bool InitializeRead(const std::string& path, ResourceImage* images[ResourceImage::kKindCount], int cacheBlockSize,
                        int cacheBlockCount, uint32_t options, size_t baseOffset = 0);
    // Reads from blocks of 102400 bytes that the caller keeps alive.
    bool InitializeMemory(const std::string& path, uint8_t** blocks, size_t length, size_t baseOffset,
                          uint32_t options);
    // A file that is being written: no data, only the externals that
    // references to other files add.
    void InitializeWrite(uint32_t options);

    // Reads one object. With a null *object one is produced with the given
    // instance ID and creation mode and returned through it.
    void ReadObject(int pathID, int instanceID, ObjectCreationMode mode, bool persistent, Object** object);

    bool IsAvailable(int pathID) const;
    // -1 for a path ID that is not in the table.
    int GetClassID(int pathID) const;
    // Path IDs in table order of the objects that exist and that this build
    // can create.
    void ListObjects(std::vector<int>& pathIDs) const;
    // True when the entry existed; a missing one is inserted as destroyed.
    bool MarkDestroyed(int pathID);

    // Appends a copy; answers the new external count, which is the
    // reference's local file ID.
    int AddExternalRef(const SerializedExternalReference& reference);
    int GetExternalCount() const { return int(m_Externals.size()); }
    const SerializedExternalReference& GetExternalRef(int index) const { return m_Externals[size_t(index)]; }

    const std::vector<SerializedObjectEntry>& GetObjectTable() const { return m_Objects; }
    const SerializedObjectEntry* FindEntry(int pathID) const;
    bool IsMemoryBacked() const { return m_MemoryBacked; }
    uint32_t GetOptions() const { return m_Options; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetVersion() const { return m_Version; }
    const std::string& GetEngineVersion() const { return m_EngineVersion; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }
    size_t GetBaseOffset() const { return m_BaseOffset; }

private:
    bool ReadHeader();
    bool ReadMetadata(const unsigned char* metadata, size_t size, uint32_t dataOffset, uint64_t objectLimit);
    void RefuseCorrupted();
    std::vector<SerializedObjectEntry>::iterator LowerBound(int pathID);
    std::vector<SerializedObjectEntry>::const_iterator LowerBound(int pathID) const;

    size_t m_BaseOffset;
    std::vector<SerializedObjectEntry> m_Objects;
    uint8_t m_ByteSwapped;
    bool m_MemoryBacked;
    uint32_t m_Options;
    int m_TargetPlatform;
    uint32_t m_Version;
    std::string m_EngineVersion;
    std::deque<SerializedExternalReference> m_Externals;
    CacheReaderBase* m_Cacher;
    ResourceImage* m_ResourceImages[ResourceImage::kKindCount];
};
