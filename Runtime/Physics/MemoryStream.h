#pragma once

// The byte stream meshes are cooked into and created from. Given a buffer it
// reads that buffer (and does not own it); without one it owns a buffer of
// the given length and grows it as bytes are stored. Reads never pass the
// bytes the stream holds: the given length, or what was stored.

#include <cstdint>

#include "Runtime/Physics/PhysicsKit.h"

class MemoryStream : public NxStream
{
public:
    MemoryStream(const void* data, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // A read past the held bytes reads nothing and keeps the position; the
    // typed reads then answer 0.
    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDword();
    float readFloat();
    double readDouble();
    size_t readBuffer(void* buffer, size_t size) override;

    MemoryStream& storeByte(uint8_t value);
    MemoryStream& storeWord(uint16_t value);
    MemoryStream& storeDword(uint32_t value);
    MemoryStream& storeFloat(float value);
    MemoryStream& storeDouble(double value);
    void storeBuffer(const void* buffer, size_t size) override;

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetWriteSize() const { return m_WriteSize; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    const uint8_t* GetBuffer() const { return m_Buffer; }
    // Reading starts again at the first byte.
    void Rewind() { m_ReadPosition = 0; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WriteSize = 0;
    uint32_t m_Capacity;
    // The bytes a read may reach: the given length, or the bytes stored.
    uint32_t m_Readable;
    uint8_t* m_Buffer;
};
