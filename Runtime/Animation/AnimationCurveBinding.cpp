/*
 * Ties animation curves, each named by path, class, script and attribute, to live objects and
 * writes sampled floats into them. Distinct keys are collected in a CurveKeySet, which numbers
 * them from 0. BindCurveSet then finds each key's object under a root transform, turns its
 * attribute into a field and a packed kind, and stores both at the key's number.
 * SetCurveTargetFloat unpacks that kind on each write, and NotifyCurveTargetWritten follows for
 * fields written directly in memory. One global resolver keeps the type trees that attributes are
 * looked up in, shared by class except for scripts.
 */
#include "Runtime/Animation/AnimationCurveBinding.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <sparsehash/dense_hash_set>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The allocator interface the hash set asks for, over temporary memory.
template <class T>
struct TempSetAllocator
{
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    template <class U>
    struct rebind
    {
        typedef TempSetAllocator<U> other;
    };

    TempSetAllocator() = default;
    template <class U>
    TempSetAllocator(const TempSetAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), 16, MemoryLabel(kMemTempAllocId),
                                               kAllocateOptionNone, __FILE__, __LINE__));
    }
    // The label must be the one allocate used, or the block goes back to the wrong allocator.
    void deallocate(T* pointer, size_t) { FreeWithLabel(pointer, MemoryLabel(kMemTempAllocId)); }
    size_t max_size() const { return std::numeric_limits<size_t>::max() / sizeof(T); }
    // The allocator has no state, so any instance may free what another allocated and containers
    // can swap storage freely.
    template <class U>
    bool operator==(const TempSetAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const TempSetAllocator<U>&) const
    {
        return false;
    }
};

// Trusts the hash stored in the key, so ComputeHash must have run on a key before it is inserted
// or looked up.
struct EntryHash
{
    size_t operator()(const CurveKeySet::Entry& entry) const { return entry.key.hash; }
};

// Strings are compared by content, so equal keys match even when their text lives in different
// buffers. Class and script take no part in the hash and are told apart only here.
struct EntryEqual
{
    bool operator()(const CurveKeySet::Entry& a, const CurveKeySet::Entry& b) const
    {
        return a.key.hash == b.key.hash && a.key.classID == b.key.classID && a.key.script == b.key.script &&
               std::strcmp(a.key.path, b.key.path) == 0 && std::strcmp(a.key.attribute, b.key.attribute) == 0;
    }
};

