// Wheel shapes, stepped by the kit itself: Bullet's vehicle keeps one
// chassis with a fixed wheel set, while a kit wheel is a shape like any
// other on any actor. Before each step every wheel of an awake dynamic actor
// casts its suspension ray, pushes its actor up with the suspension spring
// and damper (and a hard stop once the travel is used up), and applies its
// tire functions at the contact: forward against the slip between its spin
// and the ground, sideways against the sliding. Each tire impulse is capped
// at what would stop the slip in this step, so stiff curves stay stable.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
// 1 / the effective mass of a body at a point along a direction.
btScalar InverseMassAlong(const btRigidBody& body, const btVector3& arm, const btVector3& direction)
{
    if (body.isStaticOrKinematicObject())
        return 0;
    const btVector3 angular = arm.cross(direction);
    return body.getInvMass() + angular.dot(body.getInvInertiaTensorWorld() * angular);
}

void Push(btRigidBody& body, const btVector3& impulse, const btVector3& arm)
{
    if (!body.isStaticOrKinematicObject())
        body.applyImpulse(impulse, arm);
}
} // namespace

float TireForce(const NxTireFunctionDesc& f, float slip)
{
    const float s = std::fabs(slip);
    float value;
    if (s <= f.extremumSlip)
        value = f.extremumValue * s / f.extremumSlip;
    else if (s < f.asymptoteSlip)
        value = f.extremumValue +
                (f.asymptoteValue - f.extremumValue) * (s - f.extremumSlip) / (f.asymptoteSlip - f.extremumSlip);
    else
        value = f.asymptoteValue;
    return std::copysign(value * f.stiffnessFactor, slip);
}

namespace
{
// One wheel touching the ground in this step.
struct WheelRow
{
    KitWheel* wheel;
    btRigidBody* body;
    btRigidBody* ground;
    btVector3 arm, groundArm;
    btVector3 up, along, across;
    float depth;          // beyond the travel: the wheel stands like a contact
    float inertia, radius;
    float normal = 0;     // accumulated stop impulse
    float forward = 0;    // accumulated tire impulses
    float sideways = 0;
};

btVector3 RelativeVelocity(const WheelRow& row)
{
    return row.body->getVelocityInLocalPoint(row.arm) - row.ground->getVelocityInLocalPoint(row.groundArm);
}

void Apply(WheelRow& row, const btVector3& impulse)
{
    Push(*row.body, impulse, row.arm);
    Push(*row.ground, -impulse, row.groundArm);
}

const int kWheelIterations = 8;
} // namespace

void KitScene::StepWheels(float dt)
{
    std::vector<WheelRow> rows;
    for (KitActor* actor : m_Actors)
    {
        if (!actor->m_Dynamic || actor->IsKinematic())
            continue;
        btRigidBody& body = *actor->m_Body;
        for (KitShape* shape : actor->m_Shapes)
        {
            KitWheel* wheel = shape->Wheel();
            if (wheel == nullptr)
                continue;
            // An asleep body keeps its wheels' last contact.
            if (!body.isActive())
                continue;
            wheel->touching = false;
            const btTransform pose = shape->WorldTransform();
            const btVector3 origin = pose.getOrigin();
            const btVector3 down = -pose.getBasis().getColumn(1).normalized();
            const btQuaternion steer(-down, wheel->steerAngle);
            const btVector3 forward = quatRotate(steer, pose.getBasis().getColumn(2).normalized());
            const btVector3 side = quatRotate(steer, pose.getBasis().getColumn(0).normalized());
            const float reach = wheel->travel + wheel->radius;
            NxRaycastHit hit;
            KitShape* ground =
                ClosestSolidShape(NxRay(FromBt(origin), FromBt(down)), reach, shape->m_Group, actor, hit);
            if (ground == nullptr)
                continue;
            wheel->touching = true;
            wheel->point = ToBt(hit.worldImpact);
            wheel->normal = ToBt(hit.worldNormal);
            WheelRow row;
            row.wheel = wheel;
            row.body = &body;
            row.ground = ground->m_Actor.m_Body.get();
            row.arm = wheel->point - body.getCenterOfMassPosition();
            row.groundArm = wheel->point - row.ground->getCenterOfMassPosition();
            row.up = -down;
            const btVector3 n = wheel->normal;
            row.along = forward - n * forward.dot(n);
            row.across = side - n * side.dot(n);
            if (row.along.length2() < 1e-8f || row.across.length2() < 1e-8f)
                continue;
            row.along.normalize();
            row.across.normalize();
            row.radius = std::max(wheel->radius, 1e-5f);
            row.inertia = 0.5f / wheel->inverseMass * row.radius * row.radius;
            // Suspension: compression 0 at full extension, the travel at the top.
            const float compression = reach - hit.distance;
            row.depth = compression - wheel->travel;
            const float approach = float(RelativeVelocity(row).dot(down));
            const NxSpringDesc& s = wheel->suspension;
            const float force = s.spring * (std::min(compression, wheel->travel) - s.targetValue * wheel->travel) +
                                s.damper * approach;
            Apply(row, row.up * (std::max(force, 0.0f) * dt));
            wheel->spin += wheel->motorTorque / row.inertia * dt;
            rows.push_back(row);
        }
    }
    // The hard stops and the tires settle together, as a contact solver
    // would: each impulse accumulates within its bounds.
    for (int iteration = 0; iteration < kWheelIterations; ++iteration)
        for (WheelRow& row : rows)
        {
            if (row.depth > 0)
            {
                const btScalar inverse = InverseMassAlong(*row.body, row.arm, row.up) +
                                         InverseMassAlong(*row.ground, row.groundArm, row.up);
                const float approach = float(-RelativeVelocity(row).dot(row.up));
                const float wanted = (approach + 0.2f * row.depth / dt) / float(inverse);
                const float total = std::max(0.0f, row.normal + wanted);
                Apply(row, row.up * (total - row.normal));
                row.normal = total;
            }
            KitWheel& wheel = *row.wheel;
            const float slip = wheel.spin * row.radius - float(RelativeVelocity(row).dot(row.along));
            const btScalar inverseLong = InverseMassAlong(*row.body, row.arm, row.along) +
                                         InverseMassAlong(*row.ground, row.groundArm, row.along) +
                                         row.radius * row.radius / row.inertia;
            const float kill = slip / float(inverseLong);
            const float limit = std::fabs(TireForce(wheel.longitudal, slip) * dt);
            const float forward = std::clamp(row.forward + kill, -limit, limit);
            Apply(row, row.along * (forward - row.forward));
            wheel.spin -= (forward - row.forward) * row.radius / row.inertia;
            row.forward = forward;

            const float sideSpeed = float(RelativeVelocity(row).dot(row.across));
            const btScalar inverseSide = InverseMassAlong(*row.body, row.arm, row.across) +
                                         InverseMassAlong(*row.ground, row.groundArm, row.across);
            if (inverseSide <= 0)
                continue;
            const float sideLimit = std::fabs(TireForce(wheel.lateral, sideSpeed) * dt);
            const float sideways = std::clamp(row.sideways - sideSpeed / float(inverseSide), -sideLimit, sideLimit);
            Apply(row, row.across * (sideways - row.sideways));
            row.sideways = sideways;
        }
    // The brake holds the spin towards zero, at most by its torque.
    for (WheelRow& row : rows)
    {
        KitWheel& wheel = *row.wheel;
        const float brake = wheel.brakeTorque * dt / row.inertia;
        wheel.spin = wheel.spin > 0 ? std::max(0.0f, wheel.spin - brake) : std::min(0.0f, wheel.spin + brake);
    }
}
