/*
 * Draws one light's shadow map into a pooled texture and returns it with the matrices and split
 * data receivers sample with. ShadowMapRender sizes and acquires the map, collects the casters,
 * sets the shadow keywords and hands over to a point, spot or directional path. Each path clears
 * the target, sets view, projection, bias and plane values, then calls RenderShadowCasters, which
 * draws the casters whose visibleCascades bit matches the given index. The directional path first
 * fits its cascades with FitShadowCascade and culls the casters against them. Device matrices,
 * global shader values and the active target are shared state, so they must be set before the
 * draws that read them.
 */
#include "Runtime/Camera/ShadowMapRendering.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The value picks the fit in FitShadowCascade: 0 hugs the receivers inside the slice, 1 wraps the
// slice in a sphere, and other values bound the slice's corners. Without quality settings the
// result is 0.
int MapShadowProjection()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
}

// The product applies b first and a last, so Multiply(projection, view) takes a world point
// through the view and then the projection.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}

// Clip space -1..1 to texture space 0..1 on all three axes.
Matrix4x4f TextureScaleBias()
{
    Matrix4x4f m;
    m.SetIdentity();
    for (int i = 0; i < 3; ++i)
    {
        m.Get(i, i) = 0.5f;
        m.Get(i, 3) = 0.5f;
    }
    return m;
}

// Near sits in y and far in z. Without a global property sheet nothing is set.
void SetShadowProjectionParams(float nearPlane, float farPlane)
{
    if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
        global->SetVector(FastPropertyName("_ShadowProjectionParams"), Vector4f(0.0f, nearPlane, farPlane, 0.0f));
}

// White and depth 1 both stand for the farthest distance, so a texel no caster covers reads as
// unshadowed in a colour cube as well as in a depth map.
void ClearShadowMap()
{
    const float white[4] = {1, 1, 1, 1};
    GetGfxDevice().Clear(kGfxClearAll, white, 1.0f, 0);
}

// Rows of the light's world-to-local rotation: its axes in world space.
void LightAxes(const Light& light, Vector3f& right, Vector3f& up, Vector3f& forward)
{
    // The rows of a rotation's inverse are its axes in world space. Normalising drops any scale
    // the matrix carries, and a row too short to normalise becomes zero.
    const Matrix4x4f& m = light.GetWorldToLocalMatrix();
    right = NormalizeOrZero(Vector3f(m.Get(0, 0), m.Get(0, 1), m.Get(0, 2)), 1e-6f);
    up = NormalizeOrZero(Vector3f(m.Get(1, 0), m.Get(1, 1), m.Get(1, 2)), 1e-6f);
    forward = NormalizeOrZero(Vector3f(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2)), 1e-6f);
}

// Each face gets its own view, and the casters are culled again per face. The map holds distances
// rather than projected depths, so no world-to-shadow matrix is written and the caller's matrices
// stay zero for point lights.
void RenderPointLightFaces(const Light& light, RenderTexture& map, const ShadowTempArray<ShadowCasterData>& casters,
                           const ShadowTempArray<ShadowCasterPart>& parts, const ShadowCullData& data)
{
    // The standard cube-face orientations: the direction each face looks
    // along and its up axis.
    const Vector3f looks[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                               Vector3f(0, -1, 0), Vector3f(0, 0, 1),  Vector3f(0, 0, -1)};
    const Vector3f ups[6] = {Vector3f(0, -1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1),
                             Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(0, -1, 0)};
    const float range = light.GetRange();
    const Vector3f& position = light.GetWorldPosition();
    // The near plane shrinks with small lights: range 10 gives 0.01, range 0.5 gives 0.005. The
    // far plane lies one percent beyond the range, so casters right at the range are not clipped.
    const float nearPlane = std::min(0.01f, 0.01f * range);
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection);
    SetShadowProjectionParams(nearPlane, farPlane);
    // The reciprocal range in w scales a distance from the light to 0..1, which fits the map's
    // colour format.
    SetShadowBuiltinVector("_LightPositionRange", Vector4f(position.x, position.y, position.z, 1.0f / range));
    // A copy, because visibleCascades is overwritten for every face while the caller's list is
    // const.
    ShadowTempArray<ShadowCasterData> faceCasters(casters);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&map, 0, face);
        ClearShadowMap();
        // The view looks down its negative z axis, so z is the reversed look direction. For face
        // 0, look (1,0,0) and up (0,-1,0) give z = (-1,0,0) and x = up cross z = (0,0,-1).
        const Vector3f z = -looks[face];
        const Vector3f x = Cross(ups[face], z);
        Matrix4x4f view;
        view.SetIdentity();
        const Vector3f axes[3] = {x, ups[face], z};
        for (int row = 0; row < 3; ++row)
        {
            view.Get(row, 0) = axes[row].x;
            view.Get(row, 1) = axes[row].y;
            view.Get(row, 2) = axes[row].z;
            // The translation is the light's position measured along each face axis and negated,
            // which puts the light at the view's origin.
            view.Get(row, 3) = -Dot(axes[row], position);
        }
        device.SetViewMatrix(view);
        Plane planes[6];
        MatrixToFrustumPlanes(Multiply(projection, view), planes);
        for (ShadowCasterData& caster : faceCasters)
            caster.visibleCascades = IntersectAABBPlanesMasked(*caster.worldAABB, planes, 0xF) ? 1u : 0u;
        // Bit 0 of the mask is reused as "visible in this face", hence index 0 for all six faces.
        RenderShadowCasters(0, faceCasters, parts, data);
    }
}

