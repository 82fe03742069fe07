#include "Tests/Support/RecordingPhysicsKit.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// The kit that receives the log lines, set by Install and cleared when that kit is destroyed. The
// Rec classes dereference it without a check, so they may only be called while a kit is installed.
// If a second kit is installed, objects made under the first log into the second.
RecordingPhysicsKit* gKit = nullptr;

// The attribute makes the compiler check the arguments against the format string. It needs this
// separate declaration because GCC does not accept it on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Floats go through %g in the callers, so a log line has six significant digits: a step of 1/60
// reads 0.0166667. Compare such text in tests, or use the kept values where exactness matters.
std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the buffer and always terminates it, so a longer line is cut to
    // 255 characters.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Flattens a shape descriptor of any type into one record, so that it can be kept after the
// caller's descriptor is gone. Fields that do not belong to the type stay zero or null: a sphere
// with radius 0.5 has radius 0.5, height 0 and no mesh.
RecordingPhysicsKit::ShapeRecord RecordShape(const NxShapeDesc& desc)
{
    RecordingPhysicsKit::ShapeRecord record{desc.type, desc.localPose, desc.shapeFlags, desc.group,
                                            desc.materialIndex, desc.skinWidth, desc.userData, NxVec3(), 0, 0,
                                            nullptr};
    // The casts are unchecked, so desc.type must match the real class of the descriptor. A new
    // shape type with data of its own needs a case here, or only its common fields are recorded.
    switch (desc.type)
    {
    case NX_SHAPE_BOX: record.boxDimensions = static_cast<const NxBoxShapeDesc&>(desc).dimensions; break;
    case NX_SHAPE_SPHERE: record.radius = static_cast<const NxSphereShapeDesc&>(desc).radius; break;
    case NX_SHAPE_CAPSULE:
        record.radius = static_cast<const NxCapsuleShapeDesc&>(desc).radius;
        record.height = static_cast<const NxCapsuleShapeDesc&>(desc).height;
        break;
    case NX_SHAPE_CONVEX: record.mesh = static_cast<const NxConvexShapeDesc&>(desc).meshData; break;
    case NX_SHAPE_MESH: record.mesh = static_cast<const NxTriangleMeshShapeDesc&>(desc).meshData; break;
    default: break;
    }
    record.ccdSkeleton = desc.ccdSkeleton;
    return record;
}

// One class serves all shape types. It derives from the box interface so that isBox can hand out
// the same object, and the type in the record tells what the shape really is.
class RecShape : public NxBoxShape
{
public:
    // Only the address of the actor is kept, which matters because the actor's constructor creates
    // shapes before it has finished. The actor owns the shape and so outlives it.
    RecShape(NxActor& actor, const RecordingPhysicsKit::ShapeRecord& record) : m_Actor(actor), m_Record(record)
    {
        // userData is a public field of the interface, so code may change it directly. The copy in
        // the record keeps the value from creation.
        userData = record.userData;
    }
    NxActor& getActor() const override { return m_Actor; }
    NxShapeType getType() const override { return m_Record.type; }
    void setGroup(NxU16 group) override
    {
        gKit->Record(Format("shape setGroup %u", unsigned(group)));
        m_Record.group = group;
    }
    NxU16 getGroup() const override { return m_Record.group; }
    void setFlag(NxShapeFlag flag, bool value) override
    {
        gKit->Record(Format("shape setFlag 0x%x %d", unsigned(flag), int(value)));
        // Turns the bit on or off and leaves the others: with flags 0x5, setting 0x2 gives 0x7,
        // and then clearing 0x1 gives 0x6.
        m_Record.flags = value ? (m_Record.flags | flag) : (m_Record.flags & ~NxU32(flag));
    }
    bool getFlag(NxShapeFlag flag) const override { return (m_Record.flags & flag) != 0; }
    void setLocalPose(const NxMat34& pose) override
    {
        gKit->Record("shape setLocalPose");
        m_Record.localPose = pose;
    }
    NxMat34 getLocalPose() const override { return m_Record.localPose; }
    NxMat34 getGlobalPose() const override { return m_Record.localPose; }
    void setMaterial(NxU16 index) override
    {
        gKit->Record(Format("shape setMaterial %u", unsigned(index)));
        m_Record.material = index;
    }
    NxU16 getMaterial() const override { return m_Record.material; }
    float getSkinWidth() const override { return m_Record.skinWidth; }
    void getWorldBounds(NxBounds3& bounds) const override { bounds.min = bounds.max = m_Record.localPose.t; }
    bool raycast(const NxRay&, float maxDist, NxRaycastHit&) const override
    {
        gKit->Record(Format("shape raycast %g", double(maxDist)));
        // The hit structure is left untouched, so callers must go by the return value.
        return false;
    }
    void setCCDSkeleton(NxCCDSkeleton* skeleton) override
    {
        gKit->Record("shape setCCDSkeleton");
        m_Record.ccdSkeleton = skeleton;
    }
    NxCCDSkeleton* getCCDSkeleton() const override { return const_cast<NxCCDSkeleton*>(m_Record.ccdSkeleton); }
    // Only a shape recorded as a box answers with itself; others give null although they share the
    // class.
    NxBoxShape* isBox() override { return m_Record.type == NX_SHAPE_BOX ? this : nullptr; }
    void setDimensions(const NxVec3& half) override
    {
        gKit->Record(Format("box setDimensions %g %g %g", double(half.x), double(half.y), double(half.z)));
        m_Record.boxDimensions = half;
    }
    NxVec3 getDimensions() const override { return m_Record.boxDimensions; }

