/*
 * Checks how the persistent manager ties objects in serialized files to instance IDs, loads them
 * on demand or as a whole scene, and reads back what SerializedFileWriter wrote. Most tests write
 * a small file of textures, ask for the ID that belongs to a path and a path ID, and dereference
 * it, which reads the object. Scenes take another way: ReadFileThreaded makes objects that the
 * ordinary lookup cannot see until IntegrateAllThreadedObjects has run. Registered paths, given
 * IDs and open files are state of one global manager, so the numbers expected depend on the order
 * of calls, and some tests create the manager anew.
 */
#include <algorithm>

#include "Runtime/Core/Streams/PersistentManagerInterface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
class PersistentManagerFiles : public PersistentManagerTest
{
protected:
    // Writes a file of textures: {path ID, (file ID, path ID) of its reference}.
    void WriteTextures(const std::string& name, std::initializer_list<std::pair<int, std::pair<int, int>>> textures,
                       std::vector<std::string> externals = {})
    {
        RawFile raw;
        raw.externals = std::move(externals);
        for (const auto& texture : textures)
        {
            // Name and width follow from the path ID: path ID 1 gives "t1" and a width of 10,
            // which the reloading test relies on.
            raw.Add(texture.first, ClassID::Texture2D,
                    TextureBytes("t" + std::to_string(texture.first), texture.first * 10, texture.second.first,
                                 texture.second.second));
        }
        WriteBytes(PathOf(name), raw.Build());
    }

    // Asking is enough to give an object its ID, even if the file does not exist. The first
    // request for a path ID therefore uses up the next free number, and later ones get the same
    // answer.
    int IDOf(const std::string& name, int pathID)
    {
        return GetPersistentManager().GetInstanceIDFromPathAndPathID(PathOf(name), pathID);
    }
};
} // namespace

TEST_F(PersistentManagerFiles, FileObjectsGetEvenIDsFromTwoAndContinueAboveTheFloor)
{
    EXPECT_EQ(2, IDOf("a.assets", 1));
    EXPECT_EQ(4, IDOf("a.assets", 2));
    // The path differs only in case, so it means the same file and takes no new ID. That is why
    // the next file gets 6.
    EXPECT_EQ(2, IDOf("A.ASSETS", 1));
    EXPECT_EQ(6, IDOf("b.assets", 1));
    // After 2, 4 and 6 the floor lifts the next new ID to 10002. Raising it again once 10002 is
    // given changes nothing, so 10004 follows.
    GetPersistentManager().RaiseInstanceIDFloor();
    EXPECT_EQ(10002, IDOf("c.assets", 1));
    // The floor never lowers IDs already above it.
    GetPersistentManager().RaiseInstanceIDFloor();
    EXPECT_EQ(10004, IDOf("c.assets", 2));
}

TEST_F(PersistentManagerFiles, PathsThatDifferOnlyInCaseShareOneIndexUnderTheirFirstSpelling)
{
    PersistentManager& manager = GetPersistentManager();
    // The second argument allows a new entry. With false the call only looks the path up and
    // answers -1 when it is unknown.
    const int index = manager.InsertPathName("Data/Level1", true);
    EXPECT_EQ(index, manager.InsertPathName("data/LEVEL1", true));
    EXPECT_EQ(index, manager.InsertPathName("DATA/level1", false));
    EXPECT_EQ(-1, manager.InsertPathName("data/level2", false));
    EXPECT_EQ("Data/Level1", manager.GetPathName(index));
}

