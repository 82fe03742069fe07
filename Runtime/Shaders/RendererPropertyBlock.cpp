/*
 * Keeps shader property overrides as descriptors that point by word offset into one shared array
 * of 32-bit values, so a block can be hashed or given to the device as two flat arrays. Additions
 * funnel through AddProperty, while replacing and finding walk the descriptors from the front.
 * Colours are converted on the way in and back on the way out, by the colour space active at each
 * call. A file-level pointer refers to the block of the renderer being drawn without owning it.
 */
#include "Runtime/Shaders/RendererPropertyBlock.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
const uint32_t kBlockHashSeed = 0x9747b28c;
const int kLinearColorSpace = 1;
} // namespace

float SRGBToLinear(float value)
{
    return GammaToLinearSpace(value);
}

// The pieces meet at 1, where 1.055 * 1 - 0.055 and the plain power both give 1; brighter values
// follow the power alone and are not clamped.
float LinearToSRGB(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return 12.92f * value;
    if (value <= 1.0f)
        return 1.055f * std::pow(value, 0.41666f) - 0.055f;
    return std::pow(value, 0.41666f);
}

bool IsLinearColorSpace()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}

RendererPropertyBlock::RendererPropertyBlock() : m_Properties(kMemShader), m_Values(kMemShader) {}

void RendererPropertyBlock::AddProperty(int nameIndex, const float* data, int rows, int cols, int arraySize)
{
    if (m_Properties.size() == m_Properties.capacity())
        m_Properties.reserve(m_Properties.capacity() == 0 ? 1 : m_Properties.capacity() * 2);
    // Offsets count words, not bytes: after a vector and a float the next property starts at 5.
    // They stay valid when m_Values reallocates, which a stored pointer would not.
    const int offset = int(m_Values.size());
    m_Properties.push_back({nameIndex, uint8_t(rows), uint8_t(cols), 0, arraySize, offset});
    const size_t words = size_t(rows) * size_t(cols) * size_t(arraySize);
    m_Values.resize(m_Values.size() + words);
    std::memcpy(m_Values.data() + offset, data, words * sizeof(uint32_t));
}

void RendererPropertyBlock::AddColor(int nameIndex, const Vector4f& color)
{
    float values[4] = {color.x, color.y, color.z, color.w};
    if (IsLinearColorSpace())
        for (int i = 0; i < 3; ++i)
            values[i] = SRGBToLinear(values[i]);
    AddVector(nameIndex, values);
}

void RendererPropertyBlock::AddTexture(int nameIndex, int dimension, int textureID)
{
    float word;
    // Copies the bits of the ID rather than converting it, so the value word holds the exact
    // integer.
    std::memcpy(&word, &textureID, sizeof(word));
    AddProperty(nameIndex, &word, 1, 1, 1);
    m_Properties.back().texDim = uint8_t(dimension);
}

void RendererPropertyBlock::ReplacePropertyComponent(int nameIndex, float value, int cols, int component)
{
    for (const Property& property : m_Properties)
    {
        if (property.nameIndex != nameIndex)
            continue;
        // A first entry of another shape is reported and left as it is, and no second entry is
        // appended. component has to be below cols, or the write lands in the next property's
        // words.
        if (property.rows == 1 && property.cols == cols && property.arraySize == 1)
            std::memcpy(&m_Values[size_t(property.offset + component)], &value, sizeof(value));
        else
            ErrorString("The material property is different from already stored property.");
        return;
    }
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    values[component] = value;
    AddProperty(nameIndex, values, 1, cols, 1);
}

void RendererPropertyBlock::ReplaceColorComponent(int nameIndex, float value, int cols, int component)
{
    // Alpha is never converted (GetColor leaves it as stored).
    const bool convert = IsLinearColorSpace() && component < 3;
    ReplacePropertyComponent(nameIndex, convert ? SRGBToLinear(value) : value, cols, component);
}

const float* RendererPropertyBlock::FindProperty(int nameIndex, int rows, int cols) const
{
    // arraySize is not compared, so an array of vectors answers with its first element. The
    // pointer is good only until an addition makes m_Values reallocate.
    for (const Property& property : m_Properties)
        if (property.nameIndex == nameIndex && property.rows == rows && property.cols == cols)
            return reinterpret_cast<const float*>(&m_Values[size_t(property.offset)]);
    return nullptr;
}

bool RendererPropertyBlock::GetColor(int nameIndex, Vector4f& out) const
{
    const float* values = FindVector(nameIndex);
    if (values == nullptr)
        return false;
    out = Vector4f(values[0], values[1], values[2], values[3]);
    if (IsLinearColorSpace())
    {
        out.x = LinearToSRGB(out.x);
        out.y = LinearToSRGB(out.y);
        out.z = LinearToSRGB(out.z);
    }
    return true;
}

uint32_t RendererPropertyBlock::ComputeHash() const
{
    // Names and shapes stay out of the hash: the same words stored under other names give the same
    // result.
    return MurmurHash2A(m_Values.data(), m_Values.size() * sizeof(uint32_t), kBlockHashSeed);
}

namespace
{
const RendererPropertyBlock* gActiveRendererProperties = nullptr;
}

void SetActiveRendererProperties(const RendererPropertyBlock* block)
{
    gActiveRendererProperties = block;
}

const RendererPropertyBlock* GetActiveRendererProperties()
{
    return gActiveRendererProperties;
}

void SetRendererProperties(GfxDevice& device, const RendererPropertyBlock& block)
{
    const dynamic_array<RendererPropertyBlock::Property>& properties = block.GetProperties();
    device.SetMaterialPropertyBlock(properties.data(), int(properties.size()), block.GetValues().data(),
                                    int(block.GetValues().size()));
}
