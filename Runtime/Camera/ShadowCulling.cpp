/*
 * Finds the renderers whose shadows can fall into the shadowed part of a camera's view, and the
 * cascades each is drawn into. SetupShadowCullData fills the camera's record; CullShadowCasters
 * tests nodes against a volume built from that record and the light; CollectShadowCasters turns
 * the surviving group and index pairs into casters with ranges of parts; CullDirectionalCasters
 * then clears cascade bits. Pairs and casters refer to the scene's own arrays, so those must stay
 * unchanged from culling until the casters are last used. Planes face inward: a point is inside
 * where its signed distance is zero or more.
 */
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Camera/ReplacementShaderLoop.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const float kMathEpsilon = 1e-5f;

int QualityShadowProjection()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
}

float QualityShadowDistance()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
}

// The camera looks along its local negative z, so the third column of the matrix is negated. A
// degenerate axis yields the zero vector instead of a division by almost nothing.
Vector3f CameraForward(Camera& camera)
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f forward(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
    const float length = Magnitude(forward);
    return length > kMathEpsilon ? forward / length : Vector3f(0, 0, 0);
}

// Whether the matrix projects like a perspective from the position: each far
// corner lies where its near corner's ray predicts.
bool IsRegularPerspective(const Matrix4x4f& clipToWorld, const Vector3f& position, float nearClip, float farClip)
{
    // Corners 0 to 3 are near ones and i + 4 is the far corner on the same edge. With near 0.5 and
    // far 100 the scale is 200, so a near offset of (0.3, 0.2) must reach (60, 40). A near clip of
    // 0 predicts the camera position itself and so counts as irregular.
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    const float scale = nearClip != 0.0f ? farClip / nearClip : 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f predicted = position + (corners[i] - position) * scale;
        const float reach = SqrMagnitude(corners[i + 4] - position);
        // Both sides are squared, so 0.01 allows a miss of a tenth of the far corner's distance.
        // The negated comparison makes a NaN from a failed inversion count as irregular too.
        if (!(SqrMagnitude(predicted - corners[i + 4]) <= 0.01f * reach))
            return false;
    }
    return true;
}

// Outward clip-space directions in plane order: left, right, lower, upper, near, far. Three of
// them on different axes add up to a corner of the clip cube: left + lower + near is (-1, -1, -1).
const Vector3f kClipOutward[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0),  Vector3f(0, -1, 0),
                                  Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};

// Holds references to the caller's matrix and output volume, so it must not outlive the call that
// builds it.
struct VolumeBuilder
{
    const Plane* planes;
    const Matrix4x4f& clipToWorld;
    Vector3f camera;
    // Factors that slide near and far corners along their rays from the camera. A far scale of
    // 0.15 puts a corner of a far plane at 1000 at depth 150, without a second matrix.
    float nearScale;
    float farScale;
    bool directional;
    Vector3f light;
    ShadowCasterVolume& out;

    // Once the volume is full further silhouette planes are dropped. Fewer planes only make the
    // region larger, so casters may be kept needlessly but none is lost.
    bool Full() const { return out.count >= ShadowCasterVolume::kMaxPlanes; }

    Vector3f EdgePoint(const Vector3f& clip) const
    {
        const Vector3f p = ProjectPointDividingByW(clipToWorld, clip);
        return camera + (p - camera) * (clip.z < 0.0f ? nearScale : farScale);
    }