    NxActor& m_Actor;
    // This copy is separate from the one in the kit's actors list. Setters change this one, while
    // the list keeps showing the shape as it was at creation.
    RecordingPhysicsKit::ShapeRecord m_Record;
};

class RecActor : public NxActor
{
public:
    // An actor is dynamic exactly when its descriptor has a body. Without one, mass and body flags
    // stay 0. The initial shapes go through AddShape directly, so they do not produce "actor
    // createShape" lines.
    RecActor(NxScene& scene, const NxActorDesc& desc) : m_Scene(scene), m_Dynamic(desc.body != nullptr), m_Pose(desc.globalPose)
    {
        userData = desc.userData;
        m_Group = desc.group;
        if (desc.body != nullptr)
        {
            m_Mass = desc.body->mass;
            m_Flags = desc.body->flags;
            m_Linear = desc.body->linearVelocity;
            m_Angular = desc.body->angularVelocity;
        }
        for (const NxShapeDesc* shape : desc.shapes)
            AddShape(*shape);
    }
    // Shared by the constructor and createShape, and does not log. Both lists must grow together,
    // because releaseShape uses one index for the two.
    NxShape* AddShape(const NxShapeDesc& desc)
    {
        // Each shape is allocated on its own, so its address stays valid when the vector grows.
        m_Owned.push_back(std::make_unique<RecShape>(*this, RecordShape(desc)));
        m_Shapes.push_back(m_Owned.back().get());
        return m_Shapes.back();
    }
    NxScene& getScene() const override { return m_Scene; }
    bool isDynamic() const override { return m_Dynamic; }
    void setGlobalPose(const NxMat34& pose) override
    {
        gKit->Record(Format("actor setGlobalPose %g %g %g", double(pose.t.x), double(pose.t.y), double(pose.t.z)));
        m_Pose = pose;
    }
    void setGlobalPosition(const NxVec3& p) override
    {
        gKit->Record(Format("actor setGlobalPosition %g %g %g", double(p.x), double(p.y), double(p.z)));
        // Only the translation is replaced; the rotation in the pose is kept.
        m_Pose.t = p;
    }
    void setGlobalOrientationQuat(const NxQuat& q) override
    {
        gKit->Record(Format("actor setGlobalOrientationQuat %g %g %g %g", double(q.x), double(q.y), double(q.z),
                            double(q.w)));
        // The pose stores a matrix, so getGlobalOrientationQuat converts back. Since q and -q
        // describe the same rotation, the sign may differ from what was set, and small rounding
        // differences are possible.
        m_Pose.M.fromQuat(q);
    }
    NxMat34 getGlobalPose() const override { return m_Pose; }
    NxVec3 getGlobalPosition() const override { return m_Pose.t; }
    NxQuat getGlobalOrientationQuat() const override { return m_Pose.M.toQuat(); }
    // The pose changes at once and does not wait for the next simulate. Only the log line tells a
    // move from a setGlobalPose.
    void moveGlobalPose(const NxMat34& pose) override
    {
        gKit->Record(Format("actor moveGlobalPose %g %g %g", double(pose.t.x), double(pose.t.y), double(pose.t.z)));
        m_Pose = pose;
    }
    void setLinearVelocity(const NxVec3& v) override
    {
        gKit->Record(Format("actor setLinearVelocity %g %g %g", double(v.x), double(v.y), double(v.z)));
        m_Linear = v;
    }
    NxVec3 getLinearVelocity() const override { return m_Linear; }
    void setAngularVelocity(const NxVec3& v) override
    {
        gKit->Record(Format("actor setAngularVelocity %g %g %g", double(v.x), double(v.y), double(v.z)));
        m_Angular = v;
    }
    NxVec3 getAngularVelocity() const override { return m_Angular; }
    // Damping is logged and not stored, so the log is the only place to check it.
    void setLinearDamping(float d) override { gKit->Record(Format("actor setLinearDamping %g", double(d))); }
    void setAngularDamping(float d) override { gKit->Record(Format("actor setAngularDamping %g", double(d))); }
    // Forces and torques are logged with the mode as its integer value. They do not change the
    // velocities, which return what was last set.
    void addForce(const NxVec3& f, NxForceMode mode) override
    {
        gKit->Record(Format("actor addForce %g %g %g %d", double(f.x), double(f.y), double(f.z), int(mode)));
    }
    void addTorque(const NxVec3& t, NxForceMode mode) override
    {
        gKit->Record(Format("actor addTorque %g %g %g %d", double(t.x), double(t.y), double(t.z), int(mode)));
    }
    void setMass(float mass) override
    {
        gKit->Record(Format("actor setMass %g", double(mass)));
        m_Mass = mass;
    }
    float getMass() const override { return m_Mass; }
    NxVec3 getCMassGlobalPosition() const override { return m_Pose.t; }
    void setCMassOffsetLocalPosition(const NxVec3& p) override
    {
        gKit->Record(Format("actor setCMassOffsetLocalPosition %g %g %g", double(p.x), double(p.y), double(p.z)));
        m_Centre = p;
    }
    NxVec3 getCMassLocalPosition() const override { return m_Centre; }
    void setMassSpaceInertiaTensor(const NxVec3& i) override
    {
        gKit->Record(Format("actor setMassSpaceInertiaTensor %g %g %g", double(i.x), double(i.y), double(i.z)));
        m_Inertia = i;
    }
    NxVec3 getMassSpaceInertiaTensor() const override { return m_Inertia; }
    // No mass is computed: getMass and the inertia tensor keep their earlier values. The result is
    // true for an actor with a body and false for a static one.
    bool updateMassFromShapes(float density, float totalMass) override
    {
        gKit->Record(Format("actor updateMassFromShapes %g %g", double(density), double(totalMass)));
        return m_Dynamic;
    }
    void raiseBodyFlag(NxBodyFlag flag) override
    {
        gKit->Record(Format("actor raiseBodyFlag 0x%x", unsigned(flag)));
        m_Flags |= flag;
    }
    void clearBodyFlag(NxBodyFlag flag) override
    {
        gKit->Record(Format("actor clearBodyFlag 0x%x", unsigned(flag)));
        m_Flags &= ~NxU32(flag);
    }
    bool readBodyFlag(NxBodyFlag flag) const override { return (m_Flags & flag) != 0; }
    // The sleep state changes only here and in putToSleep. Setting a velocity or adding a force
    // does not wake the actor.
    void wakeUp(float counter) override
    {
        gKit->Record(Format("actor wakeUp %g", double(counter)));
        m_Sleeping = false;
    }
    void putToSleep() override
    {
        gKit->Record("actor putToSleep");
        m_Sleeping = true;
    }
    bool isSleeping() const override { return m_Sleeping; }
    NxShape* createShape(const NxShapeDesc& desc) override
    {
        gKit->Record(Format("actor createShape %d", int(desc.type)));
        return AddShape(desc);
    }
    // Destroys the shape, so the caller's reference is dead afterwards. A shape that is not on
    // this actor is logged and otherwise ignored.
    void releaseShape(NxShape& shape) override
    {
        gKit->Record("actor releaseShape");
        for (size_t i = 0; i < m_Shapes.size(); ++i)
            if (m_Shapes[i] == &shape)
            {
                // The plain pointer goes first and its owner second, at the same index, which
                // keeps the lists parallel. The return matters because the indices have shifted
                // and the shape no longer exists.
                m_Shapes.erase(m_Shapes.begin() + long(i));
                m_Owned.erase(m_Owned.begin() + long(i));
                return;
            }
    }
    NxU32 getNbShapes() const override { return NxU32(m_Shapes.size()); }
    // The array belongs to the actor and is good only until the next createShape or releaseShape,
    // which may move or shift it.
    NxShape* const* getShapes() const override { return m_Shapes.data(); }
    void setGroup(NxU16 group) override
    {
        gKit->Record(Format("actor setGroup %u", unsigned(group)));
        m_Group = group;
    }
    NxU16 getGroup() const override { return m_Group; }

