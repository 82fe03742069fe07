/*
 * Keeps what a texture property binds and packs it into a TextureBinding. The texture setters
 * store the ID, texel scale and mip bias, while the scale, offset and matrix setters edit
 * m_Matrix. FillTextureBinding joins the two, taking the matrix from a property sheet instead when
 * a matrix property is named. An environment is registered with at most one texture at a time, so
 * changing texture or destroying the environment goes through Unregister. A static table holds the
 * default environments between CreateDefaultTexEnvs and DestroyDefaultTexEnvs.
 */
#include "Runtime/Shaders/TexEnv.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/PropertyValues.h"

namespace
{
TexEnv* gDefaultTexEnvs[kTexEnvDimCount] = {};

bool NearlyOne(float value)
{
    return std::fabs(value - 1.0f) < 1e-6f;
}

bool NearlyZero(float value)
{
    return std::fabs(value) < 1e-6f;
}
} // namespace

const char* GetTexEnvDimensionName(int dimension)
{
    static const char* const kNames[kTexEnvDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < kTexEnvDimCount ? kNames[dimension] : "unknown";
}

TexEnv::TexEnv()
    : m_Dimension(kTexEnvDimNone), m_DeclaredDimension(kTexEnvDimAny), m_AssignedTextureID(0),
      m_EffectiveTextureID(0), m_Texture(nullptr), m_RegistrationIndex(0), m_OwningSheet(nullptr),
      m_ScaleOffsetTarget(nullptr), m_TexelScaleX(1.0f), m_TexelScaleY(1.0f), m_MipBias(0.0f),
      m_MatrixPropertyID(-1), m_ScaleX(1.0f), m_ScaleY(1.0f), m_OffsetX(0.0f), m_OffsetY(0.0f),
      m_Identity(true), m_TexGen(0), m_DefaultPropertyID(-1)
{
    m_Matrix.SetIdentity();
}

TexEnv::TexEnv(const char* defaultTextureName, const char* matrixName, int declaredDimension, int texGenMode)
    : TexEnv()
{
    // Only the property ID is kept here; the effective texture stays 0 until SetTexture or
    // FillTextureBinding resolves one.
    m_DefaultPropertyID = FastPropertyName::IDOf(defaultTextureName);
    const bool ownMatrix = matrixName == nullptr || matrixName[0] == '\0';
    m_MatrixPropertyID = ownMatrix ? -1 : FastPropertyName::IDOf(matrixName);
    // A matrix held by a property is unknown until a sheet is read, so it cannot be flagged as
    // identity here.
    m_Identity = ownMatrix;
    m_Dimension = declaredDimension;
    m_DeclaredDimension = declaredDimension;
    m_TexGen = texGenMode;
}

TexEnv::TexEnv(const TexEnv& other)
    : m_Dimension(other.m_Dimension), m_DeclaredDimension(other.m_DeclaredDimension),
      m_AssignedTextureID(other.m_AssignedTextureID), m_EffectiveTextureID(other.m_EffectiveTextureID),
      m_Texture(nullptr), m_RegistrationIndex(0), m_OwningSheet(nullptr), m_ScaleOffsetTarget(nullptr),
      m_TexelScaleX(other.m_TexelScaleX), m_TexelScaleY(other.m_TexelScaleY), m_MipBias(other.m_MipBias),
      m_Matrix(other.m_Matrix), m_MatrixPropertyID(other.m_MatrixPropertyID), m_ScaleX(other.m_ScaleX),
      m_ScaleY(other.m_ScaleY), m_OffsetX(other.m_OffsetX), m_OffsetY(other.m_OffsetY),
      m_Identity(other.m_Identity), m_TexGen(other.m_TexGen), m_DefaultPropertyID(other.m_DefaultPropertyID)
{
    // The source's registration index is not copied, because it belongs to the source's entry in
    // the user list. The copy gets an entry of its own.
    if (other.m_Texture != nullptr)
        other.m_Texture->AddTexEnvUser(this);
}

TexEnv::~TexEnv()
{
    Unregister();
}

void TexEnv::Unregister()
{
    // The index tells the texture which entry to remove, so it must be current. With no texture
    // this changes nothing of note, and repeated calls are harmless.
    if (m_Texture != nullptr)
        m_Texture->RemoveTexEnvUser(this, m_RegistrationIndex);
    m_Texture = nullptr;
    m_RegistrationIndex = 0;
}

void TexEnv::MarkOwnerChanged()
{
    if (m_OwningSheet != nullptr)
        m_OwningSheet->MarkOwnerChanged();
}

// Resolves the default by name: a name that is not built in is looked up in the global property
// sheet, a built-in texture in the device's parameter values. The result is 0 when there is no
// default, no matching entry or the index is out of range.
TextureID TexEnv::DefaultTextureID() const
{
    if (m_DefaultPropertyID == -1)
        return 0;
    const FastPropertyName defaultName(m_DefaultPropertyID);
    if (!defaultName.IsBuiltin())
    {
        const Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
        const TexEnv* texEnv = global != nullptr ? global->FindTexEnv(defaultName) : nullptr;
        return texEnv != nullptr ? texEnv->m_EffectiveTextureID : 0;
    }
    if (!defaultName.IsBuiltinTexture() || defaultName.BuiltinIndex() >= kBuiltinTexEnvCount)
        return 0;
    return GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(defaultName.BuiltinIndex()).textureID;
}

void TexEnv::SetTexture(TextureID textureID, int dimension, TexEnvTexture* texture,
                        Vector4f* scaleOffsetTarget)
{
    // The target is only remembered here; SetTexelScale writes through it later, so the vector
    // must live as long as it is set.
    m_ScaleOffsetTarget = scaleOffsetTarget;
    m_AssignedTextureID = textureID;
    // An ID of 0 means nothing was assigned and falls back to the default, while
    // m_AssignedTextureID keeps the 0.
    m_EffectiveTextureID = textureID != 0 ? textureID : DefaultTextureID();
    m_Dimension = dimension;
    m_TexelScaleX = 1.0f;
    m_TexelScaleY = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr)
    {
        // The environment no longer shows the texture it was registered
        // with, so that texture must not update it any more.
        Unregister();
        return;
    }
    m_TexelScaleX = texture->GetUVScaleX();
    m_TexelScaleY = texture->GetUVScaleY();
    m_MipBias = texture->GetMipBias();
    // Setting the same texture again keeps the present registration. For a different one the old
    // entry goes first, as there is room for just one texture and index.
    if (texture != m_Texture)
    {
        Unregister();
        texture->AddTexEnvUser(this);
    }
    // A mismatch is only reported; the texture stays assigned and registered.
    if (m_DeclaredDimension != kTexEnvDimAny && m_DeclaredDimension != texture->GetDimension())
        LogMessageFormat(
            "", 0, kLogModeError, "Error assigning %s texture to %s texture property: Dimensions must match",
            GetTexEnvDimensionName(texture->GetDimension()), GetTexEnvDimensionName(m_DeclaredDimension));
}

