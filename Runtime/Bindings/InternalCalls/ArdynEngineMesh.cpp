/*
 * Gives scripts access to meshes and mesh filters. A typical call unwraps the managed object,
 * raising if it is null or destroyed, checks that the mesh is readable where vertex or index data
 * is involved, and then moves data between managed arrays and the native mesh. Getters build new
 * managed arrays, so changing one does not alter the mesh until it is set again; setters pass a
 * pointer into the script's array together with its length. The element structs are copied as raw
 * bytes, so native and managed layouts have to agree.
 */
#include <cstring>

#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/MeshObjects.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/CombineMeshes.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// The script-side element classes of the vertex channels, by common slot.
MonoArray* NewMeshValueArray(int slot, size_t count)
{
    MonoClass* klass = GetScriptingManager().GetCommonClasses().GetClass(slot);
    return mono_array_new(mono_domain_get(), klass, uintptr_t(count));
}

// Index arrays are plain int arrays on the script side, so the class comes from Mono itself and
// not from the common slots.
MonoArray* NewMeshIntArray(size_t count)
{
    return mono_array_new(mono_domain_get(), mono_get_int32_class(), uintptr_t(count));
}

// Scripts may touch the vertex and index data only of readable meshes; the
// message names the call and, in place of %s, the mesh.
bool MeshIsReadable(Mesh& mesh, const char* message)
{
    if (mesh.IsReadable())
        return true;
    // The message serves as the format string, so each caller's text has to contain exactly one %s
    // and no other placeholder.
    LogMessageFormat("", __LINE__, kLogModeError, message, mesh.GetName());
    return false;
}

// Each element of the channel, one per vertex, stepping by the stream's
// stride; an empty array when the channel is absent.
MonoArray* CopyChannelOut(const Mesh& mesh, int channel, int slot, size_t elementSize)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    // Dimension 0 marks a channel the mesh does not have; a null data pointer means there is no
    // vertex storage at all. Scripts get an empty array in both cases, not null.
    if (info.dimension == 0 || data.GetDataPtr() == nullptr)
        return NewMeshValueArray(slot, 0);
    const StreamInfo& stream = data.GetStream(info.stream);
    // The first vertex's value sits at the stream's start plus the channel's place within a
    // vertex. With stream offset 0, channel offset 12 and stride 24, vertex 2 is read at byte 12 +
    // 2 * 24 = 60.
    const uint8_t* source = data.GetDataPtr() + stream.offset + info.offset;
    const uint32_t count = data.GetVertexCount();
    MonoArray* array = NewMeshValueArray(slot, count);
    // Leaves before the address of element 0 is asked for, since an empty array has none.
    if (count == 0)
        return array;
    uint8_t* destination = static_cast<uint8_t*>(GetScriptingArrayElementAddress(array, 0, int(elementSize)));
    // The source steps by the stride, which can span several interleaved channels, while the
    // destination is tightly packed. The bytes are not converted, so the channel has to be stored
    // in the same form as the script's element.
    for (uint32_t i = 0; i < count; ++i, source += stream.stride, destination += elementSize)
        std::memcpy(destination, source, elementSize);
    return array;
}

// The array's storage for a setter, and its length (0 and null for a null
// array): the mesh's setters check the length against what they read.
template <class T> const T* MeshArrayElements(MonoArray* array, uint32_t& count)
{
    const int length = GetScriptingArrayLength(array);
    count = uint32_t(length > 0 ? length : 0);
    // The pointer leads into the managed array itself; nothing is copied here, so it is meant for
    // use within the same call.
    return count != 0 ? static_cast<const T*>(GetScriptingArrayElementAddress(array, 0, sizeof(T))) : nullptr;
}

MonoArray* IndicesToScripting(const dynamic_array<uint32_t>& indices)
{
    // The unsigned indices are copied bit for bit into int elements of the same size. For an empty
    // list the copy is skipped, as there is no element 0 to address.
    MonoArray* array = NewMeshIntArray(indices.size());
    if (!indices.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(int)), indices.data(),
                    indices.size() * sizeof(uint32_t));
    return array;
}

