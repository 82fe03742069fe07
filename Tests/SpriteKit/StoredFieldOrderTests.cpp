// Kit data is read without type trees, so the order of each kit class's
// stored fields is its file format: the engine's type-tree transfer of every
// class listed beside the kit must give exactly the listed fields.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <mono/metadata/class.h>

#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/SpriteKit/KitCase.h"
#include "Tools/ContentBuilder/KitContent.h"

namespace
{
struct StoredClass
{
    std::string name;
    std::vector<std::string> fields;
};

std::vector<StoredClass> ReadTable()
{
    std::vector<StoredClass> classes;
    std::ifstream file(ARDYN_KIT_SOURCE "/StoredFields.txt");
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        StoredClass stored;
        words >> stored.name;
        for (std::string field; words >> field;)
            stored.fields.push_back(field);
        classes.push_back(stored);
    }
    return classes;
}

} // namespace

TEST(KitStoredFields, EveryListedClassStoresExactlyItsListedFieldsInOrder)
{
    ASSERT_EQ(RunKitCase("KitLoaded", "Nothing"), "");
    const std::vector<StoredClass> classes = ReadTable();
    ASSERT_FALSE(classes.empty());
    for (const StoredClass& stored : classes)
    {
        MonoClass* klass = ManagedTestHost::FindClass("", stored.name.c_str());
        ASSERT_NE(klass, nullptr) << stored.name;
        EXPECT_EQ(StoredScriptFields(klass), stored.fields) << stored.name;
    }
}

TEST(KitStoredFields, TheContentBuilderRefusesAKitAssemblyWhoseFieldsDifferFromTheFormat)
{
    ASSERT_EQ(RunKitCase("KitLoaded", "Nothing"), "");
    std::ifstream file(ARDYN_KIT_SOURCE "/StoredFields.txt");
    std::stringstream table;
    table << file.rdbuf();
    std::string error;
    EXPECT_TRUE(CheckKitStoredFields(table.str(), error)) << error;

    const struct
    {
        const char* table;
        const char* error;
    } changed[] = {
        {"lumoResourceHolder asset\nlumoAssetPlatform scale name\n",
         "the sprite kit's lumoAssetPlatform stores name scale, but its data is written as scale name"},
        {"# a comment\nlumoSpriteCollectionSize kind viewHalfHeight pixelsPerUnit screenWidth\n",
         "the sprite kit's lumoSpriteCollectionSize stores kind viewHalfHeight pixelsPerUnit screenWidth "
         "screenHeight, but its data is written as kind viewHalfHeight pixelsPerUnit screenWidth"},
        {"lumoMissing a\n",
         "the sprite kit's assembly has no class lumoMissing, whose data the content builder writes"},
    };
    for (const auto& c : changed)
    {
        EXPECT_FALSE(CheckKitStoredFields(c.table, error)) << c.table;
        EXPECT_EQ(c.error, error);
    }
}
