#include "Runtime/Bindings/ScriptingMarshalling.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/ManagedValueLayouts.h"
#include "Runtime/Core/Log.h"

namespace
{
// Longer or non-ASCII strings go through the runtime's UTF-8 conversion.
constexpr int kDirectCopyLength = 256;

struct WrapperFieldOffsets
{
    bool measured = false;
    uint32_t instanceID = 0;
    uint32_t cachedPtr = 0;
};

// Measured once from the engine image: object layouts differ between
// runtimes and word sizes, so no offset is assumed.
const WrapperFieldOffsets& GetWrapperFieldOffsets()
{
    static WrapperFieldOffsets offsets;
    if (offsets.measured)
        return offsets;
    MonoImage* image = mono_image_loaded("ArdynEngine");
    MonoClass* objectClass = image != nullptr ? mono_class_from_name(image, "ArdynEngine", "Object") : nullptr;
    MonoClassField* instanceID = objectClass != nullptr ? mono_class_get_field_from_name(objectClass, "m_InstanceID") : nullptr;
    MonoClassField* cachedPtr = objectClass != nullptr ? mono_class_get_field_from_name(objectClass, "m_CachedPtr") : nullptr;
    if (instanceID == nullptr || cachedPtr == nullptr)
    {
        LogMessage("ArdynEngine.Object has no wrapper fields: engine objects cannot be read from scripts", 0, __FILE__,
                   __LINE__, kLogModeError);
        return offsets;
    }
    // The first binding use is also when the value mirrors are checked.
    VerifyManagedValueLayouts();
    offsets.instanceID = mono_field_get_offset(instanceID);
    offsets.cachedPtr = mono_field_get_offset(cachedPtr);
    offsets.measured = true;
    return offsets;
}
}

std::string ScriptingStringToStdString(MonoString* string)
{
    if (string == nullptr)
        return std::string();
    int length = mono_string_length(string);
    const mono_unichar2* chars = mono_string_chars(string);
    if (length <= kDirectCopyLength)
    {
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i)
            ascii = chars[i] < 0x80;
        if (ascii)
        {
            std::string text(static_cast<size_t>(length), '\0');
            for (int i = 0; i < length; ++i)
                text[i] = static_cast<char>(chars[i]);
            return text;
        }
    }
    char* utf8 = mono_string_to_utf8(string);
    if (utf8 == nullptr)
        return std::string();
    std::string text(utf8);
    mono_free(utf8);
    return text;
}

MonoString* CStringToScriptingString(const char* text)
{
    MonoDomain* domain = mono_domain_get();
    MonoString* string = mono_string_new_len(domain, text != nullptr ? text : "", text != nullptr ? strlen(text) : 0);
    return string != nullptr ? string : mono_string_new_len(domain, "", 0);
}

MonoString* StdStringToScriptingString(const std::string& text)
{
    MonoDomain* domain = mono_domain_get();
    MonoString* string = mono_string_new_len(domain, text.data(), static_cast<unsigned>(text.size()));
    return string != nullptr ? string : mono_string_new_len(domain, "", 0);
}

size_t GetScriptingArrayLength(MonoArray* array)
{
    return array != nullptr ? mono_array_length(array) : 0;
}

void* GetScriptingArrayElementAddress(MonoArray* array, size_t elementSize, size_t index)
{
    return mono_array_addr_with_size(array, static_cast<int>(elementSize), index);
}

MonoArray* CreateScriptingByteArray(const void* bytes, size_t length)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), length);
    if (length != 0)
        std::memcpy(mono_array_addr_with_size(array, 1, 0), bytes, length);
    return array;
}

int GetInstanceIDFromScriptingObject(MonoObject* object)
{
    if (object == nullptr)
        return 0;
    const WrapperFieldOffsets& offsets = GetWrapperFieldOffsets();
    if (!offsets.measured)
        return 0;
    int id;
    std::memcpy(&id, reinterpret_cast<const char*>(object) + offsets.instanceID, sizeof(id));
    return id;
}

void* GetCachedPtrFromScriptingObject(MonoObject* object)
{
    if (object == nullptr)
        return nullptr;
    const WrapperFieldOffsets& offsets = GetWrapperFieldOffsets();
    if (!offsets.measured)
        return nullptr;
    void* pointer;
    std::memcpy(&pointer, reinterpret_cast<const char*>(object) + offsets.cachedPtr, sizeof(pointer));
    return pointer;
}
