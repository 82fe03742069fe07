#pragma once

// Copies of objects made through their own transfers: a plain object alone;
// a game object, or a component on one, together with the whole hierarchy
// below that game object. References between copied objects are redirected to
// the copies; references to anything else stay as they are. The copies are
// named, placed and then woken together, as if just loaded.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class Object;

// The copy of source (its name extended by "(Clone)"), or null.
Object* Instantiate(Object& source);
// The same, with the copy's top transform placed in world space before any
// copy receives its after-load call.
Object* InstantiateWithPosition(Object& source, const Vector3f& position, const Quaternionf& rotation);

// Destroys the object once the delay has passed, through the delayed-call
// manager; a negative delay makes the call due at once. Null does nothing
// when the call comes due.
void ScheduleObjectDestruction(Object* object, float delay);
