/*
 * Moves bytes in and out of one memory block, which is either borrowed from the caller or
 * allocated here under kMemFile. The typed reads and stores all go through readBuffer and
 * storeBuffer, which copy raw bytes in the machine's own byte order. Reading and writing keep
 * separate positions, so a freshly stored stream can be read from its first byte without a rewind.
 * m_Readable links the two: stores raise it and reads stop at it.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

// A null data pointer selects the owning mode, where length is just the starting capacity and
// nothing is readable until something is stored.
MemoryStream::MemoryStream(const void* data, uint32_t length)
    : m_OwnsBuffer(data == nullptr), m_Capacity(length), m_Readable(data != nullptr ? length : 0),
      m_Buffer(static_cast<uint8_t*>(const_cast<void*>(data)))
{
    if (m_OwnsBuffer)
        m_Buffer = length > 0 ? static_cast<uint8_t*>(MallocWithLabel(length, 16, kMemFile)) : nullptr;
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemFile);
}

size_t MemoryStream::readBuffer(void* buffer, size_t size)
{
    // A read is all or nothing: with 10 readable bytes and the position at 8, asking for 4
    // compares 4 > 2 and returns 0. The position never passes m_Readable, so this unsigned
    // subtraction cannot wrap.
    if (size > m_Readable - m_ReadPosition)
        return 0;
    if (size > 0)
        std::memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += uint32_t(size);
    return size;
}

namespace
{
template <class T> T ReadValue(MemoryStream& stream)
{
    T value = 0;
    if (stream.readBuffer(&value, sizeof(T)) != sizeof(T))
        return 0;
    return value;
}
} // namespace

uint8_t MemoryStream::readByte()
{
    return ReadValue<uint8_t>(*this);
}

uint16_t MemoryStream::readWord()
{
    return ReadValue<uint16_t>(*this);
}

uint32_t MemoryStream::readDword()
{
    return ReadValue<uint32_t>(*this);
}

float MemoryStream::readFloat()
{
    return ReadValue<float>(*this);
}

double MemoryStream::readDouble()
{
    return ReadValue<double>(*this);
}

void MemoryStream::storeBuffer(const void* buffer, size_t size)
{
    // Summed in 64 bits so that a large size cannot wrap past the 32-bit capacity check.
    const uint64_t end = uint64_t(m_WriteSize) + size;
    // Strictly less, so an exact fit also grows: capacity 100 with 90 written and 10 more gives
    // end 100, and the new capacity is 4196.
    if (end < m_Capacity)
    {
        if (size > 0)
            std::memcpy(m_Buffer + m_WriteSize, buffer, size);
    }
    else
    {
        // Small stores grow by a page, large ones by twice their size.
        const uint64_t grown = uint64_t(m_Capacity) + (size <= 4096 ? 4096 : 2 * uint64_t(size));
        if (grown > std::numeric_limits<uint32_t>::max())
        {
            // The members are still untouched here, so a refused store leaves the earlier contents
            // and both positions as they were.
            ErrorString("MemoryStream: the stream cannot hold that many bytes; nothing was stored");
            return;
        }
        auto* bigger = static_cast<uint8_t*>(MallocWithLabel(size_t(grown), 16, kMemFile));
        if (m_WriteSize > 0)
            std::memcpy(bigger, m_Buffer, m_WriteSize);
        // A borrowed buffer is left to its owner; from here on the stream owns the larger copy.
        if (m_OwnsBuffer && m_Buffer != nullptr)
            FreeWithLabel(m_Buffer, kMemFile);
        m_Buffer = bigger;
        m_OwnsBuffer = true;
        m_Capacity = uint32_t(grown);
        if (size > 0)
            std::memcpy(m_Buffer + m_WriteSize, buffer, size);
    }
    m_WriteSize = uint32_t(end);
    if (m_WriteSize > m_Readable)
        m_Readable = m_WriteSize;
}

MemoryStream& MemoryStream::storeByte(uint8_t value)
{
    storeBuffer(&value, sizeof(value));
    return *this;
}

MemoryStream& MemoryStream::storeWord(uint16_t value)
{
    storeBuffer(&value, sizeof(value));
    return *this;
}

MemoryStream& MemoryStream::storeDword(uint32_t value)
{
    storeBuffer(&value, sizeof(value));
    return *this;
}

MemoryStream& MemoryStream::storeFloat(float value)
{
    storeBuffer(&value, sizeof(value));
    return *this;
}

MemoryStream& MemoryStream::storeDouble(double value)
{
    storeBuffer(&value, sizeof(value));
    return *this;
}
