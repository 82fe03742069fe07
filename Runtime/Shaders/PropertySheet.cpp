/*
 * Stores shader property values by name and answers the device's reads of them. The texture
 * setters find or make the property's environment through GetOrCreateTexEnv, change it, and then
 * copy the result into the companion vectors, so that a shader sees the same placement as the
 * environment. GetFloats, GetTexture and GetBuffer pass the search on to the lookup functions of
 * PropertyValues, which also consult the global sheet created and released at the end here.
 * Texture entries keep raw pointers into m_Vectors, so a companion vector must not be erased while
 * its entry exists.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyValues.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/TexEnv.h"

namespace Quorvane
{
namespace
{
// Given up through its reference count, not deleted directly; the lookups skip the global step
// while this is null.
PropertySheet* gGlobalProperties = nullptr;

// Joins the property's name and the suffix: "_MainTex" with "_ST" gives "_MainTex_ST".
std::string CompanionName(const FastPropertyName& name, const char* suffix)
{
    std::string companion = FastPropertyName::GetName(name.index);
    companion += suffix;
    return companion;
}

// This sheet's vector of the given name, inserted with the given value when
// absent.
Vector4f* SheetVector(PropertySheet::Vectors& vectors, const std::string& name, const Vector4f& initial)
{
    // emplace leaves an existing value alone, so a companion set before its texture keeps what it
    // was given. Map nodes do not move on later insertions, which is why the address may be stored
    // in a TextureEntry.
    auto inserted = vectors.emplace(FastPropertyName(name.c_str()), initial);
    return &inserted.first->second;
}

// Writes to whichever target LinkTextureCompanions chose: the sheet's own vector, or the current
// device's built-in one. An entry that is not linked yet has neither, and nothing is written.
void SetTexelSize(PropertySheet::TextureEntry& entry, const Vector4f& value)
{
    if (entry.texelSize != nullptr)
        *entry.texelSize = value;
    else if (entry.texelSizeBuiltin >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(entry.texelSizeBuiltin, value);
}
} // namespace

PropertySheet::PropertySheet() : m_FloatPool(kMemDynamicArrayId), m_Owner(nullptr) {}

// The base is default-constructed, so the copy does not take over the source's reference state,
// and it starts without an owner, so its changes do not mark the source's material. The texture
// map is left out of the initialisers because its entries hold pointers to the source's
// environments and vectors; the body builds new ones.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_Arrays(other.m_Arrays),
      m_FloatPool(other.m_FloatPool), m_ColorProperties(other.m_ColorProperties), m_Buffers(other.m_Buffers),
      m_Owner(nullptr)
{
    for (const auto& source : other.m_TexEnvs)
    {
        TextureEntry entry;
        entry.texEnv = ARDYN_NEW(TexEnv, kMemShader)(*source.second.texEnv);
        entry.texEnv->SetOwningSheet(this);
        // m_Vectors has already been copied, so linking finds the companions in this sheet with
        // the source's values, and the pointers lead to the copy's vectors instead of the
        // source's.
        LinkTextureCompanions(source.first, entry);
        if (source.second.scaleOffset != nullptr && entry.scaleOffset != nullptr)
            *entry.scaleOffset = *source.second.scaleOffset;
        if (source.second.texelSize != nullptr && entry.texelSize != nullptr)
            *entry.texelSize = *source.second.texelSize;
        // The copy keeps its own "_ST" up to date, as the source kept its
        // one, so a texture's later UV scale reaches both.
        if (source.second.texEnv->GetScaleOffsetTarget() != nullptr)
            entry.texEnv->SetScaleOffsetTarget(entry.scaleOffset);
        m_TexEnvs.emplace(source.first, entry);
    }
}

// The sheet owns its environments. Members are destroyed after this body, so m_Vectors still
// exists while the environments that may point into it are deleted.
PropertySheet::~PropertySheet()
{
    for (auto& entry : m_TexEnvs)
        ARDYN_DELETE(entry.second.texEnv, kMemShader);
}

// Uses the same label as the allocation, so a sheet that is reference counted must come from
// ARDYN_NEW. The object is gone afterwards.
void PropertySheet::DeleteThis()
{
    ARDYN_DELETE(this, kMemShader);
}

void PropertySheet::SetVectorComponent(const FastPropertyName& name, int component, float value)
{
    auto found = m_Vectors.find(name);
    if (found == m_Vectors.end())
        found = m_Vectors.emplace(name, Vector4f(0.0f, 0.0f, 0.0f, 0.0f)).first;
    // The other components keep their values: setting component 2 to 5 on an absent vector gives
    // (0, 0, 5, 0). The component must be 0 to 3.
    found->second[component] = value;
}

// Reuses the property's run in the pool when the new values fit in its current count, and
// otherwise appends a run. The count is the only length kept, so a run that was shortened does not
// remember its old size: storing 16, then 4, then 16 floats in an empty sheet leaves the array at
// offset 16, after the first run.
void PropertySheet::SetArray(const FastPropertyName& name, int count, const float* values)
{
    auto found = m_Arrays.find(name);
    if (found != m_Arrays.end() && found->second.count >= count)
    {
        std::memcpy(m_FloatPool.data() + found->second.offset, values, sizeof(float) * size_t(count));
        found->second.count = count;
        return;
    }
    // A new array, or one that outgrew its run: the run at the end of the
    // pool. Abandoned runs stay until the sheet dies.
    const int offset = int(m_FloatPool.size());
    // Growing may move the pool's storage, which ends the life of pointers returned by GetArray.
    // The runs survive because they store offsets.
    m_FloatPool.resize(m_FloatPool.size() + size_t(count));
    std::memcpy(m_FloatPool.data() + offset, values, sizeof(float) * size_t(count));
    m_Arrays[name] = ArrayRun{offset, count};
}

// Fills only the links that are still unset, so it can be called again on a linked entry at no
// risk to its values. New companions start neutral: scale 1 and offset 0 for "_ST", all ones for
// "_TexelSize".
void PropertySheet::LinkTextureCompanions(const FastPropertyName& name, TextureEntry& entry)
{
    if (entry.scaleOffset == nullptr)
        entry.scaleOffset = SheetVector(m_Vectors, CompanionName(name, "_ST"), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    if (entry.texelSize == nullptr && entry.texelSizeBuiltin < 0)
    {
        const std::string companion = CompanionName(name, "_TexelSize");
        if (!FindBuiltinVector(companion.c_str(), entry.texelSizeBuiltin))
        {
            // Restored whatever the lookup left there, because SetTexelSize and the test above
            // take zero or more to mean a built-in vector.
            entry.texelSizeBuiltin = -1;
            entry.texelSize = SheetVector(m_Vectors, companion, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
}

PropertySheet::TextureEntry& PropertySheet::GetOrCreateTexEnv(const FastPropertyName& name)
{
    auto found = m_TexEnvs.find(name);
    if (found != m_TexEnvs.end())
    {
        LinkTextureCompanions(name, found->second);
        return found->second;
    }
    TextureEntry entry;
    entry.texEnv = ARDYN_NEW(TexEnv, kMemShader)();
    entry.texEnv->SetOwningSheet(this);
    // The map stores a copy of the entry, so linking must be done on the stored one; links made in
    // the local would have to be copied as well.
    TextureEntry& stored = m_TexEnvs.emplace(name, entry).first->second;
    LinkTextureCompanions(name, stored);
    return stored;
}

PropertySheet::TextureEntry& PropertySheet::InsertTexEnv(const FastPropertyName& name, TexEnv* texEnv)
{
    texEnv->SetOwningSheet(this);
    TextureEntry& entry = m_TexEnvs[name];
    // Inserting the environment the property already has must not delete it, as the entry would
    // then keep a dangling pointer.
    if (entry.texEnv != texEnv)
        ARDYN_DELETE(entry.texEnv, kMemShader);
    entry.texEnv = texEnv;
    LinkTextureCompanions(name, entry);
    return entry;
}

void PropertySheet::RefreshScaleOffset(TextureEntry& entry)
{
    if (entry.scaleOffset != nullptr)
        *entry.scaleOffset = entry.texEnv->GetScaleOffsetForShader();
}

// Only reports a mismatch; the caller has already assigned the texture and it stays assigned. A
// declared dimension of "any" accepts every texture.
void PropertySheet::CheckTextureDimension(const FastPropertyName& name, const TexEnv& texEnv,
                                          int textureDimension) const
{
    const int declared = texEnv.GetDeclaredDimension();
    if (declared == kTexEnvDimAny || declared == textureDimension)
        return;
    LogMessageFormat("", 0, kLogModeError,
                     "Error assigning %s texture to %s texture property '%s': Dimensions must match",
                     GetTexEnvDimensionName(textureDimension), GetTexEnvDimensionName(declared),
                     FastPropertyName::GetName(name.index));
}

void PropertySheet::SetTexture(const FastPropertyName& name, TexEnvTexture* texture)
{
    TextureEntry& entry = GetOrCreateTexEnv(name);
    if (texture != nullptr)
    {
        // The "_ST" vector goes along as the environment's target, so that a later change of the
        // texture's UV scale can reach it.
        entry.texEnv->SetTexture(texture->GetTextureID(), texture->GetDimension(), texture,
                                 entry.scaleOffset);
        SetTexelSize(entry, Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                     float(texture->GetGLWidth()), float(texture->GetGLHeight())));
        CheckTextureDimension(name, *entry.texEnv, texture->GetDimension());
    }
    else
    {
        entry.texEnv->SetTexture(0, kTexEnvDimNone, nullptr, entry.scaleOffset);
        SetTexelSize(entry, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Done last because the new texture can bring another texel scale, which changes "_ST" even
    // though the placement is the same.
    RefreshScaleOffset(entry);
}

void PropertySheet::SetTextureWithPlacement(const FastPropertyName& name, TexEnvTexture* texture,
                                            float scaleX, float scaleY, float offsetX, float offsetY)
{
    // This refreshes "_ST" with the old placement, so it has to be refreshed again once the new
    // offset and scale are set.
    SetTexture(name, texture);
    TextureEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetOffset(offsetX, offsetY);
    entry.texEnv->SetScale(scaleX, scaleY);
    RefreshScaleOffset(entry);
}

// Works like SetTexture without a texture object: the caller supplies the size and UV scale, no
// declared dimension is checked, and the texture counts as 2D. An ID of 0 clears the property.
void PropertySheet::SetTextureByID(const FastPropertyName& name, TextureID textureID, int width, int height,
                                   float texelSizeX, float texelSizeY, float uvScaleX, float uvScaleY)
{
    TextureEntry& entry = GetOrCreateTexEnv(name);
    if (textureID != 0)
    {
        entry.texEnv->SetTexture(textureID, kTexEnvDim2D, nullptr, entry.scaleOffset);
        // Must come before the final refresh, which reads the environment's scale for the shader.
        entry.texEnv->SetTexelScale(uvScaleX, uvScaleY);
        SetTexelSize(entry, Vector4f(texelSizeX, texelSizeY, float(width), float(height)));
    }
    else
    {
        entry.texEnv->SetTexture(0, kTexEnvDimNone, nullptr, entry.scaleOffset);
        SetTexelSize(entry, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    }
    RefreshScaleOffset(entry);
}

// Offsets go into "_ST" z and w unchanged; the texel scale applies to the scale components only.
void PropertySheet::SetTextureOffset(const FastPropertyName& name, float x, float y)
{
    TextureEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetOffset(x, y);
    if (entry.scaleOffset != nullptr)
    {
        entry.scaleOffset->z = x;
        entry.scaleOffset->w = y;
    }
}

void PropertySheet::SetTextureScale(const FastPropertyName& name, float x, float y)
{
    TextureEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetScale(x, y);
    if (entry.scaleOffset != nullptr)
    {
        // The environment keeps the plain scale, while the shader's vector holds it times the
        // texel scale: a scale of 2 with a texel scale of 0.5 is stored as 1.
        entry.scaleOffset->x = x * entry.texEnv->GetTexelScaleX();
        entry.scaleOffset->y = y * entry.texEnv->GetTexelScaleY();
    }
}

// Indices follow the "_ST" layout: 0 and 1 are the scale, 2 and 3 the offset. With a texel scale
// of 0.5 in x, value 3 at index 0 is stored as 1.5, but at index 2 as 3.
void PropertySheet::SetTexturePlacementComponent(const FastPropertyName& name, int index, float value)
{
    TextureEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetScaleOffsetComponent(index, value);
    if (entry.scaleOffset == nullptr)
        return;
    float stored = value;
    if (index == 0)
        stored *= entry.texEnv->GetTexelScaleX();
    else if (index == 1)
        stored *= entry.texEnv->GetTexelScaleY();
    (*entry.scaleOffset)[index] = stored;
}

TexEnv* PropertySheet::FindTexEnv(const FastPropertyName& name) const
{
    auto found = m_TexEnvs.find(name);
    return found != m_TexEnvs.end() ? found->second.texEnv : nullptr;
}

const PropertySheet::TextureEntry* PropertySheet::FindTexEnvEntry(const FastPropertyName& name) const
{
    auto found = m_TexEnvs.find(name);
    return found != m_TexEnvs.end() ? &found->second : nullptr;
}

// When the array is absent outCount is left untouched, so test the pointer first. The pointer
// leads into the pool and holds only until a SetArray call grows it.
const float* PropertySheet::GetArray(const FastPropertyName& name, int& outCount) const
{
    auto found = m_Arrays.find(name);
    if (found == m_Arrays.end())
        return nullptr;
    outCount = found->second.count;
    return m_FloatPool.data() + found->second.offset;
}

// Never null, so absence shows as a handle of 0, the same as a stored 0.
const uint32_t* PropertySheet::GetBufferValue(const FastPropertyName& name) const
{
    static const uint32_t kNoBuffer = 0;
    auto found = m_Buffers.find(name);
    return found != m_Buffers.end() ? &found->second : &kNoBuffer;
}

const float* PropertySheet::FindFloat(const FastPropertyName& name) const
{
    auto found = m_Floats.find(name);
    return found != m_Floats.end() ? &found->second : nullptr;
}

const Vector4f* PropertySheet::FindVector(const FastPropertyName& name) const
{
    auto found = m_Vectors.find(name);
    return found != m_Vectors.end() ? &found->second : nullptr;
}

// Looks at this sheet alone, not at built-ins or the global sheet. Companion vectors count too, so
// assigning "_MainTex" normally makes "_MainTex_ST" present as well.
bool PropertySheet::HasProperty(const FastPropertyName& name) const
{
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Arrays.count(name) != 0 ||
           m_TexEnvs.count(name) != 0 || m_Buffers.count(name) != 0;
}

int PropertySheet::GetMemorySize() const
{
    // Entry sizes as the memory report has always counted them; the pool
    // counts one per float, abandoned runs included.
    return int(sizeof(PropertySheet)) + 8 * int(m_Floats.size()) + 20 * int(m_Vectors.size()) +
           12 * int(m_Arrays.size()) + 16 * int(m_TexEnvs.size()) + 8 * int(m_ColorProperties.size()) +
           8 * int(m_Buffers.size()) + int(m_FloatPool.size());
}

// Copies up to maxCount floats to out and returns how many were written. Requests for at most four
// try a vector and then a single float, and return 0 when neither exists; larger ones are read as
// arrays.
int PropertySheet::GetFloats(int propertyID, float* out, int maxCount) const
{
    const FastPropertyName name(propertyID);
    ValueSource source;
    // The drawn renderer's own overrides come before every sheet.
    if (const RendererPropertyBlock* overrides = GetActiveRendererProperties(); overrides != nullptr && maxCount >= 1)
    {
        if (const float* vector = overrides->FindVector(propertyID); vector != nullptr && maxCount <= 4)
        {
            std::memcpy(out, vector, sizeof(float) * size_t(maxCount));
            return maxCount;
        }
        if (const float* value = overrides->FindFloat(propertyID))
        {
            out[0] = *value;
            return 1;
        }
    }
    if (maxCount <= 4)
    {
        const float* vector = FindVectorValue(*this, name, source);
        // The lookup returns zeros, not null, for an absent name, so only the source tells whether
        // a vector was found and the float should be tried.
        if (source != kValueNotFound && source != kValueNoProperty)
        {
            std::memcpy(out, vector, sizeof(float) * size_t(maxCount));
            return maxCount;
        }
        const float* value = FindFloatValue(*this, name, source);
        if (source == kValueNotFound || source == kValueNoProperty || maxCount < 1)
            return 0;
        out[0] = *value;
        return 1;
    }
    int count = 0;
    // An absent array is answered with identity values, not with 0: a request for 16 floats writes
    // a full identity matrix and returns 16.
    const float* values = FindArrayValue(*this, name, maxCount, count, source);
    std::memcpy(out, values, sizeof(float) * size_t(count));
    return count;
}

bool PropertySheet::GetTexture(int propertyID, TextureBinding& out) const
{
    ValueSource source;
    // On entry the binding carries the request: the wanted dimension in the low four bits of
    // flags, the unit in reserved. Both are read before the binding is filled in.
    const int wantedDimension = out.flags & 0xF;
    const int unit = out.reserved;
    TexEnv* texEnv = FindTexEnvForProgram(*this, FastPropertyName(propertyID), wantedDimension, source);
    texEnv->FillTextureBinding(unit, -1, this, out);
    return true;
}

int PropertySheet::GetBuffer(int propertyID) const
{
    ValueSource source;
    return int(*FindBufferValue(*this, FastPropertyName(propertyID), source));
}

// A sheet has no owner until SetOwner is called, and then there is nothing to mark.
void PropertySheet::MarkOwnerChanged()
{
    if (m_Owner != nullptr)
        m_Owner->MarkPropertiesChanged();
}

PropertySheet* GetGlobalProperties()
{
    return gGlobalProperties;
}

// A second call keeps the existing sheet and its values.
void CreateGlobalProperties()
{
    if (gGlobalProperties == nullptr)
        gGlobalProperties = ARDYN_NEW(PropertySheet, kMemShader)();
}

void ReleaseGlobalProperties()
{
    if (gGlobalProperties == nullptr)
        return;
    // Drops this reference only; a holder with its own reference keeps the sheet alive.
    gGlobalProperties->Release();
    gGlobalProperties = nullptr;
}
} // namespace Quorvane
