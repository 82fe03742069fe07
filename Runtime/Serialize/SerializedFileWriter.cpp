#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/AsciiCase.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
const size_t kObjectAlignment = 8;
const size_t kDataAlignment = 16;

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

class ByteSink
{
public:
    explicit ByteSink(dynamic_array<unsigned char>& bytes) : m_Bytes(bytes) {}

    void Append(const void* data, size_t size)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize_uninitialized(at + size);
        if (size != 0)
            std::memcpy(m_Bytes.data() + at, data, size);
    }
    template <class T>
    void Little(T value)
    {
        Append(&value, sizeof(value));
    }
    void BigEndian32(uint32_t value)
    {
        const unsigned char bytes[4] = {(unsigned char)(value >> 24), (unsigned char)(value >> 16),
                                        (unsigned char)(value >> 8), (unsigned char)value};
        Append(bytes, 4);
    }
    void String(const std::string& text) { Append(text.c_str(), text.size() + 1); }
    void PadTo(size_t size)
    {
        const size_t at = m_Bytes.size();
        if (size <= at)
            return;
        m_Bytes.resize_uninitialized(size);
        std::memset(m_Bytes.data() + at, 0, size - at);
    }

private:
    dynamic_array<unsigned char>& m_Bytes;
};

} // namespace

SerializedFileWriter::SerializedFileWriter(const std::string& path) : m_Path(path)
{
}

bool SerializedFileWriter::AddObject(Object& object, int pathID)
{
    if (pathID <= 0)
    {
        ErrorStringMsg("Can not write '%s': path ID %d is not a valid object path ID.", m_Path.c_str(), pathID);
        return false;
    }
    for (const Record& record : m_Records)
    {
        if (record.pathID == pathID)
        {
            ErrorStringMsg("Can not write '%s': path ID %d is used twice.", m_Path.c_str(), pathID);
            return false;
        }
    }
    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    manager.MakeObjectPersistent(object.GetInstanceID(), manager.InsertPathName(m_Path, true), pathID);
    manager.Unlock();
    m_Records.push_back(Record{pathID, object.GetInstanceID()});
    return true;
}

bool SerializedFileWriter::WriteToMemory(dynamic_array<unsigned char>& bytes)
{
    std::sort(m_Records.begin(), m_Records.end(),
              [](const Record& a, const Record& b) { return a.pathID < b.pathID; });

    struct WrittenObject
    {
        int pathID;
        int classID;
        dynamic_array<unsigned char> data;
    };
    std::vector<WrittenObject> written;
    written.reserve(m_Records.size());
    std::vector<SerializedExternalReference> externals;
    bool ok = true;

    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    const int fileIndex = manager.InsertPathName(m_Path, true);
    SerializedAssetFile& file = manager.BeginWritingFile(fileIndex);
    const uint32_t flags = file.GetOptions() | kTransferFileReferences;
    for (const Record& record : m_Records)
    {
        Object* object = FindObjectForInstanceID(record.instanceID);
        if (object == nullptr)
        {
            ErrorStringMsg("Can not write '%s': the object of path ID %d no longer exists.", m_Path.c_str(),
                           record.pathID);
            ok = false;
            break;
        }
        written.push_back(WrittenObject{record.pathID, object->GetClassID(), dynamic_array<unsigned char>(kMemSerializationId)});
        MemoryCacheWriter cacher(written.back().data);
        BinaryWriteTransfer transfer(flags, kSerializedFileTargetPlatform);
        transfer.SetOutput(&cacher);
        object->TransferWrite(transfer);
        if (!transfer.CompleteWriting())
        {
            ErrorStringMsg("Can not write '%s': the object of path ID %d could not be written.", m_Path.c_str(),
                           record.pathID);
            ok = false;
            break;
        }
    }
    for (int i = 0; i < file.GetExternalCount(); ++i)
        externals.push_back(file.GetExternalRef(i));
    manager.EndWritingFile(fileIndex);
    manager.Unlock();
    if (!ok)
        return false;

    // Metadata: little-endian, in the order the reader parses it.
    dynamic_array<unsigned char> metadata(kMemSerializationId);
    ByteSink meta(metadata);
    meta.String(kSerializedFileEngineVersion);
    meta.Little<int32_t>(kSerializedFileTargetPlatform);
    meta.Little<int32_t>(0); // type trees
    meta.Little<int32_t>(0); // short path IDs
    meta.Little<int32_t>(int32_t(written.size()));
    size_t relativeStart = 0;
    std::vector<size_t> starts;
    for (const WrittenObject& object : written)
    {
        relativeStart = AlignUp(relativeStart, kObjectAlignment);
        starts.push_back(relativeStart);
        meta.Little<int32_t>(object.pathID);
        meta.Little<int32_t>(int32_t(relativeStart));
        meta.Little<int32_t>(int32_t(object.data.size()));
        meta.Little<int32_t>(object.classID);
        meta.Little<uint16_t>(uint16_t(object.classID));
        meta.Little<uint16_t>(0);
        relativeStart += object.data.size();
    }
    meta.Little<int32_t>(int32_t(externals.size()));
    for (const SerializedExternalReference& reference : externals)
    {
        meta.String("");
        for (uint32_t word : reference.guid)
            meta.Little<uint32_t>(word);
        meta.Little<int32_t>(reference.type);
        meta.String(reference.path);
    }
    meta.String("");

    const size_t dataOffset = AlignUp(kSerializedFileHeaderSize + metadata.size(), kDataAlignment);
    const size_t fileSize = dataOffset + relativeStart;
    if (fileSize > 0x7FFFFFFFu)
    {
        ErrorStringMsg("Can not write '%s': the file would be larger than 2 GB.", m_Path.c_str());
        return false;
    }

    bytes.clear();
    ByteSink out(bytes);
    out.BigEndian32(uint32_t(metadata.size()));
    out.BigEndian32(uint32_t(fileSize));
    out.BigEndian32(kCurrentSerializedFileVersion);
    out.BigEndian32(uint32_t(dataOffset));
    const unsigned char endianness[4] = {0, 0, 0, 0};
    out.Append(endianness, 4);
    out.Append(metadata.data(), metadata.size());
    for (size_t i = 0; i < written.size(); ++i)
    {
        out.PadTo(dataOffset + starts[i]);
        out.Append(written[i].data.data(), written[i].data.size());
    }
    out.PadTo(fileSize);
    return true;
}

bool SerializedFileWriter::WriteToFile(const std::string& outputPath)
{
    dynamic_array<unsigned char> bytes(kMemSerializationId);
    if (!WriteToMemory(bytes))
        return false;
    if (!WriteBytesToFile(bytes.data(), bytes.size(), outputPath))
    {
        ErrorStringMsg("Can not write '%s' to '%s'.", m_Path.c_str(), outputPath.c_str());
        return false;
    }
    return true;
}