TEST_F(PersistentManagerFiles, SceneReferencesOutsideTheScenesPathIDsReadAsNull)
{
    PersistentManager& manager = GetPersistentManager();
    manager.RaiseInstanceIDFloor();
    RawFile raw;
    raw.Add(1, ClassID::Texture2D, TextureBytes("inside", 1, 0, 2));
    raw.Add(2, ClassID::Texture2D, TextureBytes("beyond", 2, 0, 50));
    raw.Add(3, ClassID::Texture2D, TextureBytes("negative", 3, 0, -4));
    // IDs in a scene grow by two for each path ID, so turning this one into an ID would overflow a
    // 32-bit int. The range has to be checked on the path ID itself.
    raw.Add(4, ClassID::Texture2D, TextureBytes("huge", 4, 0, 0x7FFFFFFF));
    WriteBytes(PathOf("scene"), raw.Build());

    LoadProgress progress;
    ASSERT_EQ(0, manager.ReadFileThreaded(PathOf("scene"), nullptr, nullptr, -1, true, progress));
    // Path IDs 1 to 4 take 10004 to 10010; the next new ID is above them.
    const int expected[] = {10006, 0, 0, 0};
    // Only path ID 2 is within the scene and becomes 10006. The other three read as null, so they
    // can't hit an object that later gets an ID in that range.
    for (int i = 0; i < 4; ++i)
    {
        Texture2D* object = static_cast<Texture2D*>(manager.FindThreadedObject(10004 + 2 * i));
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(expected[i], object->m_Reference.GetInstanceID()) << object->GetName();
    }
    manager.IntegrateAllThreadedObjects();
    // The last scene object has 10010, so a new file starts two above it.
    EXPECT_EQ(10012, manager.GetInstanceIDFromPathAndPathID("other.assets", 1));
}

// A scene read that finds an object already live under one of its IDs (a
// read on the main thread loaded it while the scene read ran there) leaves it
// in place: a second copy would replace it in the ID map and lose it.
TEST_F(PersistentManagerFiles, ASceneReadLeavesAnObjectAlreadyLiveUnderOneOfItsIDs)
{
    PersistentManager& manager = GetPersistentManager();
    manager.RaiseInstanceIDFloor();
    RawFile raw;
    // The first texture refers to the second, which is the one that will be live already.
    raw.Add(1, ClassID::Texture2D, TextureBytes("first", 1, 0, 2));
    raw.Add(2, ClassID::Texture2D, TextureBytes("second", 2, 0, 0));
    WriteBytes(PathOf("scene"), raw.Build());
    // Path IDs 1 and 2 take 10004 and 10006.
    Object* live =
        Object::CreateObjectByClassID(ClassID::Texture2D, 10006, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, live);

    LoadProgress progress;
    ASSERT_EQ(0, manager.ReadFileThreaded(PathOf("scene"), nullptr, nullptr, -1, true, progress));
    // The read made no object of its own for this ID, so integration has nothing that could take
    // the place of the live one.
    EXPECT_EQ(nullptr, manager.FindThreadedObject(10006));
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(live, FindObjectForInstanceID(10006));
    Texture2D* first = static_cast<Texture2D*>(FindObjectForInstanceID(10004));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("first", std::string(first->GetName()));
    // The reference holds just the ID, so it leads to the object that was live before the read.
    EXPECT_EQ(10006, first->m_Reference.GetInstanceID());
}

