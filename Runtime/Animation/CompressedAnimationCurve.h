#pragma once

// Rotation curves of animation clips kept in packed form: key times in
// hundredths of a second as differences, values as packed quaternions,
// slopes as 6-bit floats (the out slopes only when some key's differ from
// its in slopes). The packing itself is the one the compressed meshes use.

#include <string>

#include "Runtime/Animation/AnimationCurves.h"
#include "Runtime/Core/PackedBitVector.h"

struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    // The curve's wrap rules as an AnimationCurve stores them.
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;

    // Fills every field from the curve.
    void CompressQuatCurve(const QuaternionCurve& curve);
    // Replaces the curve's keys, wrap rules and path. A form whose vectors
    // hold fewer bytes than their items, or disagree on the key count, is
    // refused with an error: the curve is left without keys (the path
    // copied) and the result is false.
    bool DecompressQuatCurve(QuaternionCurve& curve) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    static constexpr size_t kMinimumStoredSize = 52;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

private:
    void CompressTimes(const QuaternionCurve& curve);
    // The key times in hundredths (running sums of the stored differences).
    void DecompressTimes(uint32_t* hundredths) const;
};
