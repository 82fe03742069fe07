#pragma once

// The physics kit's cloth meshes and the buffers a kit cloth writes its
// simulated mesh into.

#include "Runtime/Physics/PhysicsKitTypes.h"

enum NxClothMeshFlags
{
    NX_CLOTH_MESH_16_BIT_INDICES = 0x2,
    // Room for tearing: the cooked mesh keeps what splitting needs.
    NX_CLOTH_MESH_TEARABLE = 0x100,
};

// What cooking makes a cloth mesh of: points and triangles (16- or 32-bit).
struct NxClothMeshDesc
{
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
    const void* vertexMasses = nullptr;
    const void* vertexFlags = nullptr;
    float weldingDistance = 0;
};

class NxClothMesh
{
public:
    virtual ~NxClothMesh() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual NxU32 getTriangleCount() const = 0;
    virtual bool isTearable() const = 0;
    // The kit cloths that use it; it lives on until the last of them goes.
    virtual NxU32 getReferenceCount() const = 0;
};

enum NxMeshDataFlags
{
    NX_MDF_16_BIT_INDICES = 0x1,
};

// The receive buffers of a kit cloth: after each simulation the kit writes
// at most the maximum of each into them and the counts through the
// pointers. A null buffer receives nothing.
struct NxMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    NxU32 verticesPosByteStride = 0;
    NxU32 verticesNormalByteStride = 0;
    NxU32 maxVertices = 0;
    NxU32* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    NxU32 indicesByteStride = 0;
    NxU32 maxIndices = 0;
    NxU32* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    NxU32 parentIndicesByteStride = 0;
    NxU32 maxParentIndices = 0;
    NxU32* numParentIndicesPtr = nullptr;
    NxU32 flags = 0;
};

class NxShape;

enum NxClothFlag
{
    // Keeps the enclosed volume (the pressure setting).
    NX_CLF_PRESSURE = 0x1,
    // Not simulated: the vertices stay where they are.
    NX_CLF_STATIC = 0x2,
    // Touches no shape of the scene.
    NX_CLF_DISABLE_COLLISION = 0x4,
    NX_CLF_SELFCOLLISION = 0x8,
    NX_CLF_GRAVITY = 0x20,
    NX_CLF_BENDING = 0x40,
    NX_CLF_DAMPING = 0x100,
    // Contacts push the bodies back (by the collision response coefficient).
    NX_CLF_COLLISION_TWOWAY = 0x200,
    // Edges stretched past the tear factor split.
    NX_CLF_TEARABLE = 0x1000,
};

enum NxClothAttachmentFlag
{
    // The cloth pulls the body it hangs from.
    NX_CLOTH_ATTACHMENT_TWOWAY = 0x1,
    // The attachment lets go when stretched past the attachment tear factor.
    NX_CLOTH_ATTACHMENT_TEARABLE = 0x2,
};

// What a kit cloth is made from: the cooked mesh placed by the global pose,
// its material and solver settings, and the buffers it writes its output to.
struct NxClothDesc
{
    NxClothMesh* clothMesh = nullptr;
    NxMat34 globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.2f;
    float density = 1;
    float bendingStiffness = 1;
    float stretchingStiffness = 1;
    float hardStretchLimitationFactor = 1;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    float toFluidResponseCoefficient = 1;
    float fromFluidResponseCoefficient = 1;
    float minAdhereVelocity = 1;
    NxU32 solverIterations = 5;
    NxU32 hierarchicalSolverIterations = 2;
    NxVec3 externalAcceleration;
    NxVec3 windAcceleration;
    float wakeUpCounter = 20.0f * 0.02f;
    // Below 0 takes the kit's own default.
    float sleepLinearVelocity = -1;
    NxMeshData meshData;
    NxU16 collisionGroup = 0;
    NxU32 groupsMask[4] = {0, 0, 0, 0};
    NxU16 forceFieldMaterial = 0;
    NxBounds3 validBounds;
    float relativeGridSpacing = 0.25f;
    NxU32 flags = NX_CLF_GRAVITY;
    void* userData = nullptr;
    const char* name = nullptr;
    void* compartment = nullptr;

