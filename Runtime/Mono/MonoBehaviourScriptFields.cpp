/*
 * Forwards each of the four transfer kinds of a script behaviour to TransferScriptFields. The
 * overloads have identical bodies; the static type of the transfer picks one, so a new transfer
 * kind needs its own overload here.
 */
#include "Runtime/Mono/MonoBehaviourScriptFields.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Serialize/TransferFunctions.h"

// The script's fields run through the command lists of its class, which the
// behaviour's script cache keeps.

void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, BinaryWriteTransfer& transfer)
{
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
}

void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, BinaryReadTransfer& transfer)
{
    // The instance, class and cache are asked for at the moment of the call, so they match the
    // script the behaviour has by then.
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
}

void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, ReferenceRemapTransfer& transfer)
{
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
}

void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, TypeTreeTransfer& transfer)
{
    TransferScriptFields(transfer, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
}
