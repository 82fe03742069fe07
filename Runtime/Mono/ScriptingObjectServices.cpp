/*
 * Carries out what scripts ask of engine objects by turning a managed type or name into something
 * the native component lists can be compared with. Component searches resolve the type to a
 * SearchTarget and pass each component through MatchAt; the search over all objects instead takes
 * the nearest engine class ID and filters what it finds. Results leave as managed wrappers, and an
 * object without a wrapper is left out of the arrays. Messages run script code that can destroy
 * objects, so walks over several game objects keep instance IDs and look each one up again just
 * before delivery. Destruction checks the kind and state of the object, then hands it to the
 * engine's own destruction calls.
 */
#include "Runtime/Mono/ScriptingObjectServices.h"

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/ObjectInUse.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Hide-flag bit of objects that searches leave out unless asked for them.
const int kHiddenFromSearchFlag = 4;
// Modes of FindAllObjectsOfType. Any other value, such as 0, keeps inactive and persistent objects
// but still leaves out hidden ones.
const int kFindObjectsActiveOnly = 1;
const int kFindObjectsIncludeHidden = 2;

// A managed type as a search: an engine class ID, or a script class.
struct SearchTarget
{
    // ResolveSearchTarget sets one of the two fields at most; with both left at their defaults the
    // target is invalid and must not reach MatchAt.
    int classID = -1;
    MonoClass* scriptClass = nullptr;
    bool IsValid() const { return classID != -1 || scriptClass != nullptr; }
};

// Null without a scripting manager as well as for a null type, so callers can't tell the two apart
// from the result.
MonoClass* ClassOfType(MonoObject* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || type == nullptr)
        return nullptr;
    return manager->GetTypeRegistry().GetType(reinterpret_cast<MonoReflectionType*>(type));
}

// The engine ID is preferred because it can be compared with a component's stored ID without
// touching managed classes. A class without an ID of its own is searched as a script class.
SearchTarget ResolveSearchTarget(MonoClass* klass)
{
    SearchTarget target;
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (klass == nullptr || manager == nullptr)
        return target;
    const int classID = manager->GetClassIDForScriptingClass(klass);
    if (classID != -1)
        target.classID = classID;
    else
        target.scriptClass = klass;
    return target;
}

// The order of the tests matters: a Camera asked for as Camera passes the first one, while a class
// derived from Camera is refused by the second before IsDerivedFrom could accept it.
bool MatchesEngineClass(int storedClassID, int target)
{
    if (storedClassID == target)
        return true;
    // These three answer only for their exact class.
    if (target == ClassID::Transform || target == ClassID::Animation || target == ClassID::Camera)
        return false;
    return IsDerivedFrom(storedClassID, target);
}

// The stored class ID is tested first because the cast is unchecked: it holds only for a component
// stored as a MonoBehaviour.
MonoBehaviour* ScriptBehaviourAt(GameObject& gameObject, int index)
{
    if (gameObject.GetComponentClassIDAtIndex(index) != ClassID::MonoBehaviour)
        return nullptr;
    return static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(index));
}

// The component at the index when it matches the target.
Component* MatchAt(GameObject& gameObject, int index, const SearchTarget& target)
{
    // An engine target is decided by class ID alone, so the component is fetched only once it is
    // known to match.
    if (target.classID != -1)
        return MatchesEngineClass(gameObject.GetComponentClassIDAtIndex(index), target.classID)
                   ? gameObject.GetComponentAtIndex(index)
                   : nullptr;
    MonoBehaviour* behaviour = ScriptBehaviourAt(gameObject, index);
    MonoClass* scriptClass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    // A behaviour whose script class is not available matches no script target. A class derived
    // from the target matches, so asking for a base script also finds its subclasses.
    return scriptClass != nullptr && IsScriptingSubclassOf(scriptClass, target.scriptClass) ? behaviour : nullptr;
}

// Appends to found without clearing it, which lets the walks over children and parents gather into
// one list in the order they visit.
void CollectMatches(GameObject& gameObject, const SearchTarget& target, bool includeInactive,
                    dynamic_array<Object*>& found)
{
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* match = MatchAt(gameObject, i, target))
            found.push_back(match);
    }
}

// Parent first, then each child's whole subtree in child order. An inactive game object adds
// nothing itself, yet the walk still goes on into its children, where each is tested on its own.
void CollectInChildren(GameObject& gameObject, const SearchTarget& target, bool includeInactive,
                       dynamic_array<Object*>& found)
{
    CollectMatches(gameObject, target, includeInactive, found);
    Transform* transform = gameObject.GetTransform();
    for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObject() != nullptr)
            CollectInChildren(*child->GetGameObject(), target, includeInactive, found);
    }
}

