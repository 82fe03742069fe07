#pragma once

// Lets one system's particles spawn particles in other systems while they
// live (birth), when they collide and when they die, up to two targets of
// each kind.

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystem;

class SubModule : public ParticleSystemModule
{
public:
    enum Kind
    {
        kKindBirth = 0,
        kKindCollision = 1,
        kKindDeath = 2,
        kKindCount = 3
    };

    SubModule() : ParticleSystemModule(false) {}

    // Reference i (0 or 1) of a kind.
    PPtr<ParticleSystem>& GetReference(int kind, int i) { return references[kind * 2 + i]; }

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(references[0], "subEmitterBirth");
        transfer.Transfer(references[1], "subEmitterBirth1");
        transfer.Transfer(references[2], "subEmitterCollision");
        transfer.Transfer(references[3], "subEmitterCollision1");
        transfer.Transfer(references[4], "subEmitterDeath");
        transfer.Transfer(references[5], "subEmitterDeath1");
    }

    // Kept as instance IDs and resolved through the ID map whenever used,
    // so a destroyed target is simply not found.
    PPtr<ParticleSystem> references[6];
};
