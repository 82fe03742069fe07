#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptReferenceWalker.h"

// LivenessWalker: the managed-heap walk's batches of reached engine objects
// go to the walk the scripting host is running.
void LivenessWalker_ReportInstanceIDs(MonoArray* instanceIDs, int count)
{
    ReportScriptReferenceBatch(instanceIDs, count);
}

ARDYN_REGISTER_INTERNAL_CALL(LivenessWalker_ReportInstanceIDs, "ArdynEngine.LivenessWalker::ReportInstanceIDs")
