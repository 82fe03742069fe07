#pragma once

// Inside the physics kit over Bullet. Every actor is one rigid body whose
// collision shape is a compound of the actor's shapes; dynamic compounds
// sit on their principal axes, with the actor frame kept apart from the
// centre of mass. Scenes are soft-rigid worlds stepped in the caller's
// thread.

#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/KitSettings.h"
#include "Platform/PhysicsKit/RayMath.h"
#include "Runtime/Physics/PhysicsKit.h"

class KitSDK;
class KitScene;
class KitActor;
class KitJoint;
struct KitWheel;
class KitCloth;

// Reports through the SDK's output stream (never throws).
void KitReportError(const char* message, const char* file, int line);
#define KIT_ERROR(message) KitReportError((message), __FILE__, __LINE__)

btVector3 ToBt(const NxVec3& v);
NxVec3 FromBt(const btVector3& v);
btTransform ToBt(const NxMat34& pose);
NxMat34 FromBt(const btTransform& transform);

class KitTriangleMesh : public NxTriangleMesh
{
public:
    KitTriangleMesh(std::vector<float> positions, std::vector<uint16_t> indices);
    NxU32 getVertexCount() const override { return NxU32(m_Positions.size() / 3); }
    NxU32 getTriangleCount() const override { return NxU32(m_Indices.size() / 3); }
    NxU32 getReferenceCount() const override { return m_References; }

    // The closest front-facing triangle along a ray in the mesh's frame.
    bool Raycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32& faceID) const;

    std::vector<float> m_Positions;
    std::vector<uint16_t> m_Indices;
    std::unique_ptr<btTriangleIndexVertexArray> m_Array;
    std::unique_ptr<btBvhTriangleMeshShape> m_Shape;
    NxU32 m_References = 0;
    bool m_Released = false;
};

class KitConvexMesh : public NxConvexMesh
{
public:
    NxU32 getVertexCount() const override { return NxU32(m_Points.size()); }
    NxU32 getReferenceCount() const override { return m_References; }

    std::vector<btVector3> m_Points;
    std::vector<PlaneD> m_Planes;
    double m_Volume = 0;
    NxU32 m_References = 0;
    bool m_Released = false;
};

// The samples as given, and their heights transposed for Bullet (row-major
// along the columns' axis), kept while a shape uses them.
class KitHeightField : public NxHeightField
{
public:
    bool loadFromDesc(const NxHeightFieldDesc& desc) override;
    NxU32 getNbRows() const override { return m_Rows; }
    NxU32 getNbColumns() const override { return m_Columns; }
    NxU32 getSample(NxU32 row, NxU32 column) const override;
    NxU32 getReferenceCount() const override { return NxU32(m_Users.size()); }

    // Height of sample (row, column), unscaled.
    int16_t Height(NxU32 row, NxU32 column) const { return int16_t(m_Samples[size_t(row) * m_Columns + column]); }
    // The closest hit in the field's frame with the given scales; faceID is
    // 2 * cell + (0 for the triangle with (r + 1, c), 1 for the other).
    bool Raycast(const RayD& ray, double maxDist, float heightScale, float rowScale, float columnScale,
                 RayHitD& hit, NxU32& faceID) const;
    static bool IsValid(const NxHeightFieldDesc& desc);

    NxU32 m_Rows = 0;
    NxU32 m_Columns = 0;
    std::vector<NxU32> m_Samples;
    // The heights as Bullet reads them: element c * rows + r, rows along its
    // x axis and columns along its z axis.
    std::vector<short> m_Transposed;
    short m_MinHeight = 0;
    short m_MaxHeight = 0;
    std::set<class KitShape*> m_Users;
    bool m_Released = false;
};

