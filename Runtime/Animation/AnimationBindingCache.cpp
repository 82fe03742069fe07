/*
 * Turns the hashed attribute of an animation binding into something a curve value can be written
 * to: an address inside a component or script instance, a game object's active state, or a custom
 * binding object. Binding looks the hash up in a sorted table of float and bool fields, built from
 * a type tree on first use and kept per native class or per script class. The result is a
 * GenericBindingTarget, whose kind then steers the free read and write functions, so no lookup is
 * repeated per value. Failed binds return -1. One global cache holds the tables, and script tables
 * can be dropped separately from class tables.
 */
#include "Runtime/Animation/AnimationBindingCache.h"

#include <algorithm>
#include <cstring>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
AnimationBindingCache* g_Cache = nullptr;

const uint32_t kSkipFieldFlag = 0x800000;
const uint32_t kBoolLikeByteFlag = 0x100;

// Walks a type tree depth first and gathers its float and bool fields. The list is temporary,
// since the table builder copies it into its own block.
struct FieldCollector
{
    dynamic_array<FieldBindingEntry> entries{kMemTempAllocId};
    const char* instanceStart = nullptr;
    uint32_t instanceSize = 0;

    // The hash covers the dotted path from the top-level field down. The unfinished CRC state is
    // handed to the children so each one extends it: a field "a" with a child "b" gives entries
    // hashed from "a" and "a.b". Finishing the state first would break that chain.
    void Collect(const TypeTree& node, const uint32_t* prefixState, uint32_t parentFlags)
    {
        const char* name = node.m_FieldName.c_str();
        uint32_t state = prefixState != nullptr ? Crc32Update(*prefixState, ".", 1) : Crc32Init();
        state = Crc32Update(state, name, std::strlen(name));
        const uint32_t hash = Crc32Finish(state);
        int64_t offset = -1;
        // With an instance, offsets come from the node's live data address; without one, from the
        // byte offset recorded in the tree. The unsigned subtraction makes an address below the
        // start wrap to a huge number, so one comparison rejects both sides. Data held outside the
        // instance's own block keeps offset -1 and gets no entry.
        if (instanceStart != nullptr)
        {
            const uintptr_t address = reinterpret_cast<uintptr_t>(node.m_DataAddress);
            const uintptr_t start = reinterpret_cast<uintptr_t>(instanceStart);
            if (node.m_DataAddress != nullptr && address - start < instanceSize)
                offset = int64_t(address - start);
        }
        else if (node.m_ByteOffset >= 0)
            offset = node.m_ByteOffset;
        // Children inherit their parent's flags: only a field's own skip flag
        // skips it, and its children stay bindable.
        const bool skipped = (node.m_MetaFlags & kSkipFieldFlag) != 0 && (parentFlags & kSkipFieldFlag) == 0;
        if (offset >= 0 && !skipped)
        {
            // Other types get no entry of their own, but the loop below still visits their
            // children, so a float nested in a struct can be bound.
            const auto& type = node.m_TypeName;
            if (type == "float")
                entries.push_back({hash, uint32_t(offset), kBindFloatField});
            else if (type == "bool" || (type == "UInt8" && (node.m_MetaFlags & kBoolLikeByteFlag) != 0))
                entries.push_back({hash, uint32_t(offset), kBindBoolField});
        }
        for (const TypeTree& child : node.m_Children)
            Collect(child, &state, node.m_MetaFlags);
    }
};

// Binary search by hash, which relies on the table being sorted. A miss, including an empty table,
// clears the kind and returns -1; a hit returns the value type.
int BindInTable(const FieldBindingTable& table, const GenericBinding& binding, Object& object, char* base,
                GenericBindingTarget& target)
{
    const FieldBindingEntry* begin = table.entries;
    const FieldBindingEntry* end = begin + table.entryCount;
    const FieldBindingEntry* found = std::lower_bound(
        begin, end, binding.attribute,
        [](const FieldBindingEntry& entry, uint32_t hash) { return entry.hash < hash; });
    if (found == end || found->hash != binding.attribute)
    {
        target.kind = 0;
        return -1;
    }
    // This is a raw address into the object, so the target is valid only while that object stays
    // alive and in place.
    target.target = reinterpret_cast<uintptr_t>(base + found->offset);
    target.kind = found->kind;
    target.object = &object;
    return found->kind == kBindBoolField ? kBoolValueType : kFloatValueType;
}

