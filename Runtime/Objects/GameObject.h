#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/InternedString.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

class AwakeQueue;
class Transform;

namespace Ardyn
{
// A named container of components with a layer, a tag and an activation
// switch. Whether it is active in the hierarchy also depends on its
// transform's ancestors; the answer is cached and recomputed only by the
// activation walk.
class GameObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(GameObject, EditorExtension)

public:
    // One entry of the component list. The class ID is copied from the
    // component when it is added, so queries by class never touch components.
    struct ComponentPair
    {
        int classID;
        PPtr<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(classID, "first");
            transfer.Transfer(component, "second");
        }
    };
    typedef dynamic_array<ComponentPair> Container;

    // Bits of the combined event mask: each says some component wants a kind
    // of notification, so the modules producing it can skip the others.
    enum EventMask : uint32_t
    {
        kCollisionStayEventMask = 0x1,
        kCollisionEnterExitEventMask = 0x2,
        kTransformChangedEventMask = 0x8,
        kWillRenderObjectEventMask = 0x10,
        kDidVelocityChangeEventMask = 0x20,
        kAnimatorMoveEventMask = 0x40,
        kAnimatorIKEventMask = 0x80,
        kCollision2DEventMask = 0x100
    };

    GameObject(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    // Computes the event mask and joins the active list when active.
    void OnLoaded(int mode) override;
    // The repairs after loading (unloadable, foreign or missing components,
    // more than one transform).
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.GetText(); }
    void SetName(const char* name) override;
    // Also sets the flags of every component.
    void SetHideFlags(int flags) override;

    // Active in the hierarchy: own switch on, not an asset, parent active.
    bool IsActive() const;
    // The game object's own switch.
    bool IsSelfActive() const { return m_IsActive; }
    void SetActive(bool value);
    void Activate();
    void Deactivate(int reason);
    void SetActiveRecursively(bool value);
    // The transform's parent changed: recompute when the state was known.
    void UpdateActiveAfterParentChange();
    // Wakes or puts to sleep the whole subtree after a state change.
    void ActivateAwakeRecursively(int reason);
    void ActivateAwakeRecursivelyInternal(int reason, AwakeQueue& queue);

    // The components, in order.
    int GetComponentCount() const { return int(m_Component.size()); }
    Component* GetComponentAtIndex(int index) { return m_Component[index].component.Resolve(); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    Container& GetComponentContainerInternal() { return m_Component; }

    Component* GetComponentOfExactClass(int classID);
    Component* GetComponentOfClass(int classID);
    template <class T> T* QueryComponent() { return static_cast<T*>(GetComponentOfClass(T::kClassID)); }
    // The component of exact class Transform.
    Transform* GetTransform();
    // Index of the component in the list, or -1.
    int GetComponentIndex(const Component* component);
    int CountDerivedComponents(int classID) const;
    // The first component, in list order, whose class derives from a class
    // the requirement tables say conflicts with classID. Defined beside the
    // requirement tables.
    Component* FindConflictingComponent(int classID);

    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(int layer);
    uint32_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag);

    // Appends the component and wakes it when the game object is active.
    void AddComponentInternal(Component* component);
    // Appends without any notification (hidden objects other modules build).
    void AttachComponentNoNotify(Component* component);
    // Gives a game object without a Transform one and moves every Transform
    // after the first to a game object of its own (assets only log it): two
    // Transforms would split the hierarchy. The load checks run it.
    void RepairTransforms();
    void RemoveComponentAtIndex(int index);

    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsActivating() const { return m_IsActivating; }

    uint32_t GetEventMask() const { return m_EventMask; }
    void UpdateEventMask();
    // How many game objects have the event bit in their mask now: while none
    // has, a module that would ask each object for it can skip the asking.
    static int CountObjectsWithEvent(EventMask bit);
    // Changes whenever a component joins or leaves any game object, so that
    // an answer worked out from a game object's components can be kept until
    // the next change.
    static uint32_t GetComponentsGeneration();
    // Joins list 0 (tagged) or 1 (untagged) of the active game objects
    // exactly while active.
    void UpdateActiveList();
    ListNode<GameObject>& GetActiveListNode() { return m_ActiveListNode; }

    // Delivers to every component whose class handles the message.
    void SendMessage(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);

    bool GetIsStatic() const { return false; }
    bool IsStaticBatchable() const { return false; }
    void SetIsStatic(bool value) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~GameObject() override;

private:
    void RemoveEntry(int index);
    // Stores the mask and keeps the per-bit counts of all game objects.
    void StoreEventMask(uint32_t mask);
    // The component of an entry, loaded if need be (the reference keeps no
    // word in a list that the load's repairs may have moved).
    Component* ResolveComponentAt(size_t index);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    bool m_IsActive;
    // 0, 1, or kActiveNotComputed.
    mutable uint8_t m_ActiveCache;
    bool m_IsDestroying;
    bool m_IsActivating;
    uint32_t m_EventMask;
    InternedString m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

// The two lists of game objects that are active in the hierarchy: list 0 the
// tagged ones, list 1 the untagged ones, each in the order they became
// active. They serve searches by tag and by name.
class GameObjectManager
{
public:
    typedef List<GameObject> GameObjectList;
    enum
    {
        kTaggedActiveList = 0,
        kActiveList = 1
    };

    GameObjectList& GetList(int which)
    {
        return which == kTaggedActiveList ? m_TaggedActiveNodes : m_ActiveNodes;
    }

    GameObjectList m_TaggedActiveNodes;
    GameObjectList m_ActiveNodes;
};

GameObjectManager& GetGameObjectManager();

// A new, inactive game object without components: factory with the label,
// instance ID, Reset, then OnLoaded(mode).
GameObject* CreateGameObjectFromCode(int mode, MemoryLabel label);
} // namespace Ardyn

using Ardyn::CreateGameObjectFromCode;
using Ardyn::GameObject;
using Ardyn::GameObjectManager;
using Ardyn::GetGameObjectManager;
