/*
 * Selects the scene lights that matter to one view and works out which of them reach each visible
 * object. CullLights filters the scene list, tests local lights against the view planes and the
 * occlusion kit, and writes records in a fixed order: the main directional light if there is one,
 * the other directionals, on-screen spots, on-screen points, off-screen spots, off-screen points.
 * CullLightsAndObjectLights runs it first, because the per-object lists and the shadow list are
 * indices into that array. Reordering the array afterwards would break both lists.
 */
#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
template <class T> using TempArray = std::vector<T, LabeledStlAllocator<T, kMemTempAllocId>>;

struct LocalCandidate
{
    Light* light;
    int listIndex;
    Vector3f center;
    float radius;
    float fade;
};

// The lightmapping mode counts only once the light is actually lightmapped; until then the light
// is treated as kind 0. Area lights are always kind 2.
int LightmapKindOf(const Light& light)
{
    if (light.GetType() == kLightKindArea)
        return 2;
    return light.IsActuallyLightmapped() ? light.GetLightmappingMode() : 0;
}

// The fields common to directional and local records. The const_cast is there because the record
// keeps a mutable pointer, which SetDeviceLight, a non-const method, needs.
void CopyLightFields(const Light& light, CulledLight& out)
{
    out.light = const_cast<Light*>(&light);
    out.shadowEntry = nullptr;
    out.lightmapKind = LightmapKindOf(light);
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.GetCookie() != nullptr;
    out.renderMode = light.GetRenderMode();
    out.type = light.GetType();
}

// Used for directional lights, which reach everywhere: the bounds are infinite, the rectangle
// covers the whole view, and shadowed is set without any distance test.
void InitCulledLight(const Light& light, CulledLight& out)
{
    CopyLightFields(light, out);
    const float infinity = std::numeric_limits<float>::infinity();
    out.bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
    out.screenRect = Rectf(0, 0, 1, 1);
    out.shadowed = true;
    out.onScreen = true;
    out.offScreen = false;
    out.intersectsNear = false;
    out.intersectsFar = false;
    out.fade = 1.0f;
}

// Signed distance along the view direction; a point behind the camera gives a negative value.
float Depth(const ShadowCullData& data, const Vector3f& point)
{
    return Dot(data.forward, point - data.position);
}

// The apex and the four base corners of a spot light's pyramid.
void GetSpotPyramid(const Light& light, Vector3f out[5])
{
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    const Vector3f right(worldToLight.Get(0, 0), worldToLight.Get(0, 1), worldToLight.Get(0, 2));
    const Vector3f up(worldToLight.Get(1, 0), worldToLight.Get(1, 1), worldToLight.Get(1, 2));
    const Vector3f forward(worldToLight.Get(2, 0), worldToLight.Get(2, 1), worldToLight.Get(2, 2));
    const float range = light.GetRange();
    // Dividing by the cotangent multiplies by the tangent of the half angle: a 90 degree spot with
    // range 10 has a base reaching 10 to each side of its axis.
    const float half = range / light.GetSpotCotangent();
    const Vector3f& position = light.GetWorldPosition();
    const Vector3f base = position + forward * range;
    out[0] = position;
    // Corners 1 to 4 run around the base in order. ComputeLightScreenRect builds its faces from
    // these indices, so the order must stay.
    out[1] = base - right * half - up * half;
    out[2] = base + right * half - up * half;
    out[3] = base + right * half + up * half;
    out[4] = base - right * half + up * half;
}

