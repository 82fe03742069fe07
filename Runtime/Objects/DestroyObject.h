#pragma once

class Object;

// Destroys an object now. Game objects and components do not exist in this
// build yet, so there is nothing to detach first: the object is unregistered,
// destroyed and freed through DeleteObject.
void DestroyObjectImmediate(Object* object, bool allowDestroyingAssets = false);
