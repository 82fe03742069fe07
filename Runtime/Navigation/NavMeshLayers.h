#pragma once

#include <string>

#include "Runtime/Objects/GameManager.h"

// The project's 32 navigation area types (layers) with their traversal
// costs, in manager slot 15. Agents copy the costs when they join the crowd;
// off-mesh links use a layer number as their area.
class NavMeshLayers : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshLayers, GlobalGameManager)
public:
    enum
    {
        kLayerCount = 32,
        kNotWalkable = 1,
        // Edit-type bits: the name, the cost may be edited.
        kEditName = 1,
        kEditCost = 2
    };

    struct NavMeshLayerData
    {
        std::string name;
        float cost;
        int editType;

        static const char* GetTypeString() { return "NavMeshLayerData"; }
    };

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;

    // The cost of layer 0 to 31; any other index logs "Index out of bounds"
    // and answers 0.
    float GetLayerCost(int index) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    NavMeshLayerData& GetLayerForEdit(int index) { return m_Layers[index]; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~NavMeshLayers() override;

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// The layers in manager slot 15, or null before the global managers exist.
NavMeshLayers* GetNavMeshLayers();
