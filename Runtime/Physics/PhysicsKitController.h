#pragma once

// The physics kit's character controllers: upright capsules that a manager
// moves through a scene with collision resolution (sliding along walls,
// climbing steps up to the step offset, stopping at slopes steeper than the
// limit) without simulating them. Each has a kinematic actor with one
// capsule shape in its scene; positions are the capsule's centre, in double
// precision.

#include "Runtime/Physics/PhysicsKitTypes.h"

class NxActor;
class NxScene;
class NxShape;
class NxUserAllocator;
class NxController;

struct NxExtendedVec3
{
    double x = 0, y = 0, z = 0;
    NxExtendedVec3() = default;
    NxExtendedVec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
};

enum NxControllerType
{
    NX_CONTROLLER_CAPSULE = 1,
};

// Which contacts a move reports.
enum NxControllerFlag
{
    NXCC_COLLISION_SIDES = 1,
    NXCC_COLLISION_UP = 2,
    NXCC_COLLISION_DOWN = 4,
};

enum NxControllerAction
{
    NX_ACTION_NONE = 0,
    NX_ACTION_PUSH = 1,
};

enum NxCCTInteractionFlag
{
    NXIF_INTERACTION_INCLUDE = 0,
    NXIF_INTERACTION_EXCLUDE = 1,
    // Whether controllers collide with each other follows the move's groups.
    NXIF_INTERACTION_USE_FILTER = 2,
};

enum NxCapsuleClimbingMode
{
    CLIMB_EASY = 0,
    // Steps higher than the step offset stop the capsule, whatever its radius.
    CLIMB_CONSTRAINED = 1,
};

enum NxHeightFieldAxis
{
    NX_X = 0,
    NX_Y = 1,
    NX_Z = 2,
};

// A shape the controller touched during a move.
struct NxControllerShapeHit
{
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal;
    NxU32 id = 0;
    // The move's direction (unit) and length.
    NxVec3 dir;
    float length = 0;
};

struct NxControllersHit
{
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

// Called inside a move, once per shape touched.
class NxUserControllerHitReport
{
public:
    virtual ~NxUserControllerHitReport() = default;
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};

struct NxCapsuleControllerDesc
{
    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    // The cosine of the steepest walkable slope; 0 walks any slope.
    float slopeLimit = 0.707f;
    // Contacts are kept this far from the capsule.
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    NxUserControllerHitReport* callback = nullptr;
    NxCCTInteractionFlag interactionFlag = NXIF_INTERACTION_INCLUDE;
    void* userData = nullptr;
    float radius = 0;
    // The cylinder between the two caps.
    float height = 0;
    NxCapsuleClimbingMode climbingMode = CLIMB_EASY;
    // Finite, up along Y, radius and height above 0, skin and step not negative.
    bool isValid() const;
};

class NxController
{
public:
    virtual ~NxController() = default;
    // Moves by disp against the shapes whose groups are in activeGroups;
    // collisionFlags gets NXCC_* bits. A move always ends; a capsule that
    // starts inside a shape is first pushed out along the least-penetration
    // direction. A displacement that is not finite is refused (reported) and
    // nothing moves.
    virtual void move(const NxVec3& disp, NxU32 activeGroups, float minDist, NxU32& collisionFlags,
                      float sharpness = 1.0f) = 0;
    virtual bool setPosition(const NxExtendedVec3& position) = 0;
    virtual const NxExtendedVec3& getPosition() const = 0;
    // The position smoothed vertically by the last move's sharpness.
    virtual const NxExtendedVec3& getFilteredPosition() const = 0;
    virtual NxActor* getActor() const = 0;
    virtual void setStepOffset(float offset) = 0;
    // Off: moves pass through everything.
    virtual void setCollision(bool enabled) = 0;
    // The kit keeps no geometry between moves, so this asks nothing of it.
    virtual void reportSceneChanged() = 0;
    virtual void* getUserData() const = 0;
    virtual NxControllerType getType() const = 0;
};

class NxCapsuleController : public NxController
{
public:
    virtual bool setRadius(float radius) = 0;
    virtual float getRadius() const = 0;
    virtual bool setHeight(float height) = 0;
    virtual float getHeight() const = 0;
    virtual float getSkinWidth() const = 0;
    virtual float getSlopeLimit() const = 0;
    virtual float getStepOffset() const = 0;
};

class NxControllerManager
{
public:
    virtual ~NxControllerManager() = default;
    // Null (and reported) for an invalid descriptor or a scene without kit.
    virtual NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc) = 0;
    virtual void releaseController(NxController& controller) = 0;
    virtual NxU32 getNbControllers() const = 0;
};
