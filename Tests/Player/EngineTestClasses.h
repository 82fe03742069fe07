#pragma once

// A native stand-in for the script behaviour (class 114, "MonoBehaviour"):
// it joins the three update lists with its execution order, receives every
// message through a catch-all handler, and reports both to whatever the test
// installs.

#include <functional>
#include <string>

#include "Runtime/Objects/Behaviour.h"

namespace EngineTests
{
class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)

public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Enlist() override;
    void Delist() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int executionOrder = 0;
    // The message's name, for every message the object receives.
    std::function<void(const std::string&)> onMessage;

    // Called with "Update", "FixedUpdate" and "LateUpdate" by every
    // behaviour; null records nothing.
    static void (*s_RecordPass)(const char* pass);

protected:
    ~MonoBehaviour() override;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};
} // namespace EngineTests