    NxClothDesc()
    {
        const float largest = 3.4028235e38f;
        validBounds.min = NxVec3(largest, largest, largest);
        validBounds.max = NxVec3(-largest, -largest, -largest);
    }
    // A cloth can be made from it: a mesh, a finite pose and settings in
    // their ranges (tear factors above 1).
    bool isValid() const;
};

// A simulated sheet. After each step of its scene it writes its vertices,
// normals and triangles (and, after tearing, the parents of the vertices it
// added) into the descriptor's receive buffers, never past their maxima;
// tearing stops when they are full.
struct NxClothConstrainCoefficients
{
    float maxDistance;
    float maxDistanceBias;
    float collisionSphereRadius;
    float collisionSphereDistance;
};

class NxCloth
{
public:
    virtual ~NxCloth() = default;
    virtual NxClothMesh* getClothMesh() const = 0;
    virtual void setThickness(float thickness) = 0;
    virtual float getThickness() const = 0;
    virtual void setSelfCollisionThickness(float thickness) = 0;
    virtual float getSelfCollisionThickness() const = 0;
    virtual float getDensity() const = 0;
    virtual void setBendingStiffness(float stiffness) = 0;
    virtual float getBendingStiffness() const = 0;
    virtual void setStretchingStiffness(float stiffness) = 0;
    virtual float getStretchingStiffness() const = 0;
    virtual void setDampingCoefficient(float damping) = 0;
    virtual float getDampingCoefficient() const = 0;
    virtual void setFriction(float friction) = 0;
    virtual float getFriction() const = 0;
    virtual void setPressure(float pressure) = 0;
    virtual float getPressure() const = 0;
    virtual void setTearFactor(float factor) = 0;
    virtual float getTearFactor() const = 0;
    virtual void setAttachmentTearFactor(float factor) = 0;
    virtual float getAttachmentTearFactor() const = 0;
    virtual void setCollisionResponseCoefficient(float coefficient) = 0;
    virtual float getCollisionResponseCoefficient() const = 0;
    virtual void setAttachmentResponseCoefficient(float coefficient) = 0;
    virtual float getAttachmentResponseCoefficient() const = 0;
    virtual void setExternalAcceleration(const NxVec3& acceleration) = 0;
    virtual NxVec3 getExternalAcceleration() const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    virtual NxU16 getGroup() const = 0;
    virtual void wakeUp(float wakeCounterValue = 20.0f * 0.02f) = 0;
    virtual void putToSleep() = 0;
    virtual bool isSleeping() const = 0;
    virtual NxU32 getNumberOfParticles() const = 0;
    // Hangs the vertices inside the shape on its
    // body; flags are NxClothAttachmentFlag bits.
    virtual void attachToShape(const NxShape* shape, NxU32 attachmentFlags) = 0;
    // Replace the simulated vertices, and the targets skinned cloth is
    // pulled towards (stride in bytes; counts beyond the cloth are ignored).
    virtual void setPositions(const void* buffer, NxU32 byteStride = 12) = 0;
    // Skinned cloth: after each step a vertex is pulled back to within its
    // coefficients' maxDistance of its target position (a negative
    // maxDistance leaves it free) and, when a normal is given and
    // collisionSphereDistance is positive, out of the sphere of
    // collisionSphereRadius whose surface lies collisionSphereDistance
    // behind the target along the normal. Records are kept per vertex;
    // counts beyond the cloth are ignored.
    virtual void setConstrainPositions(const void* buffer, NxU32 byteStride = 12) = 0;
    virtual void setConstrainNormals(const void* buffer, NxU32 byteStride = 12) = 0;
    virtual void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients,
                                          NxU32 byteStride = 16) = 0;
    void* userData = nullptr;
};