// One perspective view covers the whole cone. Drawing uses index 0, so a caster needs bit 0 in
// visibleCascades to appear.
void RenderSpotLight(const Light& light, RenderTexture& map, const ShadowTempArray<ShadowCasterData>& casters,
                     const ShadowTempArray<ShadowCasterPart>& parts, const ShadowCullData& data,
                     ShadowMapResult& out)
{
    RenderTexture::SetActive(&map);
    ClearShadowMap();
    Matrix4x4f view;
    // Light space looks along positive z and view space along negative z; the scale flips the axis
    // before the projection is applied.
    view.SetScale(Vector3f(1, 1, -1));
    view *= light.GetWorldToLocalMatrix();
    const float range = light.GetRange();
    Matrix4x4f projection;
    // The near plane scales with the range: range 10 gives planes at 0.4 and 10. The same two
    // numbers go to the shader below and have to stay in step with the projection.
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), 0.04f * range, range);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    SetShadowBuiltinVector("ardyn_LightShadowBias", Vector4f(light.GetShadowBias(), 0, 0, 0));
    // The scale and bias act before the divide by w, where the 0.5 offset is multiplied by w.
    // After the divide x becomes 0.5 * x/w + 0.5, so receivers must divide by w when they sample.
    out.worldToShadow[0] = Multiply(TextureScaleBias(), Multiply(projection, view));
    SetShadowProjectionParams(0.04f * range, range);
    RenderShadowCasters(0, casters, parts, data);
}

