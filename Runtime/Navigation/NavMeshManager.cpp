#include "Runtime/Navigation/NavMeshManager.h"

#include <DetourNavMesh.h>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
NavMeshManager* gNavMeshManager = nullptr;

void NavigationUpdateHook()
{
    if (gNavMeshManager != nullptr)
        gNavMeshManager->Update();
}

// The avoidance configurations 1 to 4: record 0 with their own adaptive
// divisions, rings and depth.
void WriteAvoidanceConfigurations(NavMeshCrowd& crowd)
{
    static const uint8_t kSampling[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 1; i < kCrowdAvoidanceConfigCount; ++i)
    {
        CrowdAvoidanceParams params = crowd.GetObstacleAvoidanceParams(0);
        params.adaptiveDivisions = kSampling[i - 1][0];
        params.adaptiveRings = kSampling[i - 1][1];
        params.adaptiveDepth = kSampling[i - 1][2];
        crowd.SetObstacleAvoidanceParams(i, params);
    }
}
} // namespace

NavMeshManager* GetNavMeshManager()
{
    return gNavMeshManager;
}

void CreateNavMeshManager()
{
    if (gNavMeshManager == nullptr)
        gNavMeshManager = ARDYN_NEW(NavMeshManager, kMemNavigation)();
    GetPlayerLoopHooks().navigationUpdate = &NavigationUpdateHook;
}

void DestroyNavMeshManager()
{
    if (GetPlayerLoopHooks().navigationUpdate == &NavigationUpdateHook)
        GetPlayerLoopHooks().navigationUpdate = nullptr;
    if (gNavMeshManager != nullptr)
        ARDYN_DELETE(gNavMeshManager, kMemNavigation);
    gNavMeshManager = nullptr;
}

NavMeshManager::NavMeshManager() : m_Agents(kMemDynamicArray), m_Crowd(nullptr) {}

NavMeshManager::~NavMeshManager()
{
    Cleanup();
    for (NavMeshAgent* agent : m_Agents)
        agent->SetManagerIndex(-1);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent)
{
    if (agent.GetManagerIndex() != -1)
        return;
    agent.SetManagerIndex(int(m_Agents.size()));
    m_Agents.push_back(&agent);
}

void NavMeshManager::UnregisterAgent(NavMeshAgent& agent)
{
    const int index = agent.GetManagerIndex();
    if (index < 0 || index >= int(m_Agents.size()) || m_Agents[size_t(index)] != &agent)
        return;
    NavMeshAgent* last = m_Agents.back();
    m_Agents[size_t(index)] = last;
    last->SetManagerIndex(index);
    m_Agents.pop_back();
    agent.SetManagerIndex(-1);
}

const dtNavMeshQuery* NavMeshManager::GetCrowdQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetNavMeshQuery() : nullptr;
}

void NavMeshManager::Initialize(const dtNavMesh* mesh, const dtHeightQuery* heightQuery)
{
    const dtMeshTile* tile = mesh != nullptr && mesh->getMaxTiles() > 0 ? mesh->getTile(0) : nullptr;
    if (tile == nullptr || tile->header == nullptr)
    {
        Cleanup();
        return;
    }
    if (m_Crowd == nullptr)
    {
        m_Crowd = ARDYN_NEW(NavMeshCrowd, kMemNavigation)();
        m_Crowd->Init(kInitialCapacity, kPathIterations);
    }
    if (!m_Crowd->AttachToMesh(mesh, tile->header->walkableRadius * 10.0f))
    {
        Cleanup();
        return;
    }
    m_Crowd->SetHeightQuery(heightQuery);
    WriteAvoidanceConfigurations(*m_Crowd);
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->Replace();
}

void NavMeshManager::Cleanup()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveFromCrowd();
    if (m_Crowd != nullptr)
        ARDYN_DELETE(m_Crowd, kMemNavigation);
    m_Crowd = nullptr;
}

void NavMeshManager::OnNavMeshCleanup(const dtNavMesh* mesh)
{
    if (m_Crowd != nullptr && m_Crowd->GetNavMesh() == mesh)
        Cleanup();
}

void NavMeshManager::Update()
{
    if (m_Crowd == nullptr || m_Crowd->GetNavMeshQuery() == nullptr)
        return;

    // Agents on links keep their connection through this frame's rebuilds.
    struct LinkNote
    {
        size_t agent;
        dtPolyRef reference;
    };
    dynamic_array<LinkNote> notes(kMemTempAlloc);
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const dtPolyRef reference = m_Agents[i]->GetCurrentOffMeshLink();
        if (reference != 0)
            notes.push_back(LinkNote{i, reference});
    }
    for (const LinkNote& note : notes)
        m_Agents[note.agent]->SetCurrentOffMeshLink(note.reference);

    const float dt = GetTimeManager().GetDeltaTime();
    if (dt == 0.0f)
        return;
    m_Crowd->Update(dt, &m_Profiler, GetJobScheduler());
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->PostCrowdUpdate();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->WriteBack(dt);
}
