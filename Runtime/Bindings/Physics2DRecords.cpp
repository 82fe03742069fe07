/*
 * Builds the managed objects that scripts receive for 2D query hits and collision messages, and
 * measures whether the managed types have the layout written here. Measure does the checks and
 * caches their outcome with the classes and fields it looked up; the verify function and
 * Collision2DToScripting share that state. Engine objects are replaced by their managed wrappers
 * as each record is built.
 */
#include "Runtime/Bindings/Physics2DRecords.h"

#include <cstddef>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/JointValues2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
MonoClass* FindEngineClass(const char* name)
{
    MonoImage* image = mono_image_loaded("ArdynEngine");
    return image != nullptr ? mono_class_from_name(image, "ArdynEngine", name) : nullptr;
}

// The offset of a field within the value (structs) or within the object's
// data after its header (classes); -1 when the class has no such field.
int FieldOffset(MonoClass* klass, const char* name, bool valueType)
{
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
    if (field == nullptr)
        return -1;
    const int offset = int(mono_field_get_offset(field));
    // The runtime reports a struct's field offsets as if the value were boxed, header included.
    // Subtracting the header gives the offset in the bare value: with a 16-byte header, a field
    // reported at 40 lies at byte 24.
    return valueType ? offset - int(sizeof(MonoObject)) : offset;
}

struct FieldCheck
{
    const char* name;
    int nativeOffset;
};

// Goes on after a mismatch, so one call logs everything that differs. With a null list and a count
// of 0 only the size is compared.
bool CheckLayout(const char* className, size_t nativeSize, const FieldCheck* fields, int fieldCount)
{
    MonoClass* klass = FindEngineClass(className);
    uint32_t alignment = 0;
    const int size = klass != nullptr ? mono_class_value_size(klass, &alignment) : -1;
    bool ok = size == int(nativeSize);
    if (!ok)
        LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                         "ArdynEngine.%s has %d bytes, its native mirror %d: 2D physics records would corrupt it",
                         className, size, int(nativeSize));
    for (int i = 0; i < fieldCount; ++i)
    {
        const int offset = FieldOffset(klass, fields[i].name, true);
        // A missing field or class gives -1, which no native offset equals, so it is reported here
        // as well.
        if (offset != fields[i].nativeOffset)
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                             "ArdynEngine.%s.%s is at byte %d, its native mirror at %d", className, fields[i].name,
                             offset, fields[i].nativeOffset);
            ok = false;
        }
    }
    return ok;
}

// Handles into the metadata of one engine image, null where the lookup found nothing. They must
// not outlive that image's entry in MeasuredLayouts.
struct Collision2DFields
{
    MonoClass* klass = nullptr;
    MonoClass* contactClass = nullptr;
    MonoClassField* rigidbody = nullptr;
    MonoClassField* collider = nullptr;
    MonoClassField* contacts = nullptr;
    MonoClassField* relativeVelocity = nullptr;
};

// Measured once per image: the engine image loads once per run of the player.
struct MeasuredLayouts
{
    MonoImage* image = nullptr;
    bool ok = false;
    Collision2DFields collision;
};