// A cooked cloth mesh: its points and triangles as the descriptor gave them
// (no welding; a cloth keeps its vertices).
class KitClothMesh : public NxClothMesh
{
public:
    NxU32 getVertexCount() const override { return NxU32(m_Positions.size() / 3); }
    NxU32 getTriangleCount() const override { return NxU32(m_Indices.size() / 3); }
    bool isTearable() const override { return m_Tearable; }
    NxU32 getReferenceCount() const override { return m_References; }

    std::vector<float> m_Positions;
    std::vector<uint16_t> m_Indices;
    bool m_Tearable = false;
    NxU32 m_References = 0;
    bool m_Released = false;
};

// Builds the mesh from a cooked stream, or reports and answers null.
KitTriangleMesh* LoadTriangleMesh(NxStream& stream);
KitClothMesh* LoadClothMesh(NxStream& stream);
KitConvexMesh* LoadConvexMesh(NxStream& stream);

// A skeleton's mesh and the sphere continuous collision sweeps for it: the
// largest one around the shape's origin inside every face.
class KitCCDSkeleton : public NxCCDSkeleton
{
public:
    NxU32 getVertexCount() const override { return NxU32(m_Points.size()); }
    NxU32 getTriangleCount() const override { return NxU32(m_Triangles.size() / 3); }
    NxU32 getReferenceCount() const override { return NxU32(m_Users.size()); }

    std::vector<btVector3> m_Points;
    std::vector<NxU32> m_Triangles;
    btScalar m_InnerRadius = 0;
    std::set<class KitShape*> m_Users;
};

// The engine-facing shape objects keep their data here.
class KitShape
{
public:
    KitShape(KitActor& actor, const NxShapeDesc& desc, NxShape& face);
    virtual ~KitShape();

    // A new Bullet shape for the current dimensions (the compound child).
    virtual btCollisionShape* MakeCollisionShape() = 0;
    virtual double Volume() const = 0;
    // The exact hit in the shape's frame.
    virtual bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32& faceID) const = 0;
    virtual KitWheel* Wheel() { return nullptr; }

    btTransform WorldTransform() const;
    void WorldBounds(NxBounds3& bounds) const;
    bool Raycast(const NxRay& worldRay, float maxDist, NxRaycastHit& hit) const;
    void SetGroup(NxU16 group);
    void SetFlag(NxShapeFlag flag, bool value);
    void SetLocalPose(const NxMat34& pose);
    void SetMaterial(NxU16 index);
    void SetSkeleton(KitCCDSkeleton* skeleton);

    KitActor& m_Actor;
    NxShape& m_Face;
    NxShapeType m_Type;
    btTransform m_LocalPose;
    NxU32 m_Flags;
    NxU16 m_Group;
    NxU16 m_Material;
    float m_SkinWidth;
    // Owned; the compound's child for this shape.
    btCollisionShape* m_Collision = nullptr;
    KitCCDSkeleton* m_Skeleton = nullptr;
};

// Shapes, actors, materials and scenes know their owners.
KitShape* CreateKitShape(KitActor& actor, const NxShapeDesc& desc);

// A joint's data inside the kit: its descriptor (actors, frames in actor
// frames, limits, drives) and the Bullet constraint made from it while both
// sides are bound. Frames reach Bullet in each body's centre-of-mass frame,
// so a change of an actor's mass frame rewrites them.
class KitJoint
{
public:
    explicit KitJoint(KitScene& scene) : m_Scene(scene) {}
    virtual ~KitJoint();

    virtual NxJoint& Face() = 0;
    virtual NxJointDesc& Common() = 0;
    const NxJointDesc& Common() const { return const_cast<KitJoint*>(this)->Common(); }
    // The constraint for the current descriptor between the two bodies,
    // each frame in its body's frame.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) = 0;
    // Before a step: forces and solver settings that follow the bodies.
    virtual void PrepareStep(float) {}
    // The force (and torque about the anchor) the joint applied in the step.
    virtual void AppliedLoad(float dt, float& force, float& torque) const;
    // After a step: projection of a second body drifted off its anchor.
    virtual void Project() {}

