/*
 * Draws the grass and detail meshes of one terrain around a camera. The constructor makes one
 * material per render mode, and the same mode index then selects the shader name, the material and
 * the patch cache. Render works relative to the terrain corner: it picks a square of patches, has
 * GetPatchMesh fetch or build their meshes, marks the visible entries and queues those. The frame
 * counter ties the steps together: Render raises it first, GetPatchMesh stamps it on the entries
 * it returns, and entries with an older stamp are destroyed last.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"

namespace
{
struct DetailProperties
{
    FastPropertyName cutoff{"_Cutoff"};
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName maxDistanceSqr{"_maxDistanceSqr"};
    FastPropertyName cameraPosition{"_CameraPosition"};
    FastPropertyName waveAndDistance{"_WaveAndDistance"};
    FastPropertyName wavingTint{"_WavingTint"};
    FastPropertyName cameraRight{"_CameraRight"};
    FastPropertyName cameraUp{"_CameraUp"};
};

// Built on the first call rather than during static initialisation, then shared by all renderers.
const DetailProperties& Properties()
{
    static const DetailProperties properties;
    return properties;
}

// The order matters: Render skips index 0 when its shader is unsupported and gives index 1 no wave
// amount.
const char* const kShaderNames[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};

// The patches [first, last] along one axis within distance of the camera at
// offset from the terrain corner, clamped to the terrain. Worked out in
// double and clamped before the conversion to int: a far camera or a huge
// distance lies outside int, and a NaN distance or position, or a terrain
// of no size along the axis, covers no patch at all (an empty range).
void PatchRange(int patchCount, float offset, float terrainSize, float distance, int& first, int& last)
{
    // An empty range, first above last, is the default, so an early return makes the caller's
    // loops run zero times.
    first = 0;
    last = -1;
    // Written as a negated comparison so that a NaN size is refused too.
    if (!(terrainSize > 0.0f) || !std::isfinite(terrainSize))
        return;
    const double P = double(patchCount);
    // With 16 patches over a size of 160, an offset of 100 and a distance of 25, centre is 10 and
    // reach is ceil(2.5) + 1 = 4, giving patches 6 to 14. The extra one makes up for the rounding
    // of the centre.
    const double centre = std::floor(P * double(offset) / double(terrainSize) + 0.5);
    const double reach = std::ceil(double(distance) * P / double(terrainSize)) + 1.0;
    const double low = centre - reach, high = centre + reach;
    if (std::isnan(low) || std::isnan(high))
        return;
    // The clamp needs at least one patch, which Render ensures by returning on a count of zero. A
    // camera far outside gets the nearest edge patch, not an empty range; the distance test on the
    // mesh bounds then rejects it.
    first = int(std::clamp(low, 0.0, P - 1.0));
    last = int(std::clamp(high, 0.0, P - 1.0));
}

void AddVector(RendererPropertyBlock& block, const FastPropertyName& name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    block.AddVector(name.index, values);
}
} // namespace

// The lightmap index is cut to 8 bits, so -1 is stored as 255.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex(uint8_t(lightmapIndex)), m_Position(position)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    bool missing = false;
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        // A mode whose shader is not found falls back to Diffuse, and the error is logged once
        // after the loop however many are missing.
        Shader* shader = mapper != nullptr ? mapper->FindShader(kShaderNames[mode]) : nullptr;
        if (shader == nullptr)
        {
            missing = true;
            shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
        }
        m_Materials[mode] = Material::CreateMaterial(shader, 13);
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(Properties().cutoff, 0.375f);
    }
    if (missing)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    Cleanup();
}

// Deletes the meshes the entry owns but leaves its flags alone. The caller must then erase the
// entry or clear generated, or GetPatchMesh would return it as built with no meshes.
void DetailRenderer::DestroyEntry(CacheEntry& entry)
{
    for (Mesh* mesh : entry.meshes)
        DeleteObject(mesh);
    entry.meshes.clear();
}

// Deletes the materials and the cached meshes. The map entries stay, marked as not generated, so
// GetPatchMesh can fill them again; the materials are created only in the constructor and stay
// null from here on. Calling it twice is harmless, since the pointers and mesh lists are cleared.
void DetailRenderer::Cleanup()
{
    for (Material*& material : m_Materials)
    {
        if (material != nullptr)
            DeleteObject(material);
        material = nullptr;
    }
    for (PatchMeshCache& cache : m_Caches)
        for (auto& [key, entry] : cache)
        {
            DestroyEntry(entry);
            entry.generated = false;
        }
}

// Drops the cached entries but keeps the materials, so the next Render builds the patches in range
// afresh.
void DetailRenderer::ReloadAllDetails()
{
    for (PatchMeshCache& cache : m_Caches)
    {
        for (auto& [key, entry] : cache)
            DestroyEntry(entry);
        cache.clear();
    }
}

// Returns the entry of one patch in one mode, building it on first use. Density and lightmapIndex
// count only while building: a cached entry keeps its meshes until it is dropped. Building also
// reads m_TerrainSize, which Render must have set. The reference stays valid while other entries
// are added, as std::map does not move its nodes.
DetailRenderer::CacheEntry& DetailRenderer::GetPatchMesh(int x, int z, int lightmapIndex, int mode, float density)
{
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    const int patchCount = data != nullptr ? data->GetDetailDatabase().GetPatchCount() : 0;
    // The key numbers patches row by row: with 16 patches a side, x 3 and z 2 give 35.
    CacheEntry& entry = m_Caches[mode][x + z * patchCount];
    if (!entry.generated && data != nullptr)
    {
        data->GetDetailDatabase().BuildPatchMeshes(x, z, m_TerrainSize, lightmapIndex, mode, density, entry.meshes);
        // An empty result is remembered as well, so a patch without meshes in this mode is not
        // rebuilt each frame.
        entry.empty = entry.meshes.empty();
        entry.x = x;
        entry.z = z;
        entry.generated = true;
    }
    entry.lastUsedFrame = m_Frame;
    return entry;
}

void DetailRenderer::Render(Camera& camera, float D, int layer, float density)
{
    // Reset before the early returns, so a render that draws nothing reports zero.
    m_QueuedCount = 0;
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    if (data == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    density = std::clamp(density, 0.0f, 1.0f);
    if (IsGameRunning())
        m_WavePhase += GetTimeManager().GetDeltaTime() * details.GetWavingGrassStrength() * 0.05f;
    // Raised before any GetPatchMesh call, so that entries fetched below carry a newer stamp than
    // those left over.
    ++m_Frame;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int P = details.GetPatchCount();
    if (P == 0)
        return;
    details.UpdateDetailPrototypesIfDirty();
    const DetailProperties& names = Properties();
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(names.mainTex))
            material->SetTexture(names.mainTex, details.GetDetailAtlas());

    Transform* transform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    const Vector3f c = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // The camera relative to the terrain corner, the space in which the patch grid and the mesh
    // bounds are expressed.
    const Vector3f r = c - m_Position;
    int x0, x1, z0, z1;
    PatchRange(P, r.x, m_TerrainSize.x, D, x0, x1);
    PatchRange(P, r.z, m_TerrainSize.z, D, z0, z1);
    Plane planes[6];
    MatrixToFrustumPlanes(camera.GetWorldToClipMatrix(), planes);
    const bool billboards = m_Materials[0] != nullptr && m_Materials[0]->GetShader() != nullptr &&
                            m_Materials[0]->GetShader()->IsSupported();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            if (details.IsPatchEmpty(x, z))
                continue;
            // Without billboards mode 0 is not fetched, so its cached entries age out at the end
            // of this frame.
            for (int mode = billboards ? 0 : 1; mode < kModeCount; ++mode)
            {
                // Fetched before any visibility test: a patch in range but behind the camera keeps
                // its meshes and need not be rebuilt when the camera turns.
                CacheEntry& entry = GetPatchMesh(x, z, m_LightmapIndex, mode, density);
                entry.visible = false;
                if (entry.empty)
                    continue;
                // Visible when any of its meshes is.
                for (Mesh* mesh : entry.meshes)
                {
                    const AABB& bounds = mesh->GetBounds();
                    // The distance test is done in terrain space, while the frustum planes are in
                    // world space, so the bounds are moved by the terrain position for the second
                    // test.
                    if (SqrDistancePointAABB(r, bounds) <= D * D &&
                        IntersectAABBFrustum(AABB(bounds.m_Center + m_Position, bounds.m_Extent), planes))
                        entry.visible = true;
                }
            }
        }

    Vector3f up(0, 0, 0), right(0, 0, 0);
    if (transform != nullptr)
    {
        // World up is taken into camera space, stripped of its depth part and taken back, which
        // leaves the up direction within the view plane. An unrotated camera gives up (0, 1, 0)
        // and right (1, 0, 0). Looking straight up or down nothing is left, and both vectors
        // become zero.
        Vector3f u0 = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        u0.z = 0;
        up = NormalizeOrZero(transform->TransformDirection(u0));
        const Vector3f forward = transform->TransformDirection(Vector3f(0, 0, -1));
        right = NormalizeOrZero(Cross(forward, up));
    }
    const ColorRGBAf& tint = details.GetWavingGrassTint();
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        // One block per mode, copied into each renderer queued for it.
        RendererPropertyBlock block;
        block.AddFloat(names.maxDistanceSqr.index, D * D);
        AddVector(block, names.cameraPosition, r.x, r.y, r.z, 1.0f / (D * D));
        AddVector(block, names.waveAndDistance, m_WavePhase, details.GetWavingGrassSpeed() * 0.4f,
                  mode == 1 ? 0.0f : details.GetWavingGrassAmount() * 6.0f, D * D);
        block.AddColor(names.wavingTint.index, Vector4f(tint.r, tint.g, tint.b, tint.a));
        AddVector(block, names.cameraRight, right.x, right.y, right.z, 0);
        AddVector(block, names.cameraUp, up.x, up.y, up.z, 0);
        for (auto& [key, entry] : m_Caches[mode])
        {
            // Entries not fetched this frame go below; their meshes are
            // not queued.
            if (!entry.visible || entry.lastUsedFrame < m_Frame)
                continue;
            for (Mesh* mesh : entry.meshes)
            {
                MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
                    matrix, mesh, m_Materials[mode] != nullptr ? m_Materials[mode]->GetInstanceID() : 0, layer, false,
                    true, 0, &camera);
                if (renderer == nullptr)
                    continue;
                renderer->GetOrCreateCustomProperties() = block;
                // The hash is computed after the copy because it has to cover the properties just
                // assigned.
                renderer->ComputePropertyBlockHash();
                // The stored index is unsigned, so the value for no lightmap is turned back into
                // -1 here.
                renderer->SetLightmapIndexSigned(m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex);
                ++m_QueuedCount;
            }
        }
    }
    for (PatchMeshCache& cache : m_Caches)
        for (auto it = cache.begin(); it != cache.end();)
        {
            if (it->second.lastUsedFrame < m_Frame)
            {
                // The map holds plain pointers, so the meshes must be deleted before the entry is
                // erased.
                DestroyEntry(it->second);
                it = cache.erase(it);
            }
            else
                ++it;
        }
}
