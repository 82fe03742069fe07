#pragma once

// Stand-ins for component classes whose subsystems are not built yet
// (mesh filters, 3D physics). Each is registered under its own
// class ID, name and base with a factory, so game objects can hold them, the
// requirement tables see their rules and primitives can be assembled; none
// stores, draws or simulates anything. The subsystem that builds a class
// replaces its stand-in here.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;

#define DATA_ONLY_COMPONENT_BODY(Name)                                                                       \
public:                                                                                                      \
    Name(MemoryLabel label, ObjectCreationMode mode);                                                        \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);                             \
                                                                                                             \
protected:                                                                                                   \
    ~Name() override;

class MeshFilter : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Ardyn::Component)
    DATA_ONLY_COMPONENT_BODY(MeshFilter)
public:
    // Meshes are not built: there is nothing to store or pass on.
    void SetSharedMesh(PPtr<Mesh> mesh) {}
};

class Rigidbody : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Ardyn::Component)
    DATA_ONLY_COMPONENT_BODY(Rigidbody)
};

class Collider : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Collider, Ardyn::Component)
    DATA_ONLY_COMPONENT_BODY(Collider)
};

class BoxCollider : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, Collider)
    DATA_ONLY_COMPONENT_BODY(BoxCollider)
};

class SphereCollider : public Collider
{
    DECLARE_OBJECT_CLASS(SphereCollider, Collider)
    DATA_ONLY_COMPONENT_BODY(SphereCollider)
};

// Declared so engine code can name it; the build's class list does not keep
// it, so it is never registered.
class CapsuleCollider : public Collider
{
    DECLARE_OBJECT_CLASS(CapsuleCollider, Collider)
    DATA_ONLY_COMPONENT_BODY(CapsuleCollider)
};

class MeshCollider : public Collider
{
    DECLARE_OBJECT_CLASS(MeshCollider, Collider)
    DATA_ONLY_COMPONENT_BODY(MeshCollider)
};

#undef DATA_ONLY_COMPONENT_BODY

// Hands the stand-ins' callbacks to the class registry, before
// RunClassRegistration.
void RegisterDataOnlyComponentClasses();
