/*
 * Turns the fields of a managed class into flat lists of function pointers with their arguments,
 * then runs such a list over an object. A TransferScriptFields overload picks the key,
 * GetScriptClassCommands supplies the cached list, and a temporary one is built when there is
 * none. Building recurses through base and nested classes; running moves a cursor that each nested
 * value's header uses to claim its own commands. The cache hangs off the script's record as one
 * atomically published pointer and is not changed after that, so running transfers can share it
 * without a lock.
 */
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptNativeValueFields.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldKindCommands.h"
#include "Runtime/Mono/ScriptFieldRules.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{

// The four lists of a class, in the order they are built.
const ScriptFieldCommandKey kCachedKeys[] = {
    {kScriptFieldRead, 0}, {kScriptFieldWrite, 0}, {kScriptFieldTypeTree, 0}, {kScriptFieldRemap, 1}};

// Filled completely by one thread before it is published. Cursors keep raw pointers into the
// lists, so a list must not grow or be freed while a transfer runs.
struct ScriptClassCommandCache
{
    struct Entry
    {
        ScriptFieldCommandKey key{0, 0};
        ScriptFieldCommandList list;
    };
    int count = 0;
    Entry entries[7];
};

// Both halves of the key must match. {kScriptFieldRemap, 0}, for example, finds nothing although
// {kScriptFieldRemap, 1} is cached, and the caller then builds a temporary list.
const ScriptFieldCommandList* FindScriptClassCommands(const ScriptClassCommandCache& cache,
                                                      ScriptFieldCommandKey key)
{
    for (int i = 0; i < cache.count; ++i)
    {
        const ScriptClassCommandCache::Entry& entry = cache.entries[i];
        if (entry.key.kind == key.kind && entry.key.referencesOnly == key.referencesOnly)
            return &entry.list;
    }
    return nullptr;
}

// Keeps the name pointers without copying the text, so a command is usable only while the
// runtime's class data lives. The offset still counts the object header; GetScriptFieldAddress
// takes it off where needed.
void FillValueCommand(const ScriptFieldInfo& info, ScriptFieldCommand& command)
{
    command.field = info.field;
    command.name = info.name;
    command.className = info.fieldClass != nullptr ? mono_class_get_name(info.fieldClass) : "";
    command.klass = info.fieldClass;
    command.typeCode = info.typeCode;
    command.offset = int(mono_field_get_offset(info.field));
    command.metaFlags = info.metaFlags;
    command.valueClass = info.fieldClass;
    command.valueTypeCode = info.typeCode;
}

// When a cached list is found klass is not consulted, so it has to be the class the script cache
// was made for.
template <class TransferFunction>
void TransferScriptFieldsOfKind(TransferFunction& transfer, ScriptFieldCommandKey key, MonoObject* instance,
                                MonoClass* klass, MonoScriptCache* scriptCache)
{
    const ScriptFieldCommandList* list = GetScriptClassCommands(scriptCache, key);
    // Declared outside the branch because the cursor below points into it until the run ends.
    ScriptFieldCommandList temporary;
    if (list == nullptr)
    {
        const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
        // Without the common classes or a class no command runs at all, so the transfer record is
        // left untouched.
        if (common == nullptr || klass == nullptr)
            return;
        BuildScriptFieldCommands(klass, *common, 0, key, temporary, false);
        list = &temporary;
    }
    ScriptFieldCommandCursor cursor{list->commands.begin(), list->commands.begin(), list->commands.end(),
                                    int(list->commands.size())};
    // The outermost base is a whole managed object, hence kind 1. A null instance stays a null
    // base, and field addresses then come out null.
    ScriptFieldRunContext context{1, instance, nullptr, &cursor, &transfer};
    RunScriptFieldCommands(cursor, &transfer, context);
}
} // namespace

const CommonScriptingClasses* GetScriptFieldCommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void TransferScriptFields(BinaryReadTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache)
{
    TransferScriptFieldsOfKind(transfer, {kScriptFieldRead, 0}, instance, klass, scriptCache);
}

void TransferScriptFields(BinaryWriteTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache)
{
    TransferScriptFieldsOfKind(transfer, {kScriptFieldWrite, 0}, instance, klass, scriptCache);
}

void TransferScriptFields(ReferenceRemapTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache)
{
    // The references-only key keeps plain values out of the list, so remapping does not step over
    // them.
    TransferScriptFieldsOfKind(transfer, {kScriptFieldRemap, 1}, instance, klass, scriptCache);
}

