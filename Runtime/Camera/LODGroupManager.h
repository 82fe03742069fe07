#pragma once

// One compact entry per registered LOD group with the distances at which
// each level takes over, and the per-camera choice of a level mask and a
// fade value per group. Entry 0 is never a group: a renderer whose group
// index is 0 (a disabled group) is in no selected level. Culling keeps a
// renderer of a group only when its level bits meet the selected mask.

#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Vector3.h"

class LODGroup;
struct CullInput;

enum
{
    kMaximumLODLevels = 8
};

struct LODGroupEntry
{
    Vector3f referencePoint = Vector3f(0, 0, 0);
    // Farther groups (squared) select nothing.
    float largestDistanceSquared = 0.0f;
    float distances[kMaximumLODLevels] = {};
    int levelCount = 0;
    // The cross-fade band's width in distance units (0 no fade).
    float fadeDistance = 0.0f;
    LODGroup* group = nullptr;
    // Selected as is with fade 1 when not 0.
    int forcedMask = 0;
};

struct LODFactors
{
    float factor0 = 0.0f;
    float factor1 = 0.0f;
};
// x = orthographic size, or tan(fov / 2); factor0 = 2x / bias, factor1 =
// 2x / pixel height / bias.
LODFactors ComputeLODFactors(const CullInput& input, float lodBias);

class LODGroupManager
{
public:
    LODGroupManager();

    int AddGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void RecomputeEntry(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void UpdateReferencePoint(int index, const Vector3f& worldPoint);
    // The last entry takes the group's slot.
    void RemoveGroup(LODGroup& group);
    // One mask and fade per entry, masks[0] = 0.
    void SelectLevels(const CullInput& input, uint8_t* masks, float* fades) const;

    int GetCount() const { return int(m_Entries.size()); }
    const LODGroupEntry& GetEntry(int index) const { return m_Entries[size_t(index)]; }
    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }

private:
    std::vector<LODGroupEntry, LabeledStlAllocator<LODGroupEntry, kMemRendererId>> m_Entries;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};

// The one manager, from the LOD group class's initialisation to its
// clean-up; null outside.
LODGroupManager* GetLODGroupManagerPtr();
void CreateLODGroupManager();
void DestroyLODGroupManager();

// Hands a node's LOD-fade values to the device ("ardyn_LODFade" =
// (0, 0, fade, value)) and switches "ENABLE_LOD_FADE" on, except for a fade
// of exactly 0.999, which switches it off.
void ApplyLODFade(float fade, float value);
