#pragma once

// Small records the cameras store and hand around.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

// A 32-bit mask stored as "BitField" with one "m_Bits" member.
struct BitField
{
    uint32_t m_Bits;

    BitField() = default;
    explicit constexpr BitField(uint32_t bits) : m_Bits(bits) {}

    static const char* GetTypeString() { return "BitField"; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

struct Ray
{
    Vector3f origin;
    Vector3f direction;
};

// A camera draws into one to four colour surfaces.
enum
{
    kMaxCameraColorSurfaces = 4
};