// The script a binding names, when it is a script asset.
Object* ResolveScript(const GenericBinding& binding)
{
    PPtr<Object> script = binding.script;
    Object* object = script.Resolve();
    return IsDerivedFrom<MonoScript>(object) ? object : nullptr;
}
} // namespace

// Starts at the root's children with no prefix, so the root's own name is never part of a hashed
// path. Pass an instance for script objects, whose offsets are measured from it, or null to use
// the tree's byte offsets.
FieldBindingTable* BuildFieldBindingTableFromTypeTree(const TypeTree& tree, int classID, void* scriptClass,
                                                     const void* instance, uint32_t instanceSize)
{
    FieldCollector collector;
    collector.instanceStart = static_cast<const char*>(instance);
    collector.instanceSize = instanceSize;
    for (const TypeTree& field : tree.m_Children)
        collector.Collect(field, nullptr, tree.m_MetaFlags);
    // Lookup uses lower_bound on the hash, so the entries must be in ascending order.
    std::sort(collector.entries.begin(), collector.entries.end(),
              [](const FieldBindingEntry& a, const FieldBindingEntry& b) { return a.hash < b.hash; });
    const size_t count = collector.entries.size();
    // Header and entries share one allocation, with the entries directly behind the header, so a
    // single free releases both.
    void* memory = ARDYN_MALLOC_ALIGNED(kMemAnimationId, sizeof(FieldBindingTable) + count * sizeof(FieldBindingEntry),
                                        alignof(FieldBindingTable));
    FieldBindingTable* table = static_cast<FieldBindingTable*>(memory);
    table->scriptClass = scriptClass;
    table->classID = classID;
    table->entryCount = uint32_t(count);
    table->entries = reinterpret_cast<FieldBindingEntry*>(table + 1);
    if (count != 0)
        std::memcpy(table->entries, collector.entries.data(), count * sizeof(FieldBindingEntry));
    return table;
}

FieldBindingTable* BuildFieldBindingTable(Object& object, void* scriptClass, void* instance)
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    // The Mono instance size counts the object header, which matches offsets measured from the
    // start of the object.
    const uint32_t instanceSize =
        instance != nullptr ? uint32_t(mono_class_instance_size(static_cast<MonoClass*>(scriptClass))) : 0;
    return BuildFieldBindingTableFromTypeTree(tree, object.GetClassID(), scriptClass, instance, instanceSize);
}

void FreeFieldBindingTable(FieldBindingTable* table)
{
    if (table != nullptr)
        ARDYN_FREE(kMemAnimationId, table);
}

AnimationBindingCache::AnimationBindingCache() : m_ScriptTables(kMemAnimationId)
{
    m_IsActiveHash = Crc32Finish(Crc32Update(Crc32Init(), "m_IsActive", 10));
}

AnimationBindingCache::~AnimationBindingCache()
{
    ReleaseScriptTables();
    for (FieldBindingTable*& table : m_ClassTables)
    {
        FreeFieldBindingTable(table);
        table = nullptr;
    }
}

// Script tables are keyed by MonoClass pointer and hold that class's field layout, so they must
// not outlive the class. Native class tables are left alone; a later bind rebuilds any script
// table it needs.
void AnimationBindingCache::ReleaseScriptTables()
{
    for (FieldBindingTable* table : m_ScriptTables)
        FreeFieldBindingTable(table);
    m_ScriptTables.clear();
}

