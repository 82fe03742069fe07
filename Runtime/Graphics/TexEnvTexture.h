#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class TexEnv;

// What a texture environment reads of the texture it shows, and the
// texture's list of environments that show it. Texture (Texture.h)
// implements it for every engine texture.
class TexEnvTexture
{
public:
    virtual ~TexEnvTexture() {}
    virtual TextureID GetTextureID() const = 0;
    // Dimension code: 2 two-dimensional, 3 volume, 4 cube.
    virtual int GetDimension() const = 0;
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    virtual float GetUVScaleX() const = 0;
    virtual float GetUVScaleY() const = 0;
    virtual float GetMipBias() const = 0;
    virtual int GetGLWidth() const = 0;
    virtual int GetGLHeight() const = 0;
    // Appends the environment and sets its back reference and index.
    virtual void AddTexEnvUser(TexEnv* texEnv) = 0;
    // Moves the last user into the index; the removed one gets null and 0.
    virtual void RemoveTexEnvUser(TexEnv* texEnv, int index) = 0;
};

// The texture a property of the given dimension code binds while it has
// none: the grey defaults of the built-in textures (BuiltinTextures.h) for
// 2D and any, volume (0 without volume textures) and cube; 0 before they are
// made and for the other codes.
TextureID GetDefaultTextureID(int dimension);
