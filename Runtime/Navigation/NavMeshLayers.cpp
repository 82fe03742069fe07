/*
 * Keeps a fixed table of 32 area types with a name, a cost and edit rights for each, and transfers
 * it entry by entry. The constructor gives all entries the same neutral values, and Reset then
 * puts the three built-in layers in place. Transfer wraps each entry so that its edit bits decide
 * which fields are marked as editable.
 */
#include "Runtime/Navigation/NavMeshLayers.h"

#include <cstdio>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"

namespace
{
// "Built-in Layer 0" to "Built-in Layer 2", then "User Layer 0" to "User Layer 28".
const char* EntryName(int index)
{
    static char names[NavMeshLayers::kLayerCount][24];
    // The initialiser of a static local runs once, on the first call, so later calls only index
    // the finished table.
    static const bool filled = [] {
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        {
            if (i < 3)
                snprintf(names[i], sizeof(names[i]), "Built-in Layer %d", i);
            else
                snprintf(names[i], sizeof(names[i]), "User Layer %d", i - 3);
        }
        return true;
    }();
    (void)filled;
    return names[index];
}
} // namespace

NavMeshLayers* GetNavMeshLayers()
{
    return static_cast<NavMeshLayers*>(GetManagerPtrByIndex(kNavMeshLayersSlot));
}

NavMeshLayers::NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    for (NavMeshLayerData& layer : m_Layers)
    {
        layer.cost = 1.0f;
        layer.editType = kEditName | kEditCost;
    }
}

NavMeshLayers::~NavMeshLayers() {}

void NavMeshLayers::Reset()
{
    Super::Reset();
    m_Layers[0].name = "Default";
    m_Layers[0].cost = 1.0f;
    m_Layers[0].editType = kEditCost;
    m_Layers[1].name = "Not Walkable";
    m_Layers[1].cost = 1.0f;
    // With neither edit bit set, both the name and the cost of this layer are marked as not
    // editable.
    m_Layers[1].editType = 0;
    m_Layers[2].name = "Jump";
    m_Layers[2].cost = 2.0f;
    m_Layers[2].editType = kEditCost;
    for (int i = 3; i < kLayerCount; ++i)
    {
        m_Layers[i].cost = 1.0f;
        m_Layers[i].editType = kEditName | kEditCost;
    }
}

float NavMeshLayers::GetLayerCost(int index) const
{
    // GetLayer and GetLayerForEdit make no such check and need an index from 0 to 31.
    if (index < 0 || index >= kLayerCount)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

namespace
{
// One entry: the name and cost carry "not editable" unless their edit bit
// is set; the edit type is never editable.
struct LayerEntry
{
    NavMeshLayers::NavMeshLayerData& data;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The edit bits are read before editType itself is transferred below, so when loading, the
        // flags of name and cost follow the value held before.
        transfer.Transfer(data.name, "name",
                          (data.editType & NavMeshLayers::kEditName) != 0 ? kMetaNone : kMetaNotEditable);
        // The name varies in length, so the stream is aligned again before the float.
        transfer.Align();
        transfer.Transfer(data.cost, "cost",
                          (data.editType & NavMeshLayers::kEditCost) != 0 ? kMetaNone : kMetaNotEditable);
        transfer.Transfer(data.editType, "editType", kMetaNotEditable | kMetaHideInEditor);
    }
};
} // namespace

template <class TransferFunction> void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    for (int i = 0; i < kLayerCount; ++i)
    {
        LayerEntry entry{m_Layers[i]};
        transfer.Transfer(entry, EntryName(i));
    }
}

IMPLEMENT_OBJECT_CLASS(NavMeshLayers)