// The System V symbol hash, over signed characters.
uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const signed char* c = reinterpret_cast<const signed char*>(text); *c != 0; ++c)
    {
        // Bytes above 127 are sign-extended and so lower the sum; reading them as unsigned would
        // give non-ASCII names other hashes. For "ab": 97, then 97 * 16 + 98 = 1650.
        h = (h << 4) + uint32_t(int32_t(*c));
        // The top four bits are folded into bits 4 to 7 and then cleared, so the next shift by
        // four pushes nothing out.
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Builds the reserved entries of the hash set. They are given hashes 0 and 1, which ComputeHash
// never produces, so no real key can equal one.
CurveKeySet::Entry MarkerEntry(uint32_t hash)
{
    CurveKeySet::Entry entry;
    entry.key.path = "";
    entry.key.attribute = "";
    entry.key.classID = -1;
    entry.key.script = nullptr;
    entry.key.hash = hash;
    entry.index = -1;
    return entry;
}

// A UInt8 field binds as a bool only when its type tree node carries this bit; without it the
// attribute is refused.
const uint32_t kBindingBoolLikeByteFlag = 0x100;
const char kBlendShapePrefix[] = "blendShape.";

// class 21: [ "[" index "]" "." ] property [ "." suffix ].
bool ResolveMaterialAttribute(const char* attribute, void*& field, uint32_t& kind)
{
    // Without a bracketed index the attribute means material slot 0. Example: "[1]._Color.g" gives
    // slot 1, name "_Color" and component 1. The outputs are written only on success.
    long index = 0;
    const char* property = attribute;
    if (attribute[0] == '[')
    {
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr)
            return false;
        // atol stops at the closing bracket and yields 0 when no digits follow the opening one.
        // The slot is not checked here; SetCurveTargetFloat tests it against the renderer on each
        // write.
        index = std::atol(attribute + 1);
        property = dot + 1;
    }
    const char* suffixDot = std::strchr(property, '.');
    std::string name;
    uint32_t kindValue = kCurveTargetMaterialFloat;
    uint32_t component = 0;
    if (suffixDot == nullptr)
        name = property;
    else
    {
        name.assign(property, suffixDot);
        const char* suffix = suffixDot + 1;
        // Scale and offset share one four-part value: scale x and y are components 0 and 1, offset
        // x and y are 2 and 3. The attribute's last character picks the axis, so
        // "_MainTex.offset.x" gives 2 and any ending other than x counts as y.
        const char last = attribute[std::strlen(attribute) - 1];
        kindValue = kCurveTargetMaterialVectorComponent;
        // Apart from r, which must stand alone, the suffix is judged by its first letter only.
        switch (suffix[0])
        {
        case 'r':
            if (suffix[1] != 0)
                return false;
            component = 0;
            break;
        case 'x':
            component = 0;
            break;
        case 'g':
        case 'y':
            component = 1;
            break;
        case 'b':
        case 'z':
            component = 2;
            break;
        case 'a':
        case 'w':
            component = 3;
            break;
        case 'o':
            kindValue = kCurveTargetMaterialScaleOffsetComponent;
            component = last == 'x' ? 2 : 3;
            break;
        case 's':
            kindValue = kCurveTargetMaterialScaleOffsetComponent;
            component = last == 'x' ? 0 : 1;
            break;
        default:
            return false;
        }
    }
    // The name index is cut to 24 bits to fit between the kind in the low four bits and the
    // component in the top four. Component 1 with name index 5 packs to 0x10000050 plus the kind.
    // SetCurveTargetFloat unpacks with the same shifts and mask, so both must change together.
    const uint32_t id = uint32_t(FastPropertyName(name.c_str()).index) & 0xFFFFFFu;
    kind = component << 28 | id << 4 | kindValue;
    // The field holds the slot number here, not an address, and must not be dereferenced.
    field = reinterpret_cast<void*>(intptr_t(index));
    return true;
}

void ClearAnimatedTransformMarks(Transform& transform)
{
    transform.SetAnimatedTransformMark(false);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            ClearAnimatedTransformMarks(*child);
}

// Stops at the first marked transform on each branch, so the list holds only the topmost ones. If
// a hip and the knee below it are both marked, only the hip is listed.
void CollectAnimatedTransforms(Transform& transform, dynamic_array<Transform*>& list)
{
    if (transform.HasAnimatedTransformMark())
    {
        list.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectAnimatedTransforms(*child, list);
}

// The renderer's own copy of the material in a slot (made and stored on
// first write), or null without one.
Material* InstantiatedMaterial(Renderer& renderer, int index)
{
    Material* shared = PPtr<Material>::FromInstanceID(renderer.GetMaterial(index).GetInstanceID()).Resolve();
    if (shared == nullptr)
        return nullptr;
    Material* own = Material::GetInstantiated(shared, &renderer);
    // Writing to the shared material would alter every renderer that uses it. The slot is set only
    // when the copy is a different object.
    if (own != nullptr && own != shared)
        renderer.SetMaterial(index, MaterialReference(own->GetInstanceID()));
    return own;
}

CurveBindingResolver* gResolver = nullptr;
RegisterInitAndCleanup gResolverInit(CreateCurveBindingResolver, DestroyCurveBindingResolver, 0);
} // namespace

struct CurveKeySet::Table
{
    google::dense_hash_set<Entry, EntryHash, EntryEqual, TempSetAllocator<Entry>> set;
};

// Entries come in bucket order, not insertion order, so a visitor must rely on the index it is
// given. It must not insert into the set, since a rehash would invalidate the iteration.
void CurveKeySet::VisitEntries(void (*visit)(void*, const CurveKey&, int), void* user) const
{
    for (const Entry& entry : m_Table->set)
        visit(user, entry.key, int(entry.index));
}

void CurveKey::ComputeHash()
{
    // XOR gives the same hash when path and attribute are swapped; EntryEqual separates such keys.
    // Results 0 and 1 are raised to 2 to stay off the marker entries: "a" with "e" gives 97 ^ 4 ^
    // 101 = 0, stored as 2.
    uint32_t value = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    hash = value < 2 ? 2 : value;
}

