/*
 * Keeps the process-wide tables that turn tag and layer names into numbers and back, and loads,
 * saves and answers queries on the sorting layers. The tables are created and destroyed through
 * gRegisterTagTables, and the lookups use them without a null check, so they must run between the
 * two. Reading the manager empties the tables, enters the built-in names and then adds the stored
 * user names; writing collects the user tags from the tables again. The sorting layers live in the
 * manager, where a cached index of the default layer turns list positions into signed values.
 */
#include "Runtime/Objects/TagManager.h"

#include <array>
#include <cstdio>
#include <map>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
// Byte-wise ordering, looked up by any string type.
struct TagNameLess
{
    typedef void is_transparent;
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};

template <class K, class V, class Less = std::less<K>>
using PermanentMap = std::map<K, V, Less, LabeledStlAllocator<std::pair<const K, V>, kMemPermanentId>>;

struct TagTables
{
    // The two tag maps are filled independently and need not mirror each other: with "Player"
    // entered for 6 and again for 20000, the name leads to 6 while both numbers lead to "Player".
    PermanentMap<TagName, uint32_t, TagNameLess> tagsByName;
    PermanentMap<uint32_t, TagName> namesByTag;
    PermanentMap<TagName, int, TagNameLess> layersByName;
    TagName layerNames[TagManager::kLayerCount];
};

TagTables* gTagTables = nullptr;
const TagName kEmptyName;

void CreateTagTables()
{
    gTagTables = ARDYN_NEW(TagTables, kMemResource)();
}

void DestroyTagTables()
{
    ARDYN_DELETE(gTagTables, kMemResource);
    gTagTables = nullptr;
}

RegisterInitAndCleanup gRegisterTagTables(CreateTagTables, DestroyTagTables);

const TransferMetaFlags kUserTagsMetaFlag = 0x800;
const TransferMetaFlags kBuiltinLayerMetaFlag = 0x10;

