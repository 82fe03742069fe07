#pragma once

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

// A reference to an engine object of class T that keeps the instance ID and
// looks it up at every use, unlike PPtr, whose word becomes a plain pointer
// once resolved. For holders whose object may be destroyed by someone else
// between two uses (the current camera, objects the terrain made that an
// unload may reach first): a destroyed object resolves to null, never to
// freed memory. Main thread only; unregistered objects (ID 0) are none.
template <class T>
class LivePPtr
{
public:
    LivePPtr() : m_InstanceID(0) {}
    LivePPtr(T* object) : m_InstanceID(object != nullptr ? static_cast<Object*>(object)->GetInstanceID() : 0) {}

    static LivePPtr FromInstanceID(int instanceID)
    {
        LivePPtr reference;
        reference.m_InstanceID = instanceID;
        return reference;
    }

    int GetInstanceID() const { return m_InstanceID; }

    T* Resolve() const
    {
        Object* object = m_InstanceID != 0 ? FindObjectForInstanceID(m_InstanceID) : nullptr;
        if (object == nullptr)
            return nullptr;
        // An ID reused by an object of another class is none (classes
        // without a registry entry cannot be checked, as for PPtr).
        const int classID = object->GetStoredClassID();
        if (IsDerivedFrom(classID, classID) && !IsDerivedFrom(classID, T::kClassID))
            return nullptr;
        return static_cast<T*>(object);
    }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }

private:
    int m_InstanceID;
};
