#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;
class TypeTree;

// An object's serialized state in memory: write it to a byte array, read it
// back into an object of the same class, describe it as a type tree, copy it
// between two objects, and collect what it depends on.

// Empties the array and writes the object into it.
void WriteObjectToMemory(Object& object, dynamic_array<unsigned char>& data, uint32_t flags);
// Reads the whole array into the object. A read that runs past the data is
// reported and leaves the object in its reset state.
void ReadObjectFromMemory(Object& object, const dynamic_array<unsigned char>& data, uint32_t flags);
// Fills tree (which the caller owns and frees) with the object's type tree.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);
// Copies source's serialized fields into destination (same class), keeping
// references and game-object links as they are, and wakes it with mode 4.
void CopySerializedObjectData(Object& source, Object& destination);

typedef std::set<int> InstanceIDSet;

// Collects the instance IDs of every object reachable through strong
// references (meta flag 0x40), depth first, each once; references are not
// changed.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(InstanceIDSet& collected) : m_Collected(collected) {}
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override;

private:
    InstanceIDSet& m_Collected;
};

// The object itself and everything it strongly refers to.
void CollectReferencedObjects(Object& object, InstanceIDSet& collected);
