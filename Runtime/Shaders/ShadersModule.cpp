#include "Runtime/Shaders/ShadersModule.h"

#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlslFogPatch.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/Material.h"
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
    void UnloadPendingShaders() override { Shader::UnloadPendingShaders(); }
    bool LoadErrorShader() override { return Shader::GetErrorShader() != nullptr; }
    void CreateShaderRuntimeState() override { InitQuorvane(); }
    // The error shader's runtime form goes with the runtime's tables.
    void ReleaseShaderRuntimeState() override { Shader::ReleaseErrorShader(); }
};

// The render loops' view of materials and shader assets.
class ShaderLoopMaterials : public LoopMaterials
{
public:
    bool FindMaterial(int instanceID, LoopMaterial& out) override
    {
        Object* object = instanceID != 0 ? DereferencePPtr(instanceID) : nullptr;
        return IsDerivedFrom<Material>(object) && Describe(*static_cast<Material*>(object), out);
    }
    // A slot without a material draws with the default one.
    bool GetHiddenInternalMaterial(LoopMaterial& out) override
    {
        Material* material = Material::GetDefault();
        return material != nullptr && Describe(*material, out);
    }
    bool FindShader(int instanceID, LoopShader& out) override
    {
        Object* object = instanceID != 0 ? DereferencePPtr(instanceID) : nullptr;
        return IsDerivedFrom<Shader>(object) && Describe(static_cast<Shader*>(object), out);
    }
    const ChannelBindings* SetPassWithShader(Material& material, int pass, Shader* shader, int subShader) override
    {
        return material.SetPassWithShader(pass, shader, subShader);
    }

private:
    static bool Describe(Shader* shader, LoopShader& out)
    {
        if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
            return false;
        out.shader = shader;
        out.instanceID = shader->GetInstanceID();
        out.form = shader->GetRuntimeShader();
        return true;
    }
    static bool Describe(Material& material, LoopMaterial& out)
    {
        // A material whose shader is gone draws with the error shader.
        if (!Describe(material.GetShader(), out.shader))
            return false;
        out.material = &material;
        out.instanceID = material.GetInstanceID();
        out.customRenderQueue = material.GetCustomRenderQueue();
        return true;
    }
};

Shaders gShaders;
ShaderLoopMaterials gLoopMaterials;
} // namespace

void InstallShadersModule()
{
    InstallFastPropertyNames();
    InstallShaderFogPatch();
    SetIShaders(&gShaders);
    SetLoopMaterials(&gLoopMaterials);
}

void RegisterShaderClasses()
{
    Shader::RegisterKeptClass();
    ScriptMapper::RegisterKeptClass();
    Material::RegisterKeptClass();
}
