/*
 * Transfers script fields and arrays whose managed objects wrap a native engine value: animation
 * curves, gradients, rect offsets and GUI styles. GetScriptNativeValueType turns a class into a
 * type, and two lookup functions turn that type and the transfer kind into a command, or null
 * where there is none. The binary commands copy through a temporary native value, remapping works
 * on the object's own style, and the type tree needs no object at all. Wherever an object is
 * involved, its native value is reached through m_Ptr, which may be missing.
 */
#include "Runtime/Mono/ScriptNativeValueFields.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptArrayFields.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
// A style names its font's and backgrounds' classes in its type tree.
#include "Runtime/Text/Font.h"

namespace
{
// Left undefined, so that a type without a mapping fails to compile. The mapped type must be the
// one the managed class keeps behind m_Ptr, because the commands cast that pointer without a
// check.
template <ScriptNativeValueType Type>
struct NativeValueOf;
template <>
struct NativeValueOf<kScriptNativeValueAnimationCurve>
{
    typedef AnimationCurve Type;
};
template <>
struct NativeValueOf<kScriptNativeValueGradient>
{
    typedef GradientNEW Type;
};
template <>
struct NativeValueOf<kScriptNativeValueRectOffset>
{
    typedef RectOffset Type;
};
template <>
struct NativeValueOf<kScriptNativeValueGUIStyle>
{
    typedef GUIStyle Type;
};

template <class T>
T& TransferOf(ScriptFieldRunContext& context)
{
    return *static_cast<T*>(context.transfer);
}

// The native value a managed object of the class holds in its "m_Ptr".
void* NativeValueOfObject(MonoObject* object)
{
    if (object == nullptr)
        return nullptr;
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), "m_Ptr");
    if (field == nullptr)
        return nullptr;
    // The native value still belongs to the managed object: callers copy from it or into it, and
    // must not delete it.
    void* pointer = nullptr;
    mono_field_get_value(object, field, &pointer);
    return pointer;
}

// A new managed object of the class, its native value made by its
// parameterless constructor.
MonoObject* NewDefaultObject(MonoClass* klass)
{
    MonoObject* object = NewScriptingObject(klass);
    if (object != nullptr)
        CallScriptingDefaultConstructor(object);
    return object;
}

MonoObject* FieldObject(const char* address)
{
    return address != nullptr ? *reinterpret_cast<MonoObject* const*>(address) : nullptr;
}

// Reads a temporary native value and copies it into the field's object,
// which a null field gets new.
template <ScriptNativeValueType Type>
void ReadNativeValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    typedef typename NativeValueOf<Type>::Type Native;
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    Native value;
    // The value is read before the address is looked at, since a field without an address must
    // still consume its bytes.
    transfer.Transfer(value, command.name, command.metaFlags);
    char* address = GetScriptFieldAddress(command, context);
    if (address == nullptr || transfer.GetReader().IsOutOfBounds())
        return;
    MonoObject* object = FieldObject(address);
    if (object == nullptr)
    {
        object = NewDefaultObject(command.klass);
        StoreScriptingReference(address, object);
    }
    // Copying into the existing native value leaves the managed object in place, so scripts that
    // hold a reference to it see the new contents.
    if (Native* native = static_cast<Native*>(NativeValueOfObject(object)))
        *native = value;
}

// Writes the field object's native value; a null field writes the value of
// a new default object, which the field does not keep.
template <ScriptNativeValueType Type>
void WriteNativeValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    typedef typename NativeValueOf<Type>::Type Native;
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    MonoObject* object = FieldObject(GetScriptFieldAddress(command, context));
    if (object == nullptr)
        object = NewDefaultObject(command.klass);
    // If there is no object or no native value, this default is written, so the field takes its
    // place in the stream in every case.
    Native value;
    if (const Native* native = static_cast<const Native*>(NativeValueOfObject(object)))
        value = *native;
    transfer.Transfer(value, command.name, command.metaFlags);
}

// The style's object references through the functor; a null field gets a
// new style, which it keeps. The style is remapped in place: the managed
// object holds the only copy, so a round trip through a temporary would
// store back the same thing.
GUIStyle* StyleToRemap(MonoObject*& object, MonoClass* klass, void* address)
{
    // object is a reference parameter, so the caller receives a newly made object through it.
    // RemapStyleElements depends on this: it passes a null address and puts the object into the
    // array itself.
    if (object == nullptr)
    {
        object = NewDefaultObject(klass);
        if (object == nullptr)
            return nullptr;
        if (address != nullptr)
            StoreScriptingReference(address, object);
    }
    return static_cast<GUIStyle*>(NativeValueOfObject(object));
}

