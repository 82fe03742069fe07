#pragma once

#include "Runtime/GfxDevice/GLES/FixedFunctionGLSL.h"
#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/RenderStateCache.h"

#include <vector>

// The texture stages of a fixed-function pass: each stage's colour and
// alpha combiner codes and, for a setup the device made, the shader
// system's stage descriptions its textures and colours come from.
struct CombinerSetup
{
    struct Stage
    {
        uint32_t colorCombiner;
        uint32_t alphaCombiner;
    };
    int stageCount = 0;
    // As many as there are texture units.
    Stage stages[16];
    const TextureStageCombiners* descriptions = nullptr;
};

// What both OpenGL ES devices share: the mirror of GL state through which
// every change is filtered (a value equal to the last one sent never reaches
// GL), the render-state objects, clearing, viewport and scissor, the
// matrices, the frame and reading back the current target.
class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void Clear(unsigned clearFlags, const float color[4], float depth, int stencil) override;
    // The flag lives in the base only; these devices flip nothing themselves.
    void SetProjectionFlipped(bool flipped) override {}

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetFlipFrontFace(bool flip) override;
    void SetTransformFlags(int normalization, bool mirrored) override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_State.worldMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_State.projectionMatrix; }

    void SetLightingMode(bool lighting, bool separateSpecular, int colorMaterial) override;
    void SetMaterialColors(const float ambient[4], const float diffuse[4], const float specular[4],
                           const float emissive[4], float shininess) override;
    void SetConstantColor(const float color[4]) override;
    void SetLightCount(int count) override;
    void SetLight(int light, const GfxLightDesc& desc) override;
    void SetAmbientColor(const float color[4]) override;

    // The fixed-function values the generated programs read.
    struct FixedFunctionState
    {
        bool lighting = false;
        bool separateSpecular = false;
        int colorMaterial = 255;
        float ambient[4] = {-1, -1, -1, -1};
        float diffuse[4] = {-1, -1, -1, -1};
        float specular[4] = {-1, -1, -1, -1};
        float emissive[4] = {-1, -1, -1, -1};
        float globalAmbient[4] = {-1, -1, -1, -1};
        float shininess = -1.0f;
        float constantColor[4] = {-1, -1, -1, -1};
        int lightCount = 0;
        int lightTypes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    };
    const FixedFunctionState& GetFixedFunctionState() const { return m_FixedFunction; }

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int values[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int values[4]) const override;

    // Per-frame geometry in client memory.
    DynamicVBO& GetDynamicVBO() override;

    // Immediate mode: vertices are collected and drawn from client memory
    // at the end, in batches that the quad index pattern always covers.
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateEnd() override;
    struct ImmediateVertexGLES
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float texCoords[16][3];
    };
    static_assert(sizeof(ImmediateVertexGLES) == 220, "immediate vertices are 220 bytes");
    size_t GetImmediateVertexCount() const { return m_Immediate.vertices.size(); }

    // Textures.
    void SetTexture(int stage, int unit, int sampler, TextureID texture, int dimension, float bias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps, int colorSpace) override;
    void SetTextureMatrix(int unit, int dimension, int texGen, bool identity,
                          const float matrix[16]) override;
    void DeleteTexture(TextureID texture) override;

    // Fixed-function stages and draw preparation.
    CombinerSetup* CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages) override;
    void DeleteCombinerSetup(CombinerSetup*& setup) override;
    void ApplyCombinerSetup(const CombinerSetup& setup, const ShaderPropertySource* sheet) override;
    void ApplyCombinerStages(const CombinerSetup& setup, const TextureBinding* bindings,
                             const float (*colors)[4]);
    void SetProgramUniformData(GpuProgram* const* programs, GpuProgramParameters* const* params,
                               const uint8_t* const* data) override;
    void SetGpuProgram(GlslGpuProgramGLES* program, GpuProgramParameters* params, const uint8_t* values,
                       size_t size);
    bool HasActiveProgram() const override { return m_Program != nullptr; }
    void PrepareDraw(int flag) override;
    // What the draw code tells the preparation about the vertex input.
    void SetDrawInput(bool vertexColors, int primitiveKind) override
    {
        m_VertexColors = vertexColors;
        m_PrimitiveKind = primitiveKind;
    }
    bool UnitNeedsPositionTexGen(int unit) const override;
    bool UnitNeedsNormalTexGen(int unit) const override;
    bool AnyUnitNeedsPositionTexGen() const override;
    bool AnyUnitNeedsNormalTexGen() const override;
    FixedFunctionKey BuildFixedFunctionKey() const;
    // Programs built for fixed-function keys so far (and their shaders).
    size_t GetFixedFunctionProgramCount() const;
    size_t GetFixedFunctionVertexShaderCount() const;
    size_t GetFixedFunctionFragmentShaderCount() const;
    FixedFunctionProgramGLES* GetLastFixedFunctionProgram() const { return m_LastFFProgram; }
    void DeleteFixedFunctionPrograms();

    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;
    bool ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* buffer) override;
    bool ReadsPixelsAsBGRA() override;
    bool ReadPixelsBGRA(int x, int y, int width, int height, uint8_t* buffer) override;
    unsigned GetNativeTextureName(TextureID textureID) const override;

    const DeviceBlendState* GetCurrentBlendState() const { return m_CurrentBlendState; }

