#pragma once

#include <cstdint>

// A frame's rows, last first, into a buffer's rows from the first on, so the
// buffer holds the frame lowest row first: at most the buffer's rows, and of
// each row at most sourceRowLength bytes, the source's row bytes and the
// buffer's row bytes. Nothing for a null side or a row bytes below 1.
void CopyFrameRowsBottomUp(const uint8_t* source, int sourceRowBytes, int sourceRowLength, int sourceRows,
                           uint8_t* destination, int destinationRowBytes, int destinationRows);
