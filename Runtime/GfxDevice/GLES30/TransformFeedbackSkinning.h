#pragma once

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class DataBufferGLES30;

// How the bone matrices reach the skinning shader.
class TFMethod
{
public:
    enum Code
    {
        kUniformArray = 0,
        kUniformBlock = 1,
        kTexture = 2
    };

    explicit TFMethod(int code) : m_Code(code) {}
    virtual ~TFMethod() {}
    int GetCode() const { return m_Code; }
    virtual float* BeginUpdate(int floatCount) = 0;
    virtual void EndUpdate() = 0;
    virtual void Bind(GLint bonesLocation) = 0;
    virtual void AfterDraw() = 0;
    virtual bool IsSupported(int boneCount) const = 0;

private:
    int m_Code;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kUniformArray) {}
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override {}
    void Bind(GLint bonesLocation) override;
    void AfterDraw() override {}
    bool IsSupported(int boneCount) const override;

private:
    std::vector<float> m_Floats;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kUniformBlock) {}
    ~UniformBufferTFMethod() override;
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override;
    void Bind(GLint bonesLocation) override;
    void AfterDraw() override;
    bool IsSupported(int boneCount) const override;

private:
    DataBufferGLES30* m_Buffer = nullptr;
    int m_Size = 0;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod
{
public:
    TextureTFMethod();
    ~TextureTFMethod() override;
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override;
    void Bind(GLint bonesLocation) override;
    void AfterDraw() override;
    bool IsSupported(int boneCount) const override;

private:
    GLuint m_Textures[3] = {0, 0, 0};
    int m_Current = 0;
    int m_Rows[3] = {0, 0, 0};
    int m_UpdateRows = 0;
};

struct TFSkinningProgram;

// Skins one mesh on the ES 3.0 device: a generated vertex shader blends the
// bone matrices and transform feedback writes the result into the first
// vertex stream of the mesh's buffer, with rasterization off.
class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    ~TransformFeedbackSkinningInfo() override;

    void UpdateSourceData(const void* vertices, const void* influences, bool dirty) override;
    void UpdateSourceBones(int boneCount, const Matrix4x4f* matrices) override;
    void SkinMesh(bool last) override;

    const TFMethod* GetMethod() const { return m_Method; }
    int GetBoneCount() const { return m_BoneCount; }
    // Floats of one source vertex: the mesh's data and the influences.
    int GetSourceVertexFloats() const;

private:
    friend void RunTransformFeedbackSkinningQueue();
    TFSkinningProgram* GetProgram();
    void BuildVertexArray();

    GLuint m_SourceBuffer = 0;
    int m_SourceSize = 0;
    void* m_Scratch = nullptr;
    TFMethod* m_Method = nullptr;
    int m_BoneCount = 0;
    GLuint m_VertexArray = 0;
    GLuint m_TransformFeedback = 0;
    TFSkinningProgram* m_Program = nullptr;
};

// Skins every queued mesh in one batch.
void RunTransformFeedbackSkinningQueue();
// Deletes every cached skinning program and the shared fragment shader.
void DeleteTransformFeedbackSkinningPrograms();
// The generated vertex shader of a configuration.
std::string GenerateTFSkinningVertexShader(uint32_t channelMap, int bonesPerVertex, int methodCode, int boneCount);