    // (Re)makes the constraint from the descriptor; false leaves none.
    bool Bind();
    void Unbind();
    // An actor going away takes itself out: the joint breaks.
    void ActorReleased(KitActor* actor);
    // The mass frame of an actor changed.
    void RefreshFrames();
    btTransform ActorFrame(int side) const;
    btTransform BodyFrame(int side) const;
    btRigidBody& BodyOf(int side) const;
    btTransform WorldFrame(int side) const { return ActorPose(side) * ActorFrame(side); }
    btTransform ActorPose(int side) const;

    KitScene& m_Scene;
    NxJointState m_State = NX_JS_UNBOUND;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    btJointFeedback m_Feedback;
};

// A wheel shape's settings and its state between steps.
struct KitWheel
{
    float radius = 1;
    float travel = 1;
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudal;
    NxTireFunctionDesc lateral;
    float inverseMass = 1;
    NxU32 flags = 0;
    float motorTorque = 0, brakeTorque = 0, steerAngle = 0;

    bool touching = false;
    btVector3 point = btVector3(0, 0, 0);
    btVector3 normal = btVector3(0, 1, 0);
    // The wheel's spin (rad/s) about its axle.
    float spin = 0;
};
// The tire function's force for a slip (either sign).
float TireForce(const NxTireFunctionDesc& function, float slip);

class KitActor : public NxActor
{
public:
    KitActor(KitScene& scene, const NxActorDesc& desc);
    ~KitActor() override;

    NxScene& getScene() const override;
    bool isDynamic() const override { return m_Dynamic; }
    void setGlobalPose(const NxMat34& pose) override;
    void setGlobalPosition(const NxVec3& position) override;
    void setGlobalOrientationQuat(const NxQuat& rotation) override;
    NxMat34 getGlobalPose() const override { return FromBt(ActorTransform()); }
    NxVec3 getGlobalPosition() const override { return FromBt(ActorTransform().getOrigin()); }
    NxQuat getGlobalOrientationQuat() const override;
    void moveGlobalPose(const NxMat34& pose) override;
    void setLinearVelocity(const NxVec3& velocity) override;
    NxVec3 getLinearVelocity() const override { return FromBt(m_Body->getLinearVelocity()); }
    void setAngularVelocity(const NxVec3& velocity) override;
    NxVec3 getAngularVelocity() const override { return FromBt(m_Body->getAngularVelocity()); }
    void setLinearDamping(float damping) override;
    void setAngularDamping(float damping) override;
    void addForce(const NxVec3& force, NxForceMode mode) override;
    void addTorque(const NxVec3& torque, NxForceMode mode) override;
    void setMass(float mass) override;
    float getMass() const override { return m_Dynamic ? m_Mass : 0.0f; }
    NxVec3 getCMassGlobalPosition() const override { return FromBt(m_Body->getWorldTransform().getOrigin()); }
    void setCMassOffsetLocalPosition(const NxVec3& position) override;
    NxVec3 getCMassLocalPosition() const override { return FromBt(m_CenterOfMass.getOrigin()); }
    void setMassSpaceInertiaTensor(const NxVec3& inertia) override;
    NxVec3 getMassSpaceInertiaTensor() const override { return FromBt(m_InertiaLocal); }
    bool updateMassFromShapes(float density, float totalMass) override;
    void raiseBodyFlag(NxBodyFlag flag) override;
    void clearBodyFlag(NxBodyFlag flag) override;
    bool readBodyFlag(NxBodyFlag flag) const override { return (m_BodyFlags & flag) != 0; }
    void wakeUp(float wakeCounterValue) override;
    void putToSleep() override;
    bool isSleeping() const override;
    NxShape* createShape(const NxShapeDesc& desc) override;
    void releaseShape(NxShape& shape) override;
    NxU32 getNbShapes() const override { return NxU32(m_Faces.size()); }
    NxShape* const* getShapes() const override { return m_Faces.data(); }
    void setGroup(NxU16 group) override { m_Group = group; }
    NxU16 getGroup() const override { return m_Group; }

