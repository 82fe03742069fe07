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
    if ((word & 1u) == 0)
        return reinterpret_cast<Object*>(word);
    const int instanceID = GetInstanceID(word);
    Object* object = instanceID != 0 ? FindObjectForInstanceID(instanceID) : nullptr;
    bool madeByLoad = false;
    if (object == nullptr && instanceID != 0)
    {
        object = LoadObjectForInstanceID(instanceID);
        madeByLoad = object != nullptr;
    }
    // A reference from a damaged or mismatched file may name an object of
    // another registered class; it is dropped rather than used as the
    // wrong type. (Classes without a registry entry cannot be checked.)
    if (object != nullptr)
    {
        const int objectClassID = object->GetStoredClassID();
        if (IsDerivedFrom(objectClassID, objectClassID) && !IsDerivedFrom(objectClassID, classID))
            object = nullptr;
    }
    // A load runs the loaded objects' consistency checks, which repair links
    // by growing other objects' lists, maybe the very list this word lies in,
    // so after a load that made an object the word may no longer be there to
    // write; the next resolve finds the object live and keeps it (or drops it)
    // then. A load that made nothing ran no object code.
    if (!madeByLoad)
        word = reinterpret_cast<uintptr_t>(object);
    return object;
}

std::string PPtrTypeString(const char* className)
{
    std::string name = "PPtr<";
    name += className;
    name += '>';
    return name;
}
