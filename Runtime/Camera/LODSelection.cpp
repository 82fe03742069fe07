/*
 * Holds the one current LOD selection, copied in whole and read by reference.
 */
#include "Runtime/Camera/LODSelection.h"

namespace
{
LODSelection gSelection;
}

void SetLODSelection(const LODSelection& selection)
{
    gSelection = selection;
}

const LODSelection& GetLODSelection()
{
    return gSelection;
}

void ApplyLODFade(float, float) {}
