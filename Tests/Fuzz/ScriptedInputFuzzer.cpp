// Fuzzes the scripted input file a headless session replays: every line is
// an event or a logged refusal, and the events come out in frame order, each
// once.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/Shell/ScriptedInput.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Tests/Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedInput input;
    input.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.input");
    const size_t count = input.GetEventCount();
    size_t taken = 0;
    // Ticks in growing steps, as the display link runs them, then the rest.
    for (uint64_t frame = 0; frame < 64 && !input.IsEmpty(); frame += 1 + frame / 4)
    {
        for (const ScriptedEvent& event : input.TakeEventsUpTo(frame))
        {
            if (event.frame > frame)
                std::abort();
            ++taken;
        }
    }
    taken += input.TakeEventsUpTo(UINT64_MAX).size();
    if (taken != count || !input.IsEmpty())
    {
        std::fprintf(stderr, "%zu events loaded, %zu taken\n", count, taken);
        std::abort();
    }
    return 0;
}
