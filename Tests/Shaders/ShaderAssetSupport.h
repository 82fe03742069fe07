#pragma once

// Shader assets and materials made the way the engine makes them (through
// the class registry, destroyed through the object model), over the engine
// this suite's environment starts, with an error shader served as the
// built-in resource "Internal-ErrorShader.shader".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace ShaderAssetTests
{
// A fixed-function error shader: magenta, nothing else.
extern const char kFixedErrorShader[];

// Takes every fixed-function pass.
class AcceptingDevice : public RecordingGfxDevice
{
public:
    using RecordingGfxDevice::RecordingGfxDevice;
    CombinerSetup* CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages) override;
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    int m_Setup = 0;
};

// Starts the shader runtime and serves the error shader; everything made
// through it is destroyed at the end, then the error shader and the
// runtime's tables.
class ShaderAssetFixture
{
public:
    void Start(const std::string& errorShaderText);
    void Stop();

    // Parsed; registered in the ScriptMapper under its parsed name unless
    // told otherwise.
    Shader& MakeShader(const std::string& text, bool registerName = true);
    Material& MakeMaterial(Shader* shader);
    void Forget(Object& object);
    void Adopt(Object& object) { m_Created.push_back(object.GetInstanceID()); }
    Shader* ErrorShader() const { return m_ErrorShader; }

private:
    std::vector<int> m_Created;
    Shader* m_ErrorShader = nullptr;
};

// The data folder's error shader, as the content holds it.
std::string ContentErrorShaderText();

// A full-screen quad of a mesh (both windings), drawn with a material's first
// pass over a black screen with identity matrices.
class FullScreenQuad
{
public:
    FullScreenQuad() = default;
    FullScreenQuad(const FullScreenQuad&) = delete;
    FullScreenQuad& operator=(const FullScreenQuad&) = delete;
    ~FullScreenQuad();
    // The screen's RGBA pixels, bottom row first; empty when the pass or
    // its buffer cannot be had. A renderer's properties, when given, are
    // handed to the device after the pass.
    std::vector<uint8_t> Draw(GfxDevice& device, Material& material, int width, int height,
                              const RendererPropertyBlock* properties = nullptr);

private:
    Mesh* m_Mesh = nullptr;
};

// The object's stored fields, and an object read from them.
std::vector<uint8_t> WriteObject(Object& object);
void ReadObject(const std::vector<uint8_t>& blob, Object& object);
} // namespace ShaderAssetTests