// The cascades share one map as tiles: side by side for two, two by two for four. Fitting, culling
// and drawing run in that order, because culling takes all the fitted cascades at once and drawing
// reads the casters' cascade bits.
void RenderDirectionalLight(const Light& light, RenderTexture& map, int cascadeCount, const float ratios[5],
                            const MinMaxAABB& casterBounds, const MinMaxAABB& receivers,
                            ShadowTempArray<ShadowCasterData>& casters, const ShadowTempArray<ShadowCasterPart>& parts,
                            const ShadowCullData& data, ShadowMapResult& out)
{
    RenderTexture::SetActive(&map);
    ClearShadowMap();
    const int columns = cascadeCount == 2 || cascadeCount == 4 ? 2 : 1;
    const int rows = cascadeCount == 4 ? 2 : 1;
    const int tileWidth = map.GetWidth() / columns;
    const int tileHeight = map.GetHeight() / rows;
    Vector3f right, up, forward;
    LightAxes(light, right, up, forward);
    // With no caster bounds the receivers stand in, so the fit never works from an empty box.
    const MinMaxAABB casterBox = casterBounds.IsEmpty() ? receivers : casterBounds;
    const MinMaxAABB depthBox = UnionMinMax(casterBox, receivers);

    ShadowCascadeInfo cascades[4];
    const int count = std::clamp(cascadeCount, 1, 4);
    for (int c = 0; c < count; ++c)
        FitShadowCascade(data, right, up, forward, casterBox, depthBox, receivers, ratios, c, tileWidth, tileHeight,
                         cascades[c]);
    // The columns are the light's world axes, which makes this the light-to-world rotation.
    Matrix4x4f rotation;
    rotation.SetIdentity();
    const Vector3f axes[3] = {right, up, forward};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            rotation.Get(row, column) = axes[column][row];
    CullDirectionalCasters(casters, cascades, count, rotation, forward, data);

    GfxDevice& device = GetGfxDevice();
    for (int c = 0; c < count; ++c)
    {
        const ShadowCascadeInfo& cascade = cascades[c];
        // The sphere is written even for a cascade that is skipped below. Without a fitted sphere
        // a squared radius of 1e18 around the origin takes in practically any point, so a distance
        // test against it passes.
        out.splitSpheres[c] = cascade.sphereRadius > 0.0f
                                  ? Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z,
                                             cascade.sphereRadius * cascade.sphereRadius)
                                  : Vector4f(0, 0, 0, 1e18f);
        if (!cascade.hasCasters)
        {
            out.worldToShadow[c].SetIdentity();
            continue;
        }
        device.SetViewMatrix(cascade.viewMatrix);
        device.SetProjectionMatrix(cascade.projectionMatrix);
        // Read after the projection is set, since it depends on it. In an orthographic projection
        // this element is the depth change per unit of view distance, so the product turns the
        // light's bias into the device's depth units.
        const float depthScale = device.GetDeviceProjectionMatrix().Get(2, 2);
        SetShadowBuiltinVector("ardyn_LightShadowBias", Vector4f(-light.GetShadowBias() * depthScale, 1, 0, 0));
        SetShadowProjectionParams(cascade.nearPlane, cascade.farPlane);
        const int column = c % columns;
        const int row = c / columns;
        // Shrinks the 0..1 shadow coordinates into the cascade's tile. With four cascades, c = 3
        // has column 1 and row 1, so both axes map to 0.5..1. The viewport below has to select the
        // same tile.
        Matrix4x4f tile;
        tile.SetIdentity();
        tile.Get(0, 0) = 1.0f / float(columns);
        tile.Get(1, 1) = 1.0f / float(rows);
        tile.Get(0, 3) = float(column) / float(columns);
        tile.Get(1, 3) = float(row) / float(rows);
        out.worldToShadow[c] = Multiply(tile, cascade.shadowMatrix);
        const int x = column * tileWidth;
        const int y = row * tileHeight;
        // A single map keeps a border of one texel at the cleared depth, so
        // that receivers outside the map read "not shadowed".
        if (count == 1)
            device.SetViewport(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
        else
            device.SetViewport(x, y, tileWidth, tileHeight);
        RenderShadowCasters(c, casters, parts, data);
    }
}

// Sort record of one caster part. keyHigh, the material, is compared before keyLow; caster and
// part are indices into the two arrays passed to RenderShadowCasters.
struct CasterDrawItem
{
    uint32_t keyLow;
    uint32_t keyHigh;
    int caster;
    int part;
};
} // namespace

