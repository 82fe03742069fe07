/*
 * Reads the text, image and tooltip fields of a managed GUIContent through Mono and fills a
 * GUIContentNative with them. The strings are not copied: the native side points at the managed
 * characters, so the managed strings must outlive its use. GetNativeGUIContent reuses one static
 * object, so two contents cannot be held through it at the same time.
 */
#include "Runtime/IMGUI/GUIContentScripting.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
struct ContentFields
{
    MonoClass* klass = nullptr;
    MonoClassField* text = nullptr;
    MonoClassField* image = nullptr;
    MonoClassField* tooltip = nullptr;
};

// Measured once per class (the class of every content is GUIContent).
const ContentFields& FieldsOf(MonoClass* klass)
{
    // A cache of one entry: another class replaces it and is looked up anew. A field the class
    // lacks stays null, which ReadReference turns into a null value.
    static ContentFields fields;
    if (fields.klass != klass)
    {
        fields.klass = klass;
        fields.text = mono_class_get_field_from_name(klass, "m_Text");
        fields.image = mono_class_get_field_from_name(klass, "m_Image");
        fields.tooltip = mono_class_get_field_from_name(klass, "m_Tooltip");
    }
    return fields;
}

MonoObject* ReadReference(MonoObject* object, MonoClassField* field)
{
    MonoObject* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &value);
    return value;
}
} // namespace

void UTF16String::BorrowScriptingString(MonoString* string)
{
    if (string == nullptr)
    {
        Borrow(nullptr, 0);
        return;
    }
    // Points straight at the characters inside the managed string; the length counts UTF-16 units.
    Borrow(reinterpret_cast<const uint16_t*>(mono_string_chars(string)), int32_t(mono_string_length(string)));
}

MonoString* UTF16String::ToScriptingString() const
{
    // An empty text comes back as a null reference, not as an empty managed string.
    if (length == 0 || text == nullptr)
        return nullptr;
    return CreateScriptingStringFromUtf16(text, size_t(length));
}

void ConvertGUIContent(MonoObject* managed, GUIContentNative& native)
{
    if (managed == nullptr)
    {
        LogMessage("GUIContent is null. Use GUIContent.none.", 0, "", 32, kLogModeWarning, 0, 0);
        // All three are cleared because the target may be the shared content, still holding the
        // previous conversion.
        native.m_Text.Borrow(nullptr, 0);
        native.m_Tooltip.Borrow(nullptr, 0);
        native.m_Image = 0;
        return;
    }
    const ContentFields& fields = FieldsOf(mono_object_get_class(managed));
    native.m_Text.BorrowScriptingString(reinterpret_cast<MonoString*>(ReadReference(managed, fields.text)));
    native.m_Tooltip.BorrowScriptingString(reinterpret_cast<MonoString*>(ReadReference(managed, fields.tooltip)));
    native.m_Image = GetInstanceIDFromScriptingObject(ReadReference(managed, fields.image));
}

GUIContentNative& GetNativeGUIContent(MonoObject* managed)
{
    static GUIContentNative content;
    ConvertGUIContent(managed, content);
    return content;
}
