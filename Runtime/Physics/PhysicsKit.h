#pragma once

// The physics kit as the 3D physics code calls it: an SDK with global
// parameters, scenes that step in the caller's thread, actors with shapes
// and materials, and meshes cooked into streams. These are interfaces only;
// Platform/PhysicsKit implements them and the host installs that kit at
// start-up. With no kit installed, NxCreatePhysicsSDK and NxGetCookingLib
// answer null.

#include <cstddef>
#include <vector>

#include "Runtime/Physics/PhysicsKitCloth.h"
#include "Runtime/Physics/PhysicsKitController.h"
#include "Runtime/Physics/PhysicsKitJoints.h"
#include "Runtime/Physics/PhysicsKitTypes.h"

enum : NxU32
{
    NX_PHYSICS_SDK_VERSION = 0x02080300,
};

class NxActor;
class NxScene;
class NxShape;

// A byte stream meshes are cooked into and created from.
class NxStream
{
public:
    virtual ~NxStream() = default;
    // Copies up to size bytes into buffer and answers how many it copied;
    // a short read leaves the rest of buffer untouched.
    virtual size_t readBuffer(void* buffer, size_t size) = 0;
    virtual void storeBuffer(const void* buffer, size_t size) = 0;
};

// Where the kit takes its memory from.
class NxUserAllocator
{
public:
    virtual ~NxUserAllocator() = default;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line) = 0;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) = 0;
    virtual void* malloc(size_t size) = 0;
    virtual void* malloc(size_t size, int type) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
    virtual void checkDEBUG() = 0;
};

enum NxAssertResponse
{
    NX_AR_CONTINUE = 0,
    NX_AR_IGNORE = 1,
    NX_AR_BREAKPOINT = 2,
};

// Where the kit reports its errors, failed assertions and prints.
class NxUserOutputStream
{
public:
    virtual ~NxUserOutputStream() = default;
    virtual void reportError(int code, const char* message, const char* file, int line) = 0;
    virtual NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};

// Error codes the kit reports.
enum NxErrorCode
{
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY = 3,
    NXE_INTERNAL_ERROR = 4,
    NXE_DB_WARNING = 206,
};

struct NxPhysicsSDKDesc
{
    NxU32 hwPageSize = 65536;
    NxU32 hwPageMax = 256;
    NxU32 hwConvexMax = 2048;
    NxU32 cookerThreadMask = 0;
    NxU32 flags = 0x80000000;
    NxU32 gpuHeapSize = 128;
    NxU32 meshCacheSize = 0xFFFFFFFF;
};

// The global parameters the engine uses, by number.
enum NxParameter
{
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_CCD_EPSILON = 73,
    // Kept and answered; the engine sets it to 0 and the kit reads nothing from it.
    NX_PARAMETER_98 = 98,
    NX_PARAMS_NUM_VALUES = 128,
};

struct NxSceneDesc
{
    NxVec3 gravity;
    float maxTimestep = 0;
    NxU32 maxIter = 0;
    NxU32 flags = 0;
    NxU32 simThreadPriority = 0;
    NxU32 workerThreadPriority = 0;
    NxU32 backgroundThreadPriority = 0;
    NxU32 subdivisionLevel = 0;
    NxU32 staticStructure = 0;
    NxU32 dynamicTreeRebuildRateHint = 0;
    float reservedBeforeBatchSize = 0;
    NxU32 solverBatchSize = 0;
    NxU32 internalThreadCount = 0;
    NxU32 backgroundThreadCount = 0;
    void* userData = nullptr;
};

enum NxSceneFlags
{
    NX_SF_SIMULATE_SEPARATE_THREAD = 0x40,
};

// Combining two materials' values: the larger mode of the two wins.
enum NxCombineMode
{
    NX_CM_AVERAGE = 0,
    NX_CM_MIN = 1,
    NX_CM_MULTIPLY = 2,
    NX_CM_MAX = 3,
};

enum NxMaterialFlag
{
    // The V frictions apply along the direction of anisotropy.
    NX_MF_ANISOTROPIC = 1,
    NX_MF_DISABLE_FRICTION = 16,
};