// The order of the tests matters: Animator and GameObject are settled before the custom type is
// looked at, and a custom type takes precedence over plain field lookup. The Animator case reports
// a float without touching the target.
int AnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& transform,
                                       GenericBindingTarget& target)
{
    if (binding.classID == ClassID::Animator)
        return kFloatValueType;
    if (binding.classID == ClassID::GameObject)
    {
        // The animated root's own active state is never bound.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return -1;
        target.target = 0;
        target.kind = kBindGameObjectActive;
        target.object = transform.GetGameObject();
        return kBoolValueType;
    }
    if (binding.customType != 0)
        return BindCustom(binding, transform, target);
    if (binding.classID == ClassID::MonoBehaviour)
        return BindScriptField(binding, transform, target);
    return BindComponentField(binding, transform, target);
}

// Object references can be bound only through a custom binding; the field tables hold just floats
// and bools.
int AnimationBindingCache::BindObjectReference(const GenericBinding& binding, Transform& transform,
                                               GenericBindingTarget& target)
{
    if (binding.customType == 0)
        return -1;
    return BindCustom(binding, transform, target);
}

int AnimationBindingCache::BindCustom(const GenericBinding& binding, Transform& transform,
                                      GenericBindingTarget& target)
{
    Ardyn::GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr || binding.customType >= kCustomBindingSlotCount)
        return -1;
    Ardyn::Component* component = nullptr;
    if (binding.classID == ClassID::MonoBehaviour)
    {
        Object* script = ResolveScript(binding);
        if (script == nullptr)
            return -1;
        component = GetComponentOfClassOrScript(*gameObject, ClassID::MonoBehaviour, script);
    }
    else
        component = gameObject->GetComponentOfClass(binding.classID);
    IAnimationBinding* custom = GetCustomAnimationBinding(binding.customType);
    if (custom == nullptr || component == nullptr)
        return -1;
    // Binding works on a scratch target, so the caller's target stays unchanged if the custom
    // binding refuses.
    GenericBindingTarget scratch;
    scratch.kind = binding.customType;
    scratch.binding = custom;
    scratch.object = component;
    const int result = custom->BindTarget(*component, binding, scratch);
    if (result == -1)
        return -1;
    target = scratch;
    return result;
}

int AnimationBindingCache::BindScriptField(const GenericBinding& binding, Transform& transform,
                                           GenericBindingTarget& target)
{
    Ardyn::GameObject* gameObject = transform.GetGameObject();
    Object* script = ResolveScript(binding);
    MonoBehaviour* behaviour =
        gameObject != nullptr && script != nullptr
            ? static_cast<MonoBehaviour*>(GetComponentOfClassOrScript(*gameObject, ClassID::MonoBehaviour, script))
            : nullptr;
    // The table is built from a live managed instance and the target points into it, so a
    // behaviour without one cannot be bound.
    MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (instance == nullptr)
    {
        target.kind = 0;
        return -1;
    }
    MonoClass* scriptClass = behaviour->GetScriptClass();
    FieldBindingTable* table = nullptr;
    for (FieldBindingTable* candidate : m_ScriptTables)
    {
        if (candidate->scriptClass == scriptClass)
        {
            table = candidate;
            break;
        }
    }
    // The first instance of a script class supplies the layout; later instances reuse the table
    // because only offsets are stored, and each bind adds its own base address.
    if (table == nullptr)
    {
        table = BuildFieldBindingTable(*behaviour, scriptClass, instance);
        m_ScriptTables.push_back(table);
    }
    return BindInTable(*table, binding, *behaviour, reinterpret_cast<char*>(instance), target);
}

int AnimationBindingCache::BindComponentField(const GenericBinding& binding, Transform& transform,
                                              GenericBindingTarget& target)
{
    Ardyn::GameObject* gameObject = transform.GetGameObject();
    // The class ID indexes the table array below, so it has to be range-checked first.
    if (binding.classID >= kBindingClassTableCount || gameObject == nullptr)
        return -1;
    Ardyn::Component* component = gameObject->GetComponentOfClass(binding.classID);
    if (component == nullptr)
        return -1;
    // Taken by reference so that a newly built table lands in its slot and serves every later
    // component of this class.
    FieldBindingTable*& table = m_ClassTables[binding.classID];
    if (table == nullptr)
        table = BuildFieldBindingTable(*component, nullptr, nullptr);
    return BindInTable(*table, binding, *component, reinterpret_cast<char*>(component), target);
}