void SetupLocalCulledLight(const Light& light, const ShadowCullData& data, bool shadowsPossible, bool onScreen,
                           float fade, const Rectf& rect, CulledLight& out)
{
    CopyLightFields(light, out);
    out.fade = fade;
    out.onScreen = onScreen;
    out.offScreen = !onScreen;
    out.screenRect = rect;

    const Vector3f& center = light.GetWorldPosition();
    const bool spot = light.GetType() == kLightKindSpot;
    // A radius that encloses the whole light. For a spot it reaches the rim of the cone, which
    // lies farther from the apex than the range.
    const float r = light.GetRange() * (spot ? light.GetSpotBoundingFactor() : 1.0f);
    const float d = Depth(data, center);
    float nearest;
    if (!spot)
    {
        out.bounds = AABB(center, Vector3f(r, r, r));
        nearest = d - r;
        out.intersectsNear = d - 1.27f * r <= data.nearClip * 1.001f;
        out.intersectsFar = d + 1.27f * r >= data.farClip * 0.999f;
    }
    else
    {
        Vector3f points[5];
        GetSpotPyramid(light, points);
        MinMaxAABB box;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (const Vector3f& point : points)
        {
            box.Encapsulate(point);
            const float depth = Depth(data, point);
            smallest = std::min(smallest, depth);
            largest = std::max(largest, depth);
        }
        out.bounds = box.ToAABB();
        // Both values are lower bounds on the depth, so the larger is the tighter one. For a 90
        // degree spot with range 10 the pyramid corners lie 17.3 from the apex but the cone's rim
        // only 14.1, so the sphere can win.
        nearest = std::max(smallest, d - r);
        out.intersectsNear = nearest <= data.nearClip * 1.001f;
        out.intersectsFar = largest >= data.farClip * 0.999f;
        // A spot wholly beyond the far plane keeps its record and its place in the array; only the
        // flag and the rectangle say there is nothing to draw.
        if (nearest > data.farClip)
        {
            out.onScreen = false;
            out.screenRect = Rectf(0, 0, 0, 0);
        }
    }

    out.shadowed = nearest < data.shadowDistance && shadowsPossible;
    if (out.shadowed && data.useSphere)
    {
        // The cheap sphere test on squared distances comes first, and the volume test runs only if
        // it passes. This has to be settled before the lightmap check below, which reads shadowed.
        const float reach = r + data.sphereRadius;
        out.shadowed = SqrMagnitude(center - data.sphereCenter) <= reach * reach &&
                       IsInShadowCullVolume(data, out.bounds);
    }
    // Baked-and-realtime lights add per-pixel light only where they shadow.
    if (out.lightmapKind == 1 && !out.shadowed)
    {
        out.onScreen = false;
        out.screenRect = Rectf(0, 0, 0, 0);
    }
}

// Scores a light for the choice of main light. White at intensity 1 scores 1, while a shadow
// caster at intensity 0.1 scores 1.6 and beats it. A score of 0 can never win, since CullLights
// asks for more than 0.
float DirectionalImportance(const Light& light)
{
    if (light.GetRenderMode() == kLightRenderNotImportant)
        return 0.0f;
    if (light.IsActuallyLightmapped() && light.GetLightmappingMode() == 2)
        return 0.0f;
    const ColorRGBAf& color = light.GetColor();
    float importance = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
    if (light.GetShadowType() != 0)
        importance *= 16.0f;
    return importance;
}

// Spot lights first, then point lights, each in list order.
void SortSpotsFirst(TempArray<LocalCandidate>& candidates)
{
    // Comparing listIndex is needed although the sort is stable: CullLights appends lights moved
    // from the visible list to the end of the off-screen one, out of list order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const LocalCandidate& a, const LocalCandidate& b) {
        const int kindA = a.light->GetType() == kLightKindSpot ? 0 : 1;
        const int kindB = b.light->GetType() == kLightKindSpot ? 0 : 1;
        if (kindA != kindB)
            return kindA < kindB;
        return a.listIndex < b.listIndex;
    });
}

// Polygons are stored flat: all corner points in one array, and one count per polygon telling how
// many of them belong to it.
void AppendPolygonPoints(std::vector<Vector3f>& points, std::vector<int>& counts, const Vector3f* corners,
                         std::initializer_list<int> indices)
{
    for (int index : indices)
        points.push_back(corners[index]);
    counts.push_back(int(indices.size()));
}