protected:
    explicit GfxDeviceGLES(int renderer);

    // The system framebuffer the host registered (0: the window's own).
    virtual void BindDefaultFramebuffer();
    void ApplyFrontFace();
    // Turns the scissor test on (once) and records the rectangle; sending
    // the rectangle itself is the caller's.
    void EnableScissorRect(int x, int y, int width, int height);
    // Whether the current target has a color attachment.
    virtual bool CurrentTargetHasColor() const { return true; }
    // Binds the render targets set last when they are not bound yet; runs
    // before every clear, draw and readback.
    virtual void ApplyPendingRenderTargets() {}
    // After an RGBA read of the bound framebuffer: when that is the window,
    // whose buffer may keep an alpha it does not show, the pixels' alpha is
    // made 255.
    static void ReadOfTheWindowIsOpaque(uint8_t* rgba, size_t pixels);
    // Whether the draws go into the back buffer now.
    virtual bool DrawsIntoBackBuffer() const { return GetActiveColorSurface(0) == GetBackBufferColorSurface(); }
    // A value of a program's uniform block goes into the device's copy of
    // the block; false on devices without uniform blocks.
    virtual bool WriteBlockConstant(const GpuProgramParameters& params, int cbIndex, int offset, const void* data,
                                    int size)
    {
        return false;
    }
    // Uploads the uniform blocks that changed, right before the draw.
    virtual void CommitConstantBuffers() {}
    // The renderer's overrides over what the pass set, for this draw only:
    // textures to the units that read their property, values to the bound
    // program's uniforms of the same name and shape. The list is emptied.
    void ApplyRendererProperties(const GpuProgramParameters* params);
    // Alpha-test comparison after the device's workarounds.
    virtual int AdjustAlphaTest(int compare, float alphaRef) const { return compare; }
    virtual void DiscardDepthAtFrameEnd() = 0;

    // The last values sent to GL; the invalid values make the next real one
    // differ, so it is sent.
    struct StateMirror
    {
        Matrix4x4f worldMatrix;
        Matrix4x4f projectionMatrix;
        Matrix4x4f worldViewMatrix;
        unsigned matrixDirty = 7;
        int blendEnabled = -1;
        int srcBlend = -1, dstBlend = -1, srcBlendAlpha = -1, dstBlendAlpha = -1;
        int blendOp = -1, blendOpAlpha = -1;
        int colorWriteMask = -1;
        int alphaFunc = 255;
        float alphaValue = -1.0f;
        int depthFunc = -1;
        int depthWrite = -1;
        int culling = -1;
        float offsetFactor = -1000.0f, offsetUnits = -1000.0f;
        int scissorEnabled = -1;
        bool mirrored = false;
        bool userFlip = false;
        int normalization = -1;
        int activeTextureUnit = -1;
        int viewport[4] = {0, 0, 0, 0};
        int scissorRect[4] = {0, 0, 0, 0};
    };

    // One texture unit as the device last set it.
    struct TextureUnitStateGLES
    {
        float matrix[16];
        float envColor[4];
        float mipBias;
        int boundTexture;
        int colorCombiner;
        int alphaCombiner;
        int dimension;
        int texGen;
        bool identityMatrix;
        bool projected;
        bool needsPosition;
        bool needsNormal;

        void Reset();
        void SetTexGen(int mode);
    };
    enum
    {
        kMaxTextureUnits = 16
    };

    StateMirror m_State;
    FixedFunctionState m_FixedFunction;
    TextureUnitStateGLES m_Units[kMaxTextureUnits];
    int m_ActiveUnitCount = 0;
    // The texture property each fixed-function stage's unit was bound from
    // (-1: none).
    int m_UnitTextureProperties[kMaxTextureUnits] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                     -1, -1, -1, -1, -1, -1, -1, -1};
    unsigned m_TexGenPositionMask = 0;
    unsigned m_TexGenNormalMask = 0;
    bool m_VertexColors = true;
    int m_PrimitiveKind = 0;
    GlslGpuProgramGLES* m_Program = nullptr;
    GpuProgramParameters* m_ProgramParams = nullptr;
    std::vector<uint8_t> m_ProgramValues;
    FixedFunctionProgramGLES* m_LastFFProgram = nullptr;
    DynamicVBO* m_DynamicVBO = nullptr;
    int m_UniformVersion = 200;
    const DeviceBlendState* m_CurrentBlendState = nullptr;
    const DeviceDepthState* m_CurrentDepthState = nullptr;
    const DeviceStencilState* m_CurrentStencilState = nullptr;
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    int m_StencilRef = -1;

    struct ImmediateBuffer
    {
        std::vector<ImmediateVertexGLES> vertices;
        ImmediateVertexGLES current = {};
        GfxPrimitiveType mode = kPrimitiveTriangles;
        GLuint quadIndexBuffer = 0;
    };
    void ResetImmediate();
    ImmediateBuffer m_Immediate;

    RenderStateCache<GfxBlendState, DeviceBlendState> m_BlendStates;
    RenderStateCache<GfxDepthState, DeviceDepthState> m_DepthStates;
    RenderStateCache<GfxStencilState, DeviceStencilState> m_StencilStates;
    RenderStateCache<GfxRasterState, DeviceRasterState> m_RasterStates;
};

// The framebuffer the host draws the screen into: its own FBO when there is
// no window framebuffer, else 0. Set before the device is created.
void SetSystemFramebufferGLES(GLuint framebuffer);
GLuint GetSystemFramebufferGLES();

// The GL texture name of a texture ID, generated and entered in the texture
// map the first time the ID is uploaded to or rendered into.
GLuint EnsureTextureNameGLES(TextureID texture);

// Clips a readback of the rectangle (x, y, width, height) into the image at
// (destX, destY) to what lands inside the image, so that a rectangle
// reaching past an edge never writes past the image's memory. False when
// nothing is left to read.
bool ClipReadbackToImage(const ImageReference& image, int& x, int& y, int& width, int& height, int& destX,
                         int& destY);

// Name of a glCheckFramebufferStatus result for messages
// ("INCOMPLETE_ATTACHMENT", ..., "unknown error").
const char* FramebufferStatusName(GLenum status);

// Engine enumerations to GL.
GLenum GetGLCompareFunction(int compare);
GLenum GetGLStencilOp(int op);
GLenum GetGLBlendFactor(int mode);
GLenum GetGLBlendOp(int op);
