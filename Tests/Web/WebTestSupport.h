#pragma once

// What the web tests share: a run loop that polls the URL connections and the
// archive decompressors until a condition holds (or a few seconds passed).

#include "Platform/URLKit/URLConnection.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"

#include <chrono>
#include <functional>

inline bool RunUntil(const std::function<bool()>& condition, double seconds = 5.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        PollURLConnections(5);
        UpdateWebArchiveDecompressors();
        if (condition())
            return true;
    }
    return false;
}
