/*
 * Checks how the tag manager numbers tags, layers and sorting layers, and how it reads and writes
 * them. Most tests fill a StoredTagManager, turn it into bytes, load those into the manager and
 * then query the manager or the free lookup functions. Tags and layers are looked up through
 * functions that take no manager, so the fixture registers the built-in names again around each
 * test. Sorting layers are queried on the manager itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

namespace
{
// The stored form of a tag manager, field by field, so a test can write what
// a data file holds and read back what the manager wrote.
struct StoredTagManager
{
    std::vector<std::string> tags;
    std::string layers[32];
    std::vector<SortingLayerEntry> sortingLayers;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the binary layout and has to match the manager's: tags, 32
        // layer names, sorting layers. The names passed here do not have to match, as the manager
        // calls its layers "Builtin Layer 0" and so on, yet the round-trip test expects equal
        // bytes.
        transfer.Transfer(tags, "tags");
        for (int i = 0; i < 32; ++i)
            transfer.Transfer(layers[i], "layer");
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }

    dynamic_array<unsigned char> Write()
    {
        dynamic_array<unsigned char> data(kMemTempAllocId);
        MemoryCacheWriter cacher(data);
        BinaryWriteTransfer transfer(0);
        transfer.SetOutput(&cacher);
        Transfer(transfer);
        // Has to come before the buffer is returned, so that the writer has finished with it.
        transfer.CompleteWriting();
        return data;
    }

    static StoredTagManager Read(const dynamic_array<unsigned char>& data)
    {
        StoredTagManager stored;
        MemoryCacheReader cacher(data);
        BinaryReadTransfer transfer(0);
        transfer.SetInput(&cacher, 0, data.size());
        stored.Transfer(transfer);
        // Reading must end exactly at the last byte. Bytes left over would mean that the manager
        // wrote a field this layout does not have. The check does not stop the test, so the caller
        // still gets the result.
        EXPECT_EQ(transfer.End(), data.size());
        return stored;
    }
};

// The user ID comes before the unique ID. Both are plain integers, so the compiler would not
// notice swapped arguments.
SortingLayerEntry Layer(const char* name, uint32_t userID, uint32_t uniqueID)
{
    SortingLayerEntry entry;
    entry.name = name;
    entry.userID = userID;
    entry.uniqueID = uniqueID;
    return entry;
}

std::string Str(const TagName& name)
{
    // Copies by pointer and length, so the text need not end with a null character.
    return std::string(name.data(), name.size());
}

class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = CreateTestObject<TagManager>();
        // The manager must be in its slot before the defaults are registered, because that step
        // also resets the sorting layers of the manager, as a later test shows.
        SetManagerByIndex(kTagManagerSlot, manager);
        RegisterDefaultTagsAndLayers();
    }

    void TearDown() override
    {
        DeleteObject(manager);
        // Runs again after the deletion, since the lookup functions stay in use without this
        // manager and the next test expects the built-in names.
        RegisterDefaultTagsAndLayers();
    }

    // Reads a stored form into a fresh manager in the manager's slot.
    TagManager* Load(StoredTagManager& stored)
    {
        dynamic_array<unsigned char> data = stored.Write();
        // The same manager object is read into each time, so a second Load in one test replaces
        // what the first one brought.
        ReadObjectFromMemory(*manager, data, 0);
        return manager;
    }

    TagManager* manager = nullptr;
};
} // namespace

TEST_F(TagManagerTest, BuiltInTagsAndLayersHaveTheirNumbers)
{
    // Number 4 has no entry because no built-in tag uses it. "player" checks that case matters,
    // and the empty name is unknown as long as no user tag claims it.
    const struct
    {
        const char* name;
        int tag;
    } tags[] = {{"Untagged", 0}, {"Respawn", 1},        {"Finish", 2},  {"EditorOnly", 3}, {"MainCamera", 5},
                {"Player", 6},   {"GameController", 7}, {"player", -1}, {"", -1}};
    for (const auto& c : tags)
    {
        EXPECT_EQ(StringToTag(c.name), c.tag) << c.name;
        if (c.tag >= 0)
        {
            EXPECT_EQ(Str(TagToString(uint32_t(c.tag))), c.name);
        }
    }
    // A gap among the built-in numbers and the first user number, still unassigned here, both give
    // an empty name rather than an error.
    EXPECT_EQ(Str(TagToString(4)), "");
    EXPECT_EQ(Str(TagToString(20000)), "");

    // Layers 3, 6 and 7 are built in but have no name.
    const char* const layers[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", ""};
    for (uint32_t layer = 0; layer < 8; ++layer)
        EXPECT_EQ(Str(LayerToString(layer)), layers[layer]) << layer;

    EngineLogCapture capture;
    // Valid layers run from 0 to 31, so 32 is the first one outside. It gives an empty name and
    // logs one message.
    EXPECT_EQ(Str(LayerToString(32)), "");
    EXPECT_EQ(capture.Count("Layer index out of bounds"), 1);
}

TEST_F(TagManagerTest, StoredUserTagsGetNumbersFrom20000AndWriteBackUnchanged)
{
    StoredTagManager stored;
    stored.tags = {"Ball", ""};
    Load(stored);
    // User tags are numbered by their position in the list: 20000 + 0 for "Ball" and 20000 + 1 for
    // the empty name. The empty name is now a registered tag, so its lookup gives 20001 instead of
    // -1.
    EXPECT_EQ(StringToTag("Ball"), 20000);
    EXPECT_EQ(StringToTag(""), 20001);
    EXPECT_EQ(Str(TagToString(20001)), "");

    dynamic_array<unsigned char> written(kMemTempAllocId);
    WriteObjectToMemory(*manager, written, 0);
    EXPECT_EQ(StoredTagManager::Read(written).tags, (std::vector<std::string>{"Ball", ""}));

    // A list that does not end with an empty name gets one.
    stored.tags = {"Ball", "Goal"};
    Load(stored);
    WriteObjectToMemory(*manager, written, 0);
    EXPECT_EQ(StoredTagManager::Read(written).tags, (std::vector<std::string>{"Ball", "Goal", ""}));
    stored.tags = {};
    // With no tags at all, the written list still consists of the closing empty name.
    Load(stored);
    WriteObjectToMemory(*manager, written, 0);
    EXPECT_EQ(StoredTagManager::Read(written).tags, (std::vector<std::string>{""}));
}

TEST_F(TagManagerTest, AUserTagNamedLikeABuiltInOneKeepsTheFirstRegistration)
{
    StoredTagManager stored;
    stored.tags = {"Player"};
    EngineLogCapture capture;
    Load(stored);
    // The two directions differ after a clash. The name keeps its built-in number 6, while the
    // number 20000 still gives the name "Player".
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(Str(TagToString(20000)), "Player");
    const std::vector<EngineLogCapture::Entry> entries = capture.GetEntries();
    // Stops the test when the count is wrong, because the lines below index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    // A find result of 0 means that the message starts with this text, so whatever follows it is
    // left open.
    EXPECT_EQ(entries[0].message.find("Default GameObject Tag: Player already registered"), 0u);
    EXPECT_EQ(entries[0].mode, unsigned(kLogModeLog));
    EXPECT_EQ(entries[0].contextInstanceID, manager->GetInstanceID());

    EngineLogCapture again;
    // This clash is the other way round: a new name for a number already taken. Number 6 keeps
    // "Player", and both names now lead to 6.
    RegisterTag(6, "Keeper");
    EXPECT_EQ(again.Count("Default GameObject Tag for name: Keeper already registered"), 1);
    EXPECT_EQ(Str(TagToString(6)), "Player");
    EXPECT_EQ(StringToTag("Keeper"), 6) << "the name map takes the new name";
}

TEST_F(TagManagerTest, OnlyUserLayerNamesAreApplied)
{
    StoredTagManager stored;
    stored.layers[3] = "Hidden";
    stored.layers[0] = "Renamed";
    stored.layers[8] = "Players";
    stored.layers[9] = "Ball";
    stored.layers[31] = "Last";
    Load(stored);
    // Numbers below 8 belong to the built-in layers, so the stored names for 0 and 3 are ignored.
    // Those for 8 to 31 are taken, with both ends of that range tested here.
    EXPECT_EQ(Str(LayerToString(3)), "");
    EXPECT_EQ(Str(LayerToString(0)), "Default");
    EXPECT_EQ(Str(LayerToString(8)), "Players");
    EXPECT_EQ(Str(LayerToString(9)), "Ball");
    EXPECT_EQ(Str(LayerToString(31)), "Last");
}

TEST_F(TagManagerTest, TwoUserLayersWithOneNameBothKeepIt)
{
    StoredTagManager stored;
    stored.layers[8] = "Players";
    stored.layers[12] = "Players";
    EngineLogCapture capture;
    Load(stored);
    // Only the second use of the name is reported, and the report does not stop layer 12 from
    // getting it.
    EXPECT_EQ(capture.Count("Default GameObject BitMask: Players already registered"), 1);
    EXPECT_EQ(Str(LayerToString(8)), "Players");
    EXPECT_EQ(Str(LayerToString(12)), "Players");
}

TEST_F(TagManagerTest, SortingLayerValuesCountFromTheDefaultLayer)
{
    StoredTagManager stored;
    // "Default" sits at index 1, and a layer's value is its index minus that: "A" gives 0 - 1 = -1
    // and "C" gives 2 - 1 = 1. Layers before the default are thus negative.
    stored.sortingLayers = {Layer("A", 1, 11), Layer("Default", 0, 0), Layer("C", 2, 12)};
    Load(stored);
    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 1);

    EXPECT_EQ(manager->GetSortingLayerValueFromName("A"), -1);
    EXPECT_EQ(manager->GetSortingLayerValueFromName("C"), 1);
    EXPECT_EQ(manager->GetSortingLayerValueFromName("Default"), 0);
    EXPECT_EQ(manager->GetSortingLayerValueFromName(""), 0);
    // Unknown names give 0, the same value as the default layer. "AB" shows that a matching first
    // part, here "A", is not enough.
    EXPECT_EQ(manager->GetSortingLayerValueFromName("AB"), 0);

    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(12), 1);
    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(11), -1);
    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(99), 0);

    // The way back adds the default's index: -1 + 1 = 0 is "A" with user ID 1. The values -2 and 2
    // lead to the indices -1 and 3, outside the three entries, and give 0.
    EXPECT_EQ(manager->GetSortingLayerUserIDFromValue(-1), 1u);
    EXPECT_EQ(manager->GetSortingLayerUserIDFromValue(1), 2u);
    EXPECT_EQ(manager->GetSortingLayerUserIDFromValue(-2), 0u);
    EXPECT_EQ(manager->GetSortingLayerUserIDFromValue(2), 0u);

    // This lookup goes by user ID and not by value. User ID 2 is "C" with unique ID 12, while the
    // unknown 7 gives 0, which is also the default's unique ID.
    EXPECT_EQ(manager->GetSortingLayerUniqueIDFromUserID(2), 12u);
    EXPECT_EQ(manager->GetSortingLayerUniqueIDFromUserID(0), 0u);
    EXPECT_EQ(manager->GetSortingLayerUniqueIDFromUserID(7), 0u);
}

TEST_F(TagManagerTest, StoredSortingLayersWithoutADefaultGainOneAtTheFront)
{
    StoredTagManager stored;
    stored.sortingLayers = {Layer("Back", 3, 30), Layer("Front", 4, 40)};
    Load(stored);
    ASSERT_EQ(manager->GetSortingLayers().size(), 3u);
    EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(manager->GetSortingLayers()[0].userID, 0u);
    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 0);
    // The added default takes index 0 and moves "Front" from index 1 to 2, so its value is 2 - 0 =
    // 2.
    EXPECT_EQ(manager->GetSortingLayerValueFromName("Front"), 2);

    // A new manager and the built-in registration have just the default.
    RegisterDefaultTagsAndLayers();
    ASSERT_EQ(manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
}

TEST_F(TagManagerTest, TheStoredFormRoundTrips)
{
    StoredTagManager stored;
    // The data is chosen so that loading has nothing to change: the tags end with an empty name,
    // the built-in layers have their real names and a default sorting layer is present. Otherwise
    // the written bytes would differ from the original.
    stored.tags = {"Ball", "Goal", ""};
    stored.layers[0] = "Default";
    stored.layers[1] = "TransparentFX";
    stored.layers[2] = "Ignore Raycast";
    stored.layers[4] = "Water";
    stored.layers[5] = "UI";
    stored.layers[10] = "Field";
    stored.sortingLayers = {Layer("Background", 5, 77), Layer("Default", 0, 0), Layer("Front", 6, 78)};
    const dynamic_array<unsigned char> original = stored.Write();
    ReadObjectFromMemory(*manager, original, 0);

    dynamic_array<unsigned char> written(kMemTempAllocId);
    WriteObjectToMemory(*manager, written, 0);
    ASSERT_EQ(written.size(), original.size());
    EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.end()),
              std::vector<unsigned char>(original.begin(), original.end()));

    TypeTree tree;
    GenerateTypeTree(*manager, tree, 0);
    EXPECT_EQ(tree.m_FieldName, "Base");
    EXPECT_EQ(tree.m_TypeName, "TagManager");
    // One tag list, 32 layer names and one sorting layer list make 34 children.
    ASSERT_EQ(tree.m_Children.size(), 34u);
    auto child = tree.m_Children.begin();
    EXPECT_EQ(child->m_FieldName, "tags");
    EXPECT_EQ(child->m_TypeName, "vector");
    // Only this one bit is compared, so other flags may be set without failing the test.
    EXPECT_EQ(child->m_MetaFlags & 0x800u, 0x800u);
    const TypeTree* element = TypeTree::FindByPath(*child, "Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_TypeName, "string");
    for (int layer = 0; layer < 32; ++layer)
    {
        // The iterator still stands on the tag list when the loop begins, so it moves on before
        // each check and ends on the last layer.
        ++child;
        char name[32];
        // The label changes at 8, giving "Builtin Layer 7" and then "User Layer 8". The flag
        // checked below is set for the built-in group only.
        std::snprintf(name, sizeof(name), layer < 8 ? "Builtin Layer %d" : "User Layer %d", layer);
        EXPECT_EQ(child->m_FieldName, name);
        EXPECT_EQ(child->m_TypeName, "string");
        EXPECT_EQ(child->m_MetaFlags & 0x10u, layer < 8 ? 0x10u : 0u) << layer;
    }
    ++child;
    EXPECT_EQ(child->m_FieldName, "m_SortingLayers");
    const TypeTree* entry = TypeTree::FindByPath(*child, "Array.data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_TypeName, "SortingLayerEntry");
    const char* const fields[][2] = {
        {"name", "string"}, {"userID", "unsigned int"}, {"uniqueID", "unsigned int"}};
    ASSERT_EQ(entry->m_Children.size(), 3u);
    int i = 0;
    for (const TypeTree& field : entry->m_Children)
    {
        EXPECT_EQ(field.m_FieldName, fields[i][0]);
        EXPECT_EQ(field.m_TypeName, fields[i][1]);
        // The name at index 0 is a string without a fixed size, so the four-byte check covers just
        // the two integer IDs.
        if (i > 0)
        {
            EXPECT_EQ(field.m_ByteSize, 4);
        }
        ++i;
    }
}
