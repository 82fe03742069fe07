#include "Runtime/Objects/GameObjectQueries.h"

#include <set>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

namespace
{
const uint32_t kMainCameraTag = 5;

template <class Visit> void ForEachTaggedActiveGameObject(Visit visit)
{
    GameObjectManager::GameObjectList& list =
        GetGameObjectManager().GetList(GameObjectManager::kTaggedActiveList);
    for (const ListNode<GameObject>* node = list.front(); node != nullptr && node != list.end();
         node = node->GetNext())
        if (!visit(*node->GetOwner()))
            return;
}

void AppendComponentsOfClass(GameObject& gameObject, int classID, dynamic_array<Component*>& result)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID))
            result.push_back(gameObject.GetComponentAtIndex(i));
}

void CollectInChildren(GameObject& gameObject, bool includeInactive, int classID,
                       dynamic_array<Component*>& result)
{
    if (includeInactive || gameObject.IsActive())
        AppendComponentsOfClass(gameObject, classID, result);
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr)
            CollectInChildren(*childObject, includeInactive, classID, result);
    }
}

template <class Find> Component* FindInParents(GameObject& gameObject, Find find)
{
    if (Component* found = find(gameObject))
        return found;
    Transform* transform = gameObject.GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* parentObject = parent->GetGameObject();
        if (parentObject == nullptr)
            continue;
        if (Component* found = find(*parentObject))
            return found;
    }
    return nullptr;
}
} // namespace

GameObject* FindGameObjectWithTag(uint32_t tag)
{
    GameObject* found = nullptr;
    ForEachTaggedActiveGameObject(
        [&](GameObject& gameObject)
        {
            if (gameObject.GetTag() == tag)
                found = &gameObject;
            return found == nullptr;
        });
    return found;
}

void FindGameObjectsWithTag(uint32_t tag, dynamic_array<GameObject*>& result)
{
    ForEachTaggedActiveGameObject(
        [&](GameObject& gameObject)
        {
            if (gameObject.GetTag() == tag)
                result.push_back(&gameObject);
            return true;
        });
}

Behaviour* FindMainCamera()
{
    Behaviour* found = nullptr;
    ForEachTaggedActiveGameObject(
        [&](GameObject& gameObject)
        {
            if (gameObject.GetTag() != kMainCameraTag)
                return true;
            Behaviour* camera = static_cast<Behaviour*>(gameObject.GetComponentOfExactClass(ClassID::Camera));
            if (camera != nullptr && camera->GetEnabled())
                found = camera;
            return found == nullptr;
        });
    return found;
}

Component* GetComponentOfClassOrScript(GameObject& gameObject, int classID, Object* script)
{
    if (classID != ClassID::MonoBehaviour)
        return gameObject.GetComponentOfClass(classID);
    if (script == nullptr)
        return nullptr;
    MonoClass* scriptClass = GetIScripting().GetScriptClassOfScript(*script);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
            continue;
        Component* component = gameObject.GetComponentAtIndex(i);
        MonoClass* componentClass =
            component != nullptr ? GetIScripting().GetScriptClassOfBehaviour(*component) : nullptr;
        if (componentClass != nullptr && scriptClass != nullptr &&
            IsScriptingSubclassOf(componentClass, scriptClass))
            return component;
    }
    return nullptr;
}

Component* GetComponentInParent(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject,
                         [classID](GameObject& level) { return level.GetComponentOfClass(classID); });
}

Component* GetComponentOfExactClassInParent(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject,
                         [classID](GameObject& level) { return level.GetComponentOfExactClass(classID); });
}

void GetComponentsInChildren(GameObject& gameObject, int classID, dynamic_array<Component*>& result)
{
    CollectInChildren(gameObject, true, classID, result);
}

void GetActiveComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                   dynamic_array<Component*>& result)
{
    CollectInChildren(gameObject, includeInactive, classID, result);
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    // Receivers may destroy or deactivate game objects, so the IDs are
    // gathered first and each is looked up again before delivery.
    std::vector<Object*> gameObjects;
    Object::FindAllDerivedObjectPointers(ClassID::GameObject, &gameObjects, false);
    std::set<int> activeIDs;
    for (Object* object : gameObjects)
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.insert(object->GetInstanceID());

    for (int instanceID : activeIDs)
    {
        GameObject* gameObject = static_cast<GameObject*>(FindObjectForInstanceID(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessage(message, data);
    }
}

int ScriptingStringToTag(MonoString* name)
{
    const TempString text = ScriptingStringToTempString(name);
    const int tag = StringToTag(text);
    if (tag == -1)
        RaiseArdynException("Tag: %s is not defined!", text.c_str());
    return tag;
}

int ScriptingStringToPropertyID(MonoString* name)
{
    if (name == nullptr)
        return -1;
    return GetIShaders().GetPropertyID(ScriptingStringToTempString(name).c_str());
}

std::string ObjectToString(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    if (IsDerivedFrom(object->GetStoredClassID(), ClassID::MonoBehaviour))
        type = GetScriptingClassName(GetIScripting().GetScriptClassOfBehaviour(*object));
    else
        type = std::string("ArdynEngine.") + GetClassName(object);
    return std::string(object->GetName()) + " (" + type + ")";
}
