#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"

class WWW;

// Sound data as an asset: encoded bytes kept in the asset (or a resource file
// beside it for streamed clips), a download, a sample queue or a script's
// reader; the clip makes the kit sound and the channels sources play.
class AudioClip : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioClip, NamedObject)
public:
    // The kit's sound types.
    enum
    {
        kTypeUnknown = 0,
        kTypeAIFF = 2,
        kTypeIT = 10,
        kTypeMOD = 12,
        kTypeMPEG = 13,
        kTypeOggVorbis = 14,
        kTypeRaw = 16,
        kTypeS3M = 17,
        kTypeWAV = 20,
        kTypeXM = 21,
        kTypeAudioQueue = 24
    };
    // Load states.
    enum
    {
        kLoaded = 0,
        kUnloaded = 3
    };

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    // An empty clip under a new instance ID (for downloads and scripts).
    static AudioClip* CreateNew();

    // Makes the sound unless the mode says a loading thread already did.
    void OnLoaded(int mode) override;
    void ThreadAwake() override;

    bool CreateSound();
    void ReleaseSounds();
    bool IsReadyToPlay();
    // A paused channel for a source or one-shot; null without one.
    AudioKit::Channel CreateChannel();
    void Set3D(bool is3D);
    bool Is3D() const { return m_3D; }
    float GetLengthSeconds() const;
    uint32_t GetSampleCount() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    int GetLoadState() const { return m_LoadState; }
    AudioKit::Sound* GetSound() const { return m_Sound; }
    bool IsQueueFed() const { return m_QueueFed; }
    bool HasKeptData() const { return !m_AudioData.empty(); }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }

    // count frames of all channels from offsetSamples; nothing outside the clip.
    void GetData(float* data, uint32_t count, int offsetSamples);
    void SetData(const float* data, uint32_t count, int offsetSamples);

    bool InitFromDownload(WWW* download, bool queueFed, bool stream, int type);
    bool InitFromMemory(const uint8_t* bytes, size_t size, bool is3D, bool useHardware, int loadType,
                        bool downloadBacked, int type, int format);

    // A clip whose 32-bit float samples come from its managed object's
    // reader callback: read whole when made, or on the kit's stream thread
    // as it plays when stream is set.
    bool InitScriptClip(const std::string& name, int lengthSamples, int channels, int frequency, bool is3D,
                        bool stream);
    // Whether a script's clip of that many frames and channels can be made:
    // one read whole keeps its samples in memory (at most the audio kit's
    // 512 MB of sample data), a streamed one still names its length in
    // 32-bit bytes.
    static bool ScriptClipFits(int lengthSamples, int channels, bool stream);
    bool IsScriptMade() const { return m_ScriptMade; }
    // Whether the last making of the clip's sound failed for want of memory
    // for its samples (a script's clip then raises instead of logging).
    bool SamplesRefused() const { return m_SamplesRefused; }

    // Bytes for a queue-fed clip's reader (16-bit samples).
    void QueueSamples(const uint8_t* bytes, size_t size);

    // The type of a file extension, compared in lower case (0 unknown).
    static int TypeOfExtension(const std::string& extension);
    static bool IsStreamingSupported(const std::string& extension);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The kit callbacks of download-backed streams and queue-fed clips.
    static AudioKit::Result DownloadOpen(const char* name, int unicode, unsigned* size, void** handle,
                                         void** userData);
    static AudioKit::Result DownloadClose(void* handle, void* userData);
    static AudioKit::Result DownloadRead(void* handle, void* buffer, unsigned size, unsigned* read, void* userData);
    static AudioKit::Result DownloadSeek(void* handle, unsigned position, void* userData);
    static AudioKit::Result QueueRead(AudioKit::Sound* sound, void* data, unsigned bytes);
    // The kit callbacks of script-made clips (AudioClipScriptReader.cpp).
    static AudioKit::Result ScriptRead(AudioKit::Sound* sound, void* data, unsigned bytes);
    static AudioKit::Result ScriptSetPosition(AudioKit::Sound* sound, int subsound, unsigned position,
                                              unsigned unit);

protected:
    ~AudioClip() override;

private:
    // Locks count frames from offsetSamples; length gets their bytes.
    AudioKit::Result LockFrames(int offsetSamples, uint32_t count, int64_t* length, void** part1, void** part2,
                                unsigned* length1, unsigned* length2);
    unsigned SoundMode() const;
    AudioKit::Sound* MakeDownloadStream();
    AudioKit::Sound* MakeQueueStream();
    AudioKit::Sound* MakeScriptSound(unsigned mode);
    // Finds the managed methods the script callbacks invoke.
    void FindScriptMethods();
    void FreeScriptReaderArray();
    // Creation through the manager with the type fallback and loop-off.
    AudioKit::Sound* MakeSound(const char* nameOrData, unsigned mode, AudioKit::CreateSoundInfo& info);
    AudioKit::Sound* MakeSoundOfThisClip();
    void ReadBackFormat();

    int m_Format;
    int m_Type;
    bool m_3D;
    bool m_UseHardware;
    int m_Stream;
    dynamic_array<uint8_t> m_AudioData;
    std::string m_ResourcePath;
    uint32_t m_ResourceOffset;
    uint32_t m_ResourceSize;

    AudioKit::Sound* m_Sound;
    int m_LoadState;
    int m_Channels;
    int m_Frequency;
    int m_BitsPerSample;

    WWW* m_Download;
    bool m_DownloadBacked;
    bool m_StreamsFromDownload;
    bool m_QueueFed;
    Mutex m_QueueMutex;
    dynamic_array<uint8_t> m_SampleQueue;

    std::vector<std::pair<AudioKit::Sound*, AudioKit::Channel>> m_StreamInstances;

    bool m_ScriptMade;
    bool m_ScriptStream;
    int m_ScriptLength;
    // The managed domain of the thread that made the clip, and the managed
    // methods that call its callbacks (runtime types kept opaque here).
    void* m_ScriptDomain;
    void* m_ScriptReadMethod;
    void* m_ScriptPositionMethod;
    // The float array handed to the reader, one per clip, so a streamed
    // clip's thread never shares it with a clip being read on the main one.
    uint32_t m_ReaderArrayHandle;
    size_t m_ReaderArrayLength;
    // Set once the reader has thrown: it is not called again for this clip,
    // whose remaining samples are silence.
    std::atomic<bool> m_ScriptReaderFailed;
    bool m_SamplesRefused;
};
