#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tools/ContentBuilder/ContentBuilder.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"

using namespace FileTests;

#ifdef ARDYN_CONTENT_FOLDER
TEST_F(PersistentManagerTest, TheDataFolderBuiltFromContentReadsBackAndWritesAgainToTheSameBytes)
{
    std::vector<BuiltFile> files;
    // This suite's Shader is a stand-in without text: the engine's own
    // shaders are left out.
    ContentBuildOptions options;
    options.writeBuiltinResources = false;
    ASSERT_TRUE(BuildDataFolder(ARDYN_CONTENT_FOLDER, PathOf("Data"), &files, options));
    ASSERT_FALSE(files.empty());
    EXPECT_EQ("mainData", files[0].name);

    // A manager that knows nothing of the build reads every object back.
    DestroyFileObjects();
    DestroyPersistentManager();
    CreatePersistentManager(2);
    PersistentManager& manager = GetPersistentManager();
    for (const BuiltFile& file : files)
        manager.SetPathRemap(file.name, file.path);

    std::vector<std::vector<std::pair<int, Object*>>> objects(files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        std::vector<int> pathIDs;
        manager.Lock();
        SerializedAssetFile* file = manager.GetSerializedFileForPath(files[i].name);
        ASSERT_NE(nullptr, file) << files[i].name;
        file->ListObjects(pathIDs);
        EXPECT_EQ(file->GetObjectTable().size(), pathIDs.size()) << files[i].name;
        manager.Unlock();
        for (int pathID : pathIDs)
        {
            Object* object = DereferencePPtr(manager.GetInstanceIDFromPathAndPathID(files[i].name, pathID));
            ASSERT_NE(nullptr, object) << files[i].name << " " << pathID;
            objects[i].emplace_back(pathID, object);
        }
    }

    // The settings carry what the content says.
    const int playerSettingsID = manager.GetInstanceIDFromPathAndPathID("mainData", 1);
    Object* playerSettings = FindObjectForInstanceID(playerSettingsID);
    ASSERT_NE(nullptr, playerSettings);
    EXPECT_EQ(ClassID::PlayerSettings, playerSettings->GetClassID());
    EXPECT_EQ("Ragdoll Soccer", static_cast<PlayerSettings*>(playerSettings)->productName);

    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(files[i].name);
        SerializedFileWriter writer(files[i].name);
        for (const auto& entry : objects[i])
            ASSERT_TRUE(writer.AddObject(*entry.second, entry.first));
        dynamic_array<unsigned char> again(kMemTempAllocId);
        ASSERT_TRUE(writer.WriteToMemory(again));
        const std::vector<unsigned char> first = ReadBytes(files[i].path);
        EXPECT_EQ(first, std::vector<unsigned char>(again.begin(), again.end()));
    }
}

TEST(ContentFields, FieldsAreSetByNameWithReferencesByIDAndMistakesAreRefused)
{
    Texture2D* texture = CreateTestObject<Texture2D>();
    Texture2D* other = CreateTestObject<Texture2D>();
    const ReferenceResolver resolve = [&](const std::string& id, int& instanceID) {
        if (id != "other")
            return false;
        instanceID = other->GetInstanceID();
        return true;
    };
    std::string error;
    ASSERT_TRUE(ApplyFields(*texture,
                            nlohmann::json::parse(R"({"m_Name": "Ball", "m_Width": 12, "m_Reference": "other",
                                                      "m_Pixels": [1, 2, 255]})"),
                            resolve, error))
        << error;
    EXPECT_STREQ("Ball", texture->GetName());
    EXPECT_EQ(12, texture->m_Width);
    EXPECT_EQ(other, texture->m_Reference.Resolve());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 255}), texture->m_Pixels);

    const struct
    {
        const char* fields;
        const char* error;
    } mistakes[] = {
        {R"({"m_Colour": 1})", "Texture2D has no field 'm_Colour'"},
        {R"({"m_Width": "wide"})", "m_Width needs a number"},
        {R"({"m_Name": 3})", "m_Name needs a text"},
        {R"({"m_Reference": "missing"})", "m_Reference names 'missing', which the content lacks"},
        {R"({"m_Pixels": 4})", "m_Pixels needs an array"},
    };
    for (const auto& mistake : mistakes)
    {
        EXPECT_FALSE(ApplyFields(*texture, nlohmann::json::parse(mistake.fields), resolve, error)) << mistake.fields;
        EXPECT_EQ(mistake.error, error);
    }
    // A refused change leaves the object as it was.
    EXPECT_EQ(12, texture->m_Width);
    DeleteObject(texture);
    DeleteObject(other);
}
#endif

