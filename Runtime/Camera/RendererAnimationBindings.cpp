/*
 * Lets animation read and write a renderer's material slots and single components of its material
 * properties. ParseAttribute turns a curve's path into a 32-bit attribute, BindTarget turns that
 * into a target, and the read and write methods work from the target alone. Material properties
 * are named by a hash until binding, which swaps it for a property ID through a shared map of
 * parsed names, so a name has to be parsed before its hash can be bound. Property writes go to the
 * renderer's property block and leave the materials unchanged.
 */
#include "Runtime/Camera/RendererAnimationBindings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

namespace
{
const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
const char kMaterialPropertyPrefix[] = "material.";

// Both are created in RegisterRendererAnimationBindings and deleted in
// UnregisterRendererAnimationBindings; null means not registered.
RendererAnimationBinding* gSlotBinding = nullptr;
RendererMaterialAnimationBinding* gPropertyBinding = nullptr;

// BindTarget passes the attribute through the same MaterialBindingProperty before its lookup, so
// the keys of the map match.
uint32_t NameHash(const std::string& name)
{
    return MaterialBindingProperty(Crc32Finish(Crc32Update(Crc32Init(), name.data(), name.size())));
}

// The names parsed so far by their hashes, so binding can find the
// property ID of a hash.
std::map<uint32_t, std::string>& ParsedNames()
{
    static std::map<uint32_t, std::string> names;
    return names;
}

// The cast is unchecked and relies on BindTarget having refused components that are not renderers.
Renderer& TargetRenderer(const GenericBindingTarget& target)
{
    return *static_cast<Renderer*>(target.object);
}

// Null for an empty slot, a destroyed material or an object of another class; the class ID is
// tested before the static cast.
Material* ResolveMaterial(Renderer& renderer, int index)
{
    Object* object = FindObjectForInstanceID(renderer.GetMaterial(index).GetInstanceID());
    return object != nullptr && object->GetClassID() == ClassID::Material ? static_cast<Material*>(object) : nullptr;
}

// The value of the attribute's property in a material's sheet; false when
// it has none.
bool ReadFromMaterial(Material& material, uint32_t attribute, float& out)
{
    // By now the low bits hold the property ID that BindTarget put there, no longer the name's
    // hash.
    const FastPropertyName name(int(MaterialBindingProperty(attribute)));
    if (!material.HasProperty(name))
        return false;
    const int component = MaterialBindingComponent(attribute);
    switch (MaterialBindingKindOf(attribute))
    {
    case kMaterialBindingFloat:
        out = material.GetFloat(name);
        return true;
    case kMaterialBindingColor:
    {
        const ColorRGBAf color = material.GetColor(name);
        const float channels[4] = {color.r, color.g, color.b, color.a};
        out = channels[component];
        return true;
    }
    default:
    {
        const Quorvane::PropertySheet* sheet = material.GetPropertySheet();
        const Vector4f* vector = sheet != nullptr ? sheet->FindVector(name) : nullptr;
        // A property the material has but its sheet holds no vector for reads as 0 and still
        // counts as found, so ReadFloat stops at this material. The indexing relies on x, y, z and
        // w lying next to each other.
        out = vector != nullptr ? (&vector->x)[component] : 0.0f;
        return true;
    }
    }
}
} // namespace

// Accepts only object curves: "m_Materials.Array.data[2]" gives attribute 2.
bool RendererAnimationBinding::ParseAttribute(const char* attribute, bool isObjectReference,
                                              GenericBinding& binding) const
{
    // sizeof counts the terminating zero, which must not take part in the comparison.
    const size_t prefix = sizeof(kMaterialSlotPrefix) - 1;
    if (!isObjectReference || attribute == nullptr || std::strncmp(attribute, kMaterialSlotPrefix, prefix) != 0)
        return false;
    const char* open = std::strchr(attribute, '[');
    const char* close = open != nullptr ? std::strchr(open, ']') : nullptr;
    if (close == nullptr || close == open + 1)
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good index.
    errno = 0;
    const long index = std::strtol(open + 1, &end, 10);
    // The number has to end exactly at the bracket, which rejects "[2x]". The upper limit keeps
    // the index positive when it is later cast to int.
    if (end != close || errno != 0 || index < 0 || index > 0x7FFFFFFF)
        return false;
    binding.attribute = uint32_t(index);
    return true;
}

