/*
 * Hooks the engine log for the object's lifetime and stores what arrives in two lists, one of
 * structured entries and one of formatted console lines. The hooks are static functions, so the
 * lists and the mutex guarding them are static too and shared by all instances. Keep one capture
 * alive at a time: a second would clear the first's lists, and the end of either unhooks both.
 */
#pragma once

// Captures the engine's log entries and console output while a test runs,
// and keeps them off the console.

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"

class EngineLogCapture
{
public:
    struct Entry
    {
        std::string message;
        unsigned mode;
        int contextInstanceID;
        // The source position the entry was logged from.
        std::string file;
        int line;
    };

    EngineLogCapture()
    {
        // Held while clearing and hooking, so an entry logged by another thread waits and lands in
        // the emptied lists.
        std::lock_guard<std::mutex> lock(Guard());
        Entries().clear();
        Console().clear();
        SetLogEntryHook(OnEntry);
        SetConsoleRedirect(OnConsole);
    }
    ~EngineLogCapture()
    {
        SetLogEntryHook(nullptr);
        SetConsoleRedirect(nullptr);
    }
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    std::vector<Entry> GetEntries() const
    {
        // The copy is made under the lock, so callers can walk it while other threads log.
        std::lock_guard<std::mutex> lock(Guard());
        return Entries();
    }
    // Log entries whose message contains text.
    int Count(const std::string& text) const
    {
        int count = 0;
        // GetEntries takes the lock itself; holding it here too would deadlock, as std::mutex is
        // not recursive.
        for (const Entry& entry : GetEntries())
            if (entry.message.find(text) != std::string::npos)
                ++count;
        return count;
    }
    int EntryCount() const { return int(GetEntries().size()); }
    // Console lines (log entries included) that contain text.
    int ConsoleCount(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(Guard());
        int count = 0;
        for (const std::string& line : Console())
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

private:
    static void OnEntry(const char* message, int errorNum, const char* file, int line, unsigned mode,
                        int contextInstanceID, int identifier)
    {
        std::lock_guard<std::mutex> lock(Guard());
        // A null file becomes "", since a std::string can't be built from null.
        Entries().push_back(Entry{message, mode, contextInstanceID, file != nullptr ? file : "", line});
    }
    static int OnConsole(int level, const char* format, va_list args)
    {
        // Longer lines are cut to 4095 characters and the terminator, so ConsoleCount can't find
        // text beyond that.
        char text[4096];
        vsnprintf(text, sizeof(text), format, args);
        std::lock_guard<std::mutex> lock(Guard());
        Console().push_back(text);
        return 0;
    }
    static std::mutex& Guard()
    {
        static std::mutex guard;
        return guard;
    }
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }
    static std::vector<std::string>& Console()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};
