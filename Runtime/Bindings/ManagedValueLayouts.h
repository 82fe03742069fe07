#pragma once

// Internal calls pass value types by pointer without conversion, so each
// native mirror must have exactly the managed value's size. Logs every
// mismatch as an error; false when there was one. Without the engine image
// loaded there is nothing to compare: true.
bool VerifyManagedValueLayouts();