// An empty list gives an array of length zero, not null. The elements must suit elementClass,
// which the callers see to by choosing the class.
MonoArray* NewObjectArray(MonoClass* elementClass, const dynamic_array<MonoObject*>& elements)
{
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
        SetScriptingArrayElement(array, int(i), elements[i]);
    return array;
}

// A component with no game object, such as a script object kept as an asset, is not a scene
// object, so UnloadAssetFromScripting accepts it.
bool IsSceneObject(Object& object)
{
    const int classID = object.GetStoredClassID();
    if (IsDerivedFrom(classID, ClassID::GameObject))
        return true;
    return IsDerivedFrom(classID, ClassID::Component) && static_cast<Component&>(object).GetGameObject() != nullptr;
}

// Covers this one game object only; DestroyObjectFromScripting calls it again for the direct
// children. The count is read anew on each pass, as disabling a behaviour may run code that
// changes the component list.
void DisableBehavioursOf(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassID::Behaviour))
            continue;
        if (Component* component = gameObject.GetComponentAtIndex(i))
            static_cast<Behaviour*>(component)->SetEnabled(false);
    }
}
} // namespace

// The search runs by engine class ID, which is too coarse for scripts. For a script class Enemy
// derived from MonoBehaviour, the ID is that of MonoBehaviour, so behaviours of other scripts are
// found too and are dropped by the managed class test near the end.
MonoArray* FindAllObjectsOfType(MonoObject* type, int mode)
{
    MonoClass* klass = ClassOfType(type);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = ClassIDFromScriptingClass(klass);
    // The second test is needed because ClassIDFromScriptingClass can end with an ID that has no
    // registered class.
    if (classID == -1 || FindObjectClass(classID) == nullptr)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from ArdynEngine.Object. Type is ") +
                    mono_class_get_name(klass) + ".");
        return nullptr;
    }
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjects(classID, &instanceIDs, true);

    dynamic_array<MonoObject*> wrappers(kMemTempAlloc);
    for (int instanceID : instanceIDs)
    {
        // The search gave IDs, not pointers, so each is resolved here and one that no longer leads
        // to an object is passed over.
        Object* object = FindObjectForInstanceID(instanceID);
        if (object == nullptr)
            continue;
        if ((object->GetHideFlags() & kHiddenFromSearchFlag) != 0 && mode != kFindObjectsIncludeHidden)
            continue;
        const int storedClassID = object->GetStoredClassID();
        // Only mode 1 looks at activity. An object that is neither a game object nor a component
        // needs just to be non-persistent to pass.
        if (mode == kFindObjectsActiveOnly)
        {
            if (object->IsPersistent())
                continue;
            if (storedClassID == ClassID::GameObject && !static_cast<GameObject*>(object)->IsActive())
                continue;
            if (IsDerivedFrom(storedClassID, ClassID::Component))
            {
                const bool assetScript = IsDerivedFrom(storedClassID, ClassID::MonoBehaviour) &&
                                         static_cast<MonoBehaviour*>(object)->GetScriptType() == kScriptTypeScriptableObject;
                GameObject* owner = static_cast<Component*>(object)->GetGameObject();
                // A ScriptableObject has no game object whose activity could be asked, so it is
                // exempt; any other component without an owner is left out.
                if (!assetScript && (owner == nullptr || !owner->IsActive()))
                    continue;
            }
        }
        MonoObject* wrapper = ObjectToScriptingObject(object);
        if (wrapper == nullptr)
            continue;
        // Wrappers of other engine classes are taken on the strength of the ID. Behaviours share
        // one ID whatever their script, and cubemaps get the same check, so an element that does
        // not fit klass stays out of the array.
        if ((IsDerivedFrom(storedClassID, ClassID::MonoBehaviour) || IsDerivedFrom(storedClassID, ClassID::Cubemap)) &&
            !IsScriptingSubclassOf(mono_object_get_class(wrapper), klass))
            continue;
        wrappers.push_back(wrapper);
    }
    return NewObjectArray(klass, wrappers);
}

// Returns the first match in component order. A type that can't be resolved gives null without an
// error, unlike a null type.
MonoObject* GetComponentOfType(GameObject& gameObject, MonoObject* type)
{
    if (type == nullptr)
    {
        RaiseArgumentException("Type cannot be null.");
        return nullptr;
    }
    const SearchTarget target = ResolveSearchTarget(ClassOfType(type));
    if (!target.IsValid())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* match = MatchAt(gameObject, i, target))
            return ObjectToScriptingObject(match);
    }
    return nullptr;
}

