// The commands of single script fields in the four transfer kinds: plain
// values, strings, object references, nested-class headers and the
// serialization callbacks.

#include <mono/metadata/object.h>

#include <cstring>
#include <string>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Mono/ScriptFieldKindCommands.h"
#include "Runtime/Mono/ScriptFieldRules.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
enum : TransferMetaFlags
{
    kMetaVectorValue = 0x200000,
    kMetaBitFieldBits = 0x400001
};

// A value made of consecutive floats: component i lies 4 * i bytes into it, which
// DescribeScriptValue relies on when it gives each leaf an address. count tells how many of the
// four names are set; the rest are null.
struct FloatStructShape
{
    const char* typeName;
    int version;
    TransferMetaFlags extraFlags;
    const char* components[4];
    int count;
};

// Null means the kind is not a flat run of floats, and DescribeScriptValue then turns to its
// switch. Bounds and the matrix consist of floats too, but bounds nests two vectors and the matrix
// is not in memory order. The shapes are static, so the returned pointer stays valid.
const FloatStructShape* GetFloatStructShape(ScriptValueKind kind)
{
    static const FloatStructShape vector2{"Vector2f", 1, kMetaVectorValue, {"x", "y"}, 2};
    static const FloatStructShape vector3{"Vector3f", 1, kMetaVectorValue, {"x", "y", "z"}, 3};
    static const FloatStructShape vector4{"Vector4f", 1, kMetaVectorValue, {"x", "y", "z", "w"}, 4};
    static const FloatStructShape rect{"Rectf", 2, 0, {"x", "y", "width", "height"}, 4};
    static const FloatStructShape quaternion{"Quaternionf", 1, kMetaVectorValue, {"x", "y", "z", "w"}, 4};
    static const FloatStructShape color{"ColorRGBA", 1, 0, {"r", "g", "b", "a"}, 4};
    switch (kind)
    {
    case kScriptValueVector2: return &vector2;
    case kScriptValueVector3: return &vector3;
    case kScriptValueVector4: return &vector4;
    case kScriptValueRect: return &rect;
    case kScriptValueQuaternion: return &quaternion;
    case kScriptValueColor: return &color;
    default: return nullptr;
    }
}

// The size goes onto the node that BeginTransfer has just opened, so it has to be set before
// EndTransfer closes that node.
void Leaf(TypeTreeTransfer& transfer, const char* name, const char* typeName, int size,
          TransferMetaFlags metaFlags = 0, char* address = nullptr)
{
    transfer.BeginTransfer(name, typeName, address, metaFlags);
    transfer.GetCurrentNode()->m_ByteSize = size;
    transfer.EndTransfer();
}

void DescribeVector3(TypeTreeTransfer& transfer, const char* name)
{
    transfer.BeginTransfer(name, "Vector3f", nullptr, 0);
    Leaf(transfer, "x", "float", 4);
    Leaf(transfer, "y", "float", 4);
    Leaf(transfer, "z", "float", 4);
    transfer.EndTransfer();
}

// The matrix is stored column by column and travels row by row.
int MatrixMemoryIndex(int travelIndex)
{
    // Travel index 6 is row 1, column 2, which lies at memory index 2 * 4 + 1 = 9, so 36 bytes
    // into the matrix.
    const int row = travelIndex / 4;
    const int column = travelIndex % 4;
    return column * 4 + row;
}

// The cast is unchecked: a command may only run with a context whose transfer has the type that
// the command's table was filled for.
template <class T>
T& CommandTransferOf(ScriptFieldRunContext& context)
{
    return *static_cast<T*>(context.transfer);
}

bool IsLoadingThreadTransfer(uint32_t flags)
{
    return (flags & kTransferLoadingThread) != 0;
}

MonoObject* ReadReferenceAt(const char* address)
{
    return address != nullptr ? *reinterpret_cast<MonoObject* const*>(address) : nullptr;
}

