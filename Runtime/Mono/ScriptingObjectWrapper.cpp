/*
 * Ties native objects to the managed objects that stand for them and answers identity questions
 * across the two sides. A wrapper is created when first asked for and then cached on the native
 * object, so later requests give the same managed object. The tie runs both ways: the wrapper
 * holds a native pointer and an instance ID, and the liveness test falls back on the ID when the
 * pointer is null.
 */
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingUtility.h"

MonoObject* ObjectToScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (MonoObject* bound = object->GetCachedScriptingObject())
        return bound;
    // A behaviour's managed object is an instance of its script class, which the class ID can't
    // tell, so an unbound behaviour has no wrapper to give.
    if (object->GetClassID() == ClassID::MonoBehaviour)
        return nullptr;
    MonoObject* wrapper = CreateScriptingObjectForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    // Another thread may have bound a wrapper since the check above, so the result of the binding
    // is returned, not the new wrapper.
    return BindScriptingObject(wrapper, *object);
}

MonoObject* BindScriptingObject(MonoObject* wrapper, Object& object)
{
    LockObjectTable();
    // Checked again under the lock: the first binding wins and the wrapper passed in is left
    // unbound. Each way out has to unlock by hand.
    if (MonoObject* bound = object.GetCachedScriptingObject())
    {
        UnlockObjectTable();
        return bound;
    }
    SetCachedPtrOnScriptingObject(wrapper, &object);
    SetInstanceIDOnScriptingObject(wrapper, object.GetInstanceID());
    object.SetCachedScriptingObject(wrapper);
    UnlockObjectTable();
    return wrapper;
}

// Null for ID 0, the null reference, and for an ID that leads to no object.
MonoObject* ScriptingWrapperForInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return ObjectToScriptingObject(DereferencePPtr(instanceID));
}

bool IsNativeObjectAlive(MonoObject* object)
{
    if (object == nullptr)
        return false;
    // A null pointer alone does not mean dead: the object may be reachable again under the same
    // ID.
    if (GetCachedPtrFromScriptingObject(object) != nullptr)
        return true;
    Object* found = DereferencePPtr(GetInstanceIDFromScriptingObject(object));
    if (found == nullptr)
        return false;
    // A behaviour found only by its ID is not this instance's behaviour.
    return found->GetClassID() != ClassID::MonoBehaviour;
}

// A destroyed object equals null: with a destroyed and b null neither is alive, and the answer is
// true. Two live ones are equal when their instance IDs are.
bool CompareBaseObjects(MonoObject* a, MonoObject* b)
{
    const bool aAlive = IsNativeObjectAlive(a);
    const bool bAlive = IsNativeObjectAlive(b);
    if (!aAlive && !bAlive)
        return true;
    if (aAlive != bAlive)
        return false;
    return GetInstanceIDFromScriptingObject(a) == GetInstanceIDFromScriptingObject(b);
}

int ClassIDFromScriptingClass(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return -1;
    MonoClass* objectClass = manager->GetCommonClasses().GetClass(kCommonObject);
    MonoClass* behaviourClass = manager->GetCommonClasses().GetClass(kCommonMonoBehaviour);
    MonoClass* scriptableClass = manager->GetCommonClasses().GetClass(kCommonScriptableObject);
    if (objectClass == nullptr || klass == nullptr || !mono_class_is_subclass_of(klass, objectClass, false))
        return -1;
    const bool isScript =
        behaviourClass != nullptr && mono_class_is_subclass_of(klass, behaviourClass, false);
    int classID = -1;
    // Climbs until a class name is a registered engine class. A script named Camera that derives
    // from MonoBehaviour has its first ID reset to -1 and gets its answer from the MonoBehaviour
    // base. ScriptableObject is looked up as MonoBehaviour, whose ID such objects share.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        const char* name = current == scriptableClass ? "MonoBehaviour" : mono_class_get_name(current);
        classID = ClassNameToID(name);
        // A script class named like an engine component is still a script.
        if (classID != -1 && isScript && !IsDerivedFrom(classID, ClassID::MonoBehaviour))
            classID = -1;
        if (classID != -1 && FindObjectClass(classID) != nullptr)
            return classID;
    }
    return classID;
}
