#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/DestroyObject.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
const char kDestroyingTwice[] = "Destroying object multiple times. Don't use DestroyImmediate on the same "
                                "object in OnDisable or OnDestroy.";
const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

typedef dynamic_array<GameObject*> GameObjectList;

// Tells every game object of the subtree, parents first, that it is going
// away, and counts the objects that will be freed. A game object inside an
// activation walk is kept with its subtree; so is one whose destruction is
// already under way further up the stack (its OnDestroy destroyed an
// ancestor), which that destruction finishes.
void AnnounceDestruction(GameObject& root, int& count, GameObjectList& kept)
{
    // Depth first with a stack of its own: a deep hierarchy must not run the
    // thread's stack out.
    struct Visit
    {
        GameObject* gameObject;
        int nextChild;
    };
    dynamic_array<Visit> stack(kMemTempAllocId);
    auto enter = [&](GameObject& gameObject) {
        if (gameObject.IsActivating())
        {
            ErrorStringWithContext(kGameObjectActivating, gameObject.GetInstanceID());
            kept.push_back(&gameObject);
            return;
        }
        if (gameObject.IsDestroying())
        {
            kept.push_back(&gameObject);
            return;
        }
        gameObject.WillDestroyGameObject();
        count += gameObject.GetComponentCount() + 1;
        stack.push_back(Visit{&gameObject, 0});
    };
    enter(root);
    while (!stack.empty())
    {
        Visit& visit = stack.back();
        // OnDestroy code may destroy children itself; the count is read again.
        Transform* transform = visit.gameObject->GetTransform();
        if (transform == nullptr || visit.nextChild >= transform->GetChildrenCount())
        {
            stack.pop_back();
            continue;
        }
        Transform* child = transform->GetChild(visit.nextChild++);
        if (GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr)
            enter(*childObject);
    }
}

void AppendToDestroyList(DestroyList& list, Object* object)
{
    // The list is sized by the announcement; only code run by OnDestroy that
    // adds components can make it short.
    if (list.count == list.capacity)
    {
        const int capacity = list.capacity * 2 + 1;
        list.objects = static_cast<Object**>(
            ARDYN_REALLOC(kMemBaseObject, list.objects, sizeof(Object*) * size_t(capacity)));
        list.capacity = capacity;
    }
    if (object->IsPersistent())
        GetPersistentManager().DetachObject(object->GetInstanceID(), true);
    list.objects[list.count++] = object;
}

// Children's subtrees first, then the components, then the game object.
void CollectHierarchy(GameObject& root, const GameObjectList& kept, DestroyList& list)
{
    struct Visit
    {
        GameObject* gameObject;
        int nextChild;
    };
    dynamic_array<Visit> stack(kMemTempAllocId);
    stack.push_back(Visit{&root, 0});
    while (!stack.empty())
    {
        Visit& visit = stack.back();
        GameObject& gameObject = *visit.gameObject;
        Transform* transform = gameObject.GetTransform();
        if (transform != nullptr && visit.nextChild < transform->GetChildrenCount())
        {
            Transform* child = transform->GetChild(visit.nextChild++);
            GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
            if (childObject == nullptr)
                continue;
            if (std::find(kept.begin(), kept.end(), childObject) != kept.end())
            {
                // A kept game object leaves the doomed hierarchy as a root,
                // so nothing it holds points into freed memory.
                child->GetParentPtrInternal() = PPtr<Transform>();
                continue;
            }
            stack.push_back(Visit{childObject, 0});
            continue;
        }
        stack.pop_back();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Component* component = gameObject.GetComponentAtIndex(i))
                AppendToDestroyList(list, component);
        AppendToDestroyList(list, &gameObject);
    }
}

