#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"

namespace PhysicsTests
{
namespace
{
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The stored bytes of the first object of the class in a written file.
bool ReadStoredObject(const std::string& path, int classID, dynamic_array<unsigned char>& bytes)
{
    SerializedAssetFile file;
    if (!file.InitializeRead(path, nullptr, SerializedAssetFile::kFileCacheBlockSize, 2, 0))
        return false;
    for (const SerializedObjectEntry& entry : file.GetObjectTable())
    {
        if (entry.classID != classID)
            continue;
        std::ifstream stream(path, std::ios::binary);
        stream.seekg(entry.byteStart);
        bytes.resize_uninitialized(size_t(entry.byteSize));
        stream.read(reinterpret_cast<char*>(bytes.data()), entry.byteSize);
        return bool(stream);
    }
    return false;
}

// The content builder, a program of its own as the build runs it, writes
// the project's physics settings: the ones the player then gives the kit.
TEST_F(PhysicsTest, TheContentBuilderWritesTheProjectsPhysicsSettings)
{
    char folderTemplate[] = "/tmp/ardyn-physics-settings-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    WriteText(folder + "/Project.json", R"({"settings": "ProjectSettings.json", "scenes": ["Scene.json"]})");
    WriteText(folder + "/ProjectSettings.json", R"({"objects": [{"class": "PhysicsManager",
        "fields": {"m_MinPenetrationForPenalty": 0.01, "m_SolverIterationCount": 12}}]})");
    WriteText(folder + "/Scene.json", R"({"objects": []})");
    // In an address-sanitized build the builder's own blocks left at exit
    // are not this test's concern, as they are not the data build's.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ARDYN_CONTENT_BUILDER + "' '" +
                                folder + "' '" + folder + "/Data'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    ASSERT_TRUE(ReadStoredObject(folder + "/Data/mainData", ClassID::PhysicsManager, bytes));
    // The suite's manager reads them, and then what it had before.
    PhysicsManager& manager = *GetPhysicsManager();
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    dynamic_array<unsigned char> kept(kMemTempAlloc);
    WriteObjectToMemory(manager, kept, 0);
    sdk.setParameter(NX_SKIN_WIDTH, 0.5f);
    ReadObjectFromMemory(manager, bytes, 0);
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_EQ(manager.GetSolverIterationCount(), 12);
    ReadObjectFromMemory(manager, kept, 0);
    std::system(("rm -rf '" + folder + "'").c_str());
}
} // namespace
} // namespace PhysicsTests
