#include "Runtime/IMGUI/GUIDrawingMaterials.h"

#include <algorithm>

#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const int kGUIHideFlags = 13;

Material* MakeMaterial(const char* shaderName)
{
    Shader* shader = PPtr<Shader>::FromInstanceID(FindBuiltinResourceID(ClassID::Shader, shaderName)).Resolve();
    return shader != nullptr ? Material::CreateMaterial(shader, kGUIHideFlags) : nullptr;
}

// Made on first use while the shader is there, kept for the run.
Material* CachedMaterial(int& instanceID, const char* shaderName)
{
    if (instanceID != 0)
    {
        if (Material* material = PPtr<Material>::FromInstanceID(instanceID).Resolve())
            return material;
    }
    Material* material = MakeMaterial(shaderName);
    instanceID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

uint8_t ToByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

Material* GetGUIBlitMaterial()
{
    static int material = 0;
    return CachedMaterial(material, "Internal-GUITextureBlit.shader");
}

Material* GetGUIBlendMaterial()
{
    static int material = 0;
    return CachedMaterial(material, "Internal-GUITextureClip.shader");
}

Material* GetGUIClipTextMaterial()
{
    static int material = 0;
    return CachedMaterial(material, "Internal-GUITextureClipText.shader");
}

ColorRGBA32 ConvertColorToRGBA32(const ColorRGBAf& color)
{
    return ColorRGBA32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
}

void DrawClippedGUITexture(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right,
                           float top, float bottom)
{
    GetGUITextureDrawing().DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), int(left), int(right), int(top),
                                          int(bottom), ConvertColorToRGBA32(color), GetGUIBlendMaterial());
}

Object* GetBuiltinSkin(int index)
{
    static int slots[3] = {0, 0, 0};
    if (index < 0 || index > 2)
        return nullptr;
    if (PPtr<Object>::FromInstanceID(slots[0]).Resolve() == nullptr)
        slots[0] = FindBuiltinResourceID(ClassID::MonoBehaviour, "GameSkin/GameSkin.guiskin");
    return slots[index] != 0 ? PPtr<Object>::FromInstanceID(slots[index]).Resolve() : nullptr;
}

Object* GetDefaultSkin()
{
    return GetBuiltinSkin(0);
}