struct NxMaterialDesc
{
    float dynamicFriction = 0;
    float staticFriction = 0;
    float restitution = 0;
    // Along the direction of anisotropy, when the material is anisotropic.
    float dynamicFrictionV = 0;
    float staticFrictionV = 0;
    NxVec3 dirOfAnisotropy = NxVec3(1, 0, 0);
    NxU32 flags = 0;
    NxCombineMode frictionCombineMode = NX_CM_AVERAGE;
    NxCombineMode restitutionCombineMode = NX_CM_AVERAGE;
};

class NxMaterial
{
public:
    virtual ~NxMaterial() = default;
    virtual NxU16 getMaterialIndex() = 0;
    virtual void loadFromDesc(const NxMaterialDesc& desc) = 0;
    virtual void saveToDesc(NxMaterialDesc& desc) const = 0;
    virtual void setDirOfAnisotropy(const NxVec3& direction) = 0;
    virtual NxVec3 getDirOfAnisotropy() const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    virtual NxScene& getScene() = 0;
    void* userData = nullptr;
};

// Mesh data the cook reads: points as three floats each, triangles as three
// 32-bit or (NX_MF_16_BIT_INDICES) 16-bit indices.
enum NxMeshFlags
{
    NX_MF_FLIPNORMALS = 1,
    NX_MF_16_BIT_INDICES = 2,
};
enum NxConvexFlags
{
    NX_CF_FLIPNORMALS = 1,
    NX_CF_16_BIT_INDICES = 2,
    // Cook the hull of the points instead of taking the triangles as given.
    NX_CF_COMPUTE_CONVEX = 4,
};

// Points (x, y, z floats) and triangles (three indices) in caller memory.
struct NxSimpleTriangleMesh
{
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 12;
    NxU32 triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
};

struct NxTriangleMeshDesc : NxSimpleTriangleMesh
{
};

struct NxConvexMeshDesc : NxSimpleTriangleMesh
{
};

// A closed triangle mesh around a shape's origin, in the shape's frame:
// what continuous collision sweeps in place of the whole shape when the
// shape moves fast. One skeleton may serve several shapes.
class NxCCDSkeleton
{
public:
    virtual ~NxCCDSkeleton() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual NxU32 getTriangleCount() const = 0;
    // The shapes that sweep it.
    virtual NxU32 getReferenceCount() const = 0;
};

class NxTriangleMesh
{
public:
    virtual ~NxTriangleMesh() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual NxU32 getTriangleCount() const = 0;
    // The shapes that use the mesh; it lives on until the last of them goes.
    virtual NxU32 getReferenceCount() const = 0;
};

class NxConvexMesh
{
public:
    virtual ~NxConvexMesh() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual NxU32 getReferenceCount() const = 0;
};

// A grid of height samples: row r, column c is sample r * nbColumns + c,
// lying at (r * rowScale, height, c * columnScale) in a shape's frame. Each
// 32-bit sample word holds the signed height in bits 0-15, the material
// index of the cell's first triangle in bits 16-22, the tessellation flag in
// bit 23 and the second triangle's material in bits 24-30. The cell from
// (r, c) to (r + 1, c + 1) is split along that diagonal when the flag is
// set: its first triangle is the one with (r + 1, c).
enum NxHeightFieldFormat
{
    NX_HF_S16_TM = 1,
};

struct NxHeightFieldDesc
{
    NxU32 nbRows = 0;
    NxU32 nbColumns = 0;
    NxHeightFieldFormat format = NX_HF_S16_TM;
    NxU32 sampleStride = 4;
    const void* samples = nullptr;
    float verticalExtent = 0;
    float thickness = 0;
    float convexEdgeThreshold = 0;
    NxU32 flags = 0;
};

class NxHeightField
{
public:
    virtual ~NxHeightField() = default;
    // Takes new samples; shapes over the field follow. False (and reported)
    // for a description that is not valid, which changes nothing.
    virtual bool loadFromDesc(const NxHeightFieldDesc& desc) = 0;
    virtual NxU32 getNbRows() const = 0;
    virtual NxU32 getNbColumns() const = 0;
    virtual NxU32 getSample(NxU32 row, NxU32 column) const = 0;
    // The shapes that use the field; it lives on until the last of them goes.
    virtual NxU32 getReferenceCount() const = 0;
};

