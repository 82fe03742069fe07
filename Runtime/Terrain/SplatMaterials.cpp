/*
 * Makes and caches the materials that draw a terrain's splats, four to a material, and the one
 * that draws its base map. Both getters first call FindShaders, which drops the cached materials
 * when the template changes, and then take the textures from the terrain data's splat database.
 * The materials belong to this object and are reused between calls, so a returned pointer holds
 * until Cleanup, a change of template or, for the base map, a replacement.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <cstdio>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"

namespace
{
const int kSplatMaterialHideFlags = 13;

Shader* FindShaderNamed(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Takes the pointer by reference and clears it, so that Cleanup can run again from the destructor
// without a second delete.
void DestroyMaterial(Material*& material)
{
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
}

const FastPropertyName& MainTexProperty()
{
    static const FastPropertyName name("_MainTex");
    return name;
}
} // namespace

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData)
    : m_TerrainData(terrainData), m_BasemapShader(nullptr), m_FirstPassShader(nullptr), m_AddPassShader(nullptr),
      m_Materials{}, m_BasemapMaterial(nullptr), m_Template(nullptr), m_TemplateID(0)
{
}

SplatMaterials::~SplatMaterials()
{
    Cleanup();
}

void SplatMaterials::Cleanup()
{
    // Shaders are only borrowed, so they are forgotten rather than deleted. The null base map
    // shader also makes the next FindShaders look them up again, even for the same template.
    m_BasemapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    for (Material*& material : m_Materials)
        DestroyMaterial(material);
    DestroyMaterial(m_BasemapMaterial);
}

void SplatMaterials::FindShaders(Material* materialTemplate)
{
    const int templateID = materialTemplate != nullptr ? materialTemplate->GetInstanceID() : 0;
    // Having no template counts as ID 0, which is also the initial m_TemplateID, so it is the
    // shader test that forces the first lookup.
    if (templateID == m_TemplateID && m_BasemapShader != nullptr)
        return;
    if (templateID != m_TemplateID)
    {
        // The cached materials were created with the old template's shaders and cannot serve the
        // new one.
        Cleanup();
        m_Template = materialTemplate;
        m_TemplateID = templateID;
    }
    m_BasemapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    if (materialTemplate != nullptr)
    {
        m_FirstPassShader = materialTemplate->GetShader();
        if (m_FirstPassShader != nullptr)
        {
            m_AddPassShader = m_FirstPassShader->GetDependency("AddPassShader");
            m_BasemapShader = m_FirstPassShader->GetDependency("BaseMapShader");
        }
    }
    // Each shader falls back on its own, so a template shader that names only one of the two
    // dependencies still supplies that one.
    if (m_BasemapShader == nullptr)
        m_BasemapShader = FindShaderNamed("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindShaderNamed("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindShaderNamed("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = FindShaderNamed("Diffuse");
        if (m_AddPassShader == nullptr)
            m_AddPassShader = FindShaderNamed("Diffuse");
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
    }
}

Material** SplatMaterials::GetSplatMaterials(Material* materialTemplate, int& count)
{
    FindShaders(materialTemplate);
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    SplatDatabase* splats = data != nullptr ? &data->GetSplatDatabase() : nullptr;
    const int splatCount = splats != nullptr ? splats->GetSplatCount() : 0;
    // A terrain without splats still gets one material, and SetupSplat clears its first channel.
    int n = splatCount > 1 ? splatCount : 1;
    // 32 slots of four: the splats past 128 are not drawn.
    if (n > 4 * kMaxSplatMaterials)
    {
        WarningString("A terrain has more than 128 splats; only the first 128 are drawn.");
        n = 4 * kMaxSplatMaterials;
    }
    static const FastPropertyName kControl("_Control");
    int lastGroup = 0;
    for (int i = 0; i < n; ++i)
    {
        const int group = i / 4;
        if (i % 4 == 0)
        {
            Material*& slot = m_Materials[group];
            if (slot == nullptr)
            {
                // Later groups use the add-pass shader with its queue raised by the group number:
                // 9 splats make groups 0, 1 and 2, and the last two get + 1 and + 2, so that they
                // draw in order.
                slot = Material::CreateMaterial(group == 0 ? m_FirstPassShader : m_AddPassShader, kSplatMaterialHideFlags);
                slot->SetCustomRenderQueue(slot->GetRenderQueue() + group);
            }
            // Copied at every call so that changes to the template show, and before the textures
            // are set because the copy could replace them.
            if (materialTemplate != nullptr)
                slot->CopyPropertiesFrom(*materialTemplate);
            if (slot->HasProperty(MainTexProperty()))
                slot->SetTexture(MainTexProperty(), splats != nullptr ? splats->GetBasemap() : nullptr);
            // A shader not tagged for four splats gets no splat textures, and the list ends with
            // its material. At group 0 this means a single material, with the base map as its main
            // texture if it has one.
            if (slot->GetTag("SplatCount", false, "") != "4")
            {
                count = group + 1;
                return m_Materials;
            }
        }
        Material& material = *m_Materials[group];
        material.SetTexture(kControl, group < splatCount && splats != nullptr ? splats->GetAlphaTexture(group) : nullptr);
        SetupSplat(material, i % 4, i, 1);
        lastGroup = group;
    }
    // Slots past the count may still hold materials from a time with more splats. They are kept
    // for reuse, so callers must stop at count.
    count = lastGroup + 1;
    return m_Materials;
}

void SplatMaterials::SetupSplat(Material& material, int channel, int splatIndex, int withNormals)
{
    char name[16];
    std::snprintf(name, sizeof(name), "_Splat%d", channel);
    const FastPropertyName splatProperty(name);
    std::snprintf(name, sizeof(name), "_Normal%d", channel);
    const FastPropertyName normalProperty(name);
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    SplatDatabase* splats = data != nullptr ? &data->GetSplatDatabase() : nullptr;
    if (splats != nullptr && splatIndex >= 0 && splatIndex < splats->GetSplatCount())
    {
        const SplatPrototype& splat = splats->GetSplatPrototypes()[size_t(splatIndex)];
        const Vector3f size = data->GetHeightmap().GetSize();
        // Tiling is the number of tiles across the terrain, and the offset is in tiles: size 1500,
        // tile 15 and tile offset 7.5 give 100 and 100 * (7.5 / 1500) = 0.5.
        const Vector2f tiling(size.x / splat.tileSize.x, size.z / splat.tileSize.y);
        const Vector2f offset(tiling.x * (splat.tileOffset.x / size.x), tiling.y * (splat.tileOffset.y / size.z));
        if (material.HasProperty(splatProperty))
        {
            material.SetTexture(splatProperty, ResolveTerrainReference(splat.texture));
            material.SetTextureScale(splatProperty, tiling);
            material.SetTextureOffset(splatProperty, offset);
        }
        if (withNormals == 1 && material.HasProperty(normalProperty))
            material.SetTexture(normalProperty, ResolveTerrainReference(splat.normalMap));
        return;
    }
    // No splat stands behind this index, as with index 0 on a terrain without splats. The
    // materials are cached, so the textures of a removed splat would otherwise stay.
    if (material.HasProperty(splatProperty))
        material.SetTexture(splatProperty, nullptr);
    if (material.HasProperty(normalProperty))
        material.SetTexture(normalProperty, nullptr);
}

Material* SplatMaterials::GetBasemapMaterial(Material* materialTemplate)
{
    FindShaders(materialTemplate);
    TerrainData* data = ResolveTerrainReference(m_TerrainData);
    Texture2D* basemap = data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr;
    // Made anew when its base map went; a terrain without one keeps the
    // material it has rather than making one every frame.
    if (m_BasemapMaterial != nullptr &&
        (m_BasemapMaterial->GetTexture(MainTexProperty()) != nullptr || basemap == nullptr))
    {
        // Without a template there is nothing to refresh: RecalculateBasemap redraws the same
        // texture object, which the material already holds.
        if (materialTemplate != nullptr)
        {
            m_BasemapMaterial->CopyPropertiesFrom(*materialTemplate);
            // The copy can bring in the template's own main texture, so the base map is set again
            // after it.
            m_BasemapMaterial->SetTexture(MainTexProperty(), basemap);
        }
        return m_BasemapMaterial;
    }
    DestroyMaterial(m_BasemapMaterial);
    m_BasemapMaterial = Material::CreateMaterial(m_BasemapShader, kSplatMaterialHideFlags);
    m_BasemapMaterial->SetTexture(MainTexProperty(), basemap);
    if (materialTemplate != nullptr)
    {
        m_BasemapMaterial->CopyPropertiesFrom(*materialTemplate);
        m_BasemapMaterial->SetTexture(MainTexProperty(), basemap);
    }
    return m_BasemapMaterial;
}
