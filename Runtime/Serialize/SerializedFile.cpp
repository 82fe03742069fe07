#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFlags.h"

const char kSerializedFileEngineVersion[] = "4.5.2f1";

namespace
{
const uint32_t kMetadataSizeInvalid = 0xFFFFFFFFu;
// The class and type ID that older files used for a class now stored as 1011.
const int kRenamedClassID = 1012;
const int kRenamedClassIDTarget = 1011;

uint32_t ReadBigEndian32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// A cursor over the metadata; every read that would pass its end fails and
// leaves the cursor failed.
class MetadataCursor
{
public:
    MetadataCursor(const unsigned char* data, size_t size) : m_Data(data), m_Size(size), m_Position(0), m_Failed(false)
    {
    }

    bool Failed() const { return m_Failed; }
    size_t Remaining() const { return m_Failed || m_Position > m_Size ? 0 : m_Size - m_Position; }

    template <class T>
    bool Read(T& value)
    {
        if (Remaining() < sizeof(T))
        {
            m_Failed = true;
            value = T();
            return false;
        }
        std::memcpy(&value, m_Data + m_Position, sizeof(T));
        m_Position += sizeof(T);
        return true;
    }

    // Runs to the zero byte or the end of the metadata, then moves one past.
    bool ReadString(std::string& text)
    {
        text.clear();
        if (m_Failed || m_Position >= m_Size)
        {
            m_Failed = true;
            return false;
        }
        const unsigned char* begin = m_Data + m_Position;
        const unsigned char* end = static_cast<const unsigned char*>(std::memchr(begin, 0, m_Size - m_Position));
        const size_t length = end != nullptr ? size_t(end - begin) : m_Size - m_Position;
        text.assign(reinterpret_cast<const char*>(begin), length);
        m_Position += length + 1;
        return true;
    }

private:
    const unsigned char* m_Data;
    size_t m_Size;
    size_t m_Position;
    bool m_Failed;
};

bool IsExpectedEngineVersion(const std::string& version)
{
    const size_t lineFeed = version.find('\n');
    if (lineFeed != std::string::npos)
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return version == kSerializedFileEngineVersion;
}
} // namespace

SerializedAssetFile::SerializedAssetFile()
    : m_BaseOffset(0)
    , m_ByteSwapped(0)
    , m_MemoryBacked(false)
    , m_Options(0)
    , m_TargetPlatform(-2)
    , m_Version(0)
    , m_Cacher(nullptr)
    , m_ResourceImages{nullptr, nullptr, nullptr}
{
}

SerializedAssetFile::~SerializedAssetFile()
{
    ARDYN_DELETE(m_Cacher, kMemSerializationId);
    for (ResourceImage*& image : m_ResourceImages)
    {
        ARDYN_DELETE(image, kMemResourceId);
        image = nullptr;
    }
}

bool SerializedAssetFile::InitializeRead(const std::string& path, ResourceImage* images[ResourceImage::kKindCount],
                                         int cacheBlockSize, int cacheBlockCount, uint32_t options,
                                         size_t baseOffset)
{
    for (int i = 0; i < ResourceImage::kKindCount; ++i)
        m_ResourceImages[i] = images != nullptr ? images[i] : nullptr;
    m_Cacher = ARDYN_NEW(FileCacherRead, kMemSerializationId)(path, cacheBlockSize, cacheBlockCount);
    m_Options = options | kTransferSerializedFile;
    m_BaseOffset = baseOffset;
    return ReadHeader();
}

bool SerializedAssetFile::InitializeMemory(const std::string& path, uint8_t** blocks, size_t length,
                                           size_t baseOffset, uint32_t options)
{
    m_Cacher = ARDYN_NEW(MemoryCacherReadBlocks, kMemSerializationId)(
        blocks, length, MemoryCacherReadBlocks::kSerializedFileBlockSize);
    m_MemoryBacked = true;
    m_Options = options | kTransferSerializedFile;
    m_BaseOffset = baseOffset;
    return ReadHeader();
}