    // The actor frame: the body's frame without the principal-axes offset.
    btTransform ActorTransform() const { return m_Body->getWorldTransform() * m_CenterOfMass.inverse(); }
    bool IsKinematic() const { return (m_BodyFlags & NX_BF_KINEMATIC) != 0; }
    // Rebuilds the compound and the mass after a change of the shapes.
    void Rebuild();
    void ApplyMassProperties();
    // Before a step: kinematic targets, sleep and where a continuous sweep
    // starts.
    void PrepareStep();
    // Whether the body sweeps its skeletons in the coming step.
    bool SweepsContinuously() const;

    KitScene& m_Scene;
    bool m_Dynamic;
    bool m_Valid = true;
    NxU16 m_Group;
    NxU32 m_BodyFlags = 0;
    float m_Mass = 0;
    float m_Density = 1;
    float m_SleepLinear = -1, m_SleepAngular = -1;
    // Centre and inertia follow the shapes; cleared when either is set.
    bool m_MassFromShapes = true;
    btTransform m_CenterOfMass = btTransform::getIdentity();
    btVector3 m_InertiaLocal = btVector3(0, 0, 0);
    std::vector<KitShape*> m_Shapes;
    std::vector<NxShape*> m_Faces;
    std::unique_ptr<btCompoundShape> m_Compound;
    std::unique_ptr<btRigidBody> m_Body;
    bool m_HasTarget = false;
    btTransform m_Target;
    float m_CCDMotionThreshold = 0;
    // The body's frame when the step began, for a body that sweeps.
    bool m_Sweeps = false;
    btTransform m_StepStart;
    // The joints that name this actor.
    std::vector<KitJoint*> m_Joints;
    // Set on the actor of a character controller.
    NxController* m_Controller = nullptr;
};

class KitMaterial : public NxMaterial
{
public:
    KitMaterial(KitScene& scene, NxU16 index, const NxMaterialDesc& desc) : m_Scene(scene), m_Index(index), m_Desc(desc) {}
    NxU16 getMaterialIndex() override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) override;
    void saveToDesc(NxMaterialDesc& desc) const override { desc = m_Desc; }
    void setDirOfAnisotropy(const NxVec3& direction) override;
    NxVec3 getDirOfAnisotropy() const override { return m_Desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) override { m_Desc.flags = flags; }
    NxU32 getFlags() const override { return m_Desc.flags; }
    NxScene& getScene() override;

    KitScene& m_Scene;
    NxU16 m_Index;
    NxMaterialDesc m_Desc;
};


// A cloth inside the kit: one Bullet soft body whose nodes are the cooked
// mesh's vertices (node i is vertex i; tearing appends nodes), with
// stretching links on the triangle edges, bending links between vertices
// two edges apart, area-weighted node masses and anchors on the bodies of
// the shapes it is attached to. Gravity switched off and the external
// acceleration reach Bullet as node forces before each step; tearing, torn
// attachments, sleeping and the output to the receive buffers follow it.
class KitCloth : public NxCloth
{
public:
    KitCloth(KitScene& scene, const NxClothDesc& desc);
    ~KitCloth() override;