// Finds the slice of the camera frustum the cascade covers, measures its extent across the light,
// takes the depth range from depthBox and builds an orthographic light view around both.
// hasCasters is set on the last line only, so the early returns leave a cascade that
// RenderDirectionalLight can skip. The slice is in view space for the sphere fit with a camera and
// in world space otherwise.
void FitShadowCascade(const ShadowCullData& data, const Vector3f& right, const Vector3f& up, const Vector3f& forward,
                      const MinMaxAABB& casterBox, const MinMaxAABB& depthBox, const MinMaxAABB& receivers,
                      const float ratios[5], int index, int tileWidth, int tileHeight, ShadowCascadeInfo& out)
{
    out = ShadowCascadeInfo();
    out.lightMatrix.SetIdentity();
    out.viewMatrix.SetIdentity();
    out.projectionMatrix.SetIdentity();
    out.shadowMatrix.SetIdentity();
    const int projection = MapShadowProjection();
    const bool stable = projection == 1;
    const float n = data.projectionNear;
    const float N = data.projectionFar;
    const float d = data.shadowDistance;
    Camera* camera = data.camera;

    Matrix4x4f cameraProjection;
    cameraProjection.SetIdentity();
    Matrix4x4f inverseProjection;
    inverseProjection.SetIdentity();
    float z = d;
    if (stable && camera != nullptr)
    {
        camera->BuildProjection(n, N, cameraProjection);
        InvertMatrix4x4Full(cameraProjection, inverseProjection);
        // The far corner gives a, the squared length of a corner ray per unit of depth. z is the
        // depth where that ray leaves a sphere centred at depth k * d with radius (1 - k) * d,
        // which touches distance d on the view axis. With k = 0.5 and a = 2 the root is 0.5 and z
        // = 0.5 * d, so the frustum's corners stay inside the sphere.
        const Vector3f corner = ProjectPointDividingByW(inverseProjection, Vector3f(1, 1, 1));
        const float a = SqrMagnitude(corner) / (N * N);
        const float k = GetShadowSphereOffsetFactor(*camera);
        if (a > 0.0f)
            z = d * (k + std::sqrt(std::max(k * k + a * (1.0f - k) * (1.0f - k) - a * k * k, 0.0f))) / a;
    }
    // f is the share of the frustum's depth that receives shadows. Swapped or equal planes give 0,
    // and the cascade is left unfitted.
    const float f = N > n ? (z - n) / (N - n) : 0.0f;
    if (f <= 1e-5f)
        return;

    Vector3f corners[8];
    if (stable && camera != nullptr)
        GetFrustumCorners(inverseProjection, corners);
    else
        GetFrustumCorners(data.clipToWorld, corners);
    // The split ratios cover the shadowed part only and are scaled to the whole frustum. With n =
    // 1, N = 1001, f = 0.1 and ratios 3/15 and 7/15, t0 is 0.02 and t1 about 0.0467, so the view
    // distances are 21 and about 47.7.
    const float t0 = f * ratios[index];
    const float t1 = f * ratios[index + 1];
    out.minViewDistance = n + (N - n) * t0;
    out.maxViewDistance = n + (N - n) * t1;
    Vector3f slice[8];
    GetFrustumSliceCorners(corners, t0, t1, slice);

    std::vector<Vector3f> clipped;
    if (projection == 0)
    {
        // Only the part of the slice that holds receivers needs map area. If none remains, a plain
        // invertible projection is stored and the cascade stays unfitted.
        ClipFrustumByBox(slice, receivers, clipped);
        if (clipped.empty())
        {
            out.projectionMatrix.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
            return;
        }
    }

    const Vector3f boxCentre = (casterBox.m_Min + casterBox.m_Max) * 0.5f;
    const float halfDiagonal = Magnitude(casterBox.m_Max - casterBox.m_Min) * 0.5f;
    // Light-space coordinates are measured from here. The origin is added back when the centre is
    // rebuilt, so its position does not change the resulting view.
    const Vector3f origin = boxCentre - forward * (1.2f * halfDiagonal);
    auto lightSpace = [&](const Vector3f& p) {
        const Vector3f offset = p - origin;
        return Vector3f(Dot(offset, right), Dot(offset, up), Dot(offset, forward));
    };

    Vector3f depthCorners[8];
    GetMinMaxCorners(depthBox, depthCorners);
    // Depth spans casters and receivers together, not just the slice, so a caster outside the
    // camera's view can still throw its shadow into it.
    float zMin = 1e30f, zMax = -1e30f;
    for (const Vector3f& corner : depthCorners)
    {
        const float depth = lightSpace(corner).z;
        zMin = std::min(zMin, depth);
        zMax = std::max(zMax, depth);
    }
    // A flat scene still needs a depth range the projection can invert.
    const float h = std::max((zMax - zMin) * 0.5f, 1e-3f);
    const float zc = (zMin + zMax) * 0.5f;

    float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
    auto grow = [&](const Vector3f& p) {
        const Vector3f l = lightSpace(p);
        xMin = std::min(xMin, l.x);
        xMax = std::max(xMax, l.x);
        yMin = std::min(yMin, l.y);
        yMax = std::max(yMax, l.y);
    };
    if (projection == 0)
        for (const Vector3f& p : clipped)
            grow(p);
    else if (stable && camera != nullptr)
    {
        // A sphere keeps its radius when the camera turns or moves, so the map's width and its
        // texel size stay constant. That constant size is what lets the snapping below keep shadow
        // edges still. The centre comes out in view space and needs the camera matrix; fabs covers
        // view depth being negative ahead of the camera.
        Vector3f centre;
        float radius = 0.0f;
        BoundingSphereOfSlice(slice, centre, radius);
        out.maxViewDistance = std::min(d, std::fabs(centre.z) + radius);
        const Vector3f world = camera->GetCameraToWorldMatrix().MultiplyPoint3(centre);
        out.sphereCenter = world;
        out.sphereRadius = radius;
        const Vector3f l = lightSpace(world);
        xMin = l.x - radius;
        xMax = l.x + radius;
        yMin = l.y - radius;
        yMax = l.y + radius;
    }
    else
        for (const Vector3f& p : slice)
            grow(p);
    // The minimum keeps the projection invertible and the texel size above zero, which the fmod
    // below divides by.
    const float width = std::max(xMax - xMin, 1e-4f);
    const float height = std::max(yMax - yMin, 1e-4f);

    Vector3f centre = origin + right * ((xMin + xMax) * 0.5f) + up * ((yMin + yMax) * 0.5f) + forward * zc;
    // Whole texels: a moving camera moves the map by texels, so the shadow
    // edges do not crawl.
    const double texelX = double(width) / double(std::max(tileWidth, 1));
    const double texelY = double(height) / double(std::max(tileHeight, 1));
    // Subtracting the remainder lands the centre on a texel multiple. A width of 40 over 1024
    // texels gives 0.0390625 per texel; a centre at 10.01 has remainder 0.01 and moves to 10.0,
    // which is 256 texels. The snap uses world axes, so it does not depend on the boxes.
    centre -= right * float(std::fmod(double(Dot(centre, right)), texelX));
    centre -= up * float(std::fmod(double(Dot(centre, up)), texelY));

    // The viewpoint sits 1.1 h before the middle of the depth range, which puts the range at 0.1 h
    // to 2.1 h, inside the planes 0.1 h and 2.2 h. With h = 50 the range is 5 to 105 and the
    // planes are 5 and 110.
    const Vector3f position = centre - forward * (1.1f * h);
    out.lightMatrix.SetIdentity();
    // The third column is -forward because a view looks along negative z. The bottom row keeps its
    // identity values, and the inverse of this matrix is the view.
    const Vector3f columns[4] = {right, up, -forward, position};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            out.lightMatrix.Get(row, column) = columns[column][row];
    InvertMatrix4x4Full(out.lightMatrix, out.viewMatrix);
    out.nearPlane = 0.1f * h;
    out.farPlane = 2.2f * h;
    out.projectionMatrix.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, out.nearPlane,
                                  out.farPlane);
    out.shadowMatrix = Multiply(TextureScaleBias(), Multiply(out.projectionMatrix, out.viewMatrix));
    out.hasCasters = true;
}

