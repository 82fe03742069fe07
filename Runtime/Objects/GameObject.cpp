/*
 * Implements game objects: their component list, active state, messages, event masks and repair
 * after loading. The active state depends on the object's own flag and its ancestors; it is
 * cached, and a change walks the subtree, deactivating components at once and queueing others to
 * wake after the walk. Component changes feed a global generation counter and an event mask, whose
 * bits are also counted across all game objects. Component code may destroy the game object it
 * belongs to, so delivery looks the object up by instance ID before going on. Consistency checks
 * must fix the component pairs before the transforms are repaired.
 */
#include "Runtime/Objects/GameObject.h"

#include <atomic>
#include <string>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/InternedStringTransfer.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeQueue.h"

namespace
{
// Components join and leave game objects on the loading thread too.
std::atomic<uint32_t> gComponentsGeneration{1};
} // namespace

namespace Ardyn
{
namespace
{
// A third state of the cache beside 0 and 1: the answer must be worked out by IsActive.
const uint8_t kActiveNotComputed = 255;
// Hide flags of a component that another game object owns, so that nothing
// saves or shows the stray copy.
const int kStrayComponentHideFlags = 13;
const TransferMetaFlags kHierarchyLinkMetaFlags = 0x10041;

GameObjectManager* gGameObjectManager = nullptr;

} // namespace

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Component(kMemBaseObjectId), m_Layer(0), m_Tag(0), m_IsActive(false),
      m_ActiveCache(kActiveNotComputed), m_IsDestroying(false), m_IsActivating(false), m_EventMask(0),
      m_ActiveListNode(this)
{
}

// The components were destroyed beforehand by the destruction code.
GameObject::~GameObject()
{
    // Takes this object's bits out of the global event counts, which would otherwise stay too high
    // for good.
    StoreEventMask(0);
    // The list node is a member, so a list that still held it would point into freed memory.
    m_ActiveListNode.RemoveFromList();
    m_Name.Release();
    m_Component.ClearAndFree();
}

void GameObject::InitializeClass()
{
    if (gGameObjectManager == nullptr)
        gGameObjectManager = ARDYN_NEW(GameObjectManager, kMemBaseObject)();
}

void GameObject::CleanupClass()
{
    ARDYN_DELETE(gGameObjectManager, kMemBaseObject);
    // UpdateActiveList tests this pointer, so game objects updated after the clean-up join no
    // list.
    gGameObjectManager = nullptr;
    DestroyMessageHandlerTable();
}

GameObjectManager& GetGameObjectManager()
{
    return *gGameObjectManager;
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

// The event mask and the active-list membership are not serialized; both are derived here from the
// loaded components, tag and active state.
void GameObject::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    UpdateEventMask();
    UpdateActiveList();
}

void GameObject::SetName(const char* name)
{
    m_Name.Set(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    // Components carry the same hide flags as their game object; AddComponentInternal does the
    // same for one that joins later.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Resolve())
            component->SetHideFlags(flags);
    }
}

bool GameObject::IsActive() const
{
    if (m_ActiveCache != kActiveNotComputed)
        return m_ActiveCache != 0;

    // Up the ancestors whose answer is not known yet, then their answers
    // from the top down: a deep hierarchy must not recurse once per level.
    // A game object that belongs to an asset file is never active.
    dynamic_array<const GameObject*> chain(kMemTempAllocId);
    bool active = false;
    // Example: C under B under A, all flags on and nothing cached. C and B go on the chain, A has
    // no parent and stores 1, then B and C take 1. With A's flag off, A stores 0 and so do B and
    // C. The climb stops early at the first ancestor with a cached answer.
    for (const GameObject* g = this;;)
    {
        if (g->m_ActiveCache != kActiveNotComputed)
        {
            active = g->m_ActiveCache != 0;
            break;
        }
        const bool own = g->m_IsActive && !g->IsPersistent();
        Transform* transform = const_cast<GameObject*>(g)->GetTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (!own || parent == nullptr)
        {
            g->m_ActiveCache = own ? 1 : 0;
            active = own;
            break;
        }
        chain.push_back(g);
        g = parent->GetGameObject();
        // A parent transform without a game object counts as inactive, so the whole chain below it
        // is inactive too.
        if (g == nullptr)
        {
            active = false;
            break;
        }
    }
    // Each game object of the chain is active by its own flag: it takes its
    // parent's answer.
    for (size_t i = chain.size(); i-- > 0;)
        chain[i]->m_ActiveCache = active ? 1 : 0;
    return m_ActiveCache != 0;
}

void GameObject::SetActive(bool value)
{
    if (value)
        Activate();
    else
        Deactivate(kDeactivateNormal);
}

void GameObject::Activate()
{
    // Besides the early exit, this call fills the cache with the state before the change, which
    // the walk compares with the new one. Under an inactive parent the flag is still set, but this
    // object's state stays inactive and its components are not woken.
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::Deactivate(int reason)
{
    if (IsActive())
    {
        m_IsActive = false;
        ActivateAwakeRecursively(reason);
    }
    else
    {
        // Already inactive, by its own flag or through an ancestor: the cached answers stay right,
        // so only the flag is cleared and no walk is needed. The object then stays inactive when
        // the ancestor is activated.
        m_IsActive = false;
    }
}

void GameObject::SetActiveRecursively(bool value)
{
    // Set here as well as in the loop, for a game object that has no transform. The flags of the
    // whole subtree are written before the single walk, so that the walk compares each old state
    // with the final one.
    m_IsActive = value;
    dynamic_array<Transform*> pending(kMemTempAllocId);
    if (Transform* transform = GetTransform())
        pending.push_back(transform);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (GameObject* gameObject = transform->GetGameObject())
            gameObject->m_IsActive = value;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
        }
    }
    ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::UpdateActiveAfterParentChange()
{
    // With nothing cached there is no old state to compare; the next IsActive works the answer out
    // from the new parent.
    if (m_ActiveCache != kActiveNotComputed)
        ActivateAwakeRecursively(kDeactivateNormal);
}

void GameObject::ActivateAwakeRecursively(int reason)
{
    // Nothing is woken during the walk: the whole subtree wakes afterwards,
    // in the queue's fixed order.
    AwakeQueue queue(kMemTempAlloc);
    // Components that become active are only collected here. By the time they are woken below, the
    // walk has cleared its activating marks, so their code may change active states again.
    ActivateAwakeRecursivelyInternal(reason, queue);
    queue.AwakeAllByExecutionOrder(kOnLoadedActivated);
}

void GameObject::ActivateAwakeRecursivelyInternal(int reason, AwakeQueue& queue)
{
    // Depth first with a stack of its own, so a deep hierarchy cannot run the
    // thread's stack out: each game object's children are walked before any
    // of its components, in child order.
    struct Visit
    {
        GameObject* gameObject;
        int nextChild;
        bool changed;
        bool active;
    };
    dynamic_array<Visit> stack(kMemTempAllocId);
    auto enter = [&stack](GameObject& gameObject) {
        // Component code run by the walk can start another walk over the same objects. An object
        // still marked is refused with an error, and its subtree is not entered from here.
        if (gameObject.m_IsActivating)
        {
            ErrorStringWithContext("GameObject is already being activated or deactivated.",
                                   gameObject.GetInstanceID());
            return;
        }
        gameObject.m_IsActivating = true;
        bool changed;
        if (gameObject.m_ActiveCache == kActiveNotComputed)
        {
            // Without an old answer the object is treated as changed, so its components are
            // brought into line with the new state whatever it is.
            changed = true;
        }
        else
        {
            const bool old = gameObject.m_ActiveCache != 0;
            // The cache must be emptied or IsActive would return the old answer. Parents are
            // entered before their children, so the recomputation finds the parent's new answer
            // already cached. Example: when P is switched off, its child C with its own flag on
            // goes from 1 to 0 and counts as changed.
            gameObject.m_ActiveCache = kActiveNotComputed;
            changed = old != gameObject.IsActive();
        }
        stack.push_back(Visit{&gameObject, 0, changed, gameObject.IsActive()});
    };

    enter(*this);
    while (!stack.empty())
    {
        Visit& visit = stack.back();
        GameObject& gameObject = *visit.gameObject;
        Transform* transform = gameObject.GetTransform();
        if (transform != nullptr && visit.nextChild < transform->GetChildrenCount())
        {
            // The index is advanced before the child is entered: entering pushes onto the stack,
            // which may move its storage and leave the visit reference dangling.
            Transform* child = transform->GetChild(visit.nextChild++);
            GameObject* childGameObject = child != nullptr ? child->GetGameObject() : nullptr;
            if (childGameObject != nullptr)
                enter(*childGameObject);
            continue;
        }
        // Copied out because the reference is no longer valid once the entry is popped.
        const bool changed = visit.changed;
        const bool active = visit.active;
        stack.pop_back();
        if (changed)
        {
            // The bounds are read again after every entry: a deactivated
            // component may change the list.
            for (size_t i = 0; i < gameObject.m_Component.size(); ++i)
            {
                Component* component = gameObject.m_Component[i].component.Resolve();
                if (component == nullptr)
                    continue;
                if (active)
                {
                    component->SetGameObjectInternal(&gameObject);
                    queue.Add(*component);
                }
                else
                {
                    // Unlike waking, this happens during the walk, while the object and its
                    // ancestors in the walk are still marked as activating; destroying them at
                    // once is refused in that time.
                    component->Deactivate(reason);
                }
            }
            if (active)
                gameObject.UpdateActiveList();
            else
                gameObject.m_ActiveListNode.RemoveFromList();
        }
        // Cleared for unchanged objects too, since entering marked them; a mark left behind would
        // block later activation and destruction.
        gameObject.m_IsActivating = false;
    }
}

Component* GameObject::GetComponentOfExactClass(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].classID == classID)
        {
            // The pair's class comes from the file; a damaged file can name
            // an object of another class, which must not be handed out as
            // this one (the repair on load fixes the pair afterwards).
            Component* component = m_Component[i].component.Resolve();
            if (component != nullptr && component->GetStoredClassID() == classID)
                return component;
        }
    }
    return nullptr;
}

