#pragma once

// What the script stand-ins (Tests/Support) receive of the 2D collision and
// trigger messages, recorded as "<receiver>:<message>:<other collider's game
// object>" with the collision handed over.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Tests/Support/MonoBehaviourStandIn.h"

namespace Physics2DTests
{
using MonoBehaviour = TestSupport::MonoBehaviour;

class CollisionMessages
{
public:
    struct Event
    {
        std::string text;
        Collision2D collision;
    };
    static std::vector<Event>& Events();
    // Runs inside every such message after it is recorded; null does nothing.
    static std::function<void(MonoBehaviour& receiver)>& OnMessage();
    static std::vector<std::string> EventTexts();
    // Makes the stand-ins report to the record.
    static void Listen();
};
} // namespace Physics2DTests
