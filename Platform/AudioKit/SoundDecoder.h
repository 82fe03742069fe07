#pragma once

// Where encoded bytes come from (memory, a file range, the caller's file
// callbacks) and the decoders that turn them into frames. A source never
// reads past the size it was given.

#include "Runtime/Audio/AudioKit.h"

#include <cstdint>
#include <cstdio>

namespace AudioKit
{
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual int64_t Size() const = 0;
    // Bytes read; fewer than asked at the end or when data is not there yet.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Tell() const = 0;
    // The last short read came from data that has not arrived, not the end.
    bool Starved() const { return m_Starved; }
    // What it was allocated as.
    unsigned memoryType = kMemoryStreamFile;
    // A read cut short by data still to come returns whole units of this
    // many bytes (a decoder's frame), keeping the rest for the next read.
    int64_t readAlignment = 1;

protected:
    bool m_Starved = false;
};
void DestroySource(ByteSource* source);

// Opens the source a createSound call describes; null with the result set.
// memoryType is what the source, the decoder and their buffers are
// allocated as (a sample's decoding is not stream memory).
ByteSource* OpenByteSource(const char* nameOrData, unsigned mode, const CreateSoundInfo* info, unsigned memoryType,
                           Result* result);

struct DecodedFormat
{
    int type = kSoundTypeUnknown;
    // The format the file's samples are in (what a sample decodes into).
    int format = kFormatPCM16;
    int channels = 0;
    int rate = 0;
    // -1 when not known (endless user streams).
    int64_t frames = -1;
};

class Decoder
{
public:
    virtual ~Decoder() = default;
    const DecodedFormat& Format() const { return m_Format; }
    // Interleaved floats; fewer frames than asked at the end (or starved).
    virtual int64_t ReadFloat(float* buffer, int64_t frames) = 0;
    // Into the given sample format; the default converts from floats.
    virtual int64_t ReadFormat(void* buffer, int64_t frames, int format);
    virtual bool SeekFrame(int64_t frame) = 0;
    virtual bool Starved() const { return false; }
    unsigned MemoryType() const { return m_MemoryType; }

protected:
    DecodedFormat m_Format;
    unsigned m_MemoryType = kMemoryStreamDecode;
};

// Takes the source (freed with the decoder, or on failure). suggestedType is
// a hint: the content decides. Without a stream bit in the mode the data
// must be whole: a WAV data chunk or an Ogg stream that stops early is a
// format error.
Decoder* OpenDecoder(ByteSource* source, int suggestedType, unsigned mode, const CreateSoundInfo* info,
                     int mixRate, unsigned memoryType, Result* result);
// User-created sounds: the PCM callbacks in the info's format.
Decoder* OpenUserDecoder(Sound* sound, const CreateSoundInfo* info, unsigned memoryType, Result* result);
void DestroyDecoder(Decoder* decoder);

void ConvertFromFloat(const float* in, void* out, int64_t samples, int format);
void ConvertToFloat(const void* in, float* out, int64_t samples, int format);
} // namespace AudioKit