Component* GameObject::GetComponentOfClass(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // The class in the pair is tested first, so references to unrelated classes are not
        // resolved. The object's own class is tested again before it is handed out.
        if (IsDerivedFrom(m_Component[i].classID, classID))
        {
            Component* component = m_Component[i].component.Resolve();
            if (component != nullptr && IsDerivedFrom(component->GetStoredClassID(), classID))
                return component;
        }
    }
    return nullptr;
}

Transform* GameObject::GetTransform()
{
    return static_cast<Transform*>(GetComponentOfExactClass(ClassID::Transform));
}

// Compares resolved pointers. The answer -1 must be checked before it is used as an index, because
// the removal methods do not test their range.
int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (ResolveComponentAt(i) == component)
            return int(i);
    }
    return -1;
}

Component* GameObject::ResolveComponentAt(size_t index)
{
    return m_Component[index].component.Resolve();
}

// Counts by the class stored in the pairs, without resolving them, so a reference whose object is
// missing counts as well.
int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
    {
        if (IsDerivedFrom(entry.classID, classID))
            ++count;
    }
    return count;
}

void GameObject::SetLayer(int layer)
{
    // The unsigned cast lets one comparison reject both ends: -1 becomes a huge value and fails
    // like 32 does. A refused layer leaves the old one in place and sends no message.
    if (unsigned(layer) > 31u)
    {
        ErrorStringWithContext(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]",
            GetInstanceID());
        return;
    }
    m_Layer = uint32_t(layer);
    MessageData data;
    SendMessage(kLayersChanged, data);
}

