/*
 * Turns a clip's stored bytes, resource file range, download, sample queue or script into AudioKit
 * sounds and starts channels on them. CreateSound picks the source, makes the sound and reads its
 * real format back into the clip, which GetData and SetData then rely on to convert samples.
 * Static callbacks feed download and queue streams, reaching the clip through user data. Playing
 * streams are kept with their channels in m_StreamInstances, because a stream serves one playback
 * at a time, while a decoded sample is shared by its channels. ReleaseSounds has to run before the
 * clip or its download goes away.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioHooks.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/WWW.h"

using namespace AudioKit;

namespace
{
bool IsTrackerType(int type)
{
    return type == AudioClip::kTypeIT || type == AudioClip::kTypeMOD || type == AudioClip::kTypeS3M ||
           type == AudioClip::kTypeXM;
}

// Where a download-backed stream is in the bytes received so far.
struct DownloadHandle
{
    WWW* download;
    uint32_t position;
    // Fixed when the stream is opened and not updated as more bytes arrive; DownloadSeek checks
    // against it.
    uint32_t estimatedSize;
    bool streaming;
};

std::string ExtensionOf(const char* url)
{
    std::string text = url != nullptr ? url : "";
    size_t dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// The UTF-16 form of a path, with a double 16-bit terminator.
std::vector<char> Utf16Path(const std::string& path)
{
    std::vector<char> out;
    for (size_t i = 0; i < path.size();)
    {
        uint32_t c = uint8_t(path[i]);
        // The lead byte tells how many bytes follow, and the mask below strips its length bits. C3
        // A9 gives 3 and then 3 << 6 | 0x29 = 0xE9, stored low byte first as E9 00.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        c &= extra == 0 ? 0x7F : extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07;
        for (int k = 1; k <= extra && i + size_t(k) < path.size(); ++k)
            c = (c << 6) | (uint8_t(path[i + size_t(k)]) & 0x3F);
        i += size_t(extra) + 1;
        auto put = [&](uint32_t unit) {
            out.push_back(char(unit & 0xFF));
            out.push_back(char(unit >> 8));
        };
        if (c >= 0x10000)
        {
            // Code points above 0xFFFF take a surrogate pair. 0x1F600 less 0x10000 is 0xF600,
            // whose top ten bits 0x3D give 0xD83D and low ten bits 0x200 give 0xDE00.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        }
        else
            put(c);
    }
    out.insert(out.end(), {0, 0, 0, 0});
    return out;
}
} // namespace

// Zero for the type and format means not yet known, and ReadBackFormat fills them from the first
// sound made. Both byte buffers are labelled as audio data.
AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Format(0), m_Type(0), m_3D(true), m_UseHardware(false), m_Stream(0),
      m_AudioData(kMemAudioDataId), m_ResourceOffset(0), m_ResourceSize(0), m_Sound(nullptr),
      m_LoadState(kUnloaded), m_Channels(0), m_Frequency(0), m_BitsPerSample(0), m_Download(nullptr),
      m_DownloadBacked(false), m_StreamsFromDownload(false), m_QueueFed(false),
      m_SampleQueue(kMemAudioDataId), m_ScriptMade(false), m_ScriptStream(false), m_ScriptLength(0),
      m_ScriptDomain(nullptr), m_ScriptReadMethod(nullptr), m_ScriptPositionMethod(nullptr),
      m_ReaderArrayHandle(0), m_ReaderArrayLength(0), m_ScriptReaderFailed(false), m_SamplesRefused(false)
{
}

AudioClip* AudioClip::CreateNew()
{
    Object* object =
        Object::CreateObjectByClassID(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault);
    AudioClip* clip = dynamic_cast<AudioClip*>(object);
    if (clip == nullptr)
        return nullptr;
    clip->Reset();
    return clip;
}

AudioClip::~AudioClip()
{
    // Sounds go first, since a download stream may still read from m_Download through its
    // callbacks until it is released.
    ReleaseSounds();
    FreeScriptReaderArray();
    if (m_Download != nullptr)
        WWW::Release(m_Download);
    m_Download = nullptr;
}

void AudioClip::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if ((mode & 0x2) == 0)
        CreateSound();
}

void AudioClip::ThreadAwake()
{
    CreateSound();
}

int AudioClip::TypeOfExtension(const std::string& extension)
{
    std::string lower = extension;
    // The cast to unsigned char matters: tolower is undefined for negative values, which a
    // non-ASCII byte would give where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "ogg")
        return kTypeOggVorbis;
    if (lower == "mp2" || lower == "mp3")
        return kTypeMPEG;
    if (lower == "wav")
        return kTypeWAV;
    if (lower == "it")
        return kTypeIT;
    if (lower == "xm")
        return kTypeXM;
    if (lower == "s3m")
        return kTypeS3M;
    if (lower == "mod")
        return kTypeMOD;
    return kTypeUnknown;
}

bool AudioClip::IsStreamingSupported(const std::string& extension)
{
    int type = TypeOfExtension(extension);
    return type != kTypeUnknown && type != kTypeOggVorbis;
}

// The source is tested in order of precedence: download, script, resource file, then bytes in
// memory. With m_Stream at 1 a WAV clip stays compressed in memory as a sample, while a type
// outside the list is streamed from memory. For other values without a resource path just
// kModeOpenMemory is added, which gives a decoded sample.
unsigned AudioClip::SoundMode() const
{
    unsigned mode = kModeLoopNormal | kModeSoftware | kModeMPEGSearch | kModeCustomRolloff | (m_3D ? kMode3D : kMode2D);
    if (m_DownloadBacked)
        mode |= kModeCreateStream;
    else if (m_ScriptMade)
        mode |= kModeOpenUser | (m_ScriptStream ? kModeCreateStream : 0u);
    else if (!m_ResourcePath.empty())
        mode |= kModeCreateStream;
    else if (m_Stream == 1)
    {
        mode |= kModeOpenMemory;
        const bool compressible = m_Type == kTypeAIFF || m_Type == kTypeIT || m_Type == kTypeMOD ||
                                  m_Type == kTypeMPEG || m_Type == kTypeS3M || m_Type == kTypeWAV ||
                                  m_Type == kTypeXM || m_Type == 22;
        mode |= compressible ? kModeCreateCompressedSample : kModeCreateStream;
    }
    else
        mode |= kModeOpenMemory;
    if (m_Type == kTypeIT || m_Type == kTypeMOD || m_Type == kTypeMPEG || m_Type == kTypeS3M || m_Type == kTypeXM)
        mode |= kModeAccurateTime;
    return mode;
}

// Changes info as it goes, so the caller's copy may come back with another suggested type. Returns
// null on failure; without an audio system nothing is logged, while a failed decode is logged with
// the clip's name.
Sound* AudioClip::MakeSound(const char* nameOrData, unsigned mode, CreateSoundInfo& info)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return nullptr;
    if (mode & kModeCreateStream)
    {
        info.codecPolicy = m_UseHardware ? 0 : 1;
        if (info.suggestedType == kTypeMPEG)
            info.suggestedType = kTypeAudioQueue;
    }
    Sound* sound = nullptr;
    m_SamplesRefused = false;
    Result result = manager->GetSystem()->createSound(nameOrData, mode, &info, &sound);
    if (result == kResultFormat)
    {
        // Some files only say what they are when read as MPEG.
        info.suggestedType = kTypeMPEG;
        result = manager->GetSystem()->createSound(nameOrData, mode, &info, &sound);
    }
    if (result == kResultMemory && m_ScriptMade)
    {
        // The script that asked for the clip is told by an exception.
        m_SamplesRefused = true;
        return nullptr;
    }
    if (result != kResultOK)
    {
        manager->SetLastError(result);
        ErrorStringWithContext(FormatString("The audio clip '%s' could not be decoded: %s", GetName(),
                                            manager->GetLastErrorText().c_str())
                                   .c_str(),
                               GetInstanceID());
        return nullptr;
    }
    // The creation modes include kModeLoopNormal, so looping is turned off again before the sound
    // is handed out.
    sound->setMode(kModeLoopOff);
    return sound;
}

Sound* AudioClip::MakeSoundOfThisClip()
{
    const unsigned mode = SoundMode();
    CreateSoundInfo info;
    info.suggestedType = m_Type;
    info.format = m_Format;
    info.defaultFrequency = m_Frequency;
    info.channels = m_Channels;
    info.userData = this;
    if (m_ResourcePath.empty())
    {
        // An empty buffer is not logged as an error. It is also what a persistent clip has once
        // its sample is decoded and its bytes are dropped below, so a second call on such a clip
        // makes nothing until they are loaded again.
        if (m_AudioData.empty())
            return nullptr;
        info.length = unsigned(m_AudioData.size());
        Sound* sound = MakeSound(reinterpret_cast<const char*>(m_AudioData.data()), mode, info);
        // A decoded sample of a file keeps no copy of its encoded bytes: a
        // new audio system reads them from the file again. One made by code
        // has no file, so it keeps them to be made again.
        if (sound != nullptr && (mode & kModeCreateStream) == 0 && IsPersistent())
            m_AudioData.ClearAndFree();
        return sound;
    }
    info.length = m_ResourceSize;
    info.fileOffset = m_ResourceOffset;
    std::vector<char> path = Utf16Path(m_ResourcePath);
    return MakeSound(path.data(), mode | kModeUnicode, info);
}

// Builds its own mode and doesn't use SoundMode or MakeSound, so a failure is recorded with
// SetLastError but not logged. That suits IsReadyToPlay, which tries again until enough data has
// arrived.
Sound* AudioClip::MakeDownloadStream()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr || m_Download == nullptr)
        return nullptr;
    CreateSoundInfo info;
    info.decodeBufferSize = 16384;
    info.suggestedType = m_Type;
    info.format = m_Format;
    info.defaultFrequency = m_Frequency;
    info.channels = m_Channels;
    info.fileOpen = DownloadOpen;
    info.fileClose = DownloadClose;
    info.fileRead = DownloadRead;
    info.fileSeek = DownloadSeek;
    // The callbacks reach the download through its clip, which also says
    // whether the stream may seek.
    info.userData = this;
    unsigned mode = kModeSoftware | (m_3D ? kMode3D : kMode2D) | kModeLoopNormal | kModeCustomRolloff;
    mode |= m_Type == kTypeMPEG ? kModeMPEGSearch : kModeIgnoreTags;
    if (m_Type == kTypeRaw)
        mode |= kModeOpenRaw;
    mode |= m_StreamsFromDownload ? kModeCreateStream : kModeCreateSample;
    Sound* sound = nullptr;
    Result result = manager->GetSystem()->createSound(m_Download->GetUrl(), mode, &info, &sound);
    if (result != kResultOK)
    {
        manager->SetLastError(result);
        return nullptr;
    }
    sound->setUserData(this);
    return sound;
}

Sound* AudioClip::MakeQueueStream()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return nullptr;
    CreateSoundInfo info;
    info.length = 0;
    info.decodeBufferSize = 4096;
    info.format = kFormatPCM16;
    info.defaultFrequency = m_Frequency;
    info.channels = m_Channels;
    info.pcmRead = QueueRead;
    info.userData = this;
    const unsigned mode = kModeLoopNormal | (m_3D ? kMode3D : kMode2D) | kModeSoftware | kModeCreateStream |
                          kModeOpenUser | kModeIgnoreTags | kModeCustomRolloff;
    Sound* sound = nullptr;
    Result result = manager->GetSystem()->createSound(nullptr, mode, &info, &sound);
    if (result != kResultOK)
    {
        manager->SetLastError(result);
        return nullptr;
    }
    return sound;
}

// Needs m_Sound to be set. A type or format given by the asset or caller is kept, while channels,
// bits, frequency and the 3D switch are overwritten with what the sound reports. LockFrames,
// GetData and SetData compute byte positions from these, so this has to follow the making of a
// sound.
void AudioClip::ReadBackFormat()
{
    int type = 0, format = 0, channels = 0, bits = 0;
    m_Sound->getFormat(&type, &format, &channels, &bits);
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0.0f;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = int(frequency);
    unsigned mode = 0;
    m_Sound->getMode(&mode);
    m_3D = (mode & kMode3D) != 0;
}

bool AudioClip::CreateSound()
{
    ReleaseSounds();
    if (m_DownloadBacked && m_Download != nullptr)
    {
        // A download to be decoded whole isn't complete yet; IsReadyToPlay calls again later.
        if (!m_StreamsFromDownload && !WWW::IsDone(m_Download))
            return false;
        m_Sound = MakeDownloadStream();
    }
    else if (m_QueueFed)
    {
        // Queued samples are taken as 22050 Hz mono, and with 16 bits each that is 44100 bytes a
        // second.
        m_Frequency = 22050;
        m_Channels = 1;
        m_Sound = MakeQueueStream();
    }
    else if (m_ScriptMade)
        m_Sound = MakeScriptSound(SoundMode());
    else
        m_Sound = MakeSoundOfThisClip();
    if (m_Sound == nullptr)
    {
        m_LoadState = kUnloaded;
        return false;
    }
    m_LoadState = kLoaded;
    unsigned mode = 0;
    m_Sound->getMode(&mode);
    ReadBackFormat();
    // The sound goes into the pool with an empty channel, so the first CreateChannel finds it
    // idle. m_Sound still points to the same stream, which ReleaseSounds has to account for.
    if ((mode & kModeCreateStream) && !m_UseHardware && !m_StreamsFromDownload)
        m_StreamInstances.emplace_back(m_Sound, Channel());
    else if ((mode & kModeCreateStream) && m_UseHardware)
    {
        // Each playback makes its own stream.
        m_Sound->release();
        // From here a null m_Sound with m_UseHardware set tells CreateChannel to make a stream;
        // the sound was needed just to read the format.
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    for (auto& instance : m_StreamInstances)
    {
        instance.second.stop();
        // m_Sound may be the same stream as this instance, and clearing it here prevents a second
        // release after the loop.
        if (instance.first == m_Sound)
            m_Sound = nullptr;
        instance.first->release();
    }
    m_StreamInstances.clear();
    if (m_Sound != nullptr)
        m_Sound->release();
    m_Sound = nullptr;
}

bool AudioClip::IsReadyToPlay()
{
    // m_DownloadBacked alone doesn't count, since InitFromMemory can set it without a download.
    // Clips outside these two kinds answer true even if their sound could not be made.
    if (!(m_DownloadBacked && m_Download != nullptr) && !m_QueueFed)
        return true;
    if (m_LoadState == kLoaded)
        return true;
    CreateSound();
    if (m_Sound == nullptr)
    {
        m_LoadState = kUnloaded;
        return false;
    }
    m_LoadState = kLoaded;
    return true;
}

Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return Channel();
    Channel channel;
    unsigned mode = 0;
    if (m_Sound != nullptr)
        m_Sound->getMode(&mode);
    // Without m_Sound there is no mode to ask, so m_UseHardware decides: CreateSound drops the
    // sound of hardware streams.
    const bool stream = m_Sound == nullptr ? m_UseHardware : (mode & kModeCreateStream) != 0;
    if (!stream)
        channel = manager->PlayChannel(m_Sound, true);
    else if (m_StreamsFromDownload || m_UseHardware)
    {
        // A playback of its own: finished ones are let go first.
        for (size_t i = 0; i < m_StreamInstances.size();)
        {
            bool playing = false;
            // Finished is judged by the call failing on the channel, not by the playing flag.
            // m_Sound is spared because the clip still uses it, and i stays put after an erase
            // since the next entry has moved into its place.
            if (m_StreamInstances[i].second.isPlaying(&playing) != kResultOK && m_StreamInstances[i].first != m_Sound)
            {
                m_StreamInstances[i].first->release();
                m_StreamInstances.erase(m_StreamInstances.begin() + long(i));
            }
            else
                ++i;
        }
        Sound* sound = m_StreamsFromDownload ? MakeDownloadStream() : MakeSoundOfThisClip();
        if (sound == nullptr)
            return Channel();
        channel = manager->PlayChannel(sound, true);
        m_StreamInstances.emplace_back(sound, channel);
    }
    else
    {
        bool found = false;
        for (auto& instance : m_StreamInstances)
        {
            // A stream is busy while its channel still answers, even when paused; an empty channel
            // or one that fails to answer marks it idle.
            bool paused = false;
            if (!instance.second.IsNull() && instance.second.getPaused(&paused) == kResultOK)
                continue;
            if (!instance.second.IsNull() && GetAudioHooks().channelTakenBack != nullptr)
                GetAudioHooks().channelTakenBack(instance.second);
            channel = manager->PlayChannel(instance.first, true);
            instance.second = channel;
            found = true;
            break;
        }
        // All pooled streams are busy, so the pool grows by one. Three overlapping playbacks leave
        // three streams, and a fourth started after the first has ended reuses that one.
        if (!found)
        {
            Sound* sound = MakeSoundOfThisClip();
            if (sound == nullptr)
                return Channel();
            channel = manager->PlayChannel(sound, true);
            m_StreamInstances.emplace_back(sound, channel);
        }
    }
    if (!channel.IsNull())
        channel.setMode(m_3D ? kMode3D : kMode2D);
    return channel;
}

// Idle pooled streams need no change of their own, because CreateChannel sets the mode from m_3D
// on each channel it starts.
void AudioClip::Set3D(bool is3D)
{
    m_3D = is3D;
    const unsigned mode = is3D ? kMode3D : kMode2D;
    if (m_Sound != nullptr)
        m_Sound->setMode(mode);
    for (auto& instance : m_StreamInstances)
        instance.second.setMode(mode);
}

float AudioClip::GetLengthSeconds() const
{
    // A hardware stream clip has no m_Sound, so the first pooled playback stands in for it. With
    // neither, or for a queue without an end, the length is 0.
    Sound* sound = m_Sound != nullptr ? m_Sound : m_StreamInstances.empty() ? nullptr : m_StreamInstances[0].first;
    if (m_QueueFed || sound == nullptr)
        return 0.0f;
    unsigned ms = 0;
    sound->getLength(&ms, kTimeUnitMS);
    return float(ms) / 1000.0f;
}

uint32_t AudioClip::GetSampleCount() const
{
    Sound* sound = m_Sound != nullptr ? m_Sound : m_StreamInstances.empty() ? nullptr : m_StreamInstances[0].first;
    if (m_QueueFed || sound == nullptr)
        return 0;
    unsigned samples = 0;
    sound->getLength(&samples, kTimeUnitPCM);
    return samples;
}

Result AudioClip::LockFrames(int offsetSamples, uint32_t count, int64_t* length, void** part1, void** part2,
                             unsigned* length1, unsigned* length2)
{
    // Counts are frames, so bytes follow from channels and depth: in 16-bit stereo a frame is 4
    // bytes, and offset 100 with count 50 locks 200 bytes from byte 400. The 64-bit arithmetic
    // keeps large or negative values from wrapping before the test below, which refuses them
    // without calling lock.
    const int64_t frameBytes = int64_t(m_Channels) * (m_BitsPerSample / 8);
    const int64_t offset = int64_t(offsetSamples) * frameBytes;
    *length = int64_t(count) * frameBytes;
    // A negative offset or a range past the clip is the kit's to refuse.
    if (offset < 0 || offset > 0xFFFFFFFFll || *length > 0xFFFFFFFFll)
        return kResultInvalidParameter;
    return m_Sound->lock(unsigned(offset), unsigned(*length), part1, part2, length1, length2);
}

// Converts count frames to floats, with the channels interleaved, so data needs room for count ×
// m_Channels values. The locked range may come back in two parts, and out runs on across them.
void AudioClip::GetData(float* data, uint32_t count, int offsetSamples)
{
    if (m_Sound == nullptr)
        return;
    unsigned mode = 0;
    m_Sound->getMode(&mode);
    if (mode & kModeCreateStream)
    {
        ErrorStringWithContext("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const uint32_t samples = GetSampleCount();
    if (count > samples)
    {
        WarningStringMsg("Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), int(samples));
        count = samples;
    }
    const int64_t bytesPerSample = m_BitsPerSample / 8;
    int64_t length = 0;
    void *part1 = nullptr, *part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    Result result = LockFrames(offsetSamples, count, &length, &part1, &part2, &length1, &length2);
    if (result != kResultOK)
    {
        ErrorStringMsg("AudioClip.GetData: the samples could not be read: %s", ResultText(result));
        return;
    }
    // Guards the caller's array in case the kit locks more than was asked for. The lock is already
    // held here, so this path has to unlock before it returns.
    if (int64_t(length1) + length2 > length)
    {
        WarningStringMsg("Array can not hold the number of samples (%d)", int(int64_t(length1) + length2 - length));
        m_Sound->unlock(part1, part2, length1, length2);
        return;
    }
    float* out = data;
    for (auto [part, bytes] : {std::pair<void*, unsigned>(part1, length1), std::pair<void*, unsigned>(part2, length2)})
    {
        if (part == nullptr || bytes == 0)
            continue;
        const uint8_t* in = static_cast<const uint8_t*>(part);
        const size_t n = bytes / size_t(bytesPerSample);
        switch (m_BitsPerSample)
        {
        // 8-bit samples are signed here: -128 gives -1.0 and 127 gives about 0.992.
        case 8:
            for (size_t i = 0; i < n; ++i)
                *out++ = float(int8_t(in[i])) * (1.0f / 128.0f);
            break;
        case 16:
            for (size_t i = 0; i < n; ++i)
            {
                int16_t v;
                std::memcpy(&v, in + i * 2, 2);
                *out++ = float(v) * (1.0f / 32768.0f);
            }
            break;
        case 24:
            for (size_t i = 0; i < n; ++i)
            {
                const uint8_t* p = in + i * 3;
                // The three bytes go into the top of the word, and the signed shift by 8 brings
                // them down with the sign kept. Bytes 00 00 80 become 0x80000000, then -8388608,
                // and come out as -1.0.
                int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                *out++ = float(v) * (1.0f / 8388608.0f);
            }
            break;
        case 32:
            if (m_Format == kFormatPCMFloat)
            {
                std::memcpy(out, in, n * 4);
                out += n;
            }
            else
                for (size_t i = 0; i < n; ++i)
                {
                    int32_t v;
                    std::memcpy(&v, in + i * 4, 4);
                    *out++ = float(double(v) * (1.0 / 2147483648.0));
                }
            break;
        default:
            ErrorString("Conversion from this format NOT supported");
            break;
        }
    }
    m_Sound->unlock(part1, part2, length1, length2);
}

// Mirror of GetData: data holds count frames of interleaved floats, and samples of the clip
// outside the range keep their values.
void AudioClip::SetData(const float* data, uint32_t count, int offsetSamples)
{
    if (m_Sound == nullptr)
        return;
    unsigned mode = 0;
    m_Sound->getMode(&mode);
    if (mode & kModeCreateStream)
    {
        ErrorStringWithContext("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const int64_t samples = GetSampleCount();
    // The sum is taken in 64 bits so it can't overflow. With 1000 samples, offset 900 and count
    // 300, fits is 100 and 200 are discarded; an offset past the end leaves 0.
    if (int64_t(offsetSamples) + count > samples)
    {
        const int64_t fits = std::max<int64_t>(0, samples - offsetSamples);
        WarningStringMsg("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
                         int(int64_t(count) - fits));
        count = uint32_t(fits);
    }
    const int64_t bytesPerSample = m_BitsPerSample / 8;
    int64_t length = 0;
    void *part1 = nullptr, *part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    Result result = LockFrames(offsetSamples, count, &length, &part1, &part2, &length1, &length2);
    if (result != kResultOK)
    {
        ErrorStringMsg("AudioClip.SetData: the samples could not be written: %s", ResultText(result));
        return;
    }
    // Full scale is clamped to the largest sample rather than wrapped.
    auto scaled = [](float x, double scale, double low, double high) {
        // NaN and infinity become 0 before the conversion, since casting them to an integer is
        // undefined. At 16 bits 0.5 gives 16384, and 1.0 gives 32768, which is cut to 32767.
        double v = std::trunc(double(std::isfinite(x) ? x : 0.0f) * scale);
        return std::clamp(v, low, high);
    };
    const float* in = data;
    for (auto [part, bytes] : {std::pair<void*, unsigned>(part1, length1), std::pair<void*, unsigned>(part2, length2)})
    {
        if (part == nullptr || bytes == 0)
            continue;
        uint8_t* out = static_cast<uint8_t*>(part);
        const size_t n = bytes / size_t(bytesPerSample);
        switch (m_BitsPerSample)
        {
        case 8:
            for (size_t i = 0; i < n; ++i)
                out[i] = uint8_t(int8_t(scaled(*in++, 128.0, -128.0, 127.0)));
            break;
        case 16:
            for (size_t i = 0; i < n; ++i)
            {
                int16_t v = int16_t(scaled(*in++, 32768.0, -32768.0, 32767.0));
                std::memcpy(out + i * 2, &v, 2);
            }
            break;
        case 24:
            // 24-bit data is not written.
            in += n;
            break;
        case 32:
            if (m_Format == kFormatPCMFloat)
            {
                std::memcpy(out, in, n * 4);
                in += n;
            }
            else
                for (size_t i = 0; i < n; ++i)
                {
                    int32_t v = int32_t(scaled(*in++, 2147483648.0, -2147483648.0, 2147483647.0));
                    std::memcpy(out + i * 4, &v, 4);
                }
            break;
        default:
            ErrorString("Conversion from this format NOT supported");
            break;
        }
    }
    m_Sound->unlock(part1, part2, length1, length2);
}

bool AudioClip::InitFromDownload(WWW* download, bool queueFed, bool stream, int type)
{
    if (download != nullptr)
    {
        const std::string extension = ExtensionOf(download->GetUrl());
        const int clipType = type != 0 ? type : TypeOfExtension(extension);
        if (clipType == kTypeUnknown)
        {
            char text[1024];
            snprintf(text, sizeof(text), "Unable to determine the audio type from the URL (%s) . Please specify the type.",
                     download->GetUrl());
            ErrorStringWithContext(text, GetInstanceID());
            return false;
        }
        if (IsTrackerType(clipType) && stream)
        {
            ErrorStringWithContext("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                                   "downloaded before they can play.",
                                   GetInstanceID());
            return false;
        }
        if (clipType == kTypeOggVorbis)
        {
            char text[512];
            snprintf(text, sizeof(text), "Streaming of '%s' on this platform is not supported", extension.c_str());
            ErrorStringWithContext(text, GetInstanceID());
            return false;
        }
        // The refusals above return before this point, so they leave the clip unchanged. The
        // reference taken here is given back in the destructor.
        WWW::Retain(download);
        m_Download = download;
        m_DownloadBacked = true;
        m_StreamsFromDownload = stream;
        m_Type = clipType;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_SampleQueue.reserve(65536);
        }
        // The result is ignored because the data may not have arrived yet; IsReadyToPlay tries
        // again. The function's true therefore means that the source was accepted, not that a
        // sound exists.
        CreateSound();
    }
    if (queueFed)
    {
        m_DownloadBacked = true;
        m_QueueFed = true;
        CreateSound();
    }
    return true;
}

bool AudioClip::InitFromMemory(const uint8_t* bytes, size_t size, bool is3D, bool useHardware, int loadType,
                               bool downloadBacked, int type, int format)
{
    // The bytes are copied, so the caller may free its own afterwards. A type or format of 0 is
    // filled in from the sound.
    m_AudioData.assign(bytes, bytes + size);
    m_3D = is3D;
    m_UseHardware = useHardware;
    m_Stream = loadType;
    m_DownloadBacked = downloadBacked;
    m_Type = type;
    m_Format = format;
    return CreateSound();
}

// Appends under the lock that QueueRead takes, because the audio system may pull samples while
// more are added. The queue has no upper limit, so it grows if samples arrive faster than they are
// played.
void AudioClip::QueueSamples(const uint8_t* bytes, size_t size)
{
    Mutex::AutoLock lock(m_QueueMutex);
    m_SampleQueue.insert(m_SampleQueue.end(), bytes, bytes + size);
}

Result AudioClip::QueueRead(Sound* sound, void* data, unsigned bytes)
{
    void* user = nullptr;
    sound->getUserData(&user);
    AudioClip* clip = static_cast<AudioClip*>(user);
    if (clip == nullptr)
        return kResultInvalidParameter;
    Mutex::AutoLock lock(clip->m_QueueMutex);
    // All or nothing: with 3000 bytes queued and 4096 asked for, nothing is taken and the bytes
    // wait for a later call.
    if (clip->m_SampleQueue.size() < bytes)
        return kResultNotReady;
    std::memcpy(data, clip->m_SampleQueue.data(), bytes);
    clip->m_SampleQueue.erase(clip->m_SampleQueue.begin(), clip->m_SampleQueue.begin() + bytes);
    return kResultOK;
}

Result AudioClip::DownloadOpen(const char*, int, unsigned* size, void** handle, void** userData)
{
    // Comes in as the clip set in MakeDownloadStream and goes out as the new record, which the
    // later callbacks then receive.
    AudioClip* clip = static_cast<AudioClip*>(*userData);
    WWW* download = clip != nullptr ? clip->m_Download : nullptr;
    if (download == nullptr)
        return kResultInvalidParameter;
    download->LockPartialData();
    // Size and progress are read under one lock so that they describe the same moment, which the
    // estimate depends on.
    const uint32_t received = uint32_t(std::max(0, download->GetPartialSize()));
    const float progress = download->GetProgress();
    download->UnlockPartialData();
    if (received == 0)
        return kResultNotReady;
    // Without a known length (progress 0) the bytes so far are the estimate.
    const double estimate = progress > 0.0f ? double(received) / progress : double(received);
    DownloadHandle* record = static_cast<DownloadHandle*>(MallocWithLabel(sizeof(DownloadHandle), 16,
                                                                          kMemAudioData, kAllocateOptionNone,
                                                                          __FILE__, __LINE__));
    record->download = download;
    record->position = 0;
    // 50000 bytes at progress 0.25 give an estimate of 200000. The cap is needed because
    // converting a double beyond the 32-bit range is undefined.
    record->estimatedSize = uint32_t(std::min(estimate, 4294967295.0));
    record->streaming = clip->m_StreamsFromDownload;
    *size = record->estimatedSize;
    *handle = download;
    *userData = record;
    return kResultOK;
}

Result AudioClip::DownloadClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return kResultInvalidParameter;
    FreeWithLabel(userData, kMemAudioData);
    return kResultOK;
}

Result AudioClip::DownloadRead(void* handle, void* buffer, unsigned size, unsigned* read, void* userData)
{
    *read = 0;
    DownloadHandle* record = static_cast<DownloadHandle*>(userData);
    if (handle == nullptr || record == nullptr)
        return kResultInvalidParameter;
    WWW* download = record->download;
    download->LockPartialData();
    const uint32_t received = uint32_t(std::max(0, download->GetPartialSize()));
    const bool complete = download->IsDataComplete();
    // The position can lie beyond the received bytes, because DownloadSeek allows it up to the
    // estimated size. Testing this first also keeps the subtraction below from wrapping.
    if (received < record->position || (received == record->position && !complete))
    {
        // Nothing new has arrived: not the end while the download goes on.
        download->UnlockPartialData();
        return kResultNotReady;
    }
    // With 5000 bytes received, position 4096 and 2048 asked for, 904 are copied.
    const uint32_t n = std::min(received - record->position, size);
    if (n > 0)
        std::memcpy(buffer, download->GetPartialData() + record->position, n);
    // The lock is held across the copy, since the download may still be adding to the buffer.
    download->UnlockPartialData();
    record->position += n;
    *read = n;
    return n < size ? kResultEndOfFile : kResultOK;
}

Result AudioClip::DownloadSeek(void* handle, unsigned position, void* userData)
{
    DownloadHandle* record = static_cast<DownloadHandle*>(userData);
    if (handle == nullptr || record == nullptr)
        return kResultInvalidParameter;
    // A handle opened for streaming can't seek at all; otherwise a position equal to the estimate,
    // the end, is still allowed.
    if (record->streaming || position > record->estimatedSize)
        return kResultCouldNotSeek;
    record->position = position;
    return kResultOK;
}

template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer)
{
    // The order of the Transfer and Align calls is the stored layout, so a field moved or added
    // here changes how existing data is read.
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        const int target = transfer.GetTargetPlatform();
        if (target == 18 || target == 20)
        {
            // These targets take the sample count, the 3D switch and the bytes.
            int32_t samples = int32_t(GetSampleCount());
            transfer.Transfer(samples, "m_Samples");
            transfer.Transfer(m_3D, "m_3D");
            // Target 20 pads after the one-byte switch, while for target 18 the bytes follow it
            // directly.
            if (target == 20)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_3D, "m_3D");
    transfer.Transfer(m_UseHardware, "m_UseHardware");
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // m_Stream has to be read before this test, since it decides whether a file range or the
        // bytes themselves come next.
        if (m_Stream == 2)
        {
            // The bytes stay in the streamed resource file beside the asset.
            int32_t offset = 0, size = 0;
            transfer.Transfer(offset, "offset");
            transfer.Transfer(size, "size");
            const ResourceImage* image = transfer.GetReader().GetResourceImage(ResourceImage::kStreamed);
            m_ResourceOffset = uint32_t(offset);
            m_ResourceSize = uint32_t(size);
            // Without the image the path stays empty, so MakeSoundOfThisClip falls back to
            // m_AudioData and makes no sound if that is empty.
            m_ResourcePath = image != nullptr ? image->GetPath() : std::string();
            if (image == nullptr)
                ErrorStringWithContext("AudioClip: the streamed resource file of this clip is missing",
                                       GetInstanceID());
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

IMPLEMENT_OBJECT_CLASS(AudioClip)