void TexEnv::SetTextureID(TextureID textureID, float texelScaleX, float texelScaleY)
{
    // Only the effective ID changes; the assigned ID and the dimension keep their earlier values.
    // With just an ID there is no texture object to register with, so the caller supplies the
    // texel scale.
    m_EffectiveTextureID = textureID;
    m_MipBias = 0.0f;
    Unregister();
    m_TexelScaleX = texelScaleX;
    m_TexelScaleY = texelScaleY;
    m_ScaleOffsetTarget = nullptr;
}

void TexEnv::SetTexelScale(float x, float y)
{
    m_TexelScaleX = x;
    m_TexelScaleY = y;
    // The target holds the scale already multiplied by the texel scale, so it has to be rewritten
    // whenever the latter changes. Scale 3 with texel scale 0.5 stores 1.5.
    if (m_ScaleOffsetTarget != nullptr)
        *m_ScaleOffsetTarget = GetScaleOffsetForShader();
    MarkOwnerChanged();
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerChanged();
}

void TexEnv::SetScale(float x, float y)
{
    // Values within 1e-6 of one are stored as exactly 1. m_Identity is not raised again here,
    // because the offset or other matrix elements may still differ from identity.
    if (NearlyOne(x) && NearlyOne(y))
    {
        m_ScaleX = m_ScaleY = 1.0f;
        m_Matrix[0] = m_Matrix[5] = 1.0f;
        return;
    }
    m_ScaleX = x;
    m_ScaleY = y;
    m_Matrix[0] = x;
    m_Matrix[5] = y;
    m_Identity = false;
}

void TexEnv::SetOffset(float x, float y)
{
    // Offsets are the translation, elements 12 and 13 of the matrix. As with the scale, near-zero
    // values snap to 0 and leave m_Identity as it was.
    if (NearlyZero(x) && NearlyZero(y))
    {
        m_OffsetX = m_OffsetY = 0.0f;
        m_Matrix[12] = m_Matrix[13] = 0.0f;
        return;
    }
    m_OffsetX = x;
    m_OffsetY = y;
    m_Matrix[12] = x;
    m_Matrix[13] = y;
    m_Identity = false;
}

void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    m_Identity = false;
    float* components[4] = {&m_ScaleX, &m_ScaleY, &m_OffsetX, &m_OffsetY};
    // An index outside 0 to 3 changes no component, but the flag is still lowered and the four
    // matrix elements are still rewritten from the stored values.
    if (index >= 0 && index < 4)
        *components[index] = value;
    m_Matrix[0] = m_ScaleX;
    m_Matrix[5] = m_ScaleY;
    m_Matrix[12] = m_OffsetX;
    m_Matrix[13] = m_OffsetY;
}