void GameObject::SetTag(uint32_t tag)
{
    m_Tag = uint16_t(tag);
    // Tagged and untagged objects are kept in different lists, so a change to or from 0 has to
    // move the node.
    UpdateActiveList();
    MessageData data;
    SendMessage(kLayersChanged, data);
}

void GameObject::AddComponentInternal(Component* component)
{
    ComponentPair entry;
    entry.classID = component->GetStoredClassID();
    entry.component = PPtr<Component>(component);
    // One counter serves all game objects: a changed value says that some component list changed,
    // not which one.
    gComponentsGeneration.fetch_add(1, std::memory_order_relaxed);
    m_Component.push_back(entry);
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    // Taken before OnLoaded, because afterwards this object may be freed and its members must not
    // be read. The pair and the owner are already set, so code run by OnLoaded finds the component
    // in place.
    const int instanceID = GetInstanceID();
    component->OnLoaded(IsActive() ? kOnLoadedActivated : kOnLoadedDefault);
    // The component's Awake may have destroyed the game object.
    if (FindObjectForInstanceID(instanceID) != this)
        return;

    MessageData data;
    data.SetPointer(component, ClassID::Component);
    SendMessage(kDidAddComponent, data);
    UpdateEventMask();
}

// Only records the pair and the owner. Hide flags, OnLoaded, the added message and the event mask
// are left out, so the mask does not cover the component until UpdateEventMask runs, as OnLoaded
// does.
void GameObject::AttachComponentNoNotify(Component* component)
{
    ComponentPair entry;
    entry.classID = component->GetStoredClassID();
    entry.component = PPtr<Component>(component);
    gComponentsGeneration.fetch_add(1, std::memory_order_relaxed);
    m_Component.push_back(entry);
    component->SetGameObjectInternal(this);
}

