#pragma once

#include <mono/metadata/object-forward.h>

class AsyncOperation;

// A new managed AsyncOperation (made without running a constructor) that owns
// the one reference the caller passes; null for null.
MonoObject* WrapAsyncOperation(AsyncOperation* operation);
