/*
 * Holds the single navigation manager and runs one navigation step per frame through a player-loop
 * hook. Agents, obstacles and links sit in unordered pointer arrays, and each item stores its own
 * slot so that it can leave without a search. Initialize puts a crowd on a mesh and brings the
 * registered items back to it; Cleanup takes them out before the crowd is freed. Update runs
 * carving, then links, then the crowd, since carving can invalidate the polygons that links and
 * agents refer to.
 */
#include "Runtime/Navigation/NavMeshManager.h"

#include <DetourNavMesh.h>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshDynamicConnections.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/ManagerContext.h"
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
    // Row i - 1 belongs to configuration i: configuration 3 gets divisions 7, rings 2, depth 3.
    // With four rows, kCrowdAvoidanceConfigCount must not go above 5.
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

// Appends the item and stores its index; removal moves the last item into
// the freed place and sets -1.
template <class T> void RegisterIn(dynamic_array<T*>& list, T& item)
{
    if (item.GetManagerIndex() != -1)
        return;
    item.SetManagerIndex(int(list.size()));
    list.push_back(&item);
}

// Constant time, at the price of order: taking B out of A, B, C, D leaves A, D, C.
template <class T> void UnregisterFrom(dynamic_array<T*>& list, T& item)
{
    // The slot must hold this very item, so one that was never listed, or whose index is stale, is
    // left alone.
    const int index = item.GetManagerIndex();
    if (index < 0 || index >= int(list.size()) || list[size_t(index)] != &item)
        return;
    T* last = list.back();
    list[size_t(index)] = last;
    last->SetManagerIndex(index);
    list.pop_back();
    // Has to come last: when the item is itself the last one, the move above has just given it its
    // old index again.
    item.SetManagerIndex(-1);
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
    // The global stays set while the destructor runs, because obstacles leaving the crowd in
    // Cleanup find it through GetNavMeshManager.
    if (gNavMeshManager != nullptr)
        ARDYN_DELETE(gNavMeshManager, kMemNavigation);
    gNavMeshManager = nullptr;
}

NavMeshManager::NavMeshManager()
    : m_Agents(kMemDynamicArray), m_Obstacles(kMemDynamicArray), m_Links(kMemDynamicArray), m_Carving(nullptr),
      m_Crowd(nullptr)
{
}

NavMeshManager::~NavMeshManager()
{
    Cleanup();
    for (NavMeshAgent* agent : m_Agents)
        agent->SetManagerIndex(-1);
    for (NavMeshObstacle* obstacle : m_Obstacles)
    {
        obstacle->SetManagerIndex(-1);
        // The record belongs to the carving manager deleted below. UpdateCarveRegistration adds an
        // obstacle only when its record is -1, so a kept index would shut it out of the next one.
        obstacle->ClearCarveRecord();
    }
    for (OffMeshLink* link : m_Links)
        link->SetManagerIndex(-1);
    if (m_Carving != nullptr)
        ARDYN_DELETE(m_Carving, kMemNavigation);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent)
{
    RegisterIn(m_Agents, agent);
}

void NavMeshManager::UnregisterAgent(NavMeshAgent& agent)
{
    UnregisterFrom(m_Agents, agent);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle)
{
    RegisterIn(m_Obstacles, obstacle);
}

void NavMeshManager::UnregisterObstacle(NavMeshObstacle& obstacle)
{
    UnregisterFrom(m_Obstacles, obstacle);
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link)
{
    RegisterIn(m_Links, link);
}

void NavMeshManager::UnregisterOffMeshLink(OffMeshLink& link)
{
    UnregisterFrom(m_Links, link);
}

void NavMeshManager::ResetLinks()
{
    for (OffMeshLink* link : m_Links)
        link->MarkForRebuild();
}

const dtNavMeshQuery* NavMeshManager::GetCrowdQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetNavMeshQuery() : nullptr;
}

