#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Core/MemoryManager.h"

namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

// How many turns before its call a pass asks for a behaviour's memory: 16
// to 48 measured alike, fewer overlapped less.
const size_t kPrefetchDistance = 16;
} // namespace

BaseBehaviourManager::Lists::Lists() : active(kMemManagerId), pending(kMemManagerId)
{
}

BaseBehaviourManager::BaseBehaviourManager() = default;

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
        ARDYN_DELETE(entry.second, kMemManager);
    m_Lists.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    auto it = m_Lists.find(executionOrder);
    if (it == m_Lists.end())
        it = m_Lists.emplace(executionOrder, ARDYN_NEW(Lists, kMemManager)()).first;
    it->second->pending.push_back(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.RemoveFromList();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
        entry.second->active.append(entry.second->pending);
}

template <void (Behaviour::*Operation)()> void BaseBehaviourManager::RunPass()
{
    IntegrateLists();
    ++m_RunningPasses;
    for (auto& entry : m_Lists)
    {
        BehaviourList& active = entry.second->active;
        if (m_RunningPasses == 1)
            active.Compact();
        // The behaviours in the list when its turn comes, in order. One that
        // leaves before its turn empties its slot and is not called; one
        // that joins during the pass waits in the pending list, since only
        // IntegrateLists appends here.
        const size_t count = active.GetSlotCount();
        // Each call reads its behaviour's memory (its virtual table at
        // least), which a pass over thousands finds evicted since the last
        // pass: asking for a behaviour's first line some turns before its
        // call overlaps those waits. A slot emptied meanwhile only wastes
        // the request.
        for (size_t slot = 0; slot < count && slot < kPrefetchDistance; ++slot)
            __builtin_prefetch(active.GetOwners()[slot]);
        for (size_t slot = 0; slot < count; ++slot)
        {
            // Read again after every call: a pass of this manager run from
            // inside a call integrates its pending behaviours, which may
            // move the slots.
            Behaviour* const* owners = active.GetOwners();
            if (slot + kPrefetchDistance < count)
                __builtin_prefetch(owners[slot + kPrefetchDistance]);
            if (Behaviour* behaviour = owners[slot])
                (behaviour->*Operation)();
        }
    }
    --m_RunningPasses;
}

void BehaviourManager::Update()
{
    RunPass<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    RunPass<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    RunPass<&Behaviour::LateUpdate>();
}

void UpdateManager::Update()
{
    RunPass<&Behaviour::Update>();
}

BaseBehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

BaseBehaviourManager& GetUpdateManager()
{
    return *gUpdateManager;
}

void CreateBehaviourManagers()
{
    if (gBehaviourManager != nullptr)
        return;
    gBehaviourManager = ARDYN_NEW(BehaviourManager, kMemManager)();
    gFixedBehaviourManager = ARDYN_NEW(FixedBehaviourManager, kMemManager)();
    gLateBehaviourManager = ARDYN_NEW(LateBehaviourManager, kMemManager)();
    gUpdateManager = ARDYN_NEW(UpdateManager, kMemManager)();
}

void DestroyBehaviourManagers()
{
    ARDYN_DELETE(gBehaviourManager, kMemManager);
    ARDYN_DELETE(gFixedBehaviourManager, kMemManager);
    ARDYN_DELETE(gLateBehaviourManager, kMemManager);
    ARDYN_DELETE(gUpdateManager, kMemManager);
    gBehaviourManager = nullptr;
    gFixedBehaviourManager = nullptr;
    gLateBehaviourManager = nullptr;
    gUpdateManager = nullptr;
}
