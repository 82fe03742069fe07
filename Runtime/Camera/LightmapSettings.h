#pragma once

// A level's baked lightmaps (manager slot 20): the lightmap list renderers
// index into, the lightmaps mode, the colour space they were baked in, the
// dual-lightmaps-in-forward switch and the light-probe asset. A table of the
// lightmaps' texture IDs (three per lightmap, 0 for a missing texture) is
// rebuilt after every load and append.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"

inline constexpr char kLightProbesReferenceType[] = "PPtr<LightProbes>";
typedef StoredReference<kLightProbesReferenceType> LightProbesReference;

struct LightmapData
{
    PPtr<Texture2D> lightmap;
    PPtr<Texture2D> indirectLightmap;
    // Not stored; always empty.
    PPtr<Texture2D> thirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lightmap, "m_Lightmap");
        transfer.Transfer(indirectLightmap, "m_IndirectLightmap");
    }
};

class LightmapSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager)

public:
    enum LightmapsMode
    {
        kSingleLightmapsMode = 0,
        kDualLightmapsMode = 1,
        kDirectionalLightmapsMode = 2,
        kRNMMode = 3
    };
    enum
    {
        kMaxLightmaps = 254
    };
    typedef std::vector<LightmapData, LabeledStlAllocator<LightmapData, kMemDynamicArrayId>> Lightmaps;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void OnLoaded(int mode) override;

    const Lightmaps& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const Lightmaps& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    bool UseDualLightmapsInForward() const
    {
        return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
    }
    const LightProbesReference& GetLightProbes() const { return m_LightProbes; }

    // Three texture IDs per lightmap.
    const std::vector<int32_t>& GetTextureIDs() const { return m_TextureIDs; }
    int GetTextureIDCount() const { return int(m_TextureIDs.size() / 3); }
    void RebuildTextureIDs();
    // Appends what fits below the lightmap limit (the rest is logged).
    void AppendLightmaps(const Lightmaps& lightmaps);

    // "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM".
    static const char* GetModeName(int mode);

protected:
    ~LightmapSettings() override;

private:
    std::vector<int32_t> m_TextureIDs;
    LightProbesReference m_LightProbes;
    Lightmaps m_Lightmaps;
    int m_LightmapsMode = kDualLightmapsMode;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

class AwakeQueue;
// The additive level load's merge: appends the loaded level's lightmaps to
// the current ones, moves the loaded renderers' lightmap indices past the
// current lightmaps and warns when the lightmaps modes differ (the current
// mode stays).
void MergeAdditiveLevelLightmaps(AwakeQueue& queue);

// None before the level's managers exist.
inline LightmapSettings* GetLightmapSettingsPtr()
{
    return static_cast<LightmapSettings*>(GetManagerPtrByIndex(kLightmapSettingsSlot));
}