// Index arrays from scripts: int elements, handed over as they are; the mesh
// refuses those at or past the vertex count (negative ones read as large).
const uint32_t* MeshIndexElements(MonoArray* array, uint32_t& count)
{
    // The same 32 bits are merely read as unsigned: an index of -1 arrives as 4294967295, which
    // the one upper-bound comparison with the vertex count then catches.
    return MeshArrayElements<uint32_t>(array, count);
}
} // namespace

// Unwraps this as a mesh; a null or destroyed one raises and returns the
// optional result.
#define ARDYN_THIS_MESH(self, ...)                           \
    Mesh* mesh = ScriptingObjectToObjectOrRaise<Mesh>(self); \
    if (mesh == nullptr)                                     \
        return __VA_ARGS__

// The same, then the readable check with the call's message.
#define ARDYN_THIS_READABLE_MESH(self, message, result)      \
    Mesh* mesh = ScriptingObjectToObjectOrRaise<Mesh>(self); \
    if (mesh == nullptr)                                     \
        return result;                                       \
    if (!MeshIsReadable(*mesh, message))                     \
        return result

// Mesh

Mesh* CreateMeshObject(MemoryLabel label, int wakeUpMode)
{
    // Makes a mesh for native callers, with no managed wrapper bound. The caller chooses the
    // memory label and the wake-up mode, and has to expect null when creation fails.
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    // The defaults are put in place before OnLoaded runs, so that it works on a mesh with set
    // fields.
    object->Reset();
    object->OnLoaded(wakeUpMode);
    return static_cast<Mesh*>(object);
}

// The managed object under construction becomes the new mesh's wrapper.
void Mesh_Internal_Create(MonoObject* self)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return;
    object->Reset();
    // The wrapper is bound after Reset but before OnLoaded, so the mesh already has its managed
    // object when it is woken. With a null self the mesh is still created and woken, just without
    // a wrapper.
    if (self != nullptr)
        BindScriptingObject(self, *object);
    object->OnLoaded(kOnLoadedCreatedOrCloned);
}

// No readable check is made, so an unreadable mesh can be cleared as well. The flag is passed on
// to tell the mesh whether its vertex layout stays.
void Mesh_Clear(MonoObject* self, ScriptingBool keepVertexLayout)
{
    ARDYN_THIS_MESH(self);
    mesh->Clear(ScriptingBoolToBool(keepVertexLayout));
}

ScriptingBool Mesh_get_isReadable(MonoObject* self)
{
    ARDYN_THIS_MESH(self, 0);
    return BoolToScriptingBool(mesh->IsReadable());
}

// Gives the same answer as Mesh_get_isReadable; scripts see two properties over one flag.
ScriptingBool Mesh_get_canAccess(MonoObject* self)
{
    ARDYN_THIS_MESH(self, 0);
    return BoolToScriptingBool(mesh->IsReadable());
}

MonoArray* Mesh_get_vertices(MonoObject* self)
{
    // The macro pastes its last argument into the return statements, so the empty array is created
    // just when the call fails. A destroyed mesh therefore yields an empty array too, besides the
    // exception.
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access vertices on mesh '%s'",
                             NewMeshValueArray(kCommonVector3, 0));
    return CopyChannelOut(*mesh, kShaderChannelVertex, kCommonVector3, sizeof(Vector3f));
}

void Mesh_set_vertices(MonoObject* self, MonoArray* values)
{
    // The empty last argument is deliberate syntax: it turns the macro's return statements into
    // plain returns, as a void function needs.
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access vertices on mesh '%s'", );
    uint32_t count = 0;
    const Vector3f* elements = MeshArrayElements<Vector3f>(values, count);
    // A null array and an empty one look the same from here on: both reach the mesh as null with
    // count 0.
    mesh->SetVertices(elements, count);
}

// Follows the path of Mesh_get_vertices on the normal channel: three floats, 12 bytes, for each
// vertex.
MonoArray* Mesh_get_normals(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access normals on mesh '%s'", NewMeshValueArray(kCommonVector3, 0));
    return CopyChannelOut(*mesh, kShaderChannelNormal, kCommonVector3, sizeof(Vector3f));
}

void Mesh_set_normals(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access normals on mesh '%s'", );
    uint32_t count = 0;
    const Vector3f* elements = MeshArrayElements<Vector3f>(values, count);
    mesh->SetNormals(elements, count);
}