class NxCookingInterface
{
public:
    virtual ~NxCookingInterface() = default;
    virtual bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream) = 0;
    virtual void NxCloseCooking() = 0;
    virtual bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) = 0;
    virtual bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) = 0;
    // False (reported) for fewer than three points, no triangle, a point
    // that is not finite or an index past the points.
    virtual bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream) = 0;
};

enum NxShapeType
{
    NX_SHAPE_PLANE = 0,
    NX_SHAPE_SPHERE = 1,
    NX_SHAPE_BOX = 2,
    NX_SHAPE_CAPSULE = 3,
    NX_SHAPE_WHEEL = 4,
    NX_SHAPE_CONVEX = 5,
    NX_SHAPE_MESH = 6,
    NX_SHAPE_HEIGHTFIELD = 9,
};

enum NxShapeFlag
{
    NX_TRIGGER_ON_ENTER = 0x1,
    NX_TRIGGER_ON_LEAVE = 0x2,
    NX_TRIGGER_ON_STAY = 0x4,
    NX_TRIGGER_ENABLE = NX_TRIGGER_ON_ENTER | NX_TRIGGER_ON_LEAVE | NX_TRIGGER_ON_STAY,
    // Scene ray casts and overlaps skip the shape.
    NX_SF_DISABLE_RAYCASTING = 0x40,
    // Takes part in no collision.
    NX_SF_DISABLE_COLLISION = 0x200,
    // Continuous collision also against moving shapes, not only fixed ones.
    NX_SF_DYNAMIC_DYNAMIC_CCD = 0x2000,
};

struct NxShapeDesc
{
    const NxShapeType type;
    NxMat34 localPose;
    NxU32 shapeFlags = 0;
    NxU16 group = 0;
    NxU16 materialIndex = 0;
    // Below 0 takes the global skin width.
    float skinWidth = -1;
    void* userData = nullptr;
    // Swept by continuous collision when the shape's body moves fast; null
    // leaves the shape to discrete collision alone.
    NxCCDSkeleton* ccdSkeleton = nullptr;

    // Whether a shape can be made from the description: a finite pose, a
    // group below 32 and the kind's own dimensions (finite, not negative) or
    // mesh.
    bool isValid() const;

protected:
    explicit NxShapeDesc(NxShapeType shapeType) : type(shapeType) {}
};

struct NxBoxShapeDesc : NxShapeDesc
{
    NxVec3 dimensions; // half extents
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
};
struct NxSphereShapeDesc : NxShapeDesc
{
    float radius = 1;
    NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) {}
};
// Along the local Y axis: height is the distance between the cap centres.
// Capsule flag: a swept shape (a thin segment that probes along its length).
enum NxCapsuleShapeFlag
{
    NX_SWEPT_SHAPE = 1,
};
struct NxCapsuleShapeDesc : NxShapeDesc
{
    float radius = 1;
    float height = 1;
    // NxCapsuleShapeFlag bits.
    NxU32 flags = 0;
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
};
// Mesh flag of both mesh kinds: spheres roll smoothly over inner edges.
enum NxMeshShapeFlag
{
    NX_MESH_SMOOTH_SPHERE_COLLISIONS = 1,
};

struct NxConvexShapeDesc : NxShapeDesc
{
    NxConvexMesh* meshData = nullptr;
    NxU32 meshFlags = 0;
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
};
struct NxTriangleMeshShapeDesc : NxShapeDesc
{
    NxTriangleMesh* meshData = nullptr;
    NxU32 meshFlags = 0;
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
};

// A tire's force along its slip: rising from 0 to the extremum, falling to
// the asymptote, flat beyond; each value times the stiffness factor.
struct NxTireFunctionDesc
{
    float extremumSlip = 1;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000;
    bool isValid() const;
};

enum NxWheelShapeFlags
{
    // The slips the tire functions read are velocities (m/s), not ratios.
    NX_WF_INPUT_LAT_SLIPVELOCITY = 2,
    NX_WF_INPUT_LNG_SLIPVELOCITY = 4,
};