void SerializedAssetFile::InitializeWrite(uint32_t options)
{
    m_Options = options | kTransferSerializedFile;
    m_TargetPlatform = kSerializedFileTargetPlatform;
    m_Version = kCurrentSerializedFileVersion;
}

void SerializedAssetFile::RefuseCorrupted()
{
    ErrorStringMsg("Failed to read file '%s' because it is corrupted.", m_Cacher->GetPathName());
}

bool SerializedAssetFile::ReadHeader()
{
    const size_t streamLength = m_Cacher->GetFileLength();
    // Every size and offset below is checked against the stream, so nothing
    // is read outside it, and a damaged file is reported instead of skipped
    // silently.
    if (streamLength < kSerializedFileHeaderSize || m_BaseOffset > streamLength - kSerializedFileHeaderSize)
    {
        RefuseCorrupted();
        return false;
    }
    unsigned char bytes[kSerializedFileHeaderSize];
    m_Cacher->DirectRead(bytes, m_BaseOffset, sizeof(bytes));
    SerializedAssetFileHeader header;
    header.metadataSize = ReadBigEndian32(bytes + 0);
    header.fileSize = ReadBigEndian32(bytes + 4);
    header.version = ReadBigEndian32(bytes + 8);
    header.dataOffset = ReadBigEndian32(bytes + 12);
    header.endianness = bytes[16];
    m_Version = header.version;

    if (header.metadataSize == kMetadataSizeInvalid || header.version == 1 ||
        header.version > kCurrentSerializedFileVersion)
    {
        RefuseCorrupted();
        return false;
    }
    const uint64_t streamEnd = uint64_t(m_BaseOffset) + header.fileSize;
    if (streamLength < streamEnd)
    {
        RefuseCorrupted();
        return false;
    }

    uint64_t metadataStart = 0;
    uint64_t metadataSize = 0;
    uint64_t objectLimit = 0;
    uint32_t dataOffset = 0;
    if (header.version >= 9)
    {
        // The metadata follows the header and must lie inside the file.
        if (header.dataOffset > header.fileSize ||
            uint64_t(kSerializedFileHeaderSize) + header.metadataSize > header.fileSize)
        {
            RefuseCorrupted();
            return false;
        }
        m_ByteSwapped = header.endianness;
        metadataStart = uint64_t(m_BaseOffset) + kSerializedFileHeaderSize;
        metadataSize = header.metadataSize;
        objectLimit = header.fileSize;
        dataOffset = header.dataOffset;
    }
    else
    {
        if (header.metadataSize == 0 || header.metadataSize > header.fileSize)
        {
            RefuseCorrupted();
            return false;
        }
        const uint64_t endiannessPosition = uint64_t(m_BaseOffset) + header.fileSize - header.metadataSize;
        m_Cacher->DirectRead(&m_ByteSwapped, size_t(endiannessPosition), 1);
        metadataStart = endiannessPosition + 1;
        metadataSize = header.metadataSize - 1;
        objectLimit = uint64_t(header.fileSize) - header.metadataSize;
        dataOffset = 0;
    }
    if (m_ByteSwapped > 1)
    {
        RefuseCorrupted();
        return false;
    }
    if (m_ByteSwapped == 1)
    {
        // Big-endian object data would be misread by the little-endian
        // transfers, so such files are not loaded at all.
        ErrorStringMsg("The file '%s' can not be loaded because it was written in big-endian byte order, which this "
                       "player does not read.",
                       m_Cacher->GetPathName());
        return false;
    }

    unsigned char* metadata = nullptr;
    if (metadataSize != 0)
    {
        metadata = static_cast<unsigned char*>(MallocWithLabel(size_t(metadataSize), 16, kMemSerializationId,
                                                               kAllocateOptionNone, __FILE__, __LINE__));
        m_Cacher->DirectRead(metadata, size_t(metadataStart), size_t(metadataSize));
    }
    const bool ok = ReadMetadata(metadata, size_t(metadataSize), dataOffset, objectLimit);
    FreeWithLabel(metadata, kMemSerializationId);
    return ok;
}

