/*
 * Moves array and list fields of script objects through the binary read, binary write, reference
 * remap and type tree transfers. AddScriptArrayFieldCommand turns a field into a command once;
 * when the command runs, ArrayField opens a ScriptArrayView on the field, takes out a holder
 * (array and count), lets the element command work on it, and stores it back if the transfer
 * changes objects. A count of -1 in the holder means no array, or a read that was refused. Nested
 * classes share the run's command cursor, which must be moved past their commands whatever happens
 * to the data.
 */
#include "Runtime/Mono/ScriptArrayFields.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptFieldKindCommands.h"
#include "Runtime/Mono/ScriptFieldRules.h"
#include "Runtime/Mono/ScriptNativeValueFields.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{

// The context carries the transfer as an untyped pointer, and this cast is unchecked: T must be
// the transfer whose command table the running function was put in by FillScriptArrayCommands.
template <class T> T& TransferOf(ScriptFieldRunContext& context)
{
    return *static_cast<T*>(context.transfer);
}

MonoObject* ReadReference(const char* address)
{
    return address != nullptr ? *reinterpret_cast<MonoObject* const*>(address) : nullptr;
}

// The size of one slot in the array: the unboxed size for value types, a pointer for references.
// Mono wants the array's class here, not the element's.
int ElementSize(MonoArray* array)
{
    return mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
}

char* ElementAddress(MonoArray* array, int index)
{
    const int size = ElementSize(array);
    return mono_array_addr_with_size(array, size, index);
}

void CollectInstanceIDs(const ScriptArrayHolder& holder, dynamic_array<int>& ids)
{
    // A holder without an array has count -1, which becomes an empty list here instead of a huge
    // size_t.
    ids.resize(holder.count > 0 ? size_t(holder.count) : 0);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = GetInstanceIDFromScriptingObject(GetScriptingArrayElement(holder.array, int(i)));
}

// The counterpart of CollectInstanceIDs. If the holder already has an array and the same count,
// its slots are overwritten in place; otherwise a new array replaces it in the holder.
void ArrayFromInstanceIDs(ScriptArrayHolder& holder, const dynamic_array<int>& ids, MonoClass* elementClass,
                          bool loadingThread, const char* fieldName)
{
    ResizeScriptArray(holder, elementClass, int(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        SetScriptingArrayElement(holder.array, int(i),
                                InstanceIDToScriptingObject(ids[i], loadingThread, elementClass, fieldName));
}

// Binary read of plain, string and reference elements. A count the
// remaining bytes cannot hold is refused by the reader (with its message)
// before anything is allocated, and the field keeps what it had.
void ReadElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                  ScriptArrayHolder& holder)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    BlockCachedReader& reader = transfer.GetReader();
    uint32_t count = 0;
    reader.Read32(&count);
    const ScriptValueKind kind = command.valueKind;
    // Strings vary in length, so 4 bytes serves as the least one can take: a count of 100 needs at
    // least 400 bytes left in the stream.
    const size_t storedSize = kind == kScriptValueString ? 4 : size_t(GetScriptValueStoredSize(kind));
    // The second test keeps the casts to int below valid: 0x80000000 would turn into a negative
    // count.
    if (!reader.CheckElementCount(count, storedSize) || count > 0x7fffffff)
    {
        // Tells ArrayField to skip the write-back, which is how the field keeps its old value.
        holder.count = -1;
        return;
    }
    const bool loadingThread = (transfer.GetFlags() & kTransferLoadingThread) != 0;
    if (kind == kScriptValueObjectReference)
    {
        // The whole list of IDs is taken from the stream before the first one is turned into an
        // object.
        dynamic_array<int> ids(size_t(count), kMemTempAllocId);
        for (int& id : ids)
        {
            uintptr_t word = 0;
            transfer.TransferPPtr(word);
            id = PPtrWord::GetInstanceID(word);
        }
        ArrayFromInstanceIDs(holder, ids, command.valueClass, loadingThread, command.name);
        return;
    }
    ResizeScriptArray(holder, command.valueClass, int(count));
    if (kind == kScriptValueString)
    {
        for (int i = 0; i < holder.count; ++i)
        {
            TempString text;
            transfer.Transfer(text, "data");
            SetScriptingArrayElement(
                holder.array, i,
                reinterpret_cast<MonoObject*>(CreateScriptingStringWithLength(text.data(), text.size())));
        }
        return;
    }
    // An empty array has no element 0 whose address could be taken, so it leaves before the bulk
    // read. Bytes still align, because WriteElements aligns after a count of 0 too.
    if (holder.count == 0)
    {
        if (kind == kScriptValueByte)
            transfer.Align();
        return;
    }
    const int elementSize = ElementSize(holder.array);
    // When a slot is as large as the stored value, the array is filled by one read: with both
    // sizes 4, ten elements are 40 bytes. Matrices go one at a time even if the sizes agree, as do
    // kinds whose sizes differ.
    if (kind != kScriptValueMatrix4x4 && elementSize == int(storedSize))
    {
        reader.ReadBytes(mono_array_addr_with_size(holder.array, elementSize, 0), size_t(count) * storedSize);
    }
    else
    {
        for (int i = 0; i < holder.count; ++i)
            ReadScriptPlainValue(transfer, kind, mono_array_addr_with_size(holder.array, elementSize, i));
    }
    if (kind == kScriptValueByte)
        transfer.Align();
}

void WriteElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                   ScriptArrayHolder& holder)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    // A null array is written as count 0, so reading it back yields an empty array, not null.
    const int32_t count = holder.array != nullptr && holder.count > 0 ? holder.count : 0;
    transfer.GetWriter().Write32(&count);
    const ScriptValueKind kind = command.valueKind;
    for (int i = 0; i < count; ++i)
    {
        if (kind == kScriptValueString)
        {
            std::string text = ScriptingStringToStdString(
                reinterpret_cast<MonoString*>(GetScriptingArrayElement(holder.array, i)));
            transfer.Transfer(text, "data");
        }
        else if (kind == kScriptValueObjectReference)
        {
            uintptr_t word = PPtrWord::FromInstanceID(
                GetInstanceIDFromScriptingObject(GetScriptingArrayElement(holder.array, i)));
            transfer.TransferPPtr(word);
        }
        else
        {
            // The bulk path in ReadElements relies on these values lying packed, each in its
            // stored size; a change to what is written here must be matched there.
            WriteScriptPlainValue(transfer, kind, ElementAddress(holder.array, i));
        }
    }
    // Has to agree with ReadElements and DescribeElements, or the fields after a byte array are
    // read from the wrong place.
    if (kind == kScriptValueByte)
        transfer.Align();
}

// Only reference arrays are in remap lists.
void RemapElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                   ScriptArrayHolder& holder)
{
    // FillScriptArrayCommands enters this function for the plain kinds as well, so the kind is
    // tested here; the holder is then left as it came.
    if (command.valueKind != kScriptValueObjectReference)
        return;
    ReferenceRemapTransfer& transfer = TransferOf<ReferenceRemapTransfer>(context);
    dynamic_array<int> ids(kMemTempAllocId);
    CollectInstanceIDs(holder, ids);
    // The field's flags are pushed so that GetMetaFlags includes them when the functor is called;
    // the pop below must keep the same condition.
    if (command.metaFlags != 0)
        transfer.PushMetaFlag(command.metaFlags);
    if (GenerateIDFunctor* functor = transfer.GetGenerateIDFunctor())
    {
        for (int& id : ids)
        {
            // The functor sees each ID even when nothing is written back, so a transfer can use it
            // just to visit references. Its answer is kept only in write-back mode.
            const int result = functor->GenerateInstanceID(id, transfer.GetMetaFlags());
            if (transfer.IsWriteBack())
                id = result;
        }
    }
    if (command.metaFlags != 0)
        transfer.PopMetaFlag();
    ArrayFromInstanceIDs(holder, ids, command.valueClass, (transfer.GetFlags() & kTransferLoadingThread) != 0,
                         command.name);
}

void DescribeElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                      ScriptArrayHolder& holder)
{
    TypeTreeTransfer& transfer = TransferOf<TypeTreeTransfer>(context);
    transfer.BeginTransfer(command.name, "vector", nullptr, command.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    // Bytes are described by hand as a one-byte UInt8 node; the other kinds go through
    // DescribeScriptValue.
    if (command.valueKind == kScriptValueByte)
    {
        transfer.BeginTransfer("data", "UInt8", nullptr, 0);
        transfer.GetCurrentNode()->m_ByteSize = 1;
        transfer.EndTransfer();
    }
    else
    {
        DescribeScriptValue(transfer, "data", command.valueKind, 0, command.valueClass);
    }
    transfer.EndArrayTransfer();
    if (command.valueKind == kScriptValueByte)
        transfer.Align();
    transfer.EndTransfer();
}

// Arrays of nested classes: the element class's commands follow the array
// command; each element runs them.
template <class T>
void NestedElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                    ScriptArrayHolder& holder)
{
    // The shared cursor is moved past the element class's commands before any data is touched, so
    // the early returns below, and arrays with no elements, leave it at the next field. With next
    // at command 5, a commandCount of 3 and the end at 10, the elements run 5 to 7, next becomes 8
    // and left becomes 2.
    ScriptFieldCommandCursor& shared = *context.cursor;
    const ScriptFieldCommand* first = shared.next;
    const ScriptFieldCommand* last = first + command.commandCount;
    shared.next = last;
    shared.left = int(shared.end - shared.next);
    auto runElement = [&](ScriptFieldRunContext element)
    {
        // Each element gets a fresh cursor, since running the commands uses it up and the next
        // element must start again from the first.
        ScriptFieldCommandCursor cursor{first, first, last, command.commandCount};
        RunScriptFieldCommands(cursor, context.transfer, element);
    };

    if constexpr (T::IsTypeTreeTransfer())
    {
        TypeTreeTransfer& transfer = TransferOf<TypeTreeTransfer>(context);
        transfer.BeginTransfer(command.name, command.elementClassName, nullptr, command.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
        // One element describes them all; type-tree commands read no values.
        const bool isStruct = mono_class_is_valuetype(command.valueClass);
        runElement(ScriptFieldRunContext{uint8_t(isStruct ? 0 : 1), nullptr,
                                         isStruct ? command.valueClass : nullptr, nullptr, context.transfer});
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        return;
    }
    else
    {
        if constexpr (T::IsReading())
        {
            BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
            uint32_t count = 0;
            transfer.GetReader().Read32(&count);
            // The element's stored size is not known here, so the check asks for one byte each. A
            // refused count leaves the field alone, as in ReadElements.
            if (!transfer.GetReader().CheckElementCount(count, 1) || count > 0x7fffffff)
            {
                holder.count = -1;
                return;
            }
            ResizeScriptArray(holder, command.valueClass, int(count));
        }
        else if constexpr (T::IsWriting())
        {
            const int32_t count = holder.count > 0 ? holder.count : 0;
            TransferOf<BinaryWriteTransfer>(context).GetWriter().Write32(&count);
        }
        else if constexpr (T::IsRemapPPtrTransfer())
        {
            if (command.metaFlags != 0)
                TransferOf<ReferenceRemapTransfer>(context).PushMetaFlag(command.metaFlags);
        }
        // A count of -1 runs no element, which matches the 0 written above. While reading, an
        // array that already had the right count keeps its element objects, and their fields are
        // read over.
        for (int i = 0; i < holder.count; ++i)
            runElement(GetScriptArrayElementContext(holder, command.valueClass, i, context));
        if constexpr (T::IsRemapPPtrTransfer())
        {
            if (command.metaFlags != 0)
                TransferOf<ReferenceRemapTransfer>(context).PopMetaFlag();
        }
    }
}

// The array command of each kind: the view, the holder, the element
// command, the write-back.
template <class T> void ArrayField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    ScriptArrayView view;
    view.Init(command, context);
    ScriptArrayHolder holder{nullptr, -1};
    const bool hasBase = context.base != nullptr;
    if (hasBase)
        holder = view.Get();
    if constexpr (T::IsRemapPPtrTransfer())
    {
        // A null array is treated as an empty one, so a remap that writes back turns a null field
        // into an empty array.
        if (holder.array == nullptr)
            holder = {mono_array_new(mono_domain_get(), command.valueClass, 0), 0};
    }
    // Called even without an object: the type tree has to be described, and the stream and the
    // command cursor have to pass this field in any case.
    command.elementCommand(command, context, holder);
    if (!hasBase || holder.count == -1)
        return;
    if constexpr (T::IsReading())
        view.Set(holder);
    else if constexpr (T::IsRemapPPtrTransfer())
    {
        if (TransferOf<ReferenceRemapTransfer>(context).IsWriteBack())
            view.Set(holder);
    }
}
} // namespace

// Sets up where the array reference lives. For an array field that is the owner itself; for a list
// it is the list object, with the owner kept so that Set can store the list into it.
void ScriptArrayView::Init(const ScriptFieldCommand& fieldCommand, const ScriptFieldRunContext& context)
{
    command = &fieldCommand;
    owner = context;
    elementClass = fieldCommand.valueClass;
    isArray = fieldCommand.listItemsField == nullptr;
    list = nullptr;
    if (isArray)
    {
        container = context;
        holderOffset = fieldCommand.offset;
        return;
    }
    // A null list field gets a new constructed list, stored only when the
    // view is written back.
    if (context.base != nullptr)
        list =
            GetOrCreateScriptingFieldObject(fieldCommand.field, context.base, context.baseKind == 0, false);
    // A list is a reference object, hence base kind 1, whatever kind its owner is.
    container = ScriptFieldRunContext{1, list, nullptr, context.cursor, context.transfer};
    holderOffset = int(mono_field_get_offset(fieldCommand.listItemsField));
}

