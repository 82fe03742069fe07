#pragma once

// Four signed offsets around a rectangle (a style's border, margin, padding
// and overflow, or a script's own), in the order the managed RectOffset's
// record and the stored form keep them.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"

struct RectOffset
{
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;

    int GetHorizontal() const { return m_Left + m_Right; }
    int GetVertical() const { return m_Top + m_Bottom; }

    // The rectangle grown by the offsets.
    Rectf Add(const Rectf& rect) const
    {
        return Rectf(rect.x - float(m_Left), rect.y - float(m_Top), rect.width + float(m_Left + m_Right),
                     rect.height + float(m_Top + m_Bottom));
    }
    // The rectangle shrunk by the offsets.
    Rectf Remove(const Rectf& rect) const
    {
        return Rectf(rect.x + float(m_Left), rect.y + float(m_Top), rect.width - float(m_Left + m_Right),
                     rect.height - float(m_Top + m_Bottom));
    }

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Left, "m_Left");
        transfer.Transfer(m_Right, "m_Right");
        transfer.Transfer(m_Top, "m_Top");
        transfer.Transfer(m_Bottom, "m_Bottom");
    }
};
static_assert(sizeof(RectOffset) == 16, "the managed RectOffset's record is four int32");
