#pragma once

// A mesh stored with a compression level: every channel as a packed bit
// vector.

#include "Runtime/Core/PackedBitVector.h"

class Mesh;

struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    static const char* GetTypeString() { return "CompressedMesh"; }

    template <class TransferFunction>

    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

// Levels 1 to 3 (positions in 20, 16 or 10 bits; other levels store
// nothing of positions, uvs, normals and tangents).
void CompressMesh(CompressedMesh& compressed, const Mesh& mesh, int level);
// Replaces the mesh's indices, vertex data, bind poses and bone weights with
// the decoded ones. A compressed form whose vectors disagree with each other
// or hold fewer bytes than their items need is refused with an error and
// leaves the mesh empty; false then.
bool DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);
