#pragma once

// The mesh filter: registered under its own class ID, name and base with a
// factory, so game objects can hold it and primitives can be assembled.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;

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

    void SetSharedMesh(PPtr<::Mesh> mesh);
    // The stored reference, unresolved.
    PPtr<::Mesh> GetSharedMesh() const { return m_Mesh; }
    // Gives the renderer the filter's reference when its own differs.
    void AssignMeshToRenderer();

protected:
    ~MeshFilter() override;

private:
    PPtr<::Mesh> m_Mesh;
};

// Passes a filter's mesh reference to the renderer of its game object;
// force false hands it over only when the renderer's own reference differs.
// Until rendering installs one, nothing is handed over.
typedef void MeshFilterMeshHandOver(MeshFilter& filter, bool force);
void SetMeshFilterMeshHandOver(MeshFilterMeshHandOver* handOver);

// Hands the mesh filter's callbacks to the class registry, before
// RunClassRegistration.
void RegisterDataOnlyComponentClasses();
