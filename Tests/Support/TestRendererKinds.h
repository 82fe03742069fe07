#pragma once

// Renderer kinds for tests of the render loops and the batcher: a renderer
// of any type (with a render mode for particle renderers) that records its
// own draws, and batch routines that record what they were given. Header
// only; suites that use it link the rendering library.

#include <string>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererBatcher.h"

namespace TestSupport
{
// One draw: "render <name> <subset>" from the renderer itself, or
// "batch <type> <names...>" from a batch routine.
inline std::vector<std::string>& RecordedRendererDraws()
{
    static std::vector<std::string> draws;
    return draws;
}

class TestRendererKind : public BaseRenderer
{
public:
    TestRendererKind(int type, std::string name, int renderMode = 0)
        : BaseRenderer(type), m_Name(std::move(name)), m_RenderMode(renderMode)
    {
    }
    void Render(int subsetIndex, const ChannelBindings&) override
    {
        RecordedRendererDraws().push_back("render " + m_Name + " " + std::to_string(subsetIndex));
    }
    void RefreshTransform() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    MaterialReference GetMaterial(int) const override { return MaterialReference(); }
    int GetRenderMode() const override { return m_RenderMode; }
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
    int m_RenderMode;
};

// A batch routine that records the type and the names of its instances.
inline void RecordBatch(const BatchInstance* instances, int count, const ChannelBindings&)
{
    std::string text = "batch " + std::to_string(instances[0].renderer->GetRendererType());
    for (int i = 0; i < count; ++i)
        text += " " + static_cast<const TestRendererKind*>(instances[i].renderer)->GetName();
    RecordedRendererDraws().push_back(text);
}

// Installs RecordBatch for the three batchable kinds while alive.
class ScopedRecordingBatchRoutines
{
public:
    ScopedRecordingBatchRoutines()
    {
        for (int type : {int(kRendererMesh), int(kRendererSprite), int(kRendererParticleSystem)})
        {
            m_Saved.push_back(GetRendererBatchRoutine(type));
            SetRendererBatchRoutine(type, RecordBatch);
        }
        RecordedRendererDraws().clear();
    }
    ~ScopedRecordingBatchRoutines()
    {
        const int types[] = {kRendererMesh, kRendererSprite, kRendererParticleSystem};
        for (size_t i = 0; i < m_Saved.size(); ++i)
            SetRendererBatchRoutine(types[i], m_Saved[i]);
    }

private:
    std::vector<RendererBatchRoutine*> m_Saved;
};
} // namespace TestSupport
