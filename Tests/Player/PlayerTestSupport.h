#pragma once

// Managers made and destroyed the way the engine makes and destroys objects.

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <memory>
#include <string>
#include <vector>

namespace PlayerTests
{
struct ObjectDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
template <class T>
using ObjectHandle = std::unique_ptr<T, ObjectDeleter>;

// Constructed only: no Reset, no OnLoaded.
template <class T>
ObjectHandle<T> NewObject()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    return ObjectHandle<T>(static_cast<T*>(object));
}

// Writes source and reads the bytes into a fresh object of the same class.
template <class T>
ObjectHandle<T> RoundTrip(T& source)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(source, data, 0);
    ObjectHandle<T> copy = NewObject<T>();
    ReadObjectFromMemory(*copy, data, 0);
    return copy;
}

// The field names directly below the root node, in order.
inline std::vector<std::string> TopLevelFieldNames(Object& object)
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.m_FieldName.c_str());
    tree.DestroyChildren();
    return names;
}
} // namespace PlayerTests