// Tangents have four components, so both the element class and the copied size, 16 bytes, differ
// from those of normals.
MonoArray* Mesh_get_tangents(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access tangents on mesh '%s'",
                             NewMeshValueArray(kCommonVector4, 0));
    return CopyChannelOut(*mesh, kShaderChannelTangent, kCommonVector4, sizeof(Vector4f));
}

void Mesh_set_tangents(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access tangents on mesh '%s'", );
    uint32_t count = 0;
    const Vector4f* elements = MeshArrayElements<Vector4f>(values, count);
    mesh->SetTangents(elements, count);
}

// The script's uv is texture coordinate set 0 and its uv2 is set 1. Getter and setter have to name
// the same set, here kShaderChannelTexCoord0 and SetUV(0).
MonoArray* Mesh_get_uv(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access uv on mesh '%s'", NewMeshValueArray(kCommonVector2, 0));
    return CopyChannelOut(*mesh, kShaderChannelTexCoord0, kCommonVector2, sizeof(Vector2f));
}

void Mesh_set_uv(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access uv on mesh '%s'", );
    uint32_t count = 0;
    const Vector2f* elements = MeshArrayElements<Vector2f>(values, count);
    mesh->SetUV(0, elements, count);
}

// Set 1 under the script name uv2; the setter below passes 1 to SetUV to match
// kShaderChannelTexCoord1.
MonoArray* Mesh_get_uv2(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access uv2 on mesh '%s'", NewMeshValueArray(kCommonVector2, 0));
    return CopyChannelOut(*mesh, kShaderChannelTexCoord1, kCommonVector2, sizeof(Vector2f));
}

void Mesh_set_uv2(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access uv2 on mesh '%s'", );
    uint32_t count = 0;
    const Vector2f* elements = MeshArrayElements<Vector2f>(values, count);
    mesh->SetUV(1, elements, count);
}

// Bounds can be read and set on unreadable meshes too, as neither call goes through the vertex or
// index data.
void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* value)
{
    ARDYN_THIS_MESH(self);
    *value = mesh->GetBounds();
}

void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* value)
{
    ARDYN_THIS_MESH(self);
    mesh->SetBounds(*value);
}

MonoArray* Mesh_get_colors(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access colors on mesh '%s'", NewMeshValueArray(kCommonColor, 0));
    // The channel is tested before the array is sized: without colours scripts get an empty array,
    // not one entry per vertex.
    if (!mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return NewMeshValueArray(kCommonColor, 0);
    MonoArray* array = NewMeshValueArray(kCommonColor, mesh->GetVertexCount());
    // Colours are written by the mesh's own GetColors instead of CopyChannelOut. It is given room
    // for one float colour per vertex, and is not called when there are none, because element 0
    // would not exist.
    if (mesh->GetVertexCount() != 0)
        mesh->GetColors(static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf))));
    return array;
}

void Mesh_set_colors(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access colors on mesh '%s'", );
    uint32_t count = 0;
    const ColorRGBAf* elements = MeshArrayElements<ColorRGBAf>(values, count);
    mesh->SetColors(elements, count);
}

// Reads the same colour channel as Mesh_get_colors, but as four bytes per vertex instead of four
// floats. The unreadable message is shared too, so the log does not tell the two apart.
MonoArray* Mesh_get_colors32(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access colors on mesh '%s'",
                             NewMeshValueArray(kCommonColor32, 0));
    if (!mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return NewMeshValueArray(kCommonColor32, 0);
    MonoArray* array = NewMeshValueArray(kCommonColor32, mesh->GetVertexCount());
    if (mesh->GetVertexCount() != 0)
        mesh->GetColors32(
            static_cast<ColorRGBA32*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBA32))));
    return array;
}

// The byte form of Mesh_set_colors: the element type given to MeshArrayElements has to match the
// Color32 array that scripts pass.
void Mesh_set_colors32(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access colors on mesh '%s'", );
    uint32_t count = 0;
    const ColorRGBA32* elements = MeshArrayElements<ColorRGBA32>(values, count);
    mesh->SetColors32(elements, count);
}

// Needs a readable mesh, like the vertex accessors, and logs under its own name otherwise.
void Mesh_RecalculateBounds(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to call RecalculateBounds() on mesh '%s'", );
    mesh->RecalculateBounds();
}

