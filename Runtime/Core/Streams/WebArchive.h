#pragma once

// The header of a downloaded web archive: a big-endian header with a block
// table, followed by data that is one LZMA stream ("ArdynWeb") or stored
// ("ArdynRaw"). The data starts with a directory of named files.

#include <cstdint>
#include <string>
#include <vector>

struct WebArchiveBlock
{
    uint32_t firstValue;
    // Where the block ends in the (decoded) data.
    uint32_t endOffset;
};

struct WebArchiveHeader
{
    uint32_t formatVersion = 0;
    std::string firstText;
    std::string secondText;
    uint32_t extraValue = 0;
    uint32_t headerSize = 0;
    // The whole file's size, header included; 0 for format version 1.
    uint32_t completeSize = 0;
    uint32_t blocksRequired = 0;
    std::vector<WebArchiveBlock> blocks;
    bool complete = false;
    bool compressed = false;
};

enum WebArchiveParseResult
{
    kWebArchiveParsed = 0,
    kWebArchiveNeedsMoreData = 1,
    kWebArchiveInvalid = 2
};

// Never reads at or past end. A result of 1 leaves the header partly filled;
// the caller parses again from the start once more bytes have arrived.
int ParseWebArchiveHeader(WebArchiveHeader& header, const uint8_t* data, const uint8_t* end);
