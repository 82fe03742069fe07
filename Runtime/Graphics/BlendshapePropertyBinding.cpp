/*
 * Translates between animation attributes and the blend-shape weights of a skinned mesh renderer.
 * ParseAttribute turns a curve name into a hash, BindTarget turns the hash into a channel index of
 * the renderer's current mesh, and ReadFloat and WriteFloat then use that index without another
 * lookup. PathToAttributeName and AttributeIndexToPath deal with the property paths of the weight
 * array. One shared instance lives from RegisterBlendshapeBinding until
 * UnregisterBlendshapeBinding.
 */
#include "Runtime/Graphics/BlendshapePropertyBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"

namespace
{
const char kAttributePrefix[] = "blendShape.";
const char kWeightsPathPrefix[] = "m_BlendShapeWeights.Array.data[";

BlendshapePropertyBinding* gBinding = nullptr;

SkinnedMeshRenderer& TargetRenderer(const GenericBindingTarget& target)
{
    // The cast is unchecked: the target's object must be a SkinnedMeshRenderer, the class this
    // binding is registered for.
    return *static_cast<SkinnedMeshRenderer*>(target.object);
}
} // namespace

float BlendshapePropertyBinding::ReadFloat(const GenericBindingTarget& target) const
{
    return TargetRenderer(target).GetBlendShapeWeight(int(target.target));
}

void BlendshapePropertyBinding::WriteFloat(const GenericBindingTarget& target, float value) const
{
    TargetRenderer(target).SetBlendShapeWeight(int(target.target), value);
}

bool BlendshapePropertyBinding::ParseAttribute(const char* attribute, bool isObjectReference,
                                               GenericBinding& binding) const
{
    // sizeof counts the terminating zero, which must stay out of the prefix comparison.
    const size_t prefix = sizeof(kAttributePrefix) - 1;
    if (isObjectReference || attribute == nullptr || std::strncmp(attribute, kAttributePrefix, prefix) != 0)
        return false;
    const char* name = attribute + prefix;
    // The prefix is left out of the hash because BindTarget compares the value with hashes of bare
    // channel names.
    binding.attribute = Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
    return true;
}

int BlendshapePropertyBinding::BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                                          GenericBindingTarget& target) const
{
    SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(&component);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const int index = mesh->GetBlendShapeIndexByHash(binding.attribute);
    if (index < 0)
        return -1;
    // Only the index is stored here; target.object, which ReadFloat and WriteFloat also need, is
    // not set.
    target.target = uintptr_t(index);
    return kFloatValueType;
}

void BlendshapePropertyBinding::PathToAttributeName(Ardyn::Component& component, const char* path,
                                                    std::string& outName) const
{
    // Cleared first, so that every early return leaves an empty name.
    outName.clear();
    const size_t prefix = sizeof(kWeightsPathPrefix) - 1;
    if (path == nullptr || std::strncmp(path, kWeightsPathPrefix, prefix) != 0)
        return;
    // strtol stops at the closing bracket: a path ending in "data[3]" gives 3.
    const long index = std::strtol(path + prefix, nullptr, 10);
    SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(&component);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr || index < 0 || index >= mesh->GetBlendShapeChannelCount())
        return;
    outName = kAttributePrefix;
    outName += mesh->GetBlendShapeName(int(index));
}

void BlendshapePropertyBinding::AttributeIndexToPath(int index, std::string& outPath) const
{
    outPath = kWeightsPathPrefix;
    outPath += std::to_string(index);
    outPath += "]";
}

void RegisterBlendshapeBinding()
{
    // A repeated call keeps the existing instance, since replacing it would leak the first one.
    if (gBinding != nullptr)
        return;
    gBinding = ARDYN_NEW(BlendshapePropertyBinding, kMemAnimation)();
    RegisterAnimationBinding(ClassID::SkinnedMeshRenderer, kBlendShapeBindingType, gBinding);
}

void UnregisterBlendshapeBinding()
{
    if (gBinding == nullptr)
        return;
    // The registration is overwritten with null before the delete, so that the registry is not
    // left with a pointer to a freed binding.
    RegisterAnimationBinding(ClassID::SkinnedMeshRenderer, kBlendShapeBindingType, nullptr);
    ARDYN_DELETE(gBinding, kMemAnimation);
    gBinding = nullptr;
}

BlendshapePropertyBinding* GetBlendshapeBinding()
{
    return gBinding;
}
