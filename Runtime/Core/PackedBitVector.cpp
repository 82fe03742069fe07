/*
 * Packs floats, integers and quaternions into back-to-back bit fields and unpacks them again. The
 * packers settle the field width, let SizeData provide zeroed bytes and push each item through
 * BitWriter. The unpackers step a BitReader through the same widths in the same order. Nothing in
 * the stream separates items, so a changed width or order on one side shifts everything that
 * follows.
 */
#include "Runtime/Core/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Rounds up to whole bytes: 3 items of 5 bits are 15 bits, so 2 bytes. The 64-bit product keeps
// large counts from wrapping.
size_t ByteCount(uint32_t items, uint32_t bitSize)
{
    return size_t((uint64_t(items) * bitSize + 7) / 8);
}

uint32_t Mask(uint32_t bits)
{
    // Shifting a 32-bit value by 32 is undefined, so the full width is answered separately.
    return bits >= 32 ? 0xffffffffu : (1u << bits) - 1u;
}

class BitWriter
{
public:
    explicit BitWriter(dynamic_array<uint8_t>& data) : m_Data(data) {}
    // Only sets bits and never clears them, so the data must already be sized and zeroed. Writing
    // 5 in 3 bits at position 6 sets bit 6 of byte 0 and bit 0 of byte 1.
    void Write(uint32_t value, uint32_t bits)
    {
        for (uint32_t i = 0; i < bits; ++i, ++m_Position)
            if ((value >> i) & 1u)
                m_Data[m_Position >> 3] |= uint8_t(1u << (m_Position & 7));
    }

private:
    dynamic_array<uint8_t>& m_Data;
    uint64_t m_Position = 0;
};

// Reads zeros past the end of the data.
class BitReader
{
public:
    BitReader(const dynamic_array<uint8_t>& data, uint64_t position) : m_Data(data), m_Position(position) {}
    uint32_t Read(uint32_t bits)
    {
        uint32_t value = 0;
        for (uint32_t i = 0; i < bits; ++i, ++m_Position)
        {
            const uint64_t byte = m_Position >> 3;
            if (byte < m_Data.size() && ((m_Data[size_t(byte)] >> (m_Position & 7)) & 1u))
                value |= 1u << i;
        }
        return value;
    }

private:
    const dynamic_array<uint8_t>& m_Data;
    uint64_t m_Position;
};

void SizeData(dynamic_array<uint8_t>& data, uint32_t items, uint32_t bitSize)
{
    // Emptying first makes the resize fill every byte with 0, including those of an earlier
    // packing, as BitWriter needs.
    data.clear();
    data.resize(ByteCount(items, bitSize), 0);
}

template <class T>

void PackInts(PackedIntVector& vector, const T* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    uint32_t bits = 0;
    // Finds the width of the largest value: 5 is binary 101, so 3 bits. The bound of 32 also stops
    // the shift from reaching 32.
    while (bits < 32 && (largest >> bits) != 0)
        ++bits;
    vector.m_NumItems = count;
    vector.m_BitSize = uint8_t(bits);
    SizeData(vector.m_Data, count, bits);
    BitWriter writer(vector.m_Data);
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(values[i], bits);
}

template <class T>

void UnpackInts(const PackedIntVector& vector, T* values)
{
    // The width may come from a file; the cap keeps the reader's shifts below 32. A width of 0
    // yields zeros, and bits beyond the width of T are dropped.
    const uint32_t bits = std::min<uint32_t>(vector.m_BitSize, 32);
    BitReader reader(vector.m_Data, 0);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        values[i] = T(reader.Read(bits) & Mask(bits));
}
} // namespace

bool PackedFloatVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= ByteCount(m_NumItems, m_BitSize);
}

void PackedFloatVector::Clear()
{
    m_NumItems = 0;
    m_Range = m_Start = 0.0f;
    m_BitSize = 0;
    m_Data.clear();
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= ByteCount(m_NumItems, m_BitSize);
}

void PackedIntVector::Clear()
{
    m_NumItems = 0;
    m_BitSize = 0;
    m_Data.clear();
}

void PackFloats(PackedFloatVector& vector, const float* data, int itemsPerChunk, int chunkStride,
                int chunkCount, int bitSize, bool adjustBitSize)
{
    // Strides count bytes and need not be multiples of 4, hence the byte pointer and memcpy.
    const uint8_t* base = reinterpret_cast<const uint8_t*>(data);
    auto value = [&](int chunk, int item)
    {
        float v;
        std::memcpy(&v, base + size_t(chunk) * chunkStride + size_t(item) * 4, 4);
        return v;
    };
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            minimum = std::min(minimum, value(c, i));
            maximum = std::max(maximum, value(c, i));
        }
    const float range = maximum - minimum;
    vector.m_Range = range;
    vector.m_Start = minimum;
    // A range of 0 (or none at all) needs no more bits.
    if (adjustBitSize && range > 0.0f && std::isfinite(range))
        bitSize += int(std::ceil(std::log2(range)));
    // The adjustment keeps the step between stored values roughly equal whatever the range:
    // starting from 8 bits, a range of 10 gives 8 + 4 = 12 and a range of 0.25 gives 8 - 2 = 6.
    bitSize = std::clamp(bitSize, 0, 32);
    vector.m_BitSize = uint8_t(bitSize);
    vector.m_NumItems = uint32_t(itemsPerChunk) * uint32_t(chunkCount > 0 ? chunkCount : 0);
    SizeData(vector.m_Data, vector.m_NumItems, uint32_t(bitSize));

    const float scale = 1.0f / range;
    // Held as a double because a float would round the 32-bit mask up to 2^32, which no longer
    // fits a uint32_t.
    const double largest = double(Mask(uint32_t(bitSize)));
    BitWriter writer(vector.m_Data);
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            // When all values are equal the scale is infinite and 0 times infinity is NaN; the
            // negated comparison below turns that into 0 as well.
            float x = (value(c, i) - minimum) * scale;
            if (!(x >= 0.0f))
                x = 0.0f;
            x = std::min(x, 1.0f);
            // The conversion truncates: 5 in a range of 0 to 10 at 8 bits is 127.5, stored as 127
            // and unpacked as about 4.98.
            writer.Write(uint32_t(double(x) * largest), uint32_t(bitSize));
        }
}

