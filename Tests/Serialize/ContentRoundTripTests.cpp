/*
 * Feeds JSON content descriptions to ApplyFields and BuildDataFolder and checks what they produce
 * and how they refuse mistakes. The build tests write the description into the fixture's folder
 * and build from there. Where a build should succeed and its objects are examined, the objects and
 * the persistent manager are destroyed, a new manager is pointed at the built files, and the
 * objects are loaded back, so the values compared come from disk. Refusals are mostly tables that
 * pair a description with its error, which must be logged or returned in the expected words.
 */
#include "Runtime/Core/Files/ApplicationPaths.h"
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

TEST(ContentFields, FieldsAreSetByNameWithReferencesByIDAndMistakesAreRefused)
{
    Texture2D* texture = CreateTestObject<Texture2D>();
    Texture2D* other = CreateTestObject<Texture2D>();
    // The resolver turns a content ID into an instance ID. Returning false means the ID is
    // unknown, which ApplyFields reports as a name the content lacks.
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
    // The JSON held only the text "other"; the field now resolves to the very object the resolver
    // named.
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
        // The same string is used for all rows, so a refusal has to replace the earlier message
        // and not add to it.
        EXPECT_EQ(mistake.error, error);
    }
    // A refused change leaves the object as it was.
    EXPECT_EQ(12, texture->m_Width);
    DeleteObject(texture);
    DeleteObject(other);
}

TEST_F(PersistentManagerTest, AProjectDescriptionOfTheWrongShapeIsRefusedWithItsError)
{
    // The rows break Project.json at different depths: its syntax, its outermost value, the type
    // of an entry, and the type of an element within a list. The scene and resource files they
    // name are not written by this test, as the expected errors concern the project description
    // alone.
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
        // Each row overwrites the same file, so it is judged without traces of the one before.
        WriteBytes(PathOf("Project.json"), std::vector<unsigned char>(project.begin(), project.end()));
        // A new capture for each row keeps the count to that row's own messages.
        CapturedLog log;
        EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data"))) << c.project;
        EXPECT_EQ(1, log.Count(c.error)) << c.project;
    }
}

TEST_F(PersistentManagerTest, ATransformWhoseParentChainLoopsIsRefused)
{
    // The rows are a transform that is its own parent, two that are each other's parent, and a
    // chain that leads into such a pair. For the last, a walk that stops only on meeting its
    // starting point would go c, a, b, a, b without end.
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
    // The project stays the same for all rows; only the scene it names is replaced.
    WriteBytes(PathOf("Project.json"), std::vector<unsigned char>(project.begin(), project.end()));
    for (const auto& c : cases)
    {
        const std::string scene = c.scene;
        WriteBytes(PathOf("S.json"), std::vector<unsigned char>(scene.begin(), scene.end()));
        CapturedLog log;
        EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data"))) << c.scene;
        // The message names the transform whose chain was being followed, which in these rows is
        // the first one listed.
        EXPECT_EQ(1, log.Count(c.error)) << c.scene;
        // The refusal has to come before mainData is written. The rows share one output folder, so
        // a file left by an earlier row would fail here too.
        EXPECT_FALSE(FileExists(PathOf("Data/mainData"))) << c.scene;
    }
}

TEST(ContentFields, AnIntegerFieldRefusesFractionsAndNumbersItCannotHold)
{
    Texture2D* texture = CreateTestObject<Texture2D>();
    // Knows no IDs at all, which is enough because the fields below hold no references.
    const ReferenceResolver resolve = [](const std::string&, int&) { return false; };
    std::string error;
    // The rows are a fraction, a number far too large, 2^32 (one above the largest accepted),
    // -2^31 - 1 (one below the smallest) and 2^64 - 1. The last would turn into -1 if it were
    // forced into a signed 64-bit integer, and would then seem to fit.
    for (const char* fields : {R"({"m_Width": 1.5})", R"({"m_Width": 1e300})", R"({"m_Width": 4294967296})",
                               R"({"m_Width": -2147483649})", R"({"m_Width": 18446744073709551615})"})
    {
        EXPECT_FALSE(ApplyFields(*texture, nlohmann::json::parse(fields), resolve, error)) << fields;
        // The wording names the type, unlike the plain "needs a number" given for a text.
        EXPECT_EQ("m_Width needs a number of type int", error);
    }
    // Both readings of the four bytes are accepted.
    EXPECT_TRUE(ApplyFields(*texture, nlohmann::json::parse(R"({"m_Width": 4294967295})"), resolve, error)) << error;
    // 4294967295 has all 32 bits set, which an int reads as -1. The accepted numbers therefore run
    // from -2^31 to 2^32 - 1.
    EXPECT_EQ(-1, texture->m_Width);
    EXPECT_TRUE(ApplyFields(*texture, nlohmann::json::parse(R"({"m_Width": 7})"), resolve, error)) << error;
    EXPECT_EQ(7, texture->m_Width);
    DeleteObject(texture);
}