    // Adds the plane through the edge shared by planes a and b and along the light. c names a
    // plane across that edge and only picks its two ends: left, lower and far give (-1, -1, -1)
    // and (-1, -1, 1).
    void AddSilhouette(int a, int b, int c)
    {
        if (Full())
            return;
        const Vector3f p0 = EdgePoint(kClipOutward[a] + kClipOutward[b] - kClipOutward[c]);
        const Vector3f p1 = EdgePoint(kClipOutward[a] + kClipOutward[b] + kClipOutward[c]);
        Vector3f n;
        if (directional)
        {
            const Vector3f edge = p1 - p0;
            const float length = Magnitude(edge);
            // With the edge at unit length, and a unit light direction, the cross product's length
            // is the sine of the angle between them. The 0.001 limit below thus drops edges almost
            // parallel to the light, whatever their size.
            const Vector3f e = length > 0.0f ? edge / length : Vector3f(0, 0, 0);
            n = Cross(e, light);
            const float nLength = Magnitude(n);
            if (nLength < 0.001f)
                return;
            n = n / nLength;
        }
        else
        {
            // For a positioned light the plane passes through both edge ends and the light. The
            // product is zero when the light lies on the edge's line, and then there is no plane
            // to add.
            n = Cross(p1 - p0, light - p0);
            const float nLength = Magnitude(n);
            if (nLength <= 0.0f)
                return;
            n = n / nLength;
        }
        Plane plane(n.x, n.y, n.z, -Dot(n, p0));
        // The normals of a and b both point into the frustum, so their sum does as well. A normal
        // against it is flipped together with its offset, which keeps the plane in place but puts
        // the frustum on its positive side.
        if (Dot(n, planes[a].normal + planes[b].normal) < 0.0f)
            plane = Plane(-n.x, -n.y, -n.z, -plane.d);
        out.planes[out.count++] = plane;
    }
};
} // namespace

void SetupShadowCullData(Camera& camera, ShadowCullData& out, const CullInput* input)
{
    // The reset clears cullResults too, and nothing below fills it, so it has to be assigned after
    // this call for the groups beyond the scene's statics and dynamics to be found.
    out = ShadowCullData();
    out.camera = &camera;
    out.nearClip = camera.GetNear();
    out.farClip = camera.GetFar();
    out.cullingMask = camera.GetCullingMask();
    out.cullInput = input;
    out.shadowDistance = std::min(QualityShadowDistance(), out.farClip);
    out.position = camera.GetPosition();
    out.forward = CameraForward(camera);
    const Rectf pixels = camera.GetPixelRect(false);
    out.pixelWidth = pixels.width;
    out.pixelHeight = pixels.height;
    out.projectionNear = out.nearClip;
    out.projectionFar = out.farClip;
    // Scales far corners of clipToWorld back to the shadow distance: 150 of a far clip of 1000
    // gives 0.15.
    out.shadowDistanceFraction = out.projectionFar != 0.0f ? out.shadowDistance / out.projectionFar : 0.0f;

    out.worldToClip = camera.GetWorldToClipMatrix();
    InvertMatrix4x4Full(out.worldToClip, out.clipToWorld);
    // An oblique or otherwise irregular projection would give the shadow
    // fit a distorted frustum: the camera's implicit projection serves.
    if (!IsRegularPerspective(out.clipToWorld, out.position, out.nearClip, out.farClip))
    {
        Matrix4x4f projection;
        camera.BuildProjection(out.nearClip, out.farClip, projection);
        projection *= camera.GetWorldToCameraMatrix();
        out.worldToClip = projection;
        InvertMatrix4x4Full(out.worldToClip, out.clipToWorld);
    }

    // Must follow the fallback above, so that planes and corner matrix describe the same
    // projection.
    MatrixToFrustumPlanes(out.worldToClip, out.cullPlanes);
    // The far plane is rebuilt from the forward axis so that it can be put
    // at any distance.
    out.farPlaneBase = Dot(out.forward, out.position);
    // Positive where the depth along forward is below the shadow distance: with a distance of 150,
    // a point 100 ahead gives 150 - 100 = 50.
    out.cullPlanes[kPlaneFrustumFar] =
        Plane(-out.forward.x, -out.forward.y, -out.forward.z, out.farPlaneBase + out.shadowDistance);
    // viewPlanes reach to the camera's far clip while cullPlanes stop at the shadow distance.
    // CollectShadowCasters uses the former to decide which casters count toward the bounds.
    for (int i = 0; i < kPlaneFrustumCount; ++i)
        out.viewPlanes[i] = out.cullPlanes[i];
    out.viewPlanes[kPlaneFrustumFar].d = out.farPlaneBase + out.farClip;
    out.farPlaneNormal[0] = -out.forward.x;
    out.farPlaneNormal[1] = -out.forward.y;
    out.farPlaneNormal[2] = -out.forward.z;
    out.farPlaneDistance = out.farPlaneBase + out.shadowDistance;

    out.sphereCenter = Vector3f(0, 0, 0);
    out.sphereRadius = out.shadowDistance;
    Vector3f center = out.position;
    float radius = out.shadowDistance;
    // The radius goes in as the shadow distance and comes back as the sphere's. When the call
    // returns false the two locals mean nothing further and the far plane does the limiting.
    out.useSphere = GetShadowCullSphere(camera, center, radius);
    if (out.useSphere)
    {
        out.sphereCenter = center;
        out.sphereRadius = radius;
    }
    else
        out.sphereRadius = 1e15f;
    // The 1e15 used without a sphere squares to 1e30, which still fits a float.
    out.sphereRadiusSqr = out.sphereRadius * out.sphereRadius;

    const float* distances = camera.GetLayerCullDistances();
    for (int layer = 0; layer < kCullingLayerCount; ++layer)
        out.layerCullDistances[layer] = distances[layer];
    out.layerCullSpherical = camera.GetLayerCullSpherical();
}