TEST_F(PersistentManagerFiles, SceneFilesGetContiguousIDsFromTheirPathIDsAboveTheHighest)
{
    // A scene object's ID here is 10002 plus twice its path ID: 3 gives 10008 and 5 gives 10012.
    // Gaps between path IDs stay gaps between IDs, so with 1, 2 and 5 the IDs 10008 and 10010 are
    // left unused and new ones go on at 10014.
    const struct
    {
        std::vector<int> pathIDs;
        std::vector<int> expectedIDs;
        // The highest ID after the read is two below this.
        int nextNewID;
    } cases[] = {
        {{3, 4}, {10008, 10010}, 10012},
        {{1, 2, 5}, {10004, 10006, 10012}, 10014},
    };
    int index = 0;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(index);
        // Both cases count from the same base, so the objects and the manager of the case before
        // must go, and the floor is raised again on the new manager.
        DestroyFileObjects();
        DestroyPersistentManager();
        CreatePersistentManager(2);
        PersistentManager& manager = GetPersistentManager();
        manager.RaiseInstanceIDFloor();

        RawFile raw;
        for (int pathID : test.pathIDs)
            raw.Add(pathID, ClassID::Texture2D, TextureBytes("scene object", pathID, 0, 0));
        const std::string name = "level" + std::to_string(index++);
        WriteBytes(PathOf(name), raw.Build());

        LoadProgress progress;
        EXPECT_EQ(0, manager.ReadFileThreaded(PathOf(name), nullptr, nullptr, -1, true, progress));
        for (size_t i = 0; i < test.expectedIDs.size(); ++i)
        {
            Object* object = manager.FindThreadedObject(test.expectedIDs[i]);
            ASSERT_NE(nullptr, object);
            // The width was written as the path ID, so it tells which object was read under this
            // ID.
            EXPECT_EQ(test.pathIDs[i], static_cast<Texture2D*>(object)->m_Width);
            // Scene objects belong to the scene, not to their file.
            EXPECT_FALSE(object->IsPersistent());
            // Not visible before integration.
            EXPECT_EQ(nullptr, FindObjectForInstanceID(test.expectedIDs[i]));
        }
        // The IDs are reserved by the read itself, before integration, so IDs given out in between
        // cannot collide with the scene's.
        EXPECT_EQ(test.nextNewID - 2, manager.GetRemapper().GetHighestInstanceID());
        manager.IntegrateAllThreadedObjects();
        for (int instanceID : test.expectedIDs)
        {
            Object* object = FindObjectForInstanceID(instanceID);
            ASSERT_NE(nullptr, object);
            // Objects read on demand report kOnLoadedReadFromFile instead.
            EXPECT_EQ(kOnLoadedIntegratedFromThread, static_cast<Texture2D*>(object)->m_LoadedMode);
        }
        EXPECT_EQ(test.nextNewID, IDOf("other.assets", 1));
    }
}

TEST_F(PersistentManagerFiles, ReferencesResolveThroughTheExternalsOfTheFileBeingRead)
{
    PersistentManager& manager = GetPersistentManager();
    // The file read below gets index 3.
    manager.InsertPathName(PathOf("zero"), true);
    manager.InsertPathName(PathOf("one"), true);
    manager.InsertPathName(PathOf("two"), true);
    // A file ID counts in this file's own list of externals, not among the manager's indices. So 2
    // means extra.assets although the manager has "two" at index 2, and 3 means nothing although
    // index 3 is this very file.
    WriteTextures("three.assets",
                  {{7, {0, 0}}, {8, {0, 7}}, {9, {2, 4}}, {10, {3, 1}}, {11, {1, 0}}, {12, {1, 6}}},
                  {PathOf("one"), PathOf("extra.assets")});
    ASSERT_EQ(3, manager.InsertPathName(PathOf("three.assets"), true));

    // The expected IDs are given out while this table is filled, before any of the objects is
    // read. Loading must then arrive at the same IDs.
    const struct
    {
        int pathID;
        int expected;
    } cases[] = {
        {8, IDOf("three.assets", 7)}, // file 0: the file itself
        {9, IDOf("extra.assets", 4)}, // file 2: the second external
        {10, 0},                      // no third external
        {11, 0},                      // path ID 0 is null whatever the file
        {12, IDOf("one", 6)},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pathID);
        Object* object = DereferencePPtr(IDOf("three.assets", test.pathID));
        ASSERT_NE(nullptr, object);
        // The reference is compared by ID and not resolved, so the files it points to need not
        // exist.
        EXPECT_EQ(test.expected, static_cast<Texture2D*>(object)->m_Reference.GetInstanceID());
        EXPECT_EQ(kOnLoadedReadFromFile, static_cast<Texture2D*>(object)->m_LoadedMode);
        EXPECT_TRUE(object->IsPersistent());
    }
}