CurveKeySet::CurveKeySet() : m_Table(new Table) {}

CurveKeySet::~CurveKeySet() = default;

// Must run once, before the first Insert or Find, because dense_hash_set cannot work without its
// empty key.
void CurveKeySet::Prepare()
{
    m_Table->set.set_empty_key(MarkerEntry(0));
    m_Table->set.set_deleted_key(MarkerEntry(1));
    m_Table->set.resize(1024);
    m_Count = 0;
}

// Returns the key's index, new or existing. Only a new key raises the count, so indices stay
// without gaps and can address an array: inserting A, B, A returns 0, 1, 0. The entry keeps the
// key's string pointers, so the text must outlive the set.
int CurveKeySet::Insert(const CurveKey& key)
{
    Entry entry{key, m_Count};
    auto inserted = m_Table->set.insert(entry);
    if (inserted.second)
        ++m_Count;
    return inserted.first->index;
}

int CurveKeySet::Find(const CurveKey& key) const
{
    // The index plays no part in hashing or equality, so -1 is just a filler in the probe.
    Entry probe{key, -1};
    auto found = m_Table->set.find(probe);
    return found == m_Table->set.end() ? -1 : found->index;
}

CurveBindingResolver::CurveBindingResolver() = default;

CurveBindingResolver::~CurveBindingResolver()
{
    for (auto& entry : m_TypeTrees)
        ARDYN_DELETE(entry.second, kMemNewDeleteId);
}

// The tree of a class is built from the first object seen and reused for all later ones, so
// callers may take only offsets from it, not addresses. A script's tree belongs to scratch and
// dies with it.
const TypeTree* CurveBindingResolver::ClassTypeTree(int classID, Object& object, std::unique_ptr<TypeTree>& scratch)
{
    // Script trees describe one instance's addresses, so they are never kept.
    if (classID == ClassID::MonoBehaviour)
    {
        scratch.reset(new TypeTree);
        GenerateTypeTree(object, *scratch, 0);
        return scratch.get();
    }
    auto found = m_TypeTrees.find(classID);
    if (found != m_TypeTrees.end())
        return found->second;
    TypeTree* tree = ARDYN_NEW(TypeTree, kMemNewDeleteId)();
    GenerateTypeTree(object, *tree, 0);
    m_TypeTrees[classID] = tree;
    return tree;
}