// A field of view of 60 gives 0.4 * (1 - 60 / 180) = 0.267. Wide views approach 0, leaving the
// sphere centred on the camera.
float GetShadowSphereOffsetFactor(const Camera& camera)
{
    return 0.4f * std::clamp(1.0f - camera.GetFieldOfView() / 180.0f, 0.0f, 1.0f);
}

bool GetShadowCullSphere(Camera& camera, Vector3f& center, float& radius)
{
    if (QualityShadowProjection() == 0)
        return false;
    // The centre moves ahead by as much as the radius shrinks, so the sphere always ends at the
    // shadow distance on the view axis. With r = 150 and k = 0.267 it lies 40 ahead with radius
    // 110, and 40 + 110 = 150.
    center = camera.GetPosition();
    const float r = std::min(radius, camera.GetFar());
    const float k = GetShadowSphereOffsetFactor(camera);
    center += CameraForward(camera) * (k * r);
    radius = r * (1.0f - k);
    return true;
}

void ComputeShadowFadeParams(Camera& camera, float shadowStrength, Vector4f& lightShadowData,
                             Vector4f& fadeCenterAndType)
{
    // c is the plain shadow distance and d the radius actually in use, which the sphere makes
    // smaller. As k is at most 0.4, d is positive just when c is, so the check on d also guards
    // the divisions by c and band.
    const float c = std::min(QualityShadowDistance(), camera.GetFar());
    Vector3f center = camera.GetPosition();
    float d = c;
    const bool sphere = GetShadowCullSphere(camera, center, d);
    if (d > 0.0f)
    {
        // distance * z + w rises from 0 to 1 over the last band. With c = d = 150 the band is 30,
        // z is 1/30 and w is -4: 0 at 120 and 1 at 150. A sphere with d = 110 fades from 80 to 110
        // instead.
        const float band = 0.2f * c;
        lightShadowData = Vector4f(1.0f - shadowStrength, camera.GetFar() / c, 1.0f / band, -(d - band) / band);
    }
    else
        lightShadowData = Vector4f(1.0f - shadowStrength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    // The last component tells the two cases apart: 1 when distance is measured from the sphere's
    // centre, 0 when there is no sphere.
    fadeCenterAndType = Vector4f(center.x, center.y, center.z, sphere ? 1.0f : 0.0f);
}

bool IsInShadowCullVolume(const ShadowCullData& data, const AABB& box)
{
    if (data.useSphere)
    {
        // A centre inside the sphere settles it at once; the box test is needed only for boxes
        // centred outside.
        if (SqrMagnitude(box.m_Center - data.sphereCenter) < data.sphereRadius * data.sphereRadius)
            return true;
        return IntersectAABBSphere(box, data.sphereCenter, data.sphereRadius);
    }
    const Vector3f normal(data.farPlaneNormal[0], data.farPlaneNormal[1], data.farPlaneNormal[2]);
    // The box's half size along the normal. Adding it tests the corner deepest inside, so a box
    // that merely touches the plane still counts. Only the far plane is tested here, not the sides
    // of the view.
    const float reach = std::fabs(normal.x) * box.m_Extent.x + std::fabs(normal.y) * box.m_Extent.y +
                        std::fabs(normal.z) * box.m_Extent.z;
    return Dot(normal, box.m_Center) + data.farPlaneDistance + reach >= 0.0f;
}

void BuildShadowCasterVolume(const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                             float nearScale, float farScale, bool directional, const Vector3f& lightVector,
                             ShadowCasterVolume& out, const bool skip[6])
{
    // inside and valid are worked out for skipped planes as well, because the silhouettes of the
    // caps below still depend on them.
    out.count = 0;
    bool inside[6];
    bool valid[6];
    for (int i = 0; i < 6; ++i)
    {
        const Plane& plane = planes[i];
        Plane added = plane;
        if (directional)
        {
            valid[i] = true;
            // The light vector is the direction of travel. For light going straight down, the
            // lower plane (0, 1, 0) gives -1 and is kept, since nothing below can shade the
            // frustum; the upper plane gives 1 and is left open to casters above.
            inside[i] = Dot(plane.normal, lightVector) < 0.0f;
        }
        else
        {
            // Signed distance of the light from the plane. Within 0.01 the side is too uncertain
            // to trust: the plane itself is kept, but valid goes false and no silhouette is drawn
            // from its edges.
            const float s = Dot(plane.normal, lightVector) + plane.d;
            inside[i] = s > -0.01f;
            valid[i] = !(s > -0.01f && s < 0.01f);
            // Moved to pass through the light, so that what lies between the
            // light and the frustum is kept.
            if (inside[i] && s < 0.0f)
                added.d -= s;
        }
        if (inside[i] && !skip[i])
        {
            out.planes[out.count++] = added;
            if (out.count >= ShadowCasterVolume::kMaxPlanes)
                return;
        }
    }

    VolumeBuilder builder{planes, clipToWorld, cameraPosition, nearScale, farScale, directional, lightVector, out};
    // Neighbours in this order share a side edge, and wrapping round closes the loop from upper
    // back to left. The order also gives each cap edge a plane that crosses it.
    const int ring[4] = {kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop};
    for (int i = 0; i < 4; ++i)
    {
        const int a = ring[i];
        const int b = ring[(i + 1) % 4];
        if (skip[a])
            continue;
        // An edge between a kept and an open plane lies on the outline seen from the light, and
        // only there does the region need an extra plane.
        if (inside[a] != inside[b] && valid[a] && valid[b])
            builder.AddSilhouette(a, b, kPlaneFrustumFar);
    }
    for (int cap : {int(kPlaneFrustumNear), int(kPlaneFrustumFar)})
    {
        if (skip[cap])
            continue;
        for (int i = 0; i < 4; ++i)
        {
            const int s = ring[i];
            const int t = ring[(i + 1) % 4];
            // s bounds the cap's edge and t, the next side round the ring, picks its ends.
            if (inside[cap] != inside[s] && valid[cap] && valid[s])
                builder.AddSilhouette(cap, s, t);
        }
    }
}

bool IsShadowCasterVisible(const ShadowCullData& data, uint32_t mask, const SceneNode& node, const AABB& bounds)
{
    if (node.renderer == nullptr || node.pendingRemoval || !node.renderer->GetCastShadows())
        return false;
    // A zero mask means the node belongs to no LOD level. Others need the camera cull's masks, so
    // with a null input every LOD node is rejected here.
    if (node.lodMask != 0)
    {
        const CullInput* input = data.cullInput;
        if (input == nullptr || input->lodMasks == nullptr || node.lodGroup < 0 || node.lodGroup >= input->lodGroupCount)
            return false;
        if ((node.lodMask & input->lodMasks[node.lodGroup]) == 0)
            return false;
    }
    // The mask keeps the index within the layer array and the shift below.
    const int layer = node.layer & (kCullingLayerCount - 1);
    if ((mask & (1u << layer)) == 0)
        return false;
    const float distance = data.layerCullDistances[layer];
    // Zero means the layer has no distance of its own.
    if (distance == 0.0f)
        return true;
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.m_Center - data.position) <= distance * distance;
    const Plane& far = data.cullPlanes[kPlaneFrustumFar];
    // Reuses the far plane's normal with this layer's distance, built the same way as in
    // SetupShadowCullData.
    const Plane moved(far.normal.x, far.normal.y, far.normal.z, data.farPlaneBase + distance);
    return IntersectAABBPlanes(bounds, &moved, 1);
}

