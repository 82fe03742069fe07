#include "Runtime/Shaders/ShadersModule.h"

#include "Runtime/Objects/IShaders.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlslFogPatch.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralTexture.h"
#include "Runtime/Shaders/SubstanceArchive.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
class Shaders : public IShaders
{
public:
    Material* GetDefaultMaterial() override { return Material::GetDefault(); }
    int GetPropertyID(const char* name) override { return FastPropertyName::IDOf(name); }
    // Null in the player: nothing installs a queue there.
    ProceduralTextureQueue* GetProceduralTextureQueue() override { return ::GetProceduralTextureQueue(); }
    void UnloadPendingShaders() override { Shader::UnloadPendingShaders(); }
    bool LoadErrorShader() override { return Shader::GetErrorShader() != nullptr; }
    void CreateShaderRuntimeState() override { InitQuorvane(); }
    // The error shader's runtime form goes with the runtime's tables.
    void ReleaseShaderRuntimeState() override
    {
        Shader::ReleaseErrorShader();
        CleanupQuorvane();
    }
};

Shaders gShaders;
} // namespace

void InstallShadersModule()
{
    InstallFastPropertyNames();
    InstallShaderFogPatch();
    SetIShaders(&gShaders);
}

void RegisterShaderClasses()
{
    Shader::RegisterKeptClass();
    ScriptMapper::RegisterKeptClass();
    Material::RegisterKeptClass();
    // Procedural classes have no factory: only code makes them, never a file
    // or a class-ID request; the record serves their type tests.
    SubstanceArchive::RegisterKeptClass();
    ProceduralMaterial::RegisterKeptClass();
    ProceduralTexture::RegisterKeptClass();
}