TEST_F(PersistentManagerTest, AFieldNamingAFileHoldsItsBytesFromTheContentOrTheGeneratedFolder)
{
    auto write = [this](const std::string& name, const std::string& text) {
        WriteBytes(PathOf(name), std::vector<unsigned char>(text.begin(), text.end()));
    };
    write("Project.json", R"({"scenes": ["S.json"], "resources": ["R.json"]})");
    write("S.json", R"({"objects": []})");
    write("name.txt", "Ball");
    // The folder has to exist before a file can be written into it.
    CreateDirectoryRecursive(PathOf("Generated/Made"));
    // The length is given because the first byte is zero; taken as a C string, the text would end
    // there and be empty.
    write("Generated/Made/pixels.bin", std::string("\x00\x01\xff\x07", 4));
    ContentBuildOptions options;
    // Files named by a field may now come from this folder as well as from the content folder.
    options.generatedFolder = PathOf("Generated");

    // Neither path says which folder it belongs to: name.txt lies in the content, Made/pixels.bin
    // only in the generated folder. The text field takes the file as a string, the array takes it
    // byte by byte.
    write("R.json", R"({"objects": [{"class": "Texture2D", "path": "t",
        "fields": {"m_Name": {"file": "name.txt"}, "m_Pixels": {"file": "Made/pixels.bin"}}}]})");
    std::vector<BuiltFile> files;
    ASSERT_TRUE(BuildDataFolder(PathOf(""), PathOf("Data"), &files, options));
    // Clears away what the build left in memory, so the lookup below can't find the builder's own
    // texture.
    DestroyFileObjects();
    DestroyPersistentManager();
    CreatePersistentManager(2);
    PersistentManager& manager = GetPersistentManager();
    // Maps the name of each built file to its real path, so that the manager can open
    // "resources.assets" by name.
    for (const BuiltFile& file : files)
        manager.SetPathRemap(file.name, file.path);
    Texture2D* texture = nullptr;
    // The test does not assume which path ID the builder chose, so it tries 1 to 7. The cast gives
    // null for objects of other classes and for null itself, and the search goes on.
    for (int pathID = 1; pathID < 8 && texture == nullptr; ++pathID)
        texture = dynamic_cast<Texture2D*>(
            DereferencePPtr(manager.GetInstanceIDFromPathAndPathID("resources.assets", pathID)));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Ball", texture->GetName());
    // The bytes 0 and 255 come back unchanged, so the file was not treated as text on its way.
    EXPECT_EQ((std::vector<unsigned char>{0, 1, 255, 7}), texture->m_Pixels);

    // The first two paths, followed from the generated folder, would reach the name.txt that does
    // exist. They are refused for leaving the folder, not because a file is missing. The last row
    // shows that a number field does not accept a file and answers as it does to any wrong type.
    const struct
    {
        const char* fields;
        const char* error;
    } mistakes[] = {
        {R"({"m_Pixels": {"file": "../name.txt"}})", "must be a relative path inside the content"},
        {R"({"m_Pixels": {"file": "Made/../../name.txt"}})", "must be a relative path inside the content"},
        {R"({"m_Pixels": {"file": "/etc/hostname"}})", "must be a relative path inside the content"},
        {R"({"m_Pixels": {"file": "Made/missing.bin"}})", "can not read the file 'Made/missing.bin'"},
        {R"({"m_Pixels": {"file": 3}})", "a \"file\" names a path"},
        {R"({"m_Width": {"file": "name.txt"}})", "m_Width needs a number"},
    };
    for (const auto& mistake : mistakes)
    {
        write("R.json", std::string(R"({"objects": [{"class": "Texture2D", "path": "t", "fields": )") +
                            mistake.fields + "}]}");
        CapturedLog log;
        // Builds into a second folder, so the files the manager was pointed at above stay
        // untouched.
        EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data2"), nullptr, options)) << mistake.fields;
        EXPECT_EQ(1, log.Count(mistake.error)) << mistake.fields;
    }
}

