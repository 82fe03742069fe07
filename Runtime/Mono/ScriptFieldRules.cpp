/*
 * Sorts the managed fields and classes of scripts for transfer, and appends the commands that call
 * a script's serialization callbacks. The answers come from Mono metadata compared with the class
 * pointers in CommonScriptingClasses, where a slot may be null and must then match nothing.
 * ShouldTransferScriptField settles whether a field takes part; the class tests and
 * GetScriptValueKind tell in what form a value is handled. Nothing is kept between calls: results
 * go back as return values, in the caller's ScriptFieldInfo or in its ScriptFieldCommandList.
 */
#include "Runtime/Mono/ScriptFieldRules.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldKindCommands.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// The kField values test a field's attributes, the kType values a class's flags. Access is a
// number inside its mask and not a set of bits, so it is masked and compared whole: a non-zero
// test against 6 would also accept 4, which is protected access.
enum : uint32_t
{
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldNotSerialized = 0x80,
    kFieldAccessMask = 0xF,
    kFieldPublic = 6,
    kTypeInterface = 0x20,
    kTypeAbstract = 0x80,
    kTypeSerializable = 0x2000
};

// Takes ownership of the attribute list and frees it whether or not the attribute is found, so a
// caller must not use the list afterwards. A null list counts as having no attributes.
bool HasAttribute(MonoCustomAttrInfo* attributes, MonoClass* attribute)
{
    if (attributes == nullptr)
        return false;
    const bool has = attribute != nullptr && mono_custom_attrs_has_attr(attributes, attribute);
    mono_custom_attrs_free(attributes);
    return has;
}

// The attribute class is tested first, so no list is fetched from Mono when that class is missing.
bool ClassHasAttribute(MonoClass* klass, MonoClass* attribute)
{
    return attribute != nullptr && HasAttribute(mono_custom_attrs_from_class(klass), attribute);
}

bool FieldHasAttribute(MonoClass* klass, MonoClassField* field, MonoClass* attribute)
{
    return attribute != nullptr && HasAttribute(mono_custom_attrs_from_field(klass, field), attribute);
}

bool DerivesFrom(MonoClass* klass, MonoClass* parent)
{
    return klass != nullptr && parent != nullptr && mono_class_is_subclass_of(klass, parent, false);
}
} // namespace

// The exclusions run before the rules that admit a field, so a static, read-only or
// [NonSerialized] field is dropped even if it is public or carries an attribute. After them a
// public field passes at once; any other needs an attribute on the class or on itself.
bool ShouldTransferScriptField(ScriptFieldInfo& info, MonoClass* klass, int depth,
                               ScriptFieldCommandList& output)
{
    info.metaFlags = 0x800;
    const CommonScriptingClasses& common = *info.common;
    if ((info.attributes & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized)) != 0)
        return false;
    if (info.typeCode == MONO_TYPE_CLASS && info.fieldClass != nullptr)
    {
        if (DerivesFrom(info.fieldClass, common.GetClass(kCommonMulticastDelegate)))
            return false;
        // A copy of itself by value would never end; a reference to its own
        // kind of engine object is fine.
        if (info.fieldClass == klass && !DerivesFrom(klass, common.GetClass(kCommonObject)))
            return false;
    }
    // At the limit only fields that can nest further, those of a class, array or list type, are
    // dropped; an int at the same depth still goes on to the access rules.
    if (depth >= kScriptFieldMaxDepth &&
        (info.typeCode == MONO_TYPE_CLASS ||
         (info.fieldClass != nullptr && IsScriptArrayOrList(info.fieldClass))))
    {
        output.depthLimitReached = true;
        return false;
    }
    if (std::strchr(info.name, '.') != nullptr)
        return false;
    if ((info.attributes & kFieldAccessMask) == kFieldPublic)
        return true;
    if (ClassHasAttribute(klass, common.GetClass(kCommonSerializePrivateVariables)))
        return true;
    return FieldHasAttribute(klass, info.field, common.GetClass(kCommonSerializeField));
}

bool IsScriptList(MonoClass* klass)
{
    // The name carries the number of type parameters after the backtick. The corlib test keeps out
    // a script's own generic class that is also called List.
    return klass != nullptr && mono_class_get_image(klass) == mono_get_corlib() &&
           std::strcmp(mono_class_get_name(klass), "List`1") == 0;
}

bool IsScriptArrayOrList(MonoClass* klass)
{
    if (klass == nullptr)
        return false;
    return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_SZARRAY || IsScriptList(klass);
}

bool IsScriptAssemblyImage(MonoImage* image)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || image == nullptr)
        return false;
    for (size_t i = 0; i < manager->GetAssemblyNames().size(); ++i)
    {
        if (manager->GetImage(int(i)) == image)
            return true;
    }
    return false;
}

