/*
 * Checks that resources are found by path, and builtin resources by name and class, with the
 * objects coming from files on disk. The two path tests build objects in memory, write them to two
 * files, delete them and start a new persistent manager, so later lookups have to read the files.
 * The builtin test writes a raw file image and redirects the builtin path to it. A path lookup
 * gives a range of table entries, which the fixture turns into objects by resolving each one.
 */
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ResourceManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/UnusedAssets.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
class ResourceLookup : public PersistentManagerTest
{
protected:
    void TearDown() override
    {
        // The builtin table is reached through a global getter and outlives a test, so it is
        // emptied before the base class destroys the objects and the manager.
        GetBuiltinResources().Clear();
        PersistentManagerTest::TearDown();
    }

    // Keeps the table's order and adds whatever an entry resolves to, null included, so the size
    // counts entries and not loaded objects. Resolving may load from a file, so a call can change
    // which objects are live.
    std::vector<Object*> Resolve(ResourceManager::Range range)
    {
        std::vector<Object*> objects;
        for (auto it = range.first; it != range.second; ++it)
            objects.push_back(it->second.Resolve());
        return objects;
    }
};
} // namespace

TEST_F(ResourceLookup, ResourcesAreFoundByPathWithoutRegardToCaseAfterARoundTripThroughAFile)
{
    Texture2D* ball = CreateTestObject<Texture2D>();
    // The widths 1, 2 and 3 tell the textures apart once they have been read back.
    ball->m_Width = 1;
    FileTests::Mesh* sharedPath = CreateTestObject<FileTests::Mesh>();
    Texture2D* pitch = CreateTestObject<Texture2D>();
    pitch->m_Width = 2;
    Texture2D* dependency = CreateTestObject<Texture2D>();
    dependency->m_Width = 3;
    ResourceManager* resources = CreateTestObject<ResourceManager>();
    resources->AddAsset("Sprites/Ball", ball);
    // Differs from the path above only in case, so both assets share one key.
    resources->AddAsset("sprites/BALL", sharedPath);
    resources->AddAsset("Pitch", pitch);
    resources->AddDependencies(ball, {dependency, pitch});
    // A cycle: the pitch needs the ball.
    resources->AddDependencies(pitch, {ball});
    // The key was folded to lower case when the asset was added.
    EXPECT_EQ(1u, resources->GetContainer().count("pitch"));

    SerializedFileWriter assets(PathOf("resources.assets"));
    // Path IDs follow the list: ball 1, sharedPath 2, pitch 3, dependency 4. The lookups by path
    // ID further down rely on this order.
    int pathID = 1;
    for (Object* object : std::initializer_list<Object*>{ball, sharedPath, pitch, dependency})
        assets.AddObject(*object, pathID++);
    SerializedFileWriter main(PathOf("mainData"));
    main.AddObject(*resources, 1);
    ASSERT_TRUE(main.WriteToFile(PathOf("mainData")));
    ASSERT_TRUE(assets.WriteToFile(PathOf("resources.assets")));
    // With the originals deleted and the manager replaced, nothing in memory can answer the
    // lookups below.
    for (Object* object : std::initializer_list<Object*>{ball, sharedPath, pitch, dependency, resources})
        DeleteObjectLocked(object);
    DestroyPersistentManager();
    CreatePersistentManager(2);

    ResourceManager* loaded = static_cast<ResourceManager*>(
        DereferencePPtr(GetPersistentManager().GetInstanceIDFromPathAndPathID(PathOf("mainData"), 1)));
    ASSERT_NE(nullptr, loaded);
    // A path has to match as a whole; a mere beginning of one finds nothing.
    EXPECT_TRUE(Resolve(loaded->GetPathRange("Sprites/Bal")).empty());
    const std::vector<Object*> found = Resolve(loaded->GetPathRange("SPRITES/ball"));
    // Both assets under the shared key come back, in the order they were added: the texture, then
    // the mesh.
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(ClassID::Texture2D, found[0]->GetClassID());
    EXPECT_EQ(ClassID::Mesh, found[1]->GetClassID());

    // Dependencies follow the sorted table and stop at the cycle.
    const int dependencyID = GetPersistentManager().GetInstanceIDFromPathAndPathID(PathOf("resources.assets"), 4);
    const int pitchID = GetPersistentManager().GetInstanceIDFromPathAndPathID(PathOf("resources.assets"), 3);
    // Asking for an instance ID does not load its object. Both must still be absent here, or
    // finding them after the preload would prove nothing.
    EXPECT_EQ(nullptr, FindObjectForInstanceID(dependencyID));
    EXPECT_EQ(nullptr, FindObjectForInstanceID(pitchID));
    // The ball's list names the dependency and the pitch, and the pitch's list leads back to the
    // ball, so the walk has to end although the lists form a loop.
    loaded->PreloadDependencies(found[0]->GetInstanceID());
    ASSERT_NE(nullptr, FindObjectForInstanceID(dependencyID));
    EXPECT_EQ(3, static_cast<Texture2D*>(FindObjectForInstanceID(dependencyID))->m_Width);
    EXPECT_NE(nullptr, FindObjectForInstanceID(pitchID));
    const auto& dependents = loaded->GetDependentAssets();
    // One entry for each AddDependencies call, ordered by the instance IDs of the objects as
    // loaded now.
    ASSERT_EQ(2u, dependents.size());
    EXPECT_LT(dependents[0].m_Object.GetInstanceID(), dependents[1].m_Object.GetInstanceID());
}

