/*
 * Holds a material's values twice: the saved properties, which are serialized with colours as
 * authored, and a property sheet, which the passes read. The sheet starts from the shader's
 * defaults and is overlaid with the saved values; it is rebuilt on load and when another shader is
 * set, and built on demand when missing. Setters write the sheet, refresh the affected hashes and
 * then update the saved entry if there is one. Applying a pass merges the material's keywords into
 * the global set for the length of the call.
 */
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProceduralMaterial.h"

#include <algorithm>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Shaders/PassRenderState.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/ThreadSharedObject.h"

using Quorvane::Pass;
using Quorvane::PropertySheet;
using Quorvane::RuntimeShader;

namespace
{
// Hide flags 1, 4 and 8: hidden and never saved.
const int kHiddenInternal = 13;

// An ID that resolves to an object of another class gives null instead of a wrong cast.
Texture* ResolveTexture(const PPtr<Texture>& reference)
{
    Object* object = DereferencePPtr(reference.GetInstanceID());
    return IsDerivedFrom<Texture>(object) ? static_cast<Texture*>(object) : nullptr;
}

PPtr<Texture> TextureReference(Texture* texture)
{
    return PPtr<Texture>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
}

// Only red, green and blue are converted. Alpha is not gamma-encoded, so it passes through
// unchanged.
Vector4f ToLinear(const ColorRGBAf& color)
{
    return Vector4f(SRGBToLinear(color.r), SRGBToLinear(color.g), SRGBToLinear(color.b), color.a);
}

// The caller sets the shader reference only after this returns, so it must then build the sheet
// again or replace it, as the three users below do.
Material* NewMaterial()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Material, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(4);
    return static_cast<Material*>(object);
}

// Zero until first use. Instance IDs are kept instead of pointers, so a destroyed material is
// noticed at the next lookup and made anew.
int gDefaultMaterialID = 0;
int gHiddenInternalMaterialID = 0;
} // namespace

template <class TransferFunction> void ArdynTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

// The version, the order and the quoted names describe the stored form, so changing them affects
// how existing assets are read.
template <class TransferFunction> void ArdynPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}

Material::Material(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

// Gives up this material's references with Release instead of deleting, since the cached objects
// are shared.
Material::~Material()
{
    DropSheet();
    ReleasePerPassCaches();
}

template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

void Material::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // The keyword set must be ready before the sheet is built, because BuildPropertySheet ends by
    // computing hashes from it.
    RecomputeKeywordSet();
    DropSheet();
    BuildPropertySheet();
}

// The saved values are emptied first and then filled again from the shader's defaults by
// BuildPropertySheet. The keyword names are kept, and only their bit set is recomputed.
void Material::Reset()
{
    Super::Reset();
    m_CustomRenderQueue = -1;
    DropSheet();
    m_PropertiesChanged = true;
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    if (GetShader() != nullptr)
    {
        RecomputeKeywordSet();
        BuildPropertySheet();
    }
}

size_t Material::GetMemorySize() const
{
    return Super::GetMemorySize() + (m_Properties != nullptr ? size_t(m_Properties->GetMemorySize()) : 0);
}

void Material::DropSheet()
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = nullptr;
}

// The names are what is serialized; the bit set is derived from them and has to be recomputed
// whenever the list changes.
void Material::RecomputeKeywordSet()
{
    m_ShaderKeywordSet.Reset();
    for (const std::string& keyword : m_ShaderKeywords)
        m_ShaderKeywordSet.Enable(GetShaderKeywordIndex(keyword.c_str()));
}

void Material::SetShaderKeywords(const std::vector<std::string>& keywords)
{
    m_ShaderKeywords = keywords;
    RecomputeKeywordSet();
    // The shadow hashes take the keyword bits as input, so they would be stale without this.
    UpdateStateHashes();
}

Material* Material::CreateMaterial(Shader* shader, int hideFlags)
{
    Material* material = NewMaterial();
    material->SetHideFlags(hideFlags);
    material->SetName(shader != nullptr ? shader->GetName() : "");
    // With a null shader the reference stays empty, and GetShader then answers with the error
    // shader.
    material->m_Shader = PPtr<Shader>::FromInstanceID(shader != nullptr ? shader->GetInstanceID() : 0);
    material->BuildPropertySheet();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, int hideFlags)
{
    Material* material = NewMaterial();
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    // The ID is copied without resolving it, so a copy of a material whose shader is missing still
    // refers to that same shader.
    material->m_Shader = PPtr<Shader>::FromInstanceID(source.m_Shader.GetInstanceID());
    ArdynPropertySheet& saved = material->m_SavedProperties;
    saved.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(), source.m_SavedProperties.m_TexEnvs.end());
    saved.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(), source.m_SavedProperties.m_Floats.end());
    saved.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(), source.m_SavedProperties.m_Colors.end());
    material->BuildPropertySheet();
    return material;
}

