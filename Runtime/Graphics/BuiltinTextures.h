#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture2D;

// The named default textures ("white", "black", "bump" ...) and the
// renderer's generated ones (attenuation ramp, halo, random rotation, dither
// mask, grey defaults per dimension), made once on the main thread and bound
// to the device's 14 built-in texture environments.

// Creates everything on the first call (later calls create nothing), then
// binds the environments.
void InitBuiltinTextures();
// Binds each built-in environment's texture and texel-size vector.
void BindBuiltinTextures();
bool AreBuiltinTexturesCreated();
// Destroys the textures still alive; a later InitBuiltinTextures makes them
// again.
void CleanupBuiltinTextures();

// The volume textures among them (the default volume and the dither mask),
// which the texture-wide reload does not reach: volume textures are made
// directly, outside the class registry.
void ReloadBuiltinVolumeTextures(bool unload, bool upload);

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
TextureID GetBlackTextureID();

// The built-in textures by name, for tests and tools: "bump", "white",
// "black", "attenuation", "halo", "ditherMask", "randomRotation", "red",
// "grey", "grayscaleRamp"; null for another name or one not made.
class Texture;
Texture* GetBuiltinTexture(const char* name);