// Returns the cached result while the loaded image stays the same, failures included, so the
// errors are not logged again. Before any image has loaded both pointers are null and the result
// is the default, with ok false.
MeasuredLayouts& Measure()
{
    static MeasuredLayouts measured;
    MonoImage* image = mono_image_loaded("ArdynEngine");
    if (image == measured.image)
        return measured;
    // Clears everything first, so that no class or field handle of an earlier image is left, even
    // when no image is loaded now.
    measured = MeasuredLayouts();
    measured.image = image;
    if (image == nullptr)
        return measured;

    // The names are those of the managed fields, the offsets those of the native mirror. With
    // vectors of two 4-byte floats, the distance is expected at byte 24 and, after the fraction,
    // the collider at 32.
    const FieldCheck hitFields[] = {
        { "m_Centroid", int(offsetof(ScriptingRaycastHit2D, centroid)) },
        { "m_Distance", int(offsetof(ScriptingRaycastHit2D, distance)) },
        { "m_Collider", int(offsetof(ScriptingRaycastHit2D, collider)) },
    };
    const FieldCheck contactFields[] = {
        { "m_Point", int(offsetof(ScriptingContactPoint2D, point)) },
        { "m_Normal", int(offsetof(ScriptingContactPoint2D, normal)) },
        { "m_Collider", int(offsetof(ScriptingContactPoint2D, collider)) },
        { "m_OtherCollider", int(offsetof(ScriptingContactPoint2D, otherCollider)) },
    };
    bool ok = CheckLayout("RaycastHit2D", sizeof(ScriptingRaycastHit2D), hitFields, 3);
    // The call stands to the left of && so that it runs, and logs its own mismatches, even when an
    // earlier check failed.
    ok = CheckLayout("ContactPoint2D", sizeof(ScriptingContactPoint2D), contactFields, 4) && ok;
    // The joint records cross by pointer as they are.
    ok = CheckLayout("JointMotor2D", sizeof(JointMotor2D), nullptr, 0) && ok;
    ok = CheckLayout("JointAngleLimits2D", sizeof(JointAngleLimits2D), nullptr, 0) && ok;

    Collision2DFields& c = measured.collision;
    // The scripting manager's common classes, when it has looked them up.
    ScriptingManager* manager = GetScriptingManagerPtr();
    c.klass = manager != nullptr ? manager->GetCommonClasses().GetClass(kCommonCollision2D) : nullptr;
    c.contactClass = manager != nullptr ? manager->GetCommonClasses().GetClass(kCommonContactPoint2D) : nullptr;
    // Without a manager, or before it has found the class, the lookup by name takes over.
    if (c.klass == nullptr)
        c.klass = FindEngineClass("Collision2D");
    if (c.contactClass == nullptr)
        c.contactClass = FindEngineClass("ContactPoint2D");
    if (c.klass != nullptr)
    {
        c.rigidbody = mono_class_get_field_from_name(c.klass, "m_Rigidbody");
        c.collider = mono_class_get_field_from_name(c.klass, "m_Collider");
        c.contacts = mono_class_get_field_from_name(c.klass, "m_Contacts");
        c.relativeVelocity = mono_class_get_field_from_name(c.klass, "m_RelativeVelocity");
    }
    // Collision2D is filled through field handles, so its fields only have to exist and their
    // offsets are not compared. When the class itself is missing the handles are still null, and
    // this test covers that case too.
    if (c.rigidbody == nullptr || c.collider == nullptr || c.contacts == nullptr || c.relativeVelocity == nullptr ||
        c.contactClass == nullptr)
    {
        ErrorString("ArdynEngine.Collision2D lacks the fields collision messages fill");
        ok = false;
    }
    measured.ok = ok;
    return measured;
}
} // namespace

bool VerifyPhysics2DRecordLayouts()
{
    return Measure().ok;
}

// Builds each element in a local mirror and then copies it whole, so the mirror's layout has to
// match the managed struct. The results array must have at least count elements; a count of 0 or
// less copies nothing.
void CopyRaycastHit2DToScripting(const RaycastHit2D* hits, int count, MonoArray* results)
{
    for (int i = 0; i < count; ++i)
    {
        ScriptingRaycastHit2D hit;
        hit.centroid = hits[i].centroid;
        hit.point = hits[i].point;
        hit.normal = hits[i].normal;
        hit.distance = hits[i].distance;
        hit.fraction = hits[i].fraction;
        hit.collider = ObjectToScriptingObject(hits[i].collider);
        // Copied with the runtime's write barrier: the element holds a reference.
        mono_value_copy_array(results, i, &hit, 1);
    }
}

MonoObject* Collision2DToScripting(const ContactRecord2D& record)
{
    // The contact points below are copied as raw structs and the fields set through cached
    // handles, so nothing is created unless all the checks passed.
    MeasuredLayouts& measured = Measure();
    if (!measured.ok)
        return nullptr;
    const Collision2DFields& fields = measured.collision;
    Collision2D collision;
    BuildCollision2D(record, collision);

    MonoDomain* domain = mono_domain_get();
    MonoObject* result = mono_object_new(domain, fields.klass);
    MonoObject* rigidbody = ObjectToScriptingObject(collision.rigidbody);
    MonoObject* collider = ObjectToScriptingObject(collision.collider);
    // For a reference field the runtime takes the reference itself, for a value field the address
    // of the data; that is why only the velocity is passed with &.
    mono_field_set_value(result, fields.rigidbody, rigidbody);
    mono_field_set_value(result, fields.collider, collider);
    mono_field_set_value(result, fields.relativeVelocity, &collision.relativeVelocity);

    // Limits the count to 0 to 2 before it sizes the array and bounds the loop: -1 gives 0 and 5
    // gives 2. With no contacts the field still gets an empty array, not null.
    const int count = collision.contactCount < 0 ? 0 : collision.contactCount > 2 ? 2 : collision.contactCount;
    MonoArray* contacts = mono_array_new(domain, fields.contactClass, uintptr_t(count));
    for (int i = 0; i < count; ++i)
    {
        ScriptingContactPoint2D contact;
        contact.point = collision.contacts[i].point;
        contact.normal = collision.contacts[i].normal;
        contact.collider = ObjectToScriptingObject(collision.contacts[i].collider);
        contact.otherCollider = ObjectToScriptingObject(collision.contacts[i].otherCollider);
        // The struct holds two managed references, so it goes through the runtime's copy, which
        // tells the garbage collector about them; a plain memcpy would not.
        mono_value_copy_array(contacts, i, &contact, 1);
    }
    mono_field_set_value(result, fields.contacts, contacts);
    return result;
}
