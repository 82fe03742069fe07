#pragma once

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class TexEnvTexture;
struct TextureBinding;
namespace Quorvane
{
class PropertySheet;
}

// Texture dimension codes of environments and texture properties; 5 is
// accepted by a property that takes any texture.
enum
{
    kTexEnvDimNone = 0,
    kTexEnvDim1D = 1,
    kTexEnvDim2D = 2,
    kTexEnvDim3D = 3,
    kTexEnvDimCube = 4,
    kTexEnvDimAny = 5,
    kTexEnvDimCount = 6
};
// "NONE", "1D", "2D", "3D", "cubemap", "any".
const char* GetTexEnvDimensionName(int dimension);

// What a texture property binds: the texture, its placement and sampling
// extras. An environment is registered with the texture it shows, so the
// texture can update every environment that uses it.
class TexEnv
{
public:
    TexEnv();
    // From a parsed texture property: the default texture's name, the name of
    // the array property that holds its matrix (empty for its own matrix),
    // the declared dimension and the coordinate generation mode.
    TexEnv(const char* defaultTextureName, const char* matrixName, int declaredDimension, int texGenMode);
    // Registers with the source's texture; not owned by a sheet.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;
    ~TexEnv();

    void SetTexture(TextureID textureID, int dimension, TexEnvTexture* texture, Vector4f* scaleOffsetTarget);
    // Binds a texture known only by its ID, for immediate drawing.
    void SetTextureID(TextureID textureID, float texelScaleX, float texelScaleY);
    void SetTexelScale(float x, float y);
    void SetMipBias(float bias);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    // 0, 1: scale x, y; 2, 3: offset x, y.
    void SetScaleOffsetComponent(int index, float value);
    void SetMatrix(const float matrix[16]);
    // Back to the environment's own identity matrix.
    void SetIdentityMatrix()
    {
        m_MatrixPropertyID = -1;
        m_Matrix.SetIdentity();
        m_Identity = true;
    }
    void SetTexGen(int mode) { m_TexGen = mode; }
    // Binds a built-in texture of the device: its texel size goes to outTexelSize
    // when given and to the device's built-in vector builtinVectorIndex unless -1.
    void SetBuiltinTexture(TexEnvTexture* texture, Vector4f* outTexelSize, int builtinVectorIndex);

    // matrixProperty -1 uses the environment's own matrix or matrix property;
    // matrices are looked up in the given sheet.
    void FillTextureBinding(int unit, int matrixProperty, const Quorvane::PropertySheet* sheet,
                            TextureBinding& out);

    int GetDimension() const { return m_Dimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = dimension; }
    TextureID GetAssignedTextureID() const { return m_AssignedTextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    TexEnvTexture* GetTexture() const { return m_Texture; }
    int GetRegistrationIndex() const { return m_RegistrationIndex; }
    Quorvane::PropertySheet* GetOwningSheet() const { return m_OwningSheet; }
    void SetOwningSheet(Quorvane::PropertySheet* sheet) { m_OwningSheet = sheet; }
    Vector4f* GetScaleOffsetTarget() const { return m_ScaleOffsetTarget; }
    void SetScaleOffsetTarget(Vector4f* target) { m_ScaleOffsetTarget = target; }
    float GetTexelScaleX() const { return m_TexelScaleX; }
    float GetTexelScaleY() const { return m_TexelScaleY; }
    float GetMipBias() const { return m_MipBias; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    int GetMatrixPropertyID() const { return m_MatrixPropertyID; }
    // (scale x, scale y, offset x, offset y).
    Vector4f GetScaleOffset() const { return Vector4f(m_ScaleX, m_ScaleY, m_OffsetX, m_OffsetY); }
    // (scale times texel scale, offset): what "_ST" holds.
    Vector4f GetScaleOffsetForShader() const
    {
        return Vector4f(m_ScaleX * m_TexelScaleX, m_ScaleY * m_TexelScaleY, m_OffsetX, m_OffsetY);
    }
    bool IsIdentity() const { return m_Identity; }
    int GetTexGen() const { return m_TexGen; }
    int GetDefaultPropertyID() const { return m_DefaultPropertyID; }

    // Kept by the texture's user list as it registers, moves and removes
    // the environment.
    void SetRegistration(TexEnvTexture* texture, int index)
    {
        m_Texture = texture;
        m_RegistrationIndex = index;
    }

private:
    void Unregister();
    void MarkOwnerChanged();
    TextureID DefaultTextureID() const;

    int m_Dimension;
    int m_DeclaredDimension;
    TextureID m_AssignedTextureID;
    TextureID m_EffectiveTextureID;
    TexEnvTexture* m_Texture;
    int m_RegistrationIndex;
    Quorvane::PropertySheet* m_OwningSheet;
    Vector4f* m_ScaleOffsetTarget;
    float m_TexelScaleX;
    float m_TexelScaleY;
    float m_MipBias;
    Matrix4x4f m_Matrix;
    int m_MatrixPropertyID;
    float m_ScaleX;
    float m_ScaleY;
    float m_OffsetX;
    float m_OffsetY;
    bool m_Identity;
    int m_TexGen;
    int m_DefaultPropertyID;
};

// One environment per dimension code 0-5, bound when nothing else is; made
// by InitQuorvane and destroyed by CleanupQuorvane. Null outside that time.
TexEnv* GetDefaultTexEnv(int dimension);
void CreateDefaultTexEnvs();
void DestroyDefaultTexEnvs();
