/*
 * Draws each tree prototype into its own strip of one shared texture and builds the quads that
 * show those strips in place of distant trees. The constructor lays out the strips and creates a
 * hidden camera; UpdateImposters redraws them when the viewing direction has changed enough.
 * BuildBillboardMesh uses the same strip areas and the same framing as RenderPrototype, so a
 * change to one must be matched in the other. For draw order, TreeViewClass picks one of nine
 * camera sectors, OrderTreesForViewClass sorts the trees for it, and WriteBillboardIndices
 * rewrites the indices while the vertices stay put.
 */
#include "Runtime/Terrain/TreeImposters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
const float kTwoPi = 6.2831855f;
const float kDegreesPerRadian = 57.29578f;

float WrapAngle(float delta)
{
    delta = delta - kTwoPi * std::floor(delta / kTwoPi);
    if (delta > 3.1415927f)
        delta -= kTwoPi;
    return delta;
}

std::vector<float> AspectRatios(TreeDatabase& database)
{
    std::vector<float> ratios;
    for (const TreeDatabase::Prototype& prototype : database.GetPrototypes())
        ratios.push_back(prototype.treeAspectRatio);
    return ratios;
}

// Horizontal direction from a patch towards the camera, indexed by the result of TreeViewClass;
// entry 4 is zero because the camera is then within the patch's x and z range.
const Vector3f kViewDirections[9] = {{-1, 0, 1},  {0, 0, 1},  {1, 0, 1},  {-1, 0, 0}, {0, 0, 0},
                                     {1, 0, 0},   {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
} // namespace

// Adds up the strip widths, plus one texel each, and takes the nearest power of two, capped at
// kMaxWidth. A sum of 300 lies 44 above 256 and 212 below 512, so it gives 256; 384 lies midway
// and goes up to 512. Trees wider than tall count as square.
int ImposterRenderTexture::ComputeTextureWidth(const std::vector<float>& aspectRatios)
{
    float sum = 0;
    for (float aspect : aspectRatios)
        sum += float(kStripHeight) * std::min(aspect, 1.0f) + 1.0f;
    const int d = int(sum + 0.5f);
    int power = 1;
    while (power < d)
        power <<= 1;
    const int width = d - power / 2 < power - d ? power / 2 : power;
    return std::min(width, int(kMaxWidth));
}

// Divides the width in proportion to the strip widths, in fractions of the texture. Each area is
// inset by one texel per side so that filtering does not pick up the neighbouring strip: a share
// of 0.25 in a width of 256 spans 64 texels, of which 62 are used.
void ImposterRenderTexture::ComputeAreas(const std::vector<float>& aspectRatios, int width, std::vector<Rectf>& areas)
{
    float sum = 0;
    for (float aspect : aspectRatios)
        sum += float(kStripHeight) * std::min(aspect, 1.0f) + 1.0f;
    areas.clear();
    float offset = 0;
    for (float aspect : aspectRatios)
    {
        const float share = float(kStripHeight) * std::min(aspect, 1.0f) / sum;
        areas.push_back(Rectf(offset + 1.0f / float(width), 0, share - 2.0f / float(width), 1));
        offset += share;
    }
}

void ImposterRenderTexture::ComputeBillboardParams(float pitch, float& pitchFactor, float& squashFactor)
{
    float degrees = pitch * kDegreesPerRadian;
    if (degrees > 90)
        degrees -= 360;
    pitchFactor = 1.0f - std::cos(degrees / kDegreesPerRadian);
    const float u = std::clamp((std::fabs(degrees) - 40.0f) / 50.0f, 0.0f, 1.0f);
    squashFactor = std::max(3 * u * u - 2 * u * u * u, 0.1f);
}

// The infinite angles mark that nothing has been drawn yet, which forces the first update. Without
// render texture support neither texture nor camera is created.
ImposterRenderTexture::ImposterRenderTexture(TreeDatabase& database)
    : m_Database(&database), m_CameraAngleX(std::numeric_limits<float>::infinity()),
      m_CameraAngleY(std::numeric_limits<float>::infinity())
{
    m_CameraToWorld.SetIdentity();
    if (!RenderTexture::IsEnabled())
        return;
    m_Supported = true;
    const std::vector<float> ratios = AspectRatios(database);
    const int width = ComputeTextureWidth(ratios);
    ComputeAreas(ratios, width, m_Areas);

    m_Texture = static_cast<RenderTexture*>(
        Object::CreateObjectByClassID(ClassID::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
    if (m_Texture != nullptr)
    {
        m_Texture->Reset();
        m_Texture->SetHideFlags(4);
        m_Texture->SetWidth(width);
        m_Texture->SetHeight(kStripHeight);
        m_Texture->SetColorFormat(0);
        m_Texture->SetDepthFormat(1);
        m_Texture->SetName("Tree Imposter Texture");
        m_Texture->SetMipMap(true);
        m_Texture->SetMipBias(-1);
        m_Texture->OnLoaded(kOnLoadedCreatedOrCloned);
    }
    Ardyn::GameObject* gameObject =
        CreateGameObjectWithHideFlags("Imposter Camera", true, 13, "Camera", static_cast<const char*>(nullptr));
    m_Camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (m_Camera != nullptr)
    {
        m_Camera->SetTargetTexture(m_Texture != nullptr ? m_Texture->GetInstanceID() : 0);
        m_Camera->SetClearFlags(2);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0));
        m_Camera->SetOrthographic(true);
        // The mask leaves out all scene layers, and the disabled camera renders only on demand;
        // the trees are drawn explicitly in RenderPrototype.
        m_Camera->SetCullingMask(0);
        m_Camera->SetEnabled(false);
    }
}

ImposterRenderTexture::~ImposterRenderTexture()
{
    if (m_Camera != nullptr)
        DestroyObjectImmediate(m_Camera->GetGameObject());
    if (m_Texture != nullptr)
        DestroyObjectImmediate(m_Texture);
}

// Meaningful after the first drawn update, since the stored pitch is infinite until then.
void ImposterRenderTexture::GetBillboardParams(float& pitchFactor, float& squashFactor) const
{
    ComputeBillboardParams(m_CameraAngleX, pitchFactor, squashFactor);
}

// Returns true only when the strips were redrawn. Only the viewing camera's rotation matters, not
// its position, and roll is ignored.
bool ImposterRenderTexture::UpdateImposters(Camera& viewingCamera)
{
    if (!m_Supported || m_Camera == nullptr || m_Texture == nullptr)
        return false;
    Transform* viewTransform = viewingCamera.GetGameObject() != nullptr
                                   ? viewingCamera.GetGameObject()->GetTransform()
                                   : nullptr;
    if (viewTransform == nullptr)
        return false;
    Vector3f euler;
    QuaternionToEuler(viewTransform->GetRotation(), euler);
    const float x = euler.x, y = euler.y;
    // The limit is 0.1 degrees per axis, measured from the angles last drawn, so small turns add
    // up: three steps of 0.04 degrees trigger a redraw. A texture that is no longer created is
    // redrawn at any angle.
    if (m_Texture->IsCreated() && !std::isinf(m_CameraAngleX) && !std::isinf(m_CameraAngleY) &&
        std::fabs(WrapAngle(x - m_CameraAngleX)) < 0.0017453292f &&
        std::fabs(WrapAngle(y - m_CameraAngleY)) < 0.0017453292f)
        return false;
    m_CameraAngleX = x;
    m_CameraAngleY = y;
    Transform* own = m_Camera->GetGameObject()->GetTransform();
    own->SetLocalEulerAngles(Vector3f(x * kDegreesPerRadian, y * kDegreesPerRadian, 0));
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();

    CameraList* cameras = GetCameraListPtr();
    Camera* current = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    // RenderPrototype leaves the camera with a strip's viewport and other clear flags, so both are
    // set back for the pass over the whole texture.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(2);
    m_Camera->RenderOnDemand(10, 0, std::string());
    const auto& prototypes = m_Database->GetPrototypes();
    // The areas date from construction, while the prototypes may have been refreshed since; a
    // prototype without an area is skipped.
    for (size_t i = 0; i < prototypes.size() && i < m_Areas.size(); ++i)
        RenderPrototype(m_Areas[i], int(i));
    // The hidden camera never stays current: it goes with its renderer.
    if (current != nullptr)
        current->RestoreCurrent();
    else if (cameras != nullptr)
        cameras->SetCurrentCamera(nullptr);
    return true;
}

void ImposterRenderTexture::RenderPrototype(const Rectf& area, int index)
{
    const TreeDatabase::Prototype& prototype = m_Database->GetPrototypes()[size_t(index)];
    Mesh* mesh = ResolveTerrainReference(prototype.mesh);
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform* own = m_Camera->GetGameObject()->GetTransform();
    // Aims at the tree's mid-height on its vertical axis, then backs away along the view
    // direction. With a top of 9, height 10 and width 4.75 it aims at y 4 from a distance of 29.5.
    own->SetPosition(Vector3f(0, prototype.treeTop - prototype.treeHeight / 2, 0));
    own->SetPosition(own->GetPosition() +
                     own->TransformDirection(Vector3f(0, 0, -2 * (prototype.treeHeight + prototype.treeWidth))));
    m_Camera->SetClearFlags(4);
    m_Camera->SetNormalizedViewportRect(area);
    // The orthographic size is half the visible height. A tree 10 high and 4.75 wide gets a frame
    // of exactly that size; one 6 high and 12 wide gets a 12 by 12 square with empty margins above
    // and below.
    m_Camera->SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    m_Camera->SetOrthographicSize(std::max(prototype.treeHeight, prototype.treeWidth) / 2);
    m_Camera->RenderOnDemand(10, 0, std::string());
    static const FastPropertyName kColor("_Color"), kHalfOverCutoff("_HalfOverCutoff"),
        kBendTree("_TerrainEngineBendTree");
    Matrix4x4f identity;
    identity.SetIdentity();
    for (size_t i = 0; i < prototype.imposterMaterials.size(); ++i)
    {
        Material* material = prototype.imposterMaterials[i];
        // Material i belongs to submesh i; surplus materials and copies that have been deleted are
        // skipped.
        if (material == nullptr || int(i) >= mesh->GetSubMeshCount())
            continue;
        if (i < prototype.materialColors.size())
            material->SetColor(kColor, prototype.materialColors[i]);
        if (i < prototype.halfOverCutoff.size())
            material->SetFloat(kHalfOverCutoff, prototype.halfOverCutoff[i]);
        material->SetMatrix(kBendTree, identity.GetPtr());
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
            if (const ChannelBindings* channels = material->SetPass(pass, 0))
                DrawMeshWithMatrix(*channels, *mesh, identity, int(i));
    }
}

// Writes four vertices per listed tree, all at the tree's base point, with the corner offsets in
// the second UV set so that the quad can be turned later. Each listed tree must have an index with
// a run-time record. Without indices the mesh still needs a call to WriteBillboardIndices with the
// same list.
void BuildBillboardMesh(Mesh& mesh, const TreeDatabase& database, const std::vector<int>& trees,
                        const std::vector<Rectf>& areas, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                        bool withIndices)
{
    const size_t n = trees.size();
    std::vector<Vector3f> positions(4 * n);
    std::vector<ColorRGBA32> colors(4 * n);
    std::vector<Vector2f> uvs(4 * n), offsets(4 * n);
    Vector3f low(0, 0, 0), high(0, 0, 0);
    const auto& prototypes = database.GetPrototypes();
    for (size_t k = 0; k < n; ++k)
    {
        const TreeInstance& tree = database.GetInstances()[size_t(trees[k])];
        const TreeDatabase::Prototype& p = prototypes[size_t(tree.index)];
        const Rectf a = size_t(tree.index) < areas.size() ? areas[size_t(tree.index)] : Rectf(0, 0, 0, 0);
        const float ws = tree.widthScale, hs = tree.heightScale;
        const float S = std::max(p.treeHeight, p.treeWidth);
        const Vector3f W(terrainPosition.x + terrainSize.x * tree.position.x,
                         terrainPosition.y + terrainSize.y * tree.position.y,
                         terrainPosition.z + terrainSize.z * tree.position.z);
        const float h = p.treeWidth * ws / 2;
        // Repeats the imposter camera's frame relative to the base point. For height 6, top 6 and
        // width 12 at scale 1, the quad runs from -3 to 9, the same 12 units the camera saw.
        const float base = -hs * ((p.treeHeight - p.treeTop) + (S - p.treeHeight) / 2);
        const float top = hs * (p.treeTop + (S - p.treeHeight) / 2);
        // Multiplies both colours as fractions and truncates: 128 times 128 gives 64.
        const ColorRGBA32 color(uint8_t(float(tree.color.r) / 255 * (float(tree.lightmapColor.r) / 255) * 255),
                                uint8_t(float(tree.color.g) / 255 * (float(tree.lightmapColor.g) / 255) * 255),
                                uint8_t(float(tree.color.b) / 255 * (float(tree.lightmapColor.b) / 255) * 255),
                                uint8_t(float(tree.color.a) / 255 * (float(tree.lightmapColor.a) / 255) * 255));
        const Vector2f stripUVs[4] = {{a.x, -ws * S / 2}, {a.x + a.width, -ws * S / 2}, {a.x, ws * S / 2},
                                      {a.x + a.width, ws * S / 2}};
        const Vector2f corners[4] = {{-h, base}, {h, base}, {-h, top}, {h, top}};
        for (int v = 0; v < 4; ++v)
        {
            positions[4 * k + size_t(v)] = W;
            colors[4 * k + size_t(v)] = color;
            uvs[4 * k + size_t(v)] = stripUVs[v];
            offsets[4 * k + size_t(v)] = corners[v];
        }
        const Vector3f centre(W.x, W.y + hs * (p.treeTop - p.treeHeight / 2), W.z);
        const Vector3f extent(h, hs * p.treeHeight / 2, h);
        const Vector3f boxLow = centre - extent, boxHigh = centre + extent;
        // Starting from the first tree keeps the origin out of the bounds. The loop compares both
        // ends because a negative scale swaps low and high.
        if (k == 0)
        {
            low = boxLow;
            high = boxHigh;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], std::min(boxLow[axis], boxHigh[axis]));
            high[axis] = std::max(high[axis], std::max(boxLow[axis], boxHigh[axis]));
        }
    }
    mesh.Clear(true);
    const uint32_t count = uint32_t(4 * n);
    mesh.SetVertices(positions.data(), count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetUV(0, uvs.data(), count);
    mesh.SetUV(1, offsets.data(), count);
    if (withIndices)
    {
        std::vector<int> order(n);
        for (size_t k = 0; k < n; ++k)
            order[k] = trees[k];
        WriteBillboardIndices(mesh, trees, order);
    }
    // Bounds come from the tree boxes, since the vertices alone are bare points without the quads'
    // size.
    mesh.SetBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
}

