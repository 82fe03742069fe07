#pragma once

// Properties that plain fields cannot express (a behaviour's enabled state,
// renderer and blend-shape properties) reach animation through binding
// objects that their modules register under a custom type. The binding
// cache (AnimationBindingCache.h) hands such properties to them. The
// registry lives here so that modules below animation can register.

#include <cstdint>
#include <string>

#include "Runtime/Core/dynamic_array.h"

class Object;
struct GenericBinding;
namespace Ardyn
{
class Component;
}

// A resolved property: the field address (kinds 5, 6), 0 for an active
// state (7), or whatever a custom binding stores; kind 0 is unbound.
struct GenericBindingTarget
{
    uintptr_t target = 0;
    int32_t kind = 0;
    class IAnimationBinding* binding = nullptr;
    Object* object = nullptr;
};

enum
{
    kBindFloatField = 5,
    kBindBoolField = 6,
    kBindGameObjectActive = 7,
    kCustomBindingSlotCount = 25,
    kBoolValueType = 100001,
    kFloatValueType = 100002
};

class IAnimationBinding
{
public:
    virtual float ReadFloat(const GenericBindingTarget& target) const = 0;
    virtual void WriteFloat(const GenericBindingTarget& target, float value) const = 0;
    virtual void WriteObjectReference(const GenericBindingTarget& target, int instanceID) const = 0;
    virtual int ReadObjectReference(const GenericBindingTarget& target) const = 0;
    // Whether this binding takes the attribute; it stores the hash it will
    // look for in the binding.
    virtual bool ParseAttribute(const char* attribute, bool isObjectReference, GenericBinding& binding) const = 0;
    // The value-type code of the bound property, or -1.
    virtual int BindTarget(Ardyn::Component& component, const GenericBinding& binding,
                           GenericBindingTarget& target) const = 0;
    // The attribute name a serialized property path of the component stands
    // for; empty when the binding has none for it.
    virtual void PathToAttributeName(Ardyn::Component&, const char* path, std::string& outName) const
    {
        outName.clear();
    }
    // The serialized property path of a bound index.
    virtual void AttributeIndexToPath(int index, std::string& outPath) const { outPath.clear(); }

protected:
    ~IAnimationBinding() {}
};

struct AnimationBindingRegistration
{
    int32_t classID;
    int32_t customType;
};

struct AnimationBindingRegistry
{
    dynamic_array<AnimationBindingRegistration> registrations{kMemDynamicArrayId};
    IAnimationBinding* customBindings[kCustomBindingSlotCount] = {};
};

// The process's registry; main thread, class initialisation and clean-up.
inline AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    static AnimationBindingRegistry registry;
    return registry;
}

// A later registration under the same custom type replaces the binding;
// null takes it away.
inline void RegisterAnimationBinding(int classID, int customType, IAnimationBinding* binding)
{
    if (customType < 0 || customType >= kCustomBindingSlotCount)
        return;
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    if (binding != nullptr)
        registry.registrations.push_back({classID, customType});
    registry.customBindings[customType] = binding;
}

inline IAnimationBinding* GetCustomAnimationBinding(int customType)
{
    if (customType < 0 || customType >= kCustomBindingSlotCount)
        return nullptr;
    return GetAnimationBindingRegistry().customBindings[customType];
}
