#pragma once

#include <functional>
#include <map>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourList.h"

// An update list: behaviours grouped by execution order, called once per
// pass in ascending order, and within one order in the order they joined.
// Behaviours may join and leave while a pass runs: one that joins waits in a
// pending list and is first called in the next pass; one that leaves before
// its turn is not called.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager();
    // Unlinks every node; the behaviours are not touched.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // One pass: the pending behaviours join, then every active one is called.
    virtual void Update() = 0;

    // Joins the pending list of the order, leaving any list it was in.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Leaves whatever list holds it; nothing when it is in none.
    void RemoveBehaviour(BehaviourListNode& node);
    // Moves every pending behaviour to the end of its order's active list.
    void IntegrateLists();

protected:
    template <void (Behaviour::*Operation)()> void RunPass();

private:
    struct Lists
    {
        Lists();
        BehaviourList active;
        BehaviourList pending;
    };
    typedef std::map<int, Lists*, std::less<int>,
                     LabeledStlAllocator<std::pair<const int, Lists*>, kMemManagerId>>
        ListsByOrder;

    ListsByOrder m_Lists;
    // Passes of this manager under way: lists are compacted only when none
    // walks them.
    int m_RunningPasses = 0;
};

// Scripts' Update.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Scripts' FixedUpdate and native per-step work, once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Scripts' LateUpdate.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Update, run by the player loop after the native-to-script messages.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The four managers live from the Behaviour class's initialisation to its
// clean-up.
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();

void CreateBehaviourManagers();
void DestroyBehaviourManagers();
