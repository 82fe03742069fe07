/*
 * Keeps LOD groups in a dense array and, for one camera at a time, turns distance into a level
 * mask and a fade for each group. AddGroup appends an entry and hands its index to the group,
 * while RemoveGroup fills the hole with the last entry, so the array and the groups' stored
 * indices have to change together. RecomputeEntry does the divisions ahead of time, which leaves
 * SelectLevels one scaled distance per group to compare with stored ones. Bias and maximum level
 * arrive from the quality settings through callbacks that are hooked up only after the manager
 * exists.
 */
#include "Runtime/Camera/LODGroupManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
LODGroupManager* gManager = nullptr;

// A bias set while there is no manager is dropped; CreateLODGroupManager has the quality settings
// applied again to make up for it.
void SetBias(float bias)
{
    if (gManager != nullptr)
        gManager->SetLODBias(bias);
}

void SetMaximumLevel(int level)
{
    if (gManager != nullptr)
        gManager->SetMaximumLODLevel(level);
}

// Scales the squared camera distance by the squared factor, so groups out of range are rejected
// without a square root. For a 60 degree view at bias 1 the factor is 1.155, so a group 3 units
// away is compared as 3.46.
void SelectPerspective(const LODGroupEntry& entry, float factor0Squared, const Vector3f& position, int maximumLevel,
                       uint8_t& mask, float& fade)
{
    mask = 0;
    fade = 0.0f;
    const float l = factor0Squared * SqrMagnitude(position - entry.referencePoint);
    if (l > entry.largestDistanceSquared)
        return;
    uint32_t bit = 1u << maximumLevel;
    // Starting at maximumLevel skips the finer levels, so a near group gets that level instead. A
    // group with no level that high keeps mask 0.
    for (int i = maximumLevel; i < entry.levelCount; ++i, bit <<= 1)
    {
        const float distance = entry.distances[i];
        if (l < distance * distance)
        {
            const float t = distance - std::sqrt(l);
            if (entry.fadeDistance != 0.0f && t < entry.fadeDistance)
            {
                // Inside the band both this level and the next are selected. With distance 4, band
                // 1 and a scaled distance of 3.46, level 0 gives mask 3 and fade 0.54. For level 7
                // the second bit falls outside the byte and the mask is 128.
                mask = uint8_t(bit | bit << 1);
                fade = t / entry.fadeDistance;
            }
            else
            {
                mask = uint8_t(bit);
                fade = 1.0f;
            }
            return;
        }
    }
}

// Distance plays no part in an orthographic view: d is the same for every group of the camera and
// depends only on its size and the bias.
void SelectOrthographic(const LODGroupEntry& entry, float d, int maximumLevel, uint8_t& mask, float& fade)
{
    mask = 0;
    fade = 0.0f;
    uint32_t bit = 1u << maximumLevel;
    for (int i = maximumLevel; i < entry.levelCount; ++i, bit <<= 1)
    {
        const float distance = entry.distances[i];
        if (d < distance)
        {
            // A zero fadeDistance needs no test of its own, because distance - d is above 0 here.
            if (entry.fadeDistance > distance - d)
            {
                mask = uint8_t(bit | bit << 1);
                fade = (distance - d) / entry.fadeDistance;
            }
            else
            {
                mask = uint8_t(bit);
                fade = 1.0f;
            }
            return;
        }
    }
}
} // namespace

LODFactors ComputeLODFactors(const CullInput& input, float lodBias)
{
    // The field of view is in degrees, and pi / 360 both halves it and converts it to radians.
    const float x = input.isOrthographic ? input.orthoSize : std::tan(input.fieldOfView * kPI / 360.0f);
    LODFactors factors;
    factors.factor0 = 2.0f * x / lodBias;
    factors.factor1 = input.pixelHeight != 0 ? 2.0f * x / float(input.pixelHeight) / lodBias : 0.0f;
    return factors;
}

LODGroupManager::LODGroupManager()
{
    // Takes slot 0 out of use, so the first group gets index 1.
    m_Entries.resize(1);
}

int LODGroupManager::AddGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    const int index = int(m_Entries.size());
    m_Entries.emplace_back();
    group.SetLODGroupIndex(index);
    RecomputeEntry(index, group, worldPoint, worldSize);
    m_Entries.back().forcedMask = 0;
    return index;
}

