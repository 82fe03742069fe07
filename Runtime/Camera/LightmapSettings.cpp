/*
 * Keeps a level's lightmap list in step with a flat table of texture IDs, which
 * BindObjectLightmaps reads when it binds an object's lightmaps. Loading, replacing and appending
 * end in RebuildTextureIDs, so the table follows the list. An additive load appends the loaded
 * list, then shifts the loaded renderers' indices by the old list length.
 */
#include "Runtime/Camera/LightmapSettings.h"

#include <algorithm>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Objects/ImplementObjectClass.h"

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

LightmapSettings::~LightmapSettings() = default;

template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

// The ID table is not among the transferred fields, so it is derived again from the list after a
// load.
void LightmapSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    RebuildTextureIDs();
}

void LightmapSettings::SetLightmaps(const Lightmaps& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

void LightmapSettings::RebuildTextureIDs()
{
    // Texture t of lightmap i sits at i * 3 + t, so the second texture of lightmap 2 is entry 7.
    m_TextureIDs.assign(m_Lightmaps.size() * 3, 0);
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        PPtr<Texture2D>* textures[3] = {&m_Lightmaps[i].lightmap, &m_Lightmaps[i].indirectLightmap,
                                        &m_Lightmaps[i].thirdLightmap};
        for (int t = 0; t < 3; ++t)
        {
            const Texture2D* texture = textures[t]->Resolve();
            m_TextureIDs[i * 3 + size_t(t)] = texture != nullptr ? int32_t(texture->GetTextureID()) : 0;
        }
    }
}

void LightmapSettings::AppendLightmaps(const Lightmaps& lightmaps)
{
    const int existing = int(m_Lightmaps.size());
    int count = int(lightmaps.size());
    if (existing + count > kMaxLightmaps)
    {
        // With 250 lightmaps present and 10 to add, 260 exceeds 254 and 4 fit. SetLightmaps takes
        // a list of any length, so the current one may already be past the limit; the clamp to 0
        // then keeps count from going negative.
        const int fits = std::max(int(kMaxLightmaps) - existing, 0);
        ErrorStringMsg(
            "Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only %i "
            "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
            count, int(kMaxLightmaps), fits);
        count = fits;
    }
    if (count < 1)
        return;
    m_Lightmaps.resize(size_t(existing + count));
    std::copy(lightmaps.begin(), lightmaps.begin() + count, m_Lightmaps.begin() + existing);
    RebuildTextureIDs();
}

const char* LightmapSettings::GetModeName(int mode)
{
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps",
                                         "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "Unknown";
}

void MergeAdditiveLevelLightmaps(AwakeQueue& queue)
{
    LightmapSettings* current = GetLightmapSettingsPtr();
    if (current == nullptr)
        return;
    LightmapSettings* loaded = nullptr;
    // The break below leaves just the inner loop; testing loaded here ends the outer one, so the
    // first match wins.
    for (int bucket = 0; bucket < AwakeQueue::kBucketCount && loaded == nullptr; ++bucket)
    {
        for (int i = 0; i < queue.GetBucketSize(bucket); ++i)
        {
            LightmapSettings* settings = dynamic_cast<LightmapSettings*>(queue.GetEntry(bucket, i).object);
            if (settings != nullptr && settings != current)
            {
                loaded = settings;
                break;
            }
        }
    }
    if (loaded == nullptr)
        return;

    // Read before the append, because afterwards the size includes the loaded lightmaps and would
    // shift indices too far.
    const int previous = int(current->GetLightmaps().size());
    if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
        WarningStringMsg("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                         "Loaded: %s. Will use: %s.",
                         LightmapSettings::GetModeName(current->GetLightmapsMode()),
                         LightmapSettings::GetModeName(loaded->GetLightmapsMode()),
                         LightmapSettings::GetModeName(current->GetLightmapsMode()));
    current->AppendLightmaps(loaded->GetLightmaps());
    // With no earlier lightmaps the loaded ones start at index 0, so their renderers' indices
    // already fit.
    if (previous == 0)
        return;

    for (int bucket = 0; bucket < AwakeQueue::kBucketCount; ++bucket)
    {
        for (int i = 0; i < queue.GetBucketSize(bucket); ++i)
        {
            // With 3 earlier lightmaps a loaded index 2 becomes 5, where the append put that
            // lightmap. If the append was cut short, the index can lie past the list, and
            // BindObjectLightmaps then treats the object as not lightmapped.
            Renderer* renderer = dynamic_cast<Renderer*>(queue.GetEntry(bucket, i).object);
            if (renderer == nullptr || !renderer->UsesLightmap())
                continue;
            // An index moved past what a renderer can hold means no
            // lightmap, never another level's lightmap.
            const int shifted = renderer->GetLightmapIndex() + previous;
            renderer->SetLightmapIndexSigned(shifted < int(kNoLightmapIndex) ? shifted : -1);
        }
    }
}

IMPLEMENT_OBJECT_CLASS(LightmapSettings)
