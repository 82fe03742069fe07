#include "Runtime/Core/IndexAllocator.h"

#include "Runtime/Core/Log.h"

IndexAllocator::IndexAllocator() : m_Next(kMemDynamicArrayId), m_FreeHead(1)
{
    // Entry 0 is never free; it only keeps the indices starting at 1.
    m_Next.push_back(2);
}

uint32_t IndexAllocator::Allocate()
{
    if (m_FreeHead == m_Next.size())
        m_Next.push_back(m_FreeHead + 1);
    uint32_t index = m_FreeHead;
    m_FreeHead = m_Next[index];
    return index;
}

void IndexAllocator::Free(uint32_t index)
{
    // An index outside the table would write past it or put 0 on the free chain.
    if (index == 0 || index >= m_Next.size())
    {
        ErrorStringMsg("IndexAllocator: index %u was never allocated", index);
        return;
    }
    m_Next[index] = m_FreeHead;
    m_FreeHead = index;
}
