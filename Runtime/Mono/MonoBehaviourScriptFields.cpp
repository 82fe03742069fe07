#include "Runtime/Mono/MonoBehaviourScriptFields.h"

// The script classes' fields are not serialized yet: a behaviour stores only
// its own fields in every transfer kind.

void TransferMonoBehaviourScriptFields(MonoBehaviour&, BinaryWriteTransfer&)
{
}

void TransferMonoBehaviourScriptFields(MonoBehaviour&, BinaryReadTransfer&)
{
}

void TransferMonoBehaviourScriptFields(MonoBehaviour&, ReferenceRemapTransfer&)
{
}

void TransferMonoBehaviourScriptFields(MonoBehaviour&, TypeTreeTransfer&)
{
}
