#pragma once

// Builds web archives for the stream tests: the directory and data section,
// its LZMA form (the LZMA SDK's own encoder) and the archive header around it.

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

struct ArchiveFile
{
    std::string name;
    Bytes data;
};

// The data section: the directory, then every file's bytes in order.
Bytes BuildDataSection(const std::vector<ArchiveFile>& files);
// Where file i ends in the data section built from files.
std::vector<uint32_t> FileEndOffsets(const std::vector<ArchiveFile>& files);

// The stand-alone LZMA format: 5 property bytes, the size as 8 little-endian
// bytes, then the stream.
Bytes LzmaCompress(const Bytes& data, uint32_t dictionarySize = 1u << 23);

struct ArchiveLayout
{
    bool compressed = true;
    uint32_t formatVersion = 3;
    std::vector<uint32_t> blockEnds;
    uint32_t blocksRequired = 1;
};

// The header and the (already compressed, when it is) data after it.
Bytes BuildWebArchive(const ArchiveLayout& layout, const Bytes& payload);

// The CRC-32 of the files' bytes in order: what a download asks its archive to have.
uint32_t CrcOfFiles(const std::vector<ArchiveFile>& files);

Bytes RandomBytes(size_t count, uint32_t seed);
Bytes TextBytes(const std::string& text);
