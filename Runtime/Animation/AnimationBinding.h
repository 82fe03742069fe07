#pragma once

// How animation curves reach the properties of components: a binding object
// per animated class understands some of the class's attributes and reads
// and writes their values. Classes register their binding under a binding
// type index when they are initialised. Legacy animation is not built yet:
// nothing evaluates curves, so the registered bindings are only found through
// FindAnimationBinding.

#include <map>
#include <utility>

class Object;

// One curve bound to one target.
struct BoundCurve
{
    Object* targetObject = nullptr;
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() {}
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundCurve& bound) const = 0;
    // Whether the attribute of the class can be bound; isObjectReference
    // for a curve of object references.
    virtual bool GenerateBinding(const char* attribute, bool isObjectReference) const = 0;
    virtual int GetBindingType() const = 0;
    virtual bool ShouldSkipBinding() const { return false; }
    virtual int GetDefaultPPtrValue() const { return 0; }
};

// The bindings by (class ID, binding type index); main thread, class
// initialisation and clean-up.
inline std::map<std::pair<int, int>, IAnimationBinding*>& GetAnimationBindings()
{
    static std::map<std::pair<int, int>, IAnimationBinding*> bindings;
    return bindings;
}

// Null forgets the registration.
inline void RegisterAnimationBinding(int classID, int bindingTypeIndex, IAnimationBinding* binding)
{
    if (binding != nullptr)
        GetAnimationBindings()[{classID, bindingTypeIndex}] = binding;
    else
        GetAnimationBindings().erase({classID, bindingTypeIndex});
}

inline IAnimationBinding* FindAnimationBinding(int classID, int bindingTypeIndex)
{
    auto found = GetAnimationBindings().find({classID, bindingTypeIndex});
    return found != GetAnimationBindings().end() ? found->second : nullptr;
}