void UnpackFloats(const PackedFloatVector& vector, float* data, int itemsPerChunk, int chunkStride,
                  int firstItem, int chunkCount)
{
    const uint32_t bits = std::min<uint32_t>(vector.m_BitSize, 32);
    if (firstItem < 0 || uint32_t(firstItem) > vector.m_NumItems || itemsPerChunk <= 0)
        return;
    const uint32_t available = vector.m_NumItems - uint32_t(firstItem);
    // Only whole chunks are written: 9 available items at 4 per chunk give 2 chunks, and the ninth
    // item is left out.
    uint32_t chunks = available / uint32_t(itemsPerChunk);
    if (chunkCount >= 0)
        chunks = std::min(chunks, uint32_t(chunkCount));
    const float divisor = (1.0f / vector.m_Range) * float(Mask(bits));
    // With 0 bits the mask and so the divisor would be 0, making the quotient 0 / 0; both cases
    // write m_Start instead.
    const bool constant = vector.m_Range == 0.0f || bits == 0;
    BitReader reader(vector.m_Data, uint64_t(firstItem) * bits);
    uint8_t* base = reinterpret_cast<uint8_t*>(data);
    for (uint32_t c = 0; c < chunks; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t q = reader.Read(bits);
            const float v = constant ? vector.m_Start : vector.m_Start + float(q) / divisor;
            std::memcpy(base + size_t(c) * chunkStride + size_t(i) * 4, &v, 4);
        }
}

void PackInts16(PackedIntVector& vector, const uint16_t* data, uint32_t count)
{
    PackInts(vector, data, count);
}

void PackInts32(PackedIntVector& vector, const uint32_t* data, uint32_t count)
{
    PackInts(vector, data, count);
}

void UnpackInts16(const PackedIntVector& vector, uint16_t* data)
{
    UnpackInts(vector, data);
}

void UnpackInts32(const PackedIntVector& vector, uint32_t* data)
{
    UnpackInts(vector, data);
}

// Expects unit quaternions, since the largest component is not stored but rebuilt from the other
// three.
void PackQuaternions(PackedQuatVector& vector, const Quaternionf* data, uint32_t count)
{
    vector.m_NumItems = count;
    SizeData(vector.m_Data, count, 32);
    BitWriter writer(vector.m_Data);
    for (uint32_t q = 0; q < count; ++q)
    {
        const float c[4] = {data[q].x, data[q].y, data[q].z, data[q].w};
        int largest = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(c[i]) > std::fabs(c[largest]))
                largest = i;
        // The index takes bits 0 and 1 and the sign bit 2: a negative w as the largest gives 3 + 4
        // = 7.
        writer.Write(uint32_t(largest) + (c[largest] < 0.0f ? 4u : 0u), 3);
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            // The component after the largest, wrapping from w to x, gets the 9 bits, so 3 + 9 +
            // 10 + 10 fills 32. UnpackQuaternions must use the same rule.
            const uint32_t bits = i == (largest + 1) % 4 ? 9 : 10;
            float x = (c[i] + 1.0f) * 0.5f;
            if (!(x >= 0.0f))
                x = 0.0f;
            x = std::min(x, 1.0f);
            writer.Write(uint32_t(x * float(Mask(bits))), bits);
        }
    }
}

void UnpackQuaternions(const PackedQuatVector& vector, Quaternionf* data)
{
    BitReader reader(vector.m_Data, 0);
    for (uint32_t q = 0; q < vector.m_NumItems; ++q)
    {
        const uint32_t header = reader.Read(3);
        const int largest = int(header & 3);
        float c[4];
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const uint32_t bits = i == (largest + 1) % 4 ? 9 : 10;
            // Maps the integer back to -1..1. Truncation when packing leaves a small error: a 0 in
            // 9 bits is stored as 255 and returns as about -0.002.
            c[i] = float(double(reader.Read(bits)) / (double(Mask(bits)) * 0.5) - 1.0);
            sum += c[i] * c[i];
        }
        // Missing data reads as zeros, making each stored component -1 and the sum 3; the clamp
        // then gives 0 instead of the root of a negative number.
        c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if (header & 4)
            c[largest] = -c[largest];
        data[q] = Quaternionf(c[0], c[1], c[2], c[3]);
    }
}