void CullShadowCasters(const Light& light, const ShadowCullData& data, bool occlusion, ShadowCasterNodes& out)
{
    out.clear();
    Scene* scene = GetScenePtr();
    if (scene == nullptr)
        return;
    const bool directional = light.GetType() == kLightKindDirectional;
    // BuildShadowCasterVolume reads this as a direction or as a position depending on the same
    // flag, so the two must agree.
    const Vector3f lightVector = directional ? light.GetWorldForward() : light.GetWorldPosition();
    ShadowCasterVolume volume;
    const bool noSkip[6] = {};
    // clipToWorld still reaches to the real far plane while cullPlanes stop at the shadow
    // distance. The fraction brings the far corners onto that plane.
    BuildShadowCasterVolume(data.cullPlanes, data.clipToWorld, data.position, 1.0f, data.shadowDistanceFraction,
                            directional, lightVector, volume, noSkip);

    const uint32_t mask = data.cullingMask & uint32_t(light.GetCullingMask());
    const int staticCount = scene->GetStaticCount();

    // Static nodes the occlusion data says can throw a visible shadow.
    ShadowTempArray<uint8_t> staticKept;
    IOcclusionKit* kit = GetOcclusionKit();
    if (occlusion && kit != nullptr && scene->GetOcclusionData() != nullptr && staticCount > 0)
    {
        // Filled only when the query runs. An empty array later means that no occlusion test was
        // made, which is why a static count of zero must not get here.
        staticKept.assign(size_t(staticCount), 0);
        ShadowTempArray<uint8_t> work(OcclusionKit::kShadowWorkSize);
        const Vector3f travel = directional ? -light.GetWorldForward() : Vector3f(0, 0, 0);
        const float direction[3] = {travel.x, travel.y, travel.z};
        std::vector<int> statics;
        std::vector<int> boxes;
        kit->QueryShadowCasters(*scene->GetOcclusionData(), work.data(), direction, nullptr, 0, statics, boxes);
        // Indices outside the scene's static range are dropped, since they would write past the
        // array.
        for (int index : statics)
            if (index >= 0 && index < staticCount)
                staticKept[size_t(index)] = 1;
    }

    Plane spotPlanes[6];
    // Only a spot light fills these planes, and only the spot case below reads them.
    if (light.GetType() == kLightKindSpot)
    {
        Matrix4x4f frustum;
        frustum.SetPerspectiveCotan(light.GetSpotCotangent(), 0.0001f * light.GetRange(), light.GetRange());
        Matrix4x4f flip;
        // The projection looks down negative z as a camera does, so the light's local z is negated
        // first. Planes taken from the combined matrix are in world space, like the boxes.
        flip.SetScale(Vector3f(1, 1, -1));
        frustum *= flip;
        frustum *= light.GetWorldToLocalMatrix();
        MatrixToFrustumPlanes(frustum, spotPlanes);
    }

    // Every group of the camera's cull: one-frame renderers (terrain
    // patches, trees, details, script draws) cast as scene renderers do.
    for (int group = 0; group < kCullGroupCount; ++group)
    {
        const RendererGroup nodes = GetShadowCasterGroup(data, group);
        for (int i = 0; i < nodes.count; ++i)
        {
            // The flags are indexed by static node, so they apply to this one group; the same
            // index in another group is a different node.
            if (group == kCullGroupStatic && !staticKept.empty() && i < staticCount && staticKept[size_t(i)] == 0)
                continue;
            const AABB& box = nodes.bounds[i];
            if (!IntersectAABBPlanes(box, volume.planes, volume.count))
                continue;
            if (!IsShadowCasterVisible(data, mask, nodes.nodes[i], box))
                continue;
            switch (light.GetType())
            {
            case kLightKindSpot:
                // Here continue rejects the node, while break merely leaves the switch and lets it
                // be added.
                if (!IntersectAABBFrustum(box, spotPlanes))
                    continue;
                break;
            case kLightKindPoint:
                if (!IntersectAABBSphere(box, light.GetWorldPosition(), light.GetRange()))
                    continue;
                break;
            default:
                break;
            }
            out.push_back(ShadowCasterNode{group, i});
        }
    }
}