bool IsSerializableScriptClass(MonoClass* klass)
{
    if (klass == nullptr)
        return false;
    const uint32_t flags = mono_class_get_flags(klass);
    if ((flags & kTypeSerializable) == 0 || (flags & (kTypeAbstract | kTypeInterface)) != 0)
        return false;
    // A generic parameter, such as the T of an open generic class, is no concrete type whose
    // fields could be stored.
    const int typeCode = mono_type_get_type(mono_class_get_type(klass));
    if (typeCode == MONO_TYPE_VAR || typeCode == MONO_TYPE_MVAR)
        return false;
    MonoImage* image = mono_class_get_image(klass);
    return image != mono_get_corlib() && IsScriptAssemblyImage(image) &&
           !IsScriptingClassCreatedThroughProxy(klass);
}

ScriptValueKind GetScriptValueKind(int typeCode, MonoClass* klass, const CommonScriptingClasses& common,
                                   MonoClassField* field)
{
    switch (typeCode)
    {
    case MONO_TYPE_BOOLEAN:
    case MONO_TYPE_U1:
        return kScriptValueByte;
    case MONO_TYPE_I4:
        return kScriptValueInt32;
    case MONO_TYPE_R4:
        return kScriptValueFloat;
    case MONO_TYPE_R8:
        return kScriptValueDouble;
    case MONO_TYPE_STRING:
        return kScriptValueString;
    default:
        break;
    }
    if (klass == nullptr)
        return kScriptValueNone;
    const struct
    {
        int slot;
        ScriptValueKind kind;
    } classes[] = {{kCommonVector3, kScriptValueVector3},       {kCommonVector2, kScriptValueVector2},
                   {kCommonVector4, kScriptValueVector4},       {kCommonRect, kScriptValueRect},
                   {kCommonQuaternion, kScriptValueQuaternion}, {kCommonMatrix4x4, kScriptValueMatrix4x4},
                   {kCommonBounds, kScriptValueBounds},         {kCommonColor, kScriptValueColor},
                   {kCommonColor32, kScriptValueColor32},       {kCommonLayerMask, kScriptValueLayerMask}};
    // klass is non-null from here on, so a slot without a class cannot match it.
    for (const auto& entry : classes)
    {
        if (common.GetClass(entry.slot) == klass)
            return entry.kind;
    }
    // An enum is stored as its underlying integer: one declared over byte becomes
    // kScriptValueByte, while one over short is reported and ends as kScriptValueNone.
    if (typeCode == MONO_TYPE_VALUETYPE && mono_class_is_enum(klass))
    {
        const int baseType = mono_type_get_type(mono_class_enum_basetype(klass));
        if (baseType == MONO_TYPE_I4)
            return kScriptValueInt32;
        if (baseType == MONO_TYPE_U1)
            return kScriptValueByte;
        ErrorString(FormatUnsupportedEnumTypeError(field));
    }
    return kScriptValueNone;
}

bool IsNativeValueScriptClass(MonoClass* klass, const CommonScriptingClasses& common)
{
    const int nativeValueSlots[] = {kCommonAnimationCurve, kCommonGradient, kCommonRectOffset,
                                    kCommonGUIStyle};
    for (int slot : nativeValueSlots)
    {
        // Without the null test, a null klass would match a slot whose class is missing.
        if (common.GetClass(slot) != nullptr && common.GetClass(slot) == klass)
            return true;
    }
    return false;
}

bool IsEngineObjectScriptClass(int typeCode, MonoClass* klass, const CommonScriptingClasses& common)
{
    return typeCode == MONO_TYPE_CLASS && common.GetClass(kCommonObject) != nullptr &&
           mono_class_is_subclass_of(klass, common.GetClass(kCommonObject), false);
}

std::string MakeScriptPPtrTypeName(MonoClass* klass)
{
    std::string name = "PPtr<$";
    if (klass != nullptr)
        name += mono_class_get_name(klass);
    name += ">";
    return name;
}

void AddSerializationCallbackCommand(MonoClass* klass, const CommonScriptingClasses& common,
                                     ScriptFieldCommandKey key, ScriptFieldCommandList& output, bool before,
                                     bool after)
{
    MonoClass* receiver = common.GetClass(kCommonISerializationCallbackReceiver);
    // The before argument alone selects the method; after is just copied into the command.
    ScriptingMethod* interfaceMethod =
        common.GetMethod(before ? kCommonOnBeforeSerialize : kCommonOnAfterDeserialize);
    const ScriptFieldKindCommands* kind = GetScriptFieldKindCommands(key.kind);
    if (receiver == nullptr || interfaceMethod == nullptr || kind == nullptr || klass == nullptr ||
        mono_class_is_valuetype(klass) || !mono_class_is_assignable_from(receiver, klass))
        return;
    // The class's own implementation is found through an object of it; no
    // constructor runs for that.
    MonoObject* probe = NewScriptingObject(klass);
    // The virtual lookup turns the interface method into the one this class implements or
    // inherits. The result is stored in the command, so running it needs no further lookup.
    MonoMethod* method =
        probe != nullptr ? mono_object_get_virtual_method(probe, interfaceMethod->method) : nullptr;
    if (method == nullptr)
        return;
    ScriptFieldCommand command;
    command.function = kind->serializationCallback;
    command.callbackMethod = method;
    command.callbackBefore = before;
    command.callbackAfter = after;
    output.commands.push_back(command);
}
