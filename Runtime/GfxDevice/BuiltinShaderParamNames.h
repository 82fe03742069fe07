#pragma once

// The uniform names the device supplies itself, and the indices they map to
// in the built-in parameter block (BuiltinShaderParams.h). Lookups compare
// bytes; the out index is written only when the name is found.

enum
{
    kShaderInstanceMatCount = 15,
    kShaderInstanceVecCount = 1
};

// Per-object matrices, computed for each draw.
enum BuiltinShaderInstanceMatrix
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatM = 2,
    kShaderInstanceMatInvM = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatTexture0 = 6,
    kShaderInstanceMatNormalMatrix = 14
};

bool FindBuiltinPerObjectMatrix(const char* name, int& outIndex);
bool FindBuiltinPerObjectVector(const char* name, int& outIndex);
bool FindBuiltinVector(const char* name, int& outIndex);
bool FindBuiltinMatrix(const char* name, int& outIndex);
bool FindBuiltinTexture(const char* name, int& outIndex);

const char* GetBuiltinPerObjectMatrixName(int index);
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);

// Shader property IDs: built-in vectors 0x40000000 + index, matrices
// 0x80000000 + index, textures 0xC0000000 + index; every other name gets an
// ordinary ID below 0x40000000, the same for the same name.
enum
{
    kShaderPropBuiltinVector = 0x40000000,
    kShaderPropBuiltinMatrix = int(0x80000000u),
    kShaderPropBuiltinTexture = int(0xC0000000u),
    kShaderPropBuiltinMask = int(0xC0000000u)
};
int GetShaderPropertyID(const char* name);
// The name of an ordinary or built-in property ID; null when unknown.
const char* GetShaderPropertyName(int propertyID);
// The shader module's property name table answers both calls once installed;
// until then the device numbers ordinary names itself.
typedef int (*ShaderPropertyIDFunction)(const char* name);
typedef const char* (*ShaderPropertyNameFunction)(int propertyID);
void SetShaderPropertyNameTable(ShaderPropertyIDFunction idFunction, ShaderPropertyNameFunction nameFunction);
