#pragma once

// The single runtime owner of navigation: the lists of enabled agents,
// obstacles and off-mesh links, the carving manager, the crowd on the
// scene's mesh and the per-frame step the player loop calls after mouse
// events reach scripts and before the scripts' Update.

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Navigation/CrowdProfiler.h"

class dtHeightQuery;
class dtNavMesh;
class NavMeshDynamicConnections;
class dtNavMeshQuery;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshCrowd;
class NavMeshObstacle;
class OffMeshLink;

class NavMeshManager
{
public:
    enum
    {
        kInitialCapacity = 4,
        kPathIterations = 100
    };

    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The per-frame step: agents on links noted, carving, links rebuilt,
    // the noted agents given their links' new references, then the crowd
    // updated for the frame's delta time (not when it is 0), stopping checks
    // and write-back.
    virtual void Update();

    // Appends the agent and stores its index in it; removal moves the last
    // agent into the freed place (updating its index) and sets -1.
    void RegisterAgent(NavMeshAgent& agent);
    void UnregisterAgent(NavMeshAgent& agent);
    const dynamic_array<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    void RegisterObstacle(NavMeshObstacle& obstacle);
    void UnregisterObstacle(NavMeshObstacle& obstacle);
    const dynamic_array<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }
    void RegisterOffMeshLink(OffMeshLink& link);
    void UnregisterOffMeshLink(OffMeshLink& link);
    const dynamic_array<OffMeshLink*>& GetOffMeshLinks() const { return m_Links; }
    // Null until the first Initialize.
    NavMeshCarving* GetCarving() const { return m_Carving; }

    // Builds (or re-attaches) the crowd on the mesh and re-places the
    // registered agents, obstacles and links; no crowd without a mesh with a
    // tile in slot 0.
    // connectionCosts: where the mesh keeps the costs of its off-mesh
    // connections (null: they cost as their areas).
    void Initialize(const dtNavMesh* mesh, const dtHeightQuery* heightQuery,
                    const NavMeshDynamicConnections* connectionCosts = nullptr);
    // Takes every agent and obstacle out of the crowd, clears the links'
    // runtime connections and frees the crowd.
    void Cleanup();
    // The mesh is about to be freed: the crowd goes when it runs on it.
    void OnNavMeshCleanup(const dtNavMesh* mesh);

    NavMeshCrowd* GetCrowd() const { return m_Crowd; }
    // Null without a crowd: no navigation mesh.
    const dtNavMeshQuery* GetCrowdQuery() const;
    CrowdProfiler& GetProfiler() { return m_Profiler; }

private:
    void ResetLinks();

    dynamic_array<NavMeshAgent*> m_Agents;
    dynamic_array<NavMeshObstacle*> m_Obstacles;
    dynamic_array<OffMeshLink*> m_Links;
    NavMeshCarving* m_Carving;
    NavMeshCrowd* m_Crowd;
    CrowdProfiler m_Profiler;
};

// Null outside the class life of NavMeshSettings.
NavMeshManager* GetNavMeshManager();
// The settings' class callbacks: the manager and its player-loop hook.
void CreateNavMeshManager();
void DestroyNavMeshManager();