// The resource table holds its assets by ID without keeping them: one that
// the unused-asset collection unloads loads by its path again, under the
// same ID.
TEST_F(ResourceLookup, AResourceTheUnusedAssetCollectionUnloadedLoadsByItsPathAgain)
{
    Texture2D* ball = CreateTestObject<Texture2D>();
    ball->m_Width = 7;
    ResourceManager* resources = CreateTestObject<ResourceManager>();
    resources->AddAsset("Sprites/Ball", ball);
    SerializedFileWriter assets(PathOf("resources.assets"));
    assets.AddObject(*ball, 1);
    SerializedFileWriter main(PathOf("mainData"));
    main.AddObject(*resources, 1);
    ASSERT_TRUE(main.WriteToFile(PathOf("mainData")));
    ASSERT_TRUE(assets.WriteToFile(PathOf("resources.assets")));
    DeleteObjectLocked(ball);
    DeleteObjectLocked(resources);
    DestroyPersistentManager();
    CreatePersistentManager(2);
    ResourceManager* loaded = static_cast<ResourceManager*>(
        DereferencePPtr(GetPersistentManager().GetInstanceIDFromPathAndPathID(PathOf("mainData"), 1)));
    ASSERT_NE(nullptr, loaded);
    SetManagerByIndex(kResourceManagerSlot, loaded);

    std::vector<Object*> found = Resolve(loaded->GetPathRange("sprites/ball"));
    ASSERT_EQ(1u, found.size());
    ASSERT_NE(nullptr, found[0]);
    // The ID is copied now because the pointer in found is no longer valid once the collection has
    // destroyed the texture.
    const int id = found[0]->GetInstanceID();
    EngineLogCapture log;
    UnloadUnusedAssets(false);
    // Shows that the texture is really gone, so the next Resolve has to load it and cannot return
    // the old object.
    EXPECT_EQ(nullptr, FindObjectForInstanceID(id));
    found = Resolve(loaded->GetPathRange("sprites/ball"));
    // Emptied before the checks, since a failing ASSERT leaves the test at once and the slot would
    // then point to an object that TearDown destroys.
    SetManagerByIndex(kResourceManagerSlot, nullptr);
    ASSERT_EQ(1u, found.size());
    ASSERT_NE(nullptr, found[0]);
    EXPECT_EQ(id, found[0]->GetInstanceID());
    EXPECT_EQ(7, static_cast<Texture2D*>(found[0])->m_Width);
}

TEST_F(ResourceLookup, BuiltinResourcesAreFoundByNameAndClassOnceTheTableIsBuilt)
{
    RawFile raw;
    // The table links names to path IDs: 10001 is found as Soft.psd, 10103 as Arial.ttf and 10200
    // as Sphere.fbx. The names stored in the objects have no extension, and the widths 7 and 8
    // show which object was returned.
    raw.Add(10001, ClassID::Texture2D, TextureBytes("Soft", 7, 0, 0));
    raw.Add(10103, ClassID::Texture2D, TextureBytes("Arial", 8, 0, 0));
    raw.Add(10200, ClassID::Mesh, dynamic_array<unsigned char>(kMemTempAllocId));
    // Sixteen zero bytes read as a Mesh: 4 for the length of an empty name, 4 for the vertex count
    // and 8 for a null reference. The resize leaves the bytes undefined, so they have to be
    // cleared.
    raw.objects.back().data.resize_uninitialized(16);
    std::memset(raw.objects.back().data.data(), 0, 16);
    WriteBytes(PathOf("default resources"), raw.Build());
    // Has to be in place before the first builtin object is loaded, so that the request reaches
    // the test's file.
    GetPersistentManager().SetPathRemap("library/ardyn default resources", PathOf("default resources"));

    BuiltinResources& builtin = GetBuiltinResources();
    EngineLogCapture log;
    // Before graphics start the table is silent, except for three names.
    EXPECT_EQ(nullptr, builtin.Get(ClassID::Texture2D, "Soft.psd"));
    EXPECT_EQ(0, log.EntryCount());
    EXPECT_EQ(nullptr, builtin.Get(ClassID::Shader, "Internal-Halo.shader"));
    EXPECT_EQ(1, log.Count("The resource Internal-Halo.shader could not be loaded from the resource file!"));

    BuildBuiltinResourceTable();
    Object* soft = builtin.Get(ClassID::Texture2D, "Soft.psd");
    ASSERT_NE(nullptr, soft);
    EXPECT_EQ(7, static_cast<Texture2D*>(soft)->m_Width);
    // The raw image stores no hide flags, so these were set on the object after its bytes were
    // read.
    EXPECT_EQ(0xF, soft->GetHideFlags());
    Object* arial = builtin.Get(ClassID::Texture2D, "Arial.ttf");
    ASSERT_NE(nullptr, arial);
    EXPECT_EQ(8, static_cast<Texture2D*>(arial)->m_Width);
    EXPECT_NE(nullptr, builtin.Get(ClassID::Mesh, "Sphere.fbx"));

    // The right name as a class it is not stored as finds nothing.
    EXPECT_EQ(nullptr, builtin.Get(ClassID::Mesh, "Arial.ttf"));
    EXPECT_EQ(1, log.Count("The resource Arial.ttf could not be loaded from the resource file!"));
    // An entry whose object is missing from the file.
    EXPECT_EQ(nullptr, builtin.Get(ClassID::Mesh, "Cube.fbx"));
    EXPECT_EQ(1, log.Count("The resource Cube.fbx could not be loaded from the resource file!"));
}