void Mesh_RecalculateNormals(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to call RecalculateNormals() on mesh '%s'", );
    mesh->RecalculateNormals();
}

// Not even this is unwrapped.
void Mesh_Optimize(MonoObject*)
{
}

MonoArray* Mesh_get_triangles(MonoObject* self)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access triangles on mesh '%s'", NewMeshIntArray(0));
    // The list uses temporary memory and is gone when the call returns, so IndicesToScripting has
    // to copy it out first.
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    return IndicesToScripting(triangles);
}

// One submesh of the triangles, whatever the count before.
void Mesh_set_triangles(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to access triangles on mesh '%s'", );
    uint32_t count = 0;
    const uint32_t* indices = MeshIndexElements(values, count);
    // The count is set before the indices, so that submesh 0 exists to receive them. A mesh with
    // three submeshes ends up with one, even when the array is null or empty.
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices, count, 0, kPrimitiveTriangles);
}

MonoArray* Mesh_GetTriangles(MonoObject* self, int submesh)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to call GetTriangles() on mesh '%s'", NewMeshIntArray(0));
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    // The cast turns a negative submesh into a very large number, so -1 arrives at the mesh as
    // 4294967295.
    mesh->GetSubMeshTriangles(uint32_t(submesh), triangles);
    return IndicesToScripting(triangles);
}

// Replaces the indices of one submesh and, unlike Mesh_set_triangles, leaves the submesh count to
// the caller.
void Mesh_SetTriangles(MonoObject* self, MonoArray* values, int submesh)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to call SetTriangles() on mesh '%s'", );
    uint32_t count = 0;
    const uint32_t* indices = MeshIndexElements(values, count);
    mesh->SetIndices(indices, count, uint32_t(submesh), kPrimitiveTriangles);
}

MonoArray* Mesh_GetIndices(MonoObject* self, int submesh)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to call GetIndices() on mesh '%s'", NewMeshIntArray(0));
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetIndices(uint32_t(submesh), indices);
    return IndicesToScripting(indices);
}

// A topology outside the engine's list would index the device's tables when
// drawn: it is refused before it reaches the mesh.
void Mesh_SetIndices(MonoObject* self, MonoArray* values, int topology, int submesh)
{
    ARDYN_THIS_READABLE_MESH(self, "Not allowed to call SetIndices() on mesh '%s'", );
    // The test relies on triangles being the first value of the enumeration and points the last; a
    // topology added outside that span would be refused.
    if (topology < kPrimitiveTriangles || topology > kPrimitivePoints)
    {
        LogMessageFormat("", __LINE__, kLogModeError, "Failed setting indices. Topology %d is not supported.",
                         topology);
        return;
    }
    uint32_t count = 0;
    const uint32_t* indices = MeshIndexElements(values, count);
    // The cast to the enumeration is made after the range check, so the mesh receives a listed
    // topology.
    mesh->SetIndices(indices, count, uint32_t(submesh), GfxPrimitiveType(topology));
}

int Mesh_GetTopology(MonoObject* self, int submesh)
{
    ARDYN_THIS_MESH(self, 0);
    // Comparing as unsigned covers both ends at once: with two submeshes 0 and 1 pass, while 2
    // fails and -1 fails as 4294967295.
    if (uint32_t(submesh) >= uint32_t(mesh->GetSubMeshCount()))
    {
        LogMessage("Failed getting topology. Submesh index is out of bounds.", 0, "", __LINE__, kLogModeError);
        // Bad input is logged and not raised, so the script carries on with 0 as its answer.
        return 0;
    }
    return int(mesh->GetSubMesh(submesh).topology);
}

int Mesh_get_vertexCount(MonoObject* self)
{
    ARDYN_THIS_MESH(self, 0);
    return int(mesh->GetVertexCount());
}

int Mesh_get_subMeshCount(MonoObject* self)
{
    ARDYN_THIS_MESH(self, 0);
    return mesh->GetSubMeshCount();
}

