#pragma once

// A recording device that takes every fixed-function pass, so that shaders
// of fixed-function passes parse and materials of them can be made. Header
// only; suites that use it link the test support library.

#include "Tests/Support/RecordingGfxDevice.h"

class CombiningGfxDevice : public RecordingGfxDevice
{
public:
    CombinerSetup* CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages) override
    {
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    int m_Setup = 0;
};
