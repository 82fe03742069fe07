/*
 * Provides object classes, hand-built file images and a fixture for tests that load serialized
 * files. The classes record how they were loaded and can call hooks that a test sets. RawFile lays
 * out an image byte by byte without the engine's writer, so single header or table fields can hold
 * wrong values. The fixture gives each test a new persistent manager and clears hooks and file
 * objects around it, while a static object registers the classes before main.
 */
#include "Tests/Serialize/SerializedFileTestSupport.h"

#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeClasses.h"

namespace FileTests
{
// Texture2D and Mesh call this hook; the two components only record the mode. The fixture empties
// both hooks before and after each test, because a hook may capture a test's local variables.
std::function<void(Object&, int)> gOnLoaded;
std::function<void(Object&)> gOnThreadAwake;

void Texture2D::ThreadAwake()
{
    // Counted before the hook runs, so the hook sees its own call included.
    ++m_ThreadAwakeCount;
    if (gOnThreadAwake)
        gOnThreadAwake(*this);
}

void Texture2D::OnLoaded(int mode)
{
    m_LoadedMode = mode;
    if (gOnLoaded)
        gOnLoaded(*this, mode);
}

// TextureBytes writes this same layout by hand, so the two have to change together. The loaded
// mode and the awake count are not stored.
template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Reference, "m_Reference");
    transfer.Transfer(m_Pixels, "m_Pixels");
    transfer.Align();
}

void Mesh::OnLoaded(int mode)
{
    m_LoadedMode = mode;
    if (gOnLoaded)
        gOnLoaded(*this, mode);
}

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    transfer.Transfer(m_Reference, "m_Reference");
}

void MeshFilter::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    m_LoadedMode = mode;
}

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Value, "m_Value");
}

void AudioSource::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    m_LoadedMode = mode;
    // Without a game object or a transform the recorded position stays at zero. A test can
    // therefore tell from a stored position other than zero whether the transform had been read
    // before this callback.
    if (Ardyn::GameObject* gameObject = GetGameObject())
    {
        if (Transform* transform = gameObject->GetTransform())
            m_PositionWhenLoaded = transform->GetPosition();
    }
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume");
}

IMPLEMENT_OBJECT_CLASS(Texture2D)
IMPLEMENT_OBJECT_CLASS(Mesh)
IMPLEMENT_OBJECT_CLASS(MeshFilter)
IMPLEMENT_OBJECT_CLASS(AudioSource)

