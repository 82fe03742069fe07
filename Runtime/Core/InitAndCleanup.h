#pragma once

// Static init and cleanup callbacks of engine units. A unit registers from a
// static initialiser:
//     static RegisterInitAndCleanup gRegisterFoo(InitFoo, CleanupFoo);
// start-up runs the init functions in ascending order and shutdown runs the
// cleanup functions in reverse.

typedef void (*InitCallback)();
typedef void (*CleanupCallback)();

class InitAndCleanupTable
{
public:
    enum
    {
        kMaxEntries = 40
    };

    // Constant-initialised, so registration works from any static initialiser.
    constexpr InitAndCleanupTable() : m_Entries(), m_Count(0) {}

    // Returns false (and logs) when the table is full.
    bool Add(InitCallback init, CleanupCallback cleanup, int order);
    // Sorts by order (entries of equal order in no defined order), then calls
    // every init function first to last. An init function may register more.
    void RunInitCallbacks();
    // Calls every cleanup function last to first.
    void RunCleanupCallbacks();
    int GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int order = 0;
        InitCallback init = nullptr;
        CleanupCallback cleanup = nullptr;
    };
    Entry m_Entries[kMaxEntries];
    int m_Count;
};

// Registers with the engine's table; either function may be null.
class RegisterInitAndCleanup
{
public:
    RegisterInitAndCleanup(InitCallback init, CleanupCallback cleanup, int order = 0);
};

void RunInitCallbacks();
void RunCleanupCallbacks();
