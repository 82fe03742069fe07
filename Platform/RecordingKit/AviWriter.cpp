/*
 * Builds an AVI file in one forward pass plus a rewrite of its header. Open writes a provisional
 * header with zero counts, and AddChunk then appends video and sound chunks behind it, noting each
 * one for the index. Finish puts the index after the last chunk and writes the header again with
 * the final counts. The rewrite works in place because the header has the same length whatever the
 * counts are. WriteHeader also sets the position from which chunks are placed, so Open has to come
 * before any added frame or sound.
 */
#include "Platform/RecordingKit/AviWriter.h"

#include <cstring>

namespace
{
// Shifting the bytes out one by one gives little-endian fields whatever the host's byte order.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Copies exactly four characters, so the tag must have at least that many; its terminator is left
// out.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// The header list: "hdrl", the main header (8 + 56), the video stream's list
// (12 + 8 + 56 + 8 + 40) and the sound's (12 + 8 + 56 + 8 + 18).
const uint32_t kVideoListSize = 4 + 64 + 48;
const uint32_t kAudioListSize = 4 + 64 + 26;
// Comes to 4 + 64 + 124 + 102 = 294. A field added to or removed from WriteHeader has to be
// matched in these sums, or readers land in the wrong place.
const uint32_t kHeaderListSize = 4 + 64 + (8 + kVideoListSize) + (8 + kAudioListSize);
// Marks index entries as decodable on their own, which holds for JPEG pictures and PCM sound.
const uint32_t kKeyFrame = 0x10;
const uint32_t kHasIndex = 0x10;
const uint32_t kIsInterleaved = 0x100;
} // namespace

bool AviWriter::Open(FILE* file, int framesPerSecond, int channels, int rate)
{
    m_File = file;
    m_Rate = framesPerSecond > 0 ? framesPerSecond : 30;
    audioChannels = channels > 0 ? channels : 2;
    audioRate = rate > 0 ? rate : 44100;
    frames = 0;
    audioFrames = 0;
    bytes = 0;
    m_Index.clear();
    m_LastFrame.clear();
    // The flush makes a failed write show here instead of staying in the stream's buffer. The file
    // is held even when this fails, so Finish is still needed to close it.
    return WriteHeader() && std::fflush(m_File) == 0;
}

// RIFF "AVI ", the header list, and the start of the "movi" list; the sizes
// and counts are those known so far.
bool AviWriter::WriteHeader()
{
    // The "movi" tag counts towards its list's size, hence the 4.
    const uint32_t moviSize = 4 + uint32_t(bytes);
    const uint32_t indexSize = uint32_t(m_Index.size() * 16);
    const uint32_t blockAlign = uint32_t(audioChannels) * 2;
    const uint32_t audioBytesPerSecond = uint32_t(audioRate) * blockAlign;
    std::vector<uint8_t> h;
    PutTag(h, "RIFF");
    Put32(h, 4 + (8 + kHeaderListSize) + (8 + moviSize) + (m_Index.empty() ? 0 : 8 + indexSize));
    PutTag(h, "AVI ");
    PutTag(h, "LIST");
    Put32(h, kHeaderListSize);
    PutTag(h, "hdrl");
    PutTag(h, "avih");
    Put32(h, 56);
    // Whole microseconds per frame, so 30 a second gives 33333; the stream header below holds the
    // exact rate as 30 over 1.
    Put32(h, uint32_t(1000000 / m_Rate));
    Put32(h, m_MaxFrameSize * uint32_t(m_Rate) + audioBytesPerSecond);
    Put32(h, 0);
    Put32(h, kHasIndex | kIsInterleaved);
    Put32(h, frames);
    Put32(h, 0);
    Put32(h, 2);
    Put32(h, m_MaxFrameSize > m_MaxAudioSize ? m_MaxFrameSize : m_MaxAudioSize);
    Put32(h, uint32_t(width));
    Put32(h, uint32_t(height));
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);

    PutTag(h, "LIST");
    Put32(h, kVideoListSize);
    PutTag(h, "strl");
    PutTag(h, "strh");
    Put32(h, 56);
    PutTag(h, "vids");
    PutTag(h, "MJPG");
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, 0);
    Put32(h, 1);
    Put32(h, uint32_t(m_Rate));
    Put32(h, 0);
    Put32(h, frames);
    Put32(h, m_MaxFrameSize);
    Put32(h, 0xffffffffu);
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, uint16_t(width));
    Put16(h, uint16_t(height));
    PutTag(h, "strf");
    Put32(h, 40);
    Put32(h, 40);
    Put32(h, uint32_t(width));
    Put32(h, uint32_t(height));
    Put16(h, 1);
    Put16(h, 24);
    PutTag(h, "MJPG");
    Put32(h, uint32_t(width * height * 3));
    for (int i = 0; i < 4; ++i)
        Put32(h, 0);

    // The sound counts in sample frames: scale / rate = the block's bytes
    // over the bytes of a second.
    PutTag(h, "LIST");
    Put32(h, kAudioListSize);
    PutTag(h, "strl");
    PutTag(h, "strh");
    Put32(h, 56);
    PutTag(h, "auds");
    Put32(h, 0);
    Put32(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, 0);
    // With 44100 Hz stereo this is 4 under 176400, which divides to 44100 sample frames a second.
    Put32(h, blockAlign);
    Put32(h, audioBytesPerSecond);
    Put32(h, 0);
    Put32(h, uint32_t(audioFrames));
    Put32(h, m_MaxAudioSize);
    Put32(h, 0xffffffffu);
    Put32(h, blockAlign);
    for (int i = 0; i < 4; ++i)
        Put16(h, 0);
    PutTag(h, "strf");
    Put32(h, 18);
    Put16(h, 1); // PCM
    Put16(h, uint16_t(audioChannels));
    Put32(h, uint32_t(audioRate));
    Put32(h, audioBytesPerSecond);
    Put16(h, uint16_t(blockAlign));
    Put16(h, 16);
    Put16(h, 0);

    PutTag(h, "LIST");
    Put32(h, moviSize);
    PutTag(h, "movi");
    // Position of the "movi" tag: 322 with the present header, so the first chunk goes to 326.
    m_MoviStart = long(h.size()) - 4;
    if (std::fseek(m_File, 0, SEEK_SET) != 0)
        return false;
    return std::fwrite(h.data(), 1, h.size(), m_File) == h.size();
}