TEST_F(PersistentManagerFiles, WritingAReferenceToANewFileAddsOneExternalReference)
{
    Texture2D* asset = CreateTestObject<Texture2D>();
    Texture2D* user = CreateTestObject<Texture2D>();
    Texture2D* second = CreateTestObject<Texture2D>();
    user->m_Reference = PPtr<Object>(asset);
    second->m_Reference = PPtr<Object>(asset);

    // This file is never written. Adding the asset to its writer is enough to give it a place,
    // path ID 4 in shared.assets, which the scene can then refer to.
    SerializedFileWriter assets("shared.assets");
    ASSERT_TRUE(assets.AddObject(*asset, 4));
    SerializedFileWriter scene(PathOf("scene"));
    ASSERT_TRUE(scene.AddObject(*user, 1));
    ASSERT_TRUE(scene.AddObject(*second, 2));
    ASSERT_TRUE(scene.WriteToFile(PathOf("scene")));

    SerializedAssetFile file;
    ASSERT_TRUE(file.InitializeRead(PathOf("scene"), nullptr, 7168, 2, 0));
    // Two objects point to the asset, yet its file is listed once.
    ASSERT_EQ(1, file.GetExternalCount());
    EXPECT_EQ("shared.assets", file.GetExternalRef(0).path);

    // Both references (after the empty name and the width) went out as (1, 4).
    const std::vector<unsigned char> bytes = ReadBytes(PathOf("scene"));
    for (const SerializedObjectEntry& entry : file.GetObjectTable())
    {
        // The empty name takes four bytes for its length and the width four more, so the reference
        // starts at 8, file ID first. byteStart serves here as a position in the whole file.
        const unsigned char* reference = bytes.data() + entry.byteStart + 8;
        int fileID;
        int pathID;
        std::memcpy(&fileID, reference, 4);
        std::memcpy(&pathID, reference + 4, 4);
        EXPECT_EQ(1, fileID);
        EXPECT_EQ(4, pathID);
    }
    DeleteObject(asset);
    DeleteObject(user);
    DeleteObject(second);
}

TEST_F(PersistentManagerFiles, ObjectsLoadOnDemandAndDetachingWithDestroyMakesThemUnavailable)
{
    WriteTextures("assets", {{1, {0, 2}}, {2, {0, 0}}});
    PersistentManager& manager = GetPersistentManager();
    const int first = IDOf("assets", 1);
    const int second = IDOf("assets", 2);
    EXPECT_TRUE(manager.IsObjectAvailable(first));
    // The ID is given out all the same, but the file's table has no object 3, so there is nothing
    // to load.
    EXPECT_FALSE(manager.IsObjectAvailable(IDOf("assets", 3)));

    Texture2D* texture = static_cast<Texture2D*>(DereferencePPtr(first));
    ASSERT_NE(nullptr, texture);
    // Reading the first object only stores the ID of the second and does not load it.
    EXPECT_EQ(nullptr, FindObjectForInstanceID(second));
    // Following its reference reads the second object.
    Object* referenced = texture->m_Reference.Resolve();
    ASSERT_NE(nullptr, referenced);
    EXPECT_EQ(second, referenced->GetInstanceID());

    // After DeleteObject the ID no longer leads to the file, so the object stays gone although its
    // bytes are still there. DeleteObjectLocked below removes only the live object and keeps that
    // link.
    DeleteObject(referenced);
    EXPECT_FALSE(manager.IsObjectAvailable(second));
    EXPECT_EQ(nullptr, DereferencePPtr(second));

    // Closing the files keeps the IDs: an object unloaded (not destroyed) is
    // read again under its own.
    DeleteObjectLocked(texture);
    EngineLogCapture log;
    manager.UnloadUnusedSerializedFiles();
    EXPECT_EQ(1, log.ConsoleCount(
                     "Unloading 1 Unused Serialized files (Serialized files now loaded: 0 / Dirty serialized files: 0)"));
    EXPECT_FALSE(manager.IsFileOpen(PathOf("assets")));
    Object* again = DereferencePPtr(first);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(first, again->GetInstanceID());
}

