/*
 * Stores a game object's mesh reference and passes it to rendering through one shared hook.
 * Setting a mesh calls the hook with force true, while loading and the added-component message go
 * through AssignMeshToRenderer with force false. Neither path calls the hook while none is
 * installed or the filter has no game object. InitializeClass sets up the renames for stored data
 * and the message handler.
 */
#include "Runtime/Objects/DataOnlyComponents.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Serialize/RenameTables.h"

namespace
{
MeshFilterMeshHandOver* gMeshHandOver = nullptr;
// The reference field's meta flag.
const TransferMetaFlags kMeshReferenceFlags = 0x800;

// The mesh reference as stored: an ordinary object reference whose type tree
// names the mesh class, which this library does not see.
struct StoredMeshReference
{
    uintptr_t word;

    static const char* GetTypeString() { return "PPtr<Mesh>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferPPtr(word); }
};

void HandleFilterComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
} // namespace

void SetMeshFilterMeshHandOver(MeshFilterMeshHandOver* handOver)
{
    gMeshHandOver = handOver;
}

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
MeshFilter::~MeshFilter() {}

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const int meshID = m_Mesh.GetInstanceID();
    // ID 0 becomes word 0 without going through the encoding.
    StoredMeshReference stored = {meshID != 0 ? PPtrWord::FromInstanceID(meshID) : 0};
    // The remap transfer pushes the flag around the reference itself.
    transfer.Transfer(stored, "m_Mesh", kMeshReferenceFlags);
    // Taken back after every transfer, so a word changed by reading or remapping reaches the
    // member.
    m_Mesh = PPtr<Mesh>::FromInstanceID(PPtrWord::GetInstanceID(stored.word));
}

void MeshFilter::InitializeClass()
{
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterTypeRename("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterClassMessage(kClassID, kDidAddComponent, HandleFilterComponentAdded, 0);
}

void MeshFilter::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Stored before the hook runs, because the hook receives just the filter and has to find the
    // new reference there.
    m_Mesh = mesh;
    if (gMeshHandOver != nullptr && GetGameObject() != nullptr)
        gMeshHandOver(*this, true);
}

void MeshFilter::AssignMeshToRenderer()
{
    if (gMeshHandOver != nullptr && GetGameObject() != nullptr)
        gMeshHandOver(*this, false);
}

IMPLEMENT_OBJECT_CLASS(MeshFilter, &MeshFilter::InitializeClass)

void RegisterDataOnlyComponentClasses()
{
    MeshFilter::RegisterKeptClass();
}