void RemapStyleField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    ReferenceRemapTransfer& transfer = TransferOf<ReferenceRemapTransfer>(context);
    char* address = GetScriptFieldAddress(command, context);
    MonoObject* object = FieldObject(address);
    if (GUIStyle* style = StyleToRemap(object, command.klass, address))
        style->RemapReferences(transfer, command.metaFlags);
}

// The shape only, from a temporary value.
template <ScriptNativeValueType Type>
void DescribeNativeValueField(const ScriptFieldCommand& command, ScriptFieldRunContext& context)
{
    // The default value goes through the same kind of Transfer call as in the binary commands, so
    // the nodes depend on the native type and not on any instance.
    typename NativeValueOf<Type>::Type value;
    TransferOf<TypeTreeTransfer>(context).Transfer(value, command.name, command.metaFlags);
}

// Arrays: the count, then each element's native value. A count the
// remaining bytes cannot hold is refused before anything is made, and the
// field keeps what it had; elements that are null get new objects.
template <ScriptNativeValueType Type>
void ReadNativeValueElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                             ScriptArrayHolder& holder)
{
    typedef typename NativeValueOf<Type>::Type Native;
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    uint32_t count = 0;
    transfer.GetReader().Read32(&count);
    // The upper limit protects the conversion to int below, where a count of 0x80000000 would no
    // longer fit.
    if (!transfer.GetReader().CheckElementCount(count, 4) || count > 0x7fffffff)
    {
        // A count of -1 marks the read as failed for the caller.
        holder.count = -1;
        return;
    }
    ResizeScriptArray(holder, command.valueClass, int(count));
    for (int i = 0; i < holder.count; ++i)
    {
        // Made anew for each element, so nothing from the previous one can carry over.
        Native value;
        transfer.Transfer(value, "data");
        if (transfer.GetReader().IsOutOfBounds())
        {
            holder.count = -1;
            return;
        }
        MonoObject* element = GetScriptingArrayElement(holder.array, i);
        if (element == nullptr)
        {
            element = NewDefaultObject(command.valueClass);
            SetScriptingArrayElement(holder.array, i, element);
        }
        if (Native* native = static_cast<Native*>(NativeValueOfObject(element)))
            *native = value;
    }
}

template <ScriptNativeValueType Type>
void WriteNativeValueElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                              ScriptArrayHolder& holder)
{
    typedef typename NativeValueOf<Type>::Type Native;
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    // A null array or a negative count is written as an empty array: -1 becomes 0. The count is
    // written even then, because the read begins with it.
    const int32_t count = holder.array != nullptr && holder.count > 0 ? holder.count : 0;
    transfer.GetWriter().Write32(&count);
    for (int i = 0; i < count; ++i)
    {
        MonoObject* element = GetScriptingArrayElement(holder.array, i);
        // The new object only supplies default values; it is not put into the array, so writing
        // leaves the script's data unchanged.
        if (element == nullptr)
            element = NewDefaultObject(command.valueClass);
        Native value;
        if (const Native* native = static_cast<const Native*>(NativeValueOfObject(element)))
            value = *native;
        transfer.Transfer(value, "data");
    }
}

