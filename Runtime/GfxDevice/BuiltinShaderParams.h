/*
 * Defines the numbering of the built-in shader values and the storage that holds them. The enums
 * give fixed slots, the count at the end of each sizes an array in BuiltinShaderParamValues, and
 * callers read or write a slot by its index. The name arrays in BuiltinShaderParamNames.cpp follow
 * the same order, so the two must change together.
 */
#pragma once

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Indices of the built-in vectors kept in every device (the names that
// address them are in BuiltinShaderParamNames.h).
enum BuiltinShaderVectorParam
{
    // The first of eight consecutive slots, one per light; the next three groups are laid out
    // alike, so light 3's position is 8 + 3 = 11.
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecWorldSpaceLightPos0 = 33,
    kShaderVecLightColor0Forward = 34,
    kShaderVecWorldSpaceCameraPos = 35,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    kShaderVecZBufferParams = 38,
    kShaderVecLightPositionRange = 39,
    kShaderVecArdynAmbient = 40,
    kShaderVecTime = 63,
    kShaderVecFogStart = 73,
    kShaderVecFogEnd = 74,
    kShaderVecFogDensity = 75,
    kShaderVecFogColor = 76,
    // The texel sizes run from here to 100, just before kShaderVecFFColor.
    kShaderVecTexelSizeFirst = 85,
    kShaderVecFFColor = 101,
    // First of eight slots, 102 to 109.
    kShaderVecFFTextureEnvColor0 = 102,
    kShaderVecFFMatEmission = 110,
    kShaderVecFFMatAmbient = 111,
    kShaderVecFFMatDiffuse = 112,
    kShaderVecFFMatSpecular = 113,
    kShaderVecFFMatShininess = 114,
    kShaderVecFFAlphaTestRef = 115,
    kShaderVecFFFogColor = 116,
    kShaderVecFFFogParams = 117,
    kShaderVecCount = 118
};

enum BuiltinShaderMatrixParam
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
    kShaderMatWorldToCamera = 3,
    kShaderMatCameraToWorld = 4,
    // First of four shadow matrices, 5 to 8.
    kShaderMatWorldToShadow = 5,
    kShaderMatLightmapMatrix = 9,
    kShaderMatProjector = 10,
    kShaderMatLightMatrix = 14,
    kShaderMatCount = 15
};

enum
{
    kBuiltinTexEnvCount = 14,
    // Equals the spacing of the per-light vector groups; a larger value would make one group run
    // into the next.
    kMaxSupportedLights = 8
};

// The environment of a built-in texture: what is bound and how its
// coordinates are transformed.
struct BuiltinTexEnv
{
    TextureID textureID = 0;
    int dimension = kTexDimNone;
    int texGen = 0;
    // Goes with matrix: Reset sets both, and code that stores another matrix has to keep the flag
    // in step.
    bool identityMatrix = true;
    Matrix4x4f matrix;

    void Reset()
    {
        textureID = 0;
        dimension = kTexDimNone;
        texGen = 0;
        identityMatrix = true;
        matrix.SetIdentity();
    }
};

// The built-in shader values every device keeps, addressed by index.
class BuiltinShaderParamValues
{
public:
    BuiltinShaderParamValues();

    // The getters return references into the arrays, so a later write to the slot shows through
    // them. Indices are not checked and must be below the matching count.
    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    const BuiltinTexEnv& GetTexEnvParam(int index) const { return m_TexEnvs[index]; }
    const Vector4f& GetInstanceScale() const { return m_InstanceScale; }

    // Writes through these references change the stored value directly, without passing through a
    // setter.
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    BuiltinTexEnv& GetWritableTexEnvParam(int index) { return m_TexEnvs[index]; }

    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    void SetInstanceScale(const Vector4f& value) { m_InstanceScale = value; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    BuiltinTexEnv m_TexEnvs[kBuiltinTexEnvCount];
    // Held apart from m_Vectors, so no vector index reaches it.
    Vector4f m_InstanceScale;
};