// A wheel on its actor: each step a ray from the shape's origin along its
// local -Y, as long as the suspension travel and the radius, finds the
// ground; the suspension spring pushes the actor up from it and the tire
// functions act at the contact, along the shape's local Z (forward) and X
// (sideways). It takes part in no collision and no ray cast.
struct NxWheelShapeDesc : NxShapeDesc
{
    float radius = 1;
    float suspensionTravel = 1;
    // targetValue is where the spring rests, as a share of the travel.
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1;
    NxU32 wheelFlags = 0;
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;
    NxWheelShapeDesc() : NxShapeDesc(NX_SHAPE_WHEEL) {}
};

// Heights are sample * heightScale; the material of a triangle is
// (materialIndexHighBits << 7) | its sample's 7 bits, and a triangle of
// material holeMaterial is a hole.
struct NxHeightFieldShapeDesc : NxShapeDesc
{
    NxHeightField* heightField = nullptr;
    float heightScale = 1;
    float rowScale = 1;
    float columnScale = 1;
    NxU16 materialIndexHighBits = 0;
    NxU16 holeMaterial = 0;
    NxU32 meshFlags = 0;
    NxHeightFieldShapeDesc() : NxShapeDesc(NX_SHAPE_HEIGHTFIELD) {}
};

class NxBoxShape;
class NxSphereShape;
class NxWheelShape;
class NxHeightFieldShape;
class NxCapsuleShape;
class NxConvexShape;
class NxTriangleMeshShape;

class NxShape
{
public:
    virtual ~NxShape() = default;
    virtual NxActor& getActor() const = 0;
    virtual NxShapeType getType() const = 0;
    virtual void setGroup(NxU16 group) = 0;
    virtual NxU16 getGroup() const = 0;
    virtual void setFlag(NxShapeFlag flag, bool value) = 0;
    virtual bool getFlag(NxShapeFlag flag) const = 0;
    virtual void setLocalPose(const NxMat34& pose) = 0;
    virtual NxMat34 getLocalPose() const = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual void setMaterial(NxU16 materialIndex) = 0;
    virtual NxU16 getMaterial() const = 0;
    virtual float getSkinWidth() const = 0;
    // The box around the shape in the world, its skin included.
    virtual void getWorldBounds(NxBounds3& bounds) const = 0;
    // The shape's own exact hit, ignoring its flags; false when the ray
    // misses within maxDist.
    virtual bool raycast(const NxRay& worldRay, float maxDist, NxRaycastHit& hit) const = 0;
    virtual void setCCDSkeleton(NxCCDSkeleton* skeleton) = 0;
    virtual NxCCDSkeleton* getCCDSkeleton() const = 0;
    virtual NxBoxShape* isBox() { return nullptr; }
    virtual NxSphereShape* isSphere() { return nullptr; }
    virtual NxCapsuleShape* isCapsule() { return nullptr; }
    virtual NxConvexShape* isConvexMesh() { return nullptr; }
    virtual NxTriangleMeshShape* isTriangleMesh() { return nullptr; }
    virtual NxWheelShape* isWheel() { return nullptr; }
    virtual NxHeightFieldShape* isHeightField() { return nullptr; }
    void* userData = nullptr;
};

class NxBoxShape : public NxShape
{
public:
    virtual void setDimensions(const NxVec3& halfExtents) = 0;
    virtual NxVec3 getDimensions() const = 0;
};
class NxSphereShape : public NxShape
{
public:
    virtual void setRadius(float radius) = 0;
    virtual float getRadius() const = 0;
};
class NxCapsuleShape : public NxShape
{
public:
    virtual void setDimensions(float radius, float height) = 0;
    virtual void setRadius(float radius) = 0;
    virtual void setHeight(float height) = 0;
    virtual float getRadius() const = 0;
    virtual float getHeight() const = 0;
    // The NxCapsuleShapeFlag bits it was made with.
    virtual NxU32 getCapsuleFlags() const = 0;
};
class NxWheelShape : public NxShape
{
public:
    virtual void setRadius(float radius) = 0;
    virtual float getRadius() const = 0;
    virtual void setSuspensionTravel(float travel) = 0;
    virtual float getSuspensionTravel() const = 0;
    virtual void setSuspension(const NxSpringDesc& spring) = 0;
    virtual NxSpringDesc getSuspension() const = 0;
    virtual void setLongitudalTireForceFunction(const NxTireFunctionDesc& function) = 0;
    virtual NxTireFunctionDesc getLongitudalTireForceFunction() const = 0;
    virtual void setLateralTireForceFunction(const NxTireFunctionDesc& function) = 0;
    virtual NxTireFunctionDesc getLateralTireForceFunction() const = 0;
    virtual void setInverseWheelMass(float inverseMass) = 0;
    virtual float getInverseWheelMass() const = 0;
    virtual NxU32 getWheelFlags() const = 0;
    virtual float getMotorTorque() const = 0;
    virtual float getBrakeTorque() const = 0;
    virtual float getSteerAngle() const = 0;
    // The ground under the wheel after the last step (false when in the air).
    virtual bool getContact(NxVec3& point, NxVec3& normal) const = 0;
};
class NxConvexShape : public NxShape
{
public:
    virtual NxConvexMesh& getConvexMesh() const = 0;
    virtual NxU32 getMeshFlags() const = 0;
};
class NxTriangleMeshShape : public NxShape
{
public:
    virtual NxTriangleMesh& getTriangleMesh() const = 0;
    virtual NxU32 getMeshFlags() const = 0;
};