bool AviWriter::AddChunk(const char* tag, const uint8_t* data, size_t size, bool audio)
{
    if (m_File == nullptr || size > 0x7fffffffu)
        return false;
    uint8_t head[8];
    std::memcpy(head, tag, 4);
    for (int i = 0; i < 4; ++i)
        head[4 + i] = uint8_t(uint32_t(size) >> (8 * i));
    const uint8_t pad = 0;
    // An odd-sized chunk gets a zero byte that its size field leaves out, keeping the next chunk
    // on an even offset.
    if (std::fseek(m_File, m_MoviStart + 4 + long(bytes), SEEK_SET) != 0 || std::fwrite(head, 1, 8, m_File) != 8 ||
        std::fwrite(data, 1, size, m_File) != size || (size % 2 != 0 && std::fwrite(&pad, 1, 1, m_File) != 1))
        return false;
    // Offsets count from the "movi" tag: the first chunk is at 4, and after 5 bytes of data (8 + 5
    // + 1) the next is at 18.
    m_Index.push_back({audio, uint32_t(4 + bytes), uint32_t(size)});
    // Advanced only after a complete write, so a chunk that failed halfway is overwritten by the
    // next one.
    bytes += 8 + size + size % 2;
    return true;
}

bool AviWriter::AddFrame(const uint8_t* jpeg, size_t size)
{
    if (!AddChunk("00dc", jpeg, size, false))
        return false;
    // Kept as a copy, since the caller's buffer need not outlive the call and RepeatFrame writes
    // these bytes again in full.
    m_LastFrame.assign(jpeg, jpeg + size);
    ++frames;
    if (size > m_MaxFrameSize)
        m_MaxFrameSize = uint32_t(size);
    return true;
}

bool AviWriter::RepeatFrame()
{
    if (m_LastFrame.empty() || !AddChunk("00dc", m_LastFrame.data(), m_LastFrame.size(), false))
        return false;
    ++frames;
    return true;
}

bool AviWriter::AddAudio(const int16_t* samples, size_t count)
{
    if (count == 0)
        return true;
    // The count is per channel: 1024 stereo sample frames make 4096 bytes.
    const size_t size = count * size_t(audioChannels) * sizeof(int16_t);
    if (!AddChunk("01wb", reinterpret_cast<const uint8_t*>(samples), size, true))
        return false;
    audioFrames += count;
    if (size > m_MaxAudioSize)
        m_MaxAudioSize = uint32_t(size);
    return true;
}

bool AviWriter::Finish()
{
    if (m_File == nullptr)
        return false;
    std::vector<uint8_t> index;
    PutTag(index, "idx1");
    Put32(index, uint32_t(m_Index.size() * 16));
    for (const IndexEntry& entry : m_Index)
    {
        PutTag(index, entry.audio ? "01wb" : "00dc");
        Put32(index, kKeyFrame);
        Put32(index, entry.offset);
        Put32(index, entry.size);
    }
    bool ok = std::fseek(m_File, m_MoviStart + 4 + long(bytes), SEEK_SET) == 0 &&
              std::fwrite(index.data(), 1, index.size(), m_File) == index.size();
    // Called before testing the earlier result, here and below, so that an error does not keep the
    // file from being closed.
    ok = WriteHeader() && ok;
    ok = std::fflush(m_File) == 0 && ok;
    ok = std::fclose(m_File) == 0 && ok;
    // Later chunks and a second Finish are refused once this is null.
    m_File = nullptr;
    return ok;
}
