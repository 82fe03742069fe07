// Fuzzes the player preferences file as the store reads it at start. Every
// file is either read or set aside with a message; a file that was read must
// be read again after the store rewrote it, with the same values.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Core/Files/FileUtilities.h"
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
    const std::string path = FuzzScratchFolder() + "/fuzz.prefs";
    std::remove((path + ".corrupt").c_str());
    WriteFuzzFile(path, data, size);
    bool read = false;
    {
        UserDefaults first(path);
        // A file that could not be read was moved aside.
        read = FileExists(path);
        first.SetText("fuzz key", std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
        if (!first.Synchronize())
            std::abort();
    }
    UserDefaults second(path);
    const UserDefaultsValue* value = second.Get("fuzz key");
    if (!FileExists(path) || value == nullptr || value->kind != UserDefaultsValue::kText ||
        value->text != std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64))
    {
        std::fprintf(stderr, "the store did not read back what it wrote (the fuzzed file was %s)\n",
                     read ? "read" : "set aside");
        std::abort();
    }
    return 0;
}
