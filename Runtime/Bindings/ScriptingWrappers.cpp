/*
 * Ties engine objects to their managed wrappers and maps between the two class systems.
 * ObjectToScriptingObject returns the cached wrapper or makes one of the nearest managed class,
 * and BindScriptingObject settles under the object table lock which wrapper an object keeps. The
 * hooks installed here pin a wrapper and later detach it.
 */
#include "Runtime/Bindings/ScriptingWrappers.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

namespace
{
MonoImage* EngineImage()
{
    return mono_image_loaded("ArdynEngine");
}

MonoClassField* WrapperField(const char* name)
{
    MonoImage* image = EngineImage();
    MonoClass* objectClass = image != nullptr ? mono_class_from_name(image, "ArdynEngine", "Object") : nullptr;
    return objectClass != nullptr ? mono_class_get_field_from_name(objectClass, name) : nullptr;
}

void WriteWrapperFields(MonoObject* wrapper, Object* object)
{
    // Both fields are looked up on the first call and then kept, so the engine assembly has to be
    // loaded before the first wrapper is written.
    static MonoClassField* instanceID = WrapperField("m_InstanceID");
    static MonoClassField* cachedPtr = WrapperField("m_CachedPtr");
    int id = object != nullptr ? object->GetInstanceID() : 0;
    void* pointer = object;
    if (object != nullptr)
        std::memcpy(reinterpret_cast<char*>(wrapper) + mono_field_get_offset(instanceID), &id, sizeof(id));
    std::memcpy(reinterpret_cast<char*>(wrapper) + mono_field_get_offset(cachedPtr), &pointer, sizeof(pointer));
}

// The pinned handle keeps the collector from moving or freeing the wrapper until UnbindWrapper
// frees the handle.
uint32_t PinWrapper(void* wrapper)
{
    return mono_gchandle_new(static_cast<MonoObject*>(wrapper), true);
}

// The wrapper keeps its instance ID, so it can still be compared and found.
void UnbindWrapper(void* wrapper, uint32_t handle)
{
    WriteWrapperFields(static_cast<MonoObject*>(wrapper), nullptr);
    if (handle != 0)
        mono_gchandle_free(handle);
}

const ScriptingWrapperHooks kWrapperHooks = { PinWrapper, UnbindWrapper };
}

void InstallScriptingWrapperHooks()
{
    SetScriptingWrapperHooks(&kWrapperHooks);
}

MonoClass* ScriptingClassForClassID(int classID)
{
    MonoImage* image = EngineImage();
    if (image == nullptr)
        return nullptr;
    // Climbs towards the base class until a name has a managed counterpart, so an engine class
    // without one gets the wrapper class of its closest base. Object is still tried before the
    // loop stops.
    for (int id = classID; id >= 0;)
    {
        const char* name = ClassIDToName(id);
        if (name != nullptr && name[0] != '\0')
        {
            if (MonoClass* klass = mono_class_from_name(image, "ArdynEngine", name))
                return klass;
        }
        if (id == ClassID::Object)
            break;
        id = GetSuperClassID(id);
    }
    return nullptr;
}

int ClassIDForScriptingClass(MonoClass* klass)
{
    MonoImage* image = EngineImage();
    for (MonoClass* c = klass; c != nullptr; c = mono_class_get_parent(c))
    {
        // Classes from script assemblies are passed over, so a script class resolves to its first
        // known engine ancestor, even if its own name equals an engine class name.
        if (mono_class_get_image(c) != image)
            continue;
        const char* name = mono_class_get_name(c);
        // The engine side of a scriptable object is a script behaviour.
        int id = std::strcmp(name, "ScriptableObject") == 0 ? ClassID::MonoBehaviour : ClassNameToID(name);
        if (id >= 0)
            return id;
    }
    return -1;
}

MonoObject* BindScriptingObject(MonoObject* wrapper, Object* object)
{
    LockObjectTable();
    // Checked again under the lock, because another thread may have bound a wrapper since the
    // caller looked. Callers must go on with the returned wrapper, which may not be the one they
    // passed in.
    if (MonoObject* existing = static_cast<MonoObject*>(object->GetCachedScriptingObject()))
    {
        UnlockObjectTable();
        return existing;
    }
    WriteWrapperFields(wrapper, object);
    object->SetCachedScriptingObject(wrapper);
    UnlockObjectTable();
    return wrapper;
}

MonoObject* ObjectToScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (MonoObject* existing = static_cast<MonoObject*>(object->GetCachedScriptingObject()))
        return existing;
    // The class ID cannot tell which script class a behaviour has, so no wrapper is made for it
    // here; only one already bound is returned.
    if (object->GetStoredClassID() == ClassID::MonoBehaviour)
        return nullptr;
    MonoClass* klass = ScriptingClassForClassID(object->GetStoredClassID());
    if (klass == nullptr)
        return nullptr;
    return BindScriptingObject(mono_object_new(mono_domain_get(), klass), object);
}