// Gives a renderer its own copy of a material, told apart by the owner ID. If renderer 42 passes a
// material owned by 0, it gets a copy owned by 42; passing that copy again with the same renderer
// returns it unchanged, so repeated calls do not pile up copies.
Material* Material::GetInstantiated(Material* material, Object* renderer)
{
    if (material == nullptr)
        material = GetDefault();
    if (material == nullptr)
        return nullptr;
    const int rendererID = renderer != nullptr ? renderer->GetInstanceID() : 0;
    if (material->m_OwnerRenderer == rendererID)
        return material;

    // A procedural material's copy keeps its graph and links its own form.
    Material* copy = material->GetClassID() == ClassID::ProceduralMaterial
                         ? ProceduralMaterial::Clone(static_cast<ProceduralMaterial&>(*material))
                         : NewMaterial();
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = PPtr<Shader>::FromInstanceID(material->m_Shader.GetInstanceID());
    copy->m_OwnerRenderer = rendererID;
    copy->DropSheet();
    // The sheet is copied, not rebuilt from the saved values, so values that live only in the
    // sheet, such as matrices, come along. The hashes copied below belong to this sheet's
    // contents.
    if (material->m_Properties != nullptr)
    {
        copy->m_Properties = ARDYN_NEW(PropertySheet, kMemShader)(*material->m_Properties);
        // The copied sheet has to name the new material as its owner, not the source.
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_StateKeyHash = material->m_StateKeyHash;
    copy->m_PropertiesChanged = true;
    return copy;
}

Material* Material::GetDefault()
{
    if (Object* kept = DereferencePPtr(gDefaultMaterialID); IsDerivedFrom<Material>(kept))
        return static_cast<Material*>(kept);
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapperPtr())
        shader = mapper->FindShader("Diffuse");
    // Without a script mapper or a "Diffuse" shader the default material is still made, using the
    // error shader.
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    Material* material = CreateMaterial(shader, kHiddenInternal);
    gDefaultMaterialID = material->GetInstanceID();
    return material;
}

Material* GetHiddenInternalMaterial()
{
    // Kept by ID, so an engine restart that destroyed it makes a new one.
    if (Object* kept = DereferencePPtr(gHiddenInternalMaterialID); IsDerivedFrom<Material>(kept))
        return static_cast<Material*>(kept);
    Material* material = Material::CreateMaterial(nullptr, kHiddenInternal);
    gHiddenInternalMaterialID = material->GetInstanceID();
    return material;
}

void Material::ReleaseAllPerPassCaches()
{
    std::vector<Object*> materials;
    Object::FindAllDerivedObjectPointers(ClassID::Material, &materials, false);
    for (Object* material : materials)
        static_cast<Material*>(material)->ReleasePerPassCaches();
}

void Material::UpdateAllStateHashes()
{
    std::vector<Object*> materials;
    Object::FindAllDerivedObjectPointers(ClassID::Material, &materials, false);
    for (Object* material : materials)
        static_cast<Material*>(material)->UpdateStateHashes();
}

void Material::SetShader(Shader* shader)
{
    if (shader == nullptr)
    {
        m_Shader = PPtr<Shader>();
        return;
    }
    m_Shader = PPtr<Shader>::FromInstanceID(shader->GetInstanceID());
    // Saved values that the new shader does not declare stay in m_SavedProperties, so switching
    // back to the earlier shader restores them.
    BuildPropertySheet();
    ReleasePerPassCaches();
}

Shader* Material::GetShader() const
{
    if (Shader* shader = ResolveShaderID(m_Shader.GetInstanceID()))
        return shader;
    return Shader::GetErrorShader();
}

int Material::GetRenderQueue() const
{
    // Zero is a valid custom queue; only a negative value defers to the shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return kGeometryQueue;
    return shader->GetRuntimeShader()->GetQueue();
}