    NxScene& m_Scene;
    bool m_Dynamic;
    bool m_Sleeping = false;
    NxMat34 m_Pose;
    NxVec3 m_Linear, m_Angular, m_Centre, m_Inertia;
    float m_Mass = 0;
    NxU32 m_Flags = 0;
    NxU16 m_Group = 0;
    std::vector<std::unique_ptr<RecShape>> m_Owned;
    // The same shapes as m_Owned in the same order, kept because getShapes must return a plain
    // array of interface pointers.
    std::vector<NxShape*> m_Shapes;
};

class RecMaterial : public NxMaterial
{
public:
    RecMaterial(NxScene& scene, NxU16 index, const NxMaterialDesc& desc) : m_Scene(scene), m_Index(index), m_Desc(desc) {}
    NxU16 getMaterialIndex() override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) override
    {
        gKit->Record(Format("material loadFromDesc %u", unsigned(m_Index)));
        // Reloads land in the same list as creations, so a position in materialDescs is not a
        // material index once a material has been reloaded.
        gKit->materialDescs.push_back(desc);
        m_Desc = desc;
    }
    void saveToDesc(NxMaterialDesc& desc) const override { desc = m_Desc; }
    // This setter and setFlags change the stored descriptor without a log line; read the result
    // back through saveToDesc or the getters.
    void setDirOfAnisotropy(const NxVec3& direction) override { m_Desc.dirOfAnisotropy = direction; }
    NxVec3 getDirOfAnisotropy() const override { return m_Desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) override { m_Desc.flags = flags; }
    NxU32 getFlags() const override { return m_Desc.flags; }
    NxScene& getScene() override { return m_Scene; }
    NxScene& m_Scene;
    NxU16 m_Index;
    NxMaterialDesc m_Desc;
};

