#pragma once

// The painted surface of a terrain: splat layers (tiled textures) blended by
// weights kept four to an alpha-map texture, and the base map, one small
// texture of the blended colours for distant patches.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

class TerrainData;
class Texture2D;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize{15, 15};
    Vector2f tileOffset{0, 0};

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

class SplatDatabase
{
public:
    explicit SplatDatabase(TerrainData* owner);
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // After a load: alpha maps that do not resolve are made anew (unless the
    // threaded bit 2 of mode is set) and the base map is marked dirty.
    void Init(int mode);
    // Splat count bytes per alpha texel, texel by texel.
    void GetAlphamaps(dynamic_array<uint8_t>& weights);
    Texture2D* AllocateAlphamap(const ColorRGBAf& color);
    void RecalculateBasemap(bool upload);
    void RecalculateBasemapIfDirty();
    void UploadBasemap();
    Texture2D* GetAlphaTexture(int index);
    Texture2D* GetBasemap() const { return m_BaseMap; }
    bool IsBasemapDirty() const { return m_BaseMapDirty != 0; }
    void SetBasemapDirty() { m_BaseMapDirty = 1; }

    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetAlphamapResolution(int resolution) { m_AlphamapResolution = resolution; }
    void SetBaseMapResolution(int resolution) { m_BaseMapResolution = resolution; }
    dynamic_array<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    dynamic_array<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int GetSplatCount() const { return int(m_Splats.size()); }
    // The alpha maps the splats need: ceil(splats / 4).
    int GetAlphamapCount() const { return (int(m_Splats.size()) + 3) / 4; }

private:
    dynamic_array<SplatPrototype> m_Splats;
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures;
    Texture2D* m_BaseMap;
    // The base map's ID once registered (0 before): how the destructor tells
    // whether it still lives.
    int m_BaseMapInstanceID;
    TerrainData* m_Owner;
    int m_AlphamapResolution;
    int m_BaseMapResolution;
    uint8_t m_BaseMapDirty;
};

// Sets every pixel of image 0 to the colour, stored for the texture's format,
// and applies it; logs "Unable to retrieve image reference" when the pixels
// cannot be viewed.
void FillTextureWithColor(Texture2D& texture, const ColorRGBAf& color);

// A texture made at run time and reset: registered (main thread) or without
// an instance ID (loading thread; it is registered later). Null when the
// texture class is missing.
Texture2D* NewTerrainRuntimeTexture(bool registered);
// Destroys such a texture, registered or not.
void DestroyTerrainRuntimeTexture(Texture2D* texture);
