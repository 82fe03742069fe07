#pragma once

// The terrain module's face towards the engine, installed at the module's
// initialisation and cleared at its clean-up. The core of the engine calls
// none of its operations; the terrain module declares them.

class ITerrainManager
{
public:
    virtual ~ITerrainManager() {}
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrainManager);