class NxHeightFieldShape : public NxShape
{
public:
    virtual NxHeightField& getHeightField() const = 0;
    virtual float getHeightScale() const = 0;
    virtual float getRowScale() const = 0;
    virtual float getColumnScale() const = 0;
    // The material of triangle faceID (2 per cell, cell r * (nbColumns - 1)
    // + c first) as the shape's description combines it.
    virtual NxU16 getTriangleMaterial(NxU32 faceID) const = 0;
};

enum NxBodyFlag
{
    NX_BF_DISABLE_GRAVITY = 0x1,
    // Motion along or about a world axis is held at zero.
    NX_BF_FROZEN_POS_X = 0x2,
    NX_BF_FROZEN_POS_Y = 0x4,
    NX_BF_FROZEN_POS_Z = 0x8,
    NX_BF_FROZEN_ROT_X = 0x10,
    NX_BF_FROZEN_ROT_Y = 0x20,
    NX_BF_FROZEN_ROT_Z = 0x40,
    NX_BF_KINEMATIC = 0x80,
};

enum NxForceMode
{
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_ACCELERATION = 5,
};

struct NxBodyDesc
{
    // 0 with a density on the actor: the mass comes from the shapes.
    float mass = 0;
    // Not zero: the inertia and centre of mass are these until the mass is
    // updated from the shapes.
    NxVec3 massSpaceInertia;
    NxVec3 massLocalPosition;
    NxVec3 linearVelocity;
    NxVec3 angularVelocity;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    NxU32 flags = 0;
    // Below 0 takes the global defaults (parameters 2 and 3).
    float sleepLinearVelocity = -1;
    float sleepAngularVelocity = -1;
    NxU32 solverIterationCount = 4;
    // Continuous collision sweeps the body's skeletons only when a step
    // moves it farther than this.
    float CCDMotionThreshold = 0;
};

struct NxActorDesc
{
    std::vector<NxShapeDesc*> shapes;
    // Null makes a static actor.
    const NxBodyDesc* body = nullptr;
    float density = 1;
    NxMat34 globalPose;
    NxU16 group = 0;
    void* userData = nullptr;
};