// Reading the parent's one child reads the child's game object, whose second
// transform also names the parent without being listed: its repair adds it
// to the parent's list while the parent is resolving the list's only entry.
// The entry must not be written where the list was before it grew.
TEST_F(PersistentManagerFiles, ALoadWhoseRepairsGrowTheListBeingResolvedLeavesTheListSound)
{
    {
        GameObject* parent = CreateGameObjectFromCode(kOnLoadedCreatedOrCloned, kMemBaseObject);
        GameObject* child = CreateGameObjectFromCode(kOnLoadedCreatedOrCloned, kMemBaseObject);
        Transform* transforms[3];
        for (int i = 0; i < 3; ++i)
        {
            // The links are written straight into the transforms, since a regular call to set the
            // parent would keep both sides in step and the file needs one side missing.
            transforms[i] = static_cast<Transform*>(
                Object::CreateObjectByClassID(ClassID::Transform, 0, kMemBaseObject, kCreateObjectDefault));
            transforms[i]->Reset();
            (i == 0 ? parent : child)->AddComponentInternal(transforms[i]);
        }
        transforms[0]->GetChildrenInternal().push_back(PPtr<Transform>(transforms[1]));
        transforms[1]->GetParentPtrInternal() = PPtr<Transform>(transforms[0]);
        // This transform names its parent, but the parent's list does not name it. Loading has to
        // repair exactly this.
        transforms[2]->GetParentPtrInternal() = PPtr<Transform>(transforms[0]);
        SerializedFileWriter writer(PathOf("scene.assets"));
        Object* objects[] = {parent, transforms[0], child, transforms[1], transforms[2]};
        // Path IDs follow the array: 1 and 2 are the parent and its transform, 3 is the child, 4
        // and 5 are the child's two transforms.
        for (int i = 0; i < 5; ++i)
            writer.AddObject(*objects[i], i + 1);
        ASSERT_TRUE(writer.WriteToFile(PathOf("scene.assets")));
        for (Object* object : objects)
            DeleteObjectLocked(object);
        // A new manager knows nothing of the objects just written, so the load below has to come
        // from the file.
        DestroyPersistentManager();
        CreatePersistentManager(2);
    }

    EngineLogCapture log;
    Transform* parent = static_cast<Transform*>(DereferencePPtr(IDOf("scene.assets", 2)));
    ASSERT_NE(nullptr, parent);
    // One entry was stored and the repair adds one. The stored entry, path ID 4, must still come
    // first and the added one, path ID 5, after it.
    ASSERT_EQ(2, parent->GetChildrenCount());
    EXPECT_EQ(IDOf("scene.assets", 4), parent->GetChild(0)->GetInstanceID());
    EXPECT_EQ(IDOf("scene.assets", 5), parent->GetChild(1)->GetInstanceID());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(parent, parent->GetChild(i)->GetParent());
}

TEST_F(PersistentManagerFiles, ReloadingReadsTheFileAgainButOnlyForFileObjects)
{
    WriteTextures("assets", {{1, {0, 0}}});
    Texture2D* texture = static_cast<Texture2D*>(DereferencePPtr(IDOf("assets", 1)));
    ASSERT_NE(nullptr, texture);
    texture->m_Width = 99;
    EXPECT_TRUE(GetPersistentManager().ReloadFromDisk(*texture));
    // The file holds 1 * 10, so the 99 written in memory is gone.
    EXPECT_EQ(10, texture->m_Width);

    // This texture was made at run time and has no place in a file, so there is nothing to read it
    // from.
    Texture2D* runtime = CreateTestObject<Texture2D>();
    EngineLogCapture log;
    EXPECT_FALSE(GetPersistentManager().ReloadFromDisk(*runtime));
    EXPECT_EQ(1, log.Count("Trying to reload asset from disk that is not stored on disk"));
    DeleteObject(runtime);
}

