#pragma once

// Classes under the IDs, names and bases of the 2D physics colliders and
// joints and of the 3D colliders, so the requirement and conflict rules of
// the object core can be tested without the physics modules. They store and
// simulate nothing. CapsuleCollider is left out, so a suite can see a class
// that is not registered.

#include "Runtime/Objects/Behaviour.h"

namespace ObjectsTests
{
#define PHYSICS2D_STAND_IN(Name, Base)                                                                       \
    class Name : public Base                                                                                 \
    {                                                                                                        \
        DECLARE_OBJECT_CLASS(Name, Base)                                                                     \
    public:                                                                                                  \
        Name(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}                             \
        void Enlist() override {}                                                                            \
        void Delist() override {}                                                                            \
        template <class TransferFunction> void Transfer(TransferFunction& transfer);                         \
    };

PHYSICS2D_STAND_IN(Collider2D, Behaviour)
PHYSICS2D_STAND_IN(CircleCollider2D, Collider2D)
PHYSICS2D_STAND_IN(BoxCollider2D, Collider2D)
PHYSICS2D_STAND_IN(EdgeCollider2D, Collider2D)
PHYSICS2D_STAND_IN(PolygonColliderBase2D, Collider2D)
PHYSICS2D_STAND_IN(PolygonCollider2D, PolygonColliderBase2D)
PHYSICS2D_STAND_IN(Joint2D, Behaviour)
PHYSICS2D_STAND_IN(AnchoredJoint2D, Joint2D)
PHYSICS2D_STAND_IN(SpringJoint2D, AnchoredJoint2D)
PHYSICS2D_STAND_IN(HingeJoint2D, AnchoredJoint2D)

#define PHYSICS3D_STAND_IN(Name, Base)                                                                       \
    class Name : public Base                                                                                 \
    {                                                                                                        \
        DECLARE_OBJECT_CLASS(Name, Base)                                                                     \
    public:                                                                                                  \
        Name(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}                             \
        template <class TransferFunction> void Transfer(TransferFunction& transfer);                         \
    };

PHYSICS3D_STAND_IN(Collider, Ardyn::Component)
PHYSICS3D_STAND_IN(BoxCollider, Collider)
PHYSICS3D_STAND_IN(SphereCollider, Collider)
PHYSICS3D_STAND_IN(MeshCollider, Collider)

#undef PHYSICS3D_STAND_IN

#undef PHYSICS2D_STAND_IN

void RegisterPhysics2DStandInClasses();
void RegisterPhysics3DStandInClasses();
} // namespace ObjectsTests
