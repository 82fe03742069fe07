// Fuzzes the camera frame copy: a frame of a size and row stride the input
// chooses (its pixels the input's bytes) into a buffer of a size the input
// chooses. Every copy stays inside the frame and the buffer (the address
// sanitizer sees both exactly sized) and leaves the buffer's rows beyond the
// copy untouched.

#include "Runtime/Audio/VideoFrameCopy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const int frameWidth = data[0] % 64;
    const int frameRows = data[1] % 64;
    const int frameRowBytes = frameWidth * 4 + data[2] % 16 - 4;
    const int bufferRowWidth = data[3] % 66;
    const int bufferRows = data[4] % 66;
    data += 8;
    size -= 8;
    if (frameRowBytes <= 0)
        return 0;
    std::vector<uint8_t> frame(size_t(frameRowBytes) * size_t(frameRows));
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = size > 0 ? data[i % size] : uint8_t(i);
    std::vector<uint8_t> buffer(size_t(bufferRowWidth) * 4u * size_t(bufferRows), 0xA5);
    CopyFrameRowsBottomUp(frame.empty() ? nullptr : frame.data(), frameRowBytes, frameWidth * 4, frameRows,
                          buffer.empty() ? nullptr : buffer.data(), bufferRowWidth * 4, bufferRows);
    // Rows past the frame's stay as they were.
    for (int row = frameRows; row < bufferRows; ++row)
        for (int b = 0; b < bufferRowWidth * 4; ++b)
            if (buffer[size_t(row) * size_t(bufferRowWidth) * 4u + size_t(b)] != 0xA5)
                abort();
    return 0;
}
