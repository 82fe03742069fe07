#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

// One collider pair's contact.
struct ContactRecord2D
{
    enum State
    {
        kDropped = 0,
        kEntered = 1,
        kExited = 2,
        kStaying = 3,
        kSuspended = 4
    };

    Rigidbody2D* rigidbodyA;
    Rigidbody2D* rigidbodyB;
    Collider2D* colliderA;
    Collider2D* colliderB;
    int32_t pointCount;
    int32_t touchCount;
    // Normal from A towards B, two points, two separations.
    Vector2f normal;
    Vector2f points[2];
    float separations[2];
    // Velocity of B minus velocity of A at the first point.
    Vector2f relativeVelocity;
    int32_t state;
    uint8_t viewedFromA;
    uint8_t isTrigger;
    uint8_t reported;
};