    NxClothMesh* getClothMesh() const override { return m_Mesh; }
    void setThickness(float thickness) override;
    float getThickness() const override { return m_Desc.thickness; }
    void setSelfCollisionThickness(float thickness) override;
    float getSelfCollisionThickness() const override { return m_Desc.selfCollisionThickness; }
    float getDensity() const override { return m_Desc.density; }
    void setBendingStiffness(float stiffness) override;
    float getBendingStiffness() const override { return m_Desc.bendingStiffness; }
    void setStretchingStiffness(float stiffness) override;
    float getStretchingStiffness() const override { return m_Desc.stretchingStiffness; }
    void setDampingCoefficient(float damping) override;
    float getDampingCoefficient() const override { return m_Desc.dampingCoefficient; }
    void setFriction(float friction) override;
    float getFriction() const override { return m_Desc.friction; }
    void setPressure(float pressure) override;
    float getPressure() const override { return m_Desc.pressure; }
    void setTearFactor(float factor) override;
    float getTearFactor() const override { return m_Desc.tearFactor; }
    void setAttachmentTearFactor(float factor) override;
    float getAttachmentTearFactor() const override { return m_Desc.attachmentTearFactor; }
    void setCollisionResponseCoefficient(float coefficient) override;
    float getCollisionResponseCoefficient() const override { return m_Desc.collisionResponseCoefficient; }
    void setAttachmentResponseCoefficient(float coefficient) override;
    float getAttachmentResponseCoefficient() const override { return m_Desc.attachmentResponseCoefficient; }
    void setExternalAcceleration(const NxVec3& acceleration) override;
    NxVec3 getExternalAcceleration() const override { return m_Desc.externalAcceleration; }
    void setFlags(NxU32 flags) override;
    NxU32 getFlags() const override { return m_Desc.flags; }
    NxU16 getGroup() const override { return m_Desc.collisionGroup; }
    void wakeUp(float wakeCounterValue) override;
    void putToSleep() override;
    bool isSleeping() const override { return m_Sleeping; }
    NxU32 getNumberOfParticles() const override { return NxU32(m_Body->m_nodes.size()); }
    void attachToShape(const NxShape* shape, NxU32 attachmentFlags) override;
    void setPositions(const void* buffer, NxU32 byteStride) override;
    void setConstrainPositions(const void* buffer, NxU32 byteStride) override;
    void setConstrainNormals(const void* buffer, NxU32 byteStride) override;
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 byteStride) override;

    // Before a step: node forces for the acceleration and the gravity switch.
    void PrepareStep();
    // After a step: tearing, torn attachments, sleeping, the output.
    void FinishStep(float dt);
    void WriteOutput();
    // An actor going away takes its anchors with it.
    void ActorReleased(const KitActor* actor);
    // Whether the cloth may touch the shape (groups, triggers, switches).
    bool Touches(const KitShape& shape) const;
    bool Simulated() const { return !m_Sleeping && (m_Desc.flags & NX_CLF_STATIC) == 0; }

    KitScene& m_Scene;
    KitClothMesh* m_Mesh;
    NxClothDesc m_Desc;
    std::unique_ptr<btSoftBody> m_Body;
    btSoftBody::Material* m_BendMaterial = nullptr;
    // Per node: the vertex it was split from (itself for the mesh's own).
    std::vector<NxU32> m_Parents;
    // Two-way attachments are the soft body's anchors; per anchor, in the
    // same order: tearable.
    std::vector<bool> m_AnchorTearable;
    // One-way attachments: vertices carried by a body, massless meanwhile.
    struct Pin
    {
        int node;
        btRigidBody* body;
        btVector3 local;
        btScalar inverseMass;
        bool tearable;
    };
    std::vector<Pin> m_Pins;
    // Skinned targets, normals and their coefficients (empty until set).
    std::vector<btVector3> m_ConstrainPositions, m_ConstrainNormals;
    std::vector<NxClothConstrainCoefficients> m_ConstrainCoefficients;
    float m_MeanRestLength = 0;
    float m_WakeCounter;
    bool m_Sleeping = false;
    NxU32 m_VertexRoom, m_FaceRoom;

private:
    void ApplyCollisions();
    void ApplyActivation();
    void ApplyConstraints(float dt);
    void ApplyBendingLinks();
    void TearLinks();
    void TearAttachments();
    void RemoveAnchor(int index);
    void RemovePin(size_t index);
};

