#pragma once

// Resolves the hashed GenericBinding records of clips against objects: the
// active state of game objects, float and bool fields of components and of
// script instances (found by the CRC-32 of their dotted field paths in
// tables built once per class from type trees), and custom properties
// through the registered IAnimationBinding objects. Main thread only.

#include <cstdint>

#include "Runtime/Player/ModuleInterfaces/AnimationBinding.h"
#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"

class Transform;
class TypeTree;

enum
{
    kBindingClassTableCount = 236
};

struct FieldBindingEntry
{
    uint32_t hash;
    uint32_t offset;
    int32_t kind;
};

struct FieldBindingTable
{
    void* scriptClass;
    int32_t classID;
    uint32_t entryCount;
    FieldBindingEntry* entries;
};

class AnimationBindingCache
{
public:
    AnimationBindingCache();
    ~AnimationBindingCache();

    // A value-type code, or -1; target.kind and target.object start at 0.
    int BindGeneric(const GenericBinding& binding, Transform& transform, GenericBindingTarget& target);
    int BindObjectReference(const GenericBinding& binding, Transform& transform, GenericBindingTarget& target);
    // Drops the script tables, so the next script binding builds its table
    // against the current script classes.
    void ReleaseScriptTables();

private:
    int BindCustom(const GenericBinding& binding, Transform& transform, GenericBindingTarget& target);
    int BindScriptField(const GenericBinding& binding, Transform& transform, GenericBindingTarget& target);
    int BindComponentField(const GenericBinding& binding, Transform& transform, GenericBindingTarget& target);

    FieldBindingTable* m_ClassTables[kBindingClassTableCount] = {};
    dynamic_array<FieldBindingTable*> m_ScriptTables;
    uint32_t m_IsActiveHash;
};

void CreateAnimationBindingCache();
void DestroyAnimationBindingCache();
// Made on first use when the init table has not made it yet.
AnimationBindingCache& GetAnimationBindingCache();

// A table of the object's animatable float and bool fields; instance is the
// managed object whose fields are addressed (null for native fields).
FieldBindingTable* BuildFieldBindingTable(Object& object, void* scriptClass, void* instance);
// The same from a type tree whose nodes carry byte offsets (native) or
// addresses inside the instance (instanceSize bytes from instance).
FieldBindingTable* BuildFieldBindingTableFromTypeTree(const TypeTree& tree, int classID, void* scriptClass,
                                                     const void* instance, uint32_t instanceSize);
void FreeFieldBindingTable(FieldBindingTable* table);

void WriteGenericFloat(const GenericBindingTarget& target, float value);
float ReadGenericFloat(const GenericBindingTarget& target);
void WriteGenericObjectReference(const GenericBindingTarget& target, int instanceID);
int ReadGenericObjectReference(const GenericBindingTarget& target);
bool NeedsNotifyAfterWrite(const GenericBindingTarget& target);
// Tells the object that animation wrote its fields.
void NotifyAnimatedObject(Object& object);
bool IsAnimatorInternalBinding(const GenericBinding& binding);
