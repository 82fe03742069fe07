#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

// Hands out small integer indices starting at 1 and reuses freed ones last-in
// first-out; 0 is never handed out. A free index's entry holds the next free
// index.
class IndexAllocator
{
public:
    IndexAllocator();

    uint32_t Allocate();
    // Indices that were never handed out are refused with an error.
    void Free(uint32_t index);

private:
    dynamic_array<uint32_t> m_Next;
    uint32_t m_FreeHead;
};
