#pragma once

// Array (T[]) and list (List<T>) fields of scripts: the array view over a
// field, the holder that array and element commands pass between them, and
// the element helpers.

#include "Runtime/Mono/ScriptFieldCommands.h"

struct ScriptArrayHolder
{
    MonoArray* array;
    // -1 when there is no array.
    int count;
};

// Where a field's array lives: the field itself, or the backing array of the
// list the field holds.
struct ScriptArrayView
{
    const ScriptFieldCommand* command;
    ScriptFieldRunContext owner;
    // The context the holder field lives in (the owner's, or the list's).
    ScriptFieldRunContext container;
    int holderOffset;
    bool isArray;
    MonoObject* list;
    MonoClass* elementClass;

    void Init(const ScriptFieldCommand& command, const ScriptFieldRunContext& context);
    ScriptArrayHolder Get() const;
    // Stores the holder's array (for a list also its count, and the list into
    // the owner's field).
    void Set(const ScriptArrayHolder& holder) const;
};

// A new managed array of count elements when the holder's count differs.
void ResizeScriptArray(ScriptArrayHolder& holder, MonoClass* elementClass, int count);
// The context of element index of a nested-class array; a null class element
// is replaced by a new constructed instance first.
ScriptFieldRunContext GetScriptArrayElementContext(ScriptArrayHolder& holder, MonoClass* elementClass, int index,
                                                   const ScriptFieldRunContext& outer);
