#pragma once

// Shadow culling: the camera's shadow culling data (shadow distance, shadow
// sphere or far plane, matrices and planes), the fade values receivers use,
// and, per shadowed light, the renderers that can throw shadows into the
// shadowed part of the view with their shadow-caster passes.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Vector4.h"

class Camera;
class Light;
class Material;
class Shader;

template <class T> using ShadowTempArray = std::vector<T, LabeledStlAllocator<T, kMemTempAllocId>>;

// One material slot of a caster that has a shadow-caster pass.
struct ShadowCasterPart
{
    int subMeshIndex = 0;
    int subShaderIndex = 0;
    // The replacement shader when one is set, else the material's.
    Shader* shader = nullptr;
    Material* material = nullptr;
};

struct ShadowCasterData
{
    SceneNode* node = nullptr;
    const AABB* worldAABB = nullptr;
    int partsStart = 0;
    int partsEnd = 0;
    // One bit per cube face or cascade that the caster is drawn into.
    uint32_t visibleCascades = 1;
};

struct ShadowCasterVolume
{
    enum
    {
        kMaxPlanes = 10
    };
    Plane planes[kMaxPlanes];
    int count = 0;
};

// The working record of one cascade of a directional light's map.
struct ShadowCascadeInfo
{
    bool hasCasters = false;
    float minViewDistance = 0.0f;
    float maxViewDistance = 0.0f;
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    // -1e9 without a split sphere.
    float sphereRadius = -1e9f;
    Matrix4x4f lightMatrix;
    Matrix4x4f viewMatrix;
    Matrix4x4f projectionMatrix;
    Matrix4x4f shadowMatrix;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

// A node that can cast shadows for one light: its renderer group of the
// camera's cull (the scene's statics and dynamics, the one-frame renderers
// of the scene and of the camera, the terrain's) and its index there.
struct ShadowCasterNode
{
    int group = kCullGroupStatic;
    int index = 0;
};
typedef ShadowTempArray<ShadowCasterNode> ShadowCasterNodes;

// The nodes of a group for the casters: the scene's statics and dynamics,
// the other groups from the data's cull results (none without them).
RendererGroup GetShadowCasterGroup(const ShadowCullData& data, int group);

// input: the camera cull's input (its LOD masks), or null.
void SetupShadowCullData(Camera& camera, ShadowCullData& out, const CullInput* input = nullptr);
// 0.4 clamp(1 - fov / 180, 0, 1).
float GetShadowSphereOffsetFactor(const Camera& camera);
// radius in: the shadow distance. With the stable fit the sphere the
// shadows are kept in: centred ahead of the camera, smaller than the
// distance; false (centre and radius untouched) with the close fit.
bool GetShadowCullSphere(Camera& camera, Vector3f& center, float& radius);
// The values that fade shadows out toward the shadow distance: the
// "_LightShadowData" and "ardyn_ShadowFadeCenterAndType" vectors.
void ComputeShadowFadeParams(Camera& camera, float shadowStrength, Vector4f& lightShadowData,
                             Vector4f& fadeCenterAndType);
// Whether the box lies in the region whose shadows the camera shows.
bool IsInShadowCullVolume(const ShadowCullData& data, const AABB& box);

// The planes bounding the region from which the light can throw shadows
// into the frustum of the six planes (left, right, lower, upper, near,
// far): the planes the light is behind and the silhouette planes through
// the frustum's edges. skip: planes (by index) that must not be added.
void BuildShadowCasterVolume(const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                             float nearScale, float farScale, bool directional, const Vector3f& lightVector,
                             ShadowCasterVolume& out, const bool skip[6]);

// The per-node caster test: a shadow-casting renderer of a layer in the
// mask, on a selected LOD level, within its layer's cull distance.
bool IsShadowCasterVisible(const ShadowCullData& data, uint32_t mask, const SceneNode& node, const AABB& bounds);

// The scene nodes that can cast shadows for the light into the camera's
// shadowed region; occlusion: cull the static nodes with the occlusion
// kit's shadow-caster query when the scene has occlusion data.
void CullShadowCasters(const Light& light, const ShadowCullData& data, bool occlusion, ShadowCasterNodes& out);
// The casters' records and caster-pass entries; for a directional light
// also the bounds of the casters that lie in the view.
void CollectShadowCasters(const Light& light, const ShadowCullData& data, const ShadowCasterNodes& nodes,
                          MinMaxAABB& casterBounds, ShadowTempArray<ShadowCasterData>& casters,
                          ShadowTempArray<ShadowCasterPart>& parts);
// Clears the cascade bits of casters that cannot throw shadows into a
// cascade (by the stable fit's split spheres and the cascades' volumes).
void CullDirectionalCasters(ShadowTempArray<ShadowCasterData>& casters, const ShadowCascadeInfo* cascades,
                            int cascadeCount, const Matrix4x4f& lightRotation, const Vector3f& lightDirection,
                            const ShadowCullData& data);
