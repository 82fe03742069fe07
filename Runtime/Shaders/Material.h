#pragma once

// A material binds a shader to property values. It keeps them twice: the
// saved properties, which are stored and survive shader changes, and the
// runtime property sheet built from the shader's defaults and the saved
// values, which the shader's passes read when one is applied.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class Shader;
class Texture;
class ThreadSharedObject;
class ChannelBindings;
namespace Quorvane
{
class PropertySheet;
class Pass;
} // namespace Quorvane

struct ArdynTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};

    static const char* GetTypeString() { return "ArdynTexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The stored values, each map ordered by the signed property ID.
struct ArdynPropertySheet
{
    typedef std::map<FastPropertyName, ArdynTexEnv> TexEnvMap;
    typedef std::map<FastPropertyName, float> FloatMap;
    typedef std::map<FastPropertyName, ColorRGBAf> ColorMap;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    static const char* GetTypeString() { return "ArdynPropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject)

public:
    Material(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void OnLoaded(int mode) override;
    void Reset() override;
    size_t GetMemorySize() const override;

    // A new material of the shader (null: none, and no name), named after it.
    static Material* CreateMaterial(Shader* shader, int hideFlags);
    // Named after the source, with its shader and saved properties.
    static Material* CreateMaterialCopy(const Material& source, int hideFlags);
    // The renderer's own copy of the material (null: the default one); the
    // material itself when it already belongs to that renderer.
    static Material* GetInstantiated(Material* material, Object* renderer);
    // Made from "Diffuse" (or the error shader) when the kept one is gone.
    static Material* GetDefault();
    // Every material, after shaders were unloaded or re-parsed.
    static void ReleaseAllPerPassCaches();
    static void UpdateAllStateHashes();

    void SetShader(Shader* shader);
    // The shader, or the error shader when it does not resolve.
    Shader* GetShader() const;
    int GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    int GetRenderQueue() const;
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    int GetPassCount() const;
    void CopyPropertiesFrom(const Material& other);

    void SetFloat(FastPropertyName name, float value);
    float GetFloat(FastPropertyName name);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(FastPropertyName name, int component, float value);
    ColorRGBAf GetColor(FastPropertyName name);
    void SetMatrix(FastPropertyName name, const float matrix[16]);
    void SetTexture(FastPropertyName name, Texture* texture);
    Texture* GetTexture(FastPropertyName name);
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    Vector2f GetTextureScale(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    // Applies one pass of the shader for drawing; the channels to draw with.
    const ChannelBindings* SetPass(int pass, int subShader);
    const ChannelBindings* SetPassWithShader(int pass, Shader* shader, int subShader);
    const ChannelBindings* SetShadowCasterPass(Shader* shader, int subShader);
    const ChannelBindings* SetShadowCollectorPass(Shader* shader, int subShader);
    std::string GetTag(const char* tag, bool firstWithinLimit, const std::string& defaultValue);

    void BuildPropertySheet();
    // The sheet, built first when missing (null when the shader has no form).
    Quorvane::PropertySheet* GetPropertySheet();
    Quorvane::PropertySheet* GetPropertySheetIfBuilt() const { return m_Properties; }
    void UpdateStateHashes();
    void ReleasePerPassCaches();
    // Records per-pass state for the pass caches (each reference is owned by
    // the material until the caches are released).
    void AddPerPassCacheEntry(ThreadSharedObject* object);
    size_t GetPerPassCacheSize() const;

    ArdynPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const ArdynPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    std::vector<std::string>& GetShaderKeywords() { return m_ShaderKeywords; }
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }
    int GetOwnerRenderer() const { return m_OwnerRenderer; }
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    // A texture of the sheet changed what the passes read.
    void MarkPropertiesChanged() { m_PropertiesChanged = true; }
    uint32_t GetStateKeyHash() const { return m_StateKeyHash; }

protected:
    ~Material() override;

private:
    struct PerPassCache
    {
        std::vector<ThreadSharedObject*> entries;
        ThreadSharedObject* first = nullptr;
        ThreadSharedObject* second = nullptr;
    };

    void DropSheet();
    void RecomputeKeywordSet();
    void UpdateHashesForProperty(int id);
    void AddShaderDefaultsToSaved(const Quorvane::PropertySheet& defaults);
    const ChannelBindings* ApplyPassOf(Quorvane::Pass* pass, Shader& shader);

    PPtr<Shader> m_Shader;
    Quorvane::PropertySheet* m_Properties = nullptr;
    bool m_PropertiesChanged = true;
    std::vector<PerPassCache> m_PerPassCaches;
    int m_CustomRenderQueue = -1;
    int m_OwnerRenderer = 0;
    ArdynPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKeyHash = 0;
};

// One shaderless material kept for the life of the process, for the render
// loops' own drawing.
Material* GetHiddenInternalMaterial();

