// Kit data is read without type trees, so the order of each kit class's
// stored fields is its file format: the engine's type-tree transfer of every
// class listed beside the kit must give exactly the listed fields.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/SpriteKit/KitCase.h"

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

std::vector<std::string> StoredFieldsOf(MonoClass* klass)
{
    MonoObject* instance = mono_object_new(mono_domain_get(), klass);
    CallScriptingDefaultConstructor(instance);
    TypeTree root;
    TypeTreeTransfer transfer(root, 0);
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(transfer, instance, klass, nullptr);
    transfer.EndTransfer();
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_FieldName.c_str());
    return names;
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
        EXPECT_EQ(StoredFieldsOf(klass), stored.fields) << stored.name;
    }
}
