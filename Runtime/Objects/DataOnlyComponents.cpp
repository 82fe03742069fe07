#include "Runtime/Objects/DataOnlyComponents.h"

#include "Runtime/Objects/ImplementObjectClass.h"

// Each stand-in stores nothing beyond its base.
#define DATA_ONLY_COMPONENT_DEFINITIONS(Name)                                                                \
    Name::Name(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}                           \
    Name::~Name() {}                                                                                         \
    template <class TransferFunction> void Name::Transfer(TransferFunction& transfer)                        \
    {                                                                                                        \
        Super::Transfer(transfer);                                                                           \
    }

DATA_ONLY_COMPONENT_DEFINITIONS(MeshFilter)
IMPLEMENT_OBJECT_CLASS(MeshFilter)
DATA_ONLY_COMPONENT_DEFINITIONS(Rigidbody)
IMPLEMENT_OBJECT_CLASS(Rigidbody)
DATA_ONLY_COMPONENT_DEFINITIONS(Collider)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider)
DATA_ONLY_COMPONENT_DEFINITIONS(BoxCollider)
IMPLEMENT_OBJECT_CLASS(BoxCollider)
DATA_ONLY_COMPONENT_DEFINITIONS(SphereCollider)
IMPLEMENT_OBJECT_CLASS(SphereCollider)
DATA_ONLY_COMPONENT_DEFINITIONS(CapsuleCollider)
IMPLEMENT_OBJECT_CLASS(CapsuleCollider)
DATA_ONLY_COMPONENT_DEFINITIONS(MeshCollider)
IMPLEMENT_OBJECT_CLASS(MeshCollider)

void RegisterDataOnlyComponentClasses()
{
    // Abstract bases are registered by the classes that derive from them;
    // CapsuleCollider is not in the build.
    MeshFilter::RegisterKeptClass();
    Rigidbody::RegisterKeptClass();
    BoxCollider::RegisterKeptClass();
    SphereCollider::RegisterKeptClass();
    MeshCollider::RegisterKeptClass();
}