RendererGroup GetShadowCasterGroup(const ShadowCullData& data, int group)
{
    RendererGroup nodes;
    if (group != kCullGroupStatic && group != kCullGroupDynamic)
        return data.cullResults != nullptr ? data.cullResults->groups[group] : nodes;
    Scene* scene = GetScenePtr();
    if (scene == nullptr)
        return nodes;
    // The scene keeps its statics first and its dynamics right after them. With 100 statics,
    // dynamic index 3 is node 103, so indices are meaningful only together with their group.
    if (group == kCullGroupStatic)
        return RendererGroup{scene->GetBounds(), scene->GetNodes(), scene->GetStaticCount()};
    return RendererGroup{scene->GetBounds() + scene->GetStaticCount(), scene->GetNodes() + scene->GetStaticCount(),
                         scene->GetDynamicCount()};
}

void CollectShadowCasters(const Light& light, const ShadowCullData& data, const ShadowCasterNodes& nodes,
                          MinMaxAABB& casterBounds, ShadowTempArray<ShadowCasterData>& casters,
                          ShadowTempArray<ShadowCasterPart>& parts)
{
    casterBounds.Init();
    casters.clear();
    parts.clear();
    casters.reserve(64);
    parts.reserve(64);
    // Under the camera's replacement shader the casters draw with its
    // subshader of their tag, as in the camera's own render loop.
    ReplacementShader replacement;
    const bool replaced = data.cullResults != nullptr && ResolveCullReplacement(*data.cullResults, replacement);
    LoopMaterials& materials = GetLoopMaterials();
    const bool directional = light.GetType() == kLightKindDirectional;
    for (const ShadowCasterNode& entry : nodes)
    {
        const RendererGroup group = GetShadowCasterGroup(data, entry.group);
        // The group is fetched anew, so an index past its current count is skipped.
        if (entry.index < 0 || entry.index >= group.count)
            continue;
        SceneNode& node = group.nodes[entry.index];
        const AABB& box = group.bounds[entry.index];
        // Dereferenced without a test: the pairs must come from CullShadowCasters, which rejects
        // nodes without a renderer.
        BaseRenderer& renderer = *node.renderer;
        // A caster's parts lie side by side from partsStart up to, not including, partsEnd. If
        // first is 5 and two of three slots qualify, the range is 5 to 7.
        const int first = int(parts.size());
        const int slots = renderer.GetMaterialCount();
        for (int slot = 0; slot < slots; ++slot)
        {
            LoopMaterial material;
            if (!materials.FindMaterial(renderer.GetMaterial(slot).GetInstanceID(), material) ||
                material.shader.form == nullptr)
                continue;
            Shader* shader = replaced ? replacement.shader.shader : material.shader.shader;
            const int subShader = replaced ? ReplacementSubshaderForMaterial(material, replacement)
                                           : shader->GetActiveSubShaderIndex();
            // A negative index means the replacement shader has no subshader for this material, so
            // the slot casts nothing.
            if (subShader < 0 || shader->GetShadowCasterPass(subShader) == nullptr)
                continue;
            ShadowCasterPart part;
            part.subMeshIndex = renderer.GetSubsetIndex(slot);
            part.subShaderIndex = subShader;
            part.shader = shader;
            part.material = material.material;
            parts.push_back(part);
        }
        // No slot had a shadow-caster pass, so there is nothing to draw and no record is made.
        if (int(parts.size()) == first)
            continue;
        ShadowCasterData caster;
        caster.node = &node;
        caster.worldAABB = &box;
        caster.partsStart = first;
        caster.partsEnd = int(parts.size());
        // Bit 0 alone, right for a single map; CullDirectionalCasters overwrites it when there is
        // more to decide.
        caster.visibleCascades = 1;
        casters.push_back(caster);
        // Casters outside the view are still drawn, but they do not widen the bounds.
        if (directional && IntersectAABBFrustum(box, data.viewPlanes))
        {
            const MinMaxAABB corners(box);
            casterBounds.Encapsulate(corners.m_Min);
            casterBounds.Encapsulate(corners.m_Max);
        }
    }
}

