/*
 * Keeps a terrain's splat layers and their weight maps and blends them on the CPU into the base
 * map. After a load, Init replaces missing weight maps and marks the base map dirty;
 * RecalculateBasemapIfDirty later rebuilds it, with GetAlphamaps unpacking the weights and one
 * sampler per splat stepping over its texture. RecalculateBasemap(false) can leave the texture
 * unregistered, and UploadBasemap must then finish the work. The destructor deletes the base map,
 * whereas the weight maps are held only as references.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"

namespace
{
const int kSplatHideFlags = 13;
const int kWrapClamp = 1;
// Larger maps than the engine's largest texture side are refused.
const int kMaxMapResolution = 4096;

// Clamps first, so that values outside 0 to 1 cannot wrap in the byte, then truncates: 0.5 gives
// 127.5 and is stored as 127.
uint8_t ToByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// One splat as the base map samples it: a mip level read as RGBA and the
// 16.16 stepping over it.
struct SplatSampler
{
    dynamic_array<uint8_t> pixels{kMemTempAlloc};
    int width = 1, height = 1;
    uint32_t xStep = 0, zStep = 0, xStart = 0, zStart = 0;
    uint32_t x = 0, z = 0;
    // With a power-of-two width, the and with width * 65536 - 1 wraps a position at the texture's
    // edge without a division. For width 8 the mask is 0x7FFFF, so 8.5 texels (0x88000) becomes
    // 0.5 (0x8000).
    uint32_t xMask = 0, zMask = 0;

    const uint8_t* Texel(uint32_t column, uint32_t row) const
    {
        return pixels.data() + (size_t(row) * size_t(width) + column) * 4;
    }
};
} // namespace

// A texture made at run time, registered or (off the main thread) not.
Texture2D* NewTerrainRuntimeTexture(bool registered)
{
    const ClassRecord* record = FindObjectClass(Texture2D::kClassID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    if (registered)
        return CreateTexture2DObject(kMemTexture);
    // The factory is called directly here, so Reset has to be called by hand before the texture is
    // used.
    Texture2D* texture = static_cast<Texture2D*>(record->factory(kMemTexture, kCreateObjectFromNonMainThread));
    if (texture != nullptr)
        texture->Reset();
    return texture;
}

void DestroyTerrainRuntimeTexture(Texture2D* texture)
{
    if (texture == nullptr)
        return;
    // An ID of 0 marks a texture that was never registered, so there is no registration to undo.
    if (texture->GetInstanceID() == 0)
        DeleteObjectWithoutUnregister(texture);
    else
        DeleteObject(texture);
}


SplatDatabase::SplatDatabase(TerrainData* owner)
    : m_Splats(kMemTerrain), m_AlphaTextures(kMemTerrain), m_BaseMap(nullptr), m_BaseMapInstanceID(0), m_Owner(owner),
      m_AlphamapResolution(512), m_BaseMapResolution(512), m_BaseMapDirty(1)
{
}

SplatDatabase::~SplatDatabase()
{
    // A registered base map that something else deleted first (the
    // shutdown's unload passes walk objects by ID) is not deleted again.
    if (m_BaseMap != nullptr && (m_BaseMapInstanceID == 0 || FindObjectForInstanceID(m_BaseMapInstanceID) == m_BaseMap))
        DestroyTerrainRuntimeTexture(m_BaseMap);
    m_BaseMap = nullptr;
}

// Neither the base map nor its dirty flag is transferred; the base map is derived data that
// RecalculateBasemap makes again from the splats and weight maps.
template <class TransferFunction> void SplatDatabase::Transfer(TransferFunction& transfer)
{
    TerrainTransfer::TransferExact(transfer, m_Splats, "m_Splats");
    TerrainTransfer::TransferExact(transfer, m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
}

// The template's body is in this source, so a transfer type needs its instantiation here or its
// callers fail to link.
template void SplatDatabase::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void SplatDatabase::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void SplatDatabase::Transfer<ReferenceRemapTransfer>(ReferenceRemapTransfer&);
template void SplatDatabase::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

// Null stands both for an index out of range and for a reference that does not resolve, so callers
// need one test for the two.
Texture2D* SplatDatabase::GetAlphaTexture(int index)
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return ResolveTerrainReference(m_AlphaTextures[size_t(index)]);
}

void SplatDatabase::Init(int mode)
{
    if ((mode & 2) != 0)
        return;
    // Too few entries for the splats grow the list, so every group of four
    // has a map.
    const int needed = GetAlphamapCount();
    // The list only grows: five splats need (5 + 3) / 4 = 2 maps, while surplus maps from removed
    // splats stay.
    if (int(m_AlphaTextures.size()) < needed)
        m_AlphaTextures.resize(size_t(needed));
    for (int m = 0; m < needed; ++m)
    {
        if (GetAlphaTexture(m) != nullptr)
            continue;
        // Red holds the weight of splat 0, so a new first map shows that splat everywhere at full
        // weight, while a new later map adds nothing until it is painted.
        Texture2D* map = AllocateAlphamap(m == 0 ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0));
        m_AlphaTextures[size_t(m)] = PPtr<Texture2D>::FromInstanceID(map != nullptr ? map->GetInstanceID() : 0);
        if (map == nullptr)
            m_AlphaTextures[size_t(m)] = PPtr<Texture2D>();
    }
    m_BaseMapDirty = 1;
}

// Makes a registered map but does not add it to the list; the caller stores the reference. The
// clamp makes a loaded resolution of 0 still give a texture of one texel.
Texture2D* SplatDatabase::AllocateAlphamap(const ColorRGBAf& color)
{
    const int resolution = std::clamp(m_AlphamapResolution, 1, kMaxMapResolution);
    Texture2D* map = NewTerrainRuntimeTexture(true);
    if (map == nullptr)
        return nullptr;
    map->SetHideFlags(kSplatHideFlags);
    if (!map->InitTexture(resolution, resolution, kTexFormatARGB32, Texture2D::kInitMipMaps, 1))
    {
        // The map is already registered but nothing refers to it yet, so it has to be deleted
        // here.
        DeleteObject(map);
        return nullptr;
    }
    map->SetWrapMode(kWrapClamp);
    FillTextureWithColor(*map, color);
    map->SetName(FormatString("SplatAlpha %u", unsigned(m_AlphaTextures.size())).c_str());
    return map;
}

void FillTextureWithColor(Texture2D& texture, const ColorRGBAf& color)
{
    ImageView view;
    if (!texture.GetImageView(view, 0, 0))
    {
        ErrorString("Unable to retrieve image reference");
        return;
    }
    const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    const int format = view.GetFormat();
    // Formats other than the two handled below take the alpha byte in each byte of the pixel, and
    // the other channels are dropped.
    const int bytes = GetBytesPerPixel(format);
    for (int y = 0; y < view.GetHeight(); ++y)
    {
        uint8_t* row = view.GetRowPtr(y);
        for (int x = 0; x < view.GetWidth(); ++x)
        {
            uint8_t* pixel = row + size_t(x) * size_t(bytes);
            // The bytes follow the format's memory order: the colour (1, 0, 0, 0) is stored as 0,
            // 255, 0, 0 in ARGB32 and as 255, 0, 0, 0 in RGBA32.
            if (format == kTexFormatARGB32)
            {
                pixel[0] = a;
                pixel[1] = r;
                pixel[2] = g;
                pixel[3] = b;
            }
            else if (format == kTexFormatRGBA32)
            {
                pixel[0] = r;
                pixel[1] = g;
                pixel[2] = b;
                pixel[3] = a;
            }
            else
                std::fill(pixel, pixel + bytes, a);
        }
    }
    texture.Apply(true, false);
}

// Turns maps of four channels into one run of splat weights per texel. It may also change
// m_AlphamapResolution, so callers must read the resolution after the call.
void SplatDatabase::GetAlphamaps(dynamic_array<uint8_t>& weights)
{
    const int context = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    for (size_t m = 0; m < m_AlphaTextures.size(); ++m)
    {
        Texture2D* map = GetAlphaTexture(int(m));
        if (map == nullptr)
        {
            TerrainError(context, "splatdatabase alphamap %d is null", int(m));
            continue;
        }
        if (map->GetDataWidth() == m_AlphamapResolution)
            continue;
        // Map 0 sets the size for the rest: if the setting says 512 and map 0 is 256 wide, the
        // setting becomes 256 and later maps are compared with that. This pass has to end before
        // the output is sized from the setting.
        if (m == 0)
        {
            TerrainWarning(context,
                           "splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: please "
                           "resave the terrain asset.",
                           0);
            m_AlphamapResolution = map->GetDataWidth();
        }
        else
            TerrainError(context, "splatdatabase alphamap %d texture size doesn't match to other alphamap textures.",
                         int(m));
    }
    const int splats = GetSplatCount();
    const int resolution = std::clamp(m_AlphamapResolution, 0, kMaxMapResolution);
    const size_t texels = size_t(resolution) * size_t(resolution);
    weights.clear();
    weights.resize(size_t(splats) * texels);
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    for (size_t m = 0; m < m_AlphaTextures.size(); ++m)
    {
        Texture2D* map = GetAlphaTexture(int(m));
        bool read = false;
        // A map of another size cannot share the texel index, so it is passed over with an error
        // and the other maps are still read.
        if (map != nullptr && map->GetDataWidth() == resolution && map->GetDataHeight() == resolution)
        {
            pixels.resize(texels * 4);
            read = map->GetPixels32(0, pixels.data());
        }
        if (!read)
        {
            TerrainError(context, "splatdatabase alphamap %d is invalid", int(m));
            continue;
        }
        for (int c = 0; c < 4; ++c)
        {
            // Splat 5 is channel 1 of map 1. With 6 splats its weight for texel t goes to
            // weights[t * 6 + 5], and the loop ends before channels 2 and 3 of that map.
            const int splat = int(m) * 4 + c;
            if (splat >= splats)
                break;
            for (size_t t = 0; t < texels; ++t)
                weights[t * size_t(splats) + size_t(splat)] = pixels[t * 4 + size_t(c)];
        }
    }
}

void SplatDatabase::RecalculateBasemap(bool upload)
{
    const int res = m_BaseMapResolution;
    if (res < 1 || res > kMaxMapResolution)
    {
        TerrainError(m_Owner != nullptr ? m_Owner->GetInstanceID() : 0, "Terrain base map resolution %d is out of range.",
                     res);
        // Clearing the flag keeps RecalculateBasemapIfDirty from logging the same error at every
        // call. The returns further down leave it set, so those failures are tried again.
        m_BaseMapDirty = 0;
        return;
    }
    if (m_BaseMap == nullptr)
    {
        // Off the main thread the texture is registered later, by UploadBasemap.
        m_BaseMap = NewTerrainRuntimeTexture(upload);
        if (m_BaseMap == nullptr)
            return;
        // The terrain's own: kept from unloading, deleted by this database.
        m_BaseMap->SetHideFlags(kSplatHideFlags);
        m_BaseMap->SetWrapMode(kWrapClamp);
        // This is 0 for an unregistered texture, which the destructor then deletes without looking
        // it up.
        m_BaseMapInstanceID = m_BaseMap->GetInstanceID();
        if (!m_BaseMap->InitTexture(res, res, kTexFormatRGBA32, 5, 1))
        {
            DestroyTerrainRuntimeTexture(m_BaseMap);
            m_BaseMap = nullptr;
            m_BaseMapInstanceID = 0;
            return;
        }
    }
    else if (m_BaseMap->GetDataWidth() != res || m_BaseMap->GetDataHeight() != res ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap())
        m_BaseMap->InitTexture(res, res, kTexFormatRGBA32, Texture2D::kInitMipMaps, 1);
    uint8_t* image = m_BaseMap->GetRawImageData();
    if (image == nullptr)
        return;

    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    const int splats = GetSplatCount();
    dynamic_array<SplatSampler> samplers(kMemTempAlloc);
    samplers.resize(size_t(splats));
    int colorSpace = 0;
    const int context = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    for (int i = 0; i < splats; ++i)
    {
        SplatSampler& sampler = samplers[size_t(i)];
        const SplatPrototype& splat = m_Splats[size_t(i)];
        Texture2D* texture = ResolveTerrainReference(splat.texture);
        if (texture == nullptr)
        {
            TerrainError(context, "Terrain splat %d is null.", i);
            // The sampler keeps its size of 1 by 1 with zero steps and masks, so a missing texture
            // blends as plain white.
            sampler.pixels.resize(4, 255);
            continue;
        }
        // One splat texture with a nonzero colour space is enough to mark the whole base map.
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
        const float tilesX = size.x / splat.tileSize.x;
        const float tilesZ = size.z / splat.tileSize.y;
        const int w0 = texture->GetDataWidth(), h0 = texture->GetDataHeight();
        // The base map pixels that one tile covers, cut to a whole number and at least 1. A tile
        // count of zero gives an infinite quotient, which also counts as 1.
        const auto perTile = [res](float tiles) {
            const float t = float(res) / tiles;
            return std::max(1.0f, std::isfinite(t) ? std::trunc(std::clamp(t, -1e9f, 1e9f)) : 1.0f);
        };
        const double ratio = double(w0) * double(h0) / (double(perTile(tilesX)) * double(perTile(tilesZ)));
        const int mipCount = std::max(1, texture->CountDataMipmaps());
        // Half the log2 of the source texels per base map pixel gives the mip whose texels are
        // about as large as those pixels. With a 1500 unit terrain, 15 unit tiles and res 512, a
        // tile covers 512 / 100 = 5 pixels. A 512 by 512 texture then has 262144 / 25 = 10486
        // texels a pixel, half the log2 is 6.68, and mip 6 is read, 8 by 8 texels. The lower bound
        // of 1e-30 keeps the log2 finite.
        const int mip = std::clamp(int(std::trunc(0.5 * std::log2(std::max(ratio, 1e-30)))), 0, mipCount - 1);
        // A mip smaller than a compression block is still stored as a whole block, so with 4 by 4
        // blocks the sides never go below 4.
        const int block = std::max(1, GetTextureFormatBlockSize(texture->GetTextureFormat()));
        sampler.width = std::max(w0 >> mip, block);
        sampler.height = std::max(h0 >> mip, block);
        sampler.pixels.resize(size_t(sampler.width) * size_t(sampler.height) * 4);
        if (!texture->GetPixels32(mip, sampler.pixels.data()))
        {
            // An unreadable texture adds black, and the rest of the base map is still built.
            std::fill(sampler.pixels.begin(), sampler.pixels.end(), uint8_t(0));
            TerrainError(context, "Failed to get pixels of splat texture");
        }
        // Going through int64 lets a negative value wrap modulo 2^32, and the mask then counts it
        // back from the far edge: -1 texel is 0xFFFF0000, which for width 8 masks to 0x70000,
        // column 7.
        auto fixed = [](double value) { return uint32_t(int64_t(std::clamp(value, -2147483648.0, 2147483647.0))); };
        // In the example above, 100 tiles of 8 texels over 512 pixels make 1.5625 texels a pixel,
        // a step of 102400.
        sampler.xStep = fixed(double(tilesX) * sampler.width / res * 65536.0);
        sampler.zStep = fixed(double(tilesZ) * sampler.height / res * 65536.0);
        // The terrain size cancels out, which leaves the offset in tiles times the texels of a
        // tile: 7.5 units into a 15 unit tile of 8 texels starts at texel 4.
        sampler.xStart = fixed(sampler.width * (double(splat.tileOffset.x) / size.x) * tilesX * 65536.0);
        sampler.zStart = fixed(sampler.height * (double(splat.tileOffset.y) / size.z) * tilesZ * 65536.0);
        sampler.xMask = uint32_t(sampler.width) * 65536u - 1;
        sampler.zMask = uint32_t(sampler.height) * 65536u - 1;
        // Half a step puts the sample in the middle of the base map pixel rather than on its edge.
        sampler.z = (sampler.zStart + sampler.zStep / 2) & sampler.zMask;
    }
    m_BaseMap->SetStoredColorSpaceNoDirty(colorSpace);

    if (splats == 0)
        std::fill(image, image + size_t(res) * size_t(res) * 4, uint8_t(255));
    else
    {
        dynamic_array<uint8_t> weights(kMemTempAlloc);
        GetAlphamaps(weights);
        // Read only after GetAlphamaps, which may have changed it to the width of map 0.
        const int alphaRes = m_AlphamapResolution;
        // Weight texels per base map pixel in 16.16: 512 texels over 1024 pixels give 32768, so
        // two pixels in a row share a weight. The division rounds down, which keeps the last
        // pixel's index below alphaRes.
        const uint64_t e = (uint64_t(uint32_t(alphaRes)) * 65536u) / uint64_t(res);
        uint64_t alphaRowFixed = 0;
        for (int r = 0; r < res; ++r, alphaRowFixed += e)
        {
            const size_t alphaRow = size_t(alphaRowFixed >> 16);
            // Splats step at their own rates, so each sampler carries its own column position and
            // goes back to its start for every row.
            for (SplatSampler& sampler : samplers)
                sampler.x = (sampler.xStart + sampler.xStep / 2) & sampler.xMask;
            uint64_t alphaColumnFixed = 0;
            for (int c = 0; c < res; ++c, alphaColumnFixed += e)
            {
                const size_t alphaColumn = size_t(alphaColumnFixed >> 16);
                const size_t weightBase = (alphaRow * size_t(alphaRes) + alphaColumn) * size_t(splats);
                uint32_t red = 0, green = 0, blue = 0;
                for (int s = 0; s < splats; ++s)
                {
                    SplatSampler& sampler = samplers[size_t(s)];
                    // An index past the array counts as weight 0; this can happen when
                    // GetAlphamaps sized the array from a clamped resolution.
                    const uint32_t w = weightBase + size_t(s) < weights.size() ? weights[weightBase + size_t(s)] : 0;
                    const uint32_t row = std::min(sampler.z >> 16, uint32_t(sampler.height - 1));
                    const uint32_t column = std::min(sampler.x >> 16, uint32_t(sampler.width - 1));
                    const uint8_t* texel = sampler.width * sampler.height * 4 == int(sampler.pixels.size())
                                               ? sampler.Texel(column, row)
                                               : sampler.pixels.data();
                    sampler.x = (sampler.x + sampler.xStep) & sampler.xMask;
                    // Each product is truncated on its own: weight 255 on a texel of 200 adds
                    // 51000 / 256 = 199. The sums can pass 255 where the weights add up to more
                    // than one full layer, hence the limit when they are stored.
                    red += (w * texel[0]) / 256;
                    green += (w * texel[1]) / 256;
                    blue += (w * texel[2]) / 256;
                }
                uint8_t* pixel = image + (size_t(r) * size_t(res) + size_t(c)) * 4;
                pixel[0] = uint8_t(std::min(red, 255u));
                pixel[1] = uint8_t(std::min(green, 255u));
                pixel[2] = uint8_t(std::min(blue, 255u));
                pixel[3] = 0;
            }
            for (SplatSampler& sampler : samplers)
                sampler.z = (sampler.z + sampler.zStep) & sampler.zMask;
        }
    }
    // The smaller mips derive from level 0, so they are rebuilt once it is complete and before the
    // upload.
    m_BaseMap->RebuildMipMap();
    if (upload)
        UploadBasemap();
    m_BaseMapDirty = 0;
}

void SplatDatabase::RecalculateBasemapIfDirty()
{
    if (m_BaseMapDirty != 0)
        RecalculateBasemap(true);
}

void SplatDatabase::UploadBasemap()
{
    if (m_BaseMap == nullptr)
        return;
    if (m_BaseMap->GetInstanceID() == 0)
    {
        m_BaseMap->AssignNewInstanceID();
        m_BaseMap->SetHideFlags(kSplatHideFlags);
        m_BaseMap->SetWrapMode(kWrapClamp);
        // If this stayed 0, the destructor would take the texture for an unregistered one and
        // delete it without asking whether it still lives.
        m_BaseMapInstanceID = m_BaseMap->GetInstanceID();
    }
    m_BaseMap->OnLoaded(kOnLoadedDefault);
}