bool SerializedAssetFile::ReadMetadata(const unsigned char* metadata, size_t size, uint32_t dataOffset,
                                       uint64_t objectLimit)
{
    MetadataCursor cursor(metadata, size);
    const uint32_t version = m_Version;

    if (version >= 7)
        cursor.ReadString(m_EngineVersion);
    if (version >= 8)
    {
        int32_t platform = 0;
        cursor.Read(platform);
        if (cursor.Failed())
        {
            RefuseCorrupted();
            return false;
        }
        m_TargetPlatform = platform;
        if (platform != kSerializedFileTargetPlatform)
        {
            ErrorStringMsg("The file can not be loaded because it was created for another build target that is not "
                           "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                           "target platform that it is used by.\nFile's Build target is: %d\n",
                           platform);
            RefuseCorrupted();
            return false;
        }
    }

    int32_t typeTreeCount = 0;
    cursor.Read(typeTreeCount);
    if (!cursor.Failed() && typeTreeCount != 0)
    {
        // Type trees would have to be parsed to find the object table after
        // them; reading on without them would misread the whole file.
        ErrorStringMsg("The file '%s' can not be loaded because it contains type trees, which this player does not "
                       "read.",
                       m_Cacher->GetPathName());
        return false;
    }

    int32_t longPathIDs = 0;
    if (version >= 7)
        cursor.Read(longPathIDs);

    int32_t objectCount = 0;
    cursor.Read(objectCount);
    const size_t recordSize = (longPathIDs != 0 ? 8 : 4) + 16;
    // A count that the metadata cannot hold is refused before anything is
    // reserved for it.
    if (cursor.Failed() || objectCount < 0 || size_t(objectCount) > cursor.Remaining() / recordSize)
    {
        RefuseCorrupted();
        return false;
    }
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectEntry entry;
        if (longPathIDs != 0)
        {
            uint64_t longPathID = 0;
            cursor.Read(longPathID);
            entry.pathID = int32_t(uint32_t(longPathID & 0xFFFFFFFFu));
        }
        else
        {
            cursor.Read(entry.pathID);
        }
        int32_t byteStart = 0;
        cursor.Read(byteStart);
        cursor.Read(entry.byteSize);
        cursor.Read(entry.typeID);
        cursor.Read(entry.classID);
        cursor.Read(entry.destroyed);
        // Lookups search the table, so it must be in strictly ascending
        // path-ID order as files store it.
        if (cursor.Failed() || byteStart < 0 || entry.byteSize < 0 ||
            uint64_t(byteStart) + dataOffset + uint64_t(entry.byteSize) > objectLimit ||
            (!m_Objects.empty() && entry.pathID <= m_Objects.back().pathID))
        {
            RefuseCorrupted();
            return false;
        }
        entry.byteStart = uint32_t(uint64_t(byteStart) + dataOffset);
        if (entry.typeID == kRenamedClassID)
            entry.typeID = kRenamedClassIDTarget;
        if (entry.classID == kRenamedClassID)
            entry.classID = kRenamedClassIDTarget;
        m_Objects.push_back(entry);
    }

    if (!m_Objects.empty() && (m_Options & kTransferBuiltinResources) == 0 && !IsExpectedEngineVersion(m_EngineVersion))
    {
        ErrorStringMsg("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                       m_Cacher->GetPathName(), kSerializedFileEngineVersion, m_EngineVersion.c_str());
        RefuseCorrupted();
        return false;
    }

    int32_t externalCount = 0;
    cursor.Read(externalCount);
    // The smallest external record: its path's terminator (plus the discarded
    // text, GUID and type from version 5 on).
    const size_t minimumExternal = version >= 6 ? 22 : version >= 5 ? 21 : 1;
    if (cursor.Failed() || externalCount < 0 || size_t(externalCount) > cursor.Remaining() / minimumExternal)
    {
        RefuseCorrupted();
        return false;
    }
    m_Externals.resize(size_t(externalCount));
    for (SerializedExternalReference& reference : m_Externals)
    {
        if (version >= 5)
        {
            std::string discarded;
            if (version >= 6)
                cursor.ReadString(discarded);
            for (uint32_t& word : reference.guid)
                cursor.Read(word);
            cursor.Read(reference.type);
        }
        cursor.ReadString(reference.path);
    }
    if (version >= 5)
    {
        std::string trailing;
        cursor.ReadString(trailing);
    }
    if (cursor.Failed())
    {
        RefuseCorrupted();
        return false;
    }
    return true;
}