// A negative count is refused before this is unwrapped.
void Mesh_set_subMeshCount(MonoObject* self, int count)
{
    // A negative count is logged while one that is too large raises an exception, so scripts can
    // catch just the second.
    if (count < 0)
    {
        LogMessage("subMeshCount can't be set to negative value", 0, "", __LINE__, kLogModeError);
        return;
    }
    // A count from a script sizes the sub-mesh table: it is bounded before
    // anything is allocated.
    if (count > Mesh::kMaxSubMeshCount)
    {
        RaiseArgumentException("subMeshCount can't be set to %d: a mesh has at most %d sub-meshes", count,
                               Mesh::kMaxSubMeshCount);
        return;
    }
    // Unwrapped last: a bad count is reported even when the mesh is null or destroyed, and such a
    // mesh raises once the count is acceptable.
    ARDYN_THIS_MESH(self);
    mesh->SetSubMeshCount(count);
}

// The strip's non-degenerate triangles become the submesh's triangle list.
void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* values, int submesh)
{
    uint32_t count = 0;
    const uint32_t* strip = MeshIndexElements(values, count);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    // Four strip indices make at most two triangles; 0, 1, 2, 2 makes one, because the second
    // would use vertex 2 twice. For an empty strip the list simply stays empty.
    if (count != 0)
        AppendStripAsTriangles32(strip, int(count), triangles);
    // There is no readable check in the two strip calls, and here the strip has already been
    // converted when a destroyed mesh raises.
    ARDYN_THIS_MESH(self);
    mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), uint32_t(submesh), kPrimitiveTriangles);
}

// One strip over the submesh's triangles; empty when they make none.
MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int submesh)
{
    // A null or destroyed mesh gives null here, whereas Mesh_GetTriangles gives an empty array.
    ARDYN_THIS_MESH(self, nullptr);
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh->GetSubMeshTriangles(uint32_t(submesh), triangles);
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    // On failure the list is emptied, so nothing that may have been written to it reaches the
    // script.
    if (!Stripify(triangles.data(), uint32_t(triangles.size()), strip))
        strip.clear();
    return IndicesToScripting(strip);
}

namespace
{
// The managed CombineInstance: the mesh's instance ID, the submesh, the matrix.
struct ScriptingCombineInstance
{
    // An ID and not a reference: it is resolved when the array is read, and may then lead to no
    // mesh.
    int meshInstanceID;
    int subMeshIndex;
    Matrix4x4f transform;
};
// Two 4-byte ints and sixteen 4-byte floats make 4 + 4 + 64 = 72 bytes without padding. With any
// other size, every element after the first would be read from the wrong place.
static_assert(sizeof(ScriptingCombineInstance) == 72, "copied from managed arrays");
} // namespace

// Meshes that do not resolve are passed on as null: the combining warns.
void Mesh_CombineMeshes(MonoObject* self, MonoArray* combine, ScriptingBool mergeSubMeshes, ScriptingBool useMatrices)
{
    const int count = GetScriptingArrayLength(combine);
    dynamic_array<CombineInstance> instances(kMemTempAlloc);
    // Sized once up front, one entry per array element, so the loop can write by index. A null
    // array has length 0 and leaves the list empty.
    instances.resize(size_t(count > 0 ? count : 0), CombineInstance());
    for (int i = 0; i < count; ++i)
    {
        const ScriptingCombineInstance& element = *static_cast<const ScriptingCombineInstance*>(
            GetScriptingArrayElementAddress(combine, i, sizeof(ScriptingCombineInstance)));
        instances[size_t(i)].transform = element.transform;
        instances[size_t(i)].subMeshIndex = element.subMeshIndex;
        // The ID is turned into a pointer here; the entry is kept even when that gives null, so
        // positions still match the script's array.
        instances[size_t(i)].mesh = PPtr<Mesh>::FromInstanceID(element.meshInstanceID).Resolve();
    }
    // The target is unwrapped after the sources are gathered. An empty list is still handed to
    // CombineMeshes along with the two flags.
    ARDYN_THIS_MESH(self);
    CombineMeshes(instances, *mesh, ScriptingBoolToBool(mergeSubMeshes), ScriptingBoolToBool(useMatrices));
}

// Bone weights are returned without a readable check, and a null or destroyed mesh gives null, not
// an empty array. The copy is bytewise, so BoneInfluence has to match the script's bone weight
// struct.
MonoArray* Mesh_get_boneWeights(MonoObject* self)
{
    ARDYN_THIS_MESH(self, nullptr);
    const dynamic_array<BoneInfluence>& weights = mesh->GetBoneWeights();
    MonoArray* array = NewMeshValueArray(kCommonBoneWeight, weights.size());
    if (!weights.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(BoneInfluence)), weights.data(),
                    weights.size() * sizeof(BoneInfluence));
    return array;
}