class NxActor
{
public:
    virtual ~NxActor() = default;
    virtual NxScene& getScene() const = 0;
    virtual bool isDynamic() const = 0;
    virtual void setGlobalPose(const NxMat34& pose) = 0;
    virtual void setGlobalPosition(const NxVec3& position) = 0;
    virtual void setGlobalOrientationQuat(const NxQuat& rotation) = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual NxVec3 getGlobalPosition() const = 0;
    virtual NxQuat getGlobalOrientationQuat() const = 0;
    // Kinematic actors reach the target in the next simulate.
    virtual void moveGlobalPose(const NxMat34& pose) = 0;
    virtual void setLinearVelocity(const NxVec3& velocity) = 0;
    virtual NxVec3 getLinearVelocity() const = 0;
    virtual void setAngularVelocity(const NxVec3& velocity) = 0;
    virtual NxVec3 getAngularVelocity() const = 0;
    virtual void setLinearDamping(float damping) = 0;
    virtual void setAngularDamping(float damping) = 0;
    virtual void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE) = 0;
    virtual void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE) = 0;
    virtual void setMass(float mass) = 0;
    virtual float getMass() const = 0;
    virtual NxVec3 getCMassGlobalPosition() const = 0;
    // Setting the centre or the inertia keeps them through later shape
    // changes, until the next update from the shapes.
    virtual void setCMassOffsetLocalPosition(const NxVec3& position) = 0;
    virtual NxVec3 getCMassLocalPosition() const = 0;
    virtual void setMassSpaceInertiaTensor(const NxVec3& inertia) = 0;
    virtual NxVec3 getMassSpaceInertiaTensor() const = 0;
    // Mass, centre and inertia from the shapes that are not triggers.
    virtual bool updateMassFromShapes(float density, float totalMass) = 0;
    virtual void raiseBodyFlag(NxBodyFlag flag) = 0;
    virtual void clearBodyFlag(NxBodyFlag flag) = 0;
    virtual bool readBodyFlag(NxBodyFlag flag) const = 0;
    virtual void wakeUp(float wakeCounterValue = 0.4f) = 0;
    virtual void putToSleep() = 0;
    virtual bool isSleeping() const = 0;
    virtual NxShape* createShape(const NxShapeDesc& desc) = 0;
    virtual void releaseShape(NxShape& shape) = 0;
    virtual NxU32 getNbShapes() const = 0;
    virtual NxShape* const* getShapes() const = 0;
    virtual void setGroup(NxU16 group) = 0;
    virtual NxU16 getGroup() const = 0;
    void* userData = nullptr;
};

// Which touch events a pair of actor groups reports (setActorGroupPairFlags).
enum NxContactPairFlag
{
    NX_NOTIFY_ON_START_TOUCH = 0x2,
    NX_NOTIFY_ON_END_TOUCH = 0x4,
    // Every step the two touch, the first included.
    NX_NOTIFY_ON_TOUCH = 0x8,
};

struct NxContactPoint
{
    // The touching shape of each actor.
    NxShape* shapes[2] = {nullptr, nullptr};
    NxVec3 point;
    // From the second actor towards the first.
    NxVec3 normal;
    float separation = 0;
};

// Two actors that started, went on or stopped touching in the last step.
struct NxContactPair
{
    NxActor* actors[2] = {nullptr, nullptr};
    // What the step's contacts pushed on the first actor (impulse / step).
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
    // The step's contact points (none at the end of touch).
    const NxContactPoint* points = nullptr;
    NxU32 pointCount = 0;
};

// Called inside simulate, once per reported pair with the events the pair's
// actor groups ask for.
class NxUserContactReport
{
public:
    virtual ~NxUserContactReport() = default;
    virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
};

// Called inside simulate for a trigger shape (one with NX_TRIGGER_* flags)
// and a solid shape of another actor, at least one of the two actors
// dynamic: status is NX_TRIGGER_ON_ENTER the step they start to overlap,
// NX_TRIGGER_ON_STAY each later step and NX_TRIGGER_ON_LEAVE the step they
// part, each only when the trigger's flags hold it. Released shapes report
// nothing more.
class NxUserTriggerReport
{
public:
    virtual ~NxUserTriggerReport() = default;
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status) = 0;
};