namespace
{
// The suite's environment registers the classes whose callbacks are known
// when it starts; these are handed over before main.
struct RegisterFileTestClasses
{
    RegisterFileTestClasses()
    {
        Texture2D::RegisterKeptClass();
        Mesh::RegisterKeptClass();
        MeshFilter::RegisterKeptClass();
        AudioSource::RegisterKeptClass();
        TestSupport::RegisterUnbuiltManagerClasses();
        RegisterSerializeClasses();
        // The managers the project's content describes.
        TimeManager::RegisterKeptClass();
        InputManager::RegisterKeptClass();
        BuildSettings::RegisterKeptClass();
        PlayerSettings::RegisterKeptClass();
        QualitySettings::RegisterKeptClass();
    }
} gRegisterFileTestClasses;

// Lowest byte first: 0x01020304 becomes 04 03 02 01. Used for object data and metadata.
void AppendLittle32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

// Highest byte first: 0x01020304 becomes 01 02 03 04. Used for the words of the file header.
void AppendBig32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

// Ends with a zero and has neither length nor padding, unlike the name in TextureBytes. An empty
// text gives a single zero byte.
void AppendString(std::vector<unsigned char>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
} // namespace

// Name length, name padded to 4, width, file ID, path ID, pixel count, then the pixels padded to
// 4. "Soft" without pixels takes 4 + 4 + 16 = 24 bytes; "Arial" fills 9 bytes, is padded to 12 and
// ends at 28.
dynamic_array<unsigned char> TextureBytes(const std::string& name, int width, int fileID, int pathID,
                                          const std::vector<unsigned char>& pixels)
{
    std::vector<unsigned char> out;
    AppendLittle32(out, uint32_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    while (out.size() % 4 != 0)
        out.push_back(0);
    AppendLittle32(out, uint32_t(width));
    AppendLittle32(out, uint32_t(fileID));
    AppendLittle32(out, uint32_t(pathID));
    AppendLittle32(out, uint32_t(pixels.size()));
    out.insert(out.end(), pixels.begin(), pixels.end());
    while (out.size() % 4 != 0)
        out.push_back(0);
    dynamic_array<unsigned char> data(kMemTempAllocId);
    for (unsigned char byte : out)
        data.push_back(byte);
    return data;
}

// Leaves the overrides at their defaults; a test changes them afterwards through objects. Path IDs
// are not checked for duplicates.
void RawFile::Add(int64_t pathID, int classID, dynamic_array<unsigned char> data)
{
    RawObject object;
    object.pathID = pathID;
    object.classID = classID;
    object.data = std::move(data);
    objects.push_back(std::move(object));
}

// Works from the inside out: the object table needs the data starts, and the header needs the
// length of the metadata. An override of a start, size, offset or count changes only the number
// stored, not where bytes are placed, so the rest of the image stays as computed.
std::vector<unsigned char> RawFile::Build() const
{
    // Object data, each object at a multiple of 8 from the data start.
    std::vector<unsigned char> data;
    std::vector<int64_t> starts;
    for (const RawObject& object : objects)
    {
        // Padding goes in front of an object, so the last one gets none behind it. Objects of 24,
        // 28 and 16 bytes start at 0, 24 and 56.
        while (data.size() % 8 != 0)
            data.push_back(0);
        starts.push_back(int64_t(data.size()));
        data.insert(data.end(), object.data.begin(), object.data.end());
    }

    std::vector<unsigned char> metadata;
    if (version >= 7)
        AppendString(metadata, engineVersion);
    if (version >= 8)
        AppendLittle32(metadata, uint32_t(platform));
    // Only the count is written. A value other than 0 announces type trees that do not follow.
    AppendLittle32(metadata, uint32_t(typeTreeCount));
    if (version >= 7)
        AppendLittle32(metadata, uint32_t(longPathIDs));
    AppendLittle32(metadata, uint32_t(objectCount != kComputed ? objectCount : int64_t(objects.size())));
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const RawObject& object = objects[i];
        // The low half comes first, and the high half only with longPathIDs: 0x100000002 is stored
        // as 2, then 1. Without the flag the high half is dropped.
        AppendLittle32(metadata, uint32_t(uint64_t(object.pathID)));
        if (longPathIDs != 0)
            AppendLittle32(metadata, uint32_t(uint64_t(object.pathID) >> 32));
        // Versions below 9 count starts from the file's beginning, where the
        // data follows the header.
        const int64_t base = version >= 9 ? 0 : 20;
        // In version 8 an object that follows one of 24 bytes is stored with start 20 + 24 = 44;
        // in version 9 its start is 24.
        AppendLittle32(metadata, uint32_t(object.start != kComputed ? object.start : base + starts[i]));
        AppendLittle32(metadata, uint32_t(object.size != kComputed ? object.size : int64_t(object.data.size())));
        // A negative typeID, the default, repeats the class ID. The class follows again in 16
        // bits, low byte first.
        AppendLittle32(metadata, uint32_t(object.typeID >= 0 ? object.typeID : object.classID));
        metadata.push_back((unsigned char)object.classID);
        metadata.push_back((unsigned char)(object.classID >> 8));
        metadata.push_back((unsigned char)object.destroyed);
        metadata.push_back((unsigned char)(object.destroyed >> 8));
    }
    AppendLittle32(metadata, uint32_t(externals.size()));
    for (const std::string& external : externals)
    {
        // What precedes the path depends on the version: from 5 on five zero words, from 6 on an
        // empty string before them. In version 9 an external named "a" takes 1 + 20 + 2 = 23
        // bytes.
        if (version >= 5)
        {
            if (version >= 6)
                AppendString(metadata, "");
            for (int i = 0; i < 5; ++i)
                AppendLittle32(metadata, 0);
        }
        AppendString(metadata, external);
    }
    if (version >= 5)
        AppendString(metadata, "");

    std::vector<unsigned char> file;
    if (version >= 9)
    {
        size_t offset = 20 + metadata.size();
        // Rounds up to a multiple of 16, which also keeps the objects' alignment of 8 within the
        // file. 100 bytes of metadata end at 120, so the data starts at 128; an end at exactly 128
        // stays there.
        offset = (offset + 15) / 16 * 16;
        const uint32_t storedMetadata = uint32_t(metadataSize != kComputed ? metadataSize : int64_t(metadata.size()));
        const uint32_t storedOffset = uint32_t(dataOffset != kComputed ? dataOffset : int64_t(offset));
        const uint32_t storedSize = uint32_t(fileSize != kComputed ? fileSize : int64_t(offset + data.size()));
        AppendBig32(file, storedMetadata);
        AppendBig32(file, storedSize);
        AppendBig32(file, version);
        AppendBig32(file, storedOffset);
        // This byte and three zeros complete the 20-byte header after its four words. The byte is
        // stored as given and does not change how the metadata above was encoded.
        file.push_back(endianness);
        file.push_back(0);
        file.push_back(0);
        file.push_back(0);
        file.insert(file.end(), metadata.begin(), metadata.end());
        // Fills the gap up to the data with zeros. The offset is never below the current size, so
        // nothing is cut off.
        file.resize(offset, 0);
        file.insert(file.end(), data.begin(), data.end());
    }
    else
    {
        // Older layouts: the data right after the header, then the
        // endianness byte and the metadata at the end.
        const uint32_t storedMetadata = uint32_t(metadataSize != kComputed ? metadataSize : int64_t(metadata.size() + 1));
        // The 1 is the endianness byte, which this layout also counts in the metadata size.
        const size_t total = 20 + data.size() + 1 + metadata.size();
        const uint32_t storedSize = uint32_t(fileSize != kComputed ? fileSize : int64_t(total));
        AppendBig32(file, storedMetadata);
        AppendBig32(file, storedSize);
        AppendBig32(file, version);
        // Two zero words bring the header to 20 bytes, the base that the object starts above are
        // counted from.
        AppendBig32(file, 0);
        AppendBig32(file, 0);
        file.insert(file.end(), data.begin(), data.end());
        file.push_back(endianness);
        file.insert(file.end(), metadata.begin(), metadata.end());
    }
    return file;
}

// A failed write marks the test as failed, but the ASSERT returns only from this helper and the
// calling test goes on.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
}

