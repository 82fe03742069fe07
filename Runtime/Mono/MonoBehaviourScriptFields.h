#pragma once

// The one place where a script behaviour's transfer hands over to the
// serialized fields of its script class. MonoBehaviour's transfer calls it
// after its own fields ("m_Script", "m_Name" and their alignment), in each of
// the four transfer kinds, and only while the behaviour has a managed
// instance; on a read the instance is the one that exists after the read
// "m_Script" was applied.

class MonoBehaviour;
class BinaryWriteTransfer;
class BinaryReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;

void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, BinaryWriteTransfer& transfer);
void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, BinaryReadTransfer& transfer);
void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, ReferenceRemapTransfer& transfer);
void TransferMonoBehaviourScriptFields(MonoBehaviour& behaviour, TypeTreeTransfer& transfer);
