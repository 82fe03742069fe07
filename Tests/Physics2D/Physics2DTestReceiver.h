#pragma once

// A native stand-in for a script behaviour (under the script behaviour's
// class ID and name) that receives the 2D collision and trigger messages and
// records each as "<receiver>:<message>:<other collider's game object>".

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Physics2D/CollisionListener2D.h"

namespace Physics2DTests
{
class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void Enlist() override {}
    void Delist() override {}
    static void InitializeClass();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    struct Event
    {
        std::string text;
        Collision2D collision;
    };
    static std::vector<Event>& Events();
    // Runs inside every message after it is recorded; null does nothing.
    static std::function<void(MonoBehaviour& receiver)>& OnMessage();
    static std::vector<std::string> EventTexts();
};
} // namespace Physics2DTests