// searchParents is tested before recursive and changes its meaning: both together walk up through
// the ancestors, nearest first, recursive alone walks down, and searchParents alone stays on this
// game object. An unresolved type gives an empty array.
MonoArray* GetComponentsOfType(GameObject& gameObject, MonoObject* type, bool typed, bool recursive,
                               bool includeInactive, bool searchParents)
{
    MonoClass* klass = ClassOfType(type);
    const SearchTarget target = ResolveSearchTarget(klass);
    dynamic_array<Object*> found(kMemTempAlloc);
    found.reserve(10);
    if (target.IsValid())
    {
        if (searchParents)
        {
            CollectMatches(gameObject, target, includeInactive, found);
            Transform* transform = gameObject.GetTransform();
            for (Transform* parent = recursive && transform != nullptr ? transform->GetParent() : nullptr;
                 parent != nullptr; parent = parent->GetParent())
            {
                if (parent->GetGameObject() != nullptr)
                    CollectMatches(*parent->GetGameObject(), target, includeInactive, found);
            }
        }
        else if (recursive)
            CollectInChildren(gameObject, target, includeInactive, found);
        else
            CollectMatches(gameObject, target, includeInactive, found);
    }
    ScriptingManager* manager = GetScriptingManagerPtr();
    // An untyped result is an array of Component whatever was searched for. The plain managed
    // object class is the last resort, since the array needs some element class.
    MonoClass* elementClass = typed && klass != nullptr ? klass
                              : manager != nullptr     ? manager->GetScriptingClassForClassID(ClassID::Component)
                                                       : nullptr;
    if (elementClass == nullptr)
        elementClass = mono_get_object_class();
    dynamic_array<MonoObject*> wrappers(kMemTempAlloc);
    for (Object* object : found)
    {
        if (MonoObject* wrapper = ObjectToScriptingObject(object))
            wrappers.push_back(wrapper);
    }
    return NewObjectArray(elementClass, wrappers);
}

// Tries three readings of the name in turn: an engine component class, the class name of a known
// script, and the full class name of a behaviour on this game object. The later two only settle
// targetClass; the last loop then finds the component.
MonoObject* GetComponentByName(GameObject& gameObject, const char* name)
{
    const std::string text = name != nullptr ? name : "";
    const int classID = ClassNameToID(text.c_str());
    // The name of an engine component class settles the matter here, even when the game object has
    // no such component: a script of the same name is not tried.
    if (classID != -1 && IsDerivedFrom(classID, ClassID::Component))
        return ObjectToScriptingObject(gameObject.GetComponentOfClass(classID));

    // Scripts whose class is not loaded are passed over, so that another script of the same class
    // name can still be chosen.
    const MonoScript* named = FindKnownMonoScript(
        [&text](const MonoScript& script)
        { return script.GetScriptClassName() == text && script.GetScriptClass() != nullptr; });
    MonoClass* targetClass = named != nullptr ? named->GetScriptClass() : nullptr;
    if (targetClass == nullptr)
    {
        if (text.empty())
            return nullptr;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
                continue;
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(i));
            // The loop does not stop at a match, so with several behaviours of that full name the
            // last one sets the class.
            if (behaviour != nullptr && behaviour->GetScriptFullClassName() == text)
                targetClass = behaviour->GetScriptClass();
        }
    }
    if (targetClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(i));
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        // The instance's own class is compared, so a behaviour deriving from the named class
        // answers too. Behaviours without a managed instance are skipped.
        if (instance != nullptr && IsScriptingSubclassOf(mono_object_get_class(instance), targetClass))
            return instance;
    }
    return nullptr;
}

