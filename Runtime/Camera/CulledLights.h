#pragma once

// The lights one camera's cull keeps (CulledLightSet), in the order the
// render loops read them: directional lights (the main light first),
// on-screen spots, on-screen points, off-screen spots, off-screen points;
// and the camera values light culling reads to decide which lights can be
// shadowed (ShadowCullData).

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class Light;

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

// What light culling needs of the camera's shadow culling: the camera's
// clip range and layers, its position and forward axis, its world-to-clip
// matrix, the shadow distance and, with the quality level's close-fit
// projection, the shadow sphere.
struct ShadowCullData
{
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f forward = Vector3f(0, 0, 1);
    Matrix4x4f worldToClip;
    // min(quality "shadowDistance", far clip).
    float shadowDistance = 0.0f;
    bool useSphere = false;
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    float sphereRadius = 1e15f;
    // The far plane at the shadow distance, used without the sphere.
    float farPlaneNormal[3] = {0, 0, 1};
    float farPlaneDistance = 0.0f;
};
