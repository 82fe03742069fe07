#pragma once

// Captures what the engine log prints while a test runs, from any thread.

#include "Runtime/Core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class CapturedLog
{
public:
    CapturedLog()
    {
        Lines().clear();
        SetConsoleRedirect(Capture);
    }
    ~CapturedLog() { SetConsoleRedirect(nullptr); }

    std::vector<std::string> GetLines() const
    {
        std::lock_guard<std::mutex> lock(Guard());
        return Lines();
    }

    // Forgets what was printed so far.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(Guard());
        Lines().clear();
    }

    // The number of printed lines that contain text.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : GetLines())
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

private:
    static int Capture(int level, const char* format, va_list args)
    {
        char text[4096];
        vsnprintf(text, sizeof(text), format, args);
        std::lock_guard<std::mutex> lock(Guard());
        Lines().push_back(text);
        return 0;
    }
    static std::mutex& Guard()
    {
        static std::mutex guard;
        return guard;
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};