// Gives count -1 when there is no object or the array reference is null; callers tell that apart
// from an empty array, whose count is 0.
ScriptArrayHolder ScriptArrayView::Get() const
{
    if (container.base == nullptr)
        return {nullptr, -1};
    // Mono's field offsets count from the start of a boxed object, header included, while base
    // kind 0 points straight at the struct's data. With a 16-byte header, offset 24 is byte 8 of
    // the struct.
    const int offset = container.baseKind == 0 ? holderOffset - GetScriptingObjectHeaderSize() : holderOffset;
    MonoArray* array =
        reinterpret_cast<MonoArray*>(ReadReference(static_cast<char*>(container.base) + offset));
    if (array == nullptr)
        return {nullptr, -1};
    if (isArray)
        return {array, int(mono_array_length(array))};
    // The list's own count is used because its backing array may be longer: three items can sit in
    // an array of four. No header is subtracted, as the container of a list is an object.
    const int size =
        *reinterpret_cast<const int32_t*>(static_cast<char*>(container.base) + command->listSizeOffset);
    return {array, size};
}

void ScriptArrayView::Set(const ScriptArrayHolder& holder) const
{
    if (container.base == nullptr)
        return;
    const int offset = container.baseKind == 0 ? holderOffset - GetScriptingObjectHeaderSize() : holderOffset;
    StoreScriptingReference(static_cast<char*>(container.base) + offset,
                            reinterpret_cast<MonoObject*>(holder.array));
    if (isArray)
        return;
    *reinterpret_cast<int32_t*>(static_cast<char*>(container.base) + command->listSizeOffset) = holder.count;
    // Puts a list made by Init into its owner at last; a list that was there already is stored
    // over itself.
    if (char* ownerField = GetScriptFieldAddress(*command, owner))
        StoreScriptingReference(ownerField, list);
}

// Keeps the array when the count already matches, otherwise makes a new one of exactly count
// slots. Old elements are not carried over: going from 2 to 3 gives three null or zero slots,
// which the caller fills. A count of -1 matches no valid request, so it leads to a new array.
void ResizeScriptArray(ScriptArrayHolder& holder, MonoClass* elementClass, int count)
{
    if (holder.count == count && holder.array != nullptr)
        return;
    holder.array = mono_array_new(mono_domain_get(), elementClass, uintptr_t(count));
    holder.count = count;
}

// Builds the context in which one element's commands run. Structs are worked on inside the array's
// memory, so changes need no store; class elements are reached through their reference.
ScriptFieldRunContext GetScriptArrayElementContext(ScriptArrayHolder& holder, MonoClass* elementClass,
                                                   int index, const ScriptFieldRunContext& outer)
{
    char* address = ElementAddress(holder.array, index);
    if (mono_class_is_valuetype(elementClass))
        return ScriptFieldRunContext{0, address, elementClass, outer.cursor, outer.transfer};
    MonoObject* element = ReadReference(address);
    // A null element is replaced by a constructed object that stays in the array, while writing
    // and remapping too, so that its fields have something to work on. If creation fails, the
    // context has a null base.
    if (element == nullptr)
    {
        element = NewScriptingObject(elementClass);
        if (element == nullptr)
            return ScriptFieldRunContext{1, nullptr, nullptr, outer.cursor, outer.transfer};
        CallScriptingDefaultConstructor(element);
        SetScriptingArrayElement(holder.array, index, element);
    }
    return ScriptFieldRunContext{1, element, nullptr, outer.cursor, outer.transfer};
}