void TransferScriptFields(TypeTreeTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache)
{
    TransferScriptFieldsOfKind(transfer, {kScriptFieldTypeTree, 0}, instance, klass, scriptCache);
}

const ScriptFieldCommandList* GetScriptClassCommands(MonoScriptCache* scriptCache, ScriptFieldCommandKey key)
{
    if (scriptCache == nullptr)
        return nullptr;
    // Takes a second pass only after losing the race to publish; that pass loads the winner's
    // cache and answers from it.
    for (;;)
    {
        // The acquire load pairs with the release half of the exchange below, so a thread that
        // sees the pointer also sees the filled entries behind it.
        void* published = __atomic_load_n(&scriptCache->fieldCommandCache, __ATOMIC_ACQUIRE);
        if (published != nullptr)
            return FindScriptClassCommands(*static_cast<ScriptClassCommandCache*>(published), key);
        const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
        // Nothing is published here, so a later call tries again once the common classes exist.
        if (common == nullptr || scriptCache->klass == nullptr)
            return nullptr;

        ScriptClassCommandCache* cache = ARDYN_NEW(ScriptClassCommandCache, kMemMonoId)();
        for (const ScriptFieldCommandKey& cachedKey : kCachedKeys)
        {
            ScriptFieldCommandList work;
            BuildScriptFieldCommands(scriptCache->klass, *common, 0, cachedKey, work, false);
            ScriptClassCommandCache::Entry& entry = cache->entries[cache->count++];
            entry.key = cachedKey;
            // The working list may have grown beyond its size; the copy that is kept reserves
            // exactly the number of commands it holds.
            entry.list.commands.reserve(work.commands.size());
            for (const ScriptFieldCommand& command : work.commands)
                entry.list.commands.push_back(command);
            entry.list.depthLimitReached = work.depthLimitReached;
        }
        // Two threads may build at once; the first to publish wins and the
        // other's cache goes.
        void* expected = nullptr;
        // The strong form fails only if another pointer is already stored, not spuriously, so a
        // full build is not thrown away for nothing.
        if (__atomic_compare_exchange_n(&scriptCache->fieldCommandCache, &expected, static_cast<void*>(cache),
                                        false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return FindScriptClassCommands(*cache, key);
        // This cache was not published, so no other thread can hold a pointer into it.
        FreeScriptClassCommandCache(cache);
    }
}

void FreeScriptClassCommandCache(void* cache)
{
    // The cast gives the delete the real type, without which the command lists inside would not be
    // destroyed.
    if (cache != nullptr)
        ARDYN_DELETE(static_cast<ScriptClassCommandCache*>(cache), kMemMonoId);
}

// For C derived from B derived from MonoBehaviour the order is: callback before, B's fields, C's
// fields, callback after. The base walk adds no callbacks of its own, so they surround the whole
// object once. Depth is passed to the base unchanged because it counts nesting, not inheritance.
void BuildScriptFieldCommands(MonoClass* klass, const CommonScriptingClasses& common, int depth,
                              ScriptFieldCommandKey key, ScriptFieldCommandList& output, bool baseWalk)
{
    if (!baseWalk)
        AddSerializationCallbackCommand(klass, common, key, output, true, false);
    MonoClass* parent = mono_class_get_parent(klass);
    // The walk stops below the engine's base classes and the root object class, so their own
    // fields do not enter the list.
    if (parent != nullptr && parent != common.GetClass(kCommonMonoBehaviour) &&
        parent != common.GetClass(kCommonScriptableObject) &&
        parent != common.GetClass(kCommonSystemObject) && parent != mono_get_object_class())
        BuildScriptFieldCommands(parent, common, depth, key, output, true);

    void* iterator = nullptr;
    // The runtime lists only the fields klass itself declares, which is why the bases need the
    // recursion above.
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        MonoType* type = mono_field_get_type(field);
        ScriptFieldInfo info;
        info.field = field;
        info.type = type;
        info.typeCode = mono_type_get_type(type);
        info.fieldClass = mono_class_from_mono_type(type);
        info.attributes = mono_field_get_flags(field);
        info.name = mono_field_get_name(field);
        info.key = key;
        info.metaFlags = 0;
        info.depth = depth;
        info.common = &common;
        info.declaringClass = klass;
        if (ShouldTransferScriptField(info, klass, depth, output))
            AddScriptFieldCommand(info, output);
    }

    if (!baseWalk)
        AddSerializationCallbackCommand(klass, common, key, output, false, true);
}

// The tests run from most to least specific and the first match decides: array or list, plain
// value, native value, engine object, nested class. A field that matches none gets no command and
// is silently left out of the list.
void AddScriptFieldCommand(ScriptFieldInfo& info, ScriptFieldCommandList& output)
{
    const ScriptFieldKindCommands* kind = GetScriptFieldKindCommands(info.key.kind);
    if (kind == nullptr)
        return;
    const CommonScriptingClasses& common = *info.common;
    if (IsScriptArrayOrList(info.fieldClass))
    {
        AddScriptArrayFieldCommand(info, output);
        return;
    }

    const ScriptValueKind valueKind = GetScriptValueKind(info.typeCode, info.fieldClass, common, info.field);
    if (valueKind != kScriptValueNone)
    {
        // Must be set before FillValueCommand, which copies the flags into the command.
        if (info.typeCode == MONO_TYPE_BOOLEAN)
            info.metaFlags |= 0x100;
        if (info.key.referencesOnly)
            return;
        ScriptFieldCommand command;
        FillValueCommand(info, command);
        command.valueKind = valueKind;
        command.function = kind->value[valueKind];
        output.commands.push_back(command);
        return;
    }

    if (IsNativeValueScriptClass(info.fieldClass, common))
    {
        // Of these only styles refer to objects: the others have no remap command.
        const ScriptNativeValueType native = GetScriptNativeValueType(info.fieldClass, common);
        ScriptFieldCommandFunction function = GetScriptNativeValueCommand(info.key.kind, native);
        if (function == nullptr || (info.key.referencesOnly && native != kScriptNativeValueGUIStyle))
            return;
        ScriptFieldCommand command;
        FillValueCommand(info, command);
        command.function = function;
        output.commands.push_back(command);
        return;
    }
    // The nested case below accepts any class type code, so engine objects are taken out first and
    // get a reference command instead of being considered for inline fields.
    if (IsEngineObjectScriptClass(info.typeCode, info.fieldClass, common))
    {
        ScriptFieldCommand command;
        FillValueCommand(info, command);
        command.valueKind = kScriptValueObjectReference;
        command.function = kind->value[kScriptValueObjectReference];
        output.commands.push_back(command);
        return;
    }
    if (info.typeCode == MONO_TYPE_VALUETYPE || info.typeCode == MONO_TYPE_CLASS)
        AddNestedScriptFieldCommands(info, output);
}

// The kind's table is used without a null test, so the key must be one of the four kinds;
// AddScriptFieldCommand has already turned others away.
void AddNestedScriptFieldCommands(ScriptFieldInfo& info, ScriptFieldCommandList& output)
{
    if (!IsSerializableScriptClass(info.fieldClass))
        return;
    const ScriptFieldKindCommands* kind = GetScriptFieldKindCommands(info.key.kind);
    ScriptFieldCommand header;
    FillValueCommand(info, header);
    header.function = kind->nestedHeader;
    AppendNestedScriptFieldCommands(info.fieldClass, info, header, output);
}

// Builds into a separate list because the header goes first yet needs the final count. That count
// covers deeper levels too: two plain fields plus a nested class of three give 2 + 1 + 3 = 6,
// leaving callbacks aside.
void AppendNestedScriptFieldCommands(MonoClass* nestedClass, const ScriptFieldInfo& info,
                                     ScriptFieldCommand& header, ScriptFieldCommandList& output)
{
    ScriptFieldCommandList nested;
    BuildScriptFieldCommands(nestedClass, *info.common, info.depth + 1, info.key, nested, false);
    // An empty nested class keeps its header with a count of 0 in a full list, so the field itself
    // is still transferred.
    if (!info.key.referencesOnly || !nested.commands.empty())
    {
        header.commandCount = int(nested.commands.size());
        output.commands.push_back(header);
        for (const ScriptFieldCommand& command : nested.commands)
            output.commands.push_back(command);
    }
    // Passed up even when the header was left out, so the outermost list tells of a field dropped
    // at any level.
    if (nested.depthLimitReached)
        output.depthLimitReached = true;
}

// A command may move the cursor itself, as nested headers do through RunNestedScriptFieldCommands,
// so the end is tested afresh each round.
void RunScriptFieldCommands(ScriptFieldCommandCursor& cursor, void* transfer, ScriptFieldRunContext& context)
{
    context.cursor = &cursor;
    context.transfer = transfer;
    while (cursor.next != cursor.end)
    {
        const ScriptFieldCommand& command = *cursor.next;
        // Advanced before the call so that a header's function finds the cursor on the first
        // command that belongs to it. In a list of five, the first command sees left as 4.
        ++cursor.next;
        cursor.left = int(cursor.end - cursor.next);
        command.function(command, context);
    }
}

// Needs outer.cursor to stand on the first nested command. With a header of count 2 followed by
// one more field, the nested cursor covers the two and the shared one moves on to that field.
void RunNestedScriptFieldCommands(ScriptFieldRunContext& outer, int count, ScriptFieldRunContext& inner)
{
    ScriptFieldCommandCursor& shared = *outer.cursor;
    ARDYN_ASSERT(count <= shared.end - shared.next);
    ScriptFieldCommandCursor nested{shared.next, shared.next, shared.next + count, count};
    // Skipping the whole block here keeps the outer loop from running the nested commands again on
    // the outer object.
    shared.next += count;
    shared.left = int(shared.end - shared.next);
    RunScriptFieldCommands(nested, outer.transfer, inner);
    // The run left inner pointing at the local cursor, which dies with this function, so the
    // shared one is put back.
    inner.cursor = outer.cursor;
}

int GetScriptingObjectHeaderSize()
{
    static const int size = []
    {
        // The value is the only instance field of a boxed Int32 and starts right behind the
        // header, so its reported offset is the header size: 16 on a usual 64-bit runtime, the
        // same as the fallback of two pointers.
        MonoClassField* value = mono_class_get_field_from_name(mono_get_int32_class(), "m_value");
        return value != nullptr ? int(mono_field_get_offset(value)) : int(2 * sizeof(void*));
    }();
    return size;
}

char* GetScriptFieldAddress(const ScriptFieldCommand& command, const ScriptFieldRunContext& context)
{
    if (context.base == nullptr)
        return nullptr;
    // With a 16-byte header, a field reported at 24 lies 24 bytes into a managed object but 8
    // bytes into raw struct memory.
    const int offset =
        context.baseKind == 0 ? command.offset - GetScriptingObjectHeaderSize() : command.offset;
    return static_cast<char*>(context.base) + offset;
}

void StoreScriptingReference(void* address, MonoObject* value)
{
    // The barrier tells the garbage collector about the new reference; after a plain store a
    // generational collection could miss it and free an object still in use.
    mono_gc_wbarrier_generic_store(address, value);
}

MonoObject* InstanceIDToScriptingObject(int instanceID, bool loadingThread, MonoClass* fieldClass,
                                        const char* fieldName)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = nullptr;
    if (!loadingThread)
    {
        object = DereferencePPtr(instanceID);
    }
    else
    {
        object = FindObjectForInstanceIDLocked(instanceID);
        // Only an object that is not loaded yet is read from its file.
        if (object == nullptr)
            object = GetPersistentManager().ReadObjectThreaded(instanceID);
    }
    MonoObject* wrapper = ObjectToScriptingObject(object);
    // A null fieldClass switches the type check off and returns whatever wrapper was found.
    if (wrapper == nullptr || fieldClass == nullptr)
        return wrapper;
    MonoClass* actual = mono_object_get_class(wrapper);
    // The field's class comes first: an object of a derived class fits the field, one of a base
    // class does not.
    if (mono_class_is_assignable_from(fieldClass, actual))
        return wrapper;
    WarningStringMsg("The reference field '%s' of type %s names object %d '%s', a %s: it reads as null",
                     fieldName != nullptr ? fieldName : "", mono_class_get_name(fieldClass), instanceID,
                     object->GetName(), mono_class_get_name(actual));
    return nullptr;
}

// A struct resolves to its place inside the owner, so its commands work directly on the owner's
// memory. A class resolves to a separate object, fetched from the field or created for it.
ScriptFieldRunContext ResolveNestedScriptValue(const ScriptFieldCommand& command,
                                               ScriptFieldRunContext& context)
{
    ScriptFieldRunContext nested{1, nullptr, nullptr, context.cursor, context.transfer};
    if (context.base != nullptr)
    {
        if (command.typeCode == MONO_TYPE_VALUETYPE)
        {
            nested.baseKind = 0;
            nested.base = GetScriptFieldAddress(command, context);
            // Raw memory has no header naming its class, so the class travels in the context.
            nested.valueClass = command.klass;
        }
        else
        {
            // The flag tells the helper whether the owner is raw struct memory or a managed
            // object.
            nested.base =
                GetOrCreateScriptingFieldObject(command.field, context.base, context.baseKind == 0, true);
        }
    }
    else if (command.typeCode == MONO_TYPE_CLASS)
    {
        // With no owner there is no field to store into, so the new object serves just this
        // context. A struct without an owner keeps a null base.
        nested.base = NewScriptingObject(command.klass);
    }
    return nested;
}