int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return 0;
    // Counts the passes of the one subshader chosen by the level-of-detail limit, not the sum over
    // the subshaders.
    return runtime->GetSubShader(runtime->GetFirstSubShaderWithinLOD()).GetPassCount();
}

// Takes over the values but neither the shader nor the keywords. The sheet therefore has the
// source's set of properties until the next BuildPropertySheet, while the hashes are computed with
// this material's own shader and keywords.
void Material::CopyPropertiesFrom(const Material& other)
{
    m_SavedProperties = other.m_SavedProperties;
    // The const is cast away because the source's sheet may first have to be built.
    Material& source = const_cast<Material&>(other);
    if (source.m_Properties == nullptr)
        source.BuildPropertySheet();
    DropSheet();
    if (source.m_Properties != nullptr)
    {
        m_Properties = ARDYN_NEW(PropertySheet, kMemShader)(*source.m_Properties);
        m_Properties->SetOwner(this);
    }
    m_PropertiesChanged = true;
    UpdateStateHashes();
}

// Adds the shader's defaults to the saved values. Since emplace leaves an existing key alone, a
// value the material already has wins, and only missing names are filled in.
void Material::AddShaderDefaultsToSaved(const PropertySheet& defaults)
{
    for (const auto& entry : defaults.GetFloats())
        m_SavedProperties.m_Floats.emplace(entry.first, entry.second);
    for (const auto& entry : defaults.GetVectors())
    {
        // A texture's "_ST" and "_TexelSize" companions are no colours.
        const Vector4f* value = &entry.second;
        bool companion = false;
        // Companions are recognised by address: a texture entry points at its own vectors inside
        // the sheet. This works only on the sheet that owns both, so the defaults must not be
        // passed as separately copied containers.
        for (const auto& texEnv : defaults.GetTexEnvs())
            if (texEnv.second.scaleOffset == value || texEnv.second.texelSize == value)
                companion = true;
        if (!companion)
            m_SavedProperties.m_Colors.emplace(entry.first,
                                               ColorRGBAf(value->x, value->y, value->z, value->w));
    }
    for (const auto& entry : defaults.GetTexEnvs())
    {
        // The matrix is stored by columns, with the scale on the diagonal and the offset in the
        // last column. A scale of (2, 3) with an offset of (0.5, 0) is read from elements 0, 5, 12
        // and 13 as 2, 3, 0.5 and 0.
        const Matrix4x4f& matrix = entry.second.texEnv->GetMatrix();
        ArdynTexEnv texEnv;
        texEnv.m_Scale = Vector2f(matrix[0], matrix[5]);
        texEnv.m_Offset = Vector2f(matrix[12], matrix[13]);
        m_SavedProperties.m_TexEnvs.emplace(entry.first, texEnv);
    }
}

// Rebuilds the sheet in layers: a fresh copy of the shader's defaults, then the saved values on
// top. Without a runtime shader m_Properties stays null, which is why its users test it. Values
// that were set only in the old sheet are lost here.
void Material::BuildPropertySheet()
{
    DropSheet();
    Shader* shader = GetShader();
    RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return;
    m_Properties = runtime->CreateDefaultSheet();
    m_Properties->SetOwner(this);
    AddShaderDefaultsToSaved(runtime->GetDefaultSheet());

    const bool linear = IsLinearColorSpace();
    // A saved name that the shader does not declare is skipped but stays saved, here and in the
    // two loops below.
    for (const auto& entry : m_SavedProperties.m_Floats)
        if (m_Properties->FindFloat(entry.first) != nullptr)
            m_Properties->SetFloat(entry.first, entry.second);
    for (const auto& entry : m_SavedProperties.m_Colors)
    {
        if (m_Properties->FindVector(entry.first) == nullptr)
            continue;
        const ColorRGBAf& color = entry.second;
        // In linear colour space a saved colour component of 0.5 enters the sheet as about 0.214.
        // Vectors not marked as colours go in unchanged.
        m_Properties->SetVector(entry.first, linear && m_Properties->IsColorProperty(entry.first)
                                                 ? ToLinear(color)
                                                 : Vector4f(color.r, color.g, color.b, color.a));
    }
    for (const auto& entry : m_SavedProperties.m_TexEnvs)
    {
        if (m_Properties->FindTexEnv(entry.first) == nullptr)
            continue;
        const ArdynTexEnv& texEnv = entry.second;
        m_Properties->SetTextureWithPlacement(entry.first, ResolveTexture(texEnv.m_Texture), texEnv.m_Scale.x,
                                              texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y);
    }
    // Must come last, because the hashes are computed from the finished sheet.
    UpdateStateHashes();
}

