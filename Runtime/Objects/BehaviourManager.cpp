#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Core/MemoryManager.h"

namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;
} // namespace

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
    for (auto& entry : m_Lists)
    {
        BehaviourList& active = entry.second->active;
        // A cursor node (no behaviour) marks how far the pass has come: the
        // behaviours in front of it have been called, those behind it not
        // yet. It steps past each behaviour just before the call, which keeps
        // the list in order with no behaviour relinked: one removed before
        // its turn is no longer behind the cursor and is never called, one
        // removed after its turn simply leaves, and one added during the pass
        // waits in the pending list.
        BehaviourListNode cursor;
        active.push_front(cursor);
        while (cursor.GetNext() != active.end())
        {
            BehaviourListNode* node = cursor.GetNext();
            BehaviourList::MovePastNext(cursor);
            // Another pass's cursor, should a call start one.
            if (Behaviour* behaviour = node->GetOwner())
                (behaviour->*Operation)();
        }
        cursor.RemoveFromList();
    }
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
