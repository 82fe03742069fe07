#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;

// The process-wide map keyed by texture ID. Each entry has two halves: the
// native GL texture name, which the OpenGL ES devices set and clear, and the
// texture object that uploaded pixels under the ID, which the textures set
// and clear. An entry goes when both halves are empty. The devices never
// read the object half.
namespace TextureIdMap
{
// 0 when the ID has no native texture.
unsigned QueryNativeTexture(TextureID textureID);
// Enters the pair, or replaces the name of an ID already present.
void UpdateTexture(TextureID textureID, unsigned nativeName);
void RemoveTexture(TextureID textureID);

// Records the texture under the ID; an ID that already has a texture keeps it.
void Insert(TextureID textureID, Texture* texture);
// Forgets the texture of the ID; the number of textures removed (0 or 1).
size_t Erase(TextureID textureID);
// The texture recorded under the ID, or null.
Texture* QueryTexture(TextureID textureID);
} // namespace TextureIdMap