std::vector<SerializedObjectEntry>::iterator SerializedAssetFile::LowerBound(int pathID)
{
    return std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                            [](const SerializedObjectEntry& entry, int key) { return entry.pathID < key; });
}

std::vector<SerializedObjectEntry>::const_iterator SerializedAssetFile::LowerBound(int pathID) const
{
    return std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                            [](const SerializedObjectEntry& entry, int key) { return entry.pathID < key; });
}

const SerializedObjectEntry* SerializedAssetFile::FindEntry(int pathID) const
{
    auto it = LowerBound(pathID);
    if (it == m_Objects.end() || it->pathID != pathID)
        return nullptr;
    return &*it;
}

bool SerializedAssetFile::IsAvailable(int pathID) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr && entry->destroyed == 0;
}

int SerializedAssetFile::GetClassID(int pathID) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr ? int(entry->classID) : -1;
}

void SerializedAssetFile::ListObjects(std::vector<int>& pathIDs) const
{
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        if (entry.destroyed != 0)
            continue;
        const ClassRecord* record = FindObjectClass(entry.classID);
        if (record != nullptr && record->factory != nullptr)
            pathIDs.push_back(entry.pathID);
    }
}

bool SerializedAssetFile::MarkDestroyed(int pathID)
{
    auto it = LowerBound(pathID);
    if (it != m_Objects.end() && it->pathID == pathID)
    {
        it->destroyed = 1;
        return true;
    }
    SerializedObjectEntry entry = {pathID, 0, 0, 0, 0, 1};
    m_Objects.insert(it, entry);
    return false;
}

int SerializedAssetFile::AddExternalRef(const SerializedExternalReference& reference)
{
    m_Externals.push_back(reference);
    return int(m_Externals.size());
}

void SerializedAssetFile::ReadObject(int pathID, int instanceID, ObjectCreationMode mode, bool persistent,
                                     Object** object)
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr || entry->destroyed != 0 || m_Cacher == nullptr)
        return;
    if (*object == nullptr)
    {
        *object = Object::CreateObjectByClassID(entry->classID, instanceID, kMemBaseObject, mode);
        if (*object == nullptr)
        {
            ErrorStringMsg("Could not produce class with ID %d", int(entry->classID));
            return;
        }
    }
    Object& target = **object;
    target.SetObjectPersistent(persistent);

    uint32_t flags = m_Options | kTransferFileReferences;
    if (mode == kCreateObjectFromNonMainThread)
        flags |= kTransferLoadingThread;
    const size_t start = m_BaseOffset + entry->byteStart;
    BinaryReadTransfer transfer(flags);
    transfer.SetInput(m_Cacher, start, size_t(entry->byteSize));
    transfer.GetReader().SetResourceImages(m_ResourceImages);
    target.TransferRead(transfer);
    const size_t end = transfer.End();
    const size_t bytesRead = end - start;
    if (bytesRead != size_t(entry->byteSize) && !target.LayoutIsInUnreadableFile())
    {
        if (entry->classID == ClassID::MonoBehaviour)
        {
            ErrorStringMsg("A script behaviour has a different serialization layout when loading. (Read %d bytes but "
                           "expected %d bytes)\nDid you #ifdef ARDYN_EDITOR a section of your serialized properties "
                           "in any of your scripts?",
                           int(bytesRead), int(entry->byteSize));
        }
        else
        {
            ErrorStringMsg("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                           ClassIDToName(entry->classID), int(bytesRead), int(entry->byteSize));
        }
    }
    if ((m_Options & kTransferBuiltinResources) != 0)
        target.SetHideFlags(Object::kHideFlagsMask >> Object::kHideFlagsShift);
}