class RecScene : public NxScene
{
public:
    // Index 0 is taken by a default material from the start, so the first one created by a caller
    // gets index 1. This one appears neither in the log nor in materialDescs.
    RecScene() { m_Materials.push_back(std::make_unique<RecMaterial>(*this, 0, NxMaterialDesc())); }
    void setUserContactReport(NxUserContactReport* report) override { m_ContactReport = report; }
    NxUserContactReport* getUserContactReport() const override { return m_ContactReport; }
    void setUserTriggerReport(NxUserTriggerReport* report) override { m_TriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const override { return m_TriggerReport; }
    // Joints are not recorded: no joint is made.
    NxJoint* createJoint(const NxJointDesc&) override { return nullptr; }
    void releaseJoint(NxJoint&) override {}
    NxU32 getNbJoints() const override { return 0; }
    void setUserNotify(NxUserNotify* notify) override { m_Notify = notify; }
    NxUserNotify* getUserNotify() const override { return m_Notify; }
    // Cloths are recorded and not made (the kit makes no cloth meshes).
    NxCloth* createCloth(const NxClothDesc&) override
    {
        gKit->Record("scene createCloth");
        return nullptr;
    }
    void releaseCloth(NxCloth&) override {}
    NxU32 getNbCloths() const override { return 0; }
    NxCloth** getCloths() override { return nullptr; }
    // The report and notify objects are stored for their getters and never called by this scene.
    // They remain the caller's.
    NxUserContactReport* m_ContactReport = nullptr;
    NxUserTriggerReport* m_TriggerReport = nullptr;
    NxUserNotify* m_Notify = nullptr;
    // Keeps two things: a record in the kit, which survives the release of the actor, and a live
    // actor that later calls change.
    NxActor* createActor(const NxActorDesc& desc) override
    {
        RecordingPhysicsKit::ActorRecord record{desc, desc.body != nullptr, desc.body ? *desc.body : NxBodyDesc(), {}};
        // The shape and body pointers lead to the caller's descriptors, which may be gone when a
        // test looks at the record. They are dropped here, and their contents are held by value in
        // shapes and body.
        record.desc.shapes.clear();
        record.desc.body = nullptr;
        for (const NxShapeDesc* shape : desc.shapes)
            record.shapes.push_back(RecordShape(*shape));
        gKit->actors.push_back(record);
        // A body and two shapes give "scene createActor dynamic 2", so a test can count just the
        // dynamic actors by prefix.
        gKit->Record(Format("scene createActor %s %zu", desc.body ? "dynamic" : "static", desc.shapes.size()));
        m_Actors.push_back(std::make_unique<RecActor>(*this, desc));
        return m_Actors.back().get();
    }
    // Destroys the actor together with its shapes. The kit's record of it stays.
    void releaseActor(NxActor& actor) override
    {
        gKit->Record("scene releaseActor");
        for (size_t i = 0; i < m_Actors.size(); ++i)
            if (m_Actors[i].get() == &actor)
                m_Actors.erase(m_Actors.begin() + long(i));
    }
    NxU32 getNbActors() const override { return NxU32(m_Actors.size()); }
    NxActor** getActors() override
    {
        // The plain array is rebuilt on each call. An array fetched earlier does not follow later
        // creations or releases, so fetch it again after either.
        m_Faces.clear();
        for (auto& actor : m_Actors)
            m_Faces.push_back(actor.get());
        return m_Faces.data();
    }
    NxMaterial* createMaterial(const NxMaterialDesc& desc) override
    {
        gKit->Record(Format("scene createMaterial %zu", m_Materials.size()));
        gKit->materialDescs.push_back(desc);
        // The index is the list size before the insertion, so a material's index equals its
        // position. getMaterialFromIndex relies on that.
        m_Materials.push_back(std::make_unique<RecMaterial>(*this, NxU16(m_Materials.size()), desc));
        return m_Materials.back().get();
    }
    // The material stays in the list: erasing it would shift the later ones and break the match
    // between index and position. Its index still resolves after the release.
    void releaseMaterial(NxMaterial& material) override
    {
        gKit->Record(Format("scene releaseMaterial %u", unsigned(material.getMaterialIndex())));
    }
    NxMaterial* getMaterialFromIndex(NxU16 index) override
    {
        return index < m_Materials.size() ? m_Materials[index].get() : nullptr;
    }
    void setGravity(const NxVec3& g) override
    {
        gKit->Record(Format("scene setGravity %g %g %g", double(g.x), double(g.y), double(g.z)));
        m_Gravity = g;
    }
    NxVec3 getGravity() const override { return m_Gravity; }
    void simulate(float dt) override
    {
        gKit->Record(Format("scene simulate %g", double(dt)));
        gKit->simulateSteps.push_back(dt);
    }
    bool fetchResults() override
    {
        gKit->Record("scene fetchResults");
        // Results are always ready, so a caller that polls until the step is done stops at the
        // first try.
        return true;
    }
    void setGroupCollisionFlag(NxU16 a, NxU16 b, bool enable) override
    {
        gKit->Record(Format("scene setGroupCollisionFlag %u %u %d", unsigned(a), unsigned(b), int(enable)));
        // The table covers groups 0 to 31, one bit per partner. A call with a higher group is
        // logged and has no other effect, and the getter answers false for it.
        if (a < 32 && b < 32)
        {
            // Both directions are written to keep the table symmetric. Disabling groups 1 and 3
            // clears bit 3 of entry 1 and bit 1 of entry 3, so the getter gives the same answer in
            // either order.
            m_Table[a] = enable ? (m_Table[a] | 1u << b) : (m_Table[a] & ~(1u << b));
            m_Table[b] = enable ? (m_Table[b] | 1u << a) : (m_Table[b] & ~(1u << a));
        }
    }
    bool getGroupCollisionFlag(NxU16 a, NxU16 b) const override { return a < 32 && b < 32 && (m_Table[a] >> b & 1); }
    void setActorGroupPairFlags(NxU16 a, NxU16 b, NxU32 flags) override
    {
        // The flags are only logged; the getter returns 0 whatever was set.
        gKit->Record(Format("scene setActorGroupPairFlags %u %u 0x%x", unsigned(a), unsigned(b), flags));
    }
    NxU32 getActorGroupPairFlags(NxU16, NxU16) const override { return 0; }
    NxShape* raycastClosestShape(const NxRay&, NxShapesType type, NxRaycastHit&, NxU32 groups, float maxDist) override
    {
        gKit->Record(Format("scene raycastClosestShape %d 0x%x %g", int(type), groups, double(maxDist)));
        return nullptr;
    }
    bool raycastAnyShape(const NxRay&, NxShapesType type, NxU32 groups, float maxDist) override
    {
        gKit->Record(Format("scene raycastAnyShape %d 0x%x %g", int(type), groups, double(maxDist)));
        return false;
    }
    // Reports no overlaps and does not write to the caller's array. The logged count is the
    // capacity the caller offered.
    NxU32 overlapAABBShapes(const NxBounds3&, NxShapesType type, NxU32 count, NxShape**, NxU32 groups) override
    {
        gKit->Record(Format("scene overlapAABBShapes %d %u 0x%x", int(type), count, groups));
        return 0;
    }

    NxVec3 m_Gravity;
    // All bits start set, so every pair of groups collides until it is disabled.
    NxU32 m_Table[32] = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                         0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                         0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                         0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
    std::vector<std::unique_ptr<RecActor>> m_Actors;
    std::vector<NxActor*> m_Faces;
    std::vector<std::unique_ptr<RecMaterial>> m_Materials;
};

class RecTriangleMesh : public NxTriangleMesh
{
public:
    NxU32 getVertexCount() const override { return 0; }
    NxU32 getTriangleCount() const override { return 0; }
    NxU32 getReferenceCount() const override { return 0; }
};
class RecConvexMesh : public NxConvexMesh
{
public:
    NxU32 getVertexCount() const override { return 0; }
    NxU32 getReferenceCount() const override { return 0; }
};

class RecSkeleton : public NxCCDSkeleton
{
public:
    RecSkeleton(NxU32 vertices, NxU32 triangles) : m_Vertices(vertices), m_Triangles(triangles) {}
    NxU32 getVertexCount() const override { return m_Vertices; }
    NxU32 getTriangleCount() const override { return m_Triangles; }
    NxU32 getReferenceCount() const override { return 0; }
    NxU32 m_Vertices, m_Triangles;
};

class RecSDK : public NxPhysicsSDK
{
public:
    // Defined further down, because it needs the complete Objects type.
    void release() override;
    bool setParameter(NxParameter parameter, float value) override
    {
        // Logged before the range check, so a rejected parameter still shows up in the log, while
        // its value is not stored.
        gKit->Record(Format("setParameter %d %g", int(parameter), double(value)));
        if (int(parameter) < 0 || int(parameter) >= NX_PARAMS_NUM_VALUES)
            return false;
        m_Parameters[parameter] = value;
        return true;
    }
    float getParameter(NxParameter parameter) const override
    {
        return int(parameter) >= 0 && int(parameter) < NX_PARAMS_NUM_VALUES ? m_Parameters[parameter] : 0;
    }
    NxScene* createScene(const NxSceneDesc& desc) override
    {
        gKit->Record("createScene");
        gKit->sceneDescs.push_back(desc);
        m_Scenes.push_back(std::make_unique<RecScene>());
        // Going through the setter adds a second line: one createScene call logs "createScene" and
        // then "scene setGravity" with the descriptor's values.
        m_Scenes.back()->setGravity(desc.gravity);
        m_Scenes.back()->userData = desc.userData;
        return m_Scenes.back().get();
    }
    // Destroys the scene with its actors and materials, so pointers to them die too. The kit's
    // lists keep their records.
    void releaseScene(NxScene& scene) override
    {
        gKit->Record("releaseScene");
        for (size_t i = 0; i < m_Scenes.size(); ++i)
            if (m_Scenes[i].get() == &scene)
                m_Scenes.erase(m_Scenes.begin() + long(i));
    }
    // The stream is not read, so the mesh does not depend on what was cooked. Each call gives a
    // new object with its own address, which tests can match against the mesh pointer in a shape
    // record.
    NxTriangleMesh* createTriangleMesh(NxStream&) override
    {
        gKit->Record("createTriangleMesh");
        m_Triangles.push_back(std::make_unique<RecTriangleMesh>());
        return m_Triangles.back().get();
    }
    // Only logs. Meshes and skeletons stay in their lists until the SDK is destroyed, so their
    // pointers remain valid after a release.
    void releaseTriangleMesh(NxTriangleMesh&) override { gKit->Record("releaseTriangleMesh"); }
    NxConvexMesh* createConvexMesh(NxStream&) override
    {
        gKit->Record("createConvexMesh");
        m_Convexes.push_back(std::make_unique<RecConvexMesh>());
        return m_Convexes.back().get();
    }
    void releaseConvexMesh(NxConvexMesh&) override { gKit->Record("releaseConvexMesh"); }
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) override
    {
        gKit->Record(Format("createCCDSkeleton %u %u", mesh.numVertices, mesh.numTriangles));
        m_Skeletons.push_back(std::make_unique<RecSkeleton>(mesh.numVertices, mesh.numTriangles));
        return m_Skeletons.back().get();
    }
    void releaseCCDSkeleton(NxCCDSkeleton&) override { gKit->Record("releaseCCDSkeleton"); }
    NxHeightField* createHeightField(const NxHeightFieldDesc&) override
    {
        gKit->Record("createHeightField");
        return nullptr;
    }
    void releaseHeightField(NxHeightField&) override { gKit->Record("releaseHeightField"); }
    // The recording kit makes no cloth meshes.
    NxClothMesh* createClothMesh(NxStream&) override
    {
        gKit->Record("createClothMesh");
        return nullptr;
    }
    void releaseClothMesh(NxClothMesh&) override { gKit->Record("releaseClothMesh"); }