// The slot is not checked against the material count, which can change after binding; the read and
// write methods check it on each call.
int RendererAnimationBinding::BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                                         GenericBindingTarget& target) const
{
    if (dynamic_cast<Renderer*>(&component) == nullptr)
        return -1;
    target.target = binding.attribute;
    return ClassID::Material;
}

void RendererAnimationBinding::WriteObjectReference(const GenericBindingTarget& target, int instanceID) const
{
    Renderer& renderer = TargetRenderer(target);
    const int index = int(target.target);
    if (index >= 0 && index < renderer.GetMaterialCount())
        renderer.SetMaterial(index, MaterialReference(instanceID));
}

// A slot that does not exist reads as instance ID 0.
int RendererAnimationBinding::ReadObjectReference(const GenericBindingTarget& target) const
{
    Renderer& renderer = TargetRenderer(target);
    const int index = int(target.target);
    return index >= 0 && index < renderer.GetMaterialCount() ? renderer.GetMaterial(index).GetInstanceID() : 0;
}

// "material._Color.g" gives property "_Color" as a colour with component 1, and "material._Cutoff"
// without a suffix gives a plain float.
bool RendererMaterialAnimationBinding::ParseAttribute(const char* attribute, bool isObjectReference,
                                                      GenericBinding& binding) const
{
    const size_t prefix = sizeof(kMaterialPropertyPrefix) - 1;
    if (isObjectReference || attribute == nullptr || std::strncmp(attribute, kMaterialPropertyPrefix, prefix) != 0)
        return false;
    const char* name = attribute + prefix;
    const char* dot = std::strchr(name, '.');
    const std::string property = dot != nullptr ? std::string(name, size_t(dot - name)) : std::string(name);
    if (property.empty())
        return false;
    uint32_t kind = kMaterialBindingFloat;
    uint32_t component = 0;
    if (dot != nullptr)
    {
        const char* rest = dot + 1;
        // The suffix must be exactly one character. The test for zero is needed because strchr
        // would find the terminator of "rgba" and take an empty suffix for a component.
        if (rest[0] == 0 || rest[1] != 0)
            return false;
        static const char kColor[] = "rgba";
        static const char kVector[] = "xyzw";
        if (const char* c = std::strchr(kColor, rest[0]))
        {
            kind = kMaterialBindingColor;
            component = uint32_t(c - kColor);
        }
        else if (const char* v = std::strchr(kVector, rest[0]))
        {
            kind = kMaterialBindingVector;
            component = uint32_t(v - kVector);
        }
        else
            return false;
    }
    const uint32_t hash = NameHash(property);
    // The hash cannot be turned back into a name, so BindTarget depends on this entry.
    ParsedNames()[hash] = property;
    // The component sits in bits 28 and 29 and the kind in bits 30 and 31, above the hash.
    binding.attribute = hash | component << 28 | kind << 30;
    return true;
}

int RendererMaterialAnimationBinding::BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                                                 GenericBindingTarget& target) const
{
    if (dynamic_cast<Renderer*>(&component) == nullptr)
        return -1;
    auto name = ParsedNames().find(MaterialBindingProperty(binding.attribute));
    // A hash whose name was never parsed in this run cannot be bound.
    if (name == ParsedNames().end())
        return -1;
    const int id = FastPropertyName::IDOf(name->second.c_str());
    // The ID takes the place of the hash in the low 28 bits; a larger one would run into the
    // component bits.
    if (id < 0 || uint32_t(id) > 0x0FFFFFFFu)
        return -1;
    // Keeps the top four bits and replaces the rest: 0x9ABCDEF0 with property ID 0x25 becomes
    // 0x90000025.
    target.target = uintptr_t((binding.attribute & 0xF0000000u) | uint32_t(id));
    return kFloatValueType;
}