// The tests run from cheap to costly: layer mask, world boxes, then the light's frustum against
// the object's local box.
bool SpotLightMissesObject(const CulledLight& culled, const VisibleNode& node, uint32_t layerMask)
{
    if ((uint32_t(culled.cullingMask) & layerMask) == 0)
        return true;
    if (!IntersectAABBAABBStrict(culled.bounds, node.worldAABB))
        return true;
    const Light& light = *culled.light;
    const float range = light.GetRange();
    Matrix4x4f frustum;
    // The near distance follows the range but never reaches zero, which a perspective matrix can't
    // take: range 100 gives 0.001, and ranges up to 10 give 0.0001.
    frustum.SetPerspectiveCotan(light.GetSpotCotangent(), std::max(range * 0.00001f, 0.0001f), range);
    // The light shines along its +Z while the projection looks along -Z, so Z is mirrored between
    // the two.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    frustum *= flip;
    frustum *= light.GetWorldToLocalMatrix();
    // Including the object's matrix puts the planes in object space, where the local box can be
    // tested without first growing it into a world-aligned one.
    frustum *= node.worldMatrix;
    Plane planes[kPlaneFrustumCount];
    MatrixToFrustumPlanes(frustum, planes);
    return !IntersectAABBFrustum(node.localAABB, planes);
}

bool PointLightMissesObject(const CulledLight& culled, const VisibleNode& node, int rendererType, uint32_t layerMask)
{
    if ((uint32_t(culled.cullingMask) & layerMask) == 0)
        return true;
    if (!IntersectAABBAABBStrict(culled.bounds, node.worldAABB))
        return true;
    // For sprites the box test above is the final answer.
    if (rendererType == kRendererSprite)
        return false;
    const Light& light = *culled.light;
    const Matrix4x4f& m = node.worldMatrix;
    const Vector3f offset = light.GetWorldPosition() - Vector3f(m[12], m[13], m[14]);
    // The transposed rotation-and-scale part, then the inverse scale twice:
    // the light position in the object's local space.
    const float scale2 = node.invScale * node.invScale;
    // Each matrix column carries the scale once, so the dot product does too, and dividing by its
    // square leaves local units. With scale 2 and an offset of 4 along an axis: 8 * 0.25 = 2. A
    // single invScale means that uniform scale is assumed.
    const Vector3f local(Dot(Vector3f(m[0], m[1], m[2]), offset) * scale2,
                         Dot(Vector3f(m[4], m[5], m[6]), offset) * scale2,
                         Dot(Vector3f(m[8], m[9], m[10]), offset) * scale2);
    return !IntersectAABBSphere(node.localAABB, local, light.GetRange() * node.invScale);
}
} // namespace