    // Parameters start at 0 here, not at the real library's defaults.
    float m_Parameters[NX_PARAMS_NUM_VALUES] = {};
    std::vector<std::unique_ptr<RecScene>> m_Scenes;
    std::vector<std::unique_ptr<RecTriangleMesh>> m_Triangles;
    std::vector<std::unique_ptr<RecConvexMesh>> m_Convexes;
    std::vector<std::unique_ptr<RecSkeleton>> m_Skeletons;
};

class RecCooking : public NxCookingInterface
{
public:
    bool NxInitCooking(NxUserAllocator*, NxUserOutputStream*) override
    {
        gKit->Record("NxInitCooking");
        return true;
    }
    void NxCloseCooking() override { gKit->Record("NxCloseCooking"); }
    bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) override
    {
        gKit->Record(Format("NxCookTriangleMesh %u %u 0x%x", desc.numVertices, desc.numTriangles, desc.flags));
        gKit->cookedTriangleMeshes.push_back(desc);
        // Gives the caller a non-empty stream to store or pass on. sizeof counts the terminator,
        // so nine bytes are written.
        const char tag[] = "recorded";
        stream.storeBuffer(tag, sizeof(tag));
        return true;
    }
    bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) override
    {
        gKit->Record(Format("NxCookConvexMesh %u 0x%x", desc.numVertices, desc.flags));
        gKit->cookedConvexMeshes.push_back(desc);
        const char tag[] = "recorded";
        stream.storeBuffer(tag, sizeof(tag));
        return true;
    }
    bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream&) override
    {
        gKit->Record(Format("NxCookClothMesh %u %u 0x%x", desc.numVertices, desc.numTriangles, desc.flags));
        // Cloth cooking reports failure and writes nothing, in line with createClothMesh, which
        // returns null.
        return false;
    }
};
}