// Builds the sheet on first use. The result can still be null, when there is no runtime shader.
PropertySheet* Material::GetPropertySheet()
{
    if (m_Properties == nullptr)
        BuildPropertySheet();
    return m_Properties;
}

void Material::UpdateStateHashes()
{
    // Cleared before the early return, so a material left without a shader or sheet does not keep
    // the hashes of its former state.
    m_ShadowCollectorHash = 0;
    m_ShadowCasterHash = 0;
    m_StateKeyHash = 0;
    Shader* shader = GetShader();
    RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || m_Properties == nullptr)
        return;
    const uint32_t* words = m_ShaderKeywordSet.words;
    if (Pass* pass = shader->GetShadowCasterPass())
        m_ShadowCasterHash = pass->ComputeStateHash(words[0], words[1], *m_Properties);
    if (Pass* pass = shader->GetShadowCollectorPass())
        m_ShadowCollectorHash = pass->ComputeStateHash(words[0], words[1], *m_Properties);
    m_StateKeyHash = Quorvane::ComputePropertyValuesHash(runtime->GetStateProperties(), *m_Properties);
    // Needs the new state key, since the runtime shader is prepared under the same hash that the
    // pass methods later hand over.
    runtime->PrepareForSheet(m_StateKeyHash, *m_Properties);
}

// The cheaper form of UpdateStateHashes for one changed value. Call it after writing the sheet,
// because it hashes the sheet's contents. A keyword change needs the full update, as no property
// ID stands for it.
void Material::UpdateHashesForProperty(int id)
{
    Shader* shader = GetShader();
    RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || m_Properties == nullptr)
        return;
    const uint32_t* words = m_ShaderKeywordSet.words;
    // Only the hashes whose passes read the property change.
    if (Pass* pass = shader->GetShadowCasterPass(); pass != nullptr && pass->GetPropertyUsage().ids.count(id) != 0)
        m_ShadowCasterHash = pass->ComputeStateHash(words[0], words[1], *m_Properties);
    if (Pass* pass = shader->GetShadowCollectorPass();
        pass != nullptr && pass->GetPropertyUsage().ids.count(id) != 0)
        m_ShadowCollectorHash = pass->ComputeStateHash(words[0], words[1], *m_Properties);
    const dynamic_array<int>& state = runtime->GetStateProperties();
    // The state key covers only the properties listed by GetStateProperties, so changing another
    // one skips both the rehash and the preparation.
    if (std::find(state.begin(), state.end(), id) != state.end())
    {
        m_StateKeyHash = Quorvane::ComputePropertyValuesHash(state, *m_Properties);
        runtime->PrepareForSheet(m_StateKeyHash, *m_Properties);
    }
}