// Special cases come first, then the general lookup in the type tree. Field and kind are written
// only when the result is true.
bool CurveBindingResolver::ResolveAttribute(int classID, Object& object, const char* attribute, void*& field,
                                            uint32_t& kind)
{
    if (classID == ClassID::GameObject && std::strcmp(attribute, "m_IsActive") == 0)
    {
        field = &object;
        kind = kCurveTargetGameObjectActive;
        return true;
    }
    if (classID == ClassID::Transform)
    {
        Transform& transform = static_cast<Transform&>(object);
        if (std::strcmp(attribute, "m_LocalPosition") == 0)
        {
            field = &transform.GetLocalPositionInternal();
            kind = kCurveTargetTransformPosition;
            return true;
        }
        if (std::strcmp(attribute, "m_LocalRotation") == 0)
        {
            field = &transform.GetLocalRotationInternal();
            kind = kCurveTargetTransformRotation;
            return true;
        }
        if (std::strcmp(attribute, "m_LocalScale") == 0)
        {
            field = &transform.GetLocalScaleInternal();
            kind = kCurveTargetTransformScale;
            return true;
        }
    }
    if (classID == ClassID::Material)
        return ResolveMaterialAttribute(attribute, field, kind);
    if (classID == ClassID::SkinnedMeshRenderer && StartsWith(attribute, kBlendShapePrefix))
    {
        SkinnedMeshRenderer& renderer = static_cast<SkinnedMeshRenderer&>(object);
        Mesh* mesh = renderer.GetMesh();
        // sizeof counts the terminating zero, so one less skips exactly the prefix:
        // "blendShape.smile" looks up "smile". With no mesh or an unknown shape, the attribute
        // falls through to the type tree.
        const int index = mesh != nullptr ? mesh->GetBlendShapeIndex(attribute + sizeof(kBlendShapePrefix) - 1) : -1;
        if (index >= 0)
        {
            field = &renderer;
            kind = uint32_t(index) << 4 | kCurveTargetBlendShapeWeight;
            return true;
        }
    }

    std::unique_ptr<TypeTree> scratch;
    const TypeTree* tree = ClassTypeTree(classID, object, scratch);
    const TypeTree* node = TypeTree::FindByPath(*tree, attribute);
    if (node == nullptr)
        return false;
    if (classID == ClassID::MonoBehaviour)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
        MonoObject* instance = behaviour.GetInstance();
        if (instance == nullptr)
            return false;
        const uintptr_t start = reinterpret_cast<uintptr_t>(instance);
        const uintptr_t size = uintptr_t(mono_class_instance_size(mono_object_get_class(instance)));
        // The unsigned subtraction tests both bounds at once, as an address below the start wraps
        // to a huge value. With start 0x1000 and size 0x40, 0x1020 is inside and 0x0FF0 is not. A
        // node outside the instance binds only if it has a byte offset.
        const bool inside = node->m_DataAddress != nullptr &&
                            reinterpret_cast<uintptr_t>(node->m_DataAddress) - start < size;
        if (!inside && node->m_ByteOffset < 0)
            return false;
    }
    else if (node->m_ByteOffset < 0)
        return false;
    const auto& type = node->m_TypeName;
    if (type == "float")
        kind = kCurveTargetFloatField;
    else if (type == "bool" || (type == "UInt8" && (node->m_MetaFlags & kBindingBoolLikeByteFlag) != 0))
        kind = kCurveTargetBoolField;
    else if (type == "PPtr<Material>")
        kind = kCurveTargetMaterialReference;
    else if (type == "PPtr<Sprite>")
        kind = kCurveTargetSpriteReference;
    else
        return false;
    // Byte offsets count from the native object, while a data address is absolute and reaches this
    // point only for scripts.
    field = node->m_ByteOffset >= 0 ? static_cast<void*>(reinterpret_cast<char*>(&object) + node->m_ByteOffset)
                                    : node->m_DataAddress;
    return true;
}

Object* CurveBindingResolver::FindTargetObject(const CurveKey& key, Transform& root, Transform*& transform)
{
    transform = key.path[0] == 0 ? &root : root.FindByPath(key.path);
    if (transform == nullptr)
        return nullptr;
    Ardyn::GameObject* gameObject = transform->GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    if (key.classID == ClassID::GameObject)
        return gameObject;
    // A material curve is bound to the renderer that holds the material, which is why
    // SetCurveTargetFloat casts the object of the material kinds to Renderer.
    if (key.classID == ClassID::Material)
        return gameObject->GetComponentOfClass(ClassID::Renderer);
    return GetComponentOfClassOrScript(*gameObject, key.classID, key.script);
}

// The target is left untouched on failure, so the caller must clear it beforehand. Object and
// field are raw pointers, good only while the bound object lives.
bool CurveBindingResolver::BindCurve(const CurveKey& key, CurveTarget& target, Transform& root)
{
    Transform* transform = nullptr;
    Object* object = FindTargetObject(key, root, transform);
    if (object == nullptr)
        return false;
    void* field = nullptr;
    uint32_t kind = 0;
    if (!ResolveAttribute(key.classID, *object, key.attribute, field, kind))
        return false;
    target.instanceID = object->GetInstanceID();
    target.field = field;
    target.kind = kind;
    target.object = object;
    return true;
}