// A null array arrives as null with count 0, the same as an empty one.
void Mesh_set_boneWeights(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_MESH(self);
    uint32_t count = 0;
    const BoneInfluence* weights = MeshArrayElements<BoneInfluence>(values, count);
    mesh->SetBoneWeights(weights, count);
}

// One matrix per bind pose, copied as raw bytes; the guard skips the copy when there are none,
// since element 0 would not exist.
MonoArray* Mesh_get_bindposes(MonoObject* self)
{
    ARDYN_THIS_MESH(self, nullptr);
    const dynamic_array<Matrix4x4f>& poses = mesh->GetBindposes();
    MonoArray* array = NewMeshValueArray(kCommonMatrix4x4, poses.size());
    if (!poses.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(Matrix4x4f)), poses.data(),
                    poses.size() * sizeof(Matrix4x4f));
    return array;
}

// Takes the matrices as they are, with no comparison here against the bone weights.
void Mesh_set_bindposes(MonoObject* self, MonoArray* values)
{
    ARDYN_THIS_MESH(self);
    uint32_t count = 0;
    const Matrix4x4f* poses = MeshArrayElements<Matrix4x4f>(values, count);
    mesh->SetBindposes(poses, count);
}

// Unreadable meshes are left alone, without a message.
void Mesh_MarkDynamic(MonoObject* self)
{
    ARDYN_THIS_MESH(self);
    if (mesh->IsReadable())
        mesh->MarkDynamic();
}

// Like Mesh_MarkDynamic this does nothing, and logs nothing, on a mesh that is not readable.
void Mesh_UploadMeshData(MonoObject* self, ScriptingBool markNoLongerReadable)
{
    ARDYN_THIS_MESH(self);
    if (mesh->IsReadable())
        mesh->UploadMeshData(ScriptingBoolToBool(markNoLongerReadable));
}

int Mesh_get_blendShapeCount(MonoObject* self)
{
    ARDYN_THIS_MESH(self, 0);
    return mesh->GetBlendShapeChannelCount();
}

MonoString* Mesh_GetBlendShapeName(MonoObject* self, int index)
{
    ARDYN_THIS_MESH(self, nullptr);
    // With three shapes, 0 to 2 are accepted. The index is checked here and raises an argument
    // exception before the mesh is asked for the name.
    if (index < 0 || index >= mesh->GetBlendShapeChannelCount())
    {
        RaiseArgumentException("Blend shape data index out of range.");
        return nullptr;
    }
    return CStringToScriptingString(mesh->GetBlendShapeName(index));
}

int Mesh_GetBlendShapeIndex(MonoObject* self, MonoString* name)
{
    // The failure value is -1 and not 0, because 0 is itself a valid shape index.
    ARDYN_THIS_MESH(self, -1);
    const std::string text = ScriptingStringToStdString(name);
    return mesh->GetBlendShapeIndex(text.c_str());
}

// MeshFilter

// The mesh itself: none when the argument is null, destroyed or no mesh.
void MeshFilter_set_mesh(MonoObject* self, MonoObject* value)
{
    MeshFilter* filter = ScriptingObjectToObjectOrRaise<MeshFilter>(self);
    if (filter == nullptr)
        return;
    Mesh* mesh = ScriptingObjectToObject<Mesh>(value);
    // Instance ID 0 stands for no mesh. Going through the unwrapped object means that a destroyed
    // mesh or another kind of object clears the filter instead of leaving a stale ID in it.
    filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
}

// The filter stores an ID, which is resolved anew on each read, so the answer can change if the
// mesh goes away in the meantime.
MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    MeshFilter* filter = ScriptingObjectToObjectOrRaise<MeshFilter>(self);
    if (filter == nullptr)
        return nullptr;
    return ObjectToScriptingObject(filter->GetSharedMesh().Resolve());
}

// The argument's instance ID alone; the object is not looked at.
void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* value)
{
    MeshFilter* filter = ScriptingObjectToObjectOrRaise<MeshFilter>(self);
    if (filter == nullptr)
        return;
    // Unlike MeshFilter_set_mesh, the ID is stored even if the object is destroyed or not a mesh;
    // what it leads to is settled when it is resolved later.
    filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(ScriptingObjectToPPtr(value)));
}