class NxScene
{
public:
    virtual ~NxScene() = default;
    virtual NxActor* createActor(const NxActorDesc& desc) = 0;
    virtual void releaseActor(NxActor& actor) = 0;
    virtual NxU32 getNbActors() const = 0;
    virtual NxActor** getActors() = 0;
    virtual NxMaterial* createMaterial(const NxMaterialDesc& desc) = 0;
    virtual void releaseMaterial(NxMaterial& material) = 0;
    // Index 0 is the scene's default material; null for an unused index.
    virtual NxMaterial* getMaterialFromIndex(NxU16 index) = 0;
    virtual void setGravity(const NxVec3& gravity) = 0;
    virtual NxVec3 getGravity() const = 0;
    // One step of exactly dt in the caller's thread; dt 0 detects
    // collisions and moves nothing.
    virtual void simulate(float dt) = 0;
    virtual bool fetchResults() = 0;
    virtual void setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool enable) = 0;
    virtual bool getGroupCollisionFlag(NxU16 group1, NxU16 group2) const = 0;
    // Kept for contact reports between actor groups.
    virtual void setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags) = 0;
    virtual NxU32 getActorGroupPairFlags(NxU16 group1, NxU16 group2) const = 0;
    // groups is a mask of shape groups; shapes flagged
    // NX_SF_DISABLE_RAYCASTING are skipped.
    virtual NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                         NxU32 groups = 0xffffffff, float maxDist = 3.4028235e38f) = 0;
    virtual bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups = 0xffffffff,
                                 float maxDist = 3.4028235e38f) = 0;
    // Writes at most nbShapes shapes whose bounds touch worldBounds and
    // answers how many it wrote.
    virtual NxU32 overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 nbShapes,
                                    NxShape** shapes, NxU32 activeGroups = 0xffffffff) = 0;
    // The report objects (not owned; null for none).
    virtual void setUserContactReport(NxUserContactReport* report) = 0;
    virtual NxUserContactReport* getUserContactReport() const = 0;
    virtual void setUserTriggerReport(NxUserTriggerReport* report) = 0;
    virtual NxUserTriggerReport* getUserTriggerReport() const = 0;
    // Null (and reported) for an invalid descriptor or actors of another
    // scene. Releasing an actor first takes it out of every joint on it:
    // those joints are broken (state 2) until they are released.
    virtual NxJoint* createJoint(const NxJointDesc& desc) = 0;
    virtual void releaseJoint(NxJoint& joint) = 0;
    virtual NxU32 getNbJoints() const = 0;
    virtual void setUserNotify(NxUserNotify* notify) = 0;
    virtual NxUserNotify* getUserNotify() const = 0;
    // Null (and reported) for a descriptor that is not valid. The cloth
    // mesh stays the caller's to release once the cloth is gone.
    virtual NxCloth* createCloth(const NxClothDesc& desc) = 0;
    virtual void releaseCloth(NxCloth& cloth) = 0;
    virtual NxU32 getNbCloths() const = 0;
    virtual NxCloth** getCloths() = 0;
    void* userData = nullptr;
};

class NxPhysicsSDK
{
public:
    virtual ~NxPhysicsSDK() = default;
    virtual void release() = 0;
    // False (and reported) for an unknown number or a refused value.
    virtual bool setParameter(NxParameter parameter, float value) = 0;
    virtual float getParameter(NxParameter parameter) const = 0;
    virtual NxScene* createScene(const NxSceneDesc& desc) = 0;
    virtual void releaseScene(NxScene& scene) = 0;
    virtual NxTriangleMesh* createTriangleMesh(NxStream& stream) = 0;
    virtual void releaseTriangleMesh(NxTriangleMesh& mesh) = 0;
    virtual NxConvexMesh* createConvexMesh(NxStream& stream) = 0;
    virtual void releaseConvexMesh(NxConvexMesh& mesh) = 0;
    // Null (and reported) for a mesh that is not closed around its origin.
    virtual NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) = 0;
    // The shapes still sweeping it fall back to discrete collision.
    virtual void releaseCCDSkeleton(NxCCDSkeleton& skeleton) = 0;
    // Null (and reported) for a description that is not valid.
    virtual NxHeightField* createHeightField(const NxHeightFieldDesc& desc) = 0;
    virtual void releaseHeightField(NxHeightField& heightField) = 0;
    virtual NxClothMesh* createClothMesh(NxStream& stream) = 0;
    virtual void releaseClothMesh(NxClothMesh& mesh) = 0;
};

// What a kit supplies when it is installed.
struct NxPhysicsKit
{
    NxPhysicsSDK* (*createSDK)(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                               const NxPhysicsSDKDesc& desc);
    NxCookingInterface* (*getCookingLib)(NxU32 version);
    // Controller managers allocate through the allocator given (may be null
    // in a kit without controllers).
    NxControllerManager* (*createControllerManager)(NxUserAllocator* allocator);
    void (*releaseControllerManager)(NxControllerManager& manager);
};

// kit null uninstalls. The kit must outlive every object it made.
void InstallPhysicsKit(const NxPhysicsKit* kit);
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc());
NxCookingInterface* NxGetCookingLib(NxU32 version);
// Null without a kit or when the kit has no controllers.
NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
void NxReleaseControllerManager(NxControllerManager* manager);
