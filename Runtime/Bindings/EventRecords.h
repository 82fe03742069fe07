#pragma once

// The input-event records that managed Event objects may stand for. A script
// never hands the engine a record address of its own: a record is either
// made for a managed Event (and freed by its finalizer), or one the engine
// registered here before handing its address to managed code. Addresses
// that are neither are refused.

struct InputEvent;

InputEvent* CreateScriptEventRecord();
InputEvent* CreateScriptEventRecordCopy(const InputEvent& source);
// Frees a record made above; false (nothing freed) for any other address,
// so an engine record or a freed one is never freed here.
bool DestroyScriptEventRecord(InputEvent* record);

void RegisterEngineEventRecord(InputEvent* record);
void UnregisterEngineEventRecord(InputEvent* record);

// Made for a managed Event and not yet freed, or registered by the engine.
bool IsKnownEventRecord(const void* record);