// CreateMeshObject is absent from this list because native code calls it directly; the functions
// below are reached from scripts by these names.
ARDYN_REGISTER_INTERNAL_CALL(Mesh_Internal_Create, "ArdynEngine.Mesh::Internal_Create")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_Clear, "ArdynEngine.Mesh::Clear")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_isReadable, "ArdynEngine.Mesh::get_isReadable")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_canAccess, "ArdynEngine.Mesh::get_canAccess")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_vertices, "ArdynEngine.Mesh::get_vertices")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_vertices, "ArdynEngine.Mesh::set_vertices")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_normals, "ArdynEngine.Mesh::get_normals")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_normals, "ArdynEngine.Mesh::set_normals")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_tangents, "ArdynEngine.Mesh::get_tangents")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_tangents, "ArdynEngine.Mesh::set_tangents")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_uv, "ArdynEngine.Mesh::get_uv")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_uv, "ArdynEngine.Mesh::set_uv")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_uv2, "ArdynEngine.Mesh::get_uv2")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_uv2, "ArdynEngine.Mesh::set_uv2")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_INTERNAL_get_bounds, "ArdynEngine.Mesh::INTERNAL_get_bounds")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_INTERNAL_set_bounds, "ArdynEngine.Mesh::INTERNAL_set_bounds")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_colors, "ArdynEngine.Mesh::get_colors")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_colors, "ArdynEngine.Mesh::set_colors")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_colors32, "ArdynEngine.Mesh::get_colors32")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_colors32, "ArdynEngine.Mesh::set_colors32")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_RecalculateBounds, "ArdynEngine.Mesh::RecalculateBounds")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_RecalculateNormals, "ArdynEngine.Mesh::RecalculateNormals")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_Optimize, "ArdynEngine.Mesh::Optimize")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_triangles, "ArdynEngine.Mesh::get_triangles")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_triangles, "ArdynEngine.Mesh::set_triangles")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_GetTriangles, "ArdynEngine.Mesh::GetTriangles")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_SetTriangles, "ArdynEngine.Mesh::SetTriangles")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_GetIndices, "ArdynEngine.Mesh::GetIndices")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_SetIndices, "ArdynEngine.Mesh::SetIndices")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_GetTopology, "ArdynEngine.Mesh::GetTopology")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_vertexCount, "ArdynEngine.Mesh::get_vertexCount")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_subMeshCount, "ArdynEngine.Mesh::get_subMeshCount")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_subMeshCount, "ArdynEngine.Mesh::set_subMeshCount")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_SetTriangleStrip, "ArdynEngine.Mesh::SetTriangleStrip")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_GetTriangleStrip, "ArdynEngine.Mesh::GetTriangleStrip")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_CombineMeshes, "ArdynEngine.Mesh::CombineMeshes")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_boneWeights, "ArdynEngine.Mesh::get_boneWeights")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_boneWeights, "ArdynEngine.Mesh::set_boneWeights")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_bindposes, "ArdynEngine.Mesh::get_bindposes")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_set_bindposes, "ArdynEngine.Mesh::set_bindposes")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_MarkDynamic, "ArdynEngine.Mesh::MarkDynamic")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_UploadMeshData, "ArdynEngine.Mesh::UploadMeshData")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_get_blendShapeCount, "ArdynEngine.Mesh::get_blendShapeCount")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_GetBlendShapeName, "ArdynEngine.Mesh::GetBlendShapeName")
ARDYN_REGISTER_INTERNAL_CALL(Mesh_GetBlendShapeIndex, "ArdynEngine.Mesh::GetBlendShapeIndex")
ARDYN_REGISTER_INTERNAL_CALL(MeshFilter_set_mesh, "ArdynEngine.MeshFilter::set_mesh")
ARDYN_REGISTER_INTERNAL_CALL(MeshFilter_get_sharedMesh, "ArdynEngine.MeshFilter::get_sharedMesh")
ARDYN_REGISTER_INTERNAL_CALL(MeshFilter_set_sharedMesh, "ArdynEngine.MeshFilter::set_sharedMesh")