// Declared in the header and defined here, so that tests do not see the Rec classes. It lives on
// the heap, which keeps the addresses of the function table and the cooking object fixed for the
// kit's lifetime.
struct RecordingPhysicsKit::Objects
{
    std::unique_ptr<RecSDK> sdk;
    RecCooking cooking;
    NxPhysicsKit kit;
};

void RecSDK::release()
{
    gKit->Record("release");
    // This deletes the object the method is running on, along with its scenes and meshes. Nothing
    // after this line may touch a member.
    gKit->objects->sdk.reset();
}

namespace
{
NxPhysicsSDK* CreateRecordingSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
                                 const NxPhysicsSDKDesc& desc)
{
    gKit->Record(Format("NxCreatePhysicsSDK 0x%08x", version));
    gKit->sdkVersion = version;
    gKit->sdkDesc = desc;
    gKit->allocator = allocator;
    gKit->outputStream = output;
    // Only one SDK exists per kit. Creating another destroys the earlier one and all it owns,
    // while the log and records carry on.
    gKit->objects->sdk = std::make_unique<RecSDK>();
    return gKit->objects->sdk.get();
}

NxCookingInterface* GetRecordingCooking(NxU32 version)
{
    gKit->Record(Format("NxGetCookingLib 0x%08x", version));
    return &gKit->objects->cooking;
}
}

RecordingPhysicsKit::RecordingPhysicsKit() : objects(std::make_unique<Objects>())
{
    objects->kit = {CreateRecordingSDK, GetRecordingCooking, nullptr, nullptr};
}

// A kit that is not the current one leaves the global state alone, so destroying an older kit does
// not uninstall a newer one.
RecordingPhysicsKit::~RecordingPhysicsKit()
{
    if (gKit == this)
    {
        // Uninstalling comes first, so the engine no longer has this kit's table when the SDK
        // goes. The global pointer is cleared last, after the objects that log through it are
        // gone.
        InstallPhysicsKit(nullptr);
        objects->sdk.reset();
        gKit = nullptr;
    }
}

void RecordingPhysicsKit::Install()
{
    gKit = this;
    InstallPhysicsKit(&objects->kit);
}

// The match is plain text from the start of the line, so "setParameter 1" also counts
// "setParameter 10 0.5"; add a trailing space to avoid that. An empty prefix counts every line.
int RecordingPhysicsKit::Count(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0)
            ++count;
    return count;
}
