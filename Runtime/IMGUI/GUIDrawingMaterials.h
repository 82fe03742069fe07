#pragma once

// The materials GUI drawing draws with, from the built-in GUI shaders, and
// the bordered texture draw through the clipping material. A material whose
// shader is not among the built-in resources is null: the draws that need
// it are skipped, never crash. The clipping shaders sample the clip texture
// made here through the clip matrix of GUIClipTexture.h.

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

#include <cstdint>

class Material;
class Object;
class Texture;
class Texture2D;

// Makes the 16 x 16 one-byte clip texture once (opaque inside a one-texel
// transparent border, point-filtered, clamped) and binds it as the global
// texture "_GUIClipTexture"; later calls do nothing while it lives.
void InitializeGUIClipTexture();
// The clip texture, or null before InitializeGUIClipTexture.
Texture2D* GetGUIClipTexture();
// The clip texture's pixels: 0 on the outermost texels, 255 inside.
void ClipTexturePixel(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height);

// "Internal-GUITextureBlit.shader", "Internal-GUITextureClip.shader" and
// "Internal-GUITextureClipText.shader", each made once (hide flags 13); each
// getter makes sure the clip texture exists.
Material* GetGUIBlitMaterial();
Material* GetGUIBlendMaterial();
Material* GetGUIClipTextMaterial();

// Float colour to bytes: each component clamped to 0..1, times 255, rounded.
ColorRGBA32 ConvertColorToRGBA32(const ColorRGBAf& color);

// The texture with unstretched borders (truncated to whole texels) through
// the blend material, source (0, 0, 1, 1).
void DrawClippedGUITexture(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right,
                           float top, float bottom);

// The built-in GUI skin of slot 0 ("GameSkin/GameSkin.guiskin"), looked up
// again while it is missing; slots 1 and 2 and every other index are none.
Object* GetBuiltinSkin(int index);
Object* GetDefaultSkin();