// Later entries move down by one, so a loop that removes an entry must look at the same index
// again. The component itself and the event mask are not touched.
void GameObject::RemoveEntry(int index)
{
    gComponentsGeneration.fetch_add(1, std::memory_order_relaxed);
    m_Component.erase(m_Component.begin() + index);
}

void GameObject::RemoveComponentAtIndex(int index)
{
    // Resolved before the entry goes, since the reference is lost with it. The component is
    // detached but not freed; that is left to the caller.
    Component* component = m_Component[index].component.Resolve();
    RemoveEntry(index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateEventMask();
}

void GameObject::WillDestroyGameObject()
{
    // Set before any component is told: code run by WillDestroy that tries to destroy this object
    // again is then refused, and UpdateEventMask leaves the mask empty from here on.
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Resolve())
            component->WillDestroy();
    }
}

namespace
{
// Objects are loaded on the loading thread but their masks change on the
// main thread; the counts are atomic all the same.
std::atomic<int> gObjectsWithEvent[32];
} // namespace

int GameObject::CountObjectsWithEvent(EventMask bit)
{
    // The argument must have a bit set, as counting the trailing zeros of 0 is undefined. A value
    // of 8 gives index 3; with several bits only the lowest is looked up.
    const int index = __builtin_ctz(uint32_t(bit));
    return gObjectsWithEvent[index].load(std::memory_order_relaxed);
}

void GameObject::StoreEventMask(uint32_t mask)
{
    // Only bits that differ touch the counts. Example: from binary 0110 to 0011 the difference is
    // 0101, so count 0 goes up, count 2 goes down and count 1 stays. The loop clears the lowest
    // set bit each time round.
    const uint32_t changed = mask ^ m_EventMask;
    for (uint32_t bits = changed; bits != 0; bits &= bits - 1)
    {
        const int index = __builtin_ctz(bits);
        gObjectsWithEvent[index].fetch_add((mask >> index) & 1u ? 1 : -1, std::memory_order_relaxed);
    }
    m_EventMask = mask;
}

uint32_t GameObject::GetComponentsGeneration()
{
    return gComponentsGeneration.load(std::memory_order_relaxed);
}

void GameObject::UpdateEventMask()
{
    const uint32_t old = m_EventMask;
    // The bits are withdrawn before the destroying test, so an object on its way out is no longer
    // counted. The old mask was saved above to tell whether anything changed.
    StoreEventMask(0);
    if (m_IsDestroying)
        return;

    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Resolve())
            mask |= component->GetEventMask();
    }
    StoreEventMask(mask);
    if (mask == old)
        return;
    // Every component hears of the combined mask, not just the one that changed it. This runs
    // after the mask is stored, and not at all when it is the same as before.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Resolve())
            component->OnEventMaskChanged(mask);
    }
}