// Sorts the camera into a three by three grid around the box, ignoring height. With centre 10 and
// extent 5 on both axes, a camera at x 20, z 12 gives 2 + 3 = 5, the +x side.
int TreeViewClass(const Vector3f& centre, const Vector3f& extent, const Vector3f& camera)
{
    const int xBand = camera.x > centre.x + extent.x ? 2 : camera.x > centre.x - extent.x ? 1 : 0;
    const int zBand = camera.z > centre.z + extent.z ? 0 : camera.z > centre.z - extent.z ? 3 : 6;
    return xBand + zBand;
}

// Sorts along the direction towards the camera, so the farthest trees come first and the nearest
// last. For class 5 a tree at x 0.2 precedes one at 0.8. Equal trees keep their order, and class 4
// or an invalid class leaves the list as it is.
void OrderTreesForViewClass(const TreeDatabase& database, int viewClass, std::vector<int>& trees)
{
    if (viewClass == 4 || viewClass < 0 || viewClass > 8)
        return;
    const Vector3f& d = kViewDirections[viewClass];
    const auto& instances = database.GetInstances();
    std::stable_sort(trees.begin(), trees.end(), [&](int a, int b) {
        const Vector3f& pa = instances[size_t(a)].position;
        const Vector3f& pb = instances[size_t(b)].position;
        return d.x * pa.x + d.y * pa.y + d.z * pa.z < d.x * pb.x + d.y * pb.y + d.z * pb.z;
    });
}

