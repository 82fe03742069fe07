/*
 * Translates between uniform names and numbers, in both directions. Fixed arrays give each
 * built-in name its index by position, and alias lists add further names for the same indices;
 * lookup tables are built from them on first use. GetShaderPropertyID tries the built-in vectors,
 * matrices and textures in turn and then numbers the name itself, while GetShaderPropertyName
 * reads the group back from the top two bits of the ID. Once a pair of functions is installed,
 * they answer both calls instead, but the FindBuiltin lookups go on using the tables here.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
struct NameIndex
{
    const char* name;
    int index;
};

// The position is the index, so the order must follow BuiltinShaderInstanceMatrix: the eight
// texture matrices fill 6 to 13 and _glesNormalMatrix is 14.
const char* const kPerObjectMatrixNames[] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

const char* const kPerObjectVectorNames[] = {
    "ardyn_Scale",
};

// The position is the index used by BuiltinShaderVectorParam, so inserting or moving a name shifts
// all that follow. The _TexelSize names begin at 85 and match the order of kTextureNames only for
// the first twelve: _DitherMaskLOD is texture 12, but its texel size is vector 99, not 85 + 12 =
// 97.
const char* const kVectorNames[] = {
    "ardyn_LightColor0",
    "ardyn_LightColor1",
    "ardyn_LightColor2",
    "ardyn_LightColor3",
    "ardyn_LightColor4",
    "ardyn_LightColor5",
    "ardyn_LightColor6",
    "ardyn_LightColor7",
    "ardyn_LightPosition0",
    "ardyn_LightPosition1",
    "ardyn_LightPosition2",
    "ardyn_LightPosition3",
    "ardyn_LightPosition4",
    "ardyn_LightPosition5",
    "ardyn_LightPosition6",
    "ardyn_LightPosition7",
    "ardyn_SpotDirection0",
    "ardyn_SpotDirection1",
    "ardyn_SpotDirection2",
    "ardyn_SpotDirection3",
    "ardyn_SpotDirection4",
    "ardyn_SpotDirection5",
    "ardyn_SpotDirection6",
    "ardyn_SpotDirection7",
    "ardyn_LightAtten0",
    "ardyn_LightAtten1",
    "ardyn_LightAtten2",
    "ardyn_LightAtten3",
    "ardyn_LightAtten4",
    "ardyn_LightAtten5",
    "ardyn_LightAtten6",
    "ardyn_LightAtten7",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "_LightPositionRange",
    "ardyn_Ambient",
    "ardyn_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "ardyn_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "ardyn_ShadowSplitSpheres0",
    "ardyn_ShadowSplitSpheres1",
    "ardyn_ShadowSplitSpheres2",
    "ardyn_ShadowSplitSpheres3",
    "ardyn_ShadowSplitSqRadii",
    "ardyn_ShadowFadeCenterAndType",
    "ardyn_SHAr",
    "ardyn_SHAg",
    "ardyn_SHAb",
    "ardyn_SHBr",
    "ardyn_SHBg",
    "ardyn_SHBb",
    "ardyn_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "ardyn_DeltaTime",
    "ardyn_4LightPosX0",
    "ardyn_4LightPosY0",
    "ardyn_4LightPosZ0",
    "ardyn_4LightAtten0",
    "ardyn_LightmapST",
    "ardyn_FogStart",
    "ardyn_FogEnd",
    "ardyn_FogDensity",
    "ardyn_FogColor",
    "ardyn_ColorSpaceGrey",
    "ardyn_NPOTScale",
    "ardyn_CameraWorldClipPlanes0",
    "ardyn_CameraWorldClipPlanes1",
    "ardyn_CameraWorldClipPlanes2",
    "ardyn_CameraWorldClipPlanes3",
    "ardyn_CameraWorldClipPlanes4",
    "ardyn_CameraWorldClipPlanes5",
    "white_TexelSize",
    "black_TexelSize",
    "red_TexelSize",
    "gray_TexelSize",
    "grey_TexelSize",
    "grayscaleRamp_TexelSize",
    "greyscaleRamp_TexelSize",
    "bump_TexelSize",
    "lightmap_TexelSize",
    "ardyn_Lightmap_TexelSize",
    "ardyn_LightmapInd_TexelSize",
    "ardyn_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize",
    "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize",
    "ardyn_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0",
    "_glesTextureEnvColor1",
    "_glesTextureEnvColor2",
    "_glesTextureEnvColor3",
    "_glesTextureEnvColor4",
    "_glesTextureEnvColor5",
    "_glesTextureEnvColor6",
    "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference",
    "_glesFogColor",
    "_glesFogParams",
};

// Second names for the first four lights, given as plain indices into kVectorNames that must be
// changed by hand if that array moves. Light 2's position, for example, is 8 + 2 = 10. They work
// from name to index only; the way back yields the name in kVectorNames.
const NameIndex kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},        {"glstate_light1_diffuse", 1},
    {"glstate_light2_diffuse", 2},        {"glstate_light3_diffuse", 3},
    {"glstate_light0_position", 8},       {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},      {"glstate_light3_position", 11},
    {"glstate_light0_attenuation", 24},   {"glstate_light1_attenuation", 25},
    {"glstate_light2_attenuation", 26},   {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17},
    {"glstate_light2_spotDirection", 18}, {"glstate_light3_spotDirection", 19},
};

// Ordered as BuiltinShaderMatrixParam: the four shadow matrices take 5 to 8, and _LightMatrix0
// closes the array at 14.
const char* const kMatrixNames[] = {
    "ardyn_MatrixV",  "glstate_matrix_projection",
    "ardyn_MatrixVP", "_WorldToCamera",
    "_CameraToWorld", "_World2Shadow",
    "_World2Shadow1", "_World2Shadow2",
    "_World2Shadow3", "ardyn_LightmapMatrix",
    "_Projector",     "_ProjectorDistance",
    "_ProjectorClip", "_GUIClipTextureMatrix",
    "_LightMatrix0",
};

// The form without a digit and the one ending in 0 both mean the first shadow matrix, index 5.
const NameIndex kMatrixAliases[] = {
    {"ardyn_World2Shadow", 5},  {"ardyn_World2Shadow0", 5}, {"ardyn_World2Shadow1", 6},
    {"ardyn_World2Shadow2", 7}, {"ardyn_World2Shadow3", 8},
};

const char* const kTextureNames[] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "lightmap",
    "ardyn_Lightmap",
    "ardyn_LightmapInd",
    "ardyn_LightmapThird",
    "_DitherMaskLOD",
    "ardyn_RandomRotation16",
};

// These asserts compare counts only. Two names swapped within an array still compile and would
// silently exchange their values.
static_assert(sizeof(kVectorNames) / sizeof(kVectorNames[0]) == kShaderVecCount, "vector names");
static_assert(sizeof(kMatrixNames) / sizeof(kMatrixNames[0]) == kShaderMatCount, "matrix names");
static_assert(sizeof(kTextureNames) / sizeof(kTextureNames[0]) == kBuiltinTexEnvCount, "texture names");
static_assert(sizeof(kPerObjectMatrixNames) / sizeof(kPerObjectMatrixNames[0]) == kShaderInstanceMatCount,
              "matrices");

// A lookup table: the names and aliases of one group, sorted by name in byte
// order when first used.
class NameTable
{
public:
    // The array sizes are deduced from the arguments, so a longer list needs no change here.
    // Entries hold the name pointers without copying the text, which suits the string literals
    // above.
    template <size_t N, size_t A> NameTable(const char* const (&names)[N], const NameIndex (&aliases)[A])
    {
        for (size_t i = 0; i < N; ++i)
            m_Entries.push_back({names[i], int(i)});
        for (size_t i = 0; i < A; ++i)
            m_Entries.push_back(aliases[i]);
        Sort();
    }
    template <size_t N> explicit NameTable(const char* const (&names)[N])
    {
        for (size_t i = 0; i < N; ++i)
            m_Entries.push_back({names[i], int(i)});
        Sort();
    }

    bool Find(const char* name, int& outIndex) const
    {
        if (name == nullptr)
            return false;
        for (const NameIndex& entry : m_Entries)
        {
            // The first match wins. As the sort is stable and names are added before aliases, a
            // name present in both would resolve to its own position rather than to the alias.
            if (std::strcmp(entry.name, name) == 0)
            {
                outIndex = entry.index;
                return true;
            }
        }
        return false;
    }

private:
    void Sort()
    {
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const NameIndex& a, const NameIndex& b)
                         { return std::strcmp(a.name, b.name) < 0; });
    }
    std::vector<NameIndex> m_Entries;
};

const NameTable& PerObjectMatrices()
{
    // Built on the first call, as in the four functions below, so a lookup made while another
    // source file's globals are being initialised still finds a full table.
    static const NameTable table(kPerObjectMatrixNames);
    return table;
}

const NameTable& PerObjectVectors()
{
    static const NameTable table(kPerObjectVectorNames);
    return table;
}

const NameTable& Vectors()
{
    static const NameTable table(kVectorNames, kVectorAliases);
    return table;
}

const NameTable& Matrices()
{
    static const NameTable table(kMatrixNames, kMatrixAliases);
    return table;
}

const NameTable& Textures()
{
    static const NameTable table(kTextureNames);
    return table;
}

// Two views of one numbering: an ID is the position of its name in names, and ids maps the name
// back to it. Both must grow together, and nothing may be removed or reordered, or IDs already
// handed out would change meaning.
struct OrdinaryNames
{
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

OrdinaryNames& Ordinary()
{
    static OrdinaryNames names;
    return names;
}

// constinit guarantees that these are set before any code runs, so functions installed during
// start-up cannot be overwritten by a later initialisation.
constinit ShaderPropertyIDFunction gInstalledIDFunction = nullptr;
constinit ShaderPropertyNameFunction gInstalledNameFunction = nullptr;
} // namespace

// Passing null for both returns to the numbering kept here. Names already numbered in Ordinary()
// are not handed over, so ordinary IDs obtained before the switch need not mean the same
// afterwards.
void SetShaderPropertyNameTable(ShaderPropertyIDFunction idFunction, ShaderPropertyNameFunction nameFunction)
{
    gInstalledIDFunction = idFunction;
    gInstalledNameFunction = nameFunction;
}

bool FindBuiltinPerObjectMatrix(const char* name, int& outIndex)
{
    return PerObjectMatrices().Find(name, outIndex);
}

bool FindBuiltinPerObjectVector(const char* name, int& outIndex)
{
    return PerObjectVectors().Find(name, outIndex);
}

bool FindBuiltinVector(const char* name, int& outIndex)
{
    return Vectors().Find(name, outIndex);
}

bool FindBuiltinMatrix(const char* name, int& outIndex)
{
    return Matrices().Find(name, outIndex);
}

bool FindBuiltinTexture(const char* name, int& outIndex)
{
    return Textures().Find(name, outIndex);
}

// The index is not checked, here or in the three functions below; it must lie within the array, as
// one obtained from the matching Find function does.
const char* GetBuiltinPerObjectMatrixName(int index)
{
    return kPerObjectMatrixNames[index];
}

const char* GetBuiltinVectorName(int index)
{
    return kVectorNames[index];
}

const char* GetBuiltinMatrixName(int index)
{
    return kMatrixNames[index];
}

const char* GetBuiltinTextureName(int index)
{
    return kTextureNames[index];
}

// Built-in names carry their group in the top two bits: _Time is vector 63 and becomes 0x4000003F.
// The per-object tables are not consulted, so _Object2World receives an ordinary ID.
int GetShaderPropertyID(const char* name)
{
    if (gInstalledIDFunction != nullptr)
        return gInstalledIDFunction(name);
    int index = 0;
    if (FindBuiltinVector(name, index))
        return kShaderPropBuiltinVector + index;
    if (FindBuiltinMatrix(name, index))
        return kShaderPropBuiltinMatrix + index;
    if (FindBuiltinTexture(name, index))
        return kShaderPropBuiltinTexture + index;
    OrdinaryNames& ordinary = Ordinary();
    auto found = ordinary.ids.find(name);
    if (found != ordinary.ids.end())
        return found->second;
    // The size before the append is the new name's position, so the first ordinary name gets 0 and
    // IDs run on without gaps.
    const int id = int(ordinary.names.size());
    ordinary.ids.emplace(name, id);
    ordinary.names.emplace_back(name);
    return id;
}

const char* GetShaderPropertyName(int propertyID)
{
    if (gInstalledNameFunction != nullptr)
        return gInstalledNameFunction(propertyID);
    // Clearing the top two bits leaves an index that cannot be negative, so each case below checks
    // only the upper bound. For -1 the group is textures and the index 0x3FFFFFFF, which gives
    // null.
    const int index = propertyID & ~kShaderPropBuiltinMask;
    switch (propertyID & kShaderPropBuiltinMask)
    {
    case kShaderPropBuiltinVector:
        return index < kShaderVecCount ? kVectorNames[index] : nullptr;
    case kShaderPropBuiltinMatrix:
        return index < kShaderMatCount ? kMatrixNames[index] : nullptr;
    case kShaderPropBuiltinTexture:
        return index < kBuiltinTexEnvCount ? kTextureNames[index] : nullptr;
    // Both top bits are clear here: an ordinary ID, known only if that many names have been
    // numbered.
    default:
        return propertyID >= 0 && propertyID < int(Ordinary().names.size())
                   ? Ordinary().names[propertyID].c_str()
                   : nullptr;
    }
}