TEST_F(PersistentManagerFiles, BuiltinResourcePathsInAnyCaseGiveTheirObjectsEveryHideFlag)
{
    WriteTextures("builtin", {{17, {0, 0}}});
    WriteTextures("plain", {{17, {0, 0}}});
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap("Library/ardyn default resources", PathOf("builtin"));
    manager.SetPathRemap("library/ardyn default resources", PathOf("plain"));
    Object* builtin =
        DereferencePPtr(manager.GetInstanceIDFromPathAndPathID("LIBRARY/Ardyn Default Resources", 17));
    ASSERT_NE(nullptr, builtin);
    // The flags come with the path the object was asked for under, in whatever case. The texture
    // from the plain file, read under that file's own path, gets none.
    EXPECT_EQ(0xF, builtin->GetHideFlags());
    Object* plain = DereferencePPtr(IDOf("plain", 17));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(0, plain->GetHideFlags());
}

TEST_F(PersistentManagerFiles, FilesHeldInMemoryAreReadFromTheirBlocksUntilUnloaded)
{
    RawFile raw;
    // 150000 bytes are more than one block of 102400, so the pixels must be put together from two
    // blocks.
    std::vector<unsigned char> pixels(150000);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (unsigned char)(i * 7);
    raw.Add(1, ClassID::Texture2D, TextureBytes("in memory", 3, 0, 0, pixels));
    const std::vector<unsigned char> bytes = raw.Build();
    // The file starts 100 bytes into the stream, which is cut in blocks of
    // 102400 bytes.
    std::vector<unsigned char> stream(100 + bytes.size(), 0xEE);
    std::copy(bytes.begin(), bytes.end(), stream.begin() + 100);
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> table;
    for (size_t at = 0; at < stream.size(); at += 102400)
    {
        blocks.emplace_back(stream.begin() + at, stream.begin() + std::min(stream.size(), at + 102400));
        // The last piece is shorter and is filled up, so every block has the same size. The length
        // passed later marks where the file ends.
        blocks.back().resize(102400);
    }
    // Resizing can move a block's bytes, so the addresses are taken once all blocks have their
    // final size.
    for (auto& block : blocks)
        table.push_back(block.data());

    // Downloaded archives register their files through the stream interface.
    PersistentManager& manager = GetPersistentManager();
    IPersistentManager* streams = GetIPersistentManager();
    ASSERT_NE(nullptr, streams);
    streams->Lock();
    // The call gets no count of blocks: start and length alone tell how many there are. The name
    // acts as the path and is not looked for in the test folder.
    ASSERT_TRUE(streams->LoadFileFromStream("BuildPlayer-Memory", table.data(), 100, uint32_t(bytes.size())));
    streams->Unlock();
    EXPECT_TRUE(streams->IsStreamLoaded("BuildPlayer-Memory"));
    Texture2D* texture = static_cast<Texture2D*>(
        DereferencePPtr(manager.GetInstanceIDFromPathAndPathID("BuildPlayer-Memory", 1)));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(pixels, texture->m_Pixels);

    // Memory files stay open when unused files are closed.
    manager.UnloadUnusedSerializedFiles();
    EXPECT_TRUE(manager.IsFileOpen("BuildPlayer-Memory"));
    // Closing unused files passes the stream by, so it has to be unloaded by name.
    manager.UnloadStream("BuildPlayer-Memory");
    EXPECT_FALSE(manager.IsStreamLoaded("BuildPlayer-Memory"));
    EXPECT_FALSE(manager.IsFileOpen("BuildPlayer-Memory"));
}

