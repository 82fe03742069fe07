#pragma once

// Animation curves that drive a renderer's materials and material values:
// object-reference curves of "m_Materials.Array.data[i]" set material slot
// i (custom binding type 21); float curves of "material.<property>" with an
// optional ".r/.g/.b/.a" or ".x/.y/.z/.w" component write the renderer's
// own property overrides (type 22), so animating one renderer never changes
// its shared material.

#include "Runtime/Player/ModuleInterfaces/AnimationBinding.h"

enum
{
    kRendererMaterialSlotBindingType = 21,
    kRendererMaterialPropertyBindingType = 22
};

// The 32-bit attribute of a material property binding: the property (name
// hash when parsed, shader property ID once bound) in bits 0-27, the
// component in bits 28-29, the kind in bits 30-31.
enum MaterialBindingKind
{
    kMaterialBindingVector = 0,
    kMaterialBindingColor = 1,
    kMaterialBindingFloat = 2
};
inline uint32_t MaterialBindingProperty(uint32_t attribute)
{
    return attribute & 0x0FFFFFFFu;
}
inline int MaterialBindingComponent(uint32_t attribute)
{
    return int(attribute >> 28 & 3u);
}
inline int MaterialBindingKindOf(uint32_t attribute)
{
    return int(attribute >> 30);
}

class RendererAnimationBinding final : public IAnimationBinding
{
public:
    float ReadFloat(const GenericBindingTarget&) const override { return 0.0f; }
    void WriteFloat(const GenericBindingTarget&, float) const override {}
    void WriteObjectReference(const GenericBindingTarget& target, int instanceID) const override;
    int ReadObjectReference(const GenericBindingTarget& target) const override;
    bool ParseAttribute(const char* attribute, bool isObjectReference, GenericBinding& binding) const override;
    // The material class ID; the material index is the target.
    int BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                   GenericBindingTarget& target) const override;
};

class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    float ReadFloat(const GenericBindingTarget& target) const override;
    void WriteFloat(const GenericBindingTarget& target, float value) const override;
    void WriteObjectReference(const GenericBindingTarget&, int) const override {}
    int ReadObjectReference(const GenericBindingTarget&) const override { return 0; }
    bool ParseAttribute(const char* attribute, bool isObjectReference, GenericBinding& binding) const override;
    // The float value type; the bound attribute (property ID, component and
    // kind) is the target.
    int BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                   GenericBindingTarget& target) const override;
};

// At the renderer class's initialisation and clean-up.
void RegisterRendererAnimationBindings();
void UnregisterRendererAnimationBindings();
