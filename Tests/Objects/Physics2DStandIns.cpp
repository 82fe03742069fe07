/*
 * Defines and registers the empty collider and joint classes that the header declares. Each
 * Transfer only forwards to its base class, so the classes add no serialized fields. The two
 * register functions are separate, so a suite can have the 2D classes without the 3D ones.
 */
#include "Tests/Objects/Physics2DStandIns.h"

#include "Runtime/Objects/ImplementObjectClass.h"

namespace ObjectsTests
{
// The header only declares these templates, so their bodies are visible for instantiation in this
// source file alone.
#define PHYSICS2D_STAND_IN_TRANSFER(Name)                                                                    \
    template <class TransferFunction> void Name::Transfer(TransferFunction& transfer)                        \
    {                                                                                                        \
        Super::Transfer(transfer);                                                                           \
    }

PHYSICS2D_STAND_IN_TRANSFER(Collider2D)
PHYSICS2D_STAND_IN_TRANSFER(CircleCollider2D)
PHYSICS2D_STAND_IN_TRANSFER(BoxCollider2D)
PHYSICS2D_STAND_IN_TRANSFER(EdgeCollider2D)
PHYSICS2D_STAND_IN_TRANSFER(PolygonColliderBase2D)
PHYSICS2D_STAND_IN_TRANSFER(PolygonCollider2D)
PHYSICS2D_STAND_IN_TRANSFER(Joint2D)
PHYSICS2D_STAND_IN_TRANSFER(AnchoredJoint2D)
PHYSICS2D_STAND_IN_TRANSFER(SpringJoint2D)
PHYSICS2D_STAND_IN_TRANSFER(HingeJoint2D)
PHYSICS2D_STAND_IN_TRANSFER(Collider)
PHYSICS2D_STAND_IN_TRANSFER(BoxCollider)
PHYSICS2D_STAND_IN_TRANSFER(SphereCollider)
PHYSICS2D_STAND_IN_TRANSFER(MeshCollider)

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider2D)
IMPLEMENT_OBJECT_CLASS(CircleCollider2D)
IMPLEMENT_OBJECT_CLASS(BoxCollider2D)
IMPLEMENT_OBJECT_CLASS(EdgeCollider2D)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(PolygonColliderBase2D)
IMPLEMENT_OBJECT_CLASS(PolygonCollider2D)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint2D)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(AnchoredJoint2D)
IMPLEMENT_OBJECT_CLASS(SpringJoint2D)
IMPLEMENT_OBJECT_CLASS(HingeJoint2D)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider)
IMPLEMENT_OBJECT_CLASS(BoxCollider)
IMPLEMENT_OBJECT_CLASS(SphereCollider)
IMPLEMENT_OBJECT_CLASS(MeshCollider)

void RegisterPhysics2DStandInClasses()
{
    CircleCollider2D::RegisterKeptClass();
    BoxCollider2D::RegisterKeptClass();
    EdgeCollider2D::RegisterKeptClass();
    PolygonCollider2D::RegisterKeptClass();
    SpringJoint2D::RegisterKeptClass();
    HingeJoint2D::RegisterKeptClass();
}

void RegisterPhysics3DStandInClasses()
{
    // The same holds in 3D: the abstract Collider has no call of its own.
    BoxCollider::RegisterKeptClass();
    SphereCollider::RegisterKeptClass();
    MeshCollider::RegisterKeptClass();
}
} // namespace ObjectsTests