class KitScene : public NxScene
{
public:
    KitScene(KitSDK& sdk, const NxSceneDesc& desc);
    ~KitScene() override;

    NxActor* createActor(const NxActorDesc& desc) override;
    void releaseActor(NxActor& actor) override;
    NxU32 getNbActors() const override { return NxU32(m_Actors.size()); }
    NxActor** getActors() override { return m_ActorFaces.data(); }
    NxMaterial* createMaterial(const NxMaterialDesc& desc) override;
    void releaseMaterial(NxMaterial& material) override;
    NxMaterial* getMaterialFromIndex(NxU16 index) override;
    void setGravity(const NxVec3& gravity) override;
    NxVec3 getGravity() const override { return m_Gravity; }
    void simulate(float dt) override;
    bool fetchResults() override { return true; }
    void setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool enable) override;
    bool getGroupCollisionFlag(NxU16 group1, NxU16 group2) const override;
    void setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags) override;
    NxU32 getActorGroupPairFlags(NxU16 group1, NxU16 group2) const override;
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit, NxU32 groups,
                                 float maxDist) override;
    bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups, float maxDist) override;
    NxU32 overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 nbShapes, NxShape** shapes,
                            NxU32 activeGroups) override;

    void setUserContactReport(NxUserContactReport* report) override { m_ContactReport = report; }
    NxUserContactReport* getUserContactReport() const override { return m_ContactReport; }
    void setUserTriggerReport(NxUserTriggerReport* report) override { m_TriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const override { return m_TriggerReport; }
    NxJoint* createJoint(const NxJointDesc& desc) override;
    void releaseJoint(NxJoint& joint) override;
    NxU32 getNbJoints() const override { return NxU32(m_Joints.size()); }
    void setUserNotify(NxUserNotify* notify) override { m_Notify = notify; }
    NxUserNotify* getUserNotify() const override { return m_Notify; }
    NxCloth* createCloth(const NxClothDesc& desc) override;
    void releaseCloth(NxCloth& cloth) override;
    NxU32 getNbCloths() const override { return NxU32(m_Cloths.size()); }
    NxCloth** getCloths() override { return m_ClothFaces.data(); }
    // A Bullet shape about to be deleted leaves the cloth collision cache.
    void ForgetCollisionShape(btCollisionShape* shape);
    // The Bullet world, made for the first actor, joint or cloth: a scene
    // nothing is ever put in (a 2D game's) neither maps nor runs Bullet's
    // code, nor holds its pools.
    btSoftRigidDynamicsWorld& World();
    btDbvtBroadphase& Broadphase()
    {
        World();
        return *m_Broadphase;
    }

    // Around a step: wheel and joint forces before, broken joints and
    // projection after.
    void StepWheels(float dt);
    void BreakJoints(float dt);
    // After a step: a body that sweeps and hit something on its way is put
    // back where its first skeleton touched.
    void SweepContinuousBodies();
    // Whether the shape belongs to the kit's own collision (not a wheel).
    static bool TakesPartInCollision(const KitShape& shape) { return shape.m_Type != NX_SHAPE_WHEEL; }
    // The closest shape along the ray that a shape of the group would touch,
    // on an actor other than skip.
    KitShape* ClosestSolidShape(const NxRay& ray, float maxDist, NxU16 group, const KitActor* skip,
                                NxRaycastHit& hit);

    // Whether two shapes may touch: groups, triggers and disabled collision.
    bool ShapesCollide(const KitShape& a, const KitShape& b) const;
    // After a step: touch events of actor pairs and trigger overlaps.
    void ReportContacts(float dt);
    void ReportTriggers();
    // A released actor or shape leaves the touch and overlap records.
    void ForgetActor(const KitActor* actor);
    void ForgetShape(const KitShape* shape);
    // Visits the shapes a ray may hit (broadphase first); stop by returning false.
    template <class Visit>
    void VisitRayCandidates(const NxRay& worldRay, float& maxDist, Visit&& visit);
    const NxMaterialDesc& MaterialOf(NxU16 index) const;

    KitSDK& m_SDK;
    NxUserContactReport* m_ContactReport = nullptr;
    NxUserTriggerReport* m_TriggerReport = nullptr;
    NxUserNotify* m_Notify = nullptr;
    std::vector<KitJoint*> m_Joints;
    std::vector<KitCloth*> m_Cloths;
    std::vector<NxCloth*> m_ClothFaces;
    // The actor pairs touching after the last step, by (lower, higher)
    // address, with the order they are reported in.
    struct ActorPairHash
    {
        size_t operator()(const std::pair<const KitActor*, const KitActor*>& pair) const
        {
            return std::hash<const void*>()(pair.first) * 31 + std::hash<const void*>()(pair.second);
        }
    };
    std::unordered_map<std::pair<const KitActor*, const KitActor*>, std::pair<KitActor*, KitActor*>, ActorPairHash>
        m_Touching;
    std::vector<std::pair<KitActor*, KitActor*>> m_TouchingOrder;
    // (trigger, other) shapes overlapping after the last step.
    std::set<std::pair<KitShape*, KitShape*>> m_Overlapping;
    KitGroupTables m_Groups;
    std::vector<KitActor*> m_Actors;
    // The same actors as their interface, for getActors.
    std::vector<NxActor*> m_ActorFaces;
    std::vector<KitMaterial*> m_Materials; // index -> material, null when free
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;
    std::unique_ptr<btSoftRigidDynamicsWorld> m_World;
    // What the world takes when it is made.
    NxVec3 m_Gravity;
    int m_Iterations = 8;
};

