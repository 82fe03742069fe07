/*
 * Builds the managed Collision object for one side of a native collision record. The class helpers
 * find the managed types, and the converter then writes the fields by name and fills an array of
 * contact points. The record is kept from one fixed point of view, so vectors are negated and the
 * two partners exchanged according to its side.
 */
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsCollisionRecords.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// The managed ContactPoint as native code writes it: pointer-sized references.
struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    MonoObject* thisCollider;
    MonoObject* otherCollider;
};

} // namespace

MonoClass* PhysicsScriptClass(int slot, const char* name)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr)
        return klass;
    MonoImage* image = mono_image_loaded("ArdynEngine");
    return image != nullptr ? mono_class_from_name(image, "ArdynEngine", name) : nullptr;
}

void SetScriptField(MonoObject* object, MonoClass* klass, const char* name, void* value)
{
    // For a value type, value points at the data; for a reference field it is the object itself,
    // as Mono expects.
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}

MonoObject* ConvertCollisionToScript(Collision& collision)
{
    MonoDomain* domain = mono_domain_get();
    MonoClass* collisionClass = PhysicsScriptClass(kCommonCollision, "Collision");
    MonoClass* contactClass = PhysicsScriptClass(kCommonContactPoint, "ContactPoint");
    if (domain == nullptr || collisionClass == nullptr || contactClass == nullptr)
        return nullptr;
    uint32_t alignment = 0;
    // Elements are copied as raw memory below, so a managed struct of another size would be read
    // past its end or filled wrongly.
    if (mono_class_value_size(contactClass, &alignment) != int(sizeof(ScriptingContactPoint)))
    {
        ErrorString("ArdynEngine.ContactPoint does not match its native mirror; collision contacts are left out");
        return nullptr;
    }
    const bool second = collision.side == 1;
    MonoObject* result = mono_object_new(domain, collisionClass);
    // A recorded velocity of (0, -5, 0) is passed on unchanged for side 1 and as (0, 5, 0) for the
    // other. The contact normals flip the opposite way.
    Vector3f velocity = second ? collision.relativeVelocity : -collision.relativeVelocity;
    SetScriptField(result, collisionClass, "m_RelativeVelocity", &velocity);
    SetScriptField(result, collisionClass, "m_Rigidbody",
             ObjectToScriptingObject(second ? collision.firstBody : collision.secondBody));
    SetScriptField(result, collisionClass, "m_Collider",
             ObjectToScriptingObject(second ? collision.firstCollider : collision.secondCollider));
    // Without contacts this is an array of length zero, so scripts do not meet null.
    MonoArray* contacts = mono_array_new(domain, contactClass, uintptr_t(collision.contacts.size()));
    for (size_t i = 0; i < collision.contacts.size(); ++i)
    {
        const ContactPointRecord& record = collision.contacts[i];
        // A collider may have been destroyed since the contact was recorded. Its pointer is only
        // compared, not followed, until the lookup by ID returns the same object; otherwise null
        // is used.
        Collider* first = FindObjectForInstanceID(record.firstID) == record.first ? record.first : nullptr;
        Collider* other = FindObjectForInstanceID(record.secondID) == record.second ? record.second : nullptr;
        ScriptingContactPoint contact;
        contact.point = record.point;
        contact.normal = second ? -record.normal : record.normal;
        contact.thisCollider = ObjectToScriptingObject(second ? other : first);
        contact.otherCollider = ObjectToScriptingObject(second ? first : other);
        // Copied through Mono rather than by plain assignment, because the struct holds object
        // references the garbage collector has to know about.
        mono_value_copy_array(contacts, int(i), &contact, 1);
    }
    SetScriptField(result, collisionClass, "m_Contacts", contacts);
    return result;
}
