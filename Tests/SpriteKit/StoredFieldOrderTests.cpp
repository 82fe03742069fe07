// Kit data is read without type trees, so the order and types of each kit
// class's stored fields are its file format: the engine's type-tree transfer
// of every class listed beside the kit must give exactly the listed fields.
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
// One line of the table: the class name, then its fields as name:type words in stored order.
// "lumoFontKerning c0:int c1:int amount:float" becomes that name and three field strings.
struct StoredClass
{
    std::string name;
    std::vector<std::string> fields;
};

std::vector<StoredClass> ReadTable()
{
    std::vector<StoredClass> classes;
    // A file that can't be opened gives no lines, so the result is an empty table and no error;
    // the caller has to check for that.
    std::ifstream file(ARDYN_KIT_SOURCE "/StoredFields.txt");
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        // Made anew for each line, so one class's fields never run on into the next.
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
    // Without this, a missing or empty table would leave the loop nothing to compare and the test
    // would pass.
    ASSERT_FALSE(classes.empty());
    for (const StoredClass& stored : classes)
    {
        MonoClass* klass = ManagedTestHost::FindClass("", stored.name.c_str());
        // Ends the test before a null class reaches StoredScriptFields. The comparison after it
        // only records a failure, so one run reports every class that differs, whether in a
        // field's name, type, place or count.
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
    // The real table goes in whole, comment lines included, and must pass; this shows that the
    // refusals below come from the changed rows.
    EXPECT_TRUE(CheckKitStoredFields(table.str(), error)) << error;

    // Each row pairs a table with the exact message it must bring. In the first, the
    // lumoResourceHolder line draws no complaint and the swapped lumoAssetPlatform line after it
    // does, so the check must go past the first class.
    const struct
    {
        const char* table;
        const char* error;
    } changed[] = {
        {"lumoResourceHolder asset:PPtr<$Object>\nlumoAssetPlatform scale:float name:string\n",
         "the sprite kit's lumoAssetPlatform stores name:string scale:float, but its data is written as "
         "scale:float name:string"},
        {"# a comment\nlumoSpriteCollectionSize kind:int viewHalfHeight:float pixelsPerUnit:float screenWidth:float\n",
         "the sprite kit's lumoSpriteCollectionSize stores kind:int viewHalfHeight:float pixelsPerUnit:float "
         "screenWidth:float screenHeight:float, but its data is written as kind:int viewHalfHeight:float "
         "pixelsPerUnit:float screenWidth:float"},
        // The same names in the same order, but a type another reader
        // would take other bytes for.
        {"lumoFontKerning c0:int c1:int amount:int\n",
         "the sprite kit's lumoFontKerning stores c0:int c1:int amount:float, but its data is written as c0:int "
         "c1:int amount:int"},
        {"lumoColliderPath points:vector<Vector3f>\n",
         "the sprite kit's lumoColliderPath stores points:vector<Vector2f>, but its data is written as "
         "points:vector<Vector3f>"},
        {"lumoMissing a:int\n",
         "the sprite kit's assembly has no class lumoMissing, whose data the content builder writes"},
    };
    for (const auto& c : changed)
    {
        // The same string serves every row, so a refusal must replace the earlier message, not add
        // to it.
        EXPECT_FALSE(CheckKitStoredFields(c.table, error)) << c.table;
        EXPECT_EQ(c.error, error);
    }
}
