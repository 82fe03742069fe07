#pragma once

// Stand-ins for component classes whose subsystems are not built yet
// (3D physics), and the mesh filter. Each is registered under its own
// class ID, name and base with a factory, so game objects can hold them, the
// requirement tables see their rules and primitives can be assembled; none
// stores, draws or simulates anything. The subsystem that builds a class
// replaces its stand-in here.

#include "Runtime/Core/Math/Vector3.h"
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

// Names the mesh of its game object. It stores the reference ("m_Mesh") and
// hands it to the game object's mesh renderer through the hook rendering
// installs (SetMeshFilterMeshHandOver), whenever it changes, after loading
// and when a component is added; the renderer's drawing is rendering's.
class MeshFilter : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Ardyn::Component)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    void OnLoaded(int mode) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    // The stored reference, unresolved.
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Gives the renderer the filter's reference when its own differs.
    void AssignMeshToRenderer();

protected:
    ~MeshFilter() override;

private:
    PPtr<Mesh> m_Mesh;
};

// Passes a filter's mesh reference to the renderer of its game object;
// force false hands it over only when the renderer's own reference differs.
// Until rendering installs one, nothing is handed over.
typedef void MeshFilterMeshHandOver(MeshFilter& filter, bool force);
void SetMeshFilterMeshHandOver(MeshFilterMeshHandOver* handOver);

// The 3D physics stand-ins keep the values scripts give them, so scripts
// can size and read them; they are not stored with the scene and nothing
// simulates them.
class Rigidbody : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Ardyn::Component)
    DATA_ONLY_COMPONENT_BODY(Rigidbody)
public:
    const Vector3f& GetCenterOfMass() const { return m_CenterOfMass; }
    void SetCenterOfMass(const Vector3f& centre) { m_CenterOfMass = centre; }

private:
    Vector3f m_CenterOfMass = Vector3f(0, 0, 0);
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
public:
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre) { m_Center = centre; }
    // The full edge lengths as given, signs included.
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }

private:
    Vector3f m_Center = Vector3f(0, 0, 0);
    Vector3f m_Size = Vector3f(1, 1, 1);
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
public:
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex) { m_Convex = convex; }
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth) { m_SmoothSphereCollisions = smooth; }

private:
    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    PPtr<Mesh> m_Mesh;
};

#undef DATA_ONLY_COMPONENT_BODY

// Hands the stand-ins' callbacks to the class registry, before
// RunClassRegistration.
void RegisterDataOnlyComponentClasses();
