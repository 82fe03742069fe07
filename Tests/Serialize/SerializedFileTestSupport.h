#pragma once

// Classes, raw file images and a fixture for the tests of serialized files,
// the persistent manager and loading. The classes take the IDs and names of
// classes from other subsystems.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Tests/Support/UnbuiltManagers.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Tests/Core/FilesTestFolder.h"

namespace FileTests
{
using TestSupport::AudioManager;
using TestSupport::LightmapSettings;
using TestSupport::RenderSettings;

// Called from every OnLoaded of the classes below, when set.
extern std::function<void(Object&, int)> gOnLoaded;
// Called from Texture2D's ThreadAwake, when set: on the reading thread, after
// the read and before the object is handed over.
extern std::function<void(Object&)> gOnThreadAwake;

// An asset with a number, a reference and a byte array.
class Texture2D : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture2D, NamedObject)
public:
    Texture2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void OnLoaded(int mode) override;
    void ThreadAwake() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int m_Width = 0;
    PPtr<Object> m_Reference;
    std::vector<unsigned char> m_Pixels;
    int m_LoadedMode = -1;
    int m_ThreadAwakeCount = 0;
};

// A second asset class: a count and a reference.
class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject)
public:
    Mesh(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void OnLoaded(int mode) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int m_VertexCount = 0;
    PPtr<Object> m_Reference;
    int m_LoadedMode = -1;
};

// Two components: one with a reference into its hierarchy and one to an
// asset; one that records where its transform was when it woke.
class MeshFilter : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Ardyn::Component)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void OnLoaded(int mode) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> m_Mesh;
    PPtr<Object> m_Target;
    int m_Value = 0;
    int m_LoadedMode = -1;
};

class AudioSource : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(AudioSource, Ardyn::Component)
public:
    AudioSource(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void OnLoaded(int mode) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float m_Volume = 0.0f;
    Vector3f m_PositionWhenLoaded = Vector3f(0, 0, 0);
    int m_LoadedMode = -1;
};

// The stored bytes of a Texture2D (name, width, reference, pixels).
dynamic_array<unsigned char> TextureBytes(const std::string& name, int width, int fileID, int pathID,
                                          const std::vector<unsigned char>& pixels = {});

// Marks an override that is not set.
constexpr int64_t kComputed = INT64_MIN;

// A serialized file assembled field by field, so that tests can break any
// field of it.
struct RawObject
{
    int64_t pathID;
    int classID;
    dynamic_array<unsigned char> data;
    // Overrides of the stored start and size.
    int64_t start = kComputed;
    int64_t size = kComputed;
    int typeID = -1;
    uint16_t destroyed = 0;
};

struct RawFile
{
    uint32_t version = 9;
    std::string engineVersion = "4.5.2f1";
    int32_t platform = 9;
    int32_t typeTreeCount = 0;
    int32_t longPathIDs = 0;
    uint8_t endianness = 0;
    std::vector<RawObject> objects;
    std::vector<std::string> externals;
    int64_t metadataSize = kComputed;
    int64_t fileSize = kComputed;
    int64_t dataOffset = kComputed;
    int64_t objectCount = kComputed;

    void Add(int64_t pathID, int classID, dynamic_array<unsigned char> data);
    std::vector<unsigned char> Build() const;
};

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
void WriteBytes(const std::string& path, const dynamic_array<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);

// A fresh persistent manager per test and a temporary folder for its files;
// every object the manager's files produced is destroyed afterwards.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const std::string& name) const { return m_Folder / name; }
    // Destroys every live object with a positive instance ID.
    static void DestroyFileObjects();

    FilesTestFolder m_Folder;
};
} // namespace FileTests
