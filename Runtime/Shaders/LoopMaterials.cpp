/*
 * Answers the render loops' questions about materials and shaders from the live assets. The
 * Describe helpers fill plain structs and refuse a shader without a runtime form, so a true result
 * means that the form pointer is set. Callers go through one global pointer, which starts at the
 * engine's implementation and can be swapped at run time.
 */
#include "Runtime/Shaders/LoopMaterials.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
bool DescribeShader(Shader* shader, LoopShader& out)
{
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return false;
    out.shader = shader;
    out.instanceID = shader->GetInstanceID();
    out.form = shader->GetRuntimeShader();
    return true;
}

bool DescribeMaterial(Material* material, LoopMaterial& out)
{
    // Both tests come before the first write, so a failed call leaves out as it was.
    if (material == nullptr || !DescribeShader(material->GetShader(), out.shader))
        return false;
    out.material = material;
    out.instanceID = material->GetInstanceID();
    out.customRenderQueue = material->GetCustomRenderQueue();
    return true;
}

// Materials and shaders as the assets hold them.
class EngineLoopMaterials : public LoopMaterials
{
public:
    bool FindMaterial(int instanceID, LoopMaterial& out) override
    {
        if (instanceID == 0)
            return false;
        Object* object = DereferencePPtr(instanceID);
        return IsDerivedFrom<Material>(object) && DescribeMaterial(static_cast<Material*>(object), out);
    }
    bool GetHiddenInternalMaterial(LoopMaterial& out) override
    {
        return DescribeMaterial(::GetHiddenInternalMaterial(), out);
    }
    bool FindShader(int instanceID, LoopShader& out) override
    {
        return instanceID != 0 && DescribeShader(ResolveShaderID(instanceID), out);
    }
    const ChannelBindings* SetPassWithShader(Material& material, int pass, Shader* shader, int subShader) override
    {
        return material.SetPassWithShader(pass, shader, subShader);
    }
};

EngineLoopMaterials gEngineLoopMaterials;
LoopMaterials* gLoopMaterials = &gEngineLoopMaterials;
} // namespace

LoopMaterials& GetLoopMaterials()
{
    return *gLoopMaterials;
}

void SetLoopMaterials(LoopMaterials* materials)
{
    // Null falls back to the built-in object because GetLoopMaterials dereferences the pointer
    // without a check.
    gLoopMaterials = materials != nullptr ? materials : &gEngineLoopMaterials;
}
