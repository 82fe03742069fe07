#pragma once

// The engine as particle tests need it (classes registered, a time manager)
// and small builders: game objects with particle systems, curves through
// points.

#include <initializer_list>
#include <utility>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

class ParticleSystem;
class ParticleSystemRenderer;

namespace ParticleTests
{
// A float curve through (time, value) points, slopes 0.
inline AnimationCurve Points(std::initializer_list<std::pair<float, float>> points)
{
    AnimationCurve curve;
    for (const auto& point : points)
        curve.AddKey(Keyframe(point.first, point.second));
    return curve;
}

// An active game object with a Transform and, when named, one more
// component, under parent when given.
Ardyn::GameObject& NewGameObject(const char* name, Transform* parent = nullptr, const char* component = nullptr);
inline Transform& TransformOf(Ardyn::GameObject& gameObject)
{
    return *gameObject.QueryComponent<Transform>();
}
// A game object with a particle system (which adds its renderer).
ParticleSystem& NewParticleSystem(const char* name, Transform* parent = nullptr);
ParticleSystemRenderer* RendererOf(ParticleSystem& system);
} // namespace ParticleTests
