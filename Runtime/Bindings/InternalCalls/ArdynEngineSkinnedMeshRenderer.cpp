/*
 * Connects the managed skinned mesh renderer to the native one: its bones, mesh, bounds, quality
 * and blend shape weights. Every call opens with the same macro, which unwraps self into a local
 * named renderer or leaves early with a default. Object references go in as instance IDs and come
 * out resolved to wrappers. The state lives in the native renderer, so the calls have no fixed
 * order among themselves.
 */
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Objects/Transform.h"

// Declares the local renderer in the calling function, so it has to be a statement of its own and
// not the body of an unbraced if. The extra argument is the value returned when self does not
// unwrap; void functions pass none, which leaves a plain return. The last line has no semicolon
// because the caller writes it.
#define ARDYN_THIS_SKINNED(self, ...)                                                \
    SkinnedMeshRenderer* renderer = ScriptingObjectToObjectOrRaise<SkinnedMeshRenderer>(self); \
    if (renderer == nullptr)                                                         \
        return __VA_ARGS__

// One element per stored bone, null where the reference does not resolve.
MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self)
{
    ARDYN_THIS_SKINNED(self, nullptr);
    const dynamic_array<PPtr<Transform>>& bones = renderer->GetBones();
    // The managed array needs an element class, so the wrapper class for Transform is looked up
    // even when there are no bones.
    MonoClass* klass = GetIScripting().GetScriptingClassForClassID(ClassID::Transform);
    MonoArray* array = mono_array_new(mono_domain_get(), klass, uintptr_t(bones.size()));
    for (size_t i = 0; i < bones.size(); ++i)
        {
        // Resolve runs on a copy, so the renderer's own list, held by const reference, is not
        // changed by reading it.
        PPtr<Transform> bone = bones[i];
        // mono_array_setref stores through the garbage collector's write barrier, which a plain
        // write into the managed array would skip.
        mono_array_setref(array, i, ObjectToScriptingObject(bone.Resolve()));
    }
    return array;
}

// The elements' instance IDs (0 for null ones); a null array empties the list.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    ARDYN_THIS_SKINNED(self);
    // Gathered in temporary memory and handed over in one call, so the renderer gets the complete
    // list at once. Null elements keep their place, so the bone indices still match the array's.
    dynamic_array<PPtr<Transform>> references(kMemTempAlloc);
    // A null array must not reach the length call here; it counts as 0, and SetBones then receives
    // an empty list.
    const int count = bones != nullptr ? GetScriptingArrayLength(bones) : 0;
    for (int i = 0; i < count; ++i)
        references.push_back(PPtr<Transform>::FromInstanceID(ScriptingObjectToPPtr(GetScriptingArrayElement(bones, i))));
    renderer->SetBones(references);
}

MonoObject* SkinnedMeshRenderer_get_rootBone(MonoObject* self)
{
    ARDYN_THIS_SKINNED(self, nullptr);
    return ObjectToScriptingObject(renderer->GetRootBone().Resolve());
}

// Only a live transform is stored; nothing else is updated.
void SkinnedMeshRenderer_set_rootBone(MonoObject* self, MonoObject* value)
{
    ARDYN_THIS_SKINNED(self);
    // Unwrapped without raising, so null is a valid value here: it stores ID 0 and so clears the
    // root bone.
    Transform* root = ScriptingObjectToObject<Transform>(value);
    renderer->SetRootBoneReference(PPtr<Transform>::FromInstanceID(root != nullptr ? root->GetInstanceID() : 0));
}

// Returns 0 when the renderer is missing, which a caller cannot tell from a quality of 0.
int SkinnedMeshRenderer_get_quality(MonoObject* self)
{
    ARDYN_THIS_SKINNED(self, 0);
    return renderer->GetQuality();
}

void SkinnedMeshRenderer_set_quality(MonoObject* self, int value)
{
    ARDYN_THIS_SKINNED(self);
    renderer->SetQuality(value);
}

