#pragma once

// The decoder allocator handed to the LZMA SDK. An 8 MiB dictionary, the size
// the engine's archives are made with, comes from one shared block that is kept
// and reused by successive downloads; everything else is allocated with label
// File. Failures return null (the decoder reports them), never stop the process.

extern "C" {
#include <lzma/LzmaDec.h>
}

enum
{
    kSharedLzmaDictionarySize = 8388608
};

ISzAlloc* GetLzmaAllocator();
