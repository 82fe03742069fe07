/*
 * Tests CombineMeshes on small generated meshes: how indices are offset, how mirrored parts are
 * wound, and which inputs are refused. Each test builds its parts with Piece, wraps them with
 * Instance and hands them to CombineMeshes together with a target mesh. A Pieces object owns parts
 * and target alike and destroys them at the end of the scope. Refusal tests start from a target of
 * 5 vertices and 6 indices, so that any change to it is visible, and capture the log around the
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/CombineMeshes.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Graphics/MeshTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// A fan of `vertices` vertices along x and `indices` indices (triangles).
Mesh* Piece(const char* name, uint32_t vertices, uint32_t indices)
{
    Mesh* mesh = MeshTests::CreateMesh();
    mesh->SetName(name);
    std::vector<Vector3f> positions;
    for (uint32_t v = 0; v < vertices; ++v)
        positions.push_back(Vector3f(float(v), float(v % 2), 0));
    mesh->SetVertices(positions.data(), vertices);
    std::vector<uint32_t> triangles;
    // Triangle k is (0, k + 1, k + 2), so 4 vertices and 6 indices give 0, 1, 2, 0, 2, 3. The
    // modulo keeps indices in range when there are more triangles than the fan can hold: with 8
    // vertices, i = 22 gives (7 + 1) % 8 = 0.
    for (uint32_t i = 0; i < indices; ++i)
        triangles.push_back((i % 3 == 0) ? 0 : (i / 3 + i % 3) % vertices);
    EXPECT_TRUE(mesh->SetIndices(triangles.data(), indices, 0, kPrimitiveTriangles));
    return mesh;
}

// Element 0 of the identity matrix is the x scale, so -1 makes the transform a mirror. A null mesh
// is accepted, since the pointer is only stored.
CombineInstance Instance(Mesh* mesh, float scaleX = 1.0f)
{
    CombineInstance instance;
    instance.mesh = mesh;
    instance.transform.SetIdentity();
    instance.transform[0] = scaleX;
    return instance;
}

// Owns the meshes of one test. The destructor also runs when an ASSERT leaves the test early, and
// since tests declare it first, it outlives the instance array and the log capture that follow it.
struct Pieces
{
    ~Pieces()
    {
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
    }
    // Returns its argument, so a mesh can be created, registered and named in one statement.
    Mesh* Add(Mesh* mesh)
    {
        meshes.push_back(mesh);
        return mesh;
    }
    std::vector<Mesh*> meshes;
};
} // namespace

TEST(CombineMeshes, MergingOffsetsEachPartByTheVerticesBeforeIt)
{
    Pieces pieces;
    Mesh* a = pieces.Add(Piece("A", 8, 36));
    Mesh* b = pieces.Add(Piece("B", 4, 24));
    Mesh* c = pieces.Add(Piece("C", 3, 6));
    Mesh* target = pieces.Add(MeshTests::CreateMesh());
    dynamic_array<CombineInstance> instances(kMemTempAlloc);
    instances.push_back(Instance(a));
    instances.push_back(Instance(b));
    instances.push_back(Instance(c));
    CombineMeshes(instances, *target, true, true);
    ASSERT_EQ(1, target->GetSubMeshCount());
    EXPECT_EQ(66u, target->GetSubMesh(0).indexCount);
    EXPECT_EQ(15u, target->GetVertexCount());
    const uint16_t* merged = target->GetSubMeshIndices(0);
    const uint16_t* second = b->GetSubMeshIndices(0);
    const uint16_t* third = c->GetSubMeshIndices(0);
    // B's indices follow A's 36 and are raised by A's 8 vertices. C's start at 36 + 24 = 60 and
    // are raised by 8 + 4 = 12.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(second[i] + 8, merged[36 + i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(third[i] + 12, merged[60 + i]) << i;
}

TEST(CombineMeshes, AMirroredInstanceHasItsTrianglesReversed)
{
    Pieces pieces;
    Mesh* a = pieces.Add(Piece("A", 4, 6));
    Mesh* target = pieces.Add(MeshTests::CreateMesh());
    dynamic_array<CombineInstance> instances(kMemTempAlloc);
    instances.push_back(Instance(a, -1.0f));
    CombineMeshes(instances, *target, true, true);
    const uint16_t* source = a->GetSubMeshIndices(0);
    const uint16_t* combined = target->GetSubMeshIndices(0);
    ASSERT_NE(nullptr, combined);
    // The whole list is reversed, not each triangle in place: 0, 1, 2, 0, 2, 3 becomes 3, 2, 0, 2,
    // 1, 0. That flips every winding and also swaps the order of the triangles.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(source[5 - i], combined[i]) << i;
}

TEST(CombineMeshes, RefusalsLogAndLeaveTheTargetUnchanged)
{
    struct Case
    {
        const char* name;
        bool targetReadable;
        bool instanceReadable;
        bool targetAmongInputs;
        const char* message;
        int mode;
    };
    const Case cases[] = {
        {"unreadable target", false, true, false, "Cannot combine into mesh that does not allow access: Target",
         kLogModeError},
        {"unreadable instance", true, false, false, "Cannot combine mesh that does not allow access: Part",
         kLogModeError},
        {"target among the inputs after a valid one", true, true, true,
         "Cannot combine into a mesh that is also in the CombineInstances input: Target", kLogModeError},
    };
    for (const Case& c : cases)
    {
        Pieces pieces;
        Mesh* part = pieces.Add(Piece("Part", 3, 3));
        Mesh* target = pieces.Add(Piece("Target", 5, 6));
        part->SetIsReadable(c.instanceReadable);
        target->SetIsReadable(c.targetReadable);
        dynamic_array<CombineInstance> instances(kMemTempAlloc);
        instances.push_back(Instance(part));
        // The valid part stays in front, so this case fails if parts are written to the target
        // before all inputs have been checked.
        if (c.targetAmongInputs)
            instances.push_back(Instance(target));
        EngineLogCapture log;
        CombineMeshes(instances, *target, true, true);
        EXPECT_EQ(1, log.Count(c.message)) << c.name;
        // Exactly one entry is allowed in total, so a refusal must not trigger further messages;
        // the assert also guards the access to entry 0 below.
        ASSERT_EQ(1, log.EntryCount()) << c.name;
        // The mode is tested as a bit mask, so other bits may be set as well.
        EXPECT_NE(0u, log.GetEntries()[0].mode & unsigned(c.mode)) << c.name;
        EXPECT_EQ(5u, target->GetVertexCount()) << c.name;
        EXPECT_EQ(6u, target->GetTotalIndexCount()) << c.name;
    }
}

TEST(CombineMeshes, MoreVerticesThanSixteenBitIndicesReachAreRefused)
{
    const struct
    {
        uint32_t second;
        bool combined;
    } cases[] = {{25535, true}, {25536, false}, {65535, false}};
    // 40000 + 25535 = 65535 is the largest accepted total, and one more is refused. The last case
    // totals 105535, which cut to 16 bits would be 39999 and look acceptable, so the sum has to be
    // checked at full width.
    for (const auto& c : cases)
    {
        Pieces pieces;
        Mesh* a = pieces.Add(Piece("A", 40000, 3));
        Mesh* b = pieces.Add(Piece("B", c.second, 3));
        Mesh* target = pieces.Add(Piece("Target", 5, 6));
        dynamic_array<CombineInstance> instances(kMemTempAlloc);
        instances.push_back(Instance(a));
        instances.push_back(Instance(b));
        EngineLogCapture log;
        CombineMeshes(instances, *target, true, true);
        EXPECT_EQ(c.combined ? 0 : 1,
                  log.Count("The combined mesh would have " + std::to_string(40000u + c.second) +
                            " vertices. A mesh may not have more than 65535 vertices."))
            << c.second;
        // A contributes three indices, so B's occupy positions 3 to 5, and B's last index 2 must
        // arrive as 40002.
        if (c.combined)
        {
            ASSERT_EQ(40000u + c.second, target->GetVertexCount());
            // B's last index lands past all of A's vertices, untruncated.
            EXPECT_EQ(40000u + b->GetSubMeshIndices(0)[2], target->GetSubMeshIndices(0)[5]);
        }
        else
        {
            EXPECT_EQ(5u, target->GetVertexCount()) << c.second;
            EXPECT_EQ(6u, target->GetTotalIndexCount()) << c.second;
        }
    }
}

TEST(CombineMeshes, ANullInstanceWarnsAndIsPassedOver)
{
    Pieces pieces;
    Mesh* part = pieces.Add(Piece("Part", 3, 3));
    Mesh* target = pieces.Add(MeshTests::CreateMesh());
    dynamic_array<CombineInstance> instances(kMemTempAlloc);
    // The null comes first, so the message must name position 0, and the part after it must still
    // be combined without any vertex offset.
    instances.push_back(Instance(nullptr));
    instances.push_back(Instance(part));
    EngineLogCapture log;
    CombineMeshes(instances, *target, true, true);
    EXPECT_EQ(1, log.Count("Combine mesh instance 0 is null."));
    EXPECT_EQ(3u, target->GetVertexCount());
    EXPECT_EQ(3u, target->GetTotalIndexCount());
}
