/*
 * Registers the 2D physics classes with one call each, in the order written: settings and body
 * first, then the colliders, the joints and the material.
 */
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"

void RegisterPhysics2DClasses()
{
    Physics2DSettings::RegisterKeptClass();
    Rigidbody2D::RegisterKeptClass();
    // Abstract, but it carries the colliders' message handlers.
    Collider2D::RegisterKeptClass();
    // Collider2D goes in ahead of the concrete colliders. The manager silences colliders by the
    // ids of the classes derived from it, so a new collider class needs its own call here to be
    // among them.
    CircleCollider2D::RegisterKeptClass();
    PolygonCollider2D::RegisterKeptClass();
    BoxCollider2D::RegisterKeptClass();
    EdgeCollider2D::RegisterKeptClass();
    SliderJoint2D::RegisterKeptClass();
    DistanceJoint2D::RegisterKeptClass();
    HingeJoint2D::RegisterKeptClass();
    SpringJoint2D::RegisterKeptClass();
    WheelJoint2D::RegisterKeptClass();
    PhysicsMaterial2D::RegisterKeptClass();
}
