#pragma once

#include <vector>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Objects/Object.h"

class AudioClip;

// What the manager and clips call of the audio components that sit on game
// objects (sources, listeners, reverb zones); those install themselves here
// when their classes initialise, and every call is skipped while none is.
struct AudioHooks
{
    // The kit's 3D roll-off: (channel, distance) -> gain.
    AudioKit::RolloffCallback rolloff = nullptr;
    // Manager shutdown: components release their channels, units and reverbs.
    void (*shutdownComponents)() = nullptr;
    // After a new system: components make their kit objects again.
    void (*reinitializeComponents)() = nullptr;
    // The manager paused or resumed; resuming gives the ticks spent paused.
    void (*pauseChanged)(bool paused, uint64_t pausedTicks) = nullptr;
    void (*update)() = nullptr;
    void (*fixedUpdate)() = nullptr;
    // A clip takes back a stream channel that still belongs to its owner.
    void (*channelTakenBack)(AudioKit::Channel channel) = nullptr;
};

AudioHooks& GetAudioHooks();

// Calls function on every live object of the class (or derived), by
// instance ID, each looked up again before its call.
template <class T, class Function> void ForEachObjectOfClass(int classID, Function function)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, true);
    for (int id : ids)
        if (T* object = static_cast<T*>(FindObjectForInstanceID(id)))
            function(*object);
}
