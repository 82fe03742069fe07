#pragma once

// The materials that draw a terrain's patches: one first pass plus one add
// pass per further group of four splats for near patches, and one base-map
// material for far ones. One per patch renderer; the materials are its own.

#include "Runtime/Objects/PPtr.h"

class Material;
class Shader;
class TerrainData;

class SplatMaterials
{
public:
    enum
    {
        kMaxSplatMaterials = 32
    };

    explicit SplatMaterials(PPtr<TerrainData> terrainData);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    void Cleanup();
    void FindShaders(Material* materialTemplate);
    // The 32 slots; count gets the number to draw.
    Material** GetSplatMaterials(Material* materialTemplate, int& count);
    Material* GetBasemapMaterial(Material* materialTemplate);
    void SetupSplat(Material& material, int channel, int splatIndex, int withNormals);

    Shader* GetBasemapShader() const { return m_BasemapShader; }
    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }

private:
    PPtr<TerrainData> m_TerrainData;
    Shader* m_BasemapShader;
    Shader* m_FirstPassShader;
    Shader* m_AddPassShader;
    Material* m_Materials[kMaxSplatMaterials];
    Material* m_BasemapMaterial;
    Material* m_Template;
    // The template's instance ID, so a template that went away is noticed.
    int m_TemplateID;
};
