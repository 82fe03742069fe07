// Fuzzes the PNG reader behind launch images and the images of resources:
// every input is decoded to pixels of the size its header declares, within
// the largest texture, or refused with a message; never a crash, a read
// outside the data or an allocation the header alone asked for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/Image/PngDecoder.h"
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
    for (bool bottomUp : {false, true})
    {
        PngPixels pixels;
        if (!DecodePNG(data, size, "fuzz.png", bottomUp, pixels))
        {
            if (!pixels.rgba.empty())
                std::abort();
            continue;
        }
        if (pixels.width <= 0 || pixels.height <= 0 || uint32_t(pixels.width) > kLargestTextureSide ||
            uint32_t(pixels.height) > kLargestTextureSide ||
            pixels.rgba.size() != size_t(pixels.width) * size_t(pixels.height) * 4)
            std::abort();
    }
    return 0;
}
