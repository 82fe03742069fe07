// Textures, fixed-function emulation and the preparation of each draw of
// the OpenGL ES devices.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceProperties.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Of keys whose heads are equal (so the unit counts too): the first unit
// that differs in its texgen mode or combiners decides.
bool UnitsLess(const FixedFunctionKey& a, const FixedFunctionKey& b)
{
    // Both keys must have the same unit count, since a's count bounds the reads from both. Each
    // caller has compared that count in its head first.
    for (int i = 0; i < a.unitCount; ++i)
    {
        // Texgen mode, colour combiner and alpha combiner are compared in that order, so a later
        // field matters only when the earlier ones are equal. Two units with texgen 0 and equal
        // colour codes are ordered by their alpha codes.
        const auto ua = std::make_tuple(uint32_t(a.texGen[i]), a.colorCombiners[i], a.alphaCombiners[i]);
        const auto ub = std::make_tuple(uint32_t(b.texGen[i]), b.colorCombiners[i], b.alphaCombiners[i]);
        if (ua != ub)
            return ua < ub;
    }
    // Equal keys must give false in both directions. A map takes that as "same key", and a true
    // here would break its ordering.
    return false;
}

// Key orders of the three caches: only the fields each one depends on, and
// only the first unit-count entries of the per-unit arrays.
bool LessProgram(const FixedFunctionKey& a, const FixedFunctionKey& b)
{
    // The scalar fields decide first. They include the unit count, which makes the unit-by-unit
    // comparison that follows valid for both keys.
    auto head = [](const FixedFunctionKey& k)
    {
        return std::make_tuple(k.lightKinds, k.texCoordBits, k.cubeMapBits, k.unitCount, k.lightCount,
                               k.fogMode, k.alphaTest, k.flags);
    };
    if (head(a) != head(b))
        return head(a) < head(b);
    return UnitsLess(a, b);
}

// Orders keys by what selects a vertex shader. The alpha test and the combiners are left out, so
// two keys that differ only in alpha test 5 against 7 compare equal here and share one vertex
// shader while keeping separate programs. If vertex generation starts to read another key field,
// that field has to be added, or a shader made for a different key would be reused.
bool LessVertex(const FixedFunctionKey& a, const FixedFunctionKey& b)
{
    auto head = [](const FixedFunctionKey& k)
    {
        return std::make_tuple(k.lightKinds, k.texCoordBits, k.cubeMapBits, k.unitCount, k.lightCount,
                               k.fogMode, k.flags);
    };
    if (head(a) != head(b))
        return head(a) < head(b);
    // Of the per-unit values only the texgen mode counts here. Combiner codes may differ without
    // asking for a second vertex shader.
    for (int i = 0; i < a.unitCount; ++i)
        if (a.texGen[i] != b.texGen[i])
            return uint32_t(a.texGen[i]) < uint32_t(b.texGen[i]);
    return false;
}

// Orders keys by what selects a fragment shader. Lights, flags and coordinate bits are absent, so
// lit and unlit keys that agree in the rest share one fragment shader. As with the vertex order, a
// field the fragment generation newly depends on must be added here.
bool LessFragment(const FixedFunctionKey& a, const FixedFunctionKey& b)
{
    auto head = [](const FixedFunctionKey& k)
    { return std::make_tuple(k.cubeMapBits, k.unitCount, k.fogMode, k.alphaTest); };
    if (head(a) != head(b))
        return head(a) < head(b);
    return UnitsLess(a, b);
}

// The comparator is a plain function pointer, so the three maps can share one type while ordering
// differently. Each map must be given its function at construction, because a default-constructed
// pointer would be null and the first lookup would call it.
typedef bool (*KeyLess)(const FixedFunctionKey&, const FixedFunctionKey&);
// Linked programs by full key. The map is a function-local static, built on first use and shared
// by whatever devices exist in the process, and it owns the programs until
// DeleteFixedFunctionPrograms deletes them.
std::map<FixedFunctionKey, FixedFunctionProgramGLES*, KeyLess>& ProgramCache()
{
    static std::map<FixedFunctionKey, FixedFunctionProgramGLES*, KeyLess> cache(LessProgram);
    return cache;
}
// Vertex shader names, looked up with the whole key but matched by LessVertex alone, so there can
// be fewer entries than programs.
std::map<FixedFunctionKey, GLuint, KeyLess>& VertexShaderCache()
{
    static std::map<FixedFunctionKey, GLuint, KeyLess> cache(LessVertex);
    return cache;
}
// Fragment shader names matched by LessFragment. A new program may find one of its two shaders
// here and compile just the other.
std::map<FixedFunctionKey, GLuint, KeyLess>& FragmentShaderCache()
{
    static std::map<FixedFunctionKey, GLuint, KeyLess> cache(LessFragment);
    return cache;
}
// The context the two shader caches' names come from.
uint32_t gShaderCacheGeneration = 0;

// Gives the identity when the matrix cannot be inverted, for example for an object scaled to zero,
// so that the uploads which follow still have defined values.
void AffineInverse(const Matrix4x4f& m, Matrix4x4f& out)
{
    if (!InvertMatrix3x4(m, out))
        out.SetIdentity();
}

// Returns a times b and leaves both operands as they were. With column vectors b acts first, so
// Product(projection, worldView) takes a point to eye space and then to clip space.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result = a;
    result *= b;
    return result;
}

