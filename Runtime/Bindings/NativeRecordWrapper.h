#pragma once

// Managed classes that are not engine objects (Coroutine, AsyncOperation,
// Event, the keyboards, ...) keep a pointer to an engine-owned native record
// in their first field.

#include <mono/metadata/object-forward.h>

// The address of the first instance field of the object, measured from its
// class (object headers differ between runtimes and word sizes).
void** GetNativeRecordFieldAddress(MonoObject* object);

template <class T>
T** GetNativeRecordField(MonoObject* object)
{
    return reinterpret_cast<T**>(GetNativeRecordFieldAddress(object));
}

template <class T>
T* GetNativeRecord(MonoObject* object)
{
    return object != nullptr ? *GetNativeRecordField<T>(object) : nullptr;
}