// The index is not checked, so it must name an existing entry. forcedMask is left as it is and
// survives a recompute.
void LODGroupManager::RecomputeEntry(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    LODGroupEntry& entry = m_Entries[size_t(index)];
    entry.referencePoint = worldPoint;
    entry.group = &group;
    const LODGroup::LODs& lods = group.GetLODs();
    entry.levelCount = std::min(int(lods.size()), int(kMaximumLODLevels));
    float largest = 0.0f;
    for (int i = 0; i < entry.levelCount; ++i)
    {
        // A world size of 2 and a height of 0.5 give distance 4. Selection takes the first level
        // that fits, so heights must fall from level to level for each one to be reachable.
        entry.distances[i] = worldSize / lods[size_t(i)].screenRelativeHeight;
        largest = std::max(largest, entry.distances[i]);
    }
    entry.largestDistanceSquared = largest * largest;
    const float transition = group.GetScreenRelativeTransitionHeight();
    entry.fadeDistance = 0.0f;
    if (transition > 1e-5f && entry.levelCount > 0)
    {
        const float h0 = lods[0].screenRelativeHeight;
        // The band is measured at level 0 and used for all levels. Size 2, height 0.5 and
        // transition 0.1 give 2 / 0.4 - 2 / 0.5 = 1.
        entry.fadeDistance = worldSize / (h0 - transition) - worldSize / h0;
    }
}

void LODGroupManager::UpdateReferencePoint(int index, const Vector3f& worldPoint)
{
    if (index > 0 && index < GetCount())
        m_Entries[size_t(index)].referencePoint = worldPoint;
}

void LODGroupManager::RemoveGroup(LODGroup& group)
{
    const int index = group.GetLODGroupIndex();
    // The owner test stops a stale index from removing another group's entry. A second removal
    // ends here too, since the first one set the index to -1.
    if (index <= 0 || index >= GetCount() || m_Entries[size_t(index)].group != &group)
        return;
    const size_t last = m_Entries.size() - 1;
    if (size_t(index) != last)
    {
        // With entries 0 to 4, removing 2 copies entry 4 into slot 2 and tells its group the new
        // index. Without that call the moved group would go on using slot 4.
        m_Entries[size_t(index)] = m_Entries[last];
        m_Entries[size_t(index)].group->SetLODGroupIndex(index);
    }
    m_Entries.pop_back();
    group.SetLODGroupIndex(-1);
}

// Both arrays need room for GetCount() values, as slot 0 is written too.
void LODGroupManager::SelectLevels(const CullInput& input, uint8_t* masks, float* fades) const
{
    masks[0] = 0;
    fades[0] = 0.0f;
    const LODFactors factors = ComputeLODFactors(input, m_LODBias);
    const float factor0Squared = factors.factor0 * factors.factor0;
    // The clamp keeps the shift by maximumLevel within the eight mask bits.
    const int maximumLevel = std::clamp(m_MaximumLODLevel, 0, int(kMaximumLODLevels) - 1);
    for (size_t i = 1; i < m_Entries.size(); ++i)
    {
        const LODGroupEntry& entry = m_Entries[i];
        if (entry.forcedMask != 0)
        {
            masks[i] = uint8_t(entry.forcedMask);
            fades[i] = 1.0f;
        }
        else if (input.isOrthographic)
            SelectOrthographic(entry, factors.factor0, maximumLevel, masks[i], fades[i]);
        else
            SelectPerspective(entry, factor0Squared, input.lodPosition, maximumLevel, masks[i], fades[i]);
    }
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return gManager;
}

void CreateLODGroupManager()
{
    if (gManager != nullptr)
        return;
    gManager = ARDYN_NEW(LODGroupManager, kMemRenderer)();
    QualitySettingsTargets& targets = GetQualitySettingsTargets();
    targets.setLODBias = SetBias;
    targets.setMaximumLODLevel = SetMaximumLevel;
    // Comes after both targets are set, so that the settings can reach the new manager through
    // them.
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings();
}

void DestroyLODGroupManager()
{
    QualitySettingsTargets& targets = GetQualitySettingsTargets();
    // Clears a target only while it still holds this file's callback, so one installed by other
    // code stays.
    if (targets.setLODBias == SetBias)
        targets.setLODBias = nullptr;
    if (targets.setMaximumLODLevel == SetMaximumLevel)
        targets.setMaximumLODLevel = nullptr;
    ARDYN_DELETE(gManager, kMemRenderer);
    gManager = nullptr;
}

void ApplyLODFade(float fade, float value)
{
    static const int keyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    static const FastPropertyName lodFade("ardyn_LODFade");
    if (Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties())
        global->SetVector(lodFade, Vector4f(0, 0, fade, value));
    // The comparison is exact, so callers must pass the literal 0.999f to switch fading off; a
    // fade of 1 still enables the keyword.
    if (fade == 0.999f)
        GlobalShaderKeywords.Disable(keyword);
    else
        GlobalShaderKeywords.Enable(keyword);
}
