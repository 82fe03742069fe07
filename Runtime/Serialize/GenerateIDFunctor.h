#pragma once

#include "Runtime/Serialize/TransferFlags.h"

// Called by the reference remapper for every object reference it visits:
// receives the referenced instance ID with the field's meta flags and returns
// the ID to store back.
class GenerateIDFunctor
{
public:
    virtual int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