// Length of the first column of the 3x3 part. The texgen code takes it as the scale of the whole
// matrix, which holds when the scale is uniform.
float ColumnLength(const Matrix4x4f& m)
{
    return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
}
} // namespace

// Puts the unit into an "unset" state whose values differ from real ones. A bound texture of -1
// matches no GL name, so the next SetTexture on this unit gets past its early return and binds.
void GfxDeviceGLES::TextureUnitStateGLES::Reset()
{
    // In a flat 4x4 array the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    identityMatrix = true;
    envColor[0] = envColor[1] = envColor[2] = envColor[3] = -1.0f;
    mipBias = 1000000.0f;
    boundTexture = -1;
    colorCombiner = alphaCombiner = -1;
    dimension = 0;
    texGen = -1;
    projected = needsPosition = needsNormal = false;
}

// Derives from the mode which vertex input the generated coordinates need: position for modes 2
// and 3, normal for modes 1, 4 and 5, neither for the others. The two flags are never both set.
void GfxDeviceGLES::TextureUnitStateGLES::SetTexGen(int mode)
{
    texGen = mode;
    if (mode == 2)
    {
        needsPosition = true;
        needsNormal = false;
        return;
    }
    needsPosition = mode == 3;
    needsNormal = mode == 1 || mode == 4 || mode == 5;
}

// Binds a texture to a unit and mirrors the binding, skipping the GL bind when the unit is in use
// and already holds that name. The units in use grow to include this one. An ID without a GL name
// gives 0, which unbinds.
void GfxDeviceGLES::SetTexture(int stage, int unit, int sampler, TextureID texture, int dimension, float bias)
{
    const int name = int(TextureIdMap::QueryNativeTexture(texture));
    // The unit is made active before the early return below. SetTextureParams sends its parameters
    // to the active unit right after calling this, so the unit has to be right even when the bind
    // itself is skipped.
    if (unit != m_State.activeTextureUnit)
    {
        gGL.ActiveTexture(GL_TEXTURE0 + unit);
        m_State.activeTextureUnit = unit;
    }
    TextureUnitStateGLES& state = m_Units[unit];
    // A unit beyond the active count is not skipped even if it holds the same name, because the
    // count and the texgen masks still have to be brought up to date for it.
    if (unit < m_ActiveUnitCount && state.boundTexture == name)
        return;
    if (dimension == kTexDimCUBE)
        gGL.BindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == kTexDim2D)
        gGL.BindTexture(GL_TEXTURE_2D, name);
    else if (dimension == kTexDim3D && m_Renderer == kGfxRendererOpenGLES30)
        gGL.BindTexture(GL_TEXTURE_3D, name);
    m_ActiveUnitCount = std::max(m_ActiveUnitCount, unit + 1);
    state.boundTexture = name;
    state.dimension = dimension;
    // A bound unit has a defined texgen mode. Unset (-1) turns into 0, meaning that no coordinates
    // are generated.
    if (state.texGen == -1)
        state.texGen = 0;
    // The masks repeat the units' flags, one bit per unit, so that the "any unit" queries need no
    // loop. ApplyCombinerStages clears the bits of units it leaves out, and binding such a unit
    // again restores them here.
    const unsigned bit = 1u << unit;
    m_TexGenPositionMask = state.needsPosition ? m_TexGenPositionMask | bit : m_TexGenPositionMask & ~bit;
    m_TexGenNormalMask = state.needsNormal ? m_TexGenNormalMask | bit : m_TexGenNormalMask & ~bit;
}

// Sends filter, wrap and anisotropy to the texture object by binding it to unit 0 for the
// duration. A texture that has no GL name yet gets one first, since parameters sent with name 0
// bound would not reach it.
void GfxDeviceGLES::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                     bool hasMipMaps, int colorSpace)
{
    if (TextureIdMap::QueryNativeTexture(texture) == 0)
    {
        GLuint name = 0;
        gGL.GenTextures(1, &name);
        TextureIdMap::UpdateTexture(texture, name);
    }
    SetTexture(2, 0, 0, texture, dimension, 0.0f);
    const GLenum target = dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // The requested level is capped at what the GPU supports: a level of 16 on a GPU with a
    // maximum of 8 sends 8.
    if (GetGpuCaps().hasAnisoFilter)
        gGL.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                          float(std::min(GetGpuCaps().maxAnisoLevel, anisoLevel)));
    const GLint wrapMode = wrap == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gGL.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gGL.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (filter == kTexFilterTrilinear && !hasMipMaps)
        filter = kTexFilterBilinear;
    const GLint magnify = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    // Indexed by the filter value, so the order has to follow the filter enumeration: nearest,
    // bilinear, trilinear.
    static const GLint kMipFilters[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                         GL_LINEAR_MIPMAP_LINEAR};
    gGL.TexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
    // A minification filter that uses mipmaps makes a texture without them incomplete in GL, and
    // it would not sample its image. Without mipmaps the magnification filter therefore serves
    // both directions.
    gGL.TexParameteri(target, GL_TEXTURE_MIN_FILTER, hasMipMaps ? kMipFilters[filter] : magnify);
    // Unbinds unit 0 again, through SetTexture so that the mirror stays in step with GL. The next
    // real bind on the unit then sees a different name and is sent.
    SetTexture(2, 0, 0, 0, dimension, 0.0f);
}

