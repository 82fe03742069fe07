#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Per-renderer overrides of shader properties: descriptors in the order
// added and one flat run of 32-bit value words (floats, or a texture ID),
// hashed and handed to the device as a whole. Adding never replaces: a name
// added twice is stored twice and lookups see the first.
class GfxDevice;

class RendererPropertyBlock
{
public:
    // The device takes the properties as they are stored.
    typedef GfxPropertyOverride Property;

    RendererPropertyBlock();

    void AddProperty(int nameIndex, const float* data, int rows, int cols, int arraySize);
    void AddFloat(int nameIndex, float value) { AddProperty(nameIndex, &value, 1, 1, 1); }
    void AddVector(int nameIndex, const float values[4]) { AddProperty(nameIndex, values, 1, 4, 1); }
    // r, g and b go from sRGB to linear while the linear colour space is
    // active.
    void AddColor(int nameIndex, const Vector4f& color);
    void AddMatrix(int nameIndex, const Matrix4x4f& matrix)
    {
        AddProperty(nameIndex, matrix.GetPtr(), 4, 4, 1);
    }
    // textureID is the device's ID of the texture (Texture::GetTextureID).
    void AddTexture(int nameIndex, int dimension, int textureID);
    // Empties both the descriptors and the values.
    void Clear()
    {
        m_Properties.clear();
        m_Values.clear();
    }

    // Writes one component of the first entry of the name, which must be a
    // single row of the given columns; an absent name is appended as zeros
    // with the value in its component.
    void ReplacePropertyComponent(int nameIndex, float value, int cols, int component);
    void ReplaceFloat(int nameIndex, float value) { ReplacePropertyComponent(nameIndex, value, 1, 0); }
    void ReplaceColorComponent(int nameIndex, float value, int cols, int component);

    // The first value word of the first entry of that name and shape, or null.
    const float* FindProperty(int nameIndex, int rows, int cols) const;
    const float* FindFloat(int nameIndex) const { return FindProperty(nameIndex, 1, 1); }
    const float* FindVector(int nameIndex) const { return FindProperty(nameIndex, 1, 4); }
    // r, g and b back to sRGB while the linear colour space is active.
    bool GetColor(int nameIndex, Vector4f& out) const;

    // MurmurHash2A of the value words.
    uint32_t ComputeHash() const;

    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<uint32_t>& GetValues() const { return m_Values; }

private:
    dynamic_array<Property> m_Properties;
    dynamic_array<uint32_t> m_Values;
};

// The colour conversions of materials and blocks, per channel.
float SRGBToLinear(float value);
float LinearToSRGB(float value);
// The active colour space is linear.
bool IsLinearColorSpace();

// The overrides of the renderer being drawn, which property lookups of the
// passes set next read before the material's values; null for none. The
// render loops set it per object and clear it when they end.
void SetActiveRendererProperties(const RendererPropertyBlock* block);
const RendererPropertyBlock* GetActiveRendererProperties();

// Hands the block to the device as the drawn renderer's overrides: the
// device's next draw reads them over the pass's values, then forgets them.
void SetRendererProperties(GfxDevice& device, const RendererPropertyBlock& block);