void CullDirectionalCasters(ShadowTempArray<ShadowCasterData>& casters, const ShadowCascadeInfo* cascades,
                            int cascadeCount, const Matrix4x4f& lightRotation, const Vector3f& lightDirection,
                            const ShadowCullData& data)
{
    const int projection = QualityShadowProjection();
    // One cascade without split spheres has nothing to narrow, and the casters keep the bit that
    // CollectShadowCasters gave them.
    if (projection == 0 && cascadeCount == 1)
        return;
    const bool stable = projection == 1;
    // The light's two sideways axes. Comparing along these alone ignores depth along the light, so
    // a caster far toward the light still counts.
    const Vector3f right(lightRotation.Get(0, 0), lightRotation.Get(1, 0), lightRotation.Get(2, 0));
    const Vector3f up(lightRotation.Get(0, 1), lightRotation.Get(1, 1), lightRotation.Get(2, 1));
    float centreX[4] = {};
    float centreY[4] = {};
    ShadowCasterVolume volumes[4];
    // The local arrays hold four cascades.
    cascadeCount = std::min(cascadeCount, 4);
    for (int c = 0; c < cascadeCount; ++c)
    {
        const ShadowCascadeInfo& cascade = cascades[c];
        if (!cascade.hasCasters)
            continue;
        if (stable)
        {
            centreX[c] = Dot(cascade.sphereCenter, right);
            centreY[c] = Dot(cascade.sphereCenter, up);
        }
        if (cascadeCount > 1)
        {
            Plane planes[6];
            for (int i = 0; i < 6; ++i)
                planes[i] = data.cullPlanes[i];
            planes[kPlaneFrustumNear].d += cascade.minViewDistance - data.nearClip;
            // The offset already contains the shadow distance, so adding the difference leaves the
            // plane at the cascade's end: with 150 and an end of 60 it moves by -90.
            planes[kPlaneFrustumFar].d += cascade.maxViewDistance - data.shadowDistance;
            // CullShadowCasters has already tested the sides and the outer ends of the whole
            // range, so only the cuts between cascades are added.
            const bool skip[6] = {true, true, true, true, c == 0, c == cascadeCount - 1};
            BuildShadowCasterVolume(planes, data.clipToWorld, data.position,
                                    data.projectionNear != 0.0f ? cascade.minViewDistance / data.projectionNear : 0.0f,
                                    data.projectionFar != 0.0f ? cascade.maxViewDistance / data.projectionFar : 0.0f,
                                    true, lightDirection, volumes[c], skip);
        }
    }
    // One bit per cascade: four give 15.
    const uint32_t all = (1u << cascadeCount) - 1u;
    for (ShadowCasterData& caster : casters)
    {
        caster.visibleCascades = all;
        const AABB& box = *caster.worldAABB;
        if (stable)
        {
            const float r = Magnitude(box.m_Extent);
            const float x = Dot(box.m_Center, right);
            const float y = Dot(box.m_Center, up);
            for (int c = 0; c < cascadeCount; ++c)
            {
                if (!cascades[c].hasCasters)
                    continue;
                // Two circles in the light's plane overlap when their centres are no further apart
                // than this. The radius of -1e9 that marks a missing split sphere squares to about
                // 1e18, so it rejects nothing.
                const float reach = r + cascades[c].sphereRadius;
                if ((x - centreX[c]) * (x - centreX[c]) + (y - centreY[c]) * (y - centreY[c]) > reach * reach)
                    caster.visibleCascades &= ~(1u << c);
            }
        }
        if (cascadeCount > 1)
            for (int c = 0; c < cascadeCount; ++c)
            {
                // A cascade without casters built no volume, so its bit is left as it is.
                if (!cascades[c].hasCasters || (caster.visibleCascades & (1u << c)) == 0)
                    continue;
                if (!IntersectAABBPlanes(box, volumes[c].planes, volumes[c].count))
                    caster.visibleCascades &= ~(1u << c);
            }
    }
}
