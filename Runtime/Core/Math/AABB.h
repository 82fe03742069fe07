/*
 * Keeps a box as two vectors, compares boxes by both and hands both to a transfer object under
 * their names.
 */
#pragma once

#include "Runtime/Core/Math/Vector3.h"

// Axis-aligned box as centre and half size; same layout as the managed Bounds.
struct AABB
{
    Vector3f m_Center;
    // Centre 1 and extent 2 on an axis span -1 to 3.
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    bool operator!=(const AABB& b) const { return !(*this == b); }

    static const char* GetTypeString() { return "AABB"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }
};

// Two vectors of three 4-byte floats; another member would break the copying.
static_assert(sizeof(AABB) == 24, "AABB is shared with managed code by copying");