void DestroyComponent(Component& component, bool skipRemovalCheck)
{
    if (IsDerivedFrom(component.GetStoredClassID(), ClassID::MonoBehaviour) &&
        GetIScripting().IsScriptBehaviourDestroying(component))
    {
        ErrorString(kDestroyingTwice);
        return;
    }

    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr)
    {
        component.WillDestroy();
        DeleteObject(&component);
        return;
    }

    if (IsDestroyImmediateForbidden())
    {
        ErrorStringWithContext(
            "Destroying components immediately is not permitted during physics trigger/contact, "
            "animation event callbacks or OnValidate. You must use Destroy instead.",
            component.GetInstanceID());
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyingTwice);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringWithContext("Cannot destroy Component while GameObject is being activated or deactivated.",
                               gameObject->GetInstanceID());
        return;
    }

    if (!skipRemovalCheck)
    {
        std::string message;
        if (!CanRemoveComponent(component, &message))
        {
            if (!message.empty())
                ErrorStringWithContext(message.c_str(), component.GetInstanceID());
            return;
        }
    }

    // Deactivation and OnDestroy may run script code that destroys the
    // component itself; then there is nothing left to do.
    const int instanceID = component.GetInstanceID();
    if (gameObject->IsActive())
    {
        component.Deactivate(Ardyn::kDeactivateComponentDestroyed);
        if (FindObjectForInstanceID(instanceID) != &component)
            return;
    }
    component.WillDestroy();
    if (FindObjectForInstanceID(instanceID) != &component)
        return;

    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    DeleteObject(&component);
}

void DestroyGameObject(GameObject& gameObject)
{
    if (IsDestroyImmediateForbidden())
    {
        ErrorStringWithContext(
            "Destroying GameObjects immediately is not permitted during physics trigger/contact, "
            "animation event callbacks or OnValidate. You must use Destroy instead.",
            gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyingTwice);
        return;
    }
    Transform* transform = gameObject.GetTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    if (gameObject.IsActivating() || (parentObject != nullptr && parentObject->IsActivating()))
    {
        ErrorStringWithContext(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}
} // namespace

void DestroyObjectImmediate(Object* object, bool skipRemovalCheck)
{
    if (object == nullptr)
        return;
    if (IsDerivedFrom<GameObject>(object))
        DestroyGameObject(*static_cast<GameObject*>(object));
    else if (IsDerivedFrom<Component>(object))
        DestroyComponent(*static_cast<Component*>(object), skipRemovalCheck);
    else
        DeleteObject(object);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    // Scripts see OnDisable while the subtree is still whole.
    gameObject.Deactivate(Ardyn::kDeactivateGameObjectDestroyed);

    int count = 0;
    GameObjectList kept(kMemTempAlloc);
    AnnounceDestruction(gameObject, count, kept);

    // Nothing is destroyed when the game object itself is kept.
    if (!kept.empty() && kept[0] == &gameObject)
        return;
    Transform* transform = gameObject.GetTransform();
    if (transform != nullptr)
        transform->RemoveFromParent();
    DestroyList list;
    CreateDestroyList(list, count);
    CollectHierarchy(gameObject, kept, list);
    DeleteObjectBatch(list);
}

void DestroyObjectsByInstanceIDs(const int* instanceIDs, int count)
{
    if (count <= 0)
        return;
    DestroyList list;
    CreateDestroyList(list, count);
    for (int i = 0; i < count; ++i)
        list.objects[list.count++] = FindObjectForInstanceID(instanceIDs[i]);
    DeleteObjectBatch(list);
}

void CreateDestroyList(DestroyList& list, int capacity)
{
    list.count = 0;
    list.capacity = capacity > 0 ? capacity : 0;
    list.objects =
        list.capacity > 0
            ? static_cast<Object**>(ARDYN_MALLOC(kMemBaseObject, sizeof(Object*) * size_t(list.capacity)))
            : nullptr;
}

void DeleteObjectBatch(DestroyList& list)
{
    {
        // Other threads looking objects up never see half of a batch.
        Mutex::AutoLock lock(GetObjectTableMutex());
        for (int i = 0; i < list.count; ++i)
        {
            Object* object = list.objects[i];
            if (object == nullptr)
                continue;
            UnregisterObject(object);
            DeleteObjectWithoutUnregister(object);
        }
    }
    if (list.objects != nullptr)
        ARDYN_FREE(kMemBaseObject, list.objects);
    list.objects = nullptr;
    list.count = 0;
    list.capacity = 0;
}