// An inactive game object receives nothing and the answer is false. Each behaviour that has the
// method is called, in component order, not just the first.
bool ScriptingSendMessage(GameObject& gameObject, const char* name, MonoObject* argument)
{
    if (!gameObject.IsActive())
        return false;
    // Taken before any script runs: after a call the reference may no longer be usable, and the ID
    // is what tells whether the game object still exists.
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // The count is read on each pass because a receiver may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = ScriptBehaviourAt(gameObject, i);
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethod* method = behaviour->FindMethod(name);
        if (method == nullptr)
            continue;
        // Set before the call, so a method counts as received whatever the call itself does.
        received = true;
        behaviour->CallMethodOrStartCoroutine(method, argument);
        // A receiver that destroyed the game object ends the delivery.
        if (FindObjectForInstanceID(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

// The game object comes first, then its ancestors from the nearest to the root. A receiver does
// not stop the message from going further up.
bool ScriptingSendMessageUpwards(GameObject& gameObject, const char* name, MonoObject* argument)
{
    bool received = ScriptingSendMessage(gameObject, name, argument);
    // Ancestors by instance ID: a receiver may destroy any of them.
    std::vector<int> ancestors;
    Transform* transform = gameObject.GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (parent->GetGameObject() != nullptr)
            ancestors.push_back(parent->GetGameObject()->GetInstanceID());
    }
    for (int instanceID : ancestors)
    {
        // An ancestor destroyed by an earlier receiver resolves to null and is passed over, while
        // those above it are still tried. The cast relies on the list holding only IDs of game
        // objects.
        Object* object = FindObjectForInstanceID(instanceID);
        if (object != nullptr && ScriptingSendMessage(*static_cast<GameObject*>(object), name, argument))
            received = true;
    }
    return received;
}

// Two phases: the subtree is listed without running any script, then the message is sent. Children
// added during delivery are therefore not reached, while one moved elsewhere still is.
bool ScriptingBroadcastMessage(GameObject& gameObject, const char* name, MonoObject* argument)
{
    // The subtree as it is when the broadcast begins, depth first.
    std::vector<int> visit;
    std::vector<GameObject*> pending(1, &gameObject);
    while (!pending.empty())
    {
        GameObject* current = pending.back();
        pending.pop_back();
        visit.push_back(current->GetInstanceID());
        Transform* transform = current->GetTransform();
        // Pushed from last to first because the stack gives back the newest entry. If A has the
        // children B and C, and B has the child D, then C and B are pushed, B is popped and pushes
        // D, and the visit is A, B, D, C. Without a transform the index starts at -1 and nothing
        // is pushed.
        for (int i = transform != nullptr ? transform->GetChildrenCount() - 1 : -1; i >= 0; --i)
        {
            Transform* child = transform->GetChild(i);
            if (child != nullptr && child->GetGameObject() != nullptr)
                pending.push_back(child->GetGameObject());
        }
    }
    bool received = false;
    for (int instanceID : visit)
    {
        // Inactive game objects are in the list too; ScriptingSendMessage is what turns them down,
        // so an active one below is still asked.
        Object* object = FindObjectForInstanceID(instanceID);
        if (object != nullptr && ScriptingSendMessage(*static_cast<GameObject*>(object), name, argument))
            received = true;
    }
    return received;
}

// A positive delay, such as 2.5, leaves the behaviours running until the scheduled destruction; 0
// or a negative delay disables them first. Objects that are neither behaviours nor game objects
// are only scheduled.
void DestroyObjectFromScripting(Object* object, float delay)
{
    if (object == nullptr)
        return;
    if (delay <= 0.0f)
    {
        const int classID = object->GetStoredClassID();
        if (IsDerivedFrom(classID, ClassID::Behaviour))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (IsDerivedFrom(classID, ClassID::GameObject))
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            DisableBehavioursOf(gameObject);
            Transform* transform = gameObject.GetTransform();
            for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
            {
                Transform* child = transform->GetChild(i);
                if (child != nullptr && child->GetGameObject() != nullptr)
                    DisableBehavioursOf(*child->GetGameObject());
            }
        }
    }
    ScheduleObjectDestruction(object, delay);
}

// The asset check comes before the in-use check, so a refused asset is not put off to be destroyed
// later either.
void DestroyObjectImmediateFromScripting(Object* object, bool allowDestroyingAssets)
{
    if (object == nullptr)
        return;
    // Objects that live in a data file would be lost for the rest of the run.
    if (object->IsPersistent() && !allowDestroyingAssets)
    {
        LogMessage("Destroying assets is not permitted: pass true as allowDestroyingAssets to DestroyImmediate to "
                   "destroy an asset.",
                   0, __FILE__, __LINE__, kLogModeError, object->GetInstanceID(), 0);
        return;
    }
    if (IsObjectInUse(*object))
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeWarning,
                         "DestroyImmediate of '%s' is put off to the end of the frame: the engine is still using it "
                         "(a camera destroyed from its own rendering callbacks?)",
                         object->GetName());
        // A delay of zero still disables the behaviours now, so scripts stop although the object
        // itself remains until later.
        DestroyObjectFromScripting(object, 0.0f);
        return;
    }
    DestroyObjectImmediate(object, false);
}

void UnloadAssetFromScripting(Object* object)
{
    if (object == nullptr)
        return;
    // A scene object unloaded without its destruction path would leave its
    // game object and lists pointing at freed memory.
    if (IsSceneObject(*object))
    {
        LogMessage("UnloadAsset may only be used on assets; use Destroy for game objects and components.", 0,
                   __FILE__, __LINE__, kLogModeError, object->GetInstanceID(), 0);
        return;
    }
    // Reached only by objects outside the scene. The object is deleted within this call, so the
    // caller must not use the pointer afterwards.
    DeleteObject(object);
}
