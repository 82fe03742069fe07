#pragma once

// An animation event: a script method to call when playback passes a time of
// a clip, with at most one argument taken from the event.

#include <string>

#include "Runtime/Objects/PPtr.h"

class AnimationState;

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    // Carried with the event; firing does not read it.
    int messageOptions = 0;
    // The state that fires the event, set only while its method runs.
    AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    static constexpr size_t kMinimumStoredSize = 32;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

namespace Ardyn
{
class Component;
}
using Ardyn::Component;

// Calls the event's method on every script of the component's game object
// that has one, with the argument its parameter type asks for; false (and
// nothing called) when the game object is not active.
bool FireEvent(AnimationEvent& event, AnimationState* state, Component& component);
