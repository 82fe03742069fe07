#pragma once

// Byte streams of network messages: multi-byte values are big-endian, texts
// and byte strings a 32-bit length and the bytes. The reader never reads
// past its packet: a value or a length that reaches past the end fails the
// read, and every later read of that stream fails too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NetworkBitWriter
{
public:
    void WriteU8(uint8_t value) { m_Bytes.push_back(value); }
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteDouble(double value);
    void WriteBytes(const void* data, size_t size);
    // Length-prefixed.
    void WriteText(const std::string& text);
    void WriteByteString(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

class NetworkBitReader
{
public:
    NetworkBitReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    explicit NetworkBitReader(const std::vector<uint8_t>& bytes) : m_Data(bytes.data()), m_Size(bytes.size()) {}

    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadDouble(double& value);
    bool Skip(size_t count);
    // Length-prefixed; the length must fit in what is left of the packet.
    bool ReadText(std::string& text);
    bool ReadByteString(std::vector<uint8_t>& bytes);

    size_t GetRemaining() const { return m_Failed ? 0 : m_Size - m_Position; }
    bool HasFailed() const { return m_Failed; }

private:
    bool Take(size_t count, const uint8_t*& bytes);

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};
