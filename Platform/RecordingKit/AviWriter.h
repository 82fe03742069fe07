#pragma once

// An AVI file of two streams, as desktop players take it: Motion-JPEG video
// of one size at a fixed frame rate and the sound as 16-bit PCM, interleaved
// in the order they are added, with the index players use to seek. The
// header's counts are written when the file is finished.

#include <cstdint>
#include <cstdio>
#include <vector>

struct AviWriter
{
    // Takes the open file (written from its start); false when the header
    // cannot be written. The frame size may be set (width, height) until
    // the first frame.
    bool Open(FILE* file, int framesPerSecond, int audioChannels, int audioRate);
    // One JPEG frame; false on a write error.
    bool AddFrame(const uint8_t* jpeg, size_t size);
    // The last frame again, for a frame time that got no picture of its own;
    // false when there is none yet or on a write error.
    bool RepeatFrame();
    // Interleaved samples of the sound, `frames` of them per channel.
    bool AddAudio(const int16_t* samples, size_t frames);
    // Writes the index and the counts and closes the file.
    bool Finish();

    int width = 0;
    int height = 0;
    // Bytes of the chunks so far.
    uint64_t bytes = 0;
    uint32_t frames = 0;
    uint64_t audioFrames = 0;
    int audioChannels = 2;
    int audioRate = 44100;

private:
    struct IndexEntry
    {
        bool audio;
        uint32_t offset;
        uint32_t size;
    };

    bool WriteHeader();
    bool AddChunk(const char* tag, const uint8_t* data, size_t size, bool audio);

    FILE* m_File = nullptr;
    int m_Rate = 30;
    uint32_t m_MaxFrameSize = 0;
    uint32_t m_MaxAudioSize = 0;
    std::vector<IndexEntry> m_Index;
    std::vector<uint8_t> m_LastFrame;
    long m_MoviStart = 0;
};
