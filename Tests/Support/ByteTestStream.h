#pragma once

// A kit stream over a byte vector for tests: stores append, reads advance
// from the front and stop at the end.

#include <cstring>
#include <vector>

#include "Runtime/Physics/PhysicsKit.h"

class ByteTestStream : public NxStream
{
public:
    ByteTestStream() = default;
    explicit ByteTestStream(std::vector<unsigned char> bytes) : m_Bytes(std::move(bytes)) {}

    size_t readBuffer(void* buffer, size_t size) override
    {
        const size_t available = m_Bytes.size() - m_Read;
        const size_t count = size < available ? size : available;
        if (count > 0)
            std::memcpy(buffer, m_Bytes.data() + m_Read, count);
        m_Read += count;
        return count;
    }
    void storeBuffer(const void* buffer, size_t size) override
    {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }

    std::vector<unsigned char> m_Bytes;
    size_t m_Read = 0;
};