// Turns the light's volume into faces, cuts them at the near plane and takes the bounds of the
// projected points. Cutting comes before the division by w because points behind the camera would
// project to wrong places.
bool ComputeLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, Rectf& out)
{
    std::vector<Vector3f> points;
    std::vector<int> counts;
    if (light.GetType() == kLightKindSpot)
    {
        Vector3f pyramid[5];
        GetSpotPyramid(light, pyramid);
        AppendPolygonPoints(points, counts, pyramid, {1, 2, 3, 4});
        AppendPolygonPoints(points, counts, pyramid, {0, 1, 2});
        AppendPolygonPoints(points, counts, pyramid, {0, 2, 3});
        AppendPolygonPoints(points, counts, pyramid, {0, 3, 4});
        AppendPolygonPoints(points, counts, pyramid, {0, 4, 1});
    }
    else
    {
        const float r = light.GetRange();
        Vector3f corners[8];
        GetAABBCorners(AABB(light.GetWorldPosition(), Vector3f(r, r, r)), corners);
        AppendPolygonPoints(points, counts, corners, {0, 1, 3, 2});
        AppendPolygonPoints(points, counts, corners, {4, 6, 7, 5});
        AppendPolygonPoints(points, counts, corners, {0, 4, 5, 1});
        AppendPolygonPoints(points, counts, corners, {2, 3, 7, 6});
        AppendPolygonPoints(points, counts, corners, {0, 2, 6, 4});
        AppendPolygonPoints(points, counts, corners, {1, 5, 7, 3});
    }

    // The near plane, moved a little toward the camera so that a volume
    // touching it is kept.
    Plane nearPlane(worldToClip.Get(3, 0) + worldToClip.Get(2, 0), worldToClip.Get(3, 1) + worldToClip.Get(2, 1),
                    worldToClip.Get(3, 2) + worldToClip.Get(2, 2), worldToClip.Get(3, 3) + worldToClip.Get(2, 3));
    nearPlane.NormalizeRobust();
    nearPlane.d += std::fabs(nearPlane.d) * 0.0001f;

    std::vector<Vector3f> clipped;
    std::vector<int> clippedCounts;
    ClipPolygonsByPlane(points, counts, nearPlane, clipped, clippedCounts);

    // The limits start inverted. If clipping leaves no points, the clamp turns them into minimum 1
    // and maximum -1, and the size test below returns false.
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (const Vector3f& p : clipped)
    {
        const float x = worldToClip.Get(0, 0) * p.x + worldToClip.Get(0, 1) * p.y + worldToClip.Get(0, 2) * p.z +
                        worldToClip.Get(0, 3);
        const float y = worldToClip.Get(1, 0) * p.x + worldToClip.Get(1, 1) * p.y + worldToClip.Get(1, 2) * p.z +
                        worldToClip.Get(1, 3);
        const float w = worldToClip.Get(3, 0) * p.x + worldToClip.Get(3, 1) * p.y + worldToClip.Get(3, 2) * p.z +
                        worldToClip.Get(3, 3);
        if (std::fabs(w) <= 1e-7f)
            continue;
        minX = std::min(minX, x / w);
        minY = std::min(minY, y / w);
        maxX = std::max(maxX, x / w);
        maxY = std::max(maxY, y / w);
    }
    auto clampUnit = [](float v) { return std::min(std::max(v, -1.0f), 1.0f); };
    minX = clampUnit(minX);
    minY = clampUnit(minY);
    maxX = clampUnit(maxX);
    maxY = clampUnit(maxY);
    // Fails only when both directions are empty, so a rectangle flat in one direction still
    // returns true; CullLights drops those itself.
    if (!(maxX > minX || maxY > minY))
    {
        out = Rectf(0, 0, 0, 0);
        return false;
    }
    // Maps -1..1 to 0..1: x from -0.5 to 0.5 becomes position 0.25 and width 0.5.
    out = Rectf((minX + 1.0f) * 0.5f, (minY + 1.0f) * 0.5f, (maxX - minX) * 0.5f, (maxY - minY) * 0.5f);
    return true;
}