TEST_F(PersistentManagerTest, AProjectDescriptionOfTheWrongShapeIsRefusedWithItsError)
{
    const struct
    {
        const char* project;
        const char* error;
    } cases[] = {
        {"{", "Project.json is not valid JSON"},
        {"[1, 2]", "Content: Project.json must hold an object"},
        {R"({"settings": 5, "scenes": ["A.json"]})", "Content: Project.json: \"settings\" must name a file"},
        {R"({"scenes": []})", "Content: Project.json must list at least one scene"},
        {R"({"scenes": ["A.json", 3]})", "Content: Project.json: every scene must name a file"},
        {R"({"scenes": ["A.json"], "resources": "R.json"})", "Content: Project.json: \"resources\" must be an array"},
        {R"({"scenes": ["A.json"], "resources": [null]})", "Content: Project.json: every resource must name a file"},
    };
    for (const auto& c : cases)
    {
        const std::string project = c.project;
        WriteBytes(PathOf("Project.json"), std::vector<unsigned char>(project.begin(), project.end()));
        CapturedLog log;
        EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data"))) << c.project;
        EXPECT_EQ(1, log.Count(c.error)) << c.project;
    }
}

TEST_F(PersistentManagerTest, ATransformWhoseParentChainLoopsIsRefused)
{
    const struct
    {
        const char* scene;
        const char* error;
    } cases[] = {
        {R"({"objects": [{"class": "GameObject", "components": [
            {"id": "t", "class": "Transform", "fields": {"m_Father": "t"}}]}]})",
         "Content: S.json: t: the transform's parent chain loops"},
        {R"({"objects": [
            {"class": "GameObject", "components": [{"id": "a", "class": "Transform", "fields": {"m_Father": "b"}}]},
            {"class": "GameObject", "components": [{"id": "b", "class": "Transform", "fields": {"m_Father": "a"}}]}]})",
         "Content: S.json: a: the transform's parent chain loops"},
        // The chain of c runs into the loop of a and b without returning to c.
        {R"({"objects": [
            {"class": "GameObject", "components": [{"id": "c", "class": "Transform", "fields": {"m_Father": "a"}}]},
            {"class": "GameObject", "components": [{"id": "a", "class": "Transform", "fields": {"m_Father": "b"}}]},
            {"class": "GameObject", "components": [{"id": "b", "class": "Transform", "fields": {"m_Father": "a"}}]}]})",
         "Content: S.json: c: the transform's parent chain loops"},
    };
    const std::string project = R"({"scenes": ["S.json"]})";
    WriteBytes(PathOf("Project.json"), std::vector<unsigned char>(project.begin(), project.end()));
    for (const auto& c : cases)
    {
        const std::string scene = c.scene;
        WriteBytes(PathOf("S.json"), std::vector<unsigned char>(scene.begin(), scene.end()));
        CapturedLog log;
        EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data"))) << c.scene;
        EXPECT_EQ(1, log.Count(c.error)) << c.scene;
        EXPECT_FALSE(FileExists(PathOf("Data/mainData"))) << c.scene;
    }
}

TEST(ContentFields, AnIntegerFieldRefusesFractionsAndNumbersItCannotHold)
{
    Texture2D* texture = CreateTestObject<Texture2D>();
    const ReferenceResolver resolve = [](const std::string&, int&) { return false; };
    std::string error;
    for (const char* fields : {R"({"m_Width": 1.5})", R"({"m_Width": 1e300})", R"({"m_Width": 4294967296})",
                               R"({"m_Width": -2147483649})", R"({"m_Width": 18446744073709551615})"})
    {
        EXPECT_FALSE(ApplyFields(*texture, nlohmann::json::parse(fields), resolve, error)) << fields;
        EXPECT_EQ("m_Width needs a number of type int", error);
    }
    // Both readings of the four bytes are accepted.
    EXPECT_TRUE(ApplyFields(*texture, nlohmann::json::parse(R"({"m_Width": 4294967295})"), resolve, error)) << error;
    EXPECT_EQ(-1, texture->m_Width);
    EXPECT_TRUE(ApplyFields(*texture, nlohmann::json::parse(R"({"m_Width": 7})"), resolve, error)) << error;
    EXPECT_EQ(7, texture->m_Width);
    DeleteObject(texture);
}
