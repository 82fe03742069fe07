#pragma once

// Which engine objects the managed heap still references, for the
// unused-asset collection: the values of the script assemblies' static
// fields, and what a script behaviour's instance and its running coroutines
// reach. The walk itself runs in the engine assembly (LivenessWalker), which
// remembers what one collection pass visited until the pass ends; it reports
// instance IDs back in batches.

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/IScripting.h"

class MonoBehaviour;

void ReportScriptReferencesFromStatics(IScripting::ScriptReferenceReport report, void* user);
void ReportScriptReferencesFromBehaviour(MonoBehaviour& behaviour, IScripting::ScriptReferenceReport report,
                                         void* user);
// Forgets what the pass visited.
void EndScriptReferenceWalk();

// The walker's report of a batch of instance IDs (its internal call).
void ReportScriptReferenceBatch(MonoArray* instanceIDs, int count);
// Binds that internal call in programs without the bindings (which register
// it for the player).
void RegisterScriptReferenceWalkerInternalCalls();
