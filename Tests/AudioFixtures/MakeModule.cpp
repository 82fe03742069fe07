// Writes a small four-channel tracker module: one looped 32-step sine
// sample, played once at C-3 on the first row, and a pattern break on row 16,
// so the song lasts 16 rows of 6 ticks at 125 BPM (1.92 seconds). With
// "long", the song plays its one whole pattern 128 times without the break:
// 8,192 rows, 983 seconds from about two kilobytes.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const bool longSong = argc == 3 && std::strcmp(argv[2], "long") == 0;
    if (argc != 2 && !longSong)
    {
        std::fprintf(stderr, "usage: MakeModule output.mod [long]\n");
        return 2;
    }
    std::vector<uint8_t> file;
    auto put = [&](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        file.insert(file.end(), p, p + size);
    };
    auto put16 = [&](unsigned v) {
        file.push_back(uint8_t(v >> 8));
        file.push_back(uint8_t(v));
    };
    char name[20] = "audio fixture";
    put(name, sizeof(name));
    const unsigned sampleLength = 32;
    for (int i = 0; i < 31; ++i)
    {
        char sampleName[22] = {};
        if (i == 0)
            std::strcpy(sampleName, "sine");
        put(sampleName, sizeof(sampleName));
        put16(i == 0 ? sampleLength / 2 : 0); // length in words
        file.push_back(0);                     // finetune
        file.push_back(i == 0 ? 64 : 0);       // volume
        put16(0);                              // loop start
        put16(i == 0 ? sampleLength / 2 : 1);  // loop length in words
    }
    file.push_back(longSong ? 128 : 1); // song length
    file.push_back(127); // restart
    uint8_t order[128] = {};
    put(order, sizeof(order));
    put("M.K.", 4);
    uint8_t pattern[64][4][4] = {};
    const unsigned period = 214; // C-3
    pattern[0][0][0] = uint8_t((1 & 0xF0) | (period >> 8));
    pattern[0][0][1] = uint8_t(period & 0xFF);
    pattern[0][0][2] = uint8_t((1 & 0x0F) << 4);
    // Pattern break (D00) on row 16: the song ends there.
    if (!longSong)
        pattern[15][1][2] = 0x0D;
    put(pattern, sizeof(pattern));
    for (unsigned i = 0; i < sampleLength; ++i)
        file.push_back(uint8_t(int8_t(std::lround(100.0 * std::sin(2.0 * M_PI * i / sampleLength)))));
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size())
    {
        std::fprintf(stderr, "MakeModule: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(out);
    return 0;
}