class KitSDK : public NxPhysicsSDK
{
public:
    KitSDK(NxUserAllocator* allocator, NxUserOutputStream* output);
    ~KitSDK() override;
    void release() override;
    bool setParameter(NxParameter parameter, float value) override;
    float getParameter(NxParameter parameter) const override;
    NxScene* createScene(const NxSceneDesc& desc) override;
    void releaseScene(NxScene& scene) override;
    NxTriangleMesh* createTriangleMesh(NxStream& stream) override;
    void releaseTriangleMesh(NxTriangleMesh& mesh) override;
    NxConvexMesh* createConvexMesh(NxStream& stream) override;
    void releaseConvexMesh(NxConvexMesh& mesh) override;
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton) override;
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc) override;
    void releaseHeightField(NxHeightField& heightField) override;
    // A shape stopped using the field: a released field goes with its last user.
    void Unreference(KitHeightField* field, KitShape* user);
    NxClothMesh* createClothMesh(NxStream& stream) override;
    void releaseClothMesh(NxClothMesh& mesh) override;

    // A shape stopped using a mesh: the last reference of a released mesh frees it.
    void Unreference(KitTriangleMesh* mesh);
    void Unreference(KitConvexMesh* mesh);
    void Unreference(KitClothMesh* mesh);

    NxUserAllocator* m_Allocator;
    NxUserOutputStream* m_Output;
    KitParameters m_Parameters;
    std::vector<KitScene*> m_Scenes;
    std::vector<KitTriangleMesh*> m_TriangleMeshes;
    std::vector<KitConvexMesh*> m_ConvexMeshes;
    std::vector<KitHeightField*> m_HeightFields;
    std::vector<KitClothMesh*> m_ClothMeshes;
    std::vector<KitCCDSkeleton*> m_Skeletons;
};

KitSDK* GetKitSDK();

// The cooked stream formats.
enum : NxU32
{
    kCookedTriangleMeshTag = 0x4d54444b, // "KDTM"
    kCookedConvexMeshTag = 0x4d43444b,   // "KDCM"
    kCookedClothMeshTag = 0x4c43444b,    // "KDCL"
    kCookedFormatVersion = 1,
};
