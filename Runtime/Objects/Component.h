#pragma once

#include <cstdint>

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/PPtr.h"

class MessageIdentifier;
struct MessageData;

namespace Ardyn
{
class GameObject;

// Why a component's game object stops being active in the hierarchy.
enum DeactivateReason
{
    // GameObject::SetActive or SetActiveRecursively.
    kDeactivateNormal = 0,
    // The component alone is about to be destroyed.
    kDeactivateComponentDestroyed = 2,
    // Its game object is about to be destroyed.
    kDeactivateGameObjectDestroyed = 3
};

// The base of everything that sits in a game object's component list. A
// component belongs to at most one game object and knows it through a
// reference that is resolved on first use.
class Component : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Component, EditorExtension)

public:
    Component(MemoryLabel label, ObjectCreationMode mode);

    // Resolves the game object reference.
    void OnLoaded(int mode) override;
    // Re-adds the component to a game object that does not list it.
    void CheckConsistency() override;
    // The game object's name, or the class name without one.
    const char* GetName() const override;
    // Names the game object; nothing without one.
    void SetName(const char* name) override;

    // The game-object-wide notifications this component wants (the bits of
    // GameObject::EventMask).
    virtual uint32_t GetEventMask() const { return 0; }
    // Receives the game object's new combined mask.
    virtual void OnEventMaskChanged(uint32_t mask) {}
    // Called on every component when destruction of its game object begins.
    virtual void WillDestroy() {}
    // The game object stopped being active in the hierarchy.
    virtual void Deactivate(int reason) {}

    GameObject* GetGameObject() const;
    // Only the game object's list operations and the copier set the link.
    void SetGameObjectInternal(GameObject* gameObject);
    PPtr<GameObject>& GetGameObjectPtrInternal() { return m_GameObject; }

    // Sends to the game object's components; nothing without a game object.
    void SendMessage(const MessageIdentifier& message, MessageData& data);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Component() override;

private:
    // Resolving caches the pointer, also through const access.
    mutable PPtr<GameObject> m_GameObject;
};
} // namespace Ardyn

using Ardyn::Component;
