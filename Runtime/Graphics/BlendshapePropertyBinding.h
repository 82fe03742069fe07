#pragma once

// Animation curves named "blendShape." plus a channel name drive the
// blend-shape weights of a skinned mesh renderer through this binding,
// registered for the renderer's class under custom binding type 20.

#include "Runtime/Player/ModuleInterfaces/AnimationBinding.h"

class BlendshapePropertyBinding final : public IAnimationBinding
{
public:
    float ReadFloat(const GenericBindingTarget& target) const override;
    void WriteFloat(const GenericBindingTarget& target, float value) const override;
    void WriteObjectReference(const GenericBindingTarget&, int) const override {}
    int ReadObjectReference(const GenericBindingTarget&) const override { return 0; }
    // The attribute is the CRC-32 of the channel name after the prefix.
    bool ParseAttribute(const char* attribute, bool isObjectReference, GenericBinding& binding) const override;
    // The channel whose name hash is the attribute; its index is stored in
    // target.target. -1 without mesh or channel.
    int BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                   GenericBindingTarget& target) const override;
    void PathToAttributeName(Ardyn::Component& component, const char* path, std::string& outName) const override;
    void AttributeIndexToPath(int index, std::string& outPath) const override;
};

enum
{
    kBlendShapeBindingType = 20
};

void RegisterBlendshapeBinding();
void UnregisterBlendshapeBinding();
BlendshapePropertyBinding* GetBlendshapeBinding();
