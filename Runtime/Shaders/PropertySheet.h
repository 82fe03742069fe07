#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ThreadSharedObject.h"

class TexEnvTexture;
class TexEnv;
class Material;

namespace Quorvane
{
// The current values of shader properties by ID: floats, four-float vectors
// (colours included), float arrays (a matrix is an array of 16) in one pool,
// and textures, each in its environment with its "_ST" and "_TexelSize"
// companion vectors in the same sheet. The device reads a draw's values
// from it through the whole lookup order (built-ins, this sheet, the global
// sheet, defaults). Made with ARDYN_NEW under the Shader label when it is
// released by reference count.
class PropertySheet : public ThreadSharedObject, public ShaderPropertySource
{
public:
    struct TextureEntry
    {
        TexEnv* texEnv = nullptr;
        // Into this sheet's vectors; null until linked. No built-in vector
        // is named like a "_ST" companion.
        Vector4f* scaleOffset = nullptr;
        // Into this sheet's vectors, or null when the companion's name is a
        // built-in vector's: then the index of the current device's built-in
        // vector, looked up on each write, as a sheet may outlive a device.
        Vector4f* texelSize = nullptr;
        int texelSizeBuiltin = -1;
    };
    struct ArrayRun
    {
        int offset;
        int count;
    };
    typedef std::map<FastPropertyName, float> Floats;
    typedef std::map<FastPropertyName, Vector4f> Vectors;
    typedef std::map<FastPropertyName, ArrayRun> Arrays;
    typedef std::map<FastPropertyName, TextureEntry> TexEnvs;
    typedef std::set<FastPropertyName> ColorProperties;
    typedef std::map<FastPropertyName, uint32_t> Buffers;

    PropertySheet();
    // Independent copy; its environments register with the same textures.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    ~PropertySheet() override;

    void SetFloat(const FastPropertyName& name, float value) { m_Floats[name] = value; }
    void SetVector(const FastPropertyName& name, const Vector4f& value) { m_Vectors[name] = value; }
    void SetVectorComponents(const FastPropertyName& name, float x, float y, float z, float w)
    {
        m_Vectors[name] = Vector4f(x, y, z, w);
    }
    // An absent vector starts as zeros.
    void SetVectorComponent(const FastPropertyName& name, int component, float value);
    void SetArray(const FastPropertyName& name, int count, const float* values);
    void SetTexture(const FastPropertyName& name, TexEnvTexture* texture);
    void SetTextureWithPlacement(const FastPropertyName& name, TexEnvTexture* texture, float scaleX,
                                 float scaleY, float offsetX, float offsetY);
    // For render targets and textures known only by their device ID.
    void SetTextureByID(const FastPropertyName& name, TextureID textureID, int width, int height,
                        float texelSizeX, float texelSizeY, float uvScaleX, float uvScaleY);
    void SetTextureOffset(const FastPropertyName& name, float x, float y);
    void SetTextureScale(const FastPropertyName& name, float x, float y);
    void SetTexturePlacementComponent(const FastPropertyName& name, int index, float value);
    void AddColorProperty(const FastPropertyName& name) { m_ColorProperties.insert(name); }

    TexEnv* FindTexEnv(const FastPropertyName& name) const;
    const TextureEntry* FindTexEnvEntry(const FastPropertyName& name) const;
    TextureEntry& GetOrCreateTexEnv(const FastPropertyName& name);
    // Takes the environment (made with ARDYN_NEW under the Shader label) as
    // the property's, replacing any it had, and links its companions.
    TextureEntry& InsertTexEnv(const FastPropertyName& name, TexEnv* texEnv);
    // Null when absent.
    const float* GetArray(const FastPropertyName& name, int& outCount) const;
    // A shared zero handle when absent.
    const uint32_t* GetBufferValue(const FastPropertyName& name) const;
    bool IsColorProperty(const FastPropertyName& name) const { return m_ColorProperties.count(name) != 0; }
    bool HasProperty(const FastPropertyName& name) const;
    int GetMemorySize() const;
    void LinkTextureCompanions(const FastPropertyName& name, TextureEntry& entry);

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Arrays& GetArrays() const { return m_Arrays; }
    const TexEnvs& GetTexEnvs() const { return m_TexEnvs; }
    const ColorProperties& GetColorProperties() const { return m_ColorProperties; }
    const dynamic_array<float>& GetFloatPool() const { return m_FloatPool; }
    const float* FindFloat(const FastPropertyName& name) const;
    const Vector4f* FindVector(const FastPropertyName& name) const;

    // What the device's program parameters and texture stages read.
    int GetFloats(int propertyID, float* out, int maxCount) const override;
    bool GetTexture(int propertyID, TextureBinding& out) const override;
    int GetBuffer(int propertyID) const override;

    Material* GetOwner() const { return m_Owner; }
    void SetOwner(Material* owner) { m_Owner = owner; }
    // A texture of this sheet changed its mip bias or texel scale.
    void MarkOwnerChanged();

protected:
    void DeleteThis() override;

private:
    // Sets "_ST" from the environment's placement.
    void RefreshScaleOffset(TextureEntry& entry);
    void CheckTextureDimension(const FastPropertyName& name, const TexEnv& texEnv,
                               int textureDimension) const;

    Floats m_Floats;
    Vectors m_Vectors;
    Arrays m_Arrays;
    dynamic_array<float> m_FloatPool;
    TexEnvs m_TexEnvs;
    ColorProperties m_ColorProperties;
    Buffers m_Buffers;
    Material* m_Owner;
};

// The values scripts and render loops set for every shader: made by
// InitQuorvane, released by CleanupQuorvane; null outside that time.
PropertySheet* GetGlobalProperties();
void CreateGlobalProperties();
void ReleaseGlobalProperties();
} // namespace Quorvane
