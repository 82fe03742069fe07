#pragma once

// Engine events that several modules subscribe to: each event has an array of
// six function slots that the engine runs when the event happens.

typedef void GlobalCallback();

class CallbackArray
{
public:
    enum
    {
        kSlotCount = 6
    };

    // Takes the first free slot; ignored when all six are taken.
    void Register(GlobalCallback* callback);
    // Clears every slot holding the function.
    void Unregister(GlobalCallback* callback);
    // Calls the slots 0 to 5 in order, skipping empty ones.
    void Invoke() const;
    GlobalCallback* GetSlot(int index) const { return m_Slots[index]; }

private:
    GlobalCallback* m_Slots[kSlotCount] = {};
};

// The events the engine runs.
enum GlobalCallbackIndex
{
    kAfterLevelLoadedCallbacks = 0,
    kAfterLevelObjectsUnloadedCallbacks = 2,
    kAfterGraphicsInitializedCallbacks = 5,
    kGlobalCallbackArrayCount = 8
};

struct GlobalCallbacks
{
    CallbackArray arrays[kGlobalCallbackArrayCount];
};

// The process-wide table, all slots empty when the program starts.
GlobalCallbacks& GetGlobalCallbacks();
