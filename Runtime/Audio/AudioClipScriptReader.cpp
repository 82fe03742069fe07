// Clips whose samples a script makes: the clip's managed object holds a
// reader and a position callback, and the kit asks for samples through the
// two callbacks below, on the main thread for a clip read whole and on the
// kit's stream thread for a streamed one.

#include <cstdint>
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ScriptingUtility.h"

using namespace AudioKit;

namespace
{
AudioClip* ClipOfSound(Sound* sound)
{
    void* user = nullptr;
    if (sound == nullptr || sound->getUserData(&user) != kResultOK)
        return nullptr;
    return static_cast<AudioClip*>(user);
}

// Calls the clip's managed method with one argument on this thread, attached
// to the clip's domain for the call; false when the method raised.
bool InvokeOnClip(AudioClip& clip, void* domain, void* method, void* argument)
{
    MonoObject* instance = clip.GetCachedScriptingObject();
    if (instance == nullptr || method == nullptr)
        return true;
    ScriptingThreadAttachScope attach(static_cast<MonoDomain*>(domain));
    void* arguments[1] = {argument};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(static_cast<MonoMethod*>(method), instance, arguments, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, &clip);
        return false;
    }
    return true;
}
} // namespace

bool AudioClip::ScriptClipFits(int lengthSamples, int channels, bool stream)
{
    const uint64_t kMaxWholeBytes = 512ull << 20;
    const uint64_t kMaxStreamedBytes = UINT32_MAX;
    if (lengthSamples <= 0 || channels <= 0)
        return false;
    const uint64_t bytes = uint64_t(lengthSamples) * uint64_t(channels) * sizeof(float);
    return bytes <= (stream ? kMaxStreamedBytes : kMaxWholeBytes);
}

bool AudioClip::InitScriptClip(const std::string& name, int lengthSamples, int channels, int frequency, bool is3D,
                               bool stream)
{
    ReleaseSounds();
    m_ScriptMade = true;
    m_ScriptReaderFailed = false;
    m_ScriptLength = lengthSamples;
    m_ScriptStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = is3D;
    m_Format = kFormatPCMFloat;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    m_ScriptDomain = nullptr;
    m_ScriptReadMethod = nullptr;
    m_ScriptPositionMethod = nullptr;
    if (GetCachedScriptingObject() != nullptr)
    {
        m_ScriptDomain = mono_domain_get();
        FindScriptMethods();
    }
    return CreateSound();
}

void AudioClip::FindScriptMethods()
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("AudioClip") : nullptr;
    if (klass == nullptr)
        return;
    m_ScriptReadMethod = mono_class_get_method_from_name(klass, "InvokePCMReaderCallback_Internal", 1);
    m_ScriptPositionMethod = mono_class_get_method_from_name(klass, "InvokePCMSetPositionCallback_Internal", 1);
}

Sound* AudioClip::MakeScriptSound(unsigned mode)
{
    CreateSoundInfo info;
    info.suggestedType = m_Type;
    info.format = m_Format;
    info.defaultFrequency = m_Frequency;
    info.channels = m_Channels;
    info.length = unsigned(uint64_t(m_Channels) * uint64_t(m_ScriptLength) * 4u);
    info.pcmRead = ScriptRead;
    info.pcmSetPosition = ScriptSetPosition;
    info.userData = this;
    return MakeSound(GetName(), mode, info);
}

void AudioClip::FreeScriptReaderArray()
{
    FreeScriptingGCHandle(m_ReaderArrayHandle);
    m_ReaderArrayHandle = 0;
    m_ReaderArrayLength = 0;
}

Result AudioClip::ScriptRead(Sound* sound, void* data, unsigned bytes)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return kResultInvalidParameter;
    const size_t count = bytes / sizeof(float);
    // A reader that threw once is not asked again: a whole clip would call
    // it for every chunk, a streamed one for every buffer, each call logging
    // the same exception.
    if (clip->m_ScriptReaderFailed.load())
    {
        std::memset(data, 0, bytes);
        return kResultOK;
    }
    if (count == 0 || clip->GetCachedScriptingObject() == nullptr || clip->m_ScriptReadMethod == nullptr)
        return kResultOK;
    ScriptingThreadAttachScope attach(static_cast<MonoDomain*>(clip->m_ScriptDomain));
    // The reader sees exactly the samples asked for: the array is remade
    // when the kit asks for a different count.
    if (clip->m_ReaderArrayHandle == 0 || clip->m_ReaderArrayLength != count)
    {
        clip->FreeScriptReaderArray();
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), count);
        clip->m_ReaderArrayHandle = CreateScriptingGCHandle(reinterpret_cast<MonoObject*>(array));
        clip->m_ReaderArrayLength = count;
    }
    MonoArray* array = reinterpret_cast<MonoArray*>(GetScriptingGCHandleTarget(clip->m_ReaderArrayHandle));
    float* samples = static_cast<float*>(GetScriptingArrayElementAddress(array, 0, sizeof(float)));
    // A reader that leaves part of the array alone gives silence there, not
    // the samples of the previous call.
    std::memset(samples, 0, count * sizeof(float));
    if (InvokeOnClip(*clip, clip->m_ScriptDomain, clip->m_ScriptReadMethod, array))
        std::memcpy(data, samples, count * sizeof(float));
    else
    {
        clip->m_ScriptReaderFailed = true;
        std::memset(data, 0, bytes);
    }
    return kResultOK;
}

Result AudioClip::ScriptSetPosition(Sound* sound, int, unsigned position, unsigned)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return kResultInvalidParameter;
    int value = int(position);
    InvokeOnClip(*clip, clip->m_ScriptDomain, clip->m_ScriptPositionMethod, &value);
    return kResultOK;
}