void CurveBindingResolver::BindCurveSet(const CurveKeySet& set, Transform& root, dynamic_array<CurveTarget>& targets,
                                        dynamic_array<Transform*>& animatedTransforms, int& changeMask)
{
    targets.resize(size_t(set.size()));
    animatedTransforms.clear();
    changeMask = 0;
    // Marks from an earlier binding must go first, or CollectAnimatedTransforms would list
    // transforms that no curve of this set drives.
    ClearAnimatedTransformMarks(root);
    set.ForEach(
        [&](const CurveKey& key, int index)
        {
            CurveTarget& target = targets[index];
            target.instanceID = 0;
            target.field = nullptr;
            target.kind = 0;
            target.object = nullptr;
            if (!BindCurve(key, target, root) || key.classID != ClassID::Transform)
                return;
            target.object->SetAnimatedTransformMark(true);
            // Matching by prefix lets a curve on one component, such as "m_LocalPosition.x", raise
            // the same change bit as one on the whole vector.
            if (StartsWith(key.attribute, "m_LocalRotation"))
                changeMask |= kRotationChanged;
            else if (StartsWith(key.attribute, "m_LocalPosition"))
                changeMask |= kPositionChanged;
            else if (StartsWith(key.attribute, "m_LocalScale"))
                changeMask |= kScaleChanged;
        });
    CollectAnimatedTransforms(root, animatedTransforms);
}

void CurveBindingResolver::CompactCurveTargets(const CurveKeySet& set, dynamic_array<CurveTarget>& targets)
{
    // Unbound keys keep their entries (kind 0): the indices are the keys'.
    ARDYN_ASSERT(targets.size() == size_t(set.size()));
}

CurveBindingResolver& GetCurveBindingResolver()
{
    if (gResolver == nullptr)
        CreateCurveBindingResolver();
    return *gResolver;
}

void CreateCurveBindingResolver()
{
    if (gResolver == nullptr)
        gResolver = ARDYN_NEW(CurveBindingResolver, kMemAnimationId)();
}

void DestroyCurveBindingResolver()
{
    if (gResolver != nullptr)
        ARDYN_DELETE(gResolver, kMemAnimationId);
    gResolver = nullptr;
}

bool SetCurveTargetFloat(const CurveTarget& target, float value)
{
    // Values within 0.001 of zero count as off and larger ones of either sign as on: 0.0005 is
    // off, -0.5 is on. NaN fails both comparisons and is off.
    const bool on = value > 0.001f || value < -0.001f;
    switch (GetCurveTargetKind(target.kind))
    {
    case kCurveTargetFloatField:
        *static_cast<float*>(target.field) = value;
        return true;
    case kCurveTargetBoolField:
        *static_cast<uint8_t*>(target.field) = on ? 1 : 0;
        return true;
    case kCurveTargetGameObjectActive:
        static_cast<Ardyn::GameObject*>(target.object)->SetActive(on);
        return true;
    case kCurveTargetBlendShapeWeight:
        static_cast<SkinnedMeshRenderer*>(target.object)->SetBlendShapeWeight(int(target.kind >> 4), value);
        return true;
    case kCurveTargetMaterialFloat:
    case kCurveTargetMaterialVectorComponent:
    case kCurveTargetMaterialScaleOffsetComponent:
    {
        Renderer& renderer = *static_cast<Renderer*>(target.object);
        const intptr_t index = reinterpret_cast<intptr_t>(target.field);
        // Tested on every write, since the renderer's material count may have changed after
        // binding.
        if (index < 0 || index >= renderer.GetMaterialCount())
            return false;
        Material* material = InstantiatedMaterial(renderer, int(index));
        if (material == nullptr)
            return false;
        const FastPropertyName name(int((target.kind >> 4) & 0xFFFFFFu));
        const int component = int(target.kind >> 28);
        if (GetCurveTargetKind(target.kind) == kCurveTargetMaterialFloat)
            material->SetFloat(name, value);
        else if (GetCurveTargetKind(target.kind) == kCurveTargetMaterialVectorComponent)
            material->SetColorComponent(name, component, value);
        else
            material->SetTextureScaleOffsetComponent(name, component, value);
        return true;
    }
    // Whole-vector transform kinds and the material and sprite references cannot be set from a
    // single float, so nothing is written.
    default:
        return false;
    }
}

void NotifyCurveTargetWritten(const CurveTarget& target)
{
    const CurveTargetKind kind = GetCurveTargetKind(target.kind);
    // Only these two kinds are written straight into memory, past any setter, so the object has to
    // be told. The other kinds handled by SetCurveTargetFloat go through the object's or
    // material's own methods.
    if ((kind == kCurveTargetFloatField || kind == kCurveTargetBoolField) && target.object != nullptr)
        target.object->OnLoaded(0x10);
}
