#pragma once

// What the script stand-ins (Tests/Support) receive of the 3D collision and
// trigger messages, recorded as "<receiver>:<message>:<other collider's game
// object>", with the collision record's view from the receiver's side.

#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"
#include "Tests/Support/MonoBehaviourStandIn.h"

namespace PhysicsTests
{
using MonoBehaviour = TestSupport::MonoBehaviour;

class CollisionMessages
{
public:
    struct Event
    {
        std::string text;
        // For collisions: the contact count, the first point and its normal
        // as the receiver's side sees it (pointing towards the receiver) and
        // the relative velocity (the other's velocity minus the receiver's).
        size_t contacts = 0;
        Vector3f point, normal, relativeVelocity;
    };
    static std::vector<Event>& Events();
    static std::vector<std::string> EventTexts();
    // Makes the stand-ins report to the record and ask for the collision
    // messages the mask names.
    static void Listen(uint32_t eventMask);
};
} // namespace PhysicsTests
