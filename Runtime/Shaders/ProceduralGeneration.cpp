#include "Runtime/Shaders/ProceduralGeneration.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralTextureKit.h"
#include "Runtime/Shaders/ProceduralTextureQueue.h"

namespace
{
// The width and height settings are powers of two, as "$outputsize" is.
int SideFromSetting(int setting)
{
    return 1 << std::clamp(setting, 0, 12);
}
} // namespace

bool GenerateProceduralRequest(ProceduralRequest& request)
{
    ProceduralMaterial* material = request.material;
    if (material == nullptr)
        return false;
    for (const auto& [name, value] : request.inputs)
        material->SetInputValue(name.c_str(), value);

    IProceduralTextureKit& kit = GetProceduralTextureKit();
    // The engine handle is shared by every material of one link: inputs and
    // renders of one material go together.
    Mutex::AutoLock lock(SubstanceInputLock());
    LinkedSubstanceData* linked = material->GetLinkedData();
    if (linked == nullptr || linked->engineHandle == nullptr)
    {
        ErrorStringWithContext(("Cannot generate procedural material " + std::string(material->GetName()) +
                                ": it is not linked")
                                   .c_str(),
                               material->GetInstanceID());
        return false;
    }
    for (SubstanceInput& input : material->GetInputs())
    {
        if (input.internalIndex == 0xffffffffu || GetSubstanceComponentCount(input.internalType) == 0)
            continue;
        if (kit.SetInputValue(linked->engineHandle, input.internalIndex, input.value.scalar) == 0)
            input.flags &= ~uint32_t(kSubstanceInputChanged | kSubstanceInputPush);
    }
    const int width = SideFromSetting(material->m_Width);
    const int height = SideFromSetting(material->m_Height);
    for (ProceduralTexture* texture : material->GetTextures())
    {
        if (texture == nullptr)
            continue;
        int mipCount = material->m_GenerateMipmaps ? 0 : 1;
        ProceduralImage image;
        const int result = kit.RenderOutput(linked->engineHandle, LowerUID(texture->m_SubstanceTextureUID), width,
                                            height, &mipCount, image.pixels);
        if (result != 0)
        {
            ErrorStringWithContext(("Failed to generate a texture of procedural material " +
                                    std::string(material->GetName()) + " (" + std::to_string(result) + ")")
                                       .c_str(),
                                   material->GetInstanceID());
            return false;
        }
        image.width = uint16_t(width);
        image.height = uint16_t(height);
        image.mipCount = uint8_t(mipCount);
        request.images[texture] = std::move(image);
    }
    return true;
}