void CullLights(const CullInput& input, const ShadowCullData& shadowData, OcclusionKit::Visibility* visibility,
                CulledLightSet& out)
{
    out.Clear();
    SceneLightList* list = GetSceneLightList();
    if (list == nullptr)
        return;
    const bool shadowsPossible = shadowData.shadowDistance > shadowData.nearClip;

    TempArray<Light*> directionals;
    TempArray<LocalCandidate> visible;
    TempArray<LocalCandidate> offScreen;
    int listIndex = 0;
    // listIndex advances in the loop header, so skipped lights count too and the index stays the
    // light's position in the scene list.
    for (Light* light = list->GetFirst(); light != nullptr; light = list->GetNext(*light), ++listIndex)
    {
        const int type = light->GetType();
        if (type == kLightKindArea)
            continue;
        if (light->IsActuallyLightmapped() && light->GetLightmappingMode() == 2)
            continue;
        if ((uint32_t(light->GetCullingMask()) & shadowData.cullingMask) == 0)
            continue;
        if (light->GetIntensity() < 0.01f || !light->IsValidToRender())
            continue;
        if (type == kLightKindDirectional)
        {
            directionals.push_back(light);
            continue;
        }
        if (type != kLightKindSpot && type != kLightKindPoint)
        {
            ErrorStringWithContext("Unsupported light type", light->GetInstanceID());
            continue;
        }
        const float radius = light->GetRange() * (type == kLightKindSpot ? light->GetSpotBoundingFactor() : 1.0f);
        LocalCandidate candidate{light, listIndex, light->GetWorldPosition(), radius, 1.0f};
        const float e = DistanceOutsidePlanes(candidate.center, input.planes, input.planeCount);
        // A light whose sphere reaches into the view is visible. One that misses by less than its
        // own radius is kept as an off-screen light, and anything farther is dropped.
        if (radius > e)
            visible.push_back(candidate);
        else if (e < 2.0f * radius)
        {
            // Fades from 1 where the sphere just touches the view to 0 one radius farther out:
            // radius 10 at distance 15 gives 1 - 5 / 10 = 0.5.
            candidate.fade = 1.0f - (e - radius) / radius;
            offScreen.push_back(candidate);
        }
    }

    IOcclusionKit* kit = GetOcclusionKit();
    // Without visibility data or a kit this step is skipped and the plane test alone decides.
    if (visibility != nullptr && kit != nullptr && !visible.empty())
    {
        TempArray<LocalCandidate> seen;
        for (const LocalCandidate& candidate : visible)
        {
            const Vector3f minimum = candidate.center - Vector3f(candidate.radius, candidate.radius, candidate.radius);
            const Vector3f maximum = candidate.center + Vector3f(candidate.radius, candidate.radius, candidate.radius);
            const float lo[3] = {minimum.x, minimum.y, minimum.z};
            const float hi[3] = {maximum.x, maximum.y, maximum.z};
            if (kit->IsBoxVisible(*visibility, lo, hi))
                seen.push_back(candidate);
        }
        TempArray<float> spheres;
        for (const LocalCandidate& candidate : seen)
        {
            spheres.insert(spheres.end(), {candidate.center.x, candidate.center.y, candidate.center.z,
                                           candidate.radius});
        }
        const int kept = spheres.empty() ? 0 : kit->CullSpheres(*visibility, spheres.data(), int(seen.size()));
        // The kit keeps the visible spheres in order: match them back.
        visible.clear();
        size_t next = 0;
        for (const LocalCandidate& candidate : seen)
        {
            if (int(next) >= kept)
                break;
            const float* sphere = &spheres[next * 4];
            // The floats are compared exactly, so the kit has to leave the kept values unchanged.
            // If one entry matched no candidate, next would stop there and all later lights would
            // be lost.
            if (sphere[0] == candidate.center.x && sphere[1] == candidate.center.y &&
                sphere[2] == candidate.center.z && sphere[3] == candidate.radius)
            {
                visible.push_back(candidate);
                ++next;
            }
        }
    }

    out.lights.reserve(visible.size() + offScreen.size() + directionals.size());

    int main = -1;
    float best = 0.0f;
    for (size_t i = 0; i < directionals.size(); ++i)
    {
        const float importance = DirectionalImportance(*directionals[i]);
        // The strict comparison gives ties to the light that comes first in the scene list, and
        // leaves main at -1 when every score is 0.
        if (importance > best)
        {
            best = importance;
            main = int(i);
        }
    }
    out.hasMainLight = main >= 0;
    // The main light takes index 0, and the loop below skips it so that it isn't added twice.
    if (main >= 0)
    {
        out.lights.emplace_back();
        InitCulledLight(*directionals[size_t(main)], out.lights.back());
    }
    for (size_t i = 0; i < directionals.size(); ++i)
    {
        if (int(i) == main)
            continue;
        out.lights.emplace_back();
        InitCulledLight(*directionals[i], out.lights.back());
    }
    // Marks where the directional records end; BuildObjectLightIndices splits the array here.
    out.directionalCount = int(directionals.size());

    SortSpotsFirst(visible);
    for (const LocalCandidate& candidate : visible)
    {
        Rectf rect;
        // The sphere touched the view but the tighter volume projects to nothing, so the light
        // joins the off-screen ones at full fade.
        if (!ComputeLightScreenRect(shadowData.worldToClip, *candidate.light, rect))
        {
            LocalCandidate moved = candidate;
            moved.fade = 1.0f;
            offScreen.push_back(moved);
            continue;
        }
        if (rect.width <= 1e-5f || rect.height <= 1e-5f)
            continue;
        out.lights.emplace_back();
        SetupLocalCulledLight(*candidate.light, shadowData, shadowsPossible, true, 1.0f, rect, out.lights.back());
        if (candidate.light->GetType() == kLightKindSpot)
            ++out.onScreenSpotCount;
        else
            ++out.onScreenPointCount;
    }

    // This must wait until the loop above is done, since that loop can still add to the list.
    SortSpotsFirst(offScreen);
    for (const LocalCandidate& candidate : offScreen)
    {
        out.lights.emplace_back();
        SetupLocalCulledLight(*candidate.light, shadowData, shadowsPossible, false, candidate.fade, Rectf(0, 0, 0, 0),
                              out.lights.back());
        if (candidate.light->GetType() == kLightKindSpot)
            ++out.offScreenSpotCount;
        else
            ++out.offScreenPointCount;
    }
}

