/*
 * Gives an actor its collision shapes: each kind couples an engine-facing interface with the data,
 * Bullet shape, volume and ray test behind it. CreateKitShape checks a description and builds the
 * matching class, whose MakeCollisionShape later turns the stored sizes into a Bullet shape.
 * Setters that alter a collision size, the group, the flags or the local pose store the value and
 * then call the actor's Rebuild, so the stored fields are the source and the Bullet shape is
 * derived from them. Ray casts do not go through Bullet's world: KitShape::Raycast moves the ray
 * into the shape's frame, lets LocalRaycast find the hit and carries the result back to world
 * space. Meshes and height fields are shared objects, so their shapes register as users on
 * construction and withdraw on destruction.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
const double kPi = 3.14159265358979323846;

// A negative skin width on the shape means "use the SDK's parameter", while 0 is a real value and
// is kept. The parameter is read at each call, so a Bullet shape already built keeps its old
// margin until it is made again.
float SkinOf(const KitShape& shape)
{
    if (shape.m_SkinWidth >= 0)
        return shape.m_SkinWidth;
    KitSDK* sdk = GetKitSDK();
    return sdk != nullptr ? sdk->getParameter(NX_SKIN_WIDTH) : 0.025f;
}

// The engine-facing face of a shape, for every kind: forwards to the data.
template <class Interface>
class Face : public Interface, public KitShape
{
public:
    // The interface base is built before KitShape, so the reference to this object passed down as
    // the face already refers to a constructed base. KitShape only stores it here and later hands
    // it out in ray hits.
    Face(KitActor& actor, const NxShapeDesc& desc) : KitShape(actor, desc, *this) { this->userData = desc.userData; }
    NxActor& getActor() const override { return m_Actor; }
    NxShapeType getType() const override { return m_Type; }
    void setGroup(NxU16 group) override { SetGroup(group); }
    NxU16 getGroup() const override { return m_Group; }
    void setFlag(NxShapeFlag flag, bool value) override { SetFlag(flag, value); }
    // With a combined mask this is true as soon as one of its bits is set.
    bool getFlag(NxShapeFlag flag) const override { return (m_Flags & flag) != 0; }
    void setLocalPose(const NxMat34& pose) override { SetLocalPose(pose); }
    NxMat34 getLocalPose() const override { return FromBt(m_LocalPose); }
    // Worked out from the actor's present transform at each call, so it follows the actor without
    // any update here.
    NxMat34 getGlobalPose() const override { return FromBt(WorldTransform()); }
    void setMaterial(NxU16 index) override { SetMaterial(index); }
    NxU16 getMaterial() const override { return m_Material; }
    float getSkinWidth() const override { return SkinOf(*this); }
    void getWorldBounds(NxBounds3& bounds) const override { WorldBounds(bounds); }
    bool raycast(const NxRay& worldRay, float maxDist, NxRaycastHit& hit) const override
    {
        return Raycast(worldRay, maxDist, hit);
    }
    // The cast is unchecked: the skeleton must be a KitCCDSkeleton or null.
    void setCCDSkeleton(NxCCDSkeleton* skeleton) override { SetSkeleton(static_cast<KitCCDSkeleton*>(skeleton)); }
    NxCCDSkeleton* getCCDSkeleton() const override { return m_Skeleton; }
};

class BoxShape : public Face<NxBoxShape>
{
public:
    BoxShape(KitActor& actor, const NxBoxShapeDesc& desc) : Face(actor, desc), m_Half(desc.dimensions) {}
    NxBoxShape* isBox() override { return this; }
    void setDimensions(const NxVec3& half) override
    {
        // The finite test is needed beside the sign tests because NaN compares false with
        // everything and would slip past them. Zero is accepted. A refused value returns before
        // any member changes, so the shape stays as it was and no rebuild takes place.
        if (!half.isFinite() || half.x < 0 || half.y < 0 || half.z < 0)
            return KIT_ERROR("Box dimensions must be finite and not negative");
        m_Half = half;
        // The new size must be stored first, since a rebuilt Bullet shape takes its size from
        // m_Half.
        m_Actor.Rebuild();
    }
    NxVec3 getDimensions() const override { return m_Half; }
    btCollisionShape* MakeCollisionShape() override
    {
        auto* box = new btBoxShape(ToBt(m_Half));
        // Bullet keeps a box's margin inside its half extents, so a margin above the thinnest one
        // would turn the inner box negative. With half extents (0.01, 1, 1) and a skin of 0.025
        // the margin becomes 0.01.
        box->setMargin(std::min(SkinOf(*this), std::min(m_Half.x, std::min(m_Half.y, m_Half.z))));
        return box;
    }
    // The sizes are half extents, hence the factor 8: (1, 2, 3) is a box of 2 by 4 by 6, with
    // volume 48.
    double Volume() const override { return 8.0 * m_Half.x * m_Half.y * m_Half.z; }
    // The face parameter is left alone, so a box hit reports face 0, the value KitShape::Raycast
    // starts with.
    bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32&) const override
    {
        const double half[3] = {m_Half.x, m_Half.y, m_Half.z};
        return RayBox(ray, half, maxDist, hit);
    }
    // Half extents along the shape's own axes, finite and not negative; both the setter and
    // CreateKitShape enforce this.
    NxVec3 m_Half;
};

class SphereShape : public Face<NxSphereShape>
{
public:
    SphereShape(KitActor& actor, const NxSphereShapeDesc& desc) : Face(actor, desc), m_Radius(desc.radius) {}
    NxSphereShape* isSphere() override { return this; }
    // Same contract as the box: zero passes, while NaN, infinity and negatives are refused with
    // the old radius kept.
    void setRadius(float radius) override
    {
        if (!std::isfinite(radius) || radius < 0)
            return KIT_ERROR("Sphere radius must be finite and not negative");
        m_Radius = radius;
        m_Actor.Rebuild();
    }
    float getRadius() const override { return m_Radius; }
    // A sphere's margin is its radius in Bullet, so the skin is not applied.
    btCollisionShape* MakeCollisionShape() override { return new btSphereShape(m_Radius); }
    double Volume() const override { return 4.0 / 3.0 * kPi * std::pow(double(m_Radius), 3); }
    bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32&) const override
    {
        return RaySphere(ray, m_Radius, maxDist, hit);
    }
    float m_Radius;
};

class CapsuleShape : public Face<NxCapsuleShape>
{
public:
    CapsuleShape(KitActor& actor, const NxCapsuleShapeDesc& desc)
        : Face(actor, desc), m_Radius(desc.radius), m_Height(desc.height), m_CapsuleFlags(desc.flags)
    {
    }
    NxCapsuleShape* isCapsule() override { return this; }
    // The kit keeps the flag and collides a swept capsule as any other.
    NxU32 getCapsuleFlags() const override { return m_CapsuleFlags; }
    // The one place where capsule sizes are checked and stored. setRadius and setHeight pass the
    // other stored size along, so they share its checks and its rebuild; changing both sizes here
    // costs one rebuild instead of two.
    void setDimensions(float radius, float height) override
    {
        if (!std::isfinite(radius) || !std::isfinite(height) || radius < 0 || height < 0)
            return KIT_ERROR("Capsule dimensions must be finite and not negative");
        m_Radius = radius;
        m_Height = height;
        m_Actor.Rebuild();
    }
    void setRadius(float radius) override { setDimensions(radius, m_Height); }
    void setHeight(float height) override { setDimensions(m_Radius, height); }
    float getRadius() const override { return m_Radius; }
    float getHeight() const override { return m_Height; }
    // Bullet's capsule stands along y, and its height is the distance between the centres of the
    // end spheres: radius 1 and height 2 make a capsule 4 long.
    btCollisionShape* MakeCollisionShape() override { return new btCapsuleShape(m_Radius, m_Height); }
    double Volume() const override
    {
        const double r = m_Radius;
        // A cylinder plus the two half spheres at its ends. Radius 1 and height 2 give about 6.28
        // + 4.19 = 10.47.
        return kPi * r * r * m_Height + 4.0 / 3.0 * kPi * r * r * r;
    }
    bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32&) const override
    {
        return RayCapsule(ray, m_Radius, m_Height, maxDist, hit);
    }
    // The height leaves out the round caps; height 0 leaves a sphere of m_Radius.
    float m_Radius, m_Height;
    NxU32 m_CapsuleFlags;
};

// The wheel's compound child is a point-sized sphere that only keeps its
// place in the compound: wheels have no mass and take part in no collision
// and no ray cast, and the body's bounds and swept tests stay its own.
class WheelShape : public Face<NxWheelShape>, public KitWheel
{
public:
    // The fields filled here belong to KitWheel. They are copied without checks, so the
    // description must already have passed isValid, as CreateKitShape makes sure.
    WheelShape(KitActor& actor, const NxWheelShapeDesc& desc) : Face(actor, desc)
    {
        radius = desc.radius;
        travel = desc.suspensionTravel;
        suspension = desc.suspension;
        longitudal = desc.longitudalTireForceFunction;
        lateral = desc.lateralTireForceFunction;
        inverseMass = desc.inverseWheelMass;
        flags = desc.wheelFlags;
        motorTorque = desc.motorTorque;
        brakeTorque = desc.brakeTorque;
        steerAngle = desc.steerAngle;
    }
    NxWheelShape* isWheel() override { return this; }
    // Lets code that holds a plain KitShape reach the wheel data without a cast.
    KitWheel* Wheel() override { return this; }
    btCollisionShape* MakeCollisionShape() override { return new btSphereShape(1e-3f); }
    double Volume() const override { return 0; }
    // With no hit ever reported, KitShape::Raycast returns false for a wheel and leaves the
    // caller's hit untouched.
    bool LocalRaycast(const RayD&, double, RayHitD&, NxU32&) const override { return false; }

    // Unlike the other kinds, the wheel setters do not call Rebuild: the Bullet child has a fixed
    // size and depends on none of these values.
    void setRadius(float value) override
    {
        if (!std::isfinite(value) || value < 0)
            return KIT_ERROR("Wheel radius must be finite and not negative");
        radius = value;
    }
    float getRadius() const override { return radius; }
    void setSuspensionTravel(float value) override
    {
        if (!std::isfinite(value) || value < 0)
            return KIT_ERROR("Suspension travel must be finite and not negative");
        travel = value;
    }
    float getSuspensionTravel() const override { return travel; }
    void setSuspension(const NxSpringDesc& spring) override
    {
        // The target value may be negative and only has to be finite; the spring and damper must
        // also not be below 0.
        if (!std::isfinite(spring.spring) || !std::isfinite(spring.damper) || !std::isfinite(spring.targetValue) ||
            spring.spring < 0 || spring.damper < 0)
            return KIT_ERROR("Suspension spring must be finite and not negative");
        suspension = spring;
    }
    NxSpringDesc getSuspension() const override { return suspension; }
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& function) override
    {
        if (!function.isValid())
            return KIT_ERROR("Tire force function is not valid");
        longitudal = function;
    }
    NxTireFunctionDesc getLongitudalTireForceFunction() const override { return longitudal; }
    void setLateralTireForceFunction(const NxTireFunctionDesc& function) override
    {
        if (!function.isValid())
            return KIT_ERROR("Tire force function is not valid");
        lateral = function;
    }
    NxTireFunctionDesc getLateralTireForceFunction() const override { return lateral; }
    void setInverseWheelMass(float value) override
    {
        // Zero is refused here, unlike for the radius and travel, because the inverse of the
        // wheel's mass must itself be invertible.
        if (!std::isfinite(value) || value <= 0)
            return KIT_ERROR("Inverse wheel mass must be finite and above 0");
        inverseMass = value;
    }
    float getInverseWheelMass() const override { return inverseMass; }
    NxU32 getWheelFlags() const override { return flags; }
    float getMotorTorque() const override { return motorTorque; }
    float getBrakeTorque() const override { return brakeTorque; }
    float getSteerAngle() const override { return steerAngle; }
    // Both outputs are written even when the result is false, so the caller must test the result
    // before using the point and normal.
    bool getContact(NxVec3& contactPoint, NxVec3& contactNormal) const override
    {
        contactPoint = FromBt(point);
        contactNormal = FromBt(normal);
        return touching;
    }
};

class ConvexShape : public Face<NxConvexShape>
{
public:
    ConvexShape(KitActor& actor, const NxConvexShapeDesc& desc)
        : Face(actor, desc), m_Mesh(static_cast<KitConvexMesh*>(desc.meshData)), m_MeshFlags(desc.meshFlags)
    {
        // Pairs with the Unreference in the destructor. The mesh pointer is used at once, so it
        // must not be null; CreateKitShape refuses such a description.
        ++m_Mesh->m_References;
    }
    ~ConvexShape() override
    {
        if (KitSDK* sdk = GetKitSDK())
            sdk->Unreference(m_Mesh);
    }
    btCollisionShape* MakeCollisionShape() override
    {
        // Bullet reads the points as raw scalars, so the stride has to be the full btVector3,
        // which holds a fourth, padding component. The mesh must have at least one point for the
        // first element to exist.
        auto* hull = new btConvexHullShape(&m_Mesh->m_Points[0].x(), int(m_Mesh->m_Points.size()), sizeof(btVector3));
        // Bullet adds a hull's margin outside its points, whereas LocalRaycast tests the mesh's
        // planes without the skin.
        hull->setMargin(SkinOf(*this));
        return hull;
    }
    NxConvexShape* isConvexMesh() override { return this; }
    NxConvexMesh& getConvexMesh() const override { return *m_Mesh; }
    NxU32 getMeshFlags() const override { return m_MeshFlags; }
    // Taken from the shared mesh, so it is not computed again for each shape.
    double Volume() const override { return m_Mesh->m_Volume; }
    bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32&) const override
    {
        return RayConvexPlanes(ray, m_Mesh->m_Planes.data(), int(m_Mesh->m_Planes.size()), maxDist, hit);
    }
    KitConvexMesh* m_Mesh;
    NxU32 m_MeshFlags;
};

class MeshShape : public Face<NxTriangleMeshShape>
{
public:
    MeshShape(KitActor& actor, const NxTriangleMeshShapeDesc& desc)
        : Face(actor, desc), m_Mesh(static_cast<KitTriangleMesh*>(desc.meshData)), m_MeshFlags(desc.meshFlags)
    {
        // Counts this shape as a user of the shared mesh; the destructor gives the count back
        // through the SDK.
        ++m_Mesh->m_References;
    }
    ~MeshShape() override
    {
        if (KitSDK* sdk = GetKitSDK())
            sdk->Unreference(m_Mesh);
    }
    // Its own wrapper, so the compound child leads back to this shape.
    btCollisionShape* MakeCollisionShape() override
    {
        // Unit scale leaves the triangles as they are. The wrapper does not own the inner shape,
        // which belongs to the mesh and has to stay alive while the wrapper is in use.
        auto* shape = new btScaledBvhTriangleMeshShape(m_Mesh->m_Shape.get(), btVector3(1, 1, 1));
        m_Mesh->m_Shape->setMargin(SkinOf(*this));
        return shape;
    }
    NxTriangleMeshShape* isTriangleMesh() override { return this; }
    NxTriangleMesh& getTriangleMesh() const override { return *m_Mesh; }
    NxU32 getMeshFlags() const override { return m_MeshFlags; }
    // A triangle mesh counts as having no volume. CreateKitShape admits one only on static or
    // kinematic actors.
    double Volume() const override { return 0; }
    // The mesh fills in the face index, which ends up in the hit's faceID.
    bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32& faceID) const override
    {
        return m_Mesh->Raycast(ray, maxDist, hit, faceID);
    }
    KitTriangleMesh* m_Mesh;
    NxU32 m_MeshFlags;
};

// Bullet centres a height field on its bounds; the wrapper moves it back so
// that sample (0, 0) at height 0 sits at the shape's origin.
class PlacedHeightfield : public btCompoundShape
{
public:
    // The compound needs no bounding tree for its single child, hence the false. It keeps only a
    // bare pointer to that child, so m_Field holds the ownership and frees the field together with
    // the wrapper.
    PlacedHeightfield(std::unique_ptr<btHeightfieldTerrainShape> field, const btVector3& offset)
        : btCompoundShape(false, 1), m_Field(std::move(field))
    {
        btTransform placed;
        placed.setIdentity();
        placed.setOrigin(offset);
        addChildShape(placed, m_Field.get());
    }

private:
    std::unique_ptr<btHeightfieldTerrainShape> m_Field;
};

class HeightFieldShape : public Face<NxHeightFieldShape>
{
public:
    HeightFieldShape(KitActor& actor, const NxHeightFieldShapeDesc& desc)
        : Face(actor, desc), m_Field(static_cast<KitHeightField*>(desc.heightField)),
          m_HeightScale(desc.heightScale), m_RowScale(desc.rowScale), m_ColumnScale(desc.columnScale),
          m_HighBits(desc.materialIndexHighBits), m_HoleMaterial(desc.holeMaterial), m_MeshFlags(desc.meshFlags)
    {
        // The field keeps the set of shapes using it, not just a count, so the destructor must
        // name this shape when it withdraws.
        m_Field->m_Users.insert(this);
    }
    ~HeightFieldShape() override
    {
        // Without an SDK the shape still removes itself, so that the field is not left with a
        // pointer to a destroyed shape.
        if (KitSDK* sdk = GetKitSDK())
            sdk->Unreference(m_Field, this);
        else
            m_Field->m_Users.erase(this);
    }
    btCollisionShape* MakeCollisionShape() override
    {
        // Rows run along Bullet's x axis, columns along its z axis; the
        // quads split from (r, c) to (r + 1, c + 1), as the samples say.
        const btScalar low = btScalar(m_Field->m_MinHeight) * m_HeightScale;
        const btScalar high = btScalar(m_Field->m_MaxHeight) * m_HeightScale;
        // A negative height scale turns the range round, so min and max put it in order for
        // Bullet. Bullet keeps the pointer to the heights instead of copying them, so the field's
        // m_Transposed must not move or be freed while this shape lives.
        auto field = std::make_unique<btHeightfieldTerrainShape>(
            int(m_Field->m_Rows), int(m_Field->m_Columns), m_Field->m_Transposed.data(), m_HeightScale,
            std::min(low, high), std::max(low, high), 1, true);
        field->setLocalScaling(btVector3(m_RowScale, 1, m_ColumnScale));
        field->setMargin(SkinOf(*this));
        // Half the extent along rows and columns, and the middle of the height range. With 5 rows,
        // a row scale of 2, heights from -100 to 300 and a height scale of 0.01, low is -1 and
        // high is 3, so the offset is 4 along x and 1 along y.
        const btVector3 offset(btScalar(m_Field->m_Rows - 1) * 0.5f * m_RowScale, (low + high) * 0.5f,
                               btScalar(m_Field->m_Columns - 1) * 0.5f * m_ColumnScale);
        return new PlacedHeightfield(std::move(field), offset);
    }
    NxHeightFieldShape* isHeightField() override { return this; }
    NxHeightField& getHeightField() const override { return *m_Field; }
    float getHeightScale() const override { return m_HeightScale; }
    float getRowScale() const override { return m_RowScale; }
    float getColumnScale() const override { return m_ColumnScale; }
    // Each cell has two triangles, numbered 2 * cell and 2 * cell + 1, with cells counted along
    // the columns first. With 5 columns there are 4 cells to a row, so face 13 is cell 6, at row
    // 1, column 2, second triangle.
    NxU16 getTriangleMaterial(NxU32 faceID) const override
    {
        const NxU32 cell = faceID / 2;
        const NxU32 columns = m_Field->m_Columns - 1;
        // The zero test must come first, as it guards the division. A face past the last row of
        // cells gets material 0.
        if (columns == 0 || cell / columns >= m_Field->m_Rows - 1)
            return 0;
        const NxU32 word = m_Field->getSample(cell / columns, cell % columns);
        // The even triangle's index lies in bits 16 to 22 of the sample, the odd one's in bits 24
        // to 30; the mask drops the bit above each.
        const NxU32 low = (faceID & 1) == 0 ? (word >> 16) & 0x7F : (word >> 24) & 0x7F;
        // The shape supplies the bits above the sample's seven: high bits 1 and a low part of 5
        // give 1 * 128 + 5 = 133.
        return NxU16((NxU32(m_HighBits) << 7) | low);
    }
    double Volume() const override { return 0; }
    bool LocalRaycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32& faceID) const override
    {
        // The scales go along with the call because the field is shared and each shape can stretch
        // it differently.
        if (!m_Field->Raycast(ray, maxDist, m_HeightScale, m_RowScale, m_ColumnScale, hit, faceID))
            return false;
        // A hole lets the ray through: the hit is refused (holes are rare;
        // the next triangle along the ray is not searched).
        return getTriangleMaterial(faceID) != m_HoleMaterial || m_HoleMaterial == 0;
    }
    KitHeightField* m_Field;
    float m_HeightScale;
    float m_RowScale;
    float m_ColumnScale;
    NxU16 m_HighBits;
    // Compared with the full material index, high bits included. Zero means the field has no
    // holes.
    NxU16 m_HoleMaterial;
    NxU32 m_MeshFlags;
};
}

// The Bullet shape is not made here: MakeCollisionShape is virtual, and the derived part with the
// sizes does not exist yet.
KitShape::KitShape(KitActor& actor, const NxShapeDesc& desc, NxShape& face)
    : m_Actor(actor), m_Face(face), m_Type(desc.type), m_LocalPose(ToBt(desc.localPose)), m_Flags(desc.shapeFlags),
      m_Group(desc.group), m_Material(desc.materialIndex), m_SkinWidth(desc.skinWidth)
{
    SetSkeleton(static_cast<KitCCDSkeleton*>(desc.ccdSkeleton));
}

KitShape::~KitShape()
{
    // The skeleton and the scene must let go of this shape before its Bullet shape is deleted, or
    // they could keep pointers to freed memory. The actor and its scene must therefore still be
    // alive at this point. The derived part is already destroyed, so nothing called from here may
    // rely on the shape's kind.
    SetSkeleton(nullptr);
    m_Actor.m_Scene.ForgetShape(this);
    m_Actor.m_Scene.ForgetCollisionShape(m_Collision);
    delete m_Collision;
}

btTransform KitShape::WorldTransform() const
{
    // The local pose applies first, then the actor's; swapping the factors would turn the shape's
    // offset about the wrong origin.
    return m_Actor.ActorTransform() * m_LocalPose;
}

void KitShape::WorldBounds(NxBounds3& bounds) const
{
    // Until a Bullet shape exists, the bounds shrink to a single point at the shape's origin.
    if (m_Collision == nullptr)
    {
        const btVector3 origin = WorldTransform().getOrigin();
        bounds.min = bounds.max = FromBt(origin);
        return;
    }
    btVector3 lo, hi;
    m_Collision->getAabb(WorldTransform(), lo, hi);
    bounds.min = FromBt(lo);
    bounds.max = FromBt(hi);
}

// The hit is written only on success. The direction is not normalised, so distances count in
// multiples of its length: from the origin along (0, 0, 2), t = 3 gives an impact at (0, 0, 6) and
// a distance of 3.
bool KitShape::Raycast(const NxRay& worldRay, float maxDist, NxRaycastHit& hit) const
{
    if (!worldRay.orig.isFinite() || !worldRay.dir.isFinite() || std::isnan(maxDist) || maxDist < 0)
        return false;
    const btTransform world = WorldTransform();
    const btMatrix3x3& basis = world.getBasis();
    const btVector3& origin = world.getOrigin();
    // Into the shape's frame: local = basisᵀ (p - origin), in doubles.
    const double p[3] = {double(worldRay.orig.x) - origin.x(), double(worldRay.orig.y) - origin.y(),
                         double(worldRay.orig.z) - origin.z()};
    const double d[3] = {worldRay.dir.x, worldRay.dir.y, worldRay.dir.z};
    RayD local;
    for (int i = 0; i < 3; ++i)
    {
        // Reading the basis by columns applies its transpose, which is the inverse only because
        // the basis is a pure rotation. For a shape turned 90 degrees about z, a point 2 along
        // world y from its origin becomes 2 along local x.
        local.o[i] = basis[0][i] * p[0] + basis[1][i] * p[1] + basis[2][i] * p[2];
        local.d[i] = basis[0][i] * d[0] + basis[1][i] * d[1] + basis[2][i] * d[2];
    }
    RayHitD found;
    NxU32 faceID = 0;
    // An infinite limit is replaced by a huge finite one, so the ray tests need not compute with
    // infinity.
    if (!LocalRaycast(local, std::isinf(maxDist) ? 3.4028234663852886e38 : double(maxDist), found, faceID))
        return false;
    double worldNormal[3];
    for (int i = 0; i < 3; ++i)
        worldNormal[i] = basis[i][0] * found.normal[0] + basis[i][1] * found.normal[1] + basis[i][2] * found.normal[2];
    // Reports the engine-facing object, not this class, so callers can compare it with the shapes
    // they hold.
    hit.shape = &m_Face;
    hit.distance = float(found.t);
    // The rotation keeps lengths, so the local t is valid along the world ray too, and the impact
    // needs no transform back.
    hit.worldImpact = NxVec3(float(worldRay.orig.x + found.t * d[0]), float(worldRay.orig.y + found.t * d[1]),
                             float(worldRay.orig.z + found.t * d[2]));
    hit.worldNormal = NxVec3(float(worldNormal[0]), float(worldNormal[1]), float(worldNormal[2]));
    hit.faceID = faceID;
    hit.internalFaceID = faceID;
    hit.u = float(found.u);
    hit.v = float(found.v);
    hit.materialIndex = m_Material;
    // A height field's triangles carry their own materials.
    if (NxHeightFieldShape* field = const_cast<NxShape&>(m_Face).isHeightField())
        hit.materialIndex = field->getTriangleMaterial(faceID);
    return true;
}

// Groups run from 0 to 31, the same limit CreateKitShape sets; a larger one leaves the old group
// in place.
void KitShape::SetGroup(NxU16 group)
{
    if (group >= 32)
        return KIT_ERROR("Shape group must be below 32");
    m_Group = group;
    m_Actor.Rebuild();
}

void KitShape::SetFlag(NxShapeFlag flag, bool value)
{
    // Sets or clears just the given bits and keeps the others.
    m_Flags = value ? (m_Flags | NxU32(flag)) : (m_Flags & ~NxU32(flag));
    m_Actor.Rebuild();
}

void KitShape::SetLocalPose(const NxMat34& pose)
{
    if (!pose.isFinite())
        return KIT_ERROR("Shape pose must be finite");
    m_LocalPose = ToBt(pose);
    m_Actor.Rebuild();
}

// Needs no Rebuild for ray casts, since Raycast reads m_Material at each hit.
void KitShape::SetMaterial(NxU16 index)
{
    m_Material = index;
}

// Returns null after reporting an error when the description is refused. The type field alone
// picks the cast, so it must match the description's real class.
KitShape* CreateKitShape(KitActor& actor, const NxShapeDesc& desc)
{
    // These checks hold for every kind. A negative skin width passes on purpose, since SkinOf
    // reads it as a request for the SDK's value.
    if (!desc.localPose.isFinite() || desc.group >= 32 || !std::isfinite(desc.skinWidth))
    {
        KIT_ERROR("Shape description has a pose that is not finite or a group above 31");
        return nullptr;
    }
    switch (desc.type)
    {
    case NX_SHAPE_BOX:
    {
        const auto& box = static_cast<const NxBoxShapeDesc&>(desc);
        // Repeats the rule of setDimensions, because the constructor stores sizes unchecked; the
        // two must stay in step. Leaving the switch by break leads to the shared error at the end.
        if (!box.dimensions.isFinite() || box.dimensions.x < 0 || box.dimensions.y < 0 || box.dimensions.z < 0)
            break;
        return new BoxShape(actor, box);
    }
    case NX_SHAPE_SPHERE:
    {
        const auto& sphere = static_cast<const NxSphereShapeDesc&>(desc);
        if (!std::isfinite(sphere.radius) || sphere.radius < 0)
            break;
        return new SphereShape(actor, sphere);
    }
    case NX_SHAPE_CAPSULE:
    {
        const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
        if (!std::isfinite(capsule.radius) || !std::isfinite(capsule.height) || capsule.radius < 0 ||
            capsule.height < 0)
            break;
        return new CapsuleShape(actor, capsule);
    }
    case NX_SHAPE_WHEEL:
    {
        const auto& wheel = static_cast<const NxWheelShapeDesc&>(desc);
        if (!wheel.isValid())
            break;
        return new WheelShape(actor, wheel);
    }
    case NX_SHAPE_CONVEX:
    {
        const auto& convex = static_cast<const NxConvexShapeDesc&>(desc);
        if (convex.meshData == nullptr)
            break;
        return new ConvexShape(actor, convex);
    }
    case NX_SHAPE_MESH:
    {
        const auto& mesh = static_cast<const NxTriangleMeshShapeDesc&>(desc);
        if (mesh.meshData == nullptr)
            break;
        // Refused before construction, so the mesh's reference count is not touched. A dynamic
        // actor passes only if it is kinematic.
        if (actor.m_Dynamic && !actor.IsKinematic())
        {
            KIT_ERROR("Triangle mesh shapes belong only to static or kinematic actors");
            return nullptr;
        }
        return new MeshShape(actor, mesh);
    }
    case NX_SHAPE_HEIGHTFIELD:
    {
        const auto& field = static_cast<const NxHeightFieldShapeDesc&>(desc);
        // Written as !(x > 0) so that NaN is refused along with zero and negatives; infinity needs
        // the separate finite tests. The height scale may be zero or negative, which
        // MakeCollisionShape allows for by ordering the range.
        if (field.heightField == nullptr || !std::isfinite(field.heightScale) || !(field.rowScale > 0) ||
            !(field.columnScale > 0) || !std::isfinite(field.rowScale) || !std::isfinite(field.columnScale))
            break;
        if (actor.m_Dynamic && !actor.IsKinematic())
        {
            KIT_ERROR("Height field shapes belong only to static or kinematic actors");
            return nullptr;
        }
        return new HeightFieldShape(actor, field);
    }
    default:
        break;
    }
    KIT_ERROR("Invalid shape description");
    return nullptr;
}