// Adds the command for one array or list field, or nothing when the elements cannot be stored. The
// tests run in order: plain values and strings, native value classes, engine object references,
// then nested serializable classes; the first match decides.
void AddScriptArrayFieldCommand(ScriptFieldInfo& info, ScriptFieldCommandList& output)
{
    const ScriptFieldKindCommands* kind = GetScriptFieldKindCommands(info.key.kind);
    const CommonScriptingClasses& common = *info.common;
    ScriptFieldCommand command;
    command.field = info.field;
    command.name = info.name;
    command.className = mono_class_get_name(info.fieldClass);
    command.klass = info.fieldClass;
    command.typeCode = info.typeCode;
    command.offset = int(mono_field_get_offset(info.field));

    MonoClass* elementClass = nullptr;
    if (IsScriptList(info.fieldClass))
    {
        // The list's backing array and count, by name: their offsets are the
        // runtime's own layout of the list class.
        MonoClassField* items = mono_class_get_field_from_name(info.fieldClass, "_items");
        MonoClassField* size = mono_class_get_field_from_name(info.fieldClass, "_size");
        // Both fields are needed, as the view reads and writes the array and the count together;
        // without either, the field is reported and left out.
        if (items == nullptr || size == nullptr)
        {
            ErrorStringMsg("The list field '%s' has no backing array the engine knows; it is not stored",
                           info.name);
            return;
        }
        // Setting this is what makes ScriptArrayView treat the field as a list; for plain arrays
        // it stays null.
        command.listItemsField = items;
        command.listSizeOffset = int(mono_field_get_offset(size));
        // The element class is taken from the type of the backing array: a List of int has an
        // int[] there, which gives int.
        elementClass = mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(items)));
    }
    else
    {
        elementClass = mono_class_get_element_class(info.fieldClass);
    }
    if (elementClass == nullptr)
        return;
    const int elementTypeCode = mono_type_get_type(mono_class_get_type(elementClass));
    command.valueClass = elementClass;
    command.valueTypeCode = elementTypeCode;

    const ScriptValueKind valueKind = GetScriptValueKind(elementTypeCode, elementClass, common, info.field);
    // Must come before the flags are copied into the command. It changes the caller's info as
    // well.
    if (elementTypeCode == MONO_TYPE_BOOLEAN)
        info.metaFlags |= 0x100;
    command.metaFlags = info.metaFlags;
    if (valueKind != kScriptValueNone)
    {
        // Values that hold no references have no place in a list made only for references.
        if (info.key.referencesOnly)
            return;
        command.valueKind = valueKind;
        command.elementCommand = kind->element[valueKind];
        command.function = kind->arrayField;
        output.commands.push_back(command);
        return;
    }

    if (IsNativeValueScriptClass(elementClass, common))
    {
        // Of these only styles refer to objects: the others have no remap command.
        const ScriptNativeValueType native = GetScriptNativeValueType(elementClass, common);
        ScriptArrayElementFunction element = GetScriptNativeValueElementCommand(info.key.kind, native);
        if (element == nullptr || (info.key.referencesOnly && native != kScriptNativeValueGUIStyle))
            return;
        command.elementCommand = element;
        command.function = kind->arrayField;
        output.commands.push_back(command);
        return;
    }
    if (IsEngineObjectScriptClass(elementTypeCode, elementClass, common))
    {
        command.valueKind = kScriptValueObjectReference;
        command.elementCommand = kind->element[kScriptValueObjectReference];
        command.function = kind->arrayField;
        output.commands.push_back(command);
        return;
    }
    // Other element types get no command and no message; the elements of int[][], for instance,
    // are arrays themselves.
    if (elementTypeCode != MONO_TYPE_VALUETYPE && elementTypeCode != MONO_TYPE_CLASS)
        return;

    // Arrays of nested classes.
    if (!IsSerializableScriptClass(elementClass))
        return;
    command.function = kind->arrayField;
    command.elementCommand = kind->nestedElements;
    command.elementClassName = mono_class_get_name(elementClass);
    // The command is not pushed here but handed over with the list. NestedElements depends on the
    // element class's commands coming directly after it, and on commandCount being their number.
    AppendNestedScriptFieldCommands(elementClass, info, command, output);
}

// Fills the array entries of one transfer's table. The same element function serves every value
// kind and picks its path from the command's valueKind; the entry for no kind is null.
template <class T> void FillScriptArrayCommands(ScriptFieldKindCommands& commands)
{
    ScriptArrayElementFunction element = nullptr;
    if constexpr (T::IsReading())
        element = &ReadElements;
    else if constexpr (T::IsWriting())
        element = &WriteElements;
    else if constexpr (T::IsRemapPPtrTransfer())
        element = &RemapElements;
    else
        element = &DescribeElements;
    for (ScriptArrayElementFunction& entry : commands.element)
        entry = element;
    commands.element[kScriptValueNone] = nullptr;
    commands.nestedElements = &NestedElements<T>;
    commands.arrayField = &ArrayField<T>;
}

// The template's body is visible only in this source file, so each transfer that others fill a
// table for has to be instantiated here.
template void FillScriptArrayCommands<BinaryReadTransfer>(ScriptFieldKindCommands&);
template void FillScriptArrayCommands<BinaryWriteTransfer>(ScriptFieldKindCommands&);
template void FillScriptArrayCommands<ReferenceRemapTransfer>(ScriptFieldKindCommands&);
template void FillScriptArrayCommands<TypeTreeTransfer>(ScriptFieldKindCommands&);
