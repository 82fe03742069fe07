#pragma once

// What the kit's reports leave for the messages after a step: each record
// lives from the simulate call that made it to the step's message delivery.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3.h"

class Collider;
class Rigidbody;

struct TriggerRecord
{
    // 1 entered, 2 left, 4 stays inside.
    uint32_t status;
    Collider* trigger;
    Collider* other;
    // The instance IDs at record time: a handler may destroy what a later
    // record names.
    int triggerID;
    int otherID;
};

struct ContactPointRecord
{
    Collider* first;
    Collider* second;
    int firstID, secondID;
    Vector3f point;
    Vector3f normal;
};

// The parameter of the collision messages. Side says which of the two the
// message is being delivered to (0 the first, 1 the second).
struct Collision
{
    // 2 start of touch, 4 end of touch, 8 touching.
    uint32_t events;
    uint8_t side;
    Rigidbody* firstBody;
    Rigidbody* secondBody;
    Collider* firstCollider;
    Collider* secondCollider;
    Vector3f normalForce;
    Vector3f frictionForce;
    // The first body's velocity minus the second's (static counts as zero).
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> contacts;
    // Instance IDs of the four objects above (0 for none).
    int firstBodyID, secondBodyID, firstColliderID, secondColliderID;
};

struct JointBreakRecord
{
    float impulse;
    int jointInstanceID;
};
