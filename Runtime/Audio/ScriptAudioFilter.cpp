/*
 * Passes audio blocks through a script's OnAudioFilterRead. UnitOfBehaviour makes a filter on
 * first use, stores it in the behaviour and returns its unit; the mixer then calls Read, which
 * copies the block into a managed array, invokes the script method and copies the array to the
 * output. The unit's user data points back to the filter, which is how Read and OfUnit find it.
 * GetUnit also records the calling thread's Mono domain, which Read needs to attach the mixer
 * thread.
 */
#include "Runtime/Audio/ScriptAudioFilter.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingUtility.h"

using namespace AudioKit;

ScriptAudioFilter::ScriptAudioFilter(MonoBehaviour* owner)
    : m_Domain(nullptr), m_Unit(nullptr), m_Owner(owner), m_InCall(0), m_Player(nullptr), m_ArrayHandle(0),
      m_ArrayLength(0)
{
    // This may leave the unit null, for instance before the audio manager exists; a later GetUnit
    // call tries again.
    GetUnit();
}

ScriptAudioFilter::~ScriptAudioFilter()
{
    // The unit goes first because its Read callback uses the array that the handle keeps alive.
    ReleaseUnit();
    FreeScriptingGCHandle(m_ArrayHandle);
}

DSP* ScriptAudioFilter::GetUnit()
{
    // The domain is refreshed even when the unit already exists, so Read attaches to the domain of
    // the latest caller rather than the one from construction.
    m_Domain = mono_domain_get();
    if (m_Unit != nullptr)
        return m_Unit;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return nullptr;
    DSPDescription description;
    description.read = Read;
    description.userData = this;
    DSP* unit = nullptr;
    Result result = manager->GetSystem()->createDSP(&description, &unit);
    if (result != kResultOK)
    {
        ErrorStringMsg("The script audio filter's unit could not be made: %s", ResultText(result));
        return nullptr;
    }
    m_Unit = unit;
    m_Unit->setUserData(this);
    m_Unit->setBypass(true);
    return m_Unit;
}

void ScriptAudioFilter::ReleaseUnit()
{
    if (m_Unit == nullptr)
        return;
    // The player is stopped while the unit still exists, so it is not left playing through a
    // released one.
    if (m_Player != nullptr)
        m_Player->Stop(true);
    m_Player = nullptr;
    Result result = m_Unit->release();
    if (result != kResultOK)
        ErrorStringMsg("The script audio filter's unit could not be released: %s", ResultText(result));
    // The pointer is cleared even after a failed release, so the next GetUnit makes a new unit.
    m_Unit = nullptr;
}

DSP* ScriptAudioFilter::UnitOfBehaviour(MonoBehaviour& behaviour)
{
    Ardyn::GameObject* gameObject = behaviour.GetGameObject();
    // These tests come before the filter is made, so a behaviour without the method is never given
    // one.
    if (behaviour.GetMethod(kScriptOnAudioFilterRead) == nullptr || gameObject == nullptr || !gameObject->IsActive())
        return nullptr;
    ScriptAudioFilter* filter = static_cast<ScriptAudioFilter*>(behaviour.GetAudioCustomFilter());
    if (filter == nullptr)
    {
        filter = new ScriptAudioFilter(&behaviour);
        behaviour.SetAudioCustomFilter(filter);
    }
    DSP* unit = filter->GetUnit();
    // The enabled state is applied on each request, to a unit just made as well as to an existing
    // one.
    if (unit != nullptr)
        unit->setBypass(!behaviour.GetEnabled());
    return unit;
}

ScriptAudioFilter* ScriptAudioFilter::OfUnit(DSP* unit)
{
    void* user = nullptr;
    if (unit == nullptr || unit->getUserData(&user) != kResultOK)
        return nullptr;
    return static_cast<ScriptAudioFilter*>(user);
}

Result ScriptAudioFilter::Read(DSPState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    ScriptAudioFilter* filter = OfUnit(state->instance);
    // On this path, and when the script method throws, out keeps what the caller put there.
    if (filter == nullptr || filter->m_Owner == nullptr || !filter->m_Owner->GetEnabled())
        return kResultOK;
    filter->m_InCall = 1;
    {
        ScriptingThreadAttachScope attach(filter->m_Domain);
        // The length counts samples per channel: 1024 with 2 channels gives 2048 floats, or 8192
        // bytes.
        const size_t n = size_t(length) * size_t(inChannels);
        // The array is reused until the block size changes, so a steady stream does not allocate
        // managed memory for every block.
        if (filter->m_ArrayHandle == 0 || filter->m_ArrayLength != n)
        {
            FreeScriptingGCHandle(filter->m_ArrayHandle);
            MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), n);
            filter->m_ArrayHandle = CreateScriptingGCHandle(reinterpret_cast<MonoObject*>(array));
            filter->m_ArrayLength = n;
        }
        MonoArray* array = reinterpret_cast<MonoArray*>(GetScriptingGCHandleTarget(filter->m_ArrayHandle));
        float* samples = static_cast<float*>(GetScriptingArrayElementAddress(array, 0, sizeof(float)));
        std::memcpy(samples, in, n * sizeof(float));
        MonoObject* instance = filter->m_Owner->GetInstance();
        ScriptingMethod* method = filter->m_Owner->GetMethod(kScriptOnAudioFilterRead);
        if (instance != nullptr && method != nullptr)
        {
            int channels = inChannels;
            // mono_runtime_invoke takes reference arguments as the object pointer itself and value
            // types by address, hence array beside &channels.
            void* arguments[2] = {array, &channels};
            MonoObject* exception = nullptr;
            // The script edits the array in place, so its result is read back through samples.
            // Passing &exception makes a script error come back here to be logged.
            mono_runtime_invoke(method->method, instance, arguments, &exception);
            if (exception != nullptr)
                LogScriptingException(exception, filter->m_Owner);
            else
                std::memcpy(out, samples, n * sizeof(float));
        }
    }
    filter->m_InCall = 0;
    return kResultOK;
}