// "Builtin Layer %d" for the built-in layers, "User Layer %d" for the rest.
const char* LayerFieldName(int layer)
{
    // Formatted once, on the first call, into static storage, so the returned pointers stay valid.
    // The longest text, "Builtin Layer 7", takes 16 bytes with its terminator and fits the 20. The
    // index is not checked: callers stay within 0 to 31.
    static const auto names = []
    {
        std::array<std::array<char, 20>, TagManager::kLayerCount> formatted{};
        for (int i = 0; i < TagManager::kLayerCount; ++i)
        {
            std::snprintf(formatted[i].data(), formatted[i].size(),
                          i < TagManager::kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", i);
        }
        return formatted;
    }();
    return names[layer].data();
}

int TagManagerContextID()
{
    const TagManager* manager = GetTagManagerPtr();
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

void LogDuplicate(const char* prefix, std::string_view name)
{
    std::string message(prefix);
    message.append(name);
    message.append(" already registered");
    LogMessage(message, 0, __FILE__, __LINE__, kLogModeLog, TagManagerContextID());
}
} // namespace

int StringToTag(std::string_view name)
{
    auto found = gTagTables->tagsByName.find(name);
    return found != gTagTables->tagsByName.end() ? int(found->second) : -1;
}

const TagName& TagToString(uint32_t tag)
{
    // The reference points into the map and lasts until RegisterDefaultTagsAndLayers clears it;
    // later insertions leave it valid, as map nodes do not move.
    auto found = gTagTables->namesByTag.find(tag);
    return found != gTagTables->namesByTag.end() ? found->second : kEmptyName;
}

const TagName& LayerToString(uint32_t layer)
{
    if (layer >= uint32_t(TagManager::kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return kEmptyName;
    }
    return gTagTables->layerNames[layer];
}

void RegisterTag(uint32_t tag, std::string_view name)
{
    if (gTagTables->tagsByName.find(name) == gTagTables->tagsByName.end())
        gTagTables->tagsByName.emplace(TagName(name), tag);
    else if (!name.empty())
        LogDuplicate("Default GameObject Tag: ", name);

    if (gTagTables->namesByTag.find(tag) == gTagTables->namesByTag.end())
        gTagTables->namesByTag.emplace(tag, TagName(name));
    else
        LogDuplicate("Default GameObject Tag for name: ", name);
}

void RegisterLayer(uint32_t layer, std::string_view name)
{
    if (layer >= uint32_t(TagManager::kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    if (gTagTables->layersByName.find(name) == gTagTables->layersByName.end())
        gTagTables->layersByName.emplace(TagName(name), int(layer));
    else if (!name.empty())
        LogDuplicate("Default GameObject BitMask: ", name);

    TagName& slot = gTagTables->layerNames[layer];
    // An empty slot counts as free, so a layer registered with an empty name can still be named
    // later; a named slot keeps its first name.
    if (slot.empty())
        slot.assign(name);
    else
        LogDuplicate("Default GameObject BitMask for name: ", name);
}

void RegisterDefaultTagsAndLayers()
{
    // Everything goes first because the first registration wins: names left from an earlier read
    // would otherwise block the new ones and be logged as duplicates.
    gTagTables->tagsByName.clear();
    gTagTables->namesByTag.clear();
    gTagTables->layersByName.clear();
    for (TagName& name : gTagTables->layerNames)
        name.clear();
    if (TagManager* manager = GetTagManagerPtr())
        manager->ResetSortingLayers();

    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
    RegisterLayer(5, "UI");
}

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SortingLayers(label), m_DefaultSortingLayerIndex(0)
{
    ResetSortingLayers();
}

TagManager::~TagManager() = default;

void TagManager::ResetSortingLayers()
{
    // The new entry's two IDs keep their initial 0, and user ID 0 is what marks the default layer.
    m_SortingLayers.clear();
    SortingLayerEntry& entry = m_SortingLayers.emplace_back();
    entry.name = "Default";
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::UpdateDefaultSortingLayerIndex()
{
    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == 0)
        {
            m_DefaultSortingLayerIndex = int(i);
            return;
        }
    }
}

uint32_t TagManager::GetSortingLayerUserIDFromValue(int value) const
{
    // Added in 64 bits, so a large value cannot overflow before the range check. With three layers
    // and the default at position 1, value -1 gives position 0, value 1 gives position 2, and
    // value 2 gives 3, which is past the end and answers 0, the default's user ID.
    const int64_t index = int64_t(value) + m_DefaultSortingLayerIndex;
    if (index < 0 || index >= int64_t(m_SortingLayers.size()))
        return 0;
    return m_SortingLayers[size_t(index)].userID;
}

int TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return int(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

uint32_t TagManager::GetSortingLayerUniqueIDFromUserID(uint32_t userID) const
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.userID == userID)
            return entry.uniqueID;
    }
    return 0;
}

int TagManager::GetSortingLayerValueFromName(std::string_view name) const
{
    if (name.empty())
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (std::string_view(m_SortingLayers[i].name) == name)
            return int(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

template <class TransferFunction> void TagManager::ReadTagsAndLayers(TransferFunction& transfer)
{
    RegisterDefaultTagsAndLayers();

    dynamic_array<EngineString> tags(kMemTempAllocId);
    transfer.Transfer(tags, "tags", kUserTagsMetaFlag);
    // The position in the list fixes the number: entry 0 becomes 20000 and entry 2 becomes 20002,
    // so reordering the stored list would renumber the tags.
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterTag(uint32_t(kFirstUserTag + i), tags[i]);

    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        EngineString name;
        // All 32 names are transferred so that the stored fields are consumed in order, but only
        // those from layer 8 on are entered; the built-in ones were just set by
        // RegisterDefaultTagsAndLayers.
        transfer.Transfer(name, LayerFieldName(layer),
                          layer < kFirstUserLayer ? kBuiltinLayerMetaFlag : kMetaNone);
        if (layer >= kFirstUserLayer)
            RegisterLayer(uint32_t(layer), name);
    }

    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    bool hasDefault = false;
    // The default layer is recognised by its user ID, not its name. When the stored list lacks it,
    // one is put at the front, so the others get positive values. The index is recomputed
    // afterwards because the list has changed.
    for (const SortingLayerEntry& entry : m_SortingLayers)
        hasDefault = hasDefault || entry.userID == 0;
    if (!hasDefault)
    {
        SortingLayerEntry entry;
        entry.name = "Default";
        m_SortingLayers.insert(m_SortingLayers.begin(), entry);
    }
    UpdateDefaultSortingLayerIndex();
}

template <class TransferFunction> void TagManager::WriteTagsAndLayers(TransferFunction& transfer)
{
    dynamic_array<EngineString> tags(kMemTempAllocId);
    const auto& namesByTag = gTagTables->namesByTag;
    // The built-in tags have numbers below 20000 and are skipped. The map is ordered by number, so
    // the names come out in the order they were read.
    for (auto it = namesByTag.lower_bound(kFirstUserTag); it != namesByTag.end() && it->first <= kLastUserTag;
         ++it)
        tags.emplace_back(it->second.data(), it->second.size());
    // The list always ends with an empty name.
    if (tags.empty() || !tags.back().empty())
        tags.emplace_back();
    // The closing empty name does not pile up: a list read as "A", "" is entered as 20000 and
    // 20001, and writing it back finds the empty name already last.
    transfer.Transfer(tags, "tags", kUserTagsMetaFlag);

    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        const TagName& stored = gTagTables->layerNames[layer];
        EngineString name(stored.data(), stored.size());
        transfer.Transfer(name, LayerFieldName(layer),
                          layer < kFirstUserLayer ? kBuiltinLayerMetaFlag : kMetaNone);
    }

    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
}

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Names only: nothing to remap.
    if constexpr (TransferFunction::IsReading())
        ReadTagsAndLayers(transfer);
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        WriteTagsAndLayers(transfer);
}

IMPLEMENT_OBJECT_CLASS(TagManager)