// Here meshTrees must be the list the vertices were built from, while order sets the drawing
// sequence. With meshTrees 7, 3 and order 3, 7, tree 3 comes first with vertices 4 to 7, then tree
// 7 with 0 to 3.
void WriteBillboardIndices(Mesh& mesh, const std::vector<int>& meshTrees, const std::vector<int>& order)
{
    // The vertex base of each tree: its place in the mesh's list.
    std::vector<std::pair<int, int>> places;
    places.reserve(meshTrees.size());
    for (size_t k = 0; k < meshTrees.size(); ++k)
        places.emplace_back(meshTrees[k], int(k));
    std::sort(places.begin(), places.end());
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    indices.reserve(order.size() * 6);
    for (int tree : order)
    {
        // Places start at 0, so searching with -1 finds the first entry of the tree; a tree that
        // is not in the mesh is skipped.
        const auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(tree, -1));
        if (it == places.end() || it->first != tree)
            continue;
        // Indices are 16-bit, which limits one mesh to 16384 trees.
        const uint16_t v = uint16_t(4 * it->second);
        const uint16_t six[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1),
                                 uint16_t(v + 3)};
        for (uint16_t index : six)
            indices.push_back(index);
    }
    mesh.SetIndicesChecked(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, Mesh::kIndicesAre16Bit);
}
