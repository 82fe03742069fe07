#pragma once

// The LOD level chosen per LOD group for one camera: the LOD group manager
// installs its selection; without one there are no LOD groups and culling
// selects no level of any group.

#include <cstdint>

struct CullInput;

struct LODSelection
{
    // The number of LOD groups.
    int (*getGroupCount)() = nullptr;
    // One level mask and fade per group, from the culling parameters.
    void (*select)(const CullInput& input, uint8_t* masks, float* fades, int count) = nullptr;
};

void SetLODSelection(const LODSelection& selection);
const LODSelection& GetLODSelection();

// Hands a node's two LOD-fade values to the device before its draw. LOD
// fading is not built yet (it comes with LOD groups): nothing is set.
void ApplyLODFade(float fade, float fadeDetail);