void WriteBytes(const std::string& path, const dynamic_array<unsigned char>& bytes)
{
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::vector<unsigned char> bytes(GetFileLength(path));
    // An empty file needs no read, and the vector then has no buffer to offer.
    if (!bytes.empty())
        ReadFileToBuffer(path, bytes.data(), bytes.size());
    return bytes;
}

void PersistentManagerTest::SetUp()
{
    // Clears what an earlier test may have left, the objects before the manager whose files they
    // came from.
    DestroyFileObjects();
    DestroyPersistentManager();
    CreatePersistentManager(2);
    gOnLoaded = nullptr;
    gOnThreadAwake = nullptr;
}

void PersistentManagerTest::TearDown()
{
    // Has to come before the integration below, which can call OnLoaded: a hook still set could
    // use local variables of the test that has ended.
    gOnLoaded = nullptr;
    gOnThreadAwake = nullptr;
    // Queued objects that a test left behind are integrated, then destroyed
    // with the rest.
    GetPersistentManager().IntegrateAllThreadedObjects();
    DestroyFileObjects();
    DestroyPersistentManager();
}

void PersistentManagerTest::DestroyFileObjects()
{
    std::vector<Object*> objects;
    // The pointers are gathered first, so that nothing is deleted while the live objects are being
    // searched.
    Object::FindAllDerivedObjectPointers(ClassID::Object, &objects, false);
    for (Object* object : objects)
    {
        // Objects with a zero or negative ID did not come from a file and are left to whoever
        // created them.
        if (object->GetInstanceID() > 0)
            DeleteObject(object);
    }
}
} // namespace FileTests
