/*
 * Decodes the header of a downloaded archive from the bytes that have arrived so far. A cursor
 * moves through the fields in file order; running out of bytes asks for more data, while a wrong
 * signature or more required blocks than the table holds is refused outright. The header is marked
 * complete only after its last field.
 */
#include "Runtime/Core/Streams/WebArchive.h"

#include "Runtime/Core/Streams/BigEndianReader.h"

#include <cstring>

int ParseWebArchiveHeader(WebArchiveHeader& header, const uint8_t* data, const uint8_t* end)
{
    const uint8_t* cursor = data;
    const char* text = nullptr;
    if (!ReadCString(cursor, end, text))
        return kWebArchiveNeedsMoreData;
    if (std::strcmp(text, "ArdynWeb") == 0)
        header.compressed = true;
    else if (std::strcmp(text, "ArdynRaw") == 0)
        header.compressed = false;
    else
        return kWebArchiveInvalid;

    if (!ReadBigEndian32(cursor, end, header.formatVersion))
        return kWebArchiveNeedsMoreData;
    if (!ReadCString(cursor, end, text))
        return kWebArchiveNeedsMoreData;
    header.firstText = text;
    if (!ReadCString(cursor, end, text))
        return kWebArchiveNeedsMoreData;
    header.secondText = text;
    if (!ReadBigEndian32(cursor, end, header.extraValue) || !ReadBigEndian32(cursor, end, header.headerSize))
        return kWebArchiveNeedsMoreData;
    // Measured from the start of the data, not from the cursor, because ProcessBuffer skips this
    // many bytes from that same start.
    if (header.headerSize > size_t(end - data))
        return kWebArchiveNeedsMoreData;

    uint32_t blockCount = 0;
    if (!ReadBigEndian32(cursor, end, header.blocksRequired) || !ReadBigEndian32(cursor, end, blockCount))
        return kWebArchiveNeedsMoreData;
    if (header.blocksRequired > blockCount)
        return kWebArchiveInvalid;
    // The table is sized only once its bytes are all here, so a count read from
    // the download cannot reserve more memory than the download holds.
    if (blockCount > size_t(end - cursor) / 8)
        return kWebArchiveNeedsMoreData;
    header.blocks.resize(blockCount);
    for (WebArchiveBlock& block : header.blocks)
    {
        // The results need no check, since the test above guarantees 8 bytes per block: with 20
        // bytes left, 20 / 8 gives 2, so a count of 3 has already returned.
        ReadBigEndian32(cursor, end, block.firstValue);
        ReadBigEndian32(cursor, end, block.endOffset);
    }

    if (header.formatVersion < 2)
        header.completeSize = 0;
    else
    {
        if (!ReadBigEndian32(cursor, end, header.completeSize))
            return kWebArchiveNeedsMoreData;
        uint32_t ignored = 0;
        if (header.formatVersion >= 3 && !ReadBigEndian32(cursor, end, ignored))
            return kWebArchiveNeedsMoreData;
    }
    header.complete = true;
    return kWebArchiveParsed;
}
