#pragma once

// Linking procedural materials through the procedural-texture kit: their
// prototypes' graphs are pushed into one link, each output texture gets its
// pixel format and channel layout, the wanted outputs are selected and the
// linked bytes become one engine handle the materials share.

#include <cstdint>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceInput;
struct SubstanceLinkerHandle;
struct LinkedSubstanceData;

// Links, assigns linked data and marks failures (flag 0x800). The caller
// holds SubstanceInputLock, so packing runs never overlap.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
// Gives every texture its formatted output; 0 or the kit's error code.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs);
// The kit's rename callback, applied to the material being packed.
void OnSubstanceUIDChanged(SubstanceLinkerHandle* handle, int kind, uint32_t oldUID, uint32_t newUID);
// Releases the engine handle, the bytes the record owns and the record.
void FreeLinkedSubstanceData(LinkedSubstanceData* record);
