#pragma once

// A link between two points of the navigation mesh that no walkable polygon
// joins (a jump, a ladder, a gap), described by two transforms. A baked link
// names a connection the mesh already holds and can be switched on and off
// and given a cost; a runtime link (and a baked one that follows its ends)
// adds a dynamic connection between the transforms' positions and rebuilds
// it when they move.

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class Transform;

class OffMeshLink : public Behaviour
{
    DECLARE_OBJECT_CLASS(OffMeshLink, Behaviour)
public:
    OffMeshLink(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override {}
    void ResetFromContext() override {}
    void Enlist() override;
    void Delist() override;

    void UpdateRuntimeConnection();
    void AddRuntimeConnection();
    bool HasEndpointMoved() const;
    // Takes the dynamic connection out of the mesh; with unregister also
    // leaves the manager's list.
    void RemoveRuntimeConnection(bool unregister);
    void MarkForRebuild()
    {
        m_RuntimeConnection = 0;
        m_RebuildNeeded = true;
    }
    void ClearConnection() { m_RuntimeConnection = 0; }
    // Per frame from the manager while the game runs.
    void Update() override;

    void SetStart(Transform* start);
    void SetEnd(Transform* end);
    Transform* GetStart() const;
    Transform* GetEnd() const;
    uint32_t GetNavMeshLayer() const { return m_NavMeshLayer; }
    void SetNavMeshLayer(uint32_t layer) { m_NavMeshLayer = layer; }
    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool value) { m_BiDirectional = value; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool value);
    uint32_t GetBakedPolygon() const { return m_DtPolyRef; }
    void SetBakedPolygon(uint32_t reference) { m_DtPolyRef = reference; }
    uint32_t GetRuntimeConnection() const { return m_RuntimeConnection; }
    bool GetRebuildNeeded() const { return m_RebuildNeeded; }

    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~OffMeshLink() override;

private:
    void Register();
    // The baked connection's activation, as m_Activated says.
    void ApplyBakedActivation(bool activated);

    mutable PPtr<Transform> m_Start;
    mutable PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer;
    bool m_AutoUpdatePositions;
    bool m_RebuildNeeded;
    uint32_t m_DtPolyRef;
    uint32_t m_RuntimeConnection;
    int m_ManagerIndex;
    float m_CostOverride;
    bool m_BiDirectional;
    bool m_Activated;
};
