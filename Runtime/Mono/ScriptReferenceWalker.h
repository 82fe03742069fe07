#pragma once

// Which engine objects the managed heap still references, for the
// unused-asset collection: what the script assemblies' static fields reach,
// and what a root (a script behaviour's instance, a running coroutine's
// enumerator) reaches, through every field that can hold a reference. One
// pass runs from BeginScriptReferenceWalk to EndScriptReferenceWalk with the
// runtime's allocation lock held and every other registered managed thread
// suspended, so the heap cannot change under the walk; an object is visited
// once per pass and reported by the walk that reached it first. Main thread
// only.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/IScripting.h"

class MonoBehaviour;

// Starts a pass: what it reports are the managed engine objects (instances
// of the engine's managed Object class and its subclasses) and, with bit 0
// set, the objects of the flagged classes. False, with a message, when the
// pass cannot be walked (no engine Object class, a thread the runtime does
// not know); the walks then report nothing and answer false.
bool BeginScriptReferenceWalk(int initialCount, IScripting::ScriptReferenceReport report, void* user);
bool ReportScriptReferencesFromStatics();
// The root itself is walked into, not reported.
bool ReportScriptReferencesFromRoot(MonoObject* root);
// The behaviour's instance, then each running coroutine's enumerator.
bool ReportScriptReferencesFromBehaviour(MonoBehaviour& behaviour);
// Ends the pass: the other threads run again.
void EndScriptReferenceWalk();
// True while a pass holds the other threads: nothing may call into managed
// code then.
bool IsScriptReferenceWalkRunning();

// Instances of a flagged class are reported with bit 0 set: their
// references live in a native value the walk cannot see. Flags are never
// cleared; any thread may set one.
void SetScriptClassReportFlag(MonoClass* klass);
bool HasScriptClassReportFlag(MonoClass* klass);
