#pragma once

#include <cstdint>

#include "Runtime/Animator/movanta/memory.h"

// Before an asset reads its constant, one block of the stored size is
// reserved so the constant lands in one piece. A stored size the object's
// remaining bytes cannot hold is not believed: nothing is reserved and the
// chain grows block by block as the constant reads. Other transfers that
// find no constant make an empty one, which needs no reserved block (the
// stored size may be what a refused read left behind).
template <class TransferFunction>
void ReserveConstantBlock(TransferFunction& transfer, movanta::memory::ChainedAllocator& allocator, uint32_t size)
{
    if constexpr (TransferFunction::IsReading())
    {
        if (size <= transfer.GetReader().GetRemainingBytes())
            allocator.AddBlock(size);
    }
}
