/*
 * Hashes names and path components to 32-bit IDs, and keeps a lazily built table of well-known
 * names with their IDs. The hashing functions share one CRC state convention, so a path built up
 * in steps ends with the same ID as the whole string hashed at once.
 */
#include "Runtime/Animator/movanta/NameID.h"

#include <cstring>

#include "Runtime/Core/Checksums/Crc32.h"

namespace movanta
{
namespace
{
// The position of a name is its public index, so entries must not be reordered. A list shorter
// than kNameIDTableSize would leave null pointers for strlen to read.
const char* const kWellKnownNames[kNameIDTableSize] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC",
    "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime",
    "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI",
    "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime",
    "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight", "TransitionTime",
    "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR",
    "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT",
    "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT",
    "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX",
    "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX",
    "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"};

struct NameIDTable
{
    NameIDEntry entries[kNameIDTableSize];

    NameIDTable()
    {
        for (int i = 0; i < kNameIDTableSize; ++i)
            entries[i] = {NameToID(kWellKnownNames[i]), kWellKnownNames[i]};
    }
};

const NameIDTable& GetTable()
{
    // A function-local static: a second caller waits for the first fill.
    static const NameIDTable table;
    return table;
}
} // namespace

// Hashes exactly length bytes, so the text needs no terminator and can be part of a longer string.
uint32_t NameToID(const char* bytes, size_t length)
{
    return Crc32Finish(Crc32Update(Crc32Init(), bytes, length));
}

uint32_t NameToID(const char* name)
{
    return NameToID(name, std::strlen(name));
}

// The index is not checked; it must lie from 0 to kNameIDTableSize - 1.
uint32_t NameTableID(int index)
{
    return GetTable().entries[index].id;
}

const NameIDEntry& GetNameIDTableEntry(int index)
{
    return GetTable().entries[index];
}
void InitAnimationCrc32Table()
{
    // The table is built on the first update, once, from any thread.
    Crc32Update(Crc32Init(), "", 0);
}

// Starting from Crc32Init, appending "Hips" and then "Spine" hashes "Hips/Spine". Pass the running
// state between calls, and apply Crc32Finish only after the last component.
uint32_t Crc32AppendPathComponent(uint32_t state, const char* name)
{
    if (state != Crc32Init())
        state = Crc32Update(state, "/", 1);
    return Crc32Update(state, name, std::strlen(name));
}
} // namespace movanta