TEST_F(PersistentManagerFiles, TheWriterPlacesEveryObjectAtAMultipleOfFourInPathIDOrder)
{
    std::vector<Texture2D*> textures;
    SerializedFileWriter writer("written.assets");
    // The path IDs are out of order on purpose, so the sorted table below is the writer's doing.
    const int pathIDs[] = {9, 2, 5};
    for (int pathID : pathIDs)
    {
        Texture2D* texture = CreateTestObject<Texture2D>();
        texture->SetName(("name of " + std::to_string(pathID)).c_str());
        texture->m_Width = pathID;
        // 9, 2 and 5 pixels are not multiples of four, so the writer has to fill up between
        // objects to keep them aligned.
        texture->m_Pixels.assign(size_t(pathID), (unsigned char)pathID);
        textures.push_back(texture);
        ASSERT_TRUE(writer.AddObject(*texture, pathID));
    }
    // The reference is set after the object was added and is still found when read back, so fields
    // are written in WriteToFile and not in AddObject.
    textures[0]->m_Reference = PPtr<Object>(textures[1]);
    EngineLogCapture log;
    // A path ID in use is refused, and the writer stays usable: the file below has its three
    // objects.
    EXPECT_FALSE(writer.AddObject(*textures[0], 2));
    EXPECT_EQ(1, log.Count("path ID 2 is used twice"));
    ASSERT_TRUE(writer.WriteToFile(PathOf("written.assets")));

    const std::vector<unsigned char> bytes = ReadBytes(PathOf("written.assets"));
    ASSERT_GE(bytes.size(), 20u);
    // Version 9, big-endian words, little-endian metadata.
    EXPECT_EQ(0, bytes[8]);
    // The version is a big-endian word in bytes 8 to 11, so the 9 is in the last of them. Byte 16
    // gives the order of the metadata, which starts at 20 with a text of seven characters and its
    // closing zero.
    EXPECT_EQ(9, bytes[11]);
    EXPECT_EQ(0, bytes[16]);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 20, "4.5.2f1", 8));

    SerializedAssetFile file;
    ASSERT_TRUE(file.InitializeRead(PathOf("written.assets"), nullptr, 7168, 2, 0));
    const auto& table = file.GetObjectTable();
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ(2, table[0].pathID);
    EXPECT_EQ(5, table[1].pathID);
    EXPECT_EQ(9, table[2].pathID);
    for (const SerializedObjectEntry& entry : table)
    {
        EXPECT_EQ(0u, entry.byteStart % 4);
        EXPECT_EQ(ClassID::Texture2D, entry.classID);
    }
    // The one reference stays inside the file, so it needs no external.
    EXPECT_EQ(0, file.GetExternalCount());

    // A fresh manager reads back what was written.
    for (Texture2D* texture : textures)
        DeleteObject(texture);
    DestroyPersistentManager();
    CreatePersistentManager(2);
    Texture2D* nine = static_cast<Texture2D*>(DereferencePPtr(IDOf("written.assets", 9)));
    ASSERT_NE(nullptr, nine);
    EXPECT_STREQ("name of 9", nine->GetName());
    EXPECT_EQ(std::vector<unsigned char>(9, 9), nine->m_Pixels);
    EXPECT_EQ(IDOf("written.assets", 2), nine->m_Reference.GetInstanceID());
}

// A file found missing is not looked for again, until a remap may point its
// path at another file: built-in resources asked for before their remap is
// set still load once it is.
TEST_F(PersistentManagerFiles, AFileMissingBeforeARemapLoadsOnceTheRemapIsSet)
{
    PersistentManager& manager = GetPersistentManager();
    const int id = manager.GetInstanceIDFromPathAndPathID("Library/ardyn default resources", 17);
    {
        EngineLogCapture log;
        // The ID was given without the file being there, and the failure shows only when the
        // object is needed. The second attempt adds no message, because the file is remembered as
        // missing.
        EXPECT_EQ(nullptr, DereferencePPtr(id));
        EXPECT_EQ(nullptr, DereferencePPtr(id));
        EXPECT_EQ(1, log.Count(
                         "The data file 'Library/ardyn default resources' is missing: the objects it holds are not loaded"));
    }
    WriteTextures("builtin", {{17, {0, 0}}});
    manager.SetPathRemap("Library/ardyn default resources", PathOf("builtin"));
    // The ID from before the remap still holds, so references read earlier find the object now.
    Object* loaded = DereferencePPtr(id);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(id, loaded->GetInstanceID());
}
