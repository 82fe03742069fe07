/*
 * Finds where a managed object keeps its native record pointer by walking the class metadata at
 * run time.
 */
#include "Runtime/Bindings/NativeRecordWrapper.h"

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

void** GetNativeRecordFieldAddress(MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    // Base classes first: the first declared field of the most basic class
    // that has fields.
    MonoClassField* first = nullptr;
    for (MonoClass* c = klass; c != nullptr; c = mono_class_get_parent(c))
    {
        void* iterator = nullptr;
        MonoClassField* field;
        while ((field = mono_class_get_fields(c, &iterator)) != nullptr)
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
            {
                // Each more basic class overwrites the earlier find, so the last one with an
                // instance field wins; the break leaves only the inner loop.
                first = field;
                break;
            }
        }
    }
    // Field offsets count from the start of the object, header included, so the fallback is the
    // first byte after the header.
    uint32_t offset = first != nullptr ? mono_field_get_offset(first) : sizeof(MonoObject);
    return reinterpret_cast<void**>(reinterpret_cast<char*>(object) + offset);
}
