/*
 * Copies an image between two buffers with the row order reversed, limiting each row and the row
 * count to what both sides hold.
 */
#include "Runtime/Audio/VideoFrameCopy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

void CopyFrameRowsBottomUp(const uint8_t* source, int sourceRowBytes, int sourceRowLength, int sourceRows,
                           uint8_t* destination, int destinationRowBytes, int destinationRows)
{
    if (source == nullptr || destination == nullptr || sourceRowBytes <= 0 || destinationRowBytes <= 0)
        return;
    const int rows = std::min(sourceRows, destinationRows);
    const size_t length = size_t(std::clamp(std::min(sourceRowLength, destinationRowBytes), 0, sourceRowBytes));
    // With 480 source rows and 100 destination rows, row 0 takes source row 479 and row 99 takes
    // 380.
    for (int row = 0; row < rows; ++row)
        memcpy(destination + size_t(row) * size_t(destinationRowBytes),
               source + size_t(sourceRows - 1 - row) * size_t(sourceRowBytes), length);
}
