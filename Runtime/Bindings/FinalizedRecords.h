#pragma once

// Native records made for managed objects that only the object's finalizer
// frees (a GUIStyle's style, a GUIStyleState's or a RectOffset's own
// record). The runtime runs no finalizer as the process ends, so the records
// still registered then are freed with the engine's globals. Finalizers run
// on the runtime's own thread: the registry's lock hands each record to one
// of them, its finalizer or the sweep, once.

#include "Runtime/Core/MemoryManager.h"

void RegisterFinalizedRecord(void* record, void (*destroy)(void* record));
// Takes the record out of the registry; true when it was still there and the
// caller frees it.
bool UnregisterFinalizedRecord(void* record);

template <class T> void DestroyFinalizedRecord(void* record)
{
    ARDYN_DELETE(static_cast<T*>(record), kMemDefault);
}

// A new record of the managed object, into its native record field.
template <class T> void CreateFinalizedRecord(T** field)
{
    T* record = ARDYN_NEW(T, kMemDefault)();
    RegisterFinalizedRecord(record, &DestroyFinalizedRecord<T>);
    *field = record;
}

// The finalizer's half: the field forgets the record, which is freed unless
// the sweep has freed it already.
template <class T> void FreeFinalizedRecord(T** field)
{
    T* record = *field;
    *field = nullptr;
    if (record != nullptr && UnregisterFinalizedRecord(record))
        DestroyFinalizedRecord<T>(record);
}
