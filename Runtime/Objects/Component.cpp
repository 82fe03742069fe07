/*
 * Implements the link from a component to its game object and the operations that pass through it.
 * Name changes and messages go to the game object, so its components share one name. Loading
 * resolves the stored reference, and the consistency check then repairs a link that the game
 * object does not return.
 */
#include "Runtime/Objects/Component.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace Ardyn
{
Component::Component(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Component::~Component() = default;

GameObject* Component::GetGameObject() const
{
    return m_GameObject.Resolve();
}

// Sets the component's side only; the game object's component list is left as it was.
void Component::SetGameObjectInternal(GameObject* gameObject)
{
    m_GameObject = PPtr<GameObject>(gameObject);
}

void Component::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    m_GameObject.Resolve();
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return;
    const std::string message = FormatString(
        "CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName(this));
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, gameObject->GetInstanceID(), 0);
    // Read before the component is added, so that the check below can look the ID up and compare
    // pointers without touching a game object that may be gone.
    const int gameObjectID = gameObject->GetInstanceID();
    gameObject->AddComponentInternal(this);
    // Damaged data can name a game object that has a Transform already; a
    // second one would split the hierarchy and outlive its game object.
    if (GetClassID() == ClassID::Transform && FindObjectForInstanceID(gameObjectID) == gameObject)
        gameObject->RepairTransforms();
}

const char* Component::GetName() const
{
    if (const GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return GetClassName(this);
}

void Component::SetName(const char* name)
{
    // This renames the whole game object, so its other components report the new name too.
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
}

void Component::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendMessage(message, data);
}

template <class TransferFunction> void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Copying rebuilds the link itself.
    if ((transfer.GetFlags() & kTransferCopyingObject) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
}

IMPLEMENT_OBJECT_CLASS(Component)
} // namespace Ardyn
