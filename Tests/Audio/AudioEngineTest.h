#pragma once

// The engine's audio runs on the engine started once for the whole process
// (every manager made from code, the null graphics device, a scripted
// clock) with the kit on the in-step output, so each frame's Update mixes
// exactly the frame's time. Tests make their objects with New and the
// fixture destroys them afterwards; settings a test changes are put back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/Object.h"

namespace AudioTests
{
// A RIFF WAVE file of integer PCM (8-bit unsigned, 16/24/32-bit signed) or
// 32-bit float samples, interleaved.
std::vector<uint8_t> MakeWav(int bits, int channels, int rate, const std::vector<int32_t>& samples);
std::vector<uint8_t> MakeFloatWav(int channels, int rate, const std::vector<float>& samples);

// The bytes of a fixture made at build time.
std::vector<uint8_t> ReadFixture(const char* name);

class AudioEngineTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A clip made from the bytes as a script-made clip is (not 3D).
    AudioClip* ClipOf(const std::vector<uint8_t>& bytes, int loadType = 0);
    // Plays the clip on a fresh channel of the manager, in the group given.
    AudioKit::Channel Play(AudioClip& clip, AudioKit::ChannelGroup* group = nullptr);
    // Mixes seconds of output on the in-step output, keeping what is heard.
    void Mix(double seconds);
    // Listens to the master mix (again, after the system was made anew).
    void Listen();

    template <class T> T* New()
    {
        Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        m_Created.push_back(object->GetInstanceID());
        return static_cast<T*>(object);
    }
    void Keep(Object* object) { m_Created.push_back(object->GetInstanceID()); }
    AudioManager& Manager() { return GetAudioManager(); }

    // Interleaved frames heard on the master mix since the last Listen.
    std::vector<float> heard;
    int heardChannels = 2;
    unsigned lookAheadLeft = 0;
    // The largest magnitude of a channel over the heard frames [from, to).
    float Peak(int channel, size_t from = 0, size_t to = SIZE_MAX) const;
    size_t HeardFrames() const { return heard.size() / size_t(heardChannels); }

private:
    static void Tap(const float* frames, unsigned count, int channels, void* user);
    std::vector<int> m_Created;
};
} // namespace AudioTests