// Binary read.
void ReadValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    BinaryReadTransfer& transfer = CommandTransferOf<BinaryReadTransfer>(context);
    char* address = GetScriptFieldAddress(command, context);
    // Each case consumes the field's data even when the address is null, so that the next command
    // starts at the right position in the stream.
    switch (command.valueKind)
    {
    case kScriptValueString:
    {
        TempString text;
        transfer.Transfer(text, command.name);
        // After a read past the end the field keeps its earlier string instead of receiving an
        // incomplete one; the reference case below follows the same rule.
        if (address != nullptr && !transfer.GetReader().IsOutOfBounds())
            StoreScriptingReference(address, reinterpret_cast<MonoObject*>(
                                                 CreateScriptingStringWithLength(text.data(), text.size())));
        return;
    }
    case kScriptValueObjectReference:
    {
        uintptr_t word = 0;
        transfer.TransferPPtr(word);
        if (address != nullptr && !transfer.GetReader().IsOutOfBounds())
            StoreScriptingReference(address, InstanceIDToScriptingObject(PPtrWord::GetInstanceID(word),
                                                                         IsLoadingThreadTransfer(transfer.GetFlags()),
                                                                         command.klass, command.name));
        return;
    }
    default:
        ReadScriptPlainValue(transfer, command.valueKind, address);
        // A single byte is padded here and not in ReadScriptPlainValue, which leaves alignment to
        // its caller. WriteValueField and DescribeScriptValue align at the same point, and the
        // three have to agree.
        if (command.valueKind == kScriptValueByte)
            transfer.Align();
        return;
    }
}

// Binary write.
void WriteValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    BinaryWriteTransfer& transfer = CommandTransferOf<BinaryWriteTransfer>(context);
    const char* address = GetScriptFieldAddress(command, context);
    // The cases mirror ReadValueField in order and alignment; a change on one side alone would
    // shift everything that follows when the data is read back.
    switch (command.valueKind)
    {
    case kScriptValueString:
    {
        std::string text =
            ScriptingStringToStdString(reinterpret_cast<MonoString*>(ReadReferenceAt(address)));
        transfer.Transfer(text, command.name);
        return;
    }
    case kScriptValueObjectReference:
    {
        uintptr_t word = PPtrWord::FromInstanceID(GetInstanceIDFromScriptingObject(ReadReferenceAt(address)));
        transfer.TransferPPtr(word);
        return;
    }
    default:
        WriteScriptPlainValue(transfer, command.valueKind, address);
        if (command.valueKind == kScriptValueByte)
            transfer.Align();
        return;
    }
}

// Reference remap: only object references are in remap lists. The field is
// reassigned on every pass, so a reference to an object that is gone
// becomes null even without write-back.
void RemapValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    if (command.valueKind != kScriptValueObjectReference)
        return;
    ReferenceRemapTransfer& transfer = CommandTransferOf<ReferenceRemapTransfer>(context);
    char* address = GetScriptFieldAddress(command, context);
    // The flags are pushed before the functor runs because GetMetaFlags is handed to it. The pop
    // below uses the same test, which keeps pushes and pops balanced.
    if (command.metaFlags != 0)
        transfer.PushMetaFlag(command.metaFlags);
    int instanceID = GetInstanceIDFromScriptingObject(ReadReferenceAt(address));
    if (GenerateIDFunctor* functor = transfer.GetGenerateIDFunctor())
    {
        // The functor is called for the reference in either case, but its answer replaces the ID
        // only in a write-back pass; otherwise the old ID is resolved again below.
        const int result = functor->GenerateInstanceID(instanceID, transfer.GetMetaFlags());
        if (transfer.IsWriteBack())
            instanceID = result;
    }
    if (command.metaFlags != 0)
        transfer.PopMetaFlag();
    if (address != nullptr)
        StoreScriptingReference(address,
                                InstanceIDToScriptingObject(instanceID, IsLoadingThreadTransfer(transfer.GetFlags()),
                                                            command.klass, command.name));
}

void TypeTreeValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    // The field's address lets the tree's users (animation bindings) find
    // the value inside the instance.
    DescribeScriptValue(CommandTransferOf<TypeTreeTransfer>(context), command.name, command.valueKind, command.metaFlags,
                        command.klass, GetScriptFieldAddress(command, context));
}

