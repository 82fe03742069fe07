#pragma once

// The 2D physics records that cross into managed code with engine-object
// references in them (query hits, collision messages). The managed structs
// hold managed references where the native ones hold native pointers, so
// they are built field by field here and never share a layout with the
// native records; their 64-bit layouts are measured against the runtime.

#include "Runtime/Core/Math/Vector2.h"

typedef struct _MonoObject MonoObject;
typedef struct _MonoArray MonoArray;
struct RaycastHit2D;
struct ContactRecord2D;

// ArdynEngine.RaycastHit2D as the runtime lays it out.
struct ScriptingRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    MonoObject* collider;
};

// ArdynEngine.ContactPoint2D as the runtime lays it out.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    MonoObject* collider;
    MonoObject* otherCollider;
};

// Whether the engine image's RaycastHit2D, ContactPoint2D and Collision2D
// have the sizes and reference-field offsets of the mirrors above (and the
// joint records the sizes of the native ones). Measured
// once after the image has loaded; every mismatch is logged as an error once.
bool VerifyPhysics2DRecordLayouts();

// Copies hits into the first count elements of a managed RaycastHit2D array
// (which must hold that many), each collider as its managed object.
void CopyRaycastHit2DToScripting(const RaycastHit2D* hits, int count, MonoArray* results);

// The managed Collision2D a receiver of a collision message sees for the
// record (from the side the record is being delivered to): a new object
// each time, with its contact points. Null when the engine image lacks the
// records or their layouts do not match.
MonoObject* Collision2DToScripting(const ContactRecord2D& record);
