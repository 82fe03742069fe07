#pragma once

// A Motion-JPEG AVI file: one video stream of JPEG frames of one size at a
// fixed frame rate, with the index players use to seek. The header's counts
// are written when the file is finished.

#include <cstdint>
#include <cstdio>
#include <vector>

struct AviWriter
{
    // Takes the open file (written from its start); false when the header
    // cannot be written.
    bool Open(FILE* file, int width, int height, int framesPerSecond);
    // One JPEG frame; false on a write error.
    bool AddFrame(const uint8_t* jpeg, size_t size);
    // Writes the index and the counts and closes the file.
    bool Finish();

    int width = 0;
    int height = 0;
    uint64_t bytes = 0;
    uint32_t frames = 0;

private:
    bool WriteHeader();

    FILE* m_File = nullptr;
    int m_Rate = 30;
    uint32_t m_MaxFrameSize = 0;
    // Offset and size of every frame, from the "movi" tag.
    std::vector<uint32_t> m_Index;
    long m_MoviStart = 0;
};

// Encodes RGB rows, top row first, as a baseline JPEG; false on failure.
bool EncodeJPEG(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out);