// Can be called again for the same or another mesh: an existing crowd is attached anew, not
// rebuilt. A failed attach ends in Cleanup, with no crowd left.
void NavMeshManager::Initialize(const dtNavMesh* mesh, const dtHeightQuery* heightQuery,
                                const NavMeshDynamicConnections* connectionCosts)
{
    if (m_Carving == nullptr)
        m_Carving = ARDYN_NEW(NavMeshCarving, kMemNavigation)();
    // Compared before the attach below, while the crowd still names its former mesh; areas noted
    // for that one mean nothing on another.
    if (m_Crowd == nullptr || m_Crowd->GetNavMesh() != mesh)
        m_Carving->ForgetDirtyAreas();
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
    // Passes ten times the walkable radius of tile 0, so 0.5 gives 5.0; other tiles are not looked
    // at.
    if (!m_Crowd->AttachToMesh(mesh, tile->header->walkableRadius * 10.0f))
    {
        Cleanup();
        return;
    }
    m_Crowd->SetHeightQuery(heightQuery);
    m_Crowd->SetConnectionCosts(connectionCosts);
    WriteAvoidanceConfigurations(*m_Crowd);
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->Replace();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->OnManagerInitialized();
    ResetLinks();
}

// The items leave while the crowd still exists, as an obstacle hands its record back to it. The
// lists and the carving manager stay, so a later Initialize can bring the same items back.
void NavMeshManager::Cleanup()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveFromCrowd();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->RemoveFromCrowd();
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->ClearConnection();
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

    const dtNavMesh* mesh = m_Crowd->GetNavMesh();
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* navMesh = settings != nullptr ? settings->GetNavMeshAsset() : nullptr;
    // Null when the settings' asset is not the mesh the crowd runs on; then no agent is noted.
    NavMeshDynamicConnections* connections =
        navMesh != nullptr && navMesh->GetNavMesh() == mesh ? &navMesh->GetDynamicConnections() : nullptr;

    // Agents on links keep crossing them through this frame's rebuilds.
    struct LinkNote
    {
        // An index into m_Agents, so the list must keep its order until the notes are applied.
        size_t agent;
        int tile;
        int bakedIndex;
        uint32_t userID;
    };
    dynamic_array<LinkNote> notes(kMemTempAlloc);
    for (size_t i = 0; i < m_Agents.size() && connections != nullptr; ++i)
    {
        const dtPolyRef reference = m_Agents[i]->GetCurrentOffMeshLink();
        if (reference == 0 || !mesh->isValidPolyRef(reference))
            continue;
        // A reference does not survive the rebuild of its tile, so what is noted is what can find
        // the connection again: tile and baked index, or the link's user ID.
        const int bakedIndex = connections->GetBakedIndex(*mesh, reference);
        const uint32_t userID =
            connections->Get(*mesh, reference) != nullptr ? NavMeshDynamicConnections::GetUserID(*mesh, reference) : 0;
        if (bakedIndex != -1 || userID != 0)
            notes.push_back(LinkNote{i, int(mesh->decodePolyIdTile(reference)), bakedIndex, userID});
    }

    // Must come before the link pass, which visits the links reset here in the same frame.
    if (m_Carving != nullptr && m_Carving->Update())
    {
        if (settings != nullptr)
            settings->RemoveAllOffMeshConnections();
        m_Crowd->BumpChangeCounter();
        ResetLinks();
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->Replace();
    }

    const bool running = IsGameRunning();
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        if (running)
            m_Links[i]->Update();
        else
            m_Links[i]->UpdateRuntimeConnection();
    }

    // Has to follow the link pass, which may give the links new references. An agent whose
    // connection is not found is left as it is.
    for (const LinkNote& note : notes)
    {
        dtPolyRef reference = 0;
        Object* object = note.userID != 0 ? FindObjectForInstanceID(int(note.userID)) : nullptr;
        OffMeshLink* link = object != nullptr && object->GetClassID() == OffMeshLink::kClassID
                                ? static_cast<OffMeshLink*>(object)
                                : nullptr;
        if (link != nullptr)
            reference = link->GetRuntimeConnection();
        else if (connections != nullptr)
            reference = connections->GetBakedReference(*mesh, note.tile, note.bakedIndex);
        if (reference != 0)
            m_Agents[note.agent]->SetCurrentOffMeshLink(reference);
    }

    // With a delta time of 0, carving and links have had their turn by now, but the crowd stands
    // still.
    const float dt = GetTimeManager().GetDeltaTime();
    if (dt == 0.0f)
        return;
    m_Crowd->Update(dt, &m_Profiler, GetJobScheduler());
    // A pass of its own, so that each agent's check is done before the first one is written back.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->PostCrowdUpdate();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->WriteBack(dt);
}
