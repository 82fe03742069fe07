#pragma once

// The poses of a world's dynamic bodies, so that a benchmark can check that
// two builds of the ragdoll workload simulate the same world: bit for bit
// the same poses after the same steps.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <vector>

// Writes x, y and angle of each dynamic body, in the order the bodies were
// made, into poses (up to capacity bodies); returns the number of dynamic
// bodies.
inline int DynamicBodyPoses(const b2World& world, float* poses, int capacity)
{
    // The world keeps its newest body first.
    std::vector<const b2Body*> bodies;
    for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody)
            bodies.push_back(body);
    }
    const int count = int(bodies.size());
    for (int i = 0; i < count && i < capacity; ++i)
    {
        const b2Body* body = bodies[size_t(count - 1 - i)];
        poses[3 * i] = body->GetPosition().x;
        poses[3 * i + 1] = body->GetPosition().y;
        poses[3 * i + 2] = body->GetAngle();
    }
    return count;
}
