#pragma once

// Names of tags and layers, and the sorting layers of renderers. The tag and
// layer tables are process-wide and refilled whenever the tag manager is
// read; the sorting layers belong to the manager.

#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

// Names held by the tag and layer tables.
typedef std::basic_string<char, std::char_traits<char>, LabeledStlAllocator<char, kMemPermanentId>> TagName;

// The tag number of a name, -1 when it is not registered.
int StringToTag(std::string_view name);
// The name of a tag; empty when it is not registered.
const TagName& TagToString(uint32_t tag);
// A layer's name (possibly empty); 32 or more logs an error and answers "".
const TagName& LayerToString(uint32_t layer);
// The first registration of a name or number wins; repeats are logged.
void RegisterTag(uint32_t tag, std::string_view name);
void RegisterLayer(uint32_t layer, std::string_view name);
// Empties the tables and the sorting layers, then enters the built-ins.
void RegisterDefaultTagsAndLayers();

struct SortingLayerEntry
{
    EngineString name;
    // The number scripts use.
    uint32_t userID = 0;
    // The number renderers store.
    uint32_t uniqueID = 0;
    // Not stored.
    uint8_t flags = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
    }
};

class TagManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager)

public:
    enum
    {
        kFirstUserTag = 20000,
        kLastUserTag = 30000,
        kLayerCount = 32,
        // Layers below are built in: their stored names are not applied.
        kFirstUserLayer = 8
    };

    TagManager(MemoryLabel label, ObjectCreationMode mode);

    bool IsReferenceLeaf() const override { return true; }

    // A sorting layer's value is its position minus the default layer's, so
    // the default layer is 0, those before it negative.
    uint32_t GetSortingLayerUserIDFromValue(int value) const;
    int GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    uint32_t GetSortingLayerUniqueIDFromUserID(uint32_t userID) const;
    int GetSortingLayerValueFromName(std::string_view name) const;

    const dynamic_array<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }
    // Replaces the sorting layers by the single default entry.
    void ResetSortingLayers();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~TagManager() override;

private:
    template <class TransferFunction> void ReadTagsAndLayers(TransferFunction& transfer);
    template <class TransferFunction> void WriteTagsAndLayers(TransferFunction& transfer);
    void UpdateDefaultSortingLayerIndex();

    dynamic_array<SortingLayerEntry> m_SortingLayers;
    int m_DefaultSortingLayerIndex;
};

inline TagManager& GetTagManager()
{
    return static_cast<TagManager&>(GetManagerByIndex(kTagManagerSlot));
}
inline TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetManagerPtrByIndex(kTagManagerSlot));
}
