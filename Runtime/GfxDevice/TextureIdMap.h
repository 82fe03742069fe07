#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The process-wide map from texture IDs to native GL texture names, shared
// by both OpenGL ES devices.
namespace TextureIdMap
{
// 0 when the ID has no native texture.
unsigned QueryNativeTexture(TextureID textureID);
// Enters the pair, or replaces the name of an ID already present.
void UpdateTexture(TextureID textureID, unsigned nativeName);
void RemoveTexture(TextureID textureID);
} // namespace TextureIdMap