// Nested-class headers.
template <class T>
void NestedHeader(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    ScriptFieldRunContext nested = ResolveNestedScriptValue(command, context);
    if constexpr (T::IsRemapPPtrTransfer())
    {
        ReferenceRemapTransfer& transfer = CommandTransferOf<ReferenceRemapTransfer>(context);
        // The flags stay pushed while the nested commands run, and come off only after the last of
        // them.
        if (command.metaFlags != 0)
            transfer.PushMetaFlag(command.metaFlags);
        RunNestedScriptFieldCommands(context, command.commandCount, nested);
        if (command.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else if constexpr (T::IsTypeTreeTransfer())
    {
        TypeTreeTransfer& transfer = CommandTransferOf<TypeTreeTransfer>(context);
        // The nested commands run while this node is open, so the nodes they make become its
        // children. In a binary transfer the header itself reads and writes nothing and just runs
        // the nested commands.
        transfer.BeginTransfer(command.name, command.className, nullptr, command.metaFlags);
        RunNestedScriptFieldCommands(context, command.commandCount, nested);
        transfer.EndTransfer();
    }
    else
    {
        RunNestedScriptFieldCommands(context, command.commandCount, nested);
    }
}

// A write announces the values it is about to store, a read reports the
// values it stored; a remap pass does both around its references.
template <class T>
void SerializationCallback(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    // In a remap the before callback runs on each pass, the after callback only on a write-back
    // pass, where new IDs are taken over. A transfer that is neither reading, writing nor
    // remapping leaves this false and calls no script code.
    bool run = false;
    if constexpr (T::IsReading())
        run = command.callbackAfter;
    else if constexpr (T::IsWriting())
        run = command.callbackBefore;
    else if constexpr (T::IsRemapPPtrTransfer())
        run = command.callbackBefore || (command.callbackAfter && CommandTransferOf<ReferenceRemapTransfer>(context).IsWriteBack());
    if (run)
        InvokeSerializationCallback(command, context);
}
} // namespace

// Bytes taken in the stream, without alignment padding. Strings and kScriptValueNone give 0, so
// the loops over 4-byte words do nothing for them. An object reference counts as two 4-byte
// integers, matching m_FileID and m_PathID, whatever the size of a managed pointer.
int GetScriptValueStoredSize(ScriptValueKind kind)
{
    switch (kind)
    {
    case kScriptValueByte: return 1;
    case kScriptValueInt32:
    case kScriptValueFloat:
    case kScriptValueColor32:
    case kScriptValueLayerMask: return 4;
    case kScriptValueDouble:
    case kScriptValueVector2:
    case kScriptValueObjectReference: return 8;
    case kScriptValueVector3: return 12;
    case kScriptValueVector4:
    case kScriptValueRect:
    case kScriptValueQuaternion:
    case kScriptValueColor: return 16;
    case kScriptValueBounds: return 24;
    case kScriptValueMatrix4x4: return 64;
    default: return 0;
    }
}

void ReadScriptPlainValue(BinaryReadTransfer& transfer, ScriptValueKind kind, char* address)
{
    // Receives the bytes of a value that has no address, so that the stream moves on as usual. 64
    // bytes hold the largest kind, the matrix; a larger kind would need a larger buffer here and
    // in WriteScriptPlainValue.
    char scratch[64];
    char* destination = address != nullptr ? address : scratch;
    BlockCachedReader& reader = transfer.GetReader();
    switch (kind)
    {
    case kScriptValueByte: reader.Read8(destination); return;
    case kScriptValueDouble: reader.Read64(destination); return;
    case kScriptValueMatrix4x4:
        for (int i = 0; i < 16; ++i)
            reader.Read32(destination + 4 * MatrixMemoryIndex(i));
        return;
    default:
        // The remaining kinds are runs of 4-byte words: a Vector3 has size 12 and takes three
        // reads.
        for (int i = 0; i < GetScriptValueStoredSize(kind) / 4; ++i)
            reader.Read32(destination + 4 * i);
        return;
    }
}

void WriteScriptPlainValue(BinaryWriteTransfer& transfer, ScriptValueKind kind, const char* address)
{
    // Source for a value without an address: it is written as zeros at full length, so the layout
    // stays the same.
    static const char zeros[64] = {};
    const char* source = address != nullptr ? address : zeros;
    BlockCachedWriter& writer = transfer.GetWriter();
    switch (kind)
    {
    case kScriptValueByte: writer.Write8(source); return;
    case kScriptValueDouble: writer.Write64(source); return;
    case kScriptValueMatrix4x4:
        // This must use the same index mapping as the read loop: the second word written comes
        // from memory index 4, the first row's second column.
        for (int i = 0; i < 16; ++i)
            writer.Write32(source + 4 * MatrixMemoryIndex(i));
        return;
    default:
        for (int i = 0; i < GetScriptValueStoredSize(kind) / 4; ++i)
            writer.Write32(source + 4 * i);
        return;
    }
}

// The nodes have to match what ReadValueField and WriteValueField move, so the three change
// together. The float shapes and the single-leaf numbers carry the address; the other kinds are
// described without one. A kind with no case, such as kScriptValueNone, adds no node.
void DescribeScriptValue(TypeTreeTransfer& transfer, const char* name, ScriptValueKind kind,
                         TransferMetaFlags metaFlags, MonoClass* klass, char* address)
{
    if (const FloatStructShape* shape = GetFloatStructShape(kind))
    {
        transfer.BeginTransfer(name, shape->typeName, address, metaFlags | shape->extraFlags);
        transfer.SetVersion(shape->version);
        // For a Vector3 at address p the leaves get p, p + 4 and p + 8; without an address they
        // all get null.
        for (int i = 0; i < shape->count; ++i)
            Leaf(transfer, shape->components[i], "float", 4, 0, address != nullptr ? address + 4 * i : nullptr);
        transfer.EndTransfer();
        return;
    }
    switch (kind)
    {
    case kScriptValueByte:
        Leaf(transfer, name, "UInt8", 1, metaFlags, address);
        transfer.Align();
        return;
    case kScriptValueInt32: Leaf(transfer, name, "int", 4, metaFlags, address); return;
    case kScriptValueFloat: Leaf(transfer, name, "float", 4, metaFlags, address); return;
    case kScriptValueDouble: Leaf(transfer, name, "double", 8, metaFlags, address); return;
    case kScriptValueString:
        // A string is described as an array of one-byte characters followed by alignment, with one
        // data leaf for all of them. It gets no address, since the field holds a reference to a
        // string object and not the characters.
        transfer.BeginTransfer(name, "string", nullptr, metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, kMetaHideInEditor);
        Leaf(transfer, "data", "char", 1);
        transfer.EndArrayTransfer();
        transfer.Align();
        transfer.EndTransfer();
        return;
    case kScriptValueMatrix4x4:
    {
        transfer.BeginTransfer(name, "Matrix4x4f", nullptr, metaFlags);
        for (int i = 0; i < 16; ++i)
        {
            // The name gives row, then column, in travel order: i = 6 yields e12. Both digits stay
            // between 0 and 3, so one character each is enough.
            const char element[4] = {'e', char('0' + i / 4), char('0' + i % 4), 0};
            Leaf(transfer, element, "float", 4);
        }
        transfer.EndTransfer();
        return;
    }
    case kScriptValueBounds:
        transfer.BeginTransfer(name, "AABB", nullptr, metaFlags);
        DescribeVector3(transfer, "m_Center");
        DescribeVector3(transfer, "m_Extent");
        transfer.EndTransfer();
        return;
    case kScriptValueColor32:
        transfer.BeginTransfer(name, "ColorRGBA", nullptr, metaFlags);
        // The float color uses the same type name with version 1 and four leaves; the version and
        // the single 4-byte leaf tell the two apart.
        transfer.SetVersion(2);
        Leaf(transfer, "rgba", "unsigned int", 4);
        transfer.EndTransfer();
        return;
    case kScriptValueLayerMask:
        transfer.BeginTransfer(name, "BitField", nullptr, metaFlags);
        transfer.SetVersion(2);
        Leaf(transfer, "m_Bits", "unsigned int", 4, kMetaBitFieldBits);
        transfer.EndTransfer();
        return;
    case kScriptValueObjectReference:
        transfer.BeginTransfer(name, MakeScriptPPtrTypeName(klass).c_str(), nullptr, metaFlags);
        Leaf(transfer, "m_FileID", "int", 4);
        Leaf(transfer, "m_PathID", "int", 4);
        transfer.EndTransfer();
        return;
    default: return;
    }
}

// The base is handed to Mono as the object the method is called on, so a null base, or one whose
// baseKind is not 1, ends the call quietly.
void InvokeSerializationCallback(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    if (context.baseKind != 1 || context.base == nullptr || command.callbackMethod == nullptr)
        return;
    MonoObject* exception = nullptr;
    // Because of the last argument, Mono hands back an exception thrown by the script. It is
    // logged, and the transfer goes on.
    mono_runtime_invoke(command.callbackMethod, context.base, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, nullptr);
}

// Sets the value, nested-header and callback entries; GetScriptFieldKindCommands calls
// FillScriptArrayCommands on the same table afterwards. One function serves all value kinds of a
// transfer, because the kind is read from the command when it runs.
template <class T>
void FillScriptFieldValueCommands(ScriptFieldKindCommands& commands)
{
    ScriptFieldCommandFunction value = nullptr;
    if constexpr (T::IsReading())
        value = &ReadValueField;
    else if constexpr (T::IsWriting())
        value = &WriteValueField;
    else if constexpr (T::IsRemapPPtrTransfer())
        value = &RemapValueField;
    else
        value = &TypeTreeValueField;
    for (ScriptFieldCommandFunction& entry : commands.value)
        entry = value;
    // This has to follow the loop, which fills this slot as well.
    commands.value[kScriptValueNone] = nullptr;
    commands.nestedHeader = &NestedHeader<T>;
    commands.serializationCallback = &SerializationCallback<T>;
}

// The template's body is in this source file, so these instantiations are what other translation
// units can link against. A further transfer type needs its own line here.
template void FillScriptFieldValueCommands<BinaryReadTransfer>(ScriptFieldKindCommands&);
template void FillScriptFieldValueCommands<BinaryWriteTransfer>(ScriptFieldKindCommands&);
template void FillScriptFieldValueCommands<ReferenceRemapTransfer>(ScriptFieldKindCommands&);
template void FillScriptFieldValueCommands<TypeTreeTransfer>(ScriptFieldKindCommands&);

// The tables are built on the first call and last until the program ends, so the returned pointers
// may be kept; C++ guards a local static against concurrent first calls. An unknown kind gives
// null, which AddSerializationCallbackCommand tests for.
const ScriptFieldKindCommands* GetScriptFieldKindCommands(uint8_t kind)
{
    static const struct Tables
    {
        ScriptFieldKindCommands read{}, write{}, typeTree{}, remap{};
        Tables()
        {
            FillScriptFieldValueCommands<BinaryReadTransfer>(read);
            FillScriptArrayCommands<BinaryReadTransfer>(read);
            FillScriptFieldValueCommands<BinaryWriteTransfer>(write);
            FillScriptArrayCommands<BinaryWriteTransfer>(write);
            FillScriptFieldValueCommands<TypeTreeTransfer>(typeTree);
            FillScriptArrayCommands<TypeTreeTransfer>(typeTree);
            FillScriptFieldValueCommands<ReferenceRemapTransfer>(remap);
            FillScriptArrayCommands<ReferenceRemapTransfer>(remap);
        }
    } tables;
    switch (kind)
    {
    case kScriptFieldRead: return &tables.read;
    case kScriptFieldWrite: return &tables.write;
    case kScriptFieldTypeTree: return &tables.typeTree;
    case kScriptFieldRemap: return &tables.remap;
    default: return nullptr;
    }
}
