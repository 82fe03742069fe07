#pragma once

// Rotation curves of animation clips kept in packed form: key times in
// hundredths of a second as differences, values as packed quaternions,
// slopes as 6-bit floats (the out slopes only when some key's differ from
// its in slopes).

#include <string>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Graphics/PackedBitVector.h"

// A rotation curve with the path of the transform it animates.
struct QuaternionCurve
{
    AnimationCurveQuat curve;
    std::string path;
};

struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    // The curve's wrap modes, in the script API's numbering.
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;
};

void CompressQuaternionCurve(CompressedAnimationCurve& compressed, const QuaternionCurve& curve);
// A form whose vectors hold fewer bytes than their items, or disagree on the
// key count, is refused with an error: the curve is left without keys (the
// path copied) and the result is false.
bool DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, QuaternionCurve& curve);