// Works in two passes: it builds one sortable record per visible part, then walks the sorted
// records and changes the material pass only where it has to. The caller sets the target, view and
// projection; world and view matrices are put back at the end, the projection is not touched.
void RenderShadowCasters(int index, const ShadowTempArray<ShadowCasterData>& casters,
                         const ShadowTempArray<ShadowCasterPart>& parts, const ShadowCullData& data)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();

    ShadowTempArray<CasterDrawItem> items;
    items.reserve(casters.size());
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterData& caster = casters[c];
        if ((caster.visibleCascades & (1u << index)) == 0)
            continue;
        // The refresh comes before the transform type and the bounds go into the sort key, so that
        // the key is not built from outdated values.
        BaseRenderer& renderer = *caster.node->renderer;
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            renderer.RefreshIfDirty();
        const Vector3f clip = ProjectPointDividingByW(data.worldToClip, caster.worldAABB->m_Center);
        // Depth is quantised to 14 bits, with everything behind 0 as 0 and beyond 1 as 0x3FFF. It
        // is taken in data.worldToClip and so is the same for each cascade.
        uint32_t depth = 0;
        if (clip.z > 1.0f)
            depth = 0x3FFF;
        else if (clip.z > 0.0f)
            depth = uint32_t(clip.z * 16383.0f);
        // Mesh key in the top 16 bits, transform type in the next 2, depth in the low 14, so equal
        // meshes become neighbours before depth counts. Mesh key 5, type 1 and z 0.5 give depth
        // 8191 and the key 0x00055FFF.
        const uint32_t low = (renderer.GetMeshSortKey() & 0xFFFFu) << 16 |
                             (uint32_t(renderer.GetTransformType()) & 3u) << 14 | depth;
        for (int p = caster.partsStart; p < caster.partsEnd; ++p)
        {
            Material* material = parts[size_t(p)].material;
            material->GetPropertySheet();
            items.push_back(CasterDrawItem{low, uint32_t(material->GetInstanceID()), int(c), p});
        }
    }
    std::sort(items.begin(), items.end(), [](const CasterDrawItem& a, const CasterDrawItem& b) {
        return a.keyHigh != b.keyHigh ? a.keyHigh < b.keyHigh : a.keyLow < b.keyLow;
    });

    RendererBatcher batcher;
    const ShadowCasterPart* current = nullptr;
    uint32_t currentProperties = 0;
    const ChannelBindings* channels = nullptr;
    for (const CasterDrawItem& item : items)
    {
        const ShadowCasterPart& part = parts[size_t(item.part)];
        BaseRenderer& renderer = *casters[size_t(item.caster)].node->renderer;
        // Custom properties belong to the renderer, so two renderers with the same material share
        // a pass only if their property hashes also match.
        const bool samePass = current != nullptr && current->material == part.material &&
                              current->shader == part.shader && current->subShaderIndex == part.subShaderIndex &&
                              currentProperties == renderer.GetCustomPropertiesHash();
        if (!samePass)
        {
            // Parts already queued belong to the previous pass and must be drawn before the
            // material state changes. The renderer's properties are applied ahead of the pass so
            // that the pass is set up with them.
            batcher.Flush();
            renderer.ApplyCustomPropertiesToMaterial();
            channels = part.material->SetShadowCasterPass(part.shader, part.subShaderIndex);
            current = &part;
            currentProperties = renderer.GetCustomPropertiesHash();
        }
        // A pass without channel bindings draws nothing; the following parts with the same pass
        // are skipped as well.
        if (channels != nullptr)
            batcher.Add(renderer, part.subMeshIndex, *channels, renderer.GetWorldMatrix(), renderer.GetTransformType());
    }
    batcher.Flush();
    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
}

