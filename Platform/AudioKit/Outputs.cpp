/*
 * Turns a system's mix into sound, a file or nothing, and wraps the SDL calls that count, describe
 * and shut down audio devices. SDLOutput and NoSoundOutput pull frames themselves, calling
 * MixFrames from a thread of their own under the system's lock. InStepOutput and WavOutput return
 * true from InStep and start no thread; WavOutput receives mixed frames through Write.
 * CreateOutput picks one by outputType and leaves Open to the caller. SDL's audio subsystem is
 * started on demand, and the system's sdlAudio flag remembers that until ShutdownSDLAudio.
 */
#include "Platform/AudioKit/KitObjects.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

namespace AudioKit
{
namespace
{
// SDL counts each subsystem start, so the flag keeps this to one start per system, which the
// single quit in ShutdownSDLAudio balances. A failed start leaves the flag false, and the next
// call tries again.
bool EnsureSDLAudio(SystemObject* system)
{
    if (system->sdlAudio)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    system->sdlAudio = true;
    return true;
}

// The SDL2 device: its callback thread is the mixer thread.
class SDLOutput : public Output
{
public:
    Result Open(SystemObject* system) override
    {
        m_System = system;
        if (!EnsureSDLAudio(system))
            return kResultOutputInit;
        SDL_AudioSpec want = {};
        want.freq = system->rate;
        want.format = AUDIO_F32SYS;
        want.channels = Uint8(system->outputChannels);
        want.samples = Uint16(system->blockLength);
        want.callback = Callback;
        want.userdata = this;
        SDL_AudioSpec have = {};
        const char* name = nullptr;
        // A null name asks SDL for its default device. That is what driver 0, an index past the
        // end, or a count of -1 from a backend without a list all lead to.
        int count = SDL_GetNumAudioDevices(0);
        if (system->driver > 0 && system->driver < count)
            name = SDL_GetAudioDeviceName(system->driver, 0);
        // The last 0 allows SDL no change of format: it converts for the hardware if it must, so
        // Callback can rely on floats in the system's own channel count.
        m_Device = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
        if (m_Device == 0)
            return kResultOutputInit;
        // SDL opens a device paused; the callback gets no calls until this line.
        SDL_PauseAudioDevice(m_Device, 0);
        return kResultOK;
    }
    void Close() override
    {
        if (m_Device != 0)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }

private:
    static void Callback(void* userData, Uint8* stream, int length)
    {
        SDLOutput* self = static_cast<SDLOutput*>(userData);
        SystemObject* s = self->m_System;
        // SDL gives the length in bytes: 8192 bytes of stereo floats are 8192 / (4 x 2) = 1024
        // frames.
        unsigned frames = unsigned(length) / (sizeof(float) * unsigned(s->outputChannels));
        std::lock_guard<std::recursive_mutex> guard(s->lock);
        MixFrames(s, reinterpret_cast<float*>(stream), frames);
    }

    SystemObject* m_System = nullptr;
    // 0 means no open device, the same value SDL_OpenAudioDevice returns on failure, so Close may
    // follow a failed Open or another Close.
    SDL_AudioDeviceID m_Device = 0;
};

// No device: a thread mixes at the pace of real time and the sound goes
// nowhere (the master tap still hears it).
class NoSoundOutput : public Output
{
public:
    Result Open(SystemObject* system) override
    {
        m_System = system;
        // Holds exactly one block, the amount Run mixes each time round, so the block length and
        // channel count must not grow while the thread runs.
        m_Buffer = static_cast<float*>(
            KitAlloc(sizeof(float) * system->blockLength * unsigned(system->outputChannels), kMemoryDSPBuffer));
        // Set before the thread starts, or Run could see false and end at once.
        m_Running.store(true);
        m_Thread = std::thread([this] { Run(); });
        return kResultOK;
    }
    // The thread must be joined before its buffer is freed. Run takes the system's lock for each
    // block, so a caller holding that lock here could wait for ever. The exchange lets a second
    // Close skip the join, which would throw on a thread already joined.
    void Close() override
    {
        if (m_Running.exchange(false))
            m_Thread.join();
        KitFree(m_Buffer, kMemoryDSPBuffer);
        m_Buffer = nullptr;
    }

private:
    void Run()
    {
        // One block's length in real time: 1024 frames at 48000 Hz last about 21.3 ms.
        const auto blockTime = std::chrono::duration<double>(double(m_System->blockLength) / m_System->rate);
        auto next = std::chrono::steady_clock::now();
        while (m_Running.load())
        {
            // The deadline moves on by a fixed step from the previous deadline, not from the time
            // of waking, so late wake-ups do not add up. After a long stall sleep_until returns at
            // once until the mix has caught up.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
            std::this_thread::sleep_until(next);
            std::lock_guard<std::recursive_mutex> guard(m_System->lock);
            MixFrames(m_System, m_Buffer, m_System->blockLength);
        }
    }

