// Animation curves switch script behaviours on and off through "m_Enabled",
// the one property of a MonoBehaviour a curve can bind.

#include <cstring>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// The binding cache's index of script behaviours, and the boolean kind of
// the bound value.
const int kMonoBehaviourBindingIndex = 24;
const int kBooleanBindingType = 100001;

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override
    {
        return static_cast<MonoBehaviour*>(bound.targetObject)->GetEnabled() ? 1.0f : 0.0f;
    }
    void SetFloatValue(const BoundCurve& bound, float value) const override
    {
        // A curve that hovers around zero counts as off.
        static_cast<MonoBehaviour*>(bound.targetObject)->SetEnabled(value > 0.001f || value < -0.001f);
    }
    void SetPPtrValue(const BoundCurve&, int) const override {}
    int GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isObjectReference) const override
    {
        return !isObjectReference && attribute != nullptr && std::strcmp(attribute, "m_Enabled") == 0;
    }
    int GetBindingType() const override { return kBooleanBindingType; }
};

MonoBehaviourPropertyBinding* gBinding = nullptr;
} // namespace

void InitializeMonoBehaviourAnimationBindingInterface()
{
    if (gBinding != nullptr)
        return;
    gBinding = ARDYN_NEW(MonoBehaviourPropertyBinding, kMemAnimation)();
    RegisterAnimationBinding(ClassID::MonoBehaviour, kMonoBehaviourBindingIndex, gBinding);
}

void CleanupMonoBehaviourAnimationBindingInterface()
{
    if (gBinding == nullptr)
        return;
    RegisterAnimationBinding(ClassID::MonoBehaviour, kMonoBehaviourBindingIndex, nullptr);
    ARDYN_DELETE(gBinding, kMemAnimation);
    gBinding = nullptr;
}
