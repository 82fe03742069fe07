/*
 * Makes managed strings and byte arrays from native data.
 */
#include "Runtime/Bindings/ScriptingMarshalling.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

MonoString* CStringToScriptingString(const char* text)
{
    return CreateScriptingString(text);
}

// Passes the length along, so the end of the text does not rest on a terminating zero.
MonoString* StdStringToScriptingString(const std::string& text)
{
    return CreateScriptingStringWithLength(text.data(), text.size());
}

MonoArray* CreateScriptingByteArray(const void* bytes, size_t length)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), length);
    // An empty array has no element 0 to address; bytes may be null in that case.
    if (length != 0)
        std::memcpy(mono_array_addr_with_size(array, 1, 0), bytes, length);
    return array;
}