// Appends to out without clearing it, in ascending light order. Directional lights need only the
// layer and lightmap checks, while local ones must also reach the object.
void BuildObjectLightIndices(const CulledLightSet& lights, const VisibleNode& node, int rendererType,
                             uint32_t layerMask, bool lightmapped, bool dualLightmaps, CullOutput::Array<int>& out)
{
    // Baked-and-realtime lights are in the lightmaps already, unless the
    // dual lightmaps leave the near light to them.
    auto leftOutByLightmaps = [&](const CulledLight& light) {
        return light.lightmapKind == 1 && lightmapped && !dualLightmaps;
    };
    int index = 0;
    for (; index < lights.directionalCount; ++index)
    {
        const CulledLight& light = lights.lights[size_t(index)];
        if ((uint32_t(light.cullingMask) & layerMask) == 0 || leftOutByLightmaps(light))
            continue;
        out.push_back(index);
    }
    const int end = int(lights.lights.size());
    for (; index < end; ++index)
    {
        const CulledLight& light = lights.lights[size_t(index)];
        if (leftOutByLightmaps(light))
            continue;
        const bool misses = light.type == kLightKindSpot ? SpotLightMissesObject(light, node, layerMask)
                                                         : PointLightMissesObject(light, node, rendererType, layerMask);
        if (!misses)
            out.push_back(index);
    }
}

// Rebuilds the light results of one view. The three lists are cleared even when they aren't
// refilled, so no indices into an earlier light array survive.
void CullLightsAndObjectLights(CullOutput& results)
{
    CullLights(results.input, results.shadowCullData, results.occlusionCulling ? results.occlusionVisibility : nullptr,
               results.activeLights);
    results.objectLightIndices.clear();
    results.objectLightOffsets.clear();
    results.shadowLights.clear();

    if (results.needsPerObjectLights)
    {
        LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
        const bool probes = HasLightProbes();
        results.objectLightOffsets.reserve(results.nodes.size() + 1);
        for (const VisibleNode& node : results.nodes)
        {
            // The offset is pushed before the null check, so a node without a renderer gets an
            // empty range. Node i owns the indices from offset i up to offset i + 1: nodes with 2,
            // 0 and 3 lights give 0, 2, 2, 5, the last from the push after the loop.
            results.objectLightOffsets.push_back(int(results.objectLightIndices.size()));
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr)
                continue;
            const Renderer* component = dynamic_cast<const Renderer*>(renderer);
            // An object lit by probes counts as lightmapped, so lights of kind 1 are left out for
            // it as well. Dual lightmaps or the vertex render path turn this off.
            const bool useProbes = probes && renderer->GetRendererType() != kRendererMeshIntermediate &&
                                   component != nullptr && component->GetUseLightProbes() && !dual &&
                                   results.renderPath != Camera::kRenderPathVertex;
            const bool lightmapped = renderer->UsesLightmap() || useProbes;
            BuildObjectLightIndices(results.activeLights, node, renderer->GetRendererType(),
                                    1u << renderer->GetLayer(), lightmapped, dual, results.objectLightIndices);
        }
        results.objectLightOffsets.push_back(int(results.objectLightIndices.size()));
    }

    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality != nullptr && quality->GetCurrent().shadows != 0)
    {
        const CulledLightSet& set = results.activeLights;
        results.shadowLights.reserve(size_t(set.directionalCount + set.GetOnScreenLocalCount() + set.GetOffScreenCount()));
        for (size_t i = 0; i < set.lights.size(); ++i)
        {
            const CulledLight& light = set.lights[i];
            // Takes lights that are on screen, within shadow reach and set to cast shadows. Each
            // entry is an index into activeLights.lights, not a pointer.
            if (light.shadowed && light.onScreen && light.light->GetShadowType() != 0)
                results.shadowLights.push_back(int(i));
        }
    }
}