void GameObject::UpdateActiveList()
{
    // Leaving first keeps the node in one list at most. An object that stays active is therefore
    // moved to the end of its list.
    m_ActiveListNode.RemoveFromList();
    if (gGameObjectManager == nullptr || !IsActive())
        return;
    gGameObjectManager
        ->GetList(m_Tag != 0 ? GameObjectManager::kTaggedActiveList : GameObjectManager::kActiveList)
        .push_back(m_ActiveListNode);
}

void GameObject::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    // A negative ID, like a missing handler table, means that nobody receives the message.
    const int messageID = message.messageID;
    if (table == nullptr || messageID < 0)
        return;
    // Entries added during delivery at the end still receive the message; a
    // removal shifts the later entries down. A receiver that destroyed the
    // game object ends the delivery.
    const int instanceID = GetInstanceID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!table->HasHandler(classID, messageID))
            continue;
        // Handlers cast to the class they were registered for.
        Component* component = m_Component[i].component.Resolve();
        if (component != nullptr && component->GetStoredClassID() == classID)
        {
            table->HandleMessage(component, classID, messageID, data);
            if (FindObjectForInstanceID(instanceID) != this)
                return;
        }
    }
}

// Answers without delivering anything. A native handler for the class is enough; a catch-all
// handler counts only if the message may go to scripts and the class's own test accepts it.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    const int messageID = message.messageID;
    if (table == nullptr || messageID < 0)
        return false;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!table->HasHandler(classID, messageID))
            continue;
        if (table->HasNativeHandler(classID, messageID))
            return true;
        CanHandleMessageFunction* canHandle = table->GetCanHandleFunction(classID);
        if (table->HasCatchAllHandler(classID) &&
            (message.options & MessageIdentifier::kSendToScripts) != 0 && canHandle != nullptr)
        {
            MessageData empty;
            if (canHandle(m_Component[i].component.Resolve(), messageID, empty))
                return true;
        }
    }
    return false;
}

