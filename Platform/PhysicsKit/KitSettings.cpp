/*
 * Holds physics settings as plain values and tables, with no call into a physics engine.
 * Parameters start from a switch of defaults and change through a checked setter that leaves the
 * old value in place when it refuses. Group tables treat a pair as unordered: collision bits are
 * written in both directions, while actor pairs are sorted before they are stored or looked up.
 */
#include "Platform/PhysicsKit/KitSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

KitParameters::KitParameters()
{
    for (int i = 0; i < NX_PARAMS_NUM_VALUES; ++i)
        m_Values[i] = Default(NxParameter(i));
}

float KitParameters::Default(NxParameter parameter)
{
    switch (parameter)
    {
    case NX_SKIN_WIDTH:
        return 0.025f;
    case NX_DEFAULT_SLEEP_LIN_VEL_SQUARED:
        // The parameter is a squared speed, so 0.15 is stored as 0.0225.
        return 0.15f * 0.15f;
    case NX_DEFAULT_SLEEP_ANG_VEL_SQUARED:
        return 0.14f * 0.14f;
    case NX_BOUNCE_THRESHOLD:
        return -2;
    case NX_MAX_ANGULAR_VELOCITY:
        return 7;
    case NX_CCD_EPSILON:
        return 0.01f;
    case NX_PARAMETER_98:
        return 1;
    default:
        return 0;
    }
}

bool KitParameters::Set(NxParameter parameter, float value, char* message, size_t messageSize)
{
    if (int(parameter) < 0 || int(parameter) >= NX_PARAMS_NUM_VALUES)
    {
        std::snprintf(message, messageSize, "Unknown physics SDK parameter");
        return false;
    }
    // The bounce threshold is left out because its own default is -2.
    const bool mustBeNonNegative =
        parameter == NX_SKIN_WIDTH || parameter == NX_DEFAULT_SLEEP_LIN_VEL_SQUARED ||
        parameter == NX_DEFAULT_SLEEP_ANG_VEL_SQUARED || parameter == NX_MAX_ANGULAR_VELOCITY;
    // The finite test is needed for NaN, since NaN < 0 is false and would pass the sign test.
    if (!std::isfinite(value) || (mustBeNonNegative && value < 0))
    {
        std::snprintf(message, messageSize, "Invalid value %g for physics SDK parameter %d", double(value),
                      int(parameter));
        return false;
    }
    m_Values[parameter] = value;
    return true;
}

float KitParameters::Get(NxParameter parameter) const
{
    // An unknown number reads as 0, the same as a parameter whose value is 0.
    if (int(parameter) < 0 || int(parameter) >= NX_PARAMS_NUM_VALUES)
        return 0;
    return m_Values[parameter];
}

NxMaterialDesc KitDefaultMaterialDesc()
{
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.5f;
    desc.staticFriction = 0.5f;
    return desc;
}

bool IsValidMaterialDesc(const NxMaterialDesc& desc)
{
    // Friction has no upper limit here, and static friction may be lower than dynamic.
    return std::isfinite(desc.dynamicFriction) && std::isfinite(desc.staticFriction) &&
           std::isfinite(desc.restitution) && std::isfinite(desc.dynamicFrictionV) &&
           std::isfinite(desc.staticFrictionV) && desc.dirOfAnisotropy.isFinite() &&
           desc.dynamicFrictionV >= 0 && desc.staticFrictionV >= 0 && desc.dynamicFriction >= 0 &&
           desc.staticFriction >= 0 && desc.restitution >= 0 && desc.restitution <= 1 &&
           desc.frictionCombineMode >= NX_CM_AVERAGE && desc.frictionCombineMode <= NX_CM_MAX &&
           desc.restitutionCombineMode >= NX_CM_AVERAGE && desc.restitutionCombineMode <= NX_CM_MAX;
}

KitGroupTables::KitGroupTables()
{
    std::fill(std::begin(m_Collision), std::end(m_Collision), 0xffffffffu);
}

bool KitGroupTables::SetCollision(NxU16 group1, NxU16 group2, bool enable)
{
    // Checked before the shifts, as shifting a 32-bit value by 32 or more is undefined.
    if (group1 >= 32 || group2 >= 32)
        return false;
    if (enable)
    {
        // Groups 3 and 5 set bit 5 of row 3 and bit 3 of row 5, so Collides can read one row in
        // either argument order.
        m_Collision[group1] |= 1u << group2;
        m_Collision[group2] |= 1u << group1;
    }
    else
    {
        m_Collision[group1] &= ~(1u << group2);
        m_Collision[group2] &= ~(1u << group1);
    }
    return true;
}

bool KitGroupTables::Collides(NxU16 group1, NxU16 group2) const
{
    return group1 < 32 && group2 < 32 && (m_Collision[group1] & (1u << group2)) != 0;
}

void KitGroupTables::SetActorPairFlags(NxU16 group1, NxU16 group2, NxU32 flags)
{
    // (7, 2) and (2, 7) both become low 2, high 7, and so share one entry.
    const NxU16 low = std::min(group1, group2), high = std::max(group1, group2);
    for (ActorPair& pair : m_ActorPairs)
        if (pair.low == low && pair.high == high)
        {
            // Flags are replaced, not merged; setting 0 keeps the entry in the list.
            pair.flags = flags;
            return;
        }
    m_ActorPairs.push_back(ActorPair{low, high, flags});
}

NxU32 KitGroupTables::ActorPairFlags(NxU16 group1, NxU16 group2) const
{
    const NxU16 low = std::min(group1, group2), high = std::max(group1, group2);
    for (const ActorPair& pair : m_ActorPairs)
        if (pair.low == low && pair.high == high)
            return pair.flags;
    return 0;
}