// Records the unit's matrix and texgen mode without any GL call; PrepareDraw turns them into a
// uniform and BuildFixedFunctionKey into key bits. With identity set the matrix argument is not
// read.
void GfxDeviceGLES::SetTextureMatrix(int unit, int dimension, int texGen, bool identity,
                                     const float matrix[16])
{
    TextureUnitStateGLES& state = m_Units[unit];
    state.SetTexGen(texGen);
    for (int i = 0; i < 16; ++i)
        state.matrix[i] = identity ? (i % 5 == 0 ? 1.0f : 0.0f) : matrix[i];
    state.identityMatrix = identity;
    // Elements 3, 7, 11 and 15 form the bottom row. If it is anything but (0, 0, 0, 1), the
    // transformed coordinate has a w that varies or is not 1, and the lookup has to divide by it.
    // This is tracked for 2D textures alone.
    state.projected = dimension == kTexDim2D && !identity &&
                      (matrix[3] != 0.0f || matrix[7] != 0.0f || matrix[11] != 0.0f || matrix[15] != 1.0f);
    const unsigned bit = 1u << unit;
    m_TexGenPositionMask = state.needsPosition ? m_TexGenPositionMask | bit : m_TexGenPositionMask & ~bit;
    m_TexGenNormalMask = state.needsNormal ? m_TexGenNormalMask | bit : m_TexGenNormalMask & ~bit;
}

// Deletes the GL texture and forgets it in the units and in the ID map. An ID that has no GL name
// is left alone, so deleting twice does nothing the second time.
void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const GLuint name = TextureIdMap::QueryNativeTexture(texture);
    if (name == 0)
        return;
    ForgetTextureMemory(texture);
    gGL.DeleteTextures(1, &name);
    // The emulator must not hand the deleted name out again at once: one new
    // name is taken right after and never used.
    if (GetGpuCaps().isEmulator)
    {
        GLuint unused = 0;
        gGL.GenTextures(1, &unused);
    }
    // GL may give the deleted name to a later texture. A unit still remembering it would then take
    // the new texture for the one already bound and skip the bind, so such units are reset.
    for (TextureUnitStateGLES& unit : m_Units)
        if (unit.boundTexture == int(name))
            unit.Reset();
    TextureIdMap::RemoveTexture(texture);
}

// Returns null for a negative count, for missing stages or when the attributes do not suffice.
// With 16 attributes, 12 stages are accepted (12 + 3 is below 16) and 13 are refused. The caller
// releases the result with DeleteCombinerSetup.
CombinerSetup* GfxDeviceGLES::CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages)
{
    // Every stage takes a coordinate attribute besides position, colour and
    // normal.
    if (stageCount < 0 || stageCount + 3 >= GetGpuCaps().maxAttributes || (stageCount > 0 && stages == nullptr))
        return nullptr;
    CombinerSetup* setup = ARDYN_NEW(CombinerSetup, kMemGfxDevice)();
    setup->stageCount = stageCount;
    // Only the pointer is kept. The stage descriptions must outlive the setup, because
    // ApplyCombinerSetup reads their properties each time it runs.
    setup->descriptions = stages;
    for (int i = 0; i < stageCount && i < int(std::size(setup->stages)); ++i)
        setup->stages[i] = {stages[i].colorCombiner, stages[i].alphaCombiner};
    return setup;
}

// Takes the pointer by reference and leaves it null, so the caller keeps no dangling pointer and a
// second call is harmless.
void GfxDeviceGLES::DeleteCombinerSetup(CombinerSetup*& setup)
{
    if (setup != nullptr)
        ARDYN_DELETE(setup, kMemGfxDevice);
    setup = nullptr;
}

// Resolves each stage's texture, colour and matrix from the property sheet into temporary arrays,
// then hands them to ApplyCombinerStages, which sets the units. Without descriptions the stages
// keep an identity matrix and a zero colour.
void GfxDeviceGLES::ApplyCombinerSetup(const CombinerSetup& setup, const ShaderPropertySource* sheet)
{
    // At most one binding and one colour per texture unit: small enough for
    // the stack.
    TextureBinding bindings[kMaxTextureUnits];
    float colors[kMaxTextureUnits][4] = {};
    const int units = std::min({setup.stageCount, GetGpuCaps().maxTexUnits, int(kMaxTextureUnits)});
    for (int unit = 0; unit < units; ++unit)
    {
        TextureBinding& binding = bindings[unit];
        binding.matrix.SetIdentity();
        // The flags pack the texture dimension in the low four bits, the texgen mode in the next
        // four and "matrix is identity" in 0x100. These defaults stand for a stage when there is
        // no sheet to ask.
        binding.flags = uint16_t(kTexDim2D | 0x100);
        if (setup.descriptions != nullptr && sheet != nullptr)
            sheet->GetTexture(setup.descriptions[unit].textureProperty, binding);
        if (setup.descriptions != nullptr)
        {
            ResolveStageColor(setup.descriptions[unit], sheet, colors[unit]);
            // A stage's own matrix takes the place of its environment's.
            const int matrixProperty = setup.descriptions[unit].matrixProperty;
            float matrix[16];
            // A property that does not yield all 16 floats is ignored, and the matrix that came
            // with the texture stays.
            if (matrixProperty != -1 && FindPropertyValue(matrixProperty, sheet, matrix, 16) == 16)
            {
                std::memcpy(binding.matrix.GetPtr(), matrix, sizeof(matrix));
                // The identity bit has to go along with the copy, or SetTextureMatrix would ignore
                // the new matrix and store the identity.
                binding.flags = uint16_t(binding.flags & ~0x100u);
            }
        }
    }
    ApplyCombinerStages(setup, bindings, colors);
}