// Reset supplies the defaults that loading would have filled in, and must come before OnLoaded,
// which derives state from them. The result has no components, not even a transform, and its
// active flag is off.
GameObject* CreateGameObjectFromCode(int mode, MemoryLabel label)
{
    Object* object = Object::CreateObjectByClassID(ClassID::GameObject, 0, label, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(mode);
    return static_cast<GameObject*>(object);
}

void GameObject::RepairTransforms()
{
    int transforms = 0;
    for (size_t i = 0; i < m_Component.size();)
    {
        // The count rises only for transforms, because the class test comes first. With the
        // entries transform, other, transform, the first is kept as number 1, the second is passed
        // over uncounted and the third is number 2 and gets moved out.
        if (m_Component[i].classID != ClassID::Transform || ++transforms < 2)
        {
            ++i;
            continue;
        }
        // An object that belongs to a file is only reported, and its list stays as stored.
        if (IsPersistent())
        {
            ErrorStringWithContext(
                FormatString("Object has multiple transform components! (game object '%s')", GetName()).c_str(),
                GetInstanceID());
            ++i;
            continue;
        }
        // Used without a null test: CheckConsistency has already removed the entries that do not
        // resolve and corrected the stored classes.
        Transform* extra = static_cast<Transform*>(m_Component[i].component.Resolve());
        // Unlinked from its parent while keeping its place in the world, then removed from this
        // list before the dummy object takes it over. The index stays, since the next entry has
        // moved into this slot.
        extra->SetParent(nullptr, Transform::kWorldPositionStays);
        RemoveEntry(int(i));
        GameObject* orphan = CreateGameObjectFromCode(kOnLoadedCreatedOrCloned, GetMemoryLabel());
        orphan->SetName("!! ORPHAN TRANSFORM !!");
        orphan->AddComponentInternal(extra);
        ErrorStringWithContext(FormatString("Object has multiple transform components. Created dummy GameObject and "
                                            "added transform to it! (game object '%s')",
                                            GetName())
                                   .c_str(),
                               GetInstanceID());
    }

    // Other code asks for the transform to walk the hierarchy, so an object without one is given
    // one here; if that fails, the reason is logged.
    if (transforms == 0)
    {
        ErrorStringWithContext(
            FormatString("Transform component could not be found on game object. Adding one! (game object '%s')",
                         GetName())
                .c_str(),
            GetInstanceID());
        std::string message;
        if (AddComponentWithRequirements(*this, ClassID::Transform, nullptr, &message) == nullptr)
            ErrorStringWithContext(message.c_str(), GetInstanceID());
    }
    UpdateEventMask();
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();

    // A stored layer outside the 32 layers would be reported by every layer
    // test of every frame; it is the default layer instead, said once.
    if (m_Layer > 31u)
    {
        ErrorStringWithContext(
            FormatString("The game object '%s' is stored in layer %u; the layer needs to be in the "
                         "range [0...31]: it is in layer 0",
                         GetName(), m_Layer)
                .c_str(),
            GetInstanceID());
        m_Layer = 0;
    }

    // References whose object can be neither found nor loaded.
    for (size_t i = 0; i < m_Component.size();)
    {
        const int instanceID = m_Component[i].component.GetInstanceID();
        // An ID of 0 names no object. These entries are dropped by ID alone, before anything is
        // resolved.
        if (instanceID == 0 || !IsObjectAvailable(instanceID))
        {
            ErrorStringWithContext(
                FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                             ClassIDToName(m_Component[i].classID))
                    .c_str(),
                GetInstanceID());
            RemoveEntry(int(i));
            continue;
        }
        ++i;
    }

    // The results are not used: each reference is resolved once here, before the next loop starts
    // to remove entries and set owners.
    for (size_t i = 0; i < m_Component.size(); ++i)
        ResolveComponentAt(i);

    // Components that failed to load or that belong elsewhere.
    for (size_t i = 0; i < m_Component.size();)
    {
        const std::string className = ClassIDToName(m_Component[i].classID);
        Component* component = ResolveComponentAt(i);
        if (component == nullptr)
        {
            ErrorStringWithContext(("Failed to load component (" + className + ")! Removing it!").c_str(),
                                   GetInstanceID());
            RemoveEntry(int(i));
            continue;
        }
        if (component->GetStoredClassID() != m_Component[i].classID)
        {
            ErrorStringWithContext(("Component (" + className + ") is stored with the wrong class. Fixing!").c_str(),
                                   GetInstanceID());
            // Exact lookups and message delivery compare this class with the object's own and
            // would pass the component over while the two differ.
            m_Component[i].classID = component->GetStoredClassID();
        }
        // Three cases: without an owner the component is adopted; owned by another game object, it
        // stays there and only this entry is removed; owned by this one, it is kept as it is.
        GameObject* owner = component->GetGameObject();
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringWithContext(
                ("Component (" + className + ") has a broken GameObject reference. Fixing!").c_str(),
                GetInstanceID());
        }
        else if (owner != this)
        {
            ErrorStringWithContext(("Failed to load component (" + className + ")! Removing it!").c_str(),
                                   GetInstanceID());
            component->SetHideFlags(kStrayComponentHideFlags);
            RemoveEntry(int(i));
            continue;
        }
        ++i;
    }

    // Runs last because it counts transforms by the stored classes, which are right only after the
    // loop above.
    RepairTransforms();
}

// The active cache, event mask and list membership are left out, being derived from what is
// stored. The active flag is the object's own, not the answer that includes its ancestors.
template <class TransferFunction> void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    // Copying rebuilds the list itself.
    if ((transfer.GetFlags() & kTransferCopyingObject) == 0)
        transfer.Transfer(m_Component, "m_Component", kHierarchyLinkMetaFlags);
    transfer.Transfer(m_Layer, "m_Layer");
    TransferInternedName(transfer, m_Name, "m_Name", GetMemoryLabel());
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

IMPLEMENT_OBJECT_CLASS(GameObject, &GameObject::InitializeClass, nullptr, &GameObject::CleanupClass)
} // namespace Ardyn
