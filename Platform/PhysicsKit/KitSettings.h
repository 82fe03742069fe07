#pragma once

// What the physics kit holds without Bullet: the SDK's parameters, the rule a
// material's description follows and a scene's group tables. The kit's own
// objects keep them here, and so does the loader's kit, which answers for the
// kit until the kit's module is loaded: both take and refuse the same.

#include <cstddef>
#include <vector>

#include "Runtime/Physics/PhysicsKit.h"

// The SDK's global parameters, from the kit's starting values.
class KitParameters
{
public:
    KitParameters();
    // False for an unknown number or a refused value; message (of
    // messageSize bytes) then says which.
    bool Set(NxParameter parameter, float value, char* message, size_t messageSize);
    float Get(NxParameter parameter) const;
    static float Default(NxParameter parameter);

private:
    float m_Values[NX_PARAMS_NUM_VALUES];
};

// A scene's default material (index 0) as the scene starts with it.
NxMaterialDesc KitDefaultMaterialDesc();
// Finite values, frictions not negative, restitution in [0, 1], known modes.
bool IsValidMaterialDesc(const NxMaterialDesc& desc);

// A scene's material table: index 0 is the default material, a released
// material leaves its slot empty for the next one made. The first empty slot
// after the default's (one past the end when none is), or kNoMaterialSlot
// when the indices (16 bits) are used up.
constexpr size_t kNoMaterialSlot = size_t(0x10000);
template <class Material>
size_t FreeMaterialSlot(const std::vector<Material*>& slots)
{
    size_t index = 1;
    while (index < slots.size() && slots[index] != nullptr)
        ++index;
    return index > 0xffff ? kNoMaterialSlot : index;
}
// Puts the material into the slot FreeMaterialSlot gave.
template <class Material>
void PlaceMaterial(std::vector<Material*>& slots, size_t index, Material* material)
{
    if (index == slots.size())
        slots.push_back(material);
    else
        slots[index] = material;
}

// Which shape groups collide (all, to begin with) and what touches each pair
// of actor groups reports (nothing, to begin with).
class KitGroupTables
{
public:
    KitGroupTables();
    // False (nothing changes) for a group past 31.
    bool SetCollision(NxU16 group1, NxU16 group2, bool enable);
    bool Collides(NxU16 group1, NxU16 group2) const;
    void SetActorPairFlags(NxU16 group1, NxU16 group2, NxU32 flags);
    NxU32 ActorPairFlags(NxU16 group1, NxU16 group2) const;

    // The pairs given flags, in the order they were first given.
    struct ActorPair
    {
        NxU16 low, high;
        NxU32 flags;
    };
    const std::vector<ActorPair>& ActorPairs() const { return m_ActorPairs; }

private:
    NxU32 m_Collision[32];
    std::vector<ActorPair> m_ActorPairs;
};