void Material::SetFloat(FastPropertyName name, float value)
{
    // Fetched before the saved lookup below, because building the sheet also adds the shader's
    // defaults to the saved values. A name with no saved entry reaches only the sheet and is gone
    // after the next rebuild.
    PropertySheet* sheet = GetPropertySheet();
    // Makes the next SetPass release the per-pass caches, which were filled under the old values.
    m_PropertiesChanged = true;
    if (sheet != nullptr)
        sheet->SetFloat(name, value);
    UpdateHashesForProperty(name.index);
    if (auto saved = m_SavedProperties.m_Floats.find(name); saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
}

float Material::GetFloat(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertySheet();
    const float* value = sheet != nullptr ? sheet->FindFloat(name) : nullptr;
    // A name that the sheet lacks reads as zero, just like a stored zero; HasProperty tells the
    // two apart.
    return value != nullptr ? *value : 0.0f;
}

// The sheet gets the converted colour and the saved entry the authored one. Saving the converted
// value would convert it a second time at the next rebuild.
void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    if (sheet != nullptr)
        sheet->SetVector(name, IsLinearColorSpace() && sheet->IsColorProperty(name)
                                   ? ToLinear(color)
                                   : Vector4f(color.r, color.g, color.b, color.a));
    UpdateHashesForProperty(name.index);
    if (auto saved = m_SavedProperties.m_Colors.find(name); saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    if (sheet != nullptr)
    {
        // Component 3 is alpha and is stored without conversion, as in ToLinear.
        const bool convert = component < 3 && IsLinearColorSpace() && sheet->IsColorProperty(name);
        sheet->SetVectorComponent(name, component, convert ? SRGBToLinear(value) : value);
    }
    UpdateHashesForProperty(name.index);
    // Indexes from the red member, which relies on ColorRGBAf holding r, g, b and a in a row.
    if (auto saved = m_SavedProperties.m_Colors.find(name); saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
}

// Reads the sheet and undoes the conversion made by SetColor, so an authored 0.5 stored as about
// 0.214 comes back as about 0.5.
ColorRGBAf Material::GetColor(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertySheet();
    const Vector4f* value = sheet != nullptr ? sheet->FindVector(name) : nullptr;
    if (value == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    if (IsLinearColorSpace() && sheet->IsColorProperty(name))
        return ColorRGBAf(LinearToSRGB(value->x), LinearToSRGB(value->y), LinearToSRGB(value->z), value->w);
    return ColorRGBAf(value->x, value->y, value->z, value->w);
}

// Matrices have no saved counterpart, so a matrix lasts only as long as the sheet and must be set
// again after a rebuild.
void Material::SetMatrix(FastPropertyName name, const float matrix[16])
{
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    if (sheet != nullptr)
        sheet->SetArray(name, 16, matrix);
    UpdateHashesForProperty(name.index);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    // Resolved directly so that a missing shader leaves the error shader's sheet untouched. The
    // saved reference is still updated below and takes effect once the sheet is rebuilt.
    Shader* shader = ResolveShaderID(m_Shader.GetInstanceID());
    if (sheet != nullptr && shader != nullptr && shader->GetRuntimeShader() != nullptr)
        sheet->SetTexture(name, texture);
    UpdateHashesForProperty(name.index);
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = TextureReference(texture);
}

Texture* Material::GetTexture(FastPropertyName name)
{
    // Called for its side effect: building the sheet adds entries for the shader's textures to the
    // saved values searched next.
    GetPropertySheet();
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? ResolveTexture(saved->second.m_Texture) : nullptr;
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    if (sheet != nullptr)
        sheet->SetTextureOffset(name, offset.x, offset.y);
    UpdateHashesForProperty(name.index);
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    if (sheet != nullptr)
        sheet->SetTextureScale(name, scale.x, scale.y);
    UpdateHashesForProperty(name.index);
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
}

// Components 0 and 1 are the scale's x and y, 2 and 3 the offset's x and y. Component 2 with value
// 0.25 therefore sets the saved m_Offset.x to 0.25.
void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    PropertySheet* sheet = GetPropertySheet();
    m_PropertiesChanged = true;
    if (sheet != nullptr)
        sheet->SetTexturePlacementComponent(name, component, value);
    UpdateHashesForProperty(name.index);
    if (auto saved = m_SavedProperties.m_TexEnvs.find(name); saved != m_SavedProperties.m_TexEnvs.end())
    {
        float* placement[4] = {&saved->second.m_Scale.x, &saved->second.m_Scale.y, &saved->second.m_Offset.x,
                               &saved->second.m_Offset.y};
        *placement[component] = value;
    }
}

// The sheet's placement comes first, then the saved one, and for an unknown name the neutral scale
// of 1.
Vector2f Material::GetTextureScale(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertySheet();
    if (TexEnv* texEnv = sheet != nullptr ? sheet->FindTexEnv(name) : nullptr)
    {
        const Vector4f placement = texEnv->GetScaleOffset();
        return Vector2f(placement.x, placement.y);
    }
    const auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Scale : Vector2f(1.0f, 1.0f);
}

bool Material::HasProperty(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertySheet();
    return sheet != nullptr && sheet->HasProperty(name);
}

// Drops the references but keeps the emptied slots, so the containers do not shrink and
// GetPerPassCacheSize has to skip null entries.
void Material::ReleasePerPassCaches()
{
    for (PerPassCache& cache : m_PerPassCaches)
    {
        for (ThreadSharedObject*& entry : cache.entries)
        {
            if (entry != nullptr)
                entry->Release();
            entry = nullptr;
        }
        for (ThreadSharedObject** reference : {&cache.first, &cache.second})
        {
            if (*reference != nullptr)
                (*reference)->Release();
            *reference = nullptr;
        }
    }
    // The caches now hold nothing from older values, so SetPass need not release them again until
    // a setter raises the flag.
    m_PropertiesChanged = false;
}

// Takes over one reference from the caller: none is added here, yet ReleasePerPassCaches releases
// one.
void Material::AddPerPassCacheEntry(ThreadSharedObject* object)
{
    if (m_PerPassCaches.empty())
        m_PerPassCaches.emplace_back();
    m_PerPassCaches.back().entries.push_back(object);
}

size_t Material::GetPerPassCacheSize() const
{
    size_t count = 0;
    for (const PerPassCache& cache : m_PerPassCaches)
        count += size_t(std::count_if(cache.entries.begin(), cache.entries.end(),
                                      [](const ThreadSharedObject* entry) { return entry != nullptr; })) +
                 (cache.first != nullptr ? 1 : 0) + (cache.second != nullptr ? 1 : 0);
    return count;
}

// Expects the caller to have built the sheet and merged the keywords. A missing pass or sheet
// gives null.
const ChannelBindings* Material::ApplyPassOf(Pass* pass, Shader& shader)
{
    if (pass == nullptr || m_Properties == nullptr)
        return nullptr;
    return pass->ApplyPass(m_StateKeyHash, *m_Properties, &shader);
}

const ChannelBindings* Material::SetPass(int pass, int subShader)
{
    // The global set is shared state, so each path after the merge must reach the restore below;
    // an early return would leak this material's keywords into later draws.
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Or(m_ShaderKeywordSet);
    const ChannelBindings* channels = nullptr;
    if (Shader* shader = GetShader())
    {
        // Comes before the apply because building the sheet also refreshes m_StateKeyHash, which
        // is passed along with it.
        GetPropertySheet();
        if (m_PropertiesChanged)
            ReleasePerPassCaches();
        if (m_Properties != nullptr)
            channels = shader->ApplyPass(subShader, pass, m_StateKeyHash, *m_Properties);
    }
    GlobalShaderKeywords = saved;
    return channels;
}

// Draws with another shader but this material's values and keywords. Null or the material's own
// shader takes the ordinary SetPass route, which also handles the per-pass caches.
const ChannelBindings* Material::SetPassWithShader(int pass, Shader* shader, int subShader)
{
    if (shader == nullptr || shader == GetShader())
        return SetPass(pass, subShader);
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Or(m_ShaderKeywordSet);
    const ChannelBindings* channels = nullptr;
    if (PropertySheet* sheet = GetPropertySheet())
        channels = shader->ApplyPass(subShader, pass, m_StateKeyHash, *sheet);
    GlobalShaderKeywords = saved;
    return channels;
}

const ChannelBindings* Material::SetShadowCasterPass(Shader* shader, int subShader)
{
    // Both null checks come before the keywords are merged, so returning there needs no restore.
    if (shader == nullptr)
        shader = GetShader();
    if (shader == nullptr)
        return nullptr;
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Or(m_ShaderKeywordSet);
    GetPropertySheet();
    const ChannelBindings* channels = ApplyPassOf(shader->GetShadowCasterPass(subShader), *shader);
    GlobalShaderKeywords = saved;
    return channels;
}

// Follows the same steps as SetShadowCasterPass, but with the collector pass of the given
// subshader.
const ChannelBindings* Material::SetShadowCollectorPass(Shader* shader, int subShader)
{
    if (shader == nullptr)
        shader = GetShader();
    if (shader == nullptr)
        return nullptr;
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Or(m_ShaderKeywordSet);
    GetPropertySheet();
    const ChannelBindings* channels = ApplyPassOf(shader->GetShadowCollectorPass(subShader), *shader);
    GlobalShaderKeywords = saved;
    return channels;
}

std::string Material::GetTag(const char* tag, bool firstWithinLimit, const std::string& defaultValue)
{
    // Not GetShader, so a material whose shader is missing reports the default value instead of
    // the error shader's tags.
    Shader* shader = ResolveShaderID(m_Shader.GetInstanceID());
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return defaultValue;
    const int value = shader->GetRuntimeShader()->GetShaderTagValue(GetShaderTagID(tag), firstWithinLimit);
    // Tag values are kept as IDs, with -1 for a tag that was not found; other IDs are turned back
    // into their text.
    return value == -1 ? defaultValue : std::string(GetShaderTagName(value));
}

IMPLEMENT_OBJECT_CLASS(Material)