template <ScriptNativeValueType Type>
void DescribeNativeValueElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                                 ScriptArrayHolder&)
{
    TypeTreeTransfer& transfer = TransferOf<TypeTreeTransfer>(context);
    transfer.BeginTransfer(command.name, "vector", nullptr, command.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    // One data element describes them all; its name matches the one the binary commands pass for
    // each element.
    typename NativeValueOf<Type>::Type value;
    transfer.Transfer(value, "data");
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

// Every element's references, each as a single style field; null elements
// get new styles in their slots.
void RemapStyleElements(const ScriptFieldCommand& command, ScriptFieldRunContext& context,
                        ScriptArrayHolder& holder)
{
    ReferenceRemapTransfer& transfer = TransferOf<ReferenceRemapTransfer>(context);
    for (int i = 0; holder.array != nullptr && i < holder.count; ++i)
    {
        MonoObject* element = GetScriptingArrayElement(holder.array, i);
        // Noted before the call, because StyleToRemap replaces a null element with the new object.
        const bool wasNull = element == nullptr;
        GUIStyle* style = StyleToRemap(element, command.valueClass, nullptr);
        if (wasNull && element != nullptr)
            SetScriptingArrayElement(holder.array, i, element);
        if (style != nullptr)
            style->RemapReferences(transfer, command.metaFlags);
    }
}

// Of the four types only styles refer to objects, so only they have remap
// commands.
template <ScriptNativeValueType Type>
ScriptArrayElementFunction ElementCommandFor(uint8_t transferKind)
{
    switch (transferKind)
    {
    case kScriptFieldRead: return &ReadNativeValueElements<Type>;
    case kScriptFieldWrite: return &WriteNativeValueElements<Type>;
    case kScriptFieldTypeTree: return &DescribeNativeValueElements<Type>;
    case kScriptFieldRemap: return Type == kScriptNativeValueGUIStyle ? &RemapStyleElements : nullptr;
    default: return nullptr;
    }
}

// The single-field counterpart of ElementCommandFor; a transfer kind added to one needs a case in
// the other.
template <ScriptNativeValueType Type>
ScriptFieldCommandFunction CommandFor(uint8_t transferKind)
{
    switch (transferKind)
    {
    case kScriptFieldRead: return &ReadNativeValueField<Type>;
    case kScriptFieldWrite: return &WriteNativeValueField<Type>;
    case kScriptFieldTypeTree: return &DescribeNativeValueField<Type>;
    case kScriptFieldRemap: return Type == kScriptNativeValueGUIStyle ? &RemapStyleField : nullptr;
    default: return nullptr;
    }
}
} // namespace

// The null test comes first because a null klass would otherwise equal a slot that has no class.
// The comparison is exact, so a derived class gives kScriptNativeValueNone.
ScriptNativeValueType GetScriptNativeValueType(MonoClass* klass, const CommonScriptingClasses& common)
{
    if (klass == nullptr)
        return kScriptNativeValueNone;
    if (klass == common.GetClass(kCommonAnimationCurve))
        return kScriptNativeValueAnimationCurve;
    if (klass == common.GetClass(kCommonGradient))
        return kScriptNativeValueGradient;
    if (klass == common.GetClass(kCommonRectOffset))
        return kScriptNativeValueRectOffset;
    if (klass == common.GetClass(kCommonGUIStyle))
        return kScriptNativeValueGUIStyle;
    return kScriptNativeValueNone;
}

// Each case turns the runtime type into a template argument. The result is null for
// kScriptNativeValueNone, for an unknown transfer kind, and for remapping anything but a style, so
// it must be tested before it is called.
ScriptFieldCommandFunction GetScriptNativeValueCommand(uint8_t transferKind, ScriptNativeValueType type)
{
    switch (type)
    {
    case kScriptNativeValueAnimationCurve: return CommandFor<kScriptNativeValueAnimationCurve>(transferKind);
    case kScriptNativeValueGradient: return CommandFor<kScriptNativeValueGradient>(transferKind);
    case kScriptNativeValueRectOffset: return CommandFor<kScriptNativeValueRectOffset>(transferKind);
    case kScriptNativeValueGUIStyle: return CommandFor<kScriptNativeValueGUIStyle>(transferKind);
    default: return nullptr;
    }
}

// Gives null in the same cases as GetScriptNativeValueCommand. A new native type needs a case in
// both functions, a NativeValueOf mapping and a branch in GetScriptNativeValueType.
ScriptArrayElementFunction GetScriptNativeValueElementCommand(uint8_t transferKind, ScriptNativeValueType type)
{
    switch (type)
    {
    case kScriptNativeValueAnimationCurve: return ElementCommandFor<kScriptNativeValueAnimationCurve>(transferKind);
    case kScriptNativeValueGradient: return ElementCommandFor<kScriptNativeValueGradient>(transferKind);
    case kScriptNativeValueRectOffset: return ElementCommandFor<kScriptNativeValueRectOffset>(transferKind);
    case kScriptNativeValueGUIStyle: return ElementCommandFor<kScriptNativeValueGUIStyle>(transferKind);
    default: return nullptr;
    }
}

// Remaps a style object given directly instead of through a field command. A null style stays null
// here, and an object of any other class, even a derived one, is ignored, as the cast below relies
// on m_Ptr holding a GUIStyle.
void RemapScriptStyleReferences(MonoObject* style, ReferenceRemapTransfer& transfer)
{
    const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
    if (style == nullptr || common == nullptr || mono_object_get_class(style) != common->GetClass(kCommonGUIStyle))
        return;
    if (GUIStyle* native = static_cast<GUIStyle*>(NativeValueOfObject(style)))
        native->RemapReferences(transfer, 0);
}
