/*
 * Chooses which patches of a terrain's quadtree to draw, at what level of detail, and keeps the
 * vertex buffers they draw from. A frame runs in three passes: collecting marks nodes drawn, split
 * or not drawn by their distance to the camera, balancing splits coarse patches beside much finer
 * ones, and rendering compares the new states with the previous ones and queues the patches.
 * DrawPatch later fills a queued patch's buffer when its dirty flags ask for it. Balancing and
 * edge masks read node states across linked neighbour renderers, and balancing also changes them,
 * so all linked terrains need to finish one pass before the next begins.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"

// Without resolvable terrain data the scale stays 1 and the level count 0. The levels have to be
// read before BuildPatchNodes, which sizes the tree from them.
TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Scale(1, 1, 1), m_Levels(0), m_SplatMaterials(nullptr), m_Position(position), m_TerrainData(terrainData),
      m_LightmapIndex(lightmapIndex)
{
    if (TerrainData* data = ResolveTerrainReference(m_TerrainData))
    {
        m_Scale = data->GetHeightmap().GetScale();
        m_Levels = data->GetHeightmap().GetLevels();
    }
    m_SplatMaterials = ARDYN_NEW(SplatMaterials, kMemTerrain)(m_TerrainData);
    BuildPatchNodes();
}

// The queue loop ends only because Detach takes the patch out of m_Queued. Node buffers go to the
// free list first, so the last loop deletes used and spare buffers alike.
TerrainRenderer::~TerrainRenderer()
{
    // Patches still queued draw nothing from now on.
    while (!m_Queued.empty())
        m_Queued.front()->GetOwner()->Detach();
    ARDYN_DELETE(m_SplatMaterials, kMemTerrain);
    for (TerrainPatchNode& node : m_Nodes)
        ReleaseVBO(node);
    GfxDevice& device = GetGfxDevice();
    for (VBO* vbo : m_FreeVBOs)
        device.DeleteVBO(vbo);
}

TerrainData* TerrainRenderer::GetNeighbourTerrainData() const
{
    return ResolveTerrainReference(m_TerrainData);
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* negativeX, TerrainRenderer* positiveZ, TerrainRenderer* positiveX,
                                   TerrainRenderer* negativeZ)
{
    m_Neighbours[kNegativeX] = negativeX;
    m_Neighbours[kPositiveX] = positiveX;
    m_Neighbours[kPositiveZ] = positiveZ;
    m_Neighbours[kNegativeZ] = negativeZ;
}

// Level 0 holds the finest patches and m_Levels the single root, which has the highest index, so
// its index plus one is the node count. With m_Levels = 2 there are 16 + 4 + 1 = 21 nodes. GetNode
// works out the same index by itself, so both layouts must agree.
void TerrainRenderer::BuildPatchNodes()
{
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    if (data == nullptr || data->GetHeightmap().GetTotalPatchCount() == 0)
    {
        // A heightmap without patches still has its root node.
        if (m_Nodes.empty())
            m_Nodes.resize(1);
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    m_Nodes.resize(size_t(heightmap.GetPatchIndex(0, 0, m_Levels)) + 1);
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int z = 0; z < count; ++z)
            for (int x = 0; x < count; ++x)
            {
                TerrainPatchNode& node = m_Nodes[size_t(heightmap.GetPatchIndex(x, z, level))];
                node.x = x;
                node.z = z;
                node.level = level;
                node.error = heightmap.GetPrecomputedError(x, z, level);
                node.worldBounds = heightmap.GetPatchBounds(x, z, level);
                // The world bounds include the terrain position because they are compared with the
                // camera position; localBounds stays unshifted and is paired with a translation
                // matrix in RenderNode.
                node.worldBounds.m_Center += m_Position;
            }
    }
}

// Skips the nodes of all finer levels, then indexes row by row in z. With m_Levels = 2, node (1,
// 1) of level 1 is 16 + 1 * 2 + 1 = 19. The coordinates are not checked here; FindNodeAndRenderer
// does that for positions that may lie outside.
TerrainPatchNode& TerrainRenderer::GetNode(int x, int z, int level)
{
    const int count = 1 << (m_Levels - level);
    int index = 0;
    for (int l = 0; l < level; ++l)
        index += 1 << (2 * (m_Levels - l));
    return m_Nodes[size_t(index + z * count + x)];
}

// Looks a patch up by grid position, stepping onto a linked terrain when the position lies just
// past an edge, and reports the renderer that holds it. With four patches a side, x = -1 becomes x
// = 3 on the -x neighbour. The result is null, with a null owner, where no terrain is linked or
// the terrain reached has no such level.
TerrainPatchNode* TerrainRenderer::FindNodeAndRenderer(int x, int z, int level, TerrainRenderer*& owner)
{
    owner = nullptr;
    if (level < 0)
        return nullptr;
    TerrainRenderer* renderer = this;
    while (renderer != nullptr && renderer->m_Levels >= level)
    {
        const int n = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < n && z >= 0 && z < n)
        {
            owner = renderer;
            return &renderer->GetNode(x, z, level);
        }
        if (x == -1 && renderer->m_Neighbours[kNegativeX] != nullptr)
        {
            x = n - 1;
            renderer = renderer->m_Neighbours[kNegativeX];
        }
        else if (x == n && renderer->m_Neighbours[kPositiveX] != nullptr)
        {
            x = 0;
            renderer = renderer->m_Neighbours[kPositiveX];
        }
        else if (z == n && renderer->m_Neighbours[kPositiveZ] != nullptr)
        {
            z = 0;
            renderer = renderer->m_Neighbours[kPositiveZ];
        }
        else if (z == -1 && renderer->m_Neighbours[kNegativeZ] != nullptr)
        {
            z = n - 1;
            renderer = renderer->m_Neighbours[kNegativeZ];
        }
        else
            return nullptr;
    }
    return nullptr;
}

TerrainPatchNode* TerrainRenderer::FindNode(int x, int z, int level)
{
    TerrainRenderer* owner = nullptr;
    return FindNodeAndRenderer(x, z, level, owner);
}

// Bit 0 of the child number picks the x half and bit 1 the z half: child 3 of node (1, 2) is (3,
// 5) one level finer. Parent undoes this by halving.
TerrainPatchNode* TerrainRenderer::Child(const TerrainPatchNode& node, int child)
{
    if (node.level == 0)
        return nullptr;
    return &GetNode(2 * node.x + (child & 1), 2 * node.z + (child >> 1), node.level - 1);
}

TerrainPatchNode* TerrainRenderer::Parent(const TerrainPatchNode& node)
{
    if (node.level >= m_Levels)
        return nullptr;
    return &GetNode(node.x / 2, node.z / 2, node.level + 1);
}

// Measures to the nearest point of the node's box, not to its centre, so it is 0 for a camera
// inside. On one axis, a camera 10 from the centre of a box with extent 4 contributes 6 * 6 = 36.
float TerrainRenderer::SquaredDistance(const TerrainPatchNode& node) const
{
    const Vector3f& c = node.worldBounds.m_Center;
    const Vector3f& e = node.worldBounds.m_Extent;
    float sum = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = std::max(0.0f, std::fabs(m_CameraPosition[axis] - c[axis]) - e[axis]);
        sum += d * d;
    }
    return sum;
}

// The factor turns a height error into the distance at which it covers pixelError pixels: the
// cotangent of half the field of view, times the viewport height, over twice the pixel error. At
// 90 degrees, 1000 pixels and an error of 5 it is 100, so a node with error 2 is split up to 200
// units away.
void TerrainRenderer::CollectPatches(Camera& camera, int maximumLOD, float pixelError, float basemapDistance)
{
    const float fov = camera.GetFieldOfView() * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float nearPlane = camera.GetNear();
    const float viewportHeight = camera.GetPixelRect().height;
    const float factor = (nearPlane / std::fabs(nearPlane * std::tan(fov))) / (2.0f * pixelError / viewportHeight);
    CollectPatchesFrom(camera.GetPosition(), factor, maximumLOD, basemapDistance);
}

void TerrainRenderer::CollectPatchesFrom(const Vector3f& cameraPosition, float lodFactor, int maximumLOD,
                                         float basemapDistance)
{
    // This is the finest level selection may reach. Clamping to m_Levels matters because selection
    // stops on equality: a larger value would never match on the way down from the root and would
    // refine to level 0.
    m_MaximumLOD = maximumLOD < 0 ? 0 : std::min(maximumLOD, m_Levels);
    m_LODFactor = lodFactor;
    m_CameraPosition = cameraPosition;
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    if (!m_Nodes.empty())
        SelectLOD(GetRoot());
}

// Clearing the subtree keeps the rule that nothing below a drawn node is drawn or split. Neighbour
// tests depend on it, since they take a not drawn node to mean that a coarser patch covers the
// area.
void TerrainRenderer::MarkDrawn(TerrainPatchNode& node)
{
    node.state = TerrainPatchNode::kDrawn;
    if (SquaredDistance(node) < m_BasemapDistanceSquared)
        node.flags |= TerrainPatchNode::kNearerThanBasemap;
    else
        node.flags &= ~TerrainPatchNode::kNearerThanBasemap;
    for (int child = 0; child < 4; ++child)
        if (TerrainPatchNode* c = Child(node, child))
            SetSubtreeState(*c, TerrainPatchNode::kNotDrawn);
}

void TerrainRenderer::SetSubtreeState(TerrainPatchNode& node, int state)
{
    // A node that is not drawn has nothing drawn beneath it, so the walk can stop here instead of
    // visiting the whole subtree.
    if (node.state == TerrainPatchNode::kNotDrawn && state == TerrainPatchNode::kNotDrawn)
        return;
    node.state = state;
    for (int child = 0; child < 4; ++child)
        if (TerrainPatchNode* c = Child(node, child))
            SetSubtreeState(*c, state);
}

// Descends from the root and overwrites the states met on the way, so splits forced by balancing
// last only until the next collection. An infinite error never passes the distance test, which
// makes such a node split down to the finest allowed level.
void TerrainRenderer::SelectLOD(TerrainPatchNode& node)
{
    const float d = SquaredDistance(node);
    const float reach = node.error * m_LODFactor;
    if (d > reach * reach || node.level == m_MaximumLOD || node.level == 0)
    {
        MarkDrawn(node);
        return;
    }
    node.state = TerrainPatchNode::kSplit;
    // Child returns null only at level 0, which the test above has already handled.
    for (int child = 0; child < 4; ++child)
        SelectLOD(*Child(node, child));
}

void TerrainRenderer::BalanceNeighbours()
{
    if (!m_Nodes.empty())
        BalanceNode(GetRoot());
}

// Keeps touching drawn patches within one level of each other, because the edge strips can stitch
// only to a neighbour one level coarser. If the same-level neighbour and its parent are both not
// drawn, the patch covering that area is at least two levels coarser and has to be split.
void TerrainRenderer::BalanceNode(TerrainPatchNode& node)
{
    if (node.state == TerrainPatchNode::kNotDrawn)
        return;
    if (node.state == TerrainPatchNode::kSplit)
    {
        for (int child = 0; child < 4; ++child)
            if (TerrainPatchNode* c = Child(node, child))
                BalanceNode(*c);
        return;
    }
    static const int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (const auto& offset : kOffsets)
    {
        TerrainRenderer* owner = nullptr;
        TerrainPatchNode* neighbour = FindNodeAndRenderer(node.x + offset[0], node.z + offset[1], node.level, owner);
        // A root has no parent to split, so a neighbour at its owner's top level is passed over.
        if (neighbour == nullptr || neighbour->state != TerrainPatchNode::kNotDrawn ||
            neighbour->level >= owner->m_Levels)
            continue;
        TerrainPatchNode* parent = owner->Parent(*neighbour);
        if (parent != nullptr && parent->state == TerrainPatchNode::kNotDrawn)
            owner->ForceSplit(*parent);
    }
}

// Makes the given node drawn by splitting its parent, first working upwards until a drawn ancestor
// is found. For a level 0 patch beside one drawn at level 3, level 3 splits into level 2 patches,
// then the nearest of those into level 1 patches, leaving a gap of one level.
void TerrainRenderer::ForceSplit(TerrainPatchNode& node)
{
    TerrainPatchNode* parent = Parent(node);
    if (parent == nullptr)
        return;
    if (parent->state == TerrainPatchNode::kNotDrawn)
        ForceSplit(*parent);
    if (parent->state != TerrainPatchNode::kDrawn)
        return;
    TerrainPatchNode* children[4];
    for (int child = 0; child < 4; ++child)
    {
        children[child] = Child(*parent, child);
        MarkDrawn(*children[child]);
    }
    parent->state = TerrainPatchNode::kSplit;
    // The new, finer children may now be two levels below patches on their other sides, so
    // balancing spreads outwards from them. All four are marked drawn and the parent split
    // beforehand, so these checks see finished states.
    for (TerrainPatchNode* child : children)
        BalanceNode(*child);
}

// Sets a side's bit when it needs no stitching: there is no neighbour, or it is drawn or split at
// this level. The offsets must keep the bit order of the index strips: -x, +x, +z, -z. With only
// the +x neighbour coarser, the mask is 15 - 2 = 13.
int TerrainRenderer::ComputeEdgeMask(const TerrainPatchNode& node)
{
    static const int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    int mask = 0;
    for (int side = 0; side < 4; ++side)
    {
        const TerrainPatchNode* neighbour =
            FindNode(node.x + kOffsets[side][0], node.z + kOffsets[side][1], node.level);
        if (neighbour == nullptr || neighbour->state != TerrainPatchNode::kNotDrawn)
            mask |= 1 << side;
    }
    return mask;
}

// The layer, camera, shadow setting and materials are stored first because RenderNode reads them
// for the patches it queues during the walk.
void TerrainRenderer::RenderPatches(Camera* camera, int layer, bool castShadows, Material* materialTemplate)
{
    m_Layer = layer;
    m_Camera = camera;
    m_CastShadows = castShadows;
    m_SplatMaterialArray = m_SplatMaterials->GetSplatMaterials(materialTemplate, m_SplatMaterialCount);
    m_BasemapMaterial = m_SplatMaterials->GetBasemapMaterial(materialTemplate);
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    // A heightmap without patches draws nothing.
    if (data == nullptr || data->GetHeightmap().GetTotalPatchCount() == 0)
        return;
    UpdateNode(GetRoot());
}

// Acts on the change from previousState to state, so a patch that stays drawn keeps its buffer and
// refills only what changed.
void TerrainRenderer::UpdateNode(TerrainPatchNode& node)
{
    switch (node.state)
    {
        case TerrainPatchNode::kDrawn:
        {
            const int mask = ComputeEdgeMask(node);
            if (node.previousState != TerrainPatchNode::kDrawn)
            {
                // ReleaseVBO clears the dirty flags, so they must be set after it. A buffer taken
                // from the free list may still hold another patch's mesh, hence both parts are
                // refilled.
                ReleaseVBO(node);
                if (TerrainData* data = ResolveTerrainReference(m_TerrainData))
                    node.localBounds = data->GetHeightmap().GetPatchBounds(node.x, node.z, node.level);
                node.flags |= TerrainPatchNode::kVerticesDirty | TerrainPatchNode::kIndicesDirty;
                node.edgeMask = mask;
            }
            else if (node.error == std::numeric_limits<float>::infinity())
            {
                // An infinite error marks the patch's vertices for refilling on every render pass,
                // even when its state and edges stay the same.
                node.flags |= TerrainPatchNode::kVerticesDirty;
                if (mask != node.edgeMask)
                {
                    node.flags |= TerrainPatchNode::kVerticesDirty | TerrainPatchNode::kIndicesDirty;
                    node.edgeMask = mask;
                }
            }
            else if (mask != node.edgeMask)
            {
                // A neighbour's change of level alters only how the edges are stitched, so the
                // vertices can stay.
                node.flags |= TerrainPatchNode::kIndicesDirty;
                node.edgeMask = mask;
            }
            RenderNode(node);
            if (node.previousState == TerrainPatchNode::kSplit)
                for (int child = 0; child < 4; ++child)
                    if (TerrainPatchNode* c = Child(node, child))
                        ReleaseSubtree(*c);
            break;
        }
        case TerrainPatchNode::kSplit:
            if (node.previousState == TerrainPatchNode::kDrawn)
                ReleaseVBO(node);
            for (int child = 0; child < 4; ++child)
                if (TerrainPatchNode* c = Child(node, child))
                    UpdateNode(*c);
            break;
        default:
            if (node.previousState == TerrainPatchNode::kDrawn)
                ReleaseVBO(node);
            else if (node.previousState == TerrainPatchNode::kSplit)
                for (int child = 0; child < 4; ++child)
                    if (TerrainPatchNode* c = Child(node, child))
                        ReleaseSubtree(*c);
            break;
    }
    node.previousState = node.state;
}

// Goes by previousState because selection has already reset state below a newly drawn node;
// previousState still tells which descendants hold buffers. Resetting it makes them count as newly
// drawn, and so be refilled, when they next appear.
void TerrainRenderer::ReleaseSubtree(TerrainPatchNode& node)
{
    if (node.previousState == TerrainPatchNode::kSplit)
    {
        for (int child = 0; child < 4; ++child)
            if (TerrainPatchNode* c = Child(node, child))
                ReleaseSubtree(*c);
    }
    else if (node.previousState == TerrainPatchNode::kDrawn)
        ReleaseVBO(node);
    node.previousState = TerrainPatchNode::kNotDrawn;
}

// A patch nearer than the base map distance is queued once per splat material, a farther one once
// with the base map material. The queued object gets the node's index, which DrawPatch uses to
// find the node again.
void TerrainRenderer::RenderNode(TerrainPatchNode& node)
{
    const int index = int(&node - m_Nodes.data());
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    auto queue = [&](Material* material) {
        QuadTreeNodeRenderer* renderer =
            QuadTreeNodeRenderer::Create(matrix, node.localBounds, material != nullptr ? material->GetInstanceID() : 0,
                                         m_Layer, m_CastShadows, true, m_Camera);
        if (renderer == nullptr)
            return;
        renderer->Initialize(*this, index);
        renderer->SetLightmapIndexSigned(m_LightmapIndex);
    };
    if ((node.flags & TerrainPatchNode::kNearerThanBasemap) != 0)
    {
        for (int i = 0; i < m_SplatMaterialCount; ++i)
            queue(m_SplatMaterialArray[i]);
    }
    else
        queue(m_BasemapMaterial);
}

std::vector<QuadTreeNodeRenderer*> TerrainRenderer::GetQueuedPatches() const
{
    std::vector<QuadTreeNodeRenderer*> patches;
    for (const ListNode<QuadTreeNodeRenderer>* n = m_Queued.front(); n != nullptr && n != m_Queued.end();
         n = n->GetNext())
        patches.push_back(n->GetOwner());
    return patches;
}

// Buffers are obtained and filled here, not when the patch is queued. As the dirty flags are
// cleared after filling, a patch drawn with several splat materials is filled on its first draw
// and reused for the rest. If no buffer can be had, the flags stay set for a later attempt.
void TerrainRenderer::DrawPatch(int index, const ChannelBindings& channels)
{
    if (index < 0 || size_t(index) >= m_Nodes.size())
        return;
    TerrainPatchNode& node = m_Nodes[size_t(index)];
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    if (data == nullptr || data->GetHeightmap().GetTotalPatchCount() == 0)
        return;
    if (node.vbo == nullptr)
        node.vbo = GetVBO();
    if (node.vbo == nullptr)
        return;
    if ((node.flags & TerrainPatchNode::kVerticesDirty) != 0)
    {
        data->GetHeightmap().UpdatePatchMesh(*node.vbo, node.draw, node.localBounds, node.x, node.z, node.level,
                                             this);
        node.flags &= ~TerrainPatchNode::kVerticesDirty;
    }
    if ((node.flags & TerrainPatchNode::kIndicesDirty) != 0)
    {
        Heightmap::UpdatePatchIndices(*node.vbo, node.draw, node.edgeMask);
        node.flags &= ~TerrainPatchNode::kIndicesDirty;
    }
    node.vbo->DrawVBO(channels, node.draw.firstIndexByte, node.draw.indexCount, GfxPrimitiveType(node.draw.topology),
                      node.draw.firstVertex, node.draw.vertexCount);
}

// Returns the buffer to the free list for another patch instead of deleting it. The dirty flags go
// too, so a caller that wants a refill sets them afterwards.
void TerrainRenderer::ReleaseVBO(TerrainPatchNode& node)
{
    if (node.vbo != nullptr)
        m_FreeVBOs.push_back(node.vbo);
    node.vbo = nullptr;
    node.flags &= ~(TerrainPatchNode::kVerticesDirty | TerrainPatchNode::kIndicesDirty);
}

VBO* TerrainRenderer::GetVBO()
{
    if (!m_FreeVBOs.empty())
    {
        VBO* vbo = m_FreeVBOs.back();
        m_FreeVBOs.pop_back();
        return vbo;
    }
    return GetGfxDevice().CreateVBO();
}

void TerrainRenderer::ReloadPrecomputedError()
{
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    if (data == nullptr || m_Nodes.size() <= 1)
        return;
    for (TerrainPatchNode& node : m_Nodes)
        node.error = data->GetHeightmap().GetPrecomputedError(node.x, node.z, node.level);
}

void TerrainRenderer::ReleaseAll()
{
    for (TerrainPatchNode& node : m_Nodes)
        ReleaseVBO(node);
}

void TerrainRenderer::ReloadAll()
{
    // Buffers must leave the nodes before the tree is rebuilt: a smaller heightmap shrinks
    // m_Nodes, and pointers in the dropped nodes would be lost.
    ReleaseAll();
    m_SplatMaterials->Cleanup();
    if (TerrainData* data = ResolveTerrainReference(m_TerrainData))
    {
        m_Scale = data->GetHeightmap().GetScale();
        // BuildPatchNodes below sizes and indexes the tree with this value, so it has to be
        // current first.
        m_Levels = data->GetHeightmap().GetLevels();
    }
    ARDYN_DELETE(m_SplatMaterials, kMemTerrain);
    m_SplatMaterials = ARDYN_NEW(SplatMaterials, kMemTerrain)(m_TerrainData);
    BuildPatchNodes();
}

void TerrainRenderer::UnloadVBOs()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        ReleaseVBO(node);
        // The states are untouched, so a patch that stays drawn would not count as new in
        // UpdateNode. Setting the flags here makes DrawPatch fill the buffer it obtains next.
        node.flags |= TerrainPatchNode::kVerticesDirty | TerrainPatchNode::kIndicesDirty;
    }
    GfxDevice& device = GetGfxDevice();
    for (VBO* vbo : m_FreeVBOs)
        device.DeleteVBO(vbo);
    // Without this, GetVBO would hand out deleted buffers.
    m_FreeVBOs.clear();
}