// Gives the mesh the renderer itself uses, not a copy, so changes a script makes to it reach its
// other users.
MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    ARDYN_THIS_SKINNED(self, nullptr);
    return ObjectToScriptingObject(renderer->GetMesh());
}

void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* value)
{
    ARDYN_THIS_SKINNED(self);
    // As with the root bone, null does not raise but clears the reference. The mesh is passed on
    // by instance ID, not by pointer.
    Mesh* mesh = ScriptingObjectToObject<Mesh>(value);
    renderer->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
}

ScriptingBool SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self)
{
    ARDYN_THIS_SKINNED(self, false);
    return renderer->GetUpdateWhenOffscreen();
}

// The managed boolean has its own type, so it is converted before the native setter sees it.
void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, ScriptingBool value)
{
    ARDYN_THIS_SKINNED(self);
    renderer->SetUpdateWhenOffscreen(ScriptingBoolToBool(value));
}

// The result goes out through value, which must point to an AABB. When the renderer is missing
// nothing is written, and the caller keeps what was there.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    ARDYN_THIS_SKINNED(self);
    *value = renderer->GetLocalAABB();
}

// The bounds are read through the pointer, so value must point to a filled AABB.
void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, const AABB* value)
{
    ARDYN_THIS_SKINNED(self);
    renderer->SetLocalAABB(*value);
}

void SkinnedMeshRenderer_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    ARDYN_THIS_SKINNED(self);
    // A missing mesh raises here, unlike in the mesh setter, because baking needs a target to
    // write to. The renderer is unwrapped first, so if both are missing only the renderer's error
    // is raised.
    Mesh* target = ScriptingObjectToObjectOrRaise<Mesh>(mesh);
    if (target == nullptr)
        return;
    renderer->BakeMesh(*target);
}

// The weight is 0 when the renderer is missing; otherwise the index goes to the renderer as it
// came.
float SkinnedMeshRenderer_GetBlendShapeWeight(MonoObject* self, int index)
{
    ARDYN_THIS_SKINNED(self, 0.0f);
    return renderer->GetBlendShapeWeight(index);
}

// Index and weight are passed on unchanged, with no clamping or scaling at this level.
void SkinnedMeshRenderer_SetBlendShapeWeight(MonoObject* self, int index, float weight)
{
    ARDYN_THIS_SKINNED(self);
    renderer->SetBlendShapeWeight(index, weight);
}

ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_get_bones, "ArdynEngine.SkinnedMeshRenderer::get_bones")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_set_bones, "ArdynEngine.SkinnedMeshRenderer::set_bones")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_get_rootBone, "ArdynEngine.SkinnedMeshRenderer::get_rootBone")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_set_rootBone, "ArdynEngine.SkinnedMeshRenderer::set_rootBone")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_get_quality, "ArdynEngine.SkinnedMeshRenderer::get_quality")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_set_quality, "ArdynEngine.SkinnedMeshRenderer::set_quality")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_get_sharedMesh, "ArdynEngine.SkinnedMeshRenderer::get_sharedMesh")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_set_sharedMesh, "ArdynEngine.SkinnedMeshRenderer::set_sharedMesh")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_get_updateWhenOffscreen,
                             "ArdynEngine.SkinnedMeshRenderer::get_updateWhenOffscreen")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_set_updateWhenOffscreen,
                             "ArdynEngine.SkinnedMeshRenderer::set_updateWhenOffscreen")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_INTERNAL_get_localBounds,
                             "ArdynEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_INTERNAL_set_localBounds,
                             "ArdynEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_BakeMesh, "ArdynEngine.SkinnedMeshRenderer::BakeMesh")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_GetBlendShapeWeight,
                             "ArdynEngine.SkinnedMeshRenderer::GetBlendShapeWeight")
ARDYN_REGISTER_INTERNAL_CALL(SkinnedMeshRenderer_SetBlendShapeWeight,
                             "ArdynEngine.SkinnedMeshRenderer::SetBlendShapeWeight")
