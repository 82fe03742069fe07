#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// What a texture stage binds, as the value buffer of a program carries it
// (80 bytes).
struct TextureBinding
{
    TextureID texID = 0;
    int reserved = 0;
    float mipBias = 0.0f;
    // Bits 0-3 dimension, 4-7 texgen mode, bit 8 identity texture matrix.
    uint16_t flags = 0;
    uint16_t padding = 0;
    Matrix4x4f matrix;
};
static_assert(sizeof(TextureBinding) == 80, "texture bindings are 80 bytes in the value buffer");

// The values a program's parameters read, by property ID: what the draw's
// property sheet answers (the shader module's sheets answer through their
// whole lookup order, the global sheet included). Built-in IDs are answered
// by the device first.
class ShaderPropertySource
{
public:
    virtual ~ShaderPropertySource() {}
    // Copies up to maxCount floats of the property; the number copied (0
    // when the sheet has no such property).
    virtual int GetFloats(int propertyID, float* out, int maxCount) const = 0;
    // The binding's dimension bits hold the dimension the program wants.
    virtual bool GetTexture(int propertyID, TextureBinding& out) const { return false; }
    virtual int GetBuffer(int propertyID) const { return 0; }
};

// Looks a property up the way programs resolve their values: built-in IDs
// from the device's block, then the sheet, else zeros. The number of floats
// written (at least 4 zeros when unknown).
int FindPropertyValue(int propertyID, const ShaderPropertySource* sheet, float* out, int maxCount);

// The uniforms of one program, grouped by kind, and the layout of the value
// buffer written for the device.
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int m_Name;
        int m_Index;
        int m_ArraySize;
        int m_Type;
        uint8_t m_RowCount;
        uint8_t m_ColCount;
    };
    struct NameIndex
    {
        int m_Name;
        uint16_t m_Index;
        int16_t m_CBIndex;
    };
    struct TextureParameter
    {
        int m_Name;
        int m_Index;
        int m_SamplerIndex;
        int m_Dim;
    };
    struct BufferParameter
    {
        int m_Name;
        int m_Index;
    };
    struct ConstantBuffer
    {
        int m_Name;
        std::vector<ValueParameter> m_ValueParams;
        int m_Size;
        int m_BindIndex;
    };
    struct BuiltinSlot
    {
        int m_Index = -1;
        int16_t m_RowCount = 0;
        int16_t m_ColCount = 0;
        int m_CBIndex = -1;
    };
    // A set of ordinary property IDs a shader uses, and the bytes they take.
    struct PropertyUsage
    {
        std::set<int> ids;
        int byteCount = 0;
    };

    enum ReadyState
    {
        kNew = 0,
        kChanged = 1,
        kReady = 2
    };

    void AddVectorParam(int index, int type, int dimension, const char* name, int cbIndex,
                        PropertyUsage* usage);
    void AddMatrixParam(int index, const char* name, int rowCount, int colCount, int cbIndex,
                        PropertyUsage* usage);
    void AddTextureParam(int index, int samplerIndex, const char* name, int dimension, PropertyUsage* usage);
    void AddBufferParam(int index, const char* name, PropertyUsage* usage);
    // A constant buffer whose value parameters the program adds by index.
    int AddConstantBuffer(int name, int size, int bindIndex);

    void MakeReady();
    const ValueParameter* FindParam(int propertyID, int* outCBIndex = nullptr) const;
    const TextureParameter* FindTextureParam(int propertyID, int dimension) const;
    // Writes the values in the order the GLSL program reads them back; the
    // end of the written data.
    uint8_t* WriteValues(const ShaderPropertySource* sheet, uint8_t* buffer);

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    std::vector<ConstantBuffer>& GetConstantBuffers() { return m_ConstantBuffers; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinSlot& GetBuiltinMatrixParam(int index) const { return m_BuiltinMatrixParams[index]; }
    const BuiltinSlot& GetBuiltinVectorParam() const { return m_BuiltinVectorParam; }
    int GetValuesSize() const { return m_ValuesSize; }
    ReadyState GetStatus() const { return m_Status; }

private:
    void AddUsage(int propertyID, int bytes, PropertyUsage* usage);
    std::vector<ValueParameter>& ListFor(int cbIndex);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<NameIndex> m_NamedParams;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinSlot m_BuiltinMatrixParams[15];
    BuiltinSlot m_BuiltinVectorParam;
    int m_ValuesSize = 0;
    ReadyState m_Status = kNew;
};

struct ShaderError
{
    std::string message;
    int line;
    bool warning;
};

// Filled while a program is created; the parts are made on first request.
class GpuProgramCreateOutput
{
public:
    ~GpuProgramCreateOutput();
    GpuProgramParameters& CreateParams();
    ChannelBindings& CreateChannels();
    std::vector<ShaderError>& CreateErrors();
    GpuProgramParameters* GetParams() const { return m_Params; }
    ChannelBindings* GetChannels() const { return m_Channels; }
    const std::vector<ShaderError>* GetErrors() const { return m_Errors; }

private:
    GpuProgramParameters* m_Params = nullptr;
    std::vector<ShaderError>* m_Errors = nullptr;
    ChannelBindings* m_Channels = nullptr;
};

class GpuProgram
{
public:
    virtual ~GpuProgram() {}
    virtual void ApplyGpuProgram() = 0;
    virtual bool IsSupported() const = 0;
    // Marks a program that asks for more than the device can give.
    virtual void SetNotSupported() {}
};

class GpuProgramGL : public GpuProgram
{
public:
    explicit GpuProgramGL(const std::string& source) : m_Source(source) {}
    void ApplyGpuProgram() override {}
    bool IsSupported() const override { return !m_NotSupported; }
    void SetNotSupported() override { m_NotSupported = true; }
    const std::string& GetSource() const { return m_Source; }

protected:
    int m_ImplementationHandle = -1;
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    int m_Reserved = 0;
    std::string m_Source;
};

// Whether the current device's renderer takes a program of this source.
bool IsGpuProgramForRenderer(const char* source, int renderer);
// The program object for the source, or null (errors go to the output).
GpuProgram* CreateGpuProgramFromSource(const std::string& source, int renderer,
                                       GpuProgramCreateOutput& output);

// Makes the GLSL program of an OpenGL ES source (the text after its prefix).
// Installed by the GLSL program code; without it GLES sources give null.
typedef GpuProgram* (*GlslProgramFactory)(const std::string& text, GpuProgramCreateOutput& output);
void SetGlslProgramFactory(GlslProgramFactory factory);
