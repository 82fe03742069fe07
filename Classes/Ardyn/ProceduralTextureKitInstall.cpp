/*
 * Passes the address of the kit from GetStandInKit to SetProceduralTextureKit.
 */
#include "Classes/Ardyn/ProceduralTextureKitInstall.h"

#include "Platform/ProceduralTextureKit/ProceduralTextureKit.h"

void InstallProceduralTextureKit()
{
    SetProceduralTextureKit(&ProceduralTextureKit::GetStandInKit());
}
