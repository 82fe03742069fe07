#pragma once

// Streams of fixed-width unsigned integers packed bit by bit (least
// significant bit first, each byte filled from bit 0 up), as compressed
// meshes and compressed rotation curves store them. Floats are quantized
// into [start, start + range]; quaternions take 32 bits each.
//
// Vectors read from files may be short: unpacking reads zeros past the end
// of the data, and IsConsistent tells whether the data holds every item.

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/dynamic_array.h"

struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemVertexData);

    static const char* GetTypeString() { return "PackedBitVector"; }
    bool IsConsistent() const;
    void Clear();

    template <class TransferFunction>

    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemVertexData);

    static const char* GetTypeString() { return "PackedBitVector"; }
    bool IsConsistent() const;
    void Clear();

    template <class TransferFunction>

    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

struct PackedQuatVector
{
    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemVertexData);

    static const char* GetTypeString() { return "PackedBitVector"; }
    bool IsConsistent() const { return m_Data.size() >= size_t(m_NumItems) * 4; }

    template <class TransferFunction>

    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }
};

// Packs chunkCount x itemsPerChunk floats, read from chunks chunkStride bytes
// apart. adjustBitSize adds ceil(log2(range)) to the bit size (kept within
// 0..32).
void PackFloats(PackedFloatVector& vector, const float* data, int itemsPerChunk, int chunkStride,
                int chunkCount, int bitSize, bool adjustBitSize);
// Writes the items from firstItem on back into strided chunks; chunkCount -1
// unpacks every item that follows.
void UnpackFloats(const PackedFloatVector& vector, float* data, int itemsPerChunk, int chunkStride,
                  int firstItem = 0, int chunkCount = -1);

// Bit size: the bits of the largest value (0 for none or a largest of 0).
void PackInts16(PackedIntVector& vector, const uint16_t* data, uint32_t count);
void PackInts32(PackedIntVector& vector, const uint32_t* data, uint32_t count);
void UnpackInts16(const PackedIntVector& vector, uint16_t* data);
void UnpackInts32(const PackedIntVector& vector, uint32_t* data);

// 32 bits each: the largest component's index and sign, and the other three
// in 9, 10 and 10 bits.
void PackQuaternions(PackedQuatVector& vector, const Quaternionf* data, uint32_t count);
void UnpackQuaternions(const PackedQuatVector& vector, Quaternionf* data);
