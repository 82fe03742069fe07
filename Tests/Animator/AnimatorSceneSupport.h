#pragma once

// Clips and controllers for the tests of animators in a scene: keyed curves,
// transform bindings by path, and controllers whose states each play the
// clip of their place in the clip list.

#include <string>
#include <vector>

#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

namespace AnimatorSceneTests
{
using namespace AnimatorRuntimeTests;

inline uint32_t Hash(const char* text)
{
    return NameToID(text);
}

inline AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    const float slope = (v1 - v0) / (t1 - t0);
    AnimationCurve::Keyframe a(t0, v0), b(t1, v1);
    a.outSlope = a.inSlope = slope;
    b.inSlope = b.outSlope = slope;
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}

inline AnimationCurve Flat(float value)
{
    AnimationCurve curve;
    curve.AddKey(AnimationCurve::Keyframe(0, value));
    return curve;
}

// A transform property (1 position, 2 rotation, 3 scale) at a path ("" the root).
inline GenericBinding TransformBinding(const char* path, uint32_t attribute)
{
    GenericBinding binding;
    binding.path = *path != 0 ? Hash(path) : 0;
    binding.attribute = attribute;
    binding.classID = ClassID::Transform;
    return binding;
}

// Layers of one state machine each, whose states (named, path "Base
// Layer.<name>") play clips 0, 1, ... of the layer's leaves in order.
inline ControllerConstant* SingleClipController(memory::Allocator& allocator, const std::vector<std::string>& names,
                                                uint32_t layerCount = 1)
{
    std::vector<LayerConstant*> layers;
    std::vector<StateMachineConstant*> machines;
    for (uint32_t l = 0; l < layerCount; ++l)
    {
        std::vector<StateConstant*> states;
        for (size_t s = 0; s < names.size(); ++s)
        {
            StateConstant* state = NewState(allocator, Hash(names[s].c_str()), uint32_t(s) + 1, 1);
            state->m_PathID = Hash(("Base Layer." + names[s]).c_str());
            state->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipIndex = 0;
            states.push_back(state);
        }
        machines.push_back(CreateStateMachineConstant(states.data(), uint32_t(states.size()), 0, nullptr, 0, 1,
                                                      allocator));
        layers.push_back(CreateLayerConstant(l, 0, allocator));
    }
    ValueArrayConstant* parameters = MakeValueArrayConstant(nullptr, 0, allocator);
    return CreateControllerConstant(layerCount, layers.data(), layerCount, machines.data(), parameters,
                                    MakeValueArray(*parameters, allocator), allocator);
}
} // namespace AnimatorSceneTests