namespace
{
void ReleaseCachedScriptTables()
{
    if (g_Cache != nullptr)
        g_Cache->ReleaseScriptTables();
}

RegisterInitAndCleanup g_BindingCacheInit(CreateAnimationBindingCache, DestroyAnimationBindingCache, 0);
} // namespace

// Does nothing if the cache exists, so the registered initialiser and the on-demand getter can
// both call it in either order.
void CreateAnimationBindingCache()
{
    if (g_Cache != nullptr)
        return;
    movanta::InitAnimationCrc32Table();
    g_Cache = ARDYN_NEW(AnimationBindingCache, kMemAnimationId)();
    // No engine event of this system runs array 1; a script reload would.
    GetGlobalCallbacks().arrays[1].Register(ReleaseCachedScriptTables);
}

void DestroyAnimationBindingCache()
{
    if (g_Cache == nullptr)
        return;
    // Unregister before deleting, so the callback is not left registered once the cache is gone.
    GetGlobalCallbacks().arrays[1].Unregister(ReleaseCachedScriptTables);
    ARDYN_DELETE(g_Cache, kMemAnimationId);
    g_Cache = nullptr;
}

AnimationBindingCache& GetAnimationBindingCache()
{
    CreateAnimationBindingCache();
    return *g_Cache;
}

void WriteGenericFloat(const GenericBindingTarget& target, float value)
{
    // Bool targets treat values within 0.001 of zero as off: 0.0005 is off, while 0.5 and -0.5 are
    // both on. Float fields receive the value unchanged.
    const bool on = value > 0.001f || value < -0.001f;
    switch (target.kind)
    {
    case kBindGameObjectActive:
        static_cast<Ardyn::GameObject*>(target.object)->SetActive(on);
        break;
    case kBindBoolField:
        *reinterpret_cast<uint8_t*>(target.target) = on ? 1 : 0;
        break;
    case kBindFloatField:
        *reinterpret_cast<float*>(target.target) = value;
        break;
    default:
        if (target.binding != nullptr)
            target.binding->WriteFloat(target, value);
        break;
    }
}

// Mirrors the write: on and off come back as 1 and 0, any non-zero byte counts as on, and a target
// with neither a known kind nor a binding reads as 0.
float ReadGenericFloat(const GenericBindingTarget& target)
{
    switch (target.kind)
    {
    case kBindGameObjectActive:
        return static_cast<Ardyn::GameObject*>(target.object)->IsSelfActive() ? 1.0f : 0.0f;
    case kBindBoolField:
        return *reinterpret_cast<const uint8_t*>(target.target) != 0 ? 1.0f : 0.0f;
    case kBindFloatField:
        return *reinterpret_cast<const float*>(target.target);
    default:
        return target.binding != nullptr ? target.binding->ReadFloat(target) : 0.0f;
    }
}

void WriteGenericObjectReference(const GenericBindingTarget& target, int instanceID)
{
    if (target.binding != nullptr)
        target.binding->WriteObjectReference(target, instanceID);
}

int ReadGenericObjectReference(const GenericBindingTarget& target)
{
    return target.binding != nullptr ? target.binding->ReadObjectReference(target) : 0;
}

// True for the kinds stored straight into memory, where none of the object's code runs. Active
// state and custom bindings are written through a call instead.
bool NeedsNotifyAfterWrite(const GenericBindingTarget& target)
{
    return target.kind == kBindFloatField || target.kind == kBindBoolField;
}

// Reuses the object's load hook to let it react to fields that changed underneath it.
void NotifyAnimatedObject(Object& object)
{
    object.OnLoaded(0x10);
}

bool IsAnimatorInternalBinding(const GenericBinding& binding)
{
    return binding.classID == ClassID::Animator && binding.customType == 8;
}
