/*
 * Draws a terrain's trees as meshes near the camera and as billboards farther out, with a
 * cross-fade band between. The constructor or ReloadTrees builds the partition and the mesh
 * renderers, which last across frames. Render then sets the distances, lets CullTrees sort groups
 * and single trees into mesh and billboard lists, queues the billboards and writes this frame's
 * properties into the mesh renderers. CollectTreeRenderers hands out the mesh trees chosen by the
 * last Render, so it must run after it. Instance indices link the database, the renderer ranges
 * and the mesh list, so these must be rebuilt together.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/PerlinNoise.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/WindZones.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Runtime/Terrain/TreePartition.h"

namespace
{
const int kLeafThreshold = 500;
const int kRendererPoolBlockSize = 8192;

struct TreeProperties
{
    FastPropertyName bend{"_TerrainEngineBendTree"};
    FastPropertyName color{"_Color"};
    FastPropertyName cutoff{"_Cutoff"};
    FastPropertyName scale{"_Scale"};
    FastPropertyName squashNormal{"_SquashPlaneNormal"};
    FastPropertyName squashAmount{"_SquashAmount"};
    FastPropertyName wind{"_Wind"};
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName cameraRight{"_TreeBillboardCameraRight"};
    FastPropertyName cameraUp{"_TreeBillboardCameraUp"};
    FastPropertyName cameraFront{"_TreeBillboardCameraFront"};
    FastPropertyName cameraPos{"_TreeBillboardCameraPos"};
    FastPropertyName distances{"_TreeBillboardDistances"};
    FastPropertyName lightDirections[4] = {FastPropertyName("_TerrainTreeLightDirections0"),
                                           FastPropertyName("_TerrainTreeLightDirections1"),
                                           FastPropertyName("_TerrainTreeLightDirections2"),
                                           FastPropertyName("_TerrainTreeLightDirections3")};
    FastPropertyName lightColors[4] = {FastPropertyName("_TerrainTreeLightColors0"),
                                       FastPropertyName("_TerrainTreeLightColors1"),
                                       FastPropertyName("_TerrainTreeLightColors2"),
                                       FastPropertyName("_TerrainTreeLightColors3")};
};

// The names are built on the first call rather than during static initialization, and are then
// shared by every tree renderer.
const TreeProperties& Properties()
{
    static const TreeProperties properties;
    return properties;
}

void AddVector(RendererPropertyBlock& block, const FastPropertyName& name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    block.AddVector(name.index, values);
}

// Falls back to the Diffuse shader after logging the error. Without a script mapper the result is
// null.
Shader* FindBillboardShader()
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader != nullptr)
        return shader;
    ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                "in Graphics settings.");
    return mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
}
} // namespace

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex)
    : m_LightmapIndex(lightmapIndex), m_RendererPool(kRendererPoolBlockSize, kMemTerrain)
{
    bool anyMaterial = false;
    for (const TreeDatabase::Prototype& prototype : database.GetPrototypes())
        anyMaterial = anyMaterial || !prototype.materials.empty();
    // Returning before m_Database is assigned turns ReloadTrees and Render into no-ops for a
    // database whose prototypes have no materials.
    if (!anyMaterial)
        return;
    m_Database = &database;
    if (TerrainData* data = database.GetOwner())
        m_TerrainSize = data->GetHeightmap().GetSize();
    m_TerrainPosition = terrainPosition;
    m_ImposterTexture = ARDYN_NEW(ImposterRenderTexture, kMemTerrain)(database);
    m_BillboardMaterial = Material::CreateMaterial(FindBillboardShader(), 13);
    if (m_BillboardMaterial != nullptr && m_BillboardMaterial->HasProperty(Properties().mainTex))
        m_BillboardMaterial->SetTexture(Properties().mainTex, m_ImposterTexture->GetTexture());
    // The imposter texture and billboard material already exist at this point, so a later
    // ReloadTrees can add the first trees without creating them.
    if (database.GetInstances().empty() || database.GetPrototypes().empty())
        return;
    m_RootNode = TreePartitionNode::Build(database, m_TerrainPosition, m_TerrainSize, kLeafThreshold);
    for (int k = 0; k < int(database.GetInstances().size()); ++k)
        CreateTreeRenderers(k);
}

TreeRenderer::~TreeRenderer()
{
    if (m_BillboardMesh != nullptr)
        DeleteObject(m_BillboardMesh);
    if (m_BillboardMaterial != nullptr)
        DeleteObject(m_BillboardMaterial);
    DestroyTreeRenderers();
    if (m_ImposterTexture != nullptr)
        ARDYN_DELETE(m_ImposterTexture, kMemTerrain);
    if (m_RootNode != nullptr)
        ARDYN_DELETE(m_RootNode, kMemTerrain);
}

Vector3f TreeRenderer::WorldPosition(int instance) const
{
    return TreeWorldPosition(*m_Database, instance, m_TerrainPosition, m_TerrainSize);
}

void TreeRenderer::ReloadTrees()
{
    if (m_Database == nullptr)
        return;
    if (m_RootNode != nullptr)
        ARDYN_DELETE(m_RootNode, kMemTerrain);
    m_RootNode = TreePartitionNode::Build(*m_Database, m_TerrainPosition, m_TerrainSize, kLeafThreshold);
    // These nodes went away with the old root. Render reads last frame's list before refilling it,
    // so a leftover pointer would be followed.
    m_BillboardNodes.clear();
    DestroyTreeRenderers();
    // Old indices could lie past the end of the rebuilt m_InstanceRenderers, which
    // CollectTreeRenderers indexes without a range check.
    m_MeshTrees.clear();
    for (int k = 0; k < int(m_Database->GetInstances().size()); ++k)
        CreateTreeRenderers(k);
}

// Must be called for k = 0, 1, 2 and so on after the lists are cleared, because the slot appended
// here is later found as m_InstanceRenderers[k]. The slot comes before any early return, so a tree
// without a mesh or with a bad prototype index keeps (-1, 0) and the trees after it stay aligned.
void TreeRenderer::CreateTreeRenderers(int k)
{
    m_InstanceRenderers.emplace_back(-1, 0);
    const TreeInstance& tree = m_Database->GetInstances()[size_t(k)];
    const auto& prototypes = m_Database->GetPrototypes();
    if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        return;
    const TreeDatabase::Prototype& prototype = prototypes[size_t(tree.index)];
    Mesh* mesh = ResolveTerrainReference(prototype.mesh);
    if (mesh == nullptr)
        return;
    const Vector3f W = WorldPosition(k);
    const AABB& meshBounds = mesh->GetBounds();
    const Vector3f& c = meshBounds.m_Center;
    const Vector3f& e = meshBounds.m_Extent;
    const float ws = tree.widthScale, hs = tree.heightScale;
    // Height scaling keeps the bottom of the box in place: with c.y 5, e.y 5 and hs 1.5 the centre
    // becomes 5 + 7.5 - 5 = 7.5 and the extent 7.5, so the box spans 0 to 15 instead of 0 to 10.
    const AABB local(Vector3f(c.x, c.y + e.y * hs - e.y, c.z), Vector3f(ws * e.x, hs * e.y, ws * e.z));
    const int count = std::min(int(prototype.materials.size()), mesh->GetSubMeshCount());
    m_InstanceRenderers.back() = {int(m_RendererEntries.size()), count};
    if (count < 1)
        return;
    // The matrix only translates. The width and height scales are passed as the _Scale property in
    // UpdateMeshTree.
    Matrix4x4f matrix;
    matrix.SetTRS(W, Quaternionf::identity(), Vector3f(1, 1, 1));
    for (int j = 0; j < count; ++j)
    {
        void* storage = m_RendererPool.Allocate(sizeof(TreeMeshIntermediateRenderer), 4);
        std::memset(storage, 0, sizeof(TreeMeshIntermediateRenderer));
        TreeMeshIntermediateRenderer* renderer = TreeMeshIntermediateRenderer::Construct(storage);
        Material* material = prototype.materials[size_t(j)];
        renderer->Initialize(matrix, mesh, local, material != nullptr ? material->GetInstanceID() : 0, 0, false, false,
                             j);
        SceneNode entry;
        entry.renderer = renderer;
        entry.layer = 0;
        // Entries and bounds grow in step, so one index from the instance's range reads both.
        m_RendererEntries.push_back(entry);
        m_RendererBounds.push_back(renderer->GetWorldAABB());
    }
}

void TreeRenderer::DestroyTreeRenderers()
{
    // The destructors must run while their storage is still valid, so this loop comes before the
    // pool reset.
    for (SceneNode& entry : m_RendererEntries)
        static_cast<TreeMeshIntermediateRenderer*>(entry.renderer)->Release();
    m_RendererPool.Reset(false);
    m_RendererEntries.clear();
    m_RendererBounds.clear();
    m_InstanceRenderers.clear();
}

// Keeps billboard + crossFade within the tree distance: b 50, t 52 and f 5 give 50, 52 and 2.
// Without imposter support the tree distance itself becomes b, so trees beyond it are not replaced
// by billboards.
TreeRenderer::Distances TreeRenderer::ComputeDistances(bool supported, float b, float t, float f)
{
    if (!supported)
        return Distances{b, b, 0};
    const float billboard = std::min(b, t);
    return Distances{billboard, t, f < 0 ? 0 : std::min(f, t - billboard)};
}

// Returns 1 up to the billboard distance and 0 from the end of the band, with a smooth ease
// between. For billboard 50 and crossFade 5, a tree at 51.25 gives u = 3.75 / 5 = 0.75 and a fade
// of about 0.84. A band of zero length returns early, which avoids dividing by zero.
float TreeRenderer::ComputeFade(const Distances& d, float squaredDistance)
{
    if (std::fabs(d.crossFade) < 0.000001f)
        return 1;
    const float u =
        std::clamp(((d.billboard + d.crossFade) - std::sqrt(squaredDistance)) / d.crossFade, 0.0f, 1.0f);
    return 3 * u * u - 2 * u * u * u;
}

// Combines a lean along the wind with a noise-driven wobble. Both angles are scaled by fade x
// bendFactor, so a tree at the end of the cross-fade has no rotation left.
Matrix4x4f TreeRenderer::ComputeBendMatrix(const Vector3f& W, float fade, float bendFactor, const Vector4f& w,
                                           float time)
{
    const float s = fade * bendFactor;
    float L = std::sqrt(w.x * w.x + w.z * w.z);
    Vector3f axis(0, 1, 0);
    // The axis is horizontal and at right angles to the wind, which tips the treetop downwind:
    // wind along +x gives the axis (0, 0, -1). In near calm L is set to 0, so the lean angle is 0
    // and the default axis has no effect.
    if (L > 0.00001f)
        axis = Vector3f(w.z / L, 0, -w.x / L);
    else
        L = 0;
    // Sampling by world position lets trees in different places wobble differently, and the time
    // term moves the sample point to animate them.
    const float noiseX = PerlinNoise2D(0.22f * W.x - 4.7f * time, 9.005f * W.x);
    const float noiseZ = PerlinNoise2D(0.22f * W.z - 4.3f * time, 9.005f * W.z);
    const Vector3f wobbleDegrees(0.7f * (noiseX + 0.69f) / 1.483f * s * w.w, 0,
                                 0.5f * (noiseZ + 0.69f) / 1.483f * s * w.w);
    Quaternionf wobble;
    EulerToQuaternion(wobbleDegrees * 0.017453292f, wobble);
    // A quaternion takes half the rotation angle: s 1 and L 1 lean the tree by 7 degrees, so half
    // is 3.5 degrees, in radians.
    const float half = 7.0f * 0.017453292f * s * L * 0.5f;
    const Quaternionf bend(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
    Matrix4x4f matrix;
    matrix.SetTRS(Vector3f(0, 0, 0), bend * wobble, Vector3f(1, 1, 1));
    return matrix;
}

// Intensity is applied before the colour space conversion, so a channel of 0.5 at intensity 2 is
// converted as 1.0. Alpha is scaled but not converted.
Vector4f TreeRenderer::LightColor(const Vector4f& color, float intensity, bool linear)
{
    Vector4f c(color.x * intensity, color.y * intensity, color.z * intensity, color.w * intensity);
    if (linear)
    {
        c.x = GammaToLinearSpace(c.x);
        c.y = GammaToLinearSpace(c.y);
        c.z = GammaToLinearSpace(c.z);
    }
    return c;
}

// Publishes the first four lights as global properties and ignores the rest. The list must hold no
// null pointers. A light without a transform is taken to face +z.
void TreeRenderer::SetTreeLights(const std::vector<Light*>& lights)
{
    Quorvane::PropertySheet* sheet = Quorvane::GetGlobalProperties();
    if (sheet == nullptr)
        return;
    const TreeProperties& names = Properties();
    const bool linear = GetActiveColorSpace() == 1;
    const size_t count = std::min<size_t>(4, lights.size());
    for (size_t i = 0; i < count; ++i)
    {
        Light& light = *lights[i];
        Transform* transform = light.GetGameObject() != nullptr ? light.GetGameObject()->GetTransform() : nullptr;
        const Vector3f forward = transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1))
                                                      : Vector3f(0, 0, 1);
        // The negated forward axis points back toward the light.
        sheet->SetVector(names.lightDirections[i], Vector4f(-forward.x, -forward.y, -forward.z, 0));
        const ColorRGBAf& color = light.GetColor();
        sheet->SetVector(names.lightColors[i],
                         LightColor(Vector4f(color.r, color.g, color.b, color.a), light.GetIntensity(), linear));
    }
    // Slots beyond the current lights are switched off by a black colour alone; their directions
    // keep the earlier values.
    for (size_t i = count; i < 4; ++i)
        sheet->SetVector(names.lightColors[i], Vector4f(0, 0, 0, 0));
}

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance,
                          float treeDistance, float crossFadeLength, int layer)
{
    if (m_RootNode == nullptr || m_Database == nullptr)
        return;
    m_Layer = layer;
    m_Camera = &camera;
    const bool supported = RenderTexture::IsEnabled();
    // A change in render texture support replaces the whole imposter object, after which the
    // material has to be given the new object's texture.
    if (supported != m_ImposterTexture->IsSupported())
    {
        ARDYN_DELETE(m_ImposterTexture, kMemTerrain);
        m_ImposterTexture = ARDYN_NEW(ImposterRenderTexture, kMemTerrain)(*m_Database);
        if (m_BillboardMaterial != nullptr)
            m_BillboardMaterial->SetTexture(Properties().mainTex, m_ImposterTexture->GetTexture());
    }
    m_Distances = ComputeDistances(supported, billboardDistance, treeDistance, crossFadeLength);
    // Squared limits are compared with squared distances, which saves a root per tree. When the
    // distances collapse to one value, say 50, both limits are 2500, so no tree falls between them
    // and none becomes a billboard.
    m_SqrTreeDistance = m_Distances.tree * m_Distances.tree;
    m_CrossFadeLength = m_Distances.crossFade;
    m_SqrCrossFadeEnd = (m_Distances.billboard + m_Distances.crossFade) * (m_Distances.billboard + m_Distances.crossFade);

    Transform* cameraTransform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    const Vector3f P = cameraTransform != nullptr ? cameraTransform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f V =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Plane planes[6];
    MatrixToFrustumPlanes(camera.GetWorldToClipMatrix(), planes);

    // A copy is needed because m_BillboardNodes is refilled during culling. Last frame's nodes
    // drop to -1, CullTrees raises the ones it uses again to 1, and those still at -1 afterwards
    // lose their meshes and return to 0.
    std::vector<TreePartitionNode*> previous = m_BillboardNodes;
    for (TreePartitionNode* node : previous)
        if (node->billboardState == 1)
            node->billboardState = -1;
    m_BillboardNodes.clear();
    m_MeshTrees.clear();
    m_IndividualBillboards.clear();
    auto& instances = m_Database->GetInstances();
    for (int k = 0; k < int(instances.size()); ++k)
    {
        const Vector3f W = WorldPosition(k);
        // Squared and horizontal only: a tree 30 away in x and 40 in z stores 2500 at any height.
        // CullTrees, the billboard sort and UpdateMeshTree read this value, so it must be set
        // before them.
        instances[size_t(k)].temporaryDistance = (W.x - P.x) * (W.x - P.x) + (W.z - P.z) * (W.z - P.z);
    }
    CullTrees(m_RootNode, planes, P);
    for (TreePartitionNode* node : previous)
        if (node->billboardState == -1)
        {
            for (Mesh* mesh : node->billboardMeshes)
                DeleteObject(mesh);
            node->billboardMeshes.clear();
            node->billboardState = 0;
        }
    // Farthest first, so nearer trees come later in the mesh's index order. The stable sort keeps
    // equal distances in culling order.
    std::stable_sort(m_IndividualBillboards.begin(), m_IndividualBillboards.end(), [&](int a, int b) {
        return instances[size_t(a)].temporaryDistance > instances[size_t(b)].temporaryDistance;
    });

    SetTreeLights(lights);
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyAmbient();
    // The strips and the imposter camera must be current before SetBillboardCameraProperties reads
    // that camera's axes and the billboard factors.
    if (supported)
        m_ImposterTexture->UpdateImposters(camera);
    SetBillboardCameraProperties(camera);
    for (TreePartitionNode* node : m_BillboardNodes)
        for (Mesh* mesh : node->billboardMeshes)
            DrawBillboardMesh(*mesh);
    if (supported && !m_IndividualBillboards.empty())
    {
        if (m_BillboardMesh == nullptr)
        {
            m_BillboardMesh = static_cast<Mesh*>(
                Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            if (m_BillboardMesh != nullptr)
            {
                m_BillboardMesh->Reset();
                m_BillboardMesh->SetHideFlags(4);
                m_BillboardMesh->MarkDynamic();
            }
        }
        // Because the list runs farthest first, its tail holds the nearest trees: of 20000, the
        // first 3616 are dropped and 16384 are kept.
        if (m_BillboardMesh != nullptr)
        {
            // More trees than one mesh's indices reach are left out.
            std::vector<int> drawn(m_IndividualBillboards.end() -
                                       std::min<size_t>(m_IndividualBillboards.size(), kMaxBillboardTrees),
                                   m_IndividualBillboards.end());
            BuildBillboardMesh(*m_BillboardMesh, *m_Database, drawn, m_ImposterTexture->GetAreas(), m_TerrainPosition,
                               m_TerrainSize, true);
            DrawBillboardMesh(*m_BillboardMesh);
        }
    }
    float pitchFactor = 0, squash = 1;
    if (supported)
        m_ImposterTexture->GetBillboardParams(pitchFactor, squash);
    const float time = float(GetTimeManager().GetTimeSinceLevelLoad());
    // This comes after the billboards are queued, because UpdateMeshTree clears and refills the
    // m_PropertyBlock that their draws take their properties from.
    for (int k : m_MeshTrees)
        UpdateMeshTree(k, V, squash, time);
}

void TreeRenderer::CullTrees(TreePartitionNode* node, const Plane* planes, const Vector3f& P)
{
    if (node == nullptr)
        return;
    const Vector3f& c = node->bounds.m_Center;
    const Vector3f& e = node->bounds.m_Extent;
    // The horizontal gap between camera and box, 0 when the camera is above or below it: centre
    // 100, extent 20 and camera 50 give 50 - 20 = 30. Height is ignored, as in temporaryDistance.
    const float dx = std::max(0.0f, std::fabs(P.x - c.x) - e.x);
    const float dz = std::max(0.0f, std::fabs(P.z - c.z) - e.z);
    const float d2 = dx * dx + dz * dz;
    if (d2 > m_SqrTreeDistance)
        return;
    if (!IntersectAABBFrustum(node->bounds, planes))
    {
        m_MeshTrees.insert(m_MeshTrees.end(), node->instances.begin(), node->instances.end());
        return;
    }
    if (!node->IsLeaf())
    {
        const float s = node->splitNormal.x * P.x + node->splitNormal.y * P.y + node->splitNormal.z * P.z +
                        node->splitOffset;
        // The child on the far side of the split plane goes first, so group billboards are listed
        // back to front. A positive s puts the camera on the side of first, so second is visited
        // before it.
        if (s > 0)
        {
            CullTrees(node->second, planes, P);
            CullTrees(node->first, planes, P);
        }
        else
        {
            CullTrees(node->first, planes, P);
            CullTrees(node->second, planes, P);
        }
        return;
    }
    // Even the nearest edge of the group lies past the cross-fade, so the leaf is drawn from its
    // group meshes without testing single trees.
    if (d2 > m_SqrCrossFadeEnd)
    {
        UpdateNodeBillboardMesh(*node);
        // This must follow UpdateNodeBillboardMesh, which builds meshes without indices and then
        // sets cachedViewClass to -1. No class from 0 to 8 equals that, so the indices are written
        // here at once, and later only when the camera enters another region around the group.
        const int viewClass = TreeViewClass(c, e, P);
        if (viewClass != node->cachedViewClass)
        {
            node->cachedViewClass = viewClass;
            for (size_t m = 0; m < node->billboardMeshes.size(); ++m)
            {
                // These slices must match the ones in UpdateNodeBillboardMesh, since a tree's
                // vertex base follows from its place in meshTrees. Only the copy in order is
                // rearranged.
                const size_t begin = m * kMaxBillboardTrees;
                const size_t end = std::min(node->instances.size(), begin + kMaxBillboardTrees);
                const std::vector<int> meshTrees(node->instances.begin() + long(begin), node->instances.begin() + long(end));
                std::vector<int> order = meshTrees;
                OrderTreesForViewClass(*m_Database, viewClass, order);
                WriteBillboardIndices(*node->billboardMeshes[m], meshTrees, order);
            }
        }
        return;
    }
    const auto& instances = m_Database->GetInstances();
    const auto& prototypes = m_Database->GetPrototypes();
    for (int k : node->instances)
    {
        const TreeInstance& tree = instances[size_t(k)];
        // With billboard 50, cross-fade 5 and tree distance 2000, a tree at 54 stays a mesh, one
        // at 56 becomes a single billboard if its own box is in the frustum, and one at 2000 is
        // left out.
        if (tree.temporaryDistance >= m_SqrTreeDistance)
            continue;
        if (tree.temporaryDistance > m_SqrCrossFadeEnd)
        {
            AABB mesh(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            if (tree.index >= 0 && size_t(tree.index) < prototypes.size())
                mesh = prototypes[size_t(tree.index)].bounds;
            const Vector3f W = WorldPosition(k);
            const float ws = tree.widthScale, hs = tree.heightScale;
            const AABB box(W + Vector3f(ws * mesh.m_Center.x, hs * mesh.m_Center.y, ws * mesh.m_Center.z),
                           Vector3f(ws * mesh.m_Extent.x, hs * mesh.m_Extent.y, ws * mesh.m_Extent.z));
            if (IntersectAABBFrustum(box, planes))
                m_IndividualBillboards.push_back(k);
            continue;
        }
        m_MeshTrees.push_back(k);
    }
}

// Vertices are built only from state 0. A node at -1 keeps last frame's meshes, and raising it to
// 1 spares them from the cleanup in Render. If a mesh cannot be created, the remaining trees of
// the node get none.
void TreeRenderer::UpdateNodeBillboardMesh(TreePartitionNode& node)
{
    if (node.billboardState == 0)
    {
        for (Mesh* mesh : node.billboardMeshes)
            DeleteObject(mesh);
        node.billboardMeshes.clear();
        // One mesh per kMaxBillboardTrees trees of the node.
        for (size_t begin = 0; begin < node.instances.size(); begin += kMaxBillboardTrees)
        {
            auto* mesh = static_cast<Mesh*>(
                Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            if (mesh == nullptr)
                break;
            mesh->Reset();
            mesh->SetHideFlags(4);
            mesh->SetName("tree billboard");
            const size_t end = std::min(node.instances.size(), begin + kMaxBillboardTrees);
            const std::vector<int> trees(node.instances.begin() + long(begin), node.instances.begin() + long(end));
            BuildBillboardMesh(*mesh, *m_Database, trees, m_ImposterTexture->GetAreas(), m_TerrainPosition,
                               m_TerrainSize, false);
            node.billboardMeshes.push_back(mesh);
        }
        node.cachedViewClass = -1;
    }
    node.billboardState = 1;
    m_BillboardNodes.push_back(&node);
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh)
{
    // The vertices are already built from the terrain's position and size, so the draw adds no
    // transform.
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(identity, &mesh,
                                    m_BillboardMaterial != nullptr ? m_BillboardMaterial->GetInstanceID() : 0, m_Layer,
                                    true, true, 0, m_Camera);
    if (renderer == nullptr)
        return;
    renderer->GetOrCreateCustomProperties() = m_PropertyBlock;
    // The hash is computed after the assignment so that it covers the properties just set.
    renderer->ComputePropertyBlockHash();
}

// Fills the shared block before the billboard draws. The axes are columns 0 to 2 of the imposter
// camera's matrix, while the position is the viewing camera's. The spare fourth components carry
// the squash factor with the up axis and the pitch factor with the position. The tree distance is
// passed squared.
void TreeRenderer::SetBillboardCameraProperties(Camera& camera)
{
    if (!m_ImposterTexture->IsSupported())
        return;
    Transform* transform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    const Vector3f P = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    m_PropertyBlock.Clear();
    const Matrix4x4f& m = m_ImposterTexture->GetCameraToWorld();
    float pitchFactor = 0, squash = 0;
    m_ImposterTexture->GetBillboardParams(pitchFactor, squash);
    const TreeProperties& names = Properties();
    AddVector(m_PropertyBlock, names.cameraRight, m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0);
    AddVector(m_PropertyBlock, names.cameraUp, m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), squash);
    AddVector(m_PropertyBlock, names.cameraFront, m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0);
    AddVector(m_PropertyBlock, names.cameraPos, P.x, P.y, P.z, pitchFactor);
    AddVector(m_PropertyBlock, names.distances, m_SqrTreeDistance, 0, 0, 0);
}

void TreeRenderer::UpdateMeshTree(int k, const Vector3f& V, float squash, float time)
{
    const std::pair<int, int>& range = m_InstanceRenderers[size_t(k)];
    // A valid range also means that tree.index was in bounds when the renderers were created; the
    // prototype lookup below relies on that.
    if (range.first < 0 || range.second <= 0)
        return;
    const TreeInstance& tree = m_Database->GetInstances()[size_t(k)];
    const TreeDatabase::Prototype& prototype = m_Database->GetPrototypes()[size_t(tree.index)];
    Mesh* mesh = ResolveTerrainReference(prototype.mesh);
    if (mesh == nullptr)
        return;
    const float fade = ComputeFade(m_Distances, tree.temporaryDistance);
    const Vector3f W = WorldPosition(k);
    const Vector4f wind = WindZones::ComputeWindForce(W);
    const Matrix4x4f bend = ComputeBendMatrix(W, fade, prototype.bendFactor, wind, time);
    // Adding 1 before the shift lets a full lightmap value leave the colour unchanged: 255 x 256
    // >> 8 is 255, whereas 255 x 255 >> 8 would be 254. Colour 200 with lightmap 127 gives 100, or
    // about 0.39.
    const float tint[4] = {float((int(tree.color.r) * (int(tree.lightmapColor.r) + 1)) >> 8) / 255.0f,
                           float((int(tree.color.g) * (int(tree.lightmapColor.g) + 1)) >> 8) / 255.0f,
                           float((int(tree.color.b) * (int(tree.lightmapColor.b) + 1)) >> 8) / 255.0f,
                           float((int(tree.color.a) * (int(tree.lightmapColor.a) + 1)) >> 8) / 255.0f};
    // Inside the cross-fade band fade is below 1, so those trees neither cast nor receive shadows.
    const bool shadows = fade >= 1;
    const float halfWidth = prototype.treeWidth * tree.widthScale * 0.5f;
    // The material and submesh counts are read again because they may have shrunk since creation,
    // while range.second keeps the loop out of the next tree's renderers.
    const int count = std::min({range.second, int(prototype.materials.size()), mesh->GetSubMeshCount()});
    const TreeProperties& names = Properties();
    for (int j = 0; j < count; ++j)
    {
        RendererPropertyBlock& block = m_PropertyBlock;
        // One block serves all submeshes in turn, so the previous submesh's values have to be
        // cleared first.
        block.Clear();
        block.AddMatrix(names.bend.index, bend);
        const ColorRGBAf base = size_t(j) < prototype.materialColors.size() ? prototype.materialColors[size_t(j)]
                                                                            : ColorRGBAf(1, 1, 1, 1);
        block.AddColor(names.color.index,
                       Vector4f(base.r * tint[0], base.g * tint[1], base.b * tint[2], base.a * tint[3]));
        const float halfOverCutoff =
            size_t(j) < prototype.halfOverCutoff.size() ? prototype.halfOverCutoff[size_t(j)] : 1.0f;
        // Turns the stored ratio back into a cutoff: 2 gives 0.25, and the fallback of 1 gives
        // 0.5.
        block.AddFloat(names.cutoff.index, 0.5f / halfOverCutoff);
        AddVector(block, names.scale, tree.widthScale, tree.heightScale, tree.widthScale, 1);
        // The fourth component scales with the tree's width: treeWidth 4 and widthScale 1.5 give a
        // half width of 3, and squash 0.5 makes it 1.5.
        AddVector(block, names.squashNormal, V.x, V.y, V.z, squash * halfWidth);
        // Runs from 1 at full fade down to 0.04 at the end of the band, never to 0; a fade of 0.5
        // gives 0.52.
        block.AddFloat(names.squashAmount.index, fade + (1 - fade) * 0.04f);
        AddVector(block, names.wind, wind.x, wind.y, wind.z, wind.w);
        const size_t index = size_t(range.first + j);
        TreeMeshIntermediateRenderer& renderer = GetRenderer(int(index));
        renderer.SetLayer(m_Layer);
        // Read back from the renderer because SetLayer turns a layer outside 0 to 31 into 0, and
        // the scene node has to agree with it.
        m_RendererEntries[index].layer = renderer.GetLayer();
        renderer.SetCastShadows(shadows);
        renderer.SetReceiveShadows(shadows);
        // Any lightmap index other than -1 is replaced by kLightmapIndexLimit, so the terrain's
        // own index is not passed on.
        renderer.SetLightmapIndexSigned(m_LightmapIndex != -1 ? kLightmapIndexLimit : -1);
        renderer.GetOrCreateCustomProperties() = block;
        renderer.ComputePropertyBlockHash();
    }
}

// Appends to both lists in step, so a node and its box share an index if the lists started equally
// long. The boxes date from CreateTreeRenderers and do not follow the wind bend.
void TreeRenderer::CollectTreeRenderers(std::vector<SceneNode>& sceneNodes, std::vector<AABB>& bounds) const
{
    for (int k : m_MeshTrees)
    {
        const std::pair<int, int>& range = m_InstanceRenderers[size_t(k)];
        if (range.first < 0)
            continue;
        for (int j = 0; j < range.second; ++j)
        {
            const size_t index = size_t(range.first + j);
            // A renderer whose mesh was destroyed keeps no pointer to it
            // and draws nothing.
            if (GetRenderer(int(index)).GetMesh() == nullptr)
                continue;
            sceneNodes.push_back(m_RendererEntries[index]);
            bounds.push_back(m_RendererBounds[index]);
        }
    }
}
