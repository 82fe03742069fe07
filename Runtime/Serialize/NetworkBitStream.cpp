#include "Runtime/Serialize/NetworkBitStream.h"

#include <cstring>

void NetworkBitWriter::WriteU16(uint16_t value)
{
    m_Bytes.push_back(uint8_t(value >> 8));
    m_Bytes.push_back(uint8_t(value));
}

void NetworkBitWriter::WriteU32(uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        m_Bytes.push_back(uint8_t(value >> shift));
}

void NetworkBitWriter::WriteDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(uint32_t(bits >> 32));
    WriteU32(uint32_t(bits));
}

void NetworkBitWriter::WriteBytes(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
}

void NetworkBitWriter::WriteText(const std::string& text)
{
    WriteU32(uint32_t(text.size()));
    WriteBytes(text.data(), text.size());
}

void NetworkBitWriter::WriteByteString(const std::vector<uint8_t>& bytes)
{
    WriteU32(uint32_t(bytes.size()));
    WriteBytes(bytes.data(), bytes.size());
}

bool NetworkBitReader::Take(size_t count, const uint8_t*& bytes)
{
    if (m_Failed || count > m_Size - m_Position)
    {
        m_Failed = true;
        return false;
    }
    bytes = m_Data + m_Position;
    m_Position += count;
    return true;
}

bool NetworkBitReader::ReadU8(uint8_t& value)
{
    const uint8_t* bytes;
    if (!Take(1, bytes))
        return false;
    value = bytes[0];
    return true;
}

bool NetworkBitReader::ReadU16(uint16_t& value)
{
    const uint8_t* bytes;
    if (!Take(2, bytes))
        return false;
    value = uint16_t((bytes[0] << 8) | bytes[1]);
    return true;
}

bool NetworkBitReader::ReadU32(uint32_t& value)
{
    const uint8_t* bytes;
    if (!Take(4, bytes))
        return false;
    value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

bool NetworkBitReader::ReadDouble(double& value)
{
    uint32_t high, low;
    if (!ReadU32(high) || !ReadU32(low))
        return false;
    const uint64_t bits = (uint64_t(high) << 32) | low;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool NetworkBitReader::Skip(size_t count)
{
    const uint8_t* bytes;
    return Take(count, bytes);
}

bool NetworkBitReader::ReadText(std::string& text)
{
    uint32_t length;
    const uint8_t* bytes;
    if (!ReadU32(length) || !Take(length, bytes))
        return false;
    text.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

bool NetworkBitReader::ReadByteString(std::vector<uint8_t>& bytes)
{
    uint32_t length;
    const uint8_t* start;
    if (!ReadU32(length) || !Take(length, start))
        return false;
    bytes.assign(start, start + length);
    return true;
}