// The renderer's own property block comes first, which returns values written by WriteFloat. A
// property missing there falls through to the materials in slot order, where the first one that
// has it decides; 0 if none does.
float RendererMaterialAnimationBinding::ReadFloat(const GenericBindingTarget& target) const
{
    Renderer& renderer = TargetRenderer(target);
    const uint32_t attribute = uint32_t(target.target);
    const int id = int(MaterialBindingProperty(attribute));
    const int component = MaterialBindingComponent(attribute);
    if (const RendererPropertyBlock* block = renderer.GetCustomProperties())
    {
        switch (MaterialBindingKindOf(attribute))
        {
        case kMaterialBindingFloat:
            if (const float* value = block->FindFloat(id))
                return *value;
            break;
        case kMaterialBindingColor:
        {
            Vector4f color;
            if (block->GetColor(id, color))
                return (&color.x)[component];
            break;
        }
        default:
            if (const float* vector = block->FindVector(id))
                return vector[component];
            break;
        }
    }
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        float value = 0.0f;
        Material* material = ResolveMaterial(renderer, i);
        if (material != nullptr && ReadFromMaterial(*material, attribute, value))
            return value;
    }
    return 0.0f;
}

// Replaces one component in the block, so curves for the other components of the same colour or
// vector can be written one after another. Other renderers that use the same materials are not
// affected.
void RendererMaterialAnimationBinding::WriteFloat(const GenericBindingTarget& target, float value) const
{
    Renderer& renderer = TargetRenderer(target);
    const uint32_t attribute = uint32_t(target.target);
    const int id = int(MaterialBindingProperty(attribute));
    const int component = MaterialBindingComponent(attribute);
    RendererPropertyBlock& block = renderer.GetOrCreateCustomProperties();
    switch (MaterialBindingKindOf(attribute))
    {
    case kMaterialBindingFloat:
        block.ReplaceFloat(id, value);
        break;
    case kMaterialBindingColor:
        block.ReplaceColorComponent(id, value, 4, component);
        break;
    default:
        block.ReplacePropertyComponent(id, value, 4, component);
        break;
    }
    // Has to follow the change, since the hash is computed from the block.
    renderer.ComputePropertyBlockHash();
}

// The null checks let a repeated call register the existing objects again instead of making new
// ones.
void RegisterRendererAnimationBindings()
{
    if (gSlotBinding == nullptr)
        gSlotBinding = ARDYN_NEW(RendererAnimationBinding, kMemAnimation)();
    if (gPropertyBinding == nullptr)
        gPropertyBinding = ARDYN_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
    RegisterAnimationBinding(ClassID::Renderer, kRendererMaterialSlotBindingType, gSlotBinding);
    RegisterAnimationBinding(ClassID::Renderer, kRendererMaterialPropertyBindingType, gPropertyBinding);
}

// A registration is cleared only while it still points at the object made here, so a binding that
// someone else put in its place stays. This happens before the deletes, so the registry is not
// left with a pointer to freed memory.
void UnregisterRendererAnimationBindings()
{
    if (GetCustomAnimationBinding(kRendererMaterialSlotBindingType) == gSlotBinding)
        RegisterAnimationBinding(ClassID::Renderer, kRendererMaterialSlotBindingType, nullptr);
    if (GetCustomAnimationBinding(kRendererMaterialPropertyBindingType) == gPropertyBinding)
        RegisterAnimationBinding(ClassID::Renderer, kRendererMaterialPropertyBindingType, nullptr);
    ARDYN_DELETE(gSlotBinding, kMemAnimation);
    ARDYN_DELETE(gPropertyBinding, kMemAnimation);
    // Null again, so a later registration creates new objects.
    gSlotBinding = nullptr;
    gPropertyBinding = nullptr;
}