void TexEnv::SetMatrix(const float matrix[16])
{
    // Dropping the matrix property makes FillTextureBinding use this matrix when its caller names
    // no property. The separate scale and offset members are not updated from it.
    m_MatrixPropertyID = -1;
    std::memcpy(m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    m_Identity = false;
}

void TexEnv::SetBuiltinTexture(TexEnvTexture* texture, Vector4f* outTexelSize, int builtinVectorIndex)
{
    // With no texture the function returns before any texel size is written, so outTexelSize and
    // the device vector keep their contents.
    if (texture == nullptr)
    {
        SetTexture(0, kTexEnvDimNone, nullptr, nullptr);
        return;
    }
    SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, nullptr);
    const Vector4f texelSize(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                             float(texture->GetGLHeight()));
    if (outTexelSize != nullptr)
        *outTexelSize = texelSize;
    if (builtinVectorIndex != -1)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(builtinVectorIndex, texelSize);
}

void TexEnv::FillTextureBinding(int unit, int matrixProperty, const Quorvane::PropertySheet* sheet,
                                TextureBinding& out)
{
    std::memset(static_cast<void*>(&out), 0, sizeof(out));
    int dimension = m_Dimension;
    if (m_EffectiveTextureID == 0)
    {
        // The device default is chosen by the declared dimension and stored in the environment,
        // which is why this method is not const.
        m_EffectiveTextureID = GetDefaultTextureID(m_DeclaredDimension);
        if (dimension == kTexEnvDimNone || dimension == kTexEnvDimAny)
            dimension = kTexEnvDim2D;
    }
    out.texID = m_EffectiveTextureID;
    out.reserved = unit;
    out.mipBias = m_MipBias;
    // The low four bits hold the dimension and the next four the coordinate generation mode:
    // dimension 2 with mode 1 gives 0x12, and an identity matrix later makes it 0x112.
    uint16_t flags = uint16_t((dimension & 0xF) | ((m_TexGen & 0xF) << 4));

    bool identity = false;
    // The caller's property wins over the environment's own. Whenever either is set, sheet is
    // dereferenced and must not be null.
    const int lookup = matrixProperty != -1 ? matrixProperty : m_MatrixPropertyID;
    if (lookup == -1)
    {
        out.matrix = m_Matrix;
        identity = m_Identity;
    }
    else
    {
        int count = 0;
        ValueSource source;
        const float* values = FindArrayValue(*sheet, FastPropertyName(lookup), 16, count, source);
        // Starting from identity covers arrays shorter than 16: with 4 values, elements 4 to 15
        // keep their identity contents. The identity flag stays false on this path, whatever the
        // values are.
        out.matrix.SetIdentity();
        std::memcpy(out.matrix.GetPtr(), values, sizeof(float) * size_t(count < 16 ? count : 16));
    }
    if (m_TexelScaleX != 1.0f || m_TexelScaleY != 1.0f)
    {
        // Each group of four elements has its first scaled by x and its second by y, which
        // includes the translation. With a texel scale of 2 in x, a scale of 3 becomes 6 and an
        // offset of 0.5 becomes 1.
        for (int i = 0; i < 16; i += 4)
        {
            out.matrix[i] *= m_TexelScaleX;
            out.matrix[i + 1] *= m_TexelScaleY;
        }
        identity = false;
    }
    if (identity)
        flags |= 0x100;
    out.flags = flags;
}

TexEnv* GetDefaultTexEnv(int dimension)
{
    return dimension >= 0 && dimension < kTexEnvDimCount ? gDefaultTexEnvs[dimension] : nullptr;
}

void CreateDefaultTexEnvs()
{
    for (int dimension = 0; dimension < kTexEnvDimCount; ++dimension)
    {
        // Existing entries are kept, so a repeated call neither leaks nor replaces environments
        // already handed out.
        if (gDefaultTexEnvs[dimension] != nullptr)
            continue;
        TexEnv* texEnv = ARDYN_NEW(TexEnv, kMemShader)();
        texEnv->SetTexture(0, dimension, nullptr, nullptr);
        texEnv->SetDeclaredDimension(dimension);
        gDefaultTexEnvs[dimension] = texEnv;
    }
}

void DestroyDefaultTexEnvs()
{
    for (TexEnv*& texEnv : gDefaultTexEnvs)
    {
        ARDYN_DELETE(texEnv, kMemShader);
        // Clearing the slot makes GetDefaultTexEnv return null again and lets CreateDefaultTexEnvs
        // refill it.
        texEnv = nullptr;
    }
}
