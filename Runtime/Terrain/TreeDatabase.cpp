/*
 * Derives run-time records from the stored tree prototypes and cleans up the placed instances.
 * RefreshPrototypes discards the old records, fills one per stored prototype through Set and
 * SetMaterial, then notifies the terrain data. ValidateTrees works on the stored lists alone. An
 * instance's index selects both the stored prototype and the record at the same place, so the two
 * lists must keep the same order.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"

namespace
{
const int kRuntimeHideFlags = 13;

void DestroyMaterials(dynamic_array<LivePPtr<Material>>& materials)
{
    for (LivePPtr<Material>& material : materials)
    {
        // A copy that is already gone resolves to null and is skipped; clearing the reference
        // keeps a later pass from finding it again.
        if (Material* live = material.Resolve())
            DeleteObject(live);
        material = LivePPtr<Material>();
    }
}
} // namespace

TreeDatabase::Prototype::~Prototype()
{
    DestroyMaterials(materials);
    DestroyMaterials(imposterMaterials);
}

// The material arrays are moved because each record deletes the materials it holds; with copied
// arrays two records would delete the same ones.
TreeDatabase::Prototype::Prototype(Prototype&& other) noexcept
    : prefab(other.prefab), mesh(other.mesh), halfOverCutoff(std::move(other.halfOverCutoff)),
      materials(std::move(other.materials)), materialColors(std::move(other.materialColors)),
      imposterMaterials(std::move(other.imposterMaterials)), treeHeight(other.treeHeight), treeTop(other.treeTop),
      treeWidth(other.treeWidth), treeAspectRatio(other.treeAspectRatio), bounds(other.bounds),
      bendFactor(other.bendFactor)
{
}

// Expects a fresh record and stops at the first missing piece. Without a prefab or mesh, the mesh
// reference stays unset; with a material missing, the mesh is set but the material arrays stay
// empty. Readers therefore test both, as the imposter pass does. In each of these cases the sizes
// keep their default of 1.
void TreeDatabase::Prototype::Set(const TreePrototype& source, float sourceBendFactor, TerrainData* terrainData)
{
    prefab = source.prefab;
    Ardyn::GameObject* gameObject = ResolveTerrainReference(prefab);
    if (gameObject == nullptr)
    {
        TerrainError(terrainData != nullptr ? terrainData->GetInstanceID() : 0,
                     "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the %s "
                     "asset in a scene and make it reference only tree prefabs that exist.",
                     terrainData != nullptr ? terrainData->GetName() : "");
        return;
    }
    const std::string name = gameObject->GetName();
    const int context = gameObject->GetInstanceID();
    auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentOfClass(ClassID::MeshFilter));
    auto* renderer = static_cast<Renderer*>(gameObject->GetComponentOfClass(ClassID::Renderer));
    Mesh* meshObject = filter != nullptr ? ResolveTerrainReference(filter->GetSharedMesh()) : nullptr;
    if (filter == nullptr || meshObject == nullptr || renderer == nullptr)
    {
        TerrainWarning(context, "The tree %s couldn't be instanced because the prefab contains no valid mesh renderer",
                       name.c_str());
        return;
    }
    mesh = PPtr<Mesh>::FromInstanceID(meshObject->GetInstanceID());
    const int count = renderer->GetMaterialCount();
    dynamic_array<Material*> sources(kMemTempAlloc);
    // Every material is resolved before any is copied, so a missing one leaves no partly filled
    // arrays.
    for (int j = 0; j < count; ++j)
    {
        Material* material = ResolveTerrainReference(PPtr<Material>::FromInstanceID(renderer->GetMaterial(j).GetInstanceID()));
        if (material == nullptr)
        {
            TerrainWarning(context, "The tree %s couldn't be instanced because one of the materials is missing",
                           name.c_str());
            return;
        }
        sources.push_back(material);
    }
    imposterMaterials.resize(size_t(count), nullptr);
    materials.resize(size_t(count), nullptr);
    materialColors.resize(size_t(count));
    halfOverCutoff.resize(size_t(count), 0.0f);
    for (int j = 0; j < count; ++j)
        if (!SetMaterial(j, *sources[size_t(j)]))
            TerrainWarning(context,
                           "The tree %s must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                           "will not work correctly.",
                           name.c_str());
    const AABB& meshBounds = meshObject->GetBounds();
    bounds = meshBounds;
    const Vector3f& c = meshBounds.m_Center;
    const Vector3f& e = meshBounds.m_Extent;
    treeHeight = 2.0f * e.y;
    treeTop = c.y + e.y;
    // The reach is measured from the tree's own vertical axis, not from the box centre, because
    // the tree is placed and pictured around that axis. With centre x 0.5, extent x 2 and a
    // smaller reach in z it is 2.5, so the width is 4.75; at a height of 10 the aspect ratio is
    // 0.475.
    const float reach = std::max(std::max(std::abs(c.x - e.x), std::abs(c.x + e.x)),
                                 std::max(std::abs(c.z - e.z), std::abs(c.z + e.z)));
    treeWidth = reach * 1.9f;
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = sourceBendFactor;
}

// Replaces both copies in one slot, deleting the previous ones. An index outside the slots changes
// nothing and returns true. On false the imposter copy still exists, with the shader it was copied
// with.
bool TreeDatabase::Prototype::SetMaterial(int index, Material& material)
{
    if (index < 0 || size_t(index) >= materials.size())
        return true;
    static const FastPropertyName kColor("_Color");
    static const FastPropertyName kCutoff("_Cutoff");
    materialColors[size_t(index)] = material.HasProperty(kColor) ? material.GetColor(kColor) : ColorRGBAf(1, 1, 1, 1);
    // The factor scales the cutoff to 0.5: a cutoff of 0.25 gives 2. The fallback of 1 equals a
    // cutoff of 0.5.
    halfOverCutoff[size_t(index)] = 1.0f;
    if (material.HasProperty(kCutoff))
        halfOverCutoff[size_t(index)] = 0.5f / material.GetFloat(kCutoff);
    if (Material* previous = materials[size_t(index)].Resolve())
        DeleteObject(previous);
    materials[size_t(index)] = Material::CreateMaterialCopy(material, kRuntimeHideFlags);
    if (Material* previous = imposterMaterials[size_t(index)].Resolve())
        DeleteObject(previous);
    Material* billboard = Material::CreateMaterialCopy(material, kRuntimeHideFlags);
    imposterMaterials[size_t(index)] = billboard;
    Shader* shader = billboard != nullptr ? billboard->GetShader() : nullptr;
    Shader* billboardShader = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboardShader == nullptr)
        return false;
    billboard->SetShader(billboardShader);
    return true;
}

TreeDatabase::TreeDatabase(TerrainData* owner)
    : m_Owner(owner), m_TreePrototypes(kMemTerrain), m_TreeInstances(kMemTerrain), m_Prototypes(kMemTerrain)
{
}

TreeDatabase::~TreeDatabase()
{
    ClearPrototypes();
}

void TreeDatabase::ClearPrototypes()
{
    m_Prototypes.ClearAndFree();
}

void TreeDatabase::RefreshPrototypes()
{
    // Clearing first makes resize build empty records, as Set expects. A prototype that fails to
    // load keeps its slot, so later indices stay right.
    ClearPrototypes();
    m_Prototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_Prototypes[i].Set(m_TreePrototypes[i], m_TreePrototypes[i].bendFactor, m_Owner);
    if (m_Owner != nullptr)
        m_Owner->SendTerrainChanged(TerrainData::kChangedTreeOrWholeAsset);
}

// Compacts the list in place and keeps its order. With two prototypes and the indices 0, 5, 1, 5,
// the third instance moves to slot 1, two remain, and 5 is logged once because the set merges
// repeats. Instance numbers held elsewhere can go stale after a removal.
void TreeDatabase::ValidateTrees()
{
    std::set<int> invalid;
    const int prototypes = int(m_TreePrototypes.size());
    size_t kept = 0;
    for (size_t i = 0; i < m_TreeInstances.size(); ++i)
    {
        TreeInstance& instance = m_TreeInstances[i];
        // NaN clamps to 0 as a negative value would: no NaN reaches a renderer.
        auto clamp01 = [](float value) { return value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f); };
        instance.position = Vector3f(clamp01(instance.position.x), clamp01(instance.position.y),
                                     clamp01(instance.position.z));
        if (instance.index < 0 || instance.index >= prototypes)
        {
            invalid.insert(instance.index);
            continue;
        }
        if (kept != i)
            m_TreeInstances[kept] = instance;
        ++kept;
    }
    m_TreeInstances.resize(kept);
    const int context = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    for (int index : invalid)
        TerrainError(context, "Tree removed: invalid prototype index %d", index);
}
