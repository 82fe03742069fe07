/*
 * Supplies the materials, the clip texture and the skin that GUI drawing needs, made or looked up
 * on first use. What is kept between calls is an instance ID, not a pointer, and it is resolved
 * again on each use, so an object that has been destroyed reads as null and is made or looked up
 * again. Making a material also makes the clip texture, because the clipping shaders sample it.
 */
#include "Runtime/IMGUI/GUIDrawingMaterials.h"

#include <algorithm>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
const int kGUIHideFlags = 13;
const int kClipTextureSize = 16;
// Coordinates generated from the vertex position (eye-linear).
const int kClipTexGenMode = 3;
int gClipTexture = 0;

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
    // A failure stores 0, so the next call tries again instead of keeping the missing material.
    instanceID = material != nullptr ? material->GetInstanceID() : 0;
    InitializeGUIClipTexture();
    return material;
}

uint8_t ToByte(float value)
{
    // Clamping first keeps the cast within a byte; adding 0.5 makes the truncation round: 0.5
    // gives 127.5 + 0.5 = 128, and 1 gives 255.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void ClipTexturePixel(Texture2D&, uint8_t* pixel, int x, int y, int width, int height)
{
    *pixel = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
}

Texture2D* GetGUIClipTexture()
{
    return gClipTexture != 0 ? PPtr<Texture2D>::FromInstanceID(gClipTexture).Resolve() : nullptr;
}

void InitializeGUIClipTexture()
{
    if (GetGUIClipTexture() != nullptr)
        return;
    // The format has one byte per pixel, matching ClipTexturePixel, which writes a single byte.
    Texture2D* texture =
        CreateTexture2DWithGenerator(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, ClipTexturePixel, false);
    if (texture == nullptr)
        return;
    gClipTexture = texture->GetInstanceID();
    texture->SetFilterMode(0);
    // Clamping repeats the transparent border outwards, so points far outside the clip sample 0 as
    // well; a repeating texture would show the opaque inside again.
    texture->SetWrapMode(1);
    Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    if (global == nullptr)
        return;
    static const FastPropertyName clipTextureName("_GUIClipTexture");
    global->SetTexture(clipTextureName, texture);
    // Looked up after SetTexture, under the same name. The generated positions go through the clip
    // matrix: for a clip 140 wide at x 0 the scale is 0.875 / 140 = 0.00625, so x 0 gives 0.0625
    // and x 140 gives 0.9375, the two ends of the opaque texels.
    if (TexEnv* environment = global->FindTexEnv(clipTextureName))
        environment->SetTexGen(kClipTexGenMode);
}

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
    // Checked on every call with a valid index, so a skin that was not there earlier, or has gone
    // since, is looked up again.
    if (PPtr<Object>::FromInstanceID(slots[0]).Resolve() == nullptr)
        slots[0] = FindBuiltinResourceID(ClassID::MonoBehaviour, "GameSkin/GameSkin.guiskin");
    return slots[index] != 0 ? PPtr<Object>::FromInstanceID(slots[index]).Resolve() : nullptr;
}

Object* GetDefaultSkin()
{
    return GetBuiltinSkin(0);
}
