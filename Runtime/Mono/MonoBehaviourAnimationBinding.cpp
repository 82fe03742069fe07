// Animation curves switch script behaviours on and off through "m_Enabled",
// the one property of a MonoBehaviour a curve can bind.

#include <cstring>

#include "Runtime/Player/ModuleInterfaces/AnimationBinding.h"
#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// The binding cache's custom type of script behaviours.
const int kMonoBehaviourBindingIndex = 24;

// Reads and writes go through GetEnabled and SetEnabled, so a curve's write takes the same path as
// another enable or disable call. The target object is cast without a check, which relies on this
// binding being registered for the MonoBehaviour class.
class MonoBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    float ReadFloat(const GenericBindingTarget& target) const override
    {
        return static_cast<MonoBehaviour*>(target.object)->GetEnabled() ? 1.0f : 0.0f;
    }
    void WriteFloat(const GenericBindingTarget& target, float value) const override
    {
        // A curve that hovers around zero counts as off.
        static_cast<MonoBehaviour*>(target.object)->SetEnabled(value > 0.001f || value < -0.001f);
    }
    void WriteObjectReference(const GenericBindingTarget&, int) const override {}
    int ReadObjectReference(const GenericBindingTarget&) const override { return 0; }
    bool ParseAttribute(const char* attribute, bool isObjectReference, GenericBinding& binding) const override
    {
        // The name must match exactly, including case, and an object reference curve is turned
        // down even with the right name. On false the binding is left untouched.
        if (isObjectReference || attribute == nullptr || std::strcmp(attribute, "m_Enabled") != 0)
            return false;
        binding.attribute = EnabledHash();
        return true;
    }
    int BindTarget(Ardyn::Component&, const GenericBinding& binding, GenericBindingTarget&) const override
    {
        // The binding carries the attribute as a hash, so this compares with the value
        // ParseAttribute stored; another hash gives -1.
        return binding.attribute == EnabledHash() ? kBoolValueType : -1;
    }

private:
    static uint32_t EnabledHash()
    {
        // Computed once, on the first call. The 9 is the length of the name without its terminator
        // and must change together with the string.
        static const uint32_t hash = Crc32Finish(Crc32Update(Crc32Init(), "m_Enabled", 9));
        return hash;
    }
};

MonoBehaviourPropertyBinding* gBinding = nullptr;
} // namespace

void InitializeMonoBehaviourAnimationBindingInterface()
{
    // A repeated call keeps the binding that is already registered.
    if (gBinding != nullptr)
        return;
    gBinding = ARDYN_NEW(MonoBehaviourPropertyBinding, kMemAnimation)();
    RegisterAnimationBinding(ClassID::MonoBehaviour, kMonoBehaviourBindingIndex, gBinding);
}

void CleanupMonoBehaviourAnimationBindingInterface()
{
    if (gBinding == nullptr)
        return;
    // Withdrawn before the object is freed, so the registration does not outlive it. Clearing the
    // pointer afterwards lets a later initialisation create a new one.
    RegisterAnimationBinding(ClassID::MonoBehaviour, kMonoBehaviourBindingIndex, nullptr);
    ARDYN_DELETE(gBinding, kMemAnimation);
    gBinding = nullptr;
}
