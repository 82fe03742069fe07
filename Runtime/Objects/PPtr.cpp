#include "Runtime/Objects/PPtr.h"

Object* DereferencePPtr(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectForInstanceID(instanceID))
        return object;
    return LoadObjectForInstanceID(instanceID);
}

Object* PPtrWord::Resolve(uintptr_t& word, int classID)
{
    if ((word & 1u) != 0)
    {
        Object* object = DereferencePPtr(GetInstanceID(word));
        // A reference from a damaged or mismatched file may name an object of
        // another registered class; it is dropped rather than used as the
        // wrong type. (Classes without a registry entry cannot be checked.)
        if (object != nullptr)
        {
            const int objectClassID = object->GetStoredClassID();
            if (IsDerivedFrom(objectClassID, objectClassID) && !IsDerivedFrom(objectClassID, classID))
                object = nullptr;
        }
        word = reinterpret_cast<uintptr_t>(object);
    }
    return reinterpret_cast<Object*>(word);
}