// The checks that need no texture come first. The returned map belongs to the pool and is the
// caller's to release. The target, viewport, view and projection are restored on the way out,
// while the shadow keywords stay as set here.
RenderTexture* ShadowMapRender(const ShadowCullData& data, const CulledLight& culled, const MinMaxAABB& receivers,
                               ShadowMapResult& out)
{
    // Cleared before the first return, so a null result never leaves matrices from an earlier
    // light in out.
    for (Matrix4x4f& matrix : out.worldToShadow)
        for (int i = 0; i < 16; ++i)
            matrix[i] = 0.0f;
    if (receivers.IsEmpty() || culled.light == nullptr)
        return nullptr;
    const Light& light = *culled.light;
    QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? &quality->GetCurrent() : nullptr;
    // A light value of -1 defers to the quality level. Resolution 3 becomes a shift of 0, the full
    // size, and resolution 0 a shift of 3, an eighth of it.
    const int resolution = light.GetShadowResolution() != -1 ? light.GetShadowResolution()
                                                              : (level != nullptr ? level->shadowResolution : 0);
    const int type = light.GetType();
    const GpuCaps& caps = GetGpuCaps();
    GfxDevice& device = GetGfxDevice();

    int cascades = 1;
    float ratios[5] = {0, 1, 1, 1, 1};
    if (type == kLightKindDirectional)
    {
        const bool orthographic = data.camera != nullptr && data.camera->GetOrthographic();
        // The clamp protects the fixed arrays: four matrices and spheres, five split distances and
        // ratios.
        cascades = std::clamp(ShadowCascadeCount(device.GetRenderer(), orthographic,
                                                 level != nullptr ? level->shadowCascades : 1),
                              1, 4);
        ComputeCascadeSplits(data.nearClip, data.shadowDistance, cascades, out.splitDistances, ratios);
        // Unused entries keep growing by a tenth past the last split. With one cascade ending at
        // 100 they are 110, 121 and 133.1, so no unused range starts before the shadow distance.
        for (int i = cascades + 1; i < 5; ++i)
        {
            out.splitDistances[i] = out.splitDistances[i - 1] * 1.1f;
            ratios[i] = ratios[i - 1] * 1.1f;
        }
    }

    ShadowMapSizeRequest request;
    // The numbering is the one SetShadowKeywords takes as well, and request.lightType is passed to
    // it further down.
    request.lightType = type == kLightKindSpot ? 0 : type == kLightKindPoint ? 2 : type == kLightKindDirectional ? 1 : 3;
    request.resolutionShift = 3 - resolution;
    request.pixelWidth = data.pixelWidth;
    request.pixelHeight = data.pixelHeight;
    request.lightRect = culled.screenRect;
    request.cascades = cascades;
    request.videoMemoryMB = caps.videoMemoryMB;
    request.usedTextureBytes = device.GetFrameStats().TextureBytes() + RenderTexture::GetTotalMemory();
    request.maxTextureSize = caps.maxTextureSize;
    request.maxCubeMapSize = caps.maxCubeMapSize;
    int width = 0, height = 0;
    if (!ComputeShadowMapSize(request, width, height))
        return nullptr;
    if (type == kLightKindDirectional && cascades == 4)
        height = width;

    int format = kRTFormatDepth;
    unsigned flags = 0;
    // Point lights store distances as colour in a cube, so they need cube rendering and have no
    // flat fallback. Other lights use the native shadow format where allowed, or a depth texture.
    if (type == kLightKindPoint)
    {
        if (!caps.hasRenderToCubemap)
            return nullptr;
        format = kRTFormatARGB32;
        flags = TemporaryRenderTexturePool::kCubemap;
    }
    else if (caps.hasNativeShadowMap && !(type == kLightKindSpot && caps.flagH))
        format = kRTFormatShadowMap;

    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* map = pool != nullptr ? pool->GetTemporary(width, height, 1, format, flags,
                                                              TemporaryRenderTexturePool::kReadWriteLinear, 1)
                                         : nullptr;
    if (map == nullptr)
        return nullptr;
    // From here on, an early return has to give the map back to the pool first.
    if (!map->IsCreated() && !map->Create())
    {
        pool->ReleaseTemporary(map);
        return nullptr;
    }
    // Set once the texture exists, so that its sampler state follows.
    const bool bilinear = format == kRTFormatShadowMap && (caps.flagG || light.GetShadowType() == 2);
    map->SetFilterMode(bilinear ? kTexFilterBilinear : kTexFilterNearest);

    ShadowCasterNodes nodes;
    CullShadowCasters(light, data, data.occlusionCulling, nodes);
    MinMaxAABB casterBounds;
    ShadowTempArray<ShadowCasterData> casters;
    ShadowTempArray<ShadowCasterPart> parts;
    CollectShadowCasters(light, data, nodes, casterBounds, casters, parts);
    if (Scene* scene = GetScenePtr())
    {
        // Only scene nodes have visibility to report.
        ShadowTempArray<int> statics, dynamics;
        for (const ShadowCasterNode& node : nodes)
            if (node.group == kCullGroupStatic || node.group == kCullGroupDynamic)
                (node.group == kCullGroupStatic ? statics : dynamics).push_back(node.index);
        scene->NotifyVisible(statics.data(), int(statics.size()), dynamics.data(), int(dynamics.size()));
    }
    if (casters.empty())
    {
        pool->ReleaseTemporary(map);
        return nullptr;
    }

    // The casters' passes pick their variant by the light's shadow keywords:
    // a point light's casters write their distances into its cube
    // ("SHADOWS_CUBE"), whichever loop asks for the map.
    const bool soft = light.GetShadowType() == 2 && SoftShadowsAvailable();
    SetShadowKeywords(request.lightType, soft ? 2 : 1, false, soft);
    // Saved before the light paths change them. Afterwards the viewport is restored after the
    // target, so that switching targets cannot override it.
    RenderTexture* previous = RenderTexture::GetActive();
    int viewport[4];
    device.GetViewport(viewport);
    SavedDeviceMatrices saved;
    SaveViewProjection(saved);
    switch (type)
    {
    case kLightKindPoint:
        RenderPointLightFaces(light, *map, casters, parts, data);
        break;
    case kLightKindSpot:
        RenderSpotLight(light, *map, casters, parts, data, out);
        break;
    default:
        RenderDirectionalLight(light, *map, cascades, ratios, casterBounds, receivers, casters, parts, data, out);
        break;
    }
    RestoreViewProjection(saved);
    RenderTexture::SetActive(previous);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return map;
}