TEST_F(PersistentManagerTest, BuiltInAssetsGoToTheirFixedPlacesInTheDefaultResources)
{
    auto write = [this](const std::string& name, const std::string& text) {
        WriteBytes(PathOf(name), std::vector<unsigned char>(text.begin(), text.end()));
    };
    write("Project.json", R"({"scenes": ["S.json"], "builtin": ["B.json"]})");
    // The second asset sets no fields; being named by "builtin" is enough for it to be made.
    write("B.json", R"({"objects": [{"class": "Texture2D", "builtin": "Soft.psd", "fields": {"m_Width": 3}},
                                     {"class": "Texture2D", "builtin": "WarningSign.psd"}]})");
    write("S.json", R"({"objects": []})");
    std::vector<BuiltFile> files;
    ASSERT_TRUE(BuildDataFolder(PathOf(""), PathOf("Data"), &files));
    // The default resources come last in the list of built files, which is why back() is used for
    // the path below.
    ASSERT_EQ("ardyn default resources", files.back().name);
    DestroyFileObjects();
    DestroyPersistentManager();
    CreatePersistentManager(2);
    PersistentManager& manager = GetPersistentManager();
    // The key is written in lower case while the lookups say "Library/", so the manager has to
    // bring both spellings together.
    manager.SetPathRemap("library/ardyn default resources", files.back().path);
    Texture2D* soft = dynamic_cast<Texture2D*>(
        DereferencePPtr(manager.GetInstanceIDFromPathAndPathID("Library/ardyn default resources", 10001)));
    // Unlike ordinary resources, these can be fetched by a known number: "Soft.psd" is at 10001
    // and "WarningSign.psd" at 10411. Numbers handed out in sequence would have put the second
    // right after the first.
    ASSERT_NE(nullptr, soft);
    EXPECT_EQ(3, soft->m_Width);
    EXPECT_NE(nullptr, DereferencePPtr(manager.GetInstanceIDFromPathAndPathID("Library/ardyn default resources", 10411)));

    // A row holds all three files because the rule depends on which list a file is in: "builtin"
    // is required for objects in the built-in list and refused in a scene. Where B.json is "{}",
    // the project either does not list it or lists it in the wrong form.
    const struct
    {
        const char* project;
        const char* builtin;
        const char* scene;
        const char* error;
    } mistakes[] = {
        {R"({"scenes": ["S.json"], "builtin": ["B.json"]})", R"({"objects": [{"class": "Texture2D", "builtin": "Nope.psd"}]})",
         R"({"objects": []})", "the engine has no built-in Texture2D named 'Nope.psd'"},
        {R"({"scenes": ["S.json"], "builtin": ["B.json"]})", R"({"objects": [{"class": "Texture2D"}]})",
         R"({"objects": []})", "the built-in assets, and only they, are named by \"builtin\""},
        {R"({"scenes": ["S.json"]})", "{}", R"({"objects": [{"class": "Texture2D", "builtin": "Soft.psd"}]})",
         "the built-in assets, and only they, are named by \"builtin\""},
        {R"({"scenes": ["S.json"], "builtin": ["B.json"]})",
         R"({"objects": [{"class": "Texture2D", "builtin": "Soft.psd"}, {"class": "Texture2D", "builtin": "Soft.psd"}]})",
         R"({"objects": []})", "the built-in Texture2D 'Soft.psd' is described twice"},
        {R"({"scenes": ["S.json"], "builtin": "B.json"})", "{}", R"({"objects": []})",
         "Project.json: \"builtin\" must be an array"},
    };
    for (const auto& mistake : mistakes)
    {
        // All three files are rewritten, so a mistake from one row can't carry over into the next.
        write("Project.json", mistake.project);
        write("B.json", mistake.builtin);
        write("S.json", mistake.scene);
        CapturedLog log;
        EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data2"))) << mistake.builtin << mistake.scene;
        EXPECT_EQ(1, log.Count(mistake.error)) << mistake.builtin << mistake.scene;
    }
}

// The scripting manager gets its fields before the content's other objects
// exist: a script it names is refused as not made yet, not as missing.
TEST_F(PersistentManagerTest, AScriptTheScriptingManagerNamesBeforeItIsMadeIsRefusedAsNotMadeYet)
{
    auto write = [this](const std::string& name, const std::string& text) {
        WriteBytes(PathOf(name), std::vector<unsigned char>(text.begin(), text.end()));
    };
    write("Project.json", R"({"settings": "P.json", "scenes": ["S.json"]})");
    // The manager is described in the settings file but names a script that only the scene's
    // assets describe.
    write("P.json", R"({"objects": [{"class": "MonoManager",
        "fields": {"m_AssemblyNames": ["Scripts.dll"], "m_Scripts": ["script-main"]}}]})");
    // The ID does exist in the content, so calling it missing would send the author looking for
    // the wrong mistake.
    write("S.json", R"({"objects": [{"class": "MonoBehaviour"}],
        "assets": [{"id": "script-main", "class": "MonoScript", "fields": {"m_ClassName": "Main"}}]})");
    CapturedLog log;
    EXPECT_FALSE(BuildDataFolder(PathOf(""), PathOf("Data")));
    // The message points to the object as "#0", its index, as it has no ID, and names both the
    // class of the script and the file that describes it.
    EXPECT_EQ(1, log.Count("Content: P.json: #0: m_Scripts.Array.data names 'script-main', a MonoScript of "
                           "S.json that is not made yet when this object gets its fields: the scripting manager's "
                           "fields are set, and the script assemblies load, before the content's other objects are "
                           "made, so its fields can not name them"));
    // The general error for unknown names must not appear beside the specific one.
    EXPECT_EQ(0, log.Count("which the content lacks"));
    // The build stops before it writes mainData.
    EXPECT_FALSE(FileExists(PathOf("Data/mainData")));
}
