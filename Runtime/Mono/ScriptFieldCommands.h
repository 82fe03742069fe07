#pragma once

// The serializable fields of a script class as flat command lists, one per
// transfer kind, built once per class from the runtime's reflection and kept
// with the class's script cache. A transfer of a script object walks the list
// of its kind and calls each command; a nested value's header is followed
// directly by the nested class's own commands.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Serialize/TransferFlags.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;
class CommonScriptingClasses;
struct MonoScriptCache;
struct ScriptFieldCommand;
struct ScriptFieldRunContext;
struct ScriptArrayHolder;

enum ScriptFieldTransferKind : uint8_t
{
    kScriptFieldRead = 1,
    kScriptFieldWrite = 3,
    kScriptFieldTypeTree = 6,
    kScriptFieldRemap = 7
};

struct ScriptFieldCommandKey
{
    uint8_t kind;
    // Leaves out every command that cannot reach an object reference.
    uint8_t referencesOnly;
};

// The plain values a field command moves; arrays use the same list for their
// elements.
enum ScriptValueKind : uint8_t
{
    kScriptValueNone = 0,
    kScriptValueByte,
    kScriptValueInt32,
    kScriptValueFloat,
    kScriptValueDouble,
    kScriptValueString,
    kScriptValueVector2,
    kScriptValueVector3,
    kScriptValueVector4,
    kScriptValueRect,
    kScriptValueQuaternion,
    kScriptValueMatrix4x4,
    kScriptValueBounds,
    kScriptValueColor,
    kScriptValueColor32,
    kScriptValueLayerMask,
    kScriptValueObjectReference
};

typedef void (*ScriptFieldCommandFunction)(const ScriptFieldCommand& command, ScriptFieldRunContext& context);
typedef void (*ScriptArrayElementFunction)(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                                           ScriptArrayHolder& holder);

// A command's argument block. Members a command does not use stay zero.
struct ScriptFieldCommand
{
    ScriptFieldCommandFunction function = nullptr;
    MonoClassField* field = nullptr;
    const char* name = nullptr;
    // The name and class of the field's type.
    const char* className = nullptr;
    MonoClass* klass = nullptr;
    int typeCode = 0;
    // As the runtime reports it: counted from the start of a managed object.
    int offset = 0;
    TransferMetaFlags metaFlags = 0;
    // The field's class, or the element class of an array command.
    MonoClass* valueClass = nullptr;
    int valueTypeCode = 0;
    ScriptValueKind valueKind = kScriptValueNone;
    // Arrays of nested classes.
    const char* elementClassName = nullptr;
    ScriptArrayElementFunction elementCommand = nullptr;
    // Nested-class headers and arrays of nested classes: how many of the
    // commands behind this one belong to it.
    int commandCount = 0;
    // List fields: the list's backing array and its count.
    MonoClassField* listItemsField = nullptr;
    int listSizeOffset = 0;
    // Serialization callbacks.
    MonoMethod* callbackMethod = nullptr;
    bool callbackBefore = false;
    bool callbackAfter = false;
};

struct ScriptFieldCommandList
{
    ScriptFieldCommandList() : commands(kMemDynamicArrayId) {}
    dynamic_array<ScriptFieldCommand> commands;
    // A field was dropped because of the nesting depth.
    bool depthLimitReached = false;
};

struct ScriptFieldCommandCursor
{
    const ScriptFieldCommand* first;
    const ScriptFieldCommand* next;
    const ScriptFieldCommand* end;
    int left;
};

struct ScriptFieldRunContext
{
    // 1: base is a managed object; 0: base is the raw memory of a struct
    // stored inside another value.
    uint8_t baseKind;
    void* base;
    // The struct's class when base is raw memory.
    MonoClass* valueClass;
    ScriptFieldCommandCursor* cursor;
    // The transfer record of the running kind.
    void* transfer;
};

// What the class walk knows of one field.
struct ScriptFieldInfo
{
    MonoClassField* field;
    MonoClass* fieldClass;
    MonoType* type;
    int typeCode;
    uint32_t attributes;
    const char* name;
    ScriptFieldCommandKey key;
    TransferMetaFlags metaFlags;
    int depth;
    const CommonScriptingClasses* common;
    // The class that declares the field.
    MonoClass* declaringClass;
};

// Nested classes and array elements deeper than this keep only plain values.
enum
{
    kScriptFieldMaxDepth = 8
};

// The four transfer entry points of a script object's fields; scriptCache
// may be null (a temporary list is built then).
void TransferScriptFields(BinaryReadTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache);
void TransferScriptFields(BinaryWriteTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache);
void TransferScriptFields(ReferenceRemapTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache);
void TransferScriptFields(TypeTreeTransfer& transfer, MonoObject* instance, MonoClass* klass,
                          MonoScriptCache* scriptCache);

// The cached list of the record's class for the key, building the cache on
// first use; null for a null record or a key not in the cache.
const ScriptFieldCommandList* GetScriptClassCommands(MonoScriptCache* scriptCache, ScriptFieldCommandKey key);
// Frees a cache made by GetScriptClassCommands (the script cache's end).
void FreeScriptClassCommandCache(void* cache);

// Appends the commands of the class's serializable fields (base classes
// first) to output.
void BuildScriptFieldCommands(MonoClass* klass, const CommonScriptingClasses& common, int depth,
                              ScriptFieldCommandKey key, ScriptFieldCommandList& output, bool baseWalk);
void AddScriptFieldCommand(ScriptFieldInfo& info, ScriptFieldCommandList& output);
void AddNestedScriptFieldCommands(ScriptFieldInfo& info, ScriptFieldCommandList& output);
void RunScriptFieldCommands(ScriptFieldCommandCursor& cursor, void* transfer, ScriptFieldRunContext& context);
// Runs the next `count` commands of the context's cursor on a new context.
void RunNestedScriptFieldCommands(ScriptFieldRunContext& outer, int count, ScriptFieldRunContext& inner);

// The address of the command's field in the context's base (null without a
// base). Offsets count the managed object header, which raw struct memory
// does not have.
char* GetScriptFieldAddress(const ScriptFieldCommand& command, const ScriptFieldRunContext& context);
// The size of the managed object header, measured from the runtime once.
int GetScriptingObjectHeaderSize();
// Stores a managed reference into a field's memory.
void StoreScriptingReference(void* address, MonoObject* value);
// The managed wrapper of an instance ID (0: null) for the reference field of
// the class fieldClass; with loadingThread the object is found under the
// object-table lock or read without activation. Damaged data can name an
// object of another class: that reads as null, with a warning naming the
// field, because scripts trust a field's type.
MonoObject* InstanceIDToScriptingObject(int instanceID, bool loadingThread, MonoClass* fieldClass,
                                        const char* fieldName);
// The context of the nested value the header command describes.
ScriptFieldRunContext ResolveNestedScriptValue(const ScriptFieldCommand& command, ScriptFieldRunContext& context);

// The common scripting classes of the scripting manager, or null without one.
const CommonScriptingClasses* GetScriptFieldCommonClasses();
