#pragma once

// The lights one camera's cull keeps (CulledLightSet), in the order the
// render loops read them: directional lights (the main light first),
// on-screen spots, on-screen points, off-screen spots, off-screen points;
// and the camera values light culling reads to decide which lights can be
// shadowed (ShadowCullData).

#include <cstdint>
#include <vector>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class Light;
struct CullInput;
struct CullOutput;

struct CulledLight
{
    Light* light = nullptr;
    // The camera's shadow record of this light; none while shadow maps are
    // not made.
    void* shadowEntry = nullptr;
    bool shadowed = false;
    bool onScreen = false;
    // 2 for area lights; else the lightmapping mode of a light that is in
    // the lightmaps, and 0.
    int lightmapKind = 0;
    int cullingMask = 0;
    bool intersectsNear = false;
    bool intersectsFar = false;
    AABB bounds;
    // Viewport-relative; (0, 0, 1, 1) for directional lights, zero when not
    // on screen.
    Rectf screenRect;
    bool hasCookie = false;
    int renderMode = 0;
    int type = 0;
    // Culled from the view but kept as a fading vertex light.
    bool offScreen = false;
    float fade = 1.0f;
};

struct CulledLightSet
{
    template <class T> using Array = std::vector<T, LabeledStlAllocator<T, kMemCullingId>>;

    Array<CulledLight> lights;
    bool hasMainLight = false;
    int directionalCount = 0;
    int onScreenSpotCount = 0;
    int onScreenPointCount = 0;
    int offScreenSpotCount = 0;
    int offScreenPointCount = 0;

    int GetOnScreenLocalCount() const { return onScreenSpotCount + onScreenPointCount; }
    int GetOffScreenCount() const { return offScreenSpotCount + offScreenPointCount; }
    const CulledLight* GetMainLight() const { return hasMainLight ? &lights[0] : nullptr; }
    void Clear()
    {
        lights.clear();
        hasMainLight = false;
        directionalCount = onScreenSpotCount = onScreenPointCount = offScreenSpotCount = offScreenPointCount = 0;
    }
};

// The camera's shadow culling data, made before each camera cull: its clip
// range, position, forward axis and matrices, its cull planes with the far
// plane at the shadow distance (and the view planes with the far plane at
// the far clip), its layer cull distances, the shadow distance and, with the
// stable fit, the shadow sphere.
struct ShadowCullData
{
    Camera* camera = nullptr;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f forward = Vector3f(0, 0, 1);
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    Plane cullPlanes[6];
    Plane viewPlanes[6];
    // The far-plane term of a far plane at distance 0: a far plane at
    // distance d has the term farPlaneBase + d.
    float farPlaneBase = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    float projectionNear = 0.3f;
    float projectionFar = 1000.0f;
    float shadowDistanceFraction = 0.0f;
    // min(quality "shadowDistance", far clip).
    float shadowDistance = 0.0f;
    bool useSphere = false;
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    float sphereRadius = 1e15f;
    float sphereRadiusSqr = 1e30f;
    // The far plane at the shadow distance, used without the sphere.
    float farPlaneNormal[3] = {0, 0, 1};
    float farPlaneDistance = 0.0f;
    const CullInput* cullInput = nullptr;
    // The camera cull these data belong to, whose replacement shader (if
    // any) the shadow casters draw with; null outside a camera cull.
    const CullOutput* cullResults = nullptr;
    // The camera culled with occlusion data (and the query did not fail):
    // static shadow casters come from the occlusion kit's query too.
    bool occlusionCulling = false;
};
