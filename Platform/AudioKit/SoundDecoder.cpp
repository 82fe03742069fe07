/*
 * Turns encoded or generated sound into frames of PCM samples. OpenByteSource hides memory, a disk
 * file or the caller's file callbacks behind one Read/Seek/Tell interface, and OpenDecoder then
 * tries libsndfile and libopenmpt over that source. The decoder that results owns the source and
 * destroys it with itself. OpenUserDecoder has no byte layer and pulls samples straight from the
 * caller's pcmRead callback. ReadFloat does the decoding, and Decoder::ReadFormat converts its
 * output for decoders with no direct path to integer formats. Sources and decoders remember the
 * memory type they were allocated with, which DestroySource and DestroyDecoder need to free them.
 */
#include "Platform/AudioKit/SoundDecoder.h"

#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/SndfileLibrary.h"
#include "Platform/AudioKit/TrackerLibrary.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace AudioKit
{
namespace
{
// Trackers are read whole; a bound keeps a bad size from taking the machine.
const int64_t kMaxTrackerBytes = 64 * 1024 * 1024;
// What a module decoded whole may expand to: a few kilobytes of patterns can
// play for hours, and rendering them all at load takes seconds per hundred
// megabytes. The bound grows with the module's size (real songs expand to a
// few thousand times their bytes); a longer one can still be streamed.
const int64_t kTrackerExpansion = 8192;
// Floor of the bound, so that tiny modules are not refused for their size alone. It decides for
// modules under 2048 bytes (2048 * 8192 is exactly 16 MB); at 48000 Hz it allows about 87 seconds
// of 16-bit stereo.
const int64_t kMinTrackerSampleBytes = 16 * 1024 * 1024;
// How long a read waits for bytes that have not arrived before it gives up
// for this fill.
const int kStarvedWaitMilliseconds = 20;

// Reads from the caller's buffer without copying or freeing it, so that buffer must outlive the
// source and any decoder built on it.
class MemorySource : public ByteSource
{
public:
    MemorySource(const void* data, int64_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}
    int64_t Size() const override { return m_Size; }
    int64_t Read(void* buffer, int64_t count) override
    {
        // Limits the read to the bytes left; at the end, or for a negative count, this gives 0 and
        // nothing is copied.
        int64_t n = std::max<int64_t>(0, std::min(count, m_Size - m_Position));
        if (n > 0)
            std::memcpy(buffer, m_Data + m_Position, size_t(n));
        m_Position += n;
        return n;
    }
    bool Seek(int64_t position) override
    {
        // Position m_Size itself is allowed: it is the end, where the next read returns 0.
        if (position < 0 || position > m_Size)
            return false;
        m_Position = position;
        return true;
    }
    int64_t Tell() const override { return m_Position; }

private:
    const uint8_t* m_Data;
    int64_t m_Size;
    int64_t m_Position = 0;
};

// A range of a file on disk (a whole file, or the part a resource file keeps
// for one sound).
class FileSource : public ByteSource
{
public:
    FileSource(FILE* file, int64_t offset, int64_t size) : m_File(file), m_Offset(offset), m_Size(size) {}
    // The source takes over the open FILE and closes it here; the code that opened it must not
    // close it again.
    ~FileSource() override { std::fclose(m_File); }
    int64_t Size() const override { return m_Size; }
    int64_t Read(void* buffer, int64_t count) override
    {
        int64_t n = std::max<int64_t>(0, std::min(count, m_Size - m_Position));
        if (n == 0)
            return 0;
        // Positions here count from the start of the range, so the range's offset is added for the
        // file. With an offset of 200 and a position of 50, the read starts at byte 250.
        if (fseeko(m_File, off_t(m_Offset + m_Position), SEEK_SET) != 0)
            return 0;
        size_t got = std::fread(buffer, 1, size_t(n), m_File);
        // Moves by what really arrived, so Tell stays right after a short read.
        m_Position += int64_t(got);
        return int64_t(got);
    }
    bool Seek(int64_t position) override
    {
        // Only records the position; the file itself is moved at the next Read.
        if (position < 0 || position > m_Size)
            return false;
        m_Position = position;
        return true;
    }
    int64_t Tell() const override { return m_Position; }

private:
    FILE* m_File;
    int64_t m_Offset;
    int64_t m_Size;
    int64_t m_Position = 0;
};

// The caller's four file callbacks. A read that answers "not ready" waits a
// little for the bytes, then reports the shortfall as starvation, not as the
// end.
class CallbackSource : public ByteSource
{
public:
    CallbackSource(const CreateSoundInfo& info, void* handle, void* userData, int64_t size)
        : m_Info(info), m_Handle(handle), m_UserData(userData), m_Size(size)
    {
    }
    // The handle came from the caller's fileOpen; it is handed back here if a close callback was
    // given.
    ~CallbackSource() override
    {
        if (m_Info.fileClose != nullptr)
            m_Info.fileClose(m_Handle, m_UserData);
    }
    int64_t Size() const override { return m_Size; }
    int64_t Read(void* buffer, int64_t count) override
    {
        // The flag describes the latest read only, so an earlier shortage must not carry over into
        // this one.
        m_Starved = false;
        uint8_t* out = static_cast<uint8_t*>(buffer);
        // Bytes held back by an earlier starved read come first, since they precede anything the
        // callback will deliver next.
        int64_t total = std::min<int64_t>(count, int64_t(m_Pending.size()));
        if (total > 0)
        {
            std::memcpy(out, m_Pending.data(), size_t(total));
            m_Pending.erase(m_Pending.begin(), m_Pending.begin() + total);
        }
        // Counts the one-millisecond sleeps of the whole call. It is not reset when bytes arrive,
        // so a slow trickle cannot stretch the waiting without limit.
        int waited = 0;
        while (total < count)
        {
            // Asks for at most 1 MB at a time, which also keeps the 64-bit remainder within the
            // callback's unsigned count.
            unsigned want = unsigned(std::min<int64_t>(count - total, 1 << 20));
            unsigned got = 0;
            Result result = m_Info.fileRead(m_Handle, out + total, want, &got, m_UserData);
            // A callback that reports more than was asked for must not push total past the end of
            // the buffer.
            got = std::min(got, want);
            total += got;
            m_Position += got;
            if (result == kResultOK)
                continue;
            // "Not ready" is waited out only when it brought no bytes at all.
            if (result == kResultNotReady && got == 0)
            {
                if (waited >= kStarvedWaitMilliseconds)
                {
                    m_Starved = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++waited;
                continue;
            }
            // A download answers "end of file" for a short read while more is
            // still to come: ask again, and the next answer tells.
            if (result == kResultEndOfFile && got > 0 && m_Position < m_Size)
                continue;
            // The end, or a failure: what was read is all there is.
            break;
        }
        if (m_Starved && readAlignment > 1)
        {
            // Part of a unit arrived: it waits for the rest of its unit.
            const int64_t whole = total - total % readAlignment;
            // The wait loop runs only after all held bytes were used, so m_Pending is empty here
            // and gets just the tail. For 24-bit stereo the unit is 6 bytes: if 20 arrived, 18 are
            // returned and 2 are kept for the next read.
            m_Pending.insert(m_Pending.begin(), out + whole, out + total);
            total = whole;
        }
        return total;
    }
    bool Seek(int64_t position) override
    {
        // The seek callback takes an unsigned position, so anything beyond 32 bits is refused
        // rather than cut down.
        if (position < 0 || position > 0xFFFFFFFFll)
            return false;
        // Without a seek callback, only a seek to the current position can succeed. OpenDecoder
        // meets this when it rewinds between two attempts.
        if (m_Info.fileSeek == nullptr)
            return position == Tell();
        if (m_Info.fileSeek(m_Handle, unsigned(position), m_UserData) != kResultOK)
            return false;
        m_Position = position;
        // Held bytes belong to the old position; kept, they would be put in front of the data at
        // the new one.
        m_Pending.clear();
        return true;
    }
    // Held bytes were taken from the callback but not yet given to the reader, so they do not
    // count as read.
    int64_t Tell() const override { return m_Position - int64_t(m_Pending.size()); }

private:
    CreateSoundInfo m_Info;
    void* m_Handle;
    void* m_UserData;
    int64_t m_Size;
    // Bytes taken from the callback so far, including those still in m_Pending.
    int64_t m_Position = 0;
    // The start of a unit whose remaining bytes had not arrived; filled only by a starved read
    // with readAlignment above 1.
    std::vector<uint8_t, KitAllocator<uint8_t>> m_Pending;
};

// Expects little-endian UTF-16 ended by a zero unit. Units are put together from single bytes, so
// the text needs no alignment. A high surrogate with no low one after it ends the conversion, and
// what came before is returned.
std::string Utf16ToUtf8(const char* bytes)
{
    std::string out;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    for (;; p += 2)
    {
        uint32_t c = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        if (c == 0)
            break;
        if (c >= 0xD800 && c < 0xDC00)
        {
            uint32_t low = uint32_t(p[2]) | (uint32_t(p[3]) << 8);
            if (low < 0xDC00 || low >= 0xE000)
                break;
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half; the loop's own step then passes the high one.
            p += 2;
        }
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            // Two-byte form: U+00E9 becomes C3 A9, from its top bits (3) and its low six bits
            // (0x29).
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// libsndfile over a byte source.
sf_count_t VioLength(void* user) { return static_cast<ByteSource*>(user)->Size(); }
// Targets outside the data are clamped to its ends, and the position really reached is returned.
// If the source refuses the seek, libsndfile sees the old position instead of the one it asked
// for.
sf_count_t VioSeek(sf_count_t offset, int whence, void* user)
{
    ByteSource* source = static_cast<ByteSource*>(user);
    int64_t base = whence == SEEK_CUR ? source->Tell() : whence == SEEK_END ? source->Size() : 0;
    int64_t target = std::clamp<int64_t>(base + offset, 0, source->Size());
    source->Seek(target);
    return source->Tell();
}
sf_count_t VioRead(void* buffer, sf_count_t count, void* user)
{
    return static_cast<ByteSource*>(user)->Read(buffer, count);
}
// Files are opened with SFM_READ only; this fills the write slot of the callback table.
sf_count_t VioWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t VioTell(void* user) { return static_cast<ByteSource*>(user)->Tell(); }

// Looks at the container bits only; the encoding inside is judged by SampleFormatOfSndfile.
int TypeOfSndfileFormat(int format)
{
    switch (format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        return kSoundTypeWAV;
    case SF_FORMAT_AIFF:
        return kSoundTypeAIFF;
    case SF_FORMAT_FLAC:
        return kSoundTypeFLAC;
    case SF_FORMAT_OGG:
        return kSoundTypeOggVorbis;
    case SF_FORMAT_MPEG:
        return kSoundTypeMPEG;
    case SF_FORMAT_RAW:
        return kSoundTypeRaw;
    default:
        return kSoundTypeUnknown;
    }
}

// What a sample of this file decodes into: its own PCM width, or 16 bits for
// compressed encodings.
// Bytes of one sample of an uncompressed subtype; 0 for the others.
int SampleBytesOfSndfile(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    // This is the width in the file, not after decoding: u-law and A-law take one byte here,
    // though SampleFormatOfSndfile reports them as 16-bit.
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        // Encodings without a fixed sample size give 0, and Open then leaves the source's
        // readAlignment alone.
        return 0;
    }
}

// Doubles are reported as 32-bit float. Whatever is not listed, such as u-law, ADPCM or Vorbis,
// falls to 16 bits.
int SampleFormatOfSndfile(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return kFormatPCM8;
    case SF_FORMAT_PCM_24:
        return kFormatPCM24;
    case SF_FORMAT_PCM_32:
        return kFormatPCM32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return kFormatPCMFloat;
    default:
        return kFormatPCM16;
    }
}

// Gives headerless data its encoding. 8-bit raw data is taken as signed, and a format not listed
// as 16-bit.
int SndfileSubtypeOf(int format)
{
    switch (format)
    {
    case kFormatPCM8:
        return SF_FORMAT_PCM_S8;
    case kFormatPCM24:
        return SF_FORMAT_PCM_24;
    case kFormatPCM32:
        return SF_FORMAT_PCM_32;
    case kFormatPCMFloat:
        return SF_FORMAT_FLOAT;
    default:
        return SF_FORMAT_PCM_16;
    }
}

uint32_t LE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// libsndfile plays what a cut file still has; a sample that is decoded whole
// must be whole. A WAV data chunk must fit in the file, and an Ogg stream
// must end with its end-of-stream page.
bool ContainerIsWhole(ByteSource* source)
{
    const int64_t size = source->Size();
    uint8_t head[12];
    // Too short to judge, so it passes here and libsndfile decides whether it can be opened.
    if (!source->Seek(0) || source->Read(head, 12) != 12)
    {
        source->Seek(0);
        return true;
    }
    // Containers other than RIFF/WAVE and Ogg are not checked and count as whole.
    bool whole = true;
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    {
        // Chunks start after the 12-byte RIFF header.
        int64_t position = 12;
        // Stays false unless a data chunk is found, so a file cut before its data chunk is refused
        // too. The limit of 256 chunks keeps a file of endless small ones from holding up the
        // load.
        whole = false;
        for (int chunks = 0; chunks < 256 && position + 8 <= size; ++chunks)
        {
            uint8_t chunk[8];
            if (!source->Seek(position) || source->Read(chunk, 8) != 8)
                break;
            // Widened to 64 bits, so that a size near 4 GB cannot overflow the sums below.
            int64_t chunkSize = LE32(chunk + 4);
            if (std::memcmp(chunk, "data", 4) == 0)
            {
                // A data chunk at 36 with 1000 bytes needs a file of at least 36 + 8 + 1000 = 1044
                // bytes.
                whole = position + 8 + chunkSize <= size;
                break;
            }
            // Chunks are padded to an even length, and the pad byte is not in the size: a 17-byte
            // chunk at 12 is followed by one at 12 + 8 + 17 + 1 = 38.
            position += 8 + chunkSize + (chunkSize & 1);
        }
    }
    else if (std::memcmp(head, "OggS", 4) == 0)
    {
        // An Ogg page is at most 65307 bytes long, so the last 64 KB hold the start of a complete
        // last page.
        const int64_t tail = std::min<int64_t>(size, 65536);
        std::vector<uint8_t, KitAllocator<uint8_t>> bytes;
        bytes.resize(size_t(tail));
        whole = false;
        // Searches backwards for the last page. A page header takes at least 27 bytes, so the
        // search starts where one still fits; a shorter file never enters the loop and counts as
        // cut.
        if (source->Seek(size - tail) && source->Read(bytes.data(), tail) == tail)
            for (int64_t i = tail - 27; i >= 0; --i)
                if (std::memcmp(bytes.data() + i, "OggS", 4) == 0)
                {
                    // Byte 5 of the page header holds its flags; 0x04 marks the end of the stream.
                    whole = (bytes[size_t(i) + 5] & 0x04) != 0;
                    break;
                }
    }
    // The check moved the source, and the decoder must start from the first byte.
    source->Seek(0);
    return whole;
}

// Decodes through libsndfile, which reads the source by way of the Vio callbacks. Open takes the
// source over only when it succeeds; when it returns null, the source still belongs to the caller.
class SndfileDecoder : public Decoder
{
public:
    static SndfileDecoder* Open(ByteSource* source, bool raw, const CreateSoundInfo* info, bool mustBeWhole,
                                unsigned memoryType)
    {
        // Raw data has no header that could tell how long it should be, so it is not checked.
        if (mustBeWhole && !raw && !ContainerIsWhole(source))
            return nullptr;
        SF_INFO sfInfo = {};
        if (raw)
        {
            // Raw data does not describe itself: channels, rate and format must come from the
            // caller, and libsndfile needs them filled in before the open.
            if (info == nullptr || info->channels <= 0 || info->channels > 16 || info->defaultFrequency <= 0)
                return nullptr;
            sfInfo.format = SF_FORMAT_RAW | SndfileSubtypeOf(info->format);
            sfInfo.channels = info->channels;
            sfInfo.samplerate = info->defaultFrequency;
        }
        const SndfileLibrary& library = Sndfile();
        if (!library.loaded)
            return nullptr;
        // One table serves all decoders; each call is told its own source through the user
        // pointer.
        static SF_VIRTUAL_IO io = {VioLength, VioSeek, VioRead, VioWrite, VioTell};
        SNDFILE* file = library.open_virtual(&io, SFM_READ, &sfInfo, source);
        if (file == nullptr)
            return nullptr;
        // The limit of 16 channels keeps the fixed scratch buffers of the ReadFormat methods big
        // enough for many whole frames.
        if (sfInfo.channels <= 0 || sfInfo.channels > 16 || sfInfo.samplerate <= 0 || sfInfo.frames < 0)
        {
            library.close(file);
            return nullptr;
        }
        // Sample data that arrives in parts is read a whole frame at a time.
        const int width = SampleBytesOfSndfile(sfInfo.format);
        // For 16-bit stereo this is 4 bytes. A CallbackSource that starves then returns whole
        // frames and keeps the rest, so channels do not slip out of step.
        if (width > 0)
            source->readAlignment = int64_t(width) * sfInfo.channels;
        // From here on the decoder owns both the file handle and the source.
        SndfileDecoder* decoder = KitNew<SndfileDecoder>(memoryType, file, source, sfInfo);
        decoder->m_MemoryType = memoryType;
        return decoder;
    }

    SndfileDecoder(SNDFILE* file, ByteSource* source, const SF_INFO& info) : m_File(file), m_Source(source)
    {
        m_Format.type = TypeOfSndfileFormat(info.format);
        m_Format.format = SampleFormatOfSndfile(info.format);
        m_Format.channels = info.channels;
        m_Format.rate = info.samplerate;
        m_Format.frames = info.frames;
        // Decoders clip rather than wrap values beyond full scale.
        Sndfile().command(m_File, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    ~SndfileDecoder() override
    {
        // The handle still refers to the source through the callback table, so it is closed before
        // the source is destroyed.
        Sndfile().close(m_File);
        DestroySource(m_Source);
    }

    int64_t ReadFloat(float* buffer, int64_t frames) override
    {
        sf_count_t n = Sndfile().readf_float(m_File, buffer, frames);
        // A negative count is an error; callers see it as no frames.
        return n < 0 ? 0 : n;
    }

    // Lets libsndfile convert to integers directly instead of going through float, which would
    // lose the low bits of 32-bit samples.
    int64_t ReadFormat(void* buffer, int64_t frames, int format) override
    {
        const int channels = m_Format.channels;
        switch (format)
        {
        case kFormatPCM16:
            return std::max<sf_count_t>(0, Sndfile().readf_short(m_File, static_cast<short*>(buffer), frames));
        case kFormatPCM32:
            return std::max<sf_count_t>(0, Sndfile().readf_int(m_File, static_cast<int*>(buffer), frames));
        case kFormatPCMFloat:
            return ReadFloat(static_cast<float*>(buffer), frames);
        case kFormatPCM8:
        case kFormatPCM24:
        {
            // Through 32-bit integers, keeping the top bits.
            int scratch[1024];
            int64_t done = 0;
            uint8_t* out = static_cast<uint8_t*>(buffer);
            // Only whole frames fit the scratch buffer: with 6 channels, 1024 / 6 = 170 frames, or
            // 1020 integers.
            const int64_t chunkFrames = std::max<int64_t>(1, 1024 / channels);
            while (done < frames)
            {
                sf_count_t n = Sndfile().readf_int(m_File, scratch, std::min(chunkFrames, frames - done));
                if (n <= 0)
                    break;
                for (int64_t i = 0; i < n * channels; ++i)
                {
                    int v = scratch[i];
                    // libsndfile scales samples to the full 32 bits, so the top byte is the signed
                    // 8-bit value: 0x12345678 gives 0x12.
                    if (format == kFormatPCM8)
                        *out++ = uint8_t(int8_t(v >> 24));
                    else
                    {
                        // Keeps the top 24 bits and writes them low byte first: 0x12345678 becomes
                        // 56 34 12.
                        int s = v >> 8;
                        *out++ = uint8_t(s);
                        *out++ = uint8_t(s >> 8);
                        *out++ = uint8_t(s >> 16);
                    }
                }
                done += n;
            }
            return done;
        }
        default:
            return Decoder::ReadFormat(buffer, frames, format);
        }
    }

    // libsndfile returns the new position, or -1 on failure, so only an exact landing counts as
    // success.
    bool SeekFrame(int64_t frame) override { return Sndfile().seek(m_File, frame, SEEK_SET) == frame; }
    bool Starved() const override { return m_Source->Starved(); }

private:
    SNDFILE* m_File;
    ByteSource* m_Source;
};

// Matches libopenmpt's short type names exactly. Module kinds not listed come back as unknown, and
// TrackerDecoder::Open refuses those.
int TypeOfTrackerName(const char* name)
{
    if (name == nullptr)
        return kSoundTypeUnknown;
    std::string type(name);
    if (type == "it" || type == "mptm")
        return kSoundTypeIT;
    if (type == "xm")
        return kSoundTypeXM;
    if (type == "s3m")
        return kSoundTypeS3M;
    if (type == "mod")
        return kSoundTypeMOD;
    return kSoundTypeUnknown;
}

// libopenmpt plays a module cut short as if the rest were silence; a
// 31-sample module whose patterns and samples do not all fit is refused.
bool ModuleIsWhole(const uint8_t* bytes, int64_t size)
{
    // The fixed part of a 31-sample module: 20 bytes of title, 31 headers of 30 bytes, 2 bytes,
    // 128 orders and a 4-byte tag, 1084 in all. Shorter data cannot be checked and is left to
    // libopenmpt.
    if (size < 1084)
        return true;
    const uint8_t* tag = bytes + 1080;
    int channels = 0;
    if (std::memcmp(tag, "M.K.", 4) == 0 || std::memcmp(tag, "M!K!", 4) == 0 || std::memcmp(tag, "FLT4", 4) == 0 ||
        std::memcmp(tag, "4CHN", 4) == 0)
        channels = 4;
    else if (std::memcmp(tag, "FLT8", 4) == 0 || std::memcmp(tag, "CD81", 4) == 0 || std::memcmp(tag, "OKTA", 4) == 0)
        channels = 8;
    else if (tag[0] >= '1' && tag[0] <= '9' && std::memcmp(tag + 1, "CHN", 3) == 0)
        channels = tag[0] - '0';
    else if (tag[0] >= '1' && tag[0] <= '9' && tag[1] >= '0' && tag[1] <= '9' && std::memcmp(tag + 2, "CH", 2) == 0)
        channels = (tag[0] - '0') * 10 + (tag[1] - '0');
    // No known tag means another kind of module, which this layout does not describe.
    if (channels == 0)
        return true;
    // The pattern count is not stored; it is the highest number in the order table at 952, plus
    // one.
    int patterns = 0;
    for (int i = 0; i < 128; ++i)
        patterns = std::max(patterns, int(bytes[952 + i]) + 1);
    // A pattern has 64 rows of 4 bytes per channel. With 4 channels that is 1024 bytes, so 10
    // patterns need 1084 + 10240 = 11324 bytes before the samples.
    int64_t expected = 1084 + int64_t(patterns) * 64 * channels * 4;
    for (int i = 0; i < 31; ++i)
    {
        // Bytes 22 and 23 of a sample header hold its length, high byte first, in 16-bit words: 10
        // 00 means 4096 words, or 8192 bytes.
        const uint8_t* header = bytes + 20 + i * 30;
        expected += (int64_t(header[22]) << 8 | header[23]) * 2;
    }
    // Extra bytes after the last sample do no harm; only missing ones count.
    return size >= expected;
}

// Trackers render at the mix rate in stereo, as 16-bit samples.
class TrackerDecoder : public Decoder
{
public:
    // Null when the data is no module, or (with tooLong set) when a module
    // to be decoded whole would expand past its bound.
    static TrackerDecoder* Open(ByteSource* source, int mixRate, bool whole, unsigned memoryType,
                                bool* tooLong)
    {
        *tooLong = false;
        // The size is checked before memory is taken for the whole module.
        int64_t size = source->Size();
        if (size <= 0 || size > kMaxTrackerBytes)
            return nullptr;
        const TrackerLibrary& tracker = Tracker();
        if (!tracker.loaded)
            return nullptr;
        uint8_t* bytes = static_cast<uint8_t*>(KitAlloc(size_t(size), memoryType));
        source->Seek(0);
        int64_t got = source->Read(bytes, size);
        openmpt_module* module = nullptr;
        // After a short read the rest of the buffer is not filled, so the module is not even
        // tried.
        if (got == size && ModuleIsWhole(bytes, size))
            module = tracker.module_create_from_memory2(bytes, size_t(size), tracker.log_func_silent, nullptr,
                                                        tracker.error_func_ignore, nullptr, nullptr, nullptr,
                                                        nullptr);
        // The module no longer needs the file's bytes once it is created, so they are freed
        // whether or not that worked.
        KitFree(bytes, memoryType);
        if (module == nullptr)
            return nullptr;
        const char* typeName = tracker.module_get_metadata(module, "type");
        int type = TypeOfTrackerName(typeName);
        // The string was allocated by libopenmpt and must go back to it; typeName is not valid
        // after this.
        tracker.free_string(typeName);
        double seconds = tracker.module_get_duration_seconds(module);
        // Written as a negated comparison so that a NaN duration is refused along with zero.
        // Modules longer than a day are refused as well.
        if (type == kSoundTypeUnknown || !(seconds > 0.0) || seconds > 24 * 3600.0)
        {
            tracker.module_destroy(module);
            return nullptr;
        }
        // Fixes the length in frames at the mix rate. 180 seconds at 48000 Hz make 8640000 frames,
        // or 34560000 bytes; decoded whole, that passes the bound below only if the module has at
        // least 4219 bytes.
        const int64_t frames = int64_t(std::llround(seconds * mixRate));
        // Stereo 16-bit frames.
        if (whole && frames * 4 > std::max(kMinTrackerSampleBytes, size * kTrackerExpansion))
        {
            tracker.module_destroy(module);
            *tooLong = true;
            return nullptr;
        }
        // The source has been read completely, but the decoder still takes it over so that its
        // owner is the same as for other decoders.
        TrackerDecoder* decoder = KitNew<TrackerDecoder>(memoryType, module, source, mixRate);
        decoder->m_MemoryType = memoryType;
        decoder->m_Format.type = type;
        decoder->m_Format.frames = frames;
        return decoder;
    }

    TrackerDecoder(openmpt_module* module, ByteSource* source, int mixRate) : m_Module(module), m_Source(source)
    {
        m_Format.format = kFormatPCM16;
        m_Format.channels = 2;
        m_Format.rate = mixRate;
    }
    ~TrackerDecoder() override
    {
        Tracker().module_destroy(m_Module);
        DestroySource(m_Source);
    }
    int64_t ReadFloat(float* buffer, int64_t frames) override
    {
        // Exactly the length measured at open, so lengths and loops agree.
        int64_t n = std::min(frames, m_Format.frames - m_Rendered);
        // Frames finished so far; libopenmpt may return fewer than asked, so the loop goes on
        // until n is reached or it gives none.
        int64_t done = 0;
        while (done < n)
        {
            size_t got = Tracker().module_read_interleaved_float_stereo(m_Module, m_Format.rate, size_t(n - done),
                                                                        buffer + done * 2);
            if (got == 0)
                break;
            done += int64_t(got);
        }
        // A song that ends early pads its measured length with silence.
        if (done < n)
            std::fill(buffer + done * 2, buffer + n * 2, 0.0f);
        // Counts the padded silence too, so reads end at exactly m_Format.frames and then return
        // 0.
        m_Rendered += n;
        return n;
    }
    bool SeekFrame(int64_t frame) override
    {
        if (frame < 0 || frame > m_Format.frames)
            return false;
        // libopenmpt takes seconds: frame 96000 at 48000 Hz is 2.0. m_Rendered must move along, as
        // ReadFloat works out the remaining length from it.
        Tracker().module_set_position_seconds(m_Module, double(frame) / m_Format.rate);
        m_Rendered = frame;
        return true;
    }

private:
    openmpt_module* m_Module;
    ByteSource* m_Source;
    int64_t m_Rendered = 0;
};

// Plays samples the caller produces on demand through pcmRead. It keeps its own copy of the
// creation info but only points to the Sound. OpenUserDecoder checks channels, rate and format
// first, so the divisions by frame and sample size here never meet zero.
class UserDecoder : public Decoder
{
public:
    UserDecoder(Sound* sound, const CreateSoundInfo& info, unsigned memoryType) : m_Sound(sound), m_Info(info)
    {
        m_MemoryType = memoryType;
        m_Format.type = kSoundTypeUser;
        m_Format.format = info.format;
        m_Format.channels = info.channels;
        m_Format.rate = info.defaultFrequency;
        int64_t frameBytes = int64_t(info.channels) * BytesPerSample(info.format);
        // A length of 0 means no known end, kept as -1. Otherwise it is in bytes: 176400 bytes of
        // 16-bit stereo are 44100 frames.
        m_Format.frames = info.length == 0 ? -1 : int64_t(info.length) / frameBytes;
    }
    int64_t ReadFloat(float* buffer, int64_t frames) override
    {
        // Only a sound of known length is cut at its end; one with -1 keeps asking the callback.
        if (m_Format.frames >= 0)
            frames = std::min(frames, m_Format.frames - m_Position);
        if (frames <= 0)
            return 0;
        const int bytesPerSample = BytesPerSample(m_Format.format);
        const int64_t samples = frames * m_Format.channels;
        uint8_t scratch[8192];
        // Rounds down to whole frames, so a callback never gets part of one: 16-bit with 6
        // channels gives 4096 / 6 = 682 frames, or 4092 samples.
        const int64_t chunkSamples = int64_t(sizeof(scratch)) / bytesPerSample / m_Format.channels * m_Format.channels;
        int64_t done = 0;
        while (done < samples)
        {
            int64_t n = std::min(chunkSamples, samples - done);
            // Whatever the callback leaves unwritten is then silence, as zero is the middle value
            // in all these formats, 8-bit being signed.
            std::memset(scratch, 0, size_t(n * bytesPerSample));
            Result result = m_Info.pcmRead(m_Sound, scratch, unsigned(n * bytesPerSample));
            if (result != kResultOK)
            {
                // No data this time (a queue that is not filled yet).
                m_Starved = true;
                // Chunks already converted are still returned; only the failed one is dropped.
                break;
            }
            ConvertToFloat(scratch, buffer + done, n, m_Format.format);
            done += n;
        }
        int64_t framesDone = done / m_Format.channels;
        m_Position += framesDone;
        return framesDone;
    }
    bool SeekFrame(int64_t frame) override
    {
        if (frame < 0 || (m_Format.frames >= 0 && frame > m_Format.frames))
            return false;
        // The callback is optional; without one, only the counter below moves. If it refuses,
        // m_Position keeps its old value.
        if (m_Info.pcmSetPosition != nullptr &&
            m_Info.pcmSetPosition(m_Sound, 0, unsigned(frame), kTimeUnitPCM) != kResultOK)
            return false;
        m_Position = frame;
        return true;
    }
    bool Starved() const override { return m_Starved; }

private:
    Sound* m_Sound;
    CreateSoundInfo m_Info;
    int64_t m_Position = 0;
    bool m_Starved = false;
};

bool IsTrackerType(int type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}
} // namespace

// Also serves as a validity check: 0 marks a format that is not plain PCM, and OpenUserDecoder
// refuses it.
int BytesPerSample(int format)
{
    switch (format)
    {
    case kFormatPCM8:
        return 1;
    case kFormatPCM16:
        return 2;
    case kFormatPCM24:
        return 3;
    case kFormatPCM32:
    case kFormatPCMFloat:
        return 4;
    default:
        return 0;
    }
}

void ConvertToFloat(const void* in, float* out, int64_t samples, int format)
{
    const uint8_t* p = static_cast<const uint8_t*>(in);
    for (int64_t i = 0; i < samples; ++i)
    {
        switch (format)
        {
        case kFormatPCM8:
            // 8-bit samples are signed here: -128 becomes -1.0 and 127 becomes about 0.992.
            out[i] = float(int8_t(p[i])) * (1.0f / 128.0f);
            break;
        case kFormatPCM16:
        {
            int16_t v;
            // Copied rather than read through a pointer, since the input may not be aligned for
            // the type.
            std::memcpy(&v, p + i * 2, 2);
            out[i] = float(v) * (1.0f / 32768.0f);
            break;
        }
        case kFormatPCM24:
        {
            const uint8_t* s = p + i * 3;
            // Puts the three bytes at the top of a 32-bit value, then shifts back down so the sign
            // is carried along: 00 00 80 becomes -8388608, which is -1.0.
            int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
            out[i] = float(v) * (1.0f / 8388608.0f);
            break;
        }
        case kFormatPCM32:
        {
            int32_t v;
            std::memcpy(&v, p + i * 4, 4);
            // Scaled as a double and rounded once at the end, because a float cannot hold all 32
            // bits.
            out[i] = float(double(v) * (1.0 / 2147483648.0));
            break;
        }
        case kFormatPCMFloat:
            std::memcpy(out + i, p + i * 4, 4);
            break;
        default:
            // An unknown format gives silence rather than leaving the output unset.
            out[i] = 0.0f;
        }
    }
}

void ConvertFromFloat(const float* in, void* out, int64_t samples, int format)
{
    uint8_t* p = static_cast<uint8_t*>(out);
    for (int64_t i = 0; i < samples; ++i)
    {
        // NaN and infinity become silence and the rest is held to full scale, so the rounding
        // below always gets a value in range.
        float x = std::isfinite(in[i]) ? std::clamp(in[i], -1.0f, 1.0f) : 0.0f;
        switch (format)
        {
        case kFormatPCM8:
            // The positive side has one step less than the negative: 1.0 * 128 rounds to 128 and
            // is clamped to 127, while -1.0 gives -128 exactly. The other integer formats do the
            // same.
            p[i] = uint8_t(int8_t(std::clamp(std::lround(x * 128.0f), -128l, 127l)));
            break;
        case kFormatPCM16:
        {
            int16_t v = int16_t(std::clamp(std::lround(x * 32768.0f), -32768l, 32767l));
            std::memcpy(p + i * 2, &v, 2);
            break;
        }
        case kFormatPCM24:
        {
            int32_t v = int32_t(std::clamp(std::lround(double(x) * 8388608.0), -8388608l, 8388607l));
            p[i * 3] = uint8_t(v);
            p[i * 3 + 1] = uint8_t(v >> 8);
            p[i * 3 + 2] = uint8_t(v >> 16);
            break;
        }
        case kFormatPCM32:
        {
            int32_t v = int32_t(std::clamp<long long>(std::llround(double(x) * 2147483648.0), -2147483648ll,
                                                      2147483647ll));
            std::memcpy(p + i * 4, &v, 4);
            break;
        }
        case kFormatPCMFloat:
            // Taken from the input and not from x, so float output keeps values beyond full scale.
            std::memcpy(p + i * 4, &in[i], 4);
            break;
        default:
            break;
        }
    }
}

// The general path: decodes into a float buffer and converts from there. TrackerDecoder and
// UserDecoder use it for every format, SndfileDecoder only for those it does not handle itself.
int64_t Decoder::ReadFormat(void* buffer, int64_t frames, int format)
{
    float scratch[2048];
    const int channels = m_Format.channels;
    // Whole frames that fit the buffer, 1024 for stereo.
    const int64_t chunkFrames = std::max<int64_t>(1, 2048 / channels);
    const int bytesPerSample = BytesPerSample(format);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < frames)
    {
        int64_t n = ReadFloat(scratch, std::min(chunkFrames, frames - done));
        // A short read is not the end: the loop asks again and stops only when no frames come.
        if (n <= 0)
            break;
        ConvertFromFloat(scratch, out + done * channels * bytesPerSample, n * channels, format);
        done += n;
    }
    return done;
}

// Declared ahead because OpenByteSource, just below, calls it before its definition.
ByteSource* OpenByteSourceOfType(const char* nameOrData, unsigned mode, const CreateSoundInfo* info,
                                 unsigned memoryType, Result* result);

// Accepts null. The memory type is read from the source itself, so it must be the one the source
// was allocated with; OpenByteSource sees to that.
void DestroySource(ByteSource* source)
{
    if (source != nullptr)
        KitDelete(source, source->memoryType);
}

void DestroyDecoder(Decoder* decoder)
{
    if (decoder != nullptr)
        KitDelete(decoder, decoder->MemoryType());
}

ByteSource* OpenByteSource(const char* nameOrData, unsigned mode, const CreateSoundInfo* info, unsigned memoryType,
                           Result* result)
{
    ByteSource* source = OpenByteSourceOfType(nameOrData, mode, info, memoryType, result);
    // Set in one place for all kinds of source; DestroySource depends on it.
    if (source != nullptr)
        source->memoryType = memoryType;
    return source;
}

ByteSource* OpenByteSourceOfType(const char* nameOrData, unsigned mode, const CreateSoundInfo* info,
                                 unsigned memoryType, Result* result)
{
    *result = kResultOK;
    if (nameOrData == nullptr)
    {
        *result = kResultInvalidParameter;
        return nullptr;
    }
    // Handled before any name is built, because here nameOrData is sound data and not a string
    // with an end.
    if (mode & kModeOpenMemory)
    {
        // Memory carries no size of its own, so the caller must give one.
        if (info == nullptr || info->length == 0)
        {
            *result = kResultInvalidParameter;
            return nullptr;
        }
        return KitNew<MemorySource>(memoryType, nameOrData, int64_t(info->length));
    }
    std::string name = (mode & kModeUnicode) ? Utf16ToUtf8(nameOrData) : std::string(nameOrData);
    if (info != nullptr && info->fileOpen != nullptr)
    {
        if (info->fileRead == nullptr)
        {
            *result = kResultInvalidParameter;
            return nullptr;
        }
        unsigned size = 0;
        void* handle = nullptr;
        // A copy whose address goes to fileOpen, which may replace it; the read, seek and close
        // callbacks then get the value it left.
        void* userData = info->userData;
        Result opened = info->fileOpen(name.c_str(), (mode & kModeUnicode) ? 1 : 0, &size, &handle, &userData);
        if (opened != kResultOK)
        {
            *result = opened;
            return nullptr;
        }
        return KitNew<CallbackSource>(memoryType, *info, handle, userData, int64_t(size));
    }
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr)
    {
        *result = kResultFileNotFound;
        return nullptr;
    }
    fseeko(file, 0, SEEK_END);
    int64_t fileSize = ftello(file);
    int64_t offset = info != nullptr ? info->fileOffset : 0;
    int64_t size = fileSize - offset;
    // The length can only shorten the range. In a 1000-byte file with offset 200, a length of 500
    // gives 500 bytes and a length of 900 gives the 800 that are there.
    if (info != nullptr && info->length != 0)
        size = std::min<int64_t>(size, info->length);
    if (offset > fileSize || size <= 0)
    {
        // No source owns the file yet, so it is closed here; after the FileSource below is made,
        // its destructor does that.
        std::fclose(file);
        *result = kResultFileBad;
        return nullptr;
    }
    return KitNew<FileSource>(memoryType, file, offset, size);
}

// Takes the source over in every case: it goes to the decoder, or is destroyed when none can be
// opened. The caller must not use or destroy it after a failure.
Decoder* OpenDecoder(ByteSource* source, int suggestedType, unsigned mode, const CreateSoundInfo* info,
                     int mixRate, unsigned memoryType, Result* result)
{
    // Anything that is not a stream is decoded whole, which turns on the checks for cut files and
    // for modules that would grow too large.
    const bool whole = (mode & kModeCreateStream) == 0;
    *result = kResultOK;
    Decoder* decoder = nullptr;
    const bool raw = (mode & kModeOpenRaw) != 0 || suggestedType == kSoundTypeRaw;
    bool tooLong = false;
    if (raw)
        decoder = SndfileDecoder::Open(source, true, info, whole, memoryType);
    else if (IsTrackerType(suggestedType))
    {
        decoder = TrackerDecoder::Open(source, mixRate, whole, memoryType, &tooLong);
        // A module that is too long was recognised, so libsndfile is not tried on it. Otherwise
        // the source is rewound, as the first attempt has read from it; one that cannot rewind
        // gets no second attempt.
        if (decoder == nullptr && !tooLong && source->Seek(0))
            decoder = SndfileDecoder::Open(source, false, info, whole, memoryType);
    }
    else
    {
        // With no hint of a module, libsndfile goes first and libopenmpt gets what it refuses, so
        // a wrong or missing suggested type costs only an extra attempt.
        decoder = SndfileDecoder::Open(source, false, info, whole, memoryType);
        if (decoder == nullptr && source->Seek(0))
            decoder = TrackerDecoder::Open(source, mixRate, whole, memoryType, &tooLong);
    }
    if (decoder == nullptr)
    {
        DestroySource(source);
        // A module too long to decode whole is refused as a sample that
        // would be too large.
        *result = tooLong ? kResultMemory : kResultFormat;
    }
    return decoder;
}

Decoder* OpenUserDecoder(Sound* sound, const CreateSoundInfo* info, unsigned memoryType, Result* result)
{
    *result = kResultOK;
    // UserDecoder relies on these checks: it divides by the channel count and the sample size, and
    // its 8192-byte buffer must hold at least one frame.
    if (info == nullptr || info->pcmRead == nullptr || info->channels <= 0 || info->channels > 16 ||
        info->defaultFrequency <= 0 || BytesPerSample(info->format) == 0)
    {
        *result = kResultInvalidParameter;
        return nullptr;
    }
    return KitNew<UserDecoder>(memoryType, sound, *info, memoryType);
}
} // namespace AudioKit
