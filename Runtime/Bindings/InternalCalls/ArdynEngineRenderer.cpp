/*
 * Backs the managed renderer's material, bounds and sorting members with the native renderer. Each
 * call unwraps self first and, when that gives null, leaves with a neutral result (nothing, null,
 * 0 or zero bounds). Materials travel as instance IDs, and the slots and their count live in the
 * renderer. Reading the material may write slot 0, while reading the shared material writes no
 * slot. The registrations at the end tie each function to its managed name.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererBounds.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The material a script argument names: none unless it is a live material.
MaterialReference RendererMaterialArgument(MonoObject* material)
{
    // No native material gives instance ID 0, so the slot is still written, as an empty one,
    // instead of keeping its old material.
    Object* native = ScriptingObjectToObject(material, ClassID::Material);
    return MaterialReference(native != nullptr ? native->GetInstanceID() : 0);
}

// Fills every slot from the array, the count becoming its length.
void SetRendererMaterials(MonoObject* self, MonoArray* materials)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer == nullptr)
        return;
    // Tested before the count changes, so a null array raises and leaves the old materials in
    // place.
    if (materials == nullptr)
    {
        RaiseNullReferenceException("material array is null");
        return;
    }
    const int count = GetScriptingArrayLength(materials);
    // Sized first, so that each index written below exists. Three elements give a count of 3 and
    // fill slots 0 to 2; an empty array leaves no slots.
    renderer->SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        renderer->SetMaterial(i, RendererMaterialArgument(GetScriptingArrayElement(materials, i)));
}
} // namespace

// The renderer's own copy of slot 0 (of the default material for an empty
// slot), made once, named with " (Instance)" and stored in slot 0.
MonoObject* Renderer_get_material(MonoObject* self)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer == nullptr)
        return nullptr;
    // Stays null when there are no slots or slot 0 does not resolve, and GetInstantiated is called
    // with that null.
    Material* shared = nullptr;
    if (renderer->GetMaterialCount() > 0)
        shared = PPtr<Material>::FromInstanceID(renderer->GetMaterial(0).GetInstanceID()).Resolve();
    Material* own = Material::GetInstantiated(shared, renderer);
    // When GetInstantiated hands back the material already in slot 0, the renderer is left
    // untouched.
    if (own != nullptr && own != shared)
    {
        // A renderer without slots gets one here, because slot 0 must exist before it is written.
        if (renderer->GetMaterialCount() < 1)
            renderer->SetMaterialCount(1);
        renderer->SetMaterial(0, MaterialReference(own->GetInstanceID()));
    }
    return ObjectToScriptingObject(own);
}

// Slot 0 from the argument's instance ID alone; one slot at least, more kept.
void Renderer_set_material(MonoObject* self, MonoObject* material)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer == nullptr)
        return;
    // Brings a count of 0 up to 1 before slot 0 is written. A renderer with three slots skips this
    // and keeps slots 1 and 2.
    if (renderer->GetMaterialCount() <= 1)
        renderer->SetMaterialCount(1);
    // Unlike the array setters, this does not look for a live material first; the ID goes into the
    // slot as the argument gives it.
    renderer->SetMaterial(0, MaterialReference(ScriptingObjectToPPtr(material)));
}

// Slot 0 as stored; null without slots.
MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer == nullptr || renderer->GetMaterialCount() == 0)
        return nullptr;
    // Resolved as it stands, without GetInstantiated, so the script gets the very object the slot
    // refers to, and changing it shows wherever else it is used.
    PPtr<Object> material = PPtr<Object>::FromInstanceID(renderer->GetMaterial(0).GetInstanceID());
    return ObjectToScriptingObject(material.Resolve());
}

// Replaces the whole list, slot count included; elements that are not live materials leave empty
// slots.
void Renderer_set_sharedMaterials(MonoObject* self, MonoArray* materials)
{
    SetRendererMaterials(self, materials);
}

// The same as the shared materials: no copies are made.
void Renderer_set_materials(MonoObject* self, MonoArray* materials)
{
    SetRendererMaterials(self, materials);
}

// The world bounds of the renderer's game object.
AABB Renderer_get_bounds(MonoObject* self)
{
    // Zero bounds at the origin, returned as they are when the renderer or its game object is
    // missing.
    AABB bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer != nullptr && renderer->GetGameObject() != nullptr)
        CalculateWorldAABB(*renderer->GetGameObject(), bounds);
    return bounds;
}

void Renderer_set_sortingLayerName(MonoObject* self, MonoString* name)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer == nullptr)
        return;
    renderer->SetSortingLayerName(ScriptingStringToStdString(name));
}

// An answer of 0 can be a real order or a renderer that did not unwrap.
int Renderer_get_sortingOrder(MonoObject* self)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    return renderer != nullptr ? int(renderer->GetSortingOrder()) : 0;
}

// Truncated to 16 bits.
void Renderer_set_sortingOrder(MonoObject* self, int order)
{
    Renderer* renderer = ScriptingObjectToObjectOrRaise<Renderer>(self);
    if (renderer == nullptr)
        return;
    // The mask keeps the low 16 bits and the last cast reads them as signed: 40000 (0x9C40)
    // becomes -25536, and 70000 becomes 4464.
    const int16_t truncated = int16_t(uint16_t(uint32_t(order) & 0xFFFFu));
    // Compared after the truncation, so with 5 stored an order of 65541 also counts as 5 and the
    // setter is not called.
    if (truncated != renderer->GetSortingOrder())
        renderer->SetSortingOrder(truncated);
}

ARDYN_REGISTER_INTERNAL_CALL(Renderer_get_material, "ArdynEngine.Renderer::get_material")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_set_material, "ArdynEngine.Renderer::set_material")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_get_sharedMaterial, "ArdynEngine.Renderer::get_sharedMaterial")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_set_sharedMaterials, "ArdynEngine.Renderer::set_sharedMaterials")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_set_materials, "ArdynEngine.Renderer::set_materials")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_get_bounds, "ArdynEngine.Renderer::get_bounds")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_set_sortingLayerName, "ArdynEngine.Renderer::set_sortingLayerName")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_get_sortingOrder, "ArdynEngine.Renderer::get_sortingOrder")
ARDYN_REGISTER_INTERNAL_CALL(Renderer_set_sortingOrder, "ArdynEngine.Renderer::set_sortingOrder")