    SystemObject* m_System = nullptr;
    float* m_Buffer = nullptr;
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
};

// Mixed by update, heard by no one.
class InStepOutput : public Output
{
public:
    Result Open(SystemObject*) override { return kResultOK; }
    void Close() override {}
    bool InStep() const override { return true; }
};

// Writes the low bytes of v, lowest first, whatever the byte order of the machine: 0x1234 in two
// bytes becomes 34 12.
void PutLE(uint8_t* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// A 32-bit float WAV file of the master mix, mixed by update. The header's
// sizes are brought up to date after every update, so the file is whole
// whenever it is read.
class WavOutput : public Output
{
public:
    Result Open(SystemObject* system) override
    {
        if (system->outputFile.empty())
            return kResultOutputInit;
        m_File = std::fopen(system->outputFile.c_str(), "wb");
        if (m_File == nullptr)
            return kResultOutputInit;
        // Copied at opening, so each rewrite of the header describes the layout the file was begun
        // with.
        m_Channels = system->outputChannels;
        m_Rate = system->rate;
        m_DataBytes = 0;
        WriteHeader();
        return kResultOK;
    }
    void Close() override
    {
        if (m_File == nullptr)
            return;
        Flush();
        std::fclose(m_File);
        m_File = nullptr;
    }
    bool InStep() const override { return true; }
    void Write(const float* frames, unsigned count) override
    {
        if (m_File == nullptr)
            return;
        size_t bytes = sizeof(float) * count * unsigned(m_Channels);
        // Only a block that was written whole counts towards the sizes in the header.
        if (std::fwrite(frames, 1, bytes, m_File) == bytes)
            m_DataBytes += uint32_t(bytes);
    }
    void Flush() override
    {
        if (m_File == nullptr)
            return;
        WriteHeader();
        // WriteHeader leaves the position just after the header; without this seek the next Write
        // would overwrite the first samples.
        std::fseek(m_File, 0, SEEK_END);
        std::fflush(m_File);
    }

private:
    // A float file's format chunk carries its (empty) extension size, and a
    // fact chunk with the frame count, as readers of non-PCM WAV files expect.
    void WriteHeader()
    {
        uint8_t h[kHeaderBytes];
        const uint32_t frameBytes = uint32_t(m_Channels) * 4;
        std::memcpy(h, "RIFF", 4);
        // The RIFF size leaves out its own 8-byte chunk head: with 8000 bytes of samples it is 58
        // - 8 + 8000 = 8050.
        PutLE(h + 4, kHeaderBytes - 8 + m_DataBytes, 4);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        PutLE(h + 16, 18, 4);
        PutLE(h + 20, 3, 2); // IEEE float
        PutLE(h + 22, uint32_t(m_Channels), 2);
        PutLE(h + 24, uint32_t(m_Rate), 4);
        PutLE(h + 28, uint32_t(m_Rate) * frameBytes, 4);
        PutLE(h + 32, frameBytes, 2);
        PutLE(h + 34, 32, 2);
        PutLE(h + 36, 0, 2);
        std::memcpy(h + 38, "fact", 4);
        PutLE(h + 42, 4, 4);
        // Frames, not samples: 8000 bytes of stereo at 8 bytes a frame give 1000.
        PutLE(h + 46, m_DataBytes / frameBytes, 4);
        std::memcpy(h + 50, "data", 4);
        PutLE(h + 54, m_DataBytes, 4);
        std::fseek(m_File, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof(h), m_File);
    }

    // The offsets in WriteHeader add up to this: 12 bytes of RIFF head, 26 of format chunk, 12 of
    // fact chunk and 8 of data chunk head. A change to one chunk moves the offsets after it and
    // this total.
    static constexpr uint32_t kHeaderBytes = 58;
    FILE* m_File = nullptr;
    int m_Channels = 2;
    int m_Rate = 44100;
    uint32_t m_DataBytes = 0;
};

// SDL returns a null name when no audio driver is running, which counts as silent too.
bool IsSilentDriver(const char* name)
{
    return name == nullptr || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0;
}
} // namespace

Output* CreateOutput(SystemObject* system)
{
    switch (system->outputType)
    {
    case kOutputNoSound:
        return KitNew<NoSoundOutput>(kMemoryNormal);
    case kOutputWavWriter:
        return KitNew<WavOutput>(kMemoryNormal);
    case kOutputNoSoundInStep:
        return KitNew<InStepOutput>(kMemoryNormal);
    // Every other output type plays through SDL.
    default:
        return KitNew<SDLOutput>(kMemoryNormal);
    }
}

// SDL's dummy and disk drivers make no sound: they count as no driver.
int CountSDLDrivers(SystemObject* system)
{
    if (!EnsureSDLAudio(system))
        return 0;
    if (IsSilentDriver(SDL_GetCurrentAudioDriver()))
        return 0;
    int count = SDL_GetNumAudioDevices(0);
    // A backend that cannot list its devices still has its default one.
    return count < 0 ? 1 : count;
}

// Unlike CountSDLDrivers this never starts SDL: -1 says the subsystem is not up, or that SDL
// cannot list its devices.
int SDLDeviceCount(SystemObject* system)
{
    if (!system->sdlAudio)
        return -1;
    return SDL_GetNumAudioDevices(0);
}

// If SDL cannot describe the device the answer is stereo and rate stays untouched, so the caller
// should set a fallback rate first. Channel counts without a case, such as 3 or 7, also become
// stereo.
int SDLDriverSpeakerMode(int driver, int* rate)
{
    SDL_AudioSpec format = {};
    int channels = 2;
    if (SDL_GetAudioDeviceSpec(driver, 0, &format) == 0)
    {
        channels = format.channels;
        if (rate != nullptr && format.freq > 0)
            *rate = format.freq;
    }
    switch (channels)
    {
    case 1:
        return kSpeakerModeMono;
    case 4:
        return kSpeakerModeQuad;
    case 5:
        return kSpeakerModeSurround;
    case 6:
        return kSpeakerMode5Point1;
    case 8:
        return kSpeakerMode7Point1;
    default:
        return kSpeakerModeStereo;
    }
}

void ShutdownSDLAudio(SystemObject* system)
{
    if (system->sdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    system->sdlAudio = false;
}
} // namespace AudioKit