// Makes the stages the current fixed-function setup: binds the textures, fills the unit states
// that the key and uniforms are later built from, and drops any shader program. The bindings and
// colors arrays need an entry for each unit applied.
void GfxDeviceGLES::ApplyCombinerStages(const CombinerSetup& setup, const TextureBinding* bindings,
                                        const float (*colors)[4])
{
    const int units = std::min(setup.stageCount, GetGpuCaps().maxTexUnits);
    m_ActiveUnitCount = units;
    for (int unit = 0; unit < units; ++unit)
    {
        const TextureBinding& binding = bindings[unit];
        const int dimension = binding.flags & 15;
        // The unit is (re)bound even when it held this texture before.
        m_Units[unit].boundTexture = -1;
        SetTexture(2, unit, unit, binding.texID, dimension, binding.mipBias);
        // Matrices are kept for the first eight units, the same limit the fixed-function key and
        // the texture matrix uniforms have.
        if (unit < 8)
            SetTextureMatrix(unit, dimension, (binding.flags >> 4) & 15, (binding.flags & 0x100) != 0,
                             binding.matrix.GetPtr());
        std::memcpy(m_Units[unit].envColor, colors[unit], sizeof(float) * 4);
        // Remembers where the texture came from, so that ApplyRendererProperties can find the
        // units to rebind when a renderer overrides that property.
        m_UnitTextureProperties[unit] =
            setup.descriptions != nullptr ? setup.descriptions[unit].textureProperty : -1;
        m_Units[unit].colorCombiner = int(setup.stages[unit].colorCombiner);
        m_Units[unit].alphaCombiner = int(setup.stages[unit].alphaCombiner);
    }
    // Units left over from a longer earlier setup must not go on asking for generated coordinates.
    // Their bits are cleared, while their bindings stay as they are.
    for (int unit = units; unit < kMaxTextureUnits; ++unit)
    {
        m_TexGenPositionMask &= ~(1u << unit);
        m_TexGenNormalMask &= ~(1u << unit);
    }
    // With no program set, PrepareDraw takes the fixed-function path and the texgen queries start
    // to answer for these units.
    SetGpuProgram(nullptr, nullptr, nullptr, 0);
    if (m_State.activeTextureUnit != 0)
    {
        gGL.ActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
}

// Uses the first entry of each array. If the program is missing or of another type, or has no
// parameters, the device falls back to fixed function instead of keeping the previous program.
void GfxDeviceGLES::SetProgramUniformData(GpuProgram* const* programs, GpuProgramParameters* const* params,
                                          const uint8_t* const* data)
{
    auto* glsl = programs != nullptr ? dynamic_cast<GlslGpuProgramGLES*>(programs[0]) : nullptr;
    if (glsl == nullptr || params == nullptr || params[0] == nullptr)
    {
        SetGpuProgram(nullptr, nullptr, nullptr, 0);
        return;
    }
    SetGpuProgram(glsl, params[0], data != nullptr ? data[0] : nullptr, size_t(params[0]->GetValuesSize()));
}

// Nothing is sent to GL here; PrepareDraw applies the program. The values are copied, so the
// caller's buffer may go away after the call, but program and params are kept as pointers and must
// live until the draws that use them are done.
void GfxDeviceGLES::SetGpuProgram(GlslGpuProgramGLES* program, GpuProgramParameters* params,
                                  const uint8_t* values, size_t size)
{
    m_Program = program;
    m_ProgramParams = program != nullptr ? params : nullptr;
    if (program != nullptr && values != nullptr)
        m_ProgramValues.assign(values, values + size);
    else
        m_ProgramValues.clear();
}

// Texgen belongs to the fixed-function path: with a shader program set the answer is false,
// whatever the unit's state says.
bool GfxDeviceGLES::UnitNeedsPositionTexGen(int unit) const
{
    return unit < m_ActiveUnitCount && m_Program == nullptr && m_Units[unit].needsPosition;
}

bool GfxDeviceGLES::UnitNeedsNormalTexGen(int unit) const
{
    return unit < m_ActiveUnitCount && m_Program == nullptr && m_Units[unit].needsNormal;
}

// Answers from the mask that SetTexture, SetTextureMatrix and ApplyCombinerStages maintain, so
// code that changes a unit's texgen flags must update the mask as well.
bool GfxDeviceGLES::AnyUnitNeedsPositionTexGen() const
{
    return m_TexGenPositionMask != 0 && m_Program == nullptr;
}

bool GfxDeviceGLES::AnyUnitNeedsNormalTexGen() const
{
    return m_TexGenNormalMask != 0 && m_Program == nullptr;
}

// Condenses the current state into the key that selects a generated program. Values that can
// travel as uniforms, such as colours and the alpha reference, stay out, since each distinct key
// costs a program.
FixedFunctionKey GfxDeviceGLES::BuildFixedFunctionKey() const
{
    FixedFunctionKey key = FixedFunctionKey::Empty();
    const FixedFunctionState& ff = m_FixedFunction;
    key.flags = ff.lighting ? FixedFunctionKey::kFlagLighting : 0;
    key.lightCount = uint8_t(ff.lighting ? ff.lightCount : 0);
    if (ff.lighting)
    {
        bool allDirectional = true;
        for (int i = 0; i < key.lightCount; ++i)
        {
            // Each light takes four bits. Light 2 of type 3 clears 0xF00 and sets 0x300.
            key.lightKinds &= ~(15u << (4 * i));
            key.lightKinds |= uint32_t(ff.lightTypes[i] & 15) << (4 * i);
            allDirectional = allDirectional && ff.lightTypes[i] == kLightDirectional;
        }
        // Also set when lighting is on with no lights, since the loop then finds none that is not
        // directional.
        if (allDirectional)
            key.flags |= FixedFunctionKey::kFlagAllDirectional;
        if (ff.separateSpecular)
            key.flags |= FixedFunctionKey::kFlagSpecular;
        // Modes 1 and 2 each have a flag and 0 needs none. Anything else, including the starting
        // value 255, reports an error and leaves the key without a colour material flag.
        if (ff.colorMaterial == 1)
            key.flags |= FixedFunctionKey::kFlagColorMaterialEmission;
        else if (ff.colorMaterial == 2)
            key.flags |= FixedFunctionKey::kFlagColorMaterialAmbientDiffuse;
        else if (ff.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    }
    if (!m_VertexColors)
        key.flags |= FixedFunctionKey::kFlagNoVertexColor;
    key.unitCount = uint8_t(std::min(m_ActiveUnitCount, 8));
    for (int j = 0; j < key.unitCount; ++j)
    {
        const TextureUnitStateGLES& unit = m_Units[j];
        if (unit.dimension == kTexDimCUBE)
            key.cubeMapBits |= uint8_t(1u << j);
        key.colorCombiners[j] = uint32_t(unit.colorCombiner);
        key.alphaCombiners[j] = uint32_t(unit.alphaCombiner);
        key.texGen[j] = unit.texGen < 0 ? 0 : unit.texGen;
        // Two bits per unit: the lower says the coordinate needs a matrix, the upper that it is
        // projected. Unit 3 uses 0x40 and 0x80, and a projected unit has both, since projection
        // implies a matrix that is not the identity.
        if (!unit.identityMatrix || unit.texGen > 0)
            key.texCoordBits |= 1u << (2 * j);
        if (unit.projected)
            key.texCoordBits |= 2u << (2 * j);
    }
    // A texture times white vertex colours is the texture: the program
    // leaves out the multiply (the sprite kit's untinted sprites).
    if (m_DrawingWhiteVertexColors && m_VertexColors && !ff.lighting)
    {
        static const uint32_t kTextureTimesPrimary = MakeCombinerCode(1, 1, 0, 3, 0, 1);
        static const uint32_t kTexture = MakeCombinerCode(0, 1, 0, 0, 0, 1);
        for (int j = 0; j < key.unitCount; ++j)
        {
            // Both codes must match. If just one were the plain multiply, the other would still
            // need the vertex colour. Lit draws are excluded above because their primary colour
            // comes from the lighting.
            if (key.colorCombiners[j] == kTextureTimesPrimary && key.alphaCombiners[j] == kTextureTimesPrimary)
                key.colorCombiners[j] = key.alphaCombiners[j] = kTexture;
        }
    }
    key.fogMode = uint8_t(m_FogParams.mode < 0 ? 0 : m_FogParams.mode);
    const int alpha = m_State.alphaFunc;
    // The test enters the key only when the shader has to perform it. With the QCOM extension, or
    // for functions 0, 8 and the unset 255, the field is 0, so changing between those functions
    // creates no further programs.
    key.alphaTest =
        uint8_t(GetGpuCaps().hasAlphaTestQCOM || alpha == 0 || alpha == 8 || alpha == 255 ? 0 : alpha);
    if (m_PrimitiveKind == 5)
        key.flags |= FixedFunctionKey::kFlagPoints;
    return key;
}

size_t GfxDeviceGLES::GetFixedFunctionProgramCount() const
{
    return ProgramCache().size();
}

size_t GfxDeviceGLES::GetFixedFunctionVertexShaderCount() const
{
    return VertexShaderCache().size();
}

size_t GfxDeviceGLES::GetFixedFunctionFragmentShaderCount() const
{
    return FragmentShaderCache().size();
}

// Empties the three caches together. Shader names are deleted in GL only if they belong to the
// current context, as the same numbers in a new context could name other objects. The programs are
// destroyed in either case.
void GfxDeviceGLES::DeleteFixedFunctionPrograms()
{
    // Names of a context that is gone are forgotten, not deleted.
    if (gShaderCacheGeneration == GetGLContextGenerationGLES())
    {
        for (auto& entry : VertexShaderCache())
            gGL.DeleteShader(entry.second);
        for (auto& entry : FragmentShaderCache())
            gGL.DeleteShader(entry.second);
    }
    for (auto& entry : ProgramCache())
        ARDYN_DELETE(entry.second, kMemShader);
    VertexShaderCache().clear();
    FragmentShaderCache().clear();
    ProgramCache().clear();
    // This pointed into the cache just emptied and would dangle.
    m_LastFFProgram = nullptr;
}

// Brings GL up to date for one draw. Render targets come first, then the built-in values, the
// program (the set one or one found or generated for the fixed-function key), the matrices, the
// renderer's overrides and finally the uniform blocks. It reads state that the setters recorded,
// so they have to run before it.
void GfxDeviceGLES::PrepareDraw(int flag)
{
    ApplyPendingRenderTargets();
    if (!m_BackBufferHasDepth && !m_DepthNeededInBackBuffer && DrawsIntoBackBuffer())
    {
        // The missing buffer would hold the far value everywhere (a clear
        // below it or a depth write is noted at once), and against the far
        // value a less-or-equal test passes every fragment: such a test
        // alone needs no buffer. After a clear the depth state is forgotten,
        // not changed: the test in force is the mirrored one (-1 when never
        // set: GL's default, off), with depth writes on.
        const auto needsBuffer = [](int func) { return func != GL_ALWAYS && func != GL_LEQUAL; };
        const bool depth = m_CurrentDepthState != nullptr
                               ? needsBuffer(m_CurrentDepthState->glFunc) || m_CurrentDepthState->sourceState.depthWrite
                               : m_State.depthFunc != -1 && (needsBuffer(m_State.depthFunc) || m_State.depthWrite);
        const bool stencil = m_CurrentStencilState != nullptr && m_CurrentStencilState->sourceState.stencilEnable;
        // Once this is true the test above is skipped, so one draw that needs depth or stencil is
        // enough and later draws cannot take the need back.
        m_DepthNeededInBackBuffer = depth || stencil;
    }
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    Matrix4x4f worldView;
    GetWorldViewMatrix(worldView);
    const FixedFunctionState& ff = m_FixedFunction;
    if (ff.lighting)
    {
        values.SetVectorParam(kShaderVecFFMatEmission,
                              Vector4f(ff.emissive[0], ff.emissive[1], ff.emissive[2], ff.emissive[3]));
        values.SetVectorParam(kShaderVecFFMatAmbient,
                              Vector4f(ff.ambient[0], ff.ambient[1], ff.ambient[2], ff.ambient[3]));
        values.SetVectorParam(kShaderVecFFMatDiffuse,
                              Vector4f(ff.diffuse[0], ff.diffuse[1], ff.diffuse[2], ff.diffuse[3]));
        values.SetVectorParam(kShaderVecFFMatSpecular,
                              Vector4f(ff.specular[0], ff.specular[1], ff.specular[2], ff.specular[3]));
        values.SetVectorParam(kShaderVecFFMatShininess,
                              Vector4f(ff.shininess, ff.shininess, ff.shininess, ff.shininess));
    }
    const GfxFogParams& fog = m_FogParams;
    if (fog.mode >= 1)
    {
        values.SetVectorParam(kShaderVecFFFogColor,
                              Vector4f(fog.color[0], fog.color[1], fog.color[2], fog.color[3]));
        float z = 0.0f, w = 0.0f;
        if (fog.mode == 1)
        {
            // Linear fog as a factor z * distance + w, which is 1 at the start and 0 at the end.
            // For start 10 and end 60, z is -0.02 and w is 1.2, giving 1 at 10 and 0 at 60. A
            // range of almost zero sets both to 0 and avoids the division.
            const float range = fog.end - fog.start;
            const float inverse = std::fabs(range) <= 0.0001f ? 0.0f : 1.0f / range;
            z = -inverse;
            w = fog.end * inverse;
        }
        values.SetVectorParam(kShaderVecFFFogParams,
                              Vector4f(fog.density * 1.2011224f, fog.density * 1.4426950f, z, w));
    }
    const float ref = m_State.alphaValue;
    values.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(ref, ref, ref, ref));

    const GpuProgramParameters* params = nullptr;
    const bool gpuProgram = m_Program != nullptr && m_ProgramParams != nullptr;
    if (gpuProgram)
    {
        m_Program->ApplyProgram(*m_ProgramParams, m_ProgramValues.empty() ? nullptr : m_ProgramValues.data());
        params = m_ProgramParams;
    }
    else
    {
        values.SetVectorParam(kShaderVecFFColor, Vector4f(ff.constantColor[0], ff.constantColor[1],
                                                          ff.constantColor[2], ff.constantColor[3]));
        for (int unit = 0; unit < std::min(m_ActiveUnitCount, 8); ++unit)
        {
            const float* c = m_Units[unit].envColor;
            values.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit, Vector4f(c[0], c[1], c[2], c[3]));
        }
        // The key is built on each fixed-function draw, and the map lookup decides whether a
        // program exists. Generation happens only on a miss.
        const FixedFunctionKey key = BuildFixedFunctionKey();
        auto found = ProgramCache().find(key);
        FixedFunctionProgramGLES* program = nullptr;
        if (found != ProgramCache().end())
            program = found->second;
        else
        {
            const bool blocks = GetGpuCaps().hasUniformBuffers;
            const std::string vertexSource = GenerateFixedFunctionVertexShader(key, m_UniformVersion, blocks);
            const std::string fragmentSource = GenerateFixedFunctionFragmentShader(key, m_UniformVersion);
            // Marks the cached shader names as belonging to the current context. The caches must
            // have been emptied after a context change before a miss gets here, or old names would
            // pass for current ones.
            gShaderCacheGeneration = GetGLContextGenerationGLES();
            // The shaders are compiled only when the program binary cache
            // cannot link the program.
            auto compileShaders = [&]
            {
                // The two shaders are looked up separately, so a new program can pair a cached
                // vertex shader with a new fragment shader or the reverse. The lambda captures by
                // reference and must not be kept beyond this block.
                GLuint vs = 0, fs = 0;
                auto vertex = VertexShaderCache().find(key);
                if (vertex != VertexShaderCache().end())
                    vs = vertex->second;
                else
                {
                    vs = gGL.CreateShader(GL_VERTEX_SHADER);
                    CompileGlslShader(vs, 0, vertexSource);
                    VertexShaderCache().emplace(key, vs);
                }
                auto fragment = FragmentShaderCache().find(key);
                if (fragment != FragmentShaderCache().end())
                    fs = fragment->second;
                else
                {
                    fs = gGL.CreateShader(GL_FRAGMENT_SHADER);
                    CompileGlslShader(fs, 1, fragmentSource);
                    FragmentShaderCache().emplace(key, fs);
                }
                return std::make_pair(vs, fs);
            };
            program = ARDYN_NEW(FixedFunctionProgramGLES, kMemShader)(vertexSource, fragmentSource, compileShaders);
            // Stored before the link result is looked at. A program that failed to link is found
            // again by the next draw with this key and not generated anew each time.
            ProgramCache().emplace(key, program);
        }
        m_LastFFProgram = program;
        if (!program->IsLinked())
        {
            // The overrides are meant for this draw alone. They have to be consumed even on this
            // early exit, or the next draw would inherit them.
            ApplyRendererProperties(nullptr);
            return;
        }
        // Hands over the built-in values, so those the program reads must have been set by now.
        program->Apply(values);
        params = &program->GetParams();
    }

    // Per-object matrices.
    const Matrix4x4f& world = m_State.worldMatrix;
    // The unscaled matrices serve positions. The scaled copies feed the inverses and the normal
    // matrix, where the instance scale corrects the length of normals.
    Matrix4x4f scaledWorldView = worldView, scaledWorld = world;
    if (m_State.normalization == 1)
    {
        const float s = values.GetInstanceScale().w;
        // Scales the 3x3 part and leaves the translation alone. With a factor of 0.5, a column (2,
        // 0, 0) becomes (1, 0, 0).
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                scaledWorldView.Get(r, c) *= s, scaledWorld.Get(r, c) *= s;
    }
    // Sends a matrix to the place the bound program gave that slot, either a plain uniform or a
    // uniform block. A negative index means the program does not use the slot, so callers can
    // offer each matrix without asking.
    auto upload = [&](int slot, const Matrix4x4f& m)
    {
        const GpuProgramParameters::BuiltinSlot& entry = params->GetBuiltinMatrixParam(slot);
        const int location = entry.m_Index;
        if (location < 0)
            return;
        if (entry.m_CBIndex >= 0)
        {
            // In a block the location is the byte offset; a 3x3 matrix keeps
            // its columns 16 bytes apart there.
            if (entry.m_RowCount == 3)
            {
                const float m3[12] = {m[0], m[1], m[2], 0, m[4], m[5], m[6], 0, m[8], m[9], m[10], 0};
                WriteBlockConstant(*params, entry.m_CBIndex, location, m3, sizeof(m3));
            }
            else
                WriteBlockConstant(*params, entry.m_CBIndex, location, m.GetPtr(), 64);
            return;
        }
        if (entry.m_RowCount == 3)
        {
            // Takes the upper 3x3 out of the column-major 4x4, skipping elements 3, 7 and 11.
            // Plain uniforms are tightly packed, nine floats without padding.
            const float m3[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            gGL.UniformMatrix3fv(location, 1, GL_FALSE, m3);
        }
        else
            gGL.UniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
    };
    upload(kShaderInstanceMatMVP, Product(m_State.projectionMatrix, worldView));
    upload(kShaderInstanceMatMV, worldView);
    Matrix4x4f transposed = worldView;
    upload(kShaderInstanceMatTransMV, transposed.Transpose());
    Matrix4x4f inverse;
    AffineInverse(scaledWorldView, inverse);
    upload(kShaderInstanceMatInvTransMV, inverse.Transpose());
    upload(kShaderInstanceMatM, world);
    AffineInverse(scaledWorld, inverse);
    upload(kShaderInstanceMatInvM, inverse);
    Matrix4x4f normal = scaledWorldView;
    // Normals are directions, so the translation is removed.
    normal[12] = normal[13] = normal[14] = 0.0f;
    upload(kShaderInstanceMatNormalMatrix, normal);
    const GpuProgramParameters::BuiltinSlot& scale = params->GetBuiltinVectorParam();
    if (scale.m_Index >= 0)
    {
        const Vector4f& v = values.GetInstanceScale();
        const float f[4] = {v.x, v.y, v.z, v.w};
        // GL rejects a uniform call whose size differs from the declared one, so the program's own
        // column count selects the call.
        switch (scale.m_ColCount)
        {
        case 1:
            gGL.Uniform1fv(scale.m_Index, 1, f);
            break;
        case 2:
            gGL.Uniform2fv(scale.m_Index, 1, f);
            break;
        case 3:
            gGL.Uniform3fv(scale.m_Index, 1, f);
            break;
        default:
            gGL.Uniform4fv(scale.m_Index, 1, f);
            break;
        }
    }
    for (int n = 0; n < 8; ++n)
    {
        // Programs without this texture matrix skip the work of composing it.
        if (params->GetBuiltinMatrixParam(kShaderInstanceMatTexture0 + n).m_Index < 0)
            continue;
        Matrix4x4f m;
        m.SetIdentity();
        // A unit that is not in use still gets the identity uploaded, so no matrix from an earlier
        // draw remains in the program.
        if (n < m_ActiveUnitCount)
        {
            const TextureUnitStateGLES& unit = m_Units[n];
            Matrix4x4f unitMatrix;
            std::memcpy(unitMatrix.m_Data, unit.matrix, sizeof(unit.matrix));
            if (unit.identityMatrix)
                unitMatrix.SetIdentity();
            switch (unit.texGen < 0 ? 0 : unit.texGen)
            {
            case 0:
            case 2:
                m = unitMatrix;
                break;
            case 3:
                // Mode 3 generates from the eye-space position: the vertex goes through world-view
                // first and the unit's matrix after that.
                m = Product(unitMatrix, worldView);
                break;
            case 1:
            {
                Matrix4x4f rotation = worldView;
                rotation[12] = rotation[13] = rotation[14] = 0.0f;
                const float length = ColumnLength(worldView);
                // Normal to texture range: a unit normal has components from -1 to 1, and halving
                // and adding 0.5 gives 0 to 1. Dividing by the column length removes the object's
                // scale, so with length 2 the factor is 0.25 and a scaled component of 2 still
                // ends at 1. A zero length gives 0 instead of a division by zero.
                const float s = length > 0.0f ? 0.5f / length : 0.0f;
                Matrix4x4f bias;
                bias.SetIdentity();
                // The third diagonal element is 0, as only two coordinates are wanted. Elements 12
                // and 13 are the translation that adds the half.
                bias[0] = s, bias[5] = s, bias[10] = 0.0f, bias[12] = 0.5f, bias[13] = 0.5f;
                m = Product(unitMatrix, Product(bias, rotation));
                break;
            }
            case 4:
            case 5:
            {
                // Modes 4 and 5 take a normal into eye space, with the world matrix's scale
                // divided out and no translation. The unit's own matrix is not applied in these
                // modes.
                m = worldView;
                const float length = ColumnLength(world);
                const float s = length > 0.0f ? 1.0f / length : 0.0f;
                for (int i = 0; i < 12; ++i)
                    m[i] *= s;
                m[12] = m[13] = m[14] = 0.0f;
                break;
            }
            default:
                ErrorStringMsg("Unknown TexGen mode %d", unit.texGen);
                break;
            }
        }
        upload(kShaderInstanceMatTexture0 + n, m);
    }
    // Fixed function passes null, which limits the overrides to textures. This has to come before
    // the commit, because overrides may write into the uniform blocks that the commit uploads.
    ApplyRendererProperties(gpuProgram ? params : nullptr);
    CommitConstantBuffers();
}

// Runs after the pass's own textures and values are in place, so that the overrides win. Entries
// that do not fit the program are skipped one by one, and the rest still apply.
void GfxDeviceGLES::ApplyRendererProperties(const GpuProgramParameters* params)
{
    const float keepBias = std::numeric_limits<float>::infinity();
    const size_t wordCount = m_PropertyOverrideValues.size();
    for (const GfxPropertyOverride& entry : m_PropertyOverrides)
    {
        // An entry covers rows * cols * arraySize words of the shared value array, an array size
        // below 1 counting as 1. One that would reach past the end is skipped: a 4x4 at offset 8
        // ends at 24 and does not fit in 20 words.
        const size_t words = size_t(entry.rows) * entry.cols * size_t(std::max(entry.arraySize, 1));
        if (entry.offset < 0 || size_t(entry.offset) + words > wordCount)
            continue;
        const uint32_t* data = &m_PropertyOverrideValues[size_t(entry.offset)];
        if (entry.texDim != 0)
        {
            // For a texture entry the first word holds the texture ID, not a float.
            const TextureID texture = TextureID(data[0]);
            if (params != nullptr)
            {
                if (const GpuProgramParameters::TextureParameter* param =
                        params->FindTextureParam(entry.nameIndex, entry.texDim))
                    SetTexture(2, param->m_Index, param->m_Index, texture, entry.texDim, keepBias);
                continue;
            }
            // Fixed function: every stage that reads the property.
            for (int unit = 0; unit < m_ActiveUnitCount; ++unit)
                if (m_UnitTextureProperties[unit] == entry.nameIndex)
                    SetTexture(2, unit, unit, texture, entry.texDim, keepBias);
            continue;
        }
        // The generated fixed-function programs read no renderer values.
        if (params == nullptr)
            continue;
        int cbIndex = -1;
        const GpuProgramParameters::ValueParameter* param = params->FindParam(entry.nameIndex, &cbIndex);
        // Names the program does not declare, and declared arrays, are passed over.
        if (param == nullptr || param->m_ArraySize != 1)
            continue;
        float values[16] = {};
        // Copies at most the 16 floats of one matrix. What the entry does not supply stays 0, so a
        // two-component value given to a four-component uniform arrives as (x, y, 0, 0).
        std::memcpy(values, data, std::min(words, std::size(values)) * sizeof(float));
        if (entry.rows == 1 && param->m_RowCount == 1)
        {
            // The size comes from the program's declaration, not from the override, so the upload
            // matches what the shader expects.
            const int components = std::clamp(int(param->m_ColCount), 1, 4);
            if (cbIndex >= 0)
                WriteBlockConstant(*params, cbIndex, param->m_Index, values, components * int(sizeof(float)));
            else
                m_Program->SetUniformValue(param->m_Type != 0, param->m_Index, values, components);
        }
        else if (entry.rows == 4 && entry.cols == 4 && param->m_RowCount == 4 && param->m_ColCount == 4)
        {
            if (cbIndex >= 0)
                WriteBlockConstant(*params, cbIndex, param->m_Index, values, int(sizeof(values)));
            else if (param->m_Index >= 0)
                gGL.UniformMatrix4fv(param->m_Index, 1, GL_FALSE, values);
        }
    }
    // Emptied together, since the entries hold offsets into the values.
    m_PropertyOverrides.clear();
    m_PropertyOverrideValues.clear();
}
