/*
 * Checks vertex skinning, where blend shapes and then bone matrices are applied to a vertex
 * stream, and the recalculation of mesh normals. The helpers build float streams, bones and small
 * blend shapes, and a job that refers to them through raw pointers, so all of these must outlive
 * the job. Expected values come from hand arithmetic, from an independent reference sum, or from a
 * second run through another path. Comparisons between two runs of the skinning code are exact,
 * while those against the reference allow for rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/BlendShapeData.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshNormals.h"
#include "Runtime/Graphics/SkinMesh.h"

namespace
{
// A skin stream of position, normal and tangent (40 bytes a vertex) or a
// prefix of it.
struct Stream
{
    // In bytes, whereas the data is held as floats, so each access divides by 4. A stride of 40
    // means 10 floats, and vertex 1 starts at float 10.
    int stride;
    std::vector<float> floats;

    // The floats start at zero, which several tests rely on: a zero source makes the output equal
    // to the displacement alone.
    Stream(int vertexCount, int strideBytes)
        : stride(strideBytes), floats(size_t(vertexCount) * strideBytes / 4)
    {
    }
    float* Vertex(int v) { return floats.data() + size_t(v) * stride / 4; }
    Vector3f Position(int v) { return Vector3f(Vertex(v)[0], Vertex(v)[1], Vertex(v)[2]); }
    // Reads floats 3 to 5, so it is valid only for strides of at least 24 bytes with the normal at
    // byte 12.
    Vector3f Normal(int v) { return Vector3f(Vertex(v)[3], Vertex(v)[4], Vertex(v)[5]); }
};

// Distinct, non-trivial values everywhere.
Stream Filled(int vertexCount, int stride, float seed)
{
    Stream stream(vertexCount, stride);
    // The value depends only on the seed and the float's index, so equal arguments give equal
    // streams. With another stride the same index falls on a different vertex.
    for (size_t i = 0; i < stream.floats.size(); ++i)
        stream.floats[i] = std::sin(seed + float(i) * 0.37f) * 2.0f;
    return stream;
}

// Describes both streams without owning them: the job keeps pointers into their float arrays,
// which must not be resized while it is in use. Fields left unset here keep their defaults, which
// means no bones and no blend shapes.
SkinJob Job(Stream& source, Stream& destination, int vertexCount, bool normals, bool tangents)
{
    SkinJob job;
    job.sourceVertices = source.floats.data();
    job.destinationVertices = destination.floats.data();
    // One stride serves both sides, so the destination has to be built with the same stride as the
    // source.
    job.sourceStride = job.destinationStride = source.stride;
    // Byte offsets of the packed layout: 12 bytes of position, 12 of normal, then 16 of tangent.
    // Tests with another layout overwrite them.
    job.normalOffset = 12;
    job.tangentOffset = 24;
    job.hasNormals = normals;
    job.hasTangents = tangents;
    job.vertexCount = vertexCount;
    return job;
}

// The four matrices differ in translation, rotation and scale, so picking the wrong bone changes
// the result. Bone 3, for instance, moves by (3, -6, 0.5) and scales by (1.75, 1, 3.5).
std::vector<Matrix4x4f> Bones()
{
    std::vector<Matrix4x4f> bones(4);
    for (int b = 0; b < 4; ++b)
    {
        Quaternionf q;
        EulerToQuaternion(Vector3f(0.3f * b, -0.2f + 0.5f * b, 0.1f), q);
        bones[b].SetTRS(Vector3f(float(b), -2.0f * b, 0.5f), q, Vector3f(1.0f + 0.25f * b, 1, 0.5f + b));
    }
    return bones;
}

// Builds one channel whose frames each move just vertex 1. There must be at least as many deltas
// as full weights; extra deltas are ignored.
BlendShapeData OneVertexShapes(const std::vector<float>& fullWeights, const std::vector<Vector3f>& deltas,
                               bool shapeNormals)
{
    BlendShapeData data;
    for (size_t s = 0; s < fullWeights.size(); ++s)
    {
        // The normal and tangent deltas are always stored; whether they count is decided by the
        // shape's flags below. The final 1 is the index of the affected vertex.
        data.vertices.push_back(BlendShapeVertex{deltas[s], Vector3f(0, 0, 1), Vector3f(1, 0, 0), 1});
        MeshBlendShape shape;
        // Each frame owns exactly one record, so the record's position equals the frame number.
        shape.firstVertex = uint32_t(s);
        shape.vertexCount = 1;
        shape.hasNormals = shapeNormals;
        shape.hasTangents = shapeNormals;
        data.shapes.push_back(shape);
        data.fullWeights.push_back(fullWeights[s]);
    }
    // All frames belong to a single channel, so one weight drives them together and selects which
    // frames to mix.
    MeshBlendShapeChannel channel;
    channel.frameIndex = 0;
    channel.frameCount = int32_t(fullWeights.size());
    data.channels.push_back(channel);
    return data;
}

TEST(Skinning, AJobWithoutMatricesOrWeightsCopiesItsSource)
{
    // The destination starts as zeros, so equality with the non-zero source proves that a copy
    // took place.
    Stream source = Filled(5, 40, 1.0f), destination(5, 40);
    SkinJob job = Job(source, destination, 5, true, true);
    SkinMesh(job);
    EXPECT_EQ(destination.floats, source.floats);

    // Weights too small to count copy as well.
    const BlendShapeData shapes = OneVertexShapes({100}, {Vector3f(1, 1, 1)}, true);
    // Not zero, but small enough to be ignored. If it were applied, vertex 1 would shift slightly
    // and the exact comparison would fail.
    const float weight = 0.00005f;
    job.blendShapeData = &shapes;
    job.blendShapeWeights = &weight;
    job.blendShapeWeightCount = 1;
    Stream again(5, 40);
    job.destinationVertices = again.floats.data();
    SkinMesh(job);
    EXPECT_EQ(again.floats, source.floats);
}

// Each frame moves the vertex along its own axis, so the components of the result show directly
// how much of each frame was applied.
TEST(Skinning, BlendShapeFramesApplyByTheirFullWeights)
{
    const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case
    {
        std::vector<float> fullWeights;
        float weight;
        Vector3f moved;
    };
    // Below the first full weight the first frame is scaled: 20 / 25 = 0.8 on x. Between two
    // frames they are mixed: 75 lies halfway from 50 to 100, giving 0.5 on y and 0.5 on z, and 30
    // is a fifth of the way from 25 to 50, giving 0.8 and 0.2. Above the last full weight the
    // result stays at the last frame, so 120 gives the same as 100.
    const Case cases[] = {
        {{100}, 50, Vector3f(0.5f, 0, 0)},         {{100}, 150, Vector3f(1, 0, 0)},
        {{100}, 100, Vector3f(1, 0, 0)},           {{25, 50, 100}, 75, Vector3f(0, 0.5f, 0.5f)},
        {{25, 50, 100}, 20, Vector3f(0.8f, 0, 0)}, {{25, 50, 100}, 120, Vector3f(0, 0, 1)},
        {{25, 50, 100}, 50, Vector3f(0, 1, 0)},    {{25, 50, 100}, 30, Vector3f(0.8f, 0.2f, 0)},
        {{25, 50, 100}, 0, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fullWeights.size() << " frames, weight " << c.weight);
        // Three deltas are passed in every case; the single-frame cases use only the first.
        const BlendShapeData shapes = OneVertexShapes(c.fullWeights, {x, y, z}, false);
        Stream source(3, 12), destination(3, 12);
        SkinJob job = Job(source, destination, 3, false, false);
        job.blendShapeData = &shapes;
        job.blendShapeWeights = &c.weight;
        job.blendShapeWeightCount = 1;
        SkinMesh(job);
        const Vector3f moved = destination.Position(1);
        // Fractions such as 0.8 have no exact float form, hence the small tolerance.
        EXPECT_NEAR(moved.x, c.moved.x, 1e-6f);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-6f);
        EXPECT_NEAR(moved.z, c.moved.z, 1e-6f);
        // Only the listed vertex moves.
        EXPECT_EQ(destination.Position(0), Vector3f(0, 0, 0));
        EXPECT_EQ(destination.Position(2), Vector3f(0, 0, 0));
    }
}

// Position deltas always apply, while normal and tangent deltas need both the shape's data and the
// job's flag. The last part of the test combines blending with bones.
TEST(Skinning, ShapeNormalsAndTangentsApplyOnlyWhereTheJobHasThem)
{
    const BlendShapeData shapes = OneVertexShapes({100}, {Vector3f(0, 2, 0)}, true);
    struct Case
    {
        bool normals;
        bool tangents;
        Vector3f normal;
        Vector3f tangent;
    };
    const Case cases[] = {
        {false, false, Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
        {true, false, Vector3f(0, 0, 0.5f), Vector3f(0, 0, 0)},
        {true, true, Vector3f(0, 0, 0.5f), Vector3f(0.5f, 0, 0)},
    };
    // Half of the full weight 100, so the position delta of 2 becomes 1 and the unit normal and
    // tangent deltas become 0.5. These values are exact in floats, so the checks can use equality.
    const float weight = 50;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.normals << c.tangents);
        Stream source(2, 40), destination(2, 40);
        // Float 9 is the fourth tangent component, at byte 36. It is set to -1 so that a lost or
        // blended value would show.
        source.Vertex(1)[9] = -1.0f;
        SkinJob job = Job(source, destination, 2, c.normals, c.tangents);
        job.blendShapeData = &shapes;
        job.blendShapeWeights = &weight;
        job.blendShapeWeightCount = 1;
        SkinMesh(job);
        EXPECT_EQ(destination.Position(1), Vector3f(0, 1, 0));
        EXPECT_EQ(destination.Normal(1), c.normal);
        // The tangent starts at byte 24, which is float 6.
        const float* t = destination.Vertex(1) + 6;
        EXPECT_EQ(Vector3f(t[0], t[1], t[2]), c.tangent);
        // The handedness is never blended.
        EXPECT_EQ(t[3], -1.0f);
    }

    // Blend shapes then bones: the blended copy is what the bones move.
    Stream source(2, 12), destination(2, 12);
    SkinJob job = Job(source, destination, 2, false, false);
    Matrix4x4f shift;
    shift.SetTranslate(Vector3f(10, 0, 0));
    // With one bone per vertex the influences are plain bone indices without weights. Both
    // vertices use bone 0.
    const int32_t bones[2] = {0, 0};
    job.bonesPerVertex = 1;
    job.boneInfluences = bones;
    job.boneCount = 1;
    job.boneMatrices = &shift;
    job.blendShapeData = &shapes;
    job.blendShapeWeights = &weight;
    job.blendShapeWeightCount = 1;
    SkinMesh(job);
    // Blending first raises vertex 1 to (0, 1, 0), and the bone then adds 10 on x. Vertex 0 has no
    // shape and only gets the shift.
    EXPECT_EQ(destination.Position(1), Vector3f(10, 1, 0));
    EXPECT_EQ(destination.Position(0), Vector3f(10, 0, 0));
    // The job's own source is left as it was.
    EXPECT_EQ(job.sourceVertices, source.floats.data());
    // Blending in place would have left (0, 1, 0) here, and running the job again would then add
    // the shape twice.
    EXPECT_EQ(source.Position(1), Vector3f(0, 0, 0));
}

// Per vertex, the weighted sum of the bone matrices applied to the vertex:
// the definition, computed without the skinning code.
void Reference(const std::vector<Matrix4x4f>& bones, const std::vector<BoneInfluence>& influences,
               int bonesPerVertex, Stream& source, std::vector<Vector3f>& positions,
               std::vector<Vector3f>& normals, std::vector<Vector3f>& tangents)
{
    for (size_t v = 0; v < influences.size(); ++v)
    {
        Matrix4x4f sum;
        for (int i = 0; i < 16; ++i)
            sum.GetPtr()[i] = 0.0f;
        const BoneInfluence& in = influences[v];
        // With two bones the first two weights are rescaled to sum to 1: 0.1 and 0.5 become 1/6
        // and 5/6. With one bone the weight is simply 1.
        const float twoSum = in.weight[0] + in.weight[1];
        for (int b = 0; b < bonesPerVertex; ++b)
        {
            float w = bonesPerVertex == 4 ? in.weight[b] : bonesPerVertex == 2 ? in.weight[b] / twoSum : 1.0f;
            for (int i = 0; i < 16; ++i)
                sum.GetPtr()[i] += w * bones[in.boneIndex[b]].GetPtr()[i];
        }
        const float* p = source.Vertex(int(v));
        // Points take the matrix's translation, whereas normals and tangents are directions and
        // must not. The normal uses the same matrix as the position, not an inverse transpose.
        positions.push_back(sum.MultiplyPoint3(Vector3f(p[0], p[1], p[2])));
        normals.push_back(sum.MultiplyVector3(Vector3f(p[3], p[4], p[5])));
        tangents.push_back(sum.MultiplyVector3(Vector3f(p[6], p[7], p[8])));
    }
}

// The tolerance absorbs rounding, because the reference may multiply and add in another order than
// the skinning code.
void ExpectNear(const Vector3f& a, const Vector3f& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Runs each combination of bone count and packed layout three ways: through the kernel, through
// the generic path and through the reference. The first two must agree bit for bit in value, the
// reference within a tolerance.
TEST(Skinning, ThePortableKernelsEqualTheGenericPathAndTheDefinition)
{
    const int n = 9;
    const std::vector<Matrix4x4f> bones = Bones();
    std::vector<BoneInfluence> influences;
    for (int v = 0; v < n; ++v)
    {
        // Runs from 0.1 to 0.5 over the nine vertices, while the second weight falls from 0.5 to
        // 0.1, so the four weights add up to 1 throughout. The four indices of a vertex are always
        // different bones.
        const float a = 0.1f + 0.05f * v;
        influences.push_back(
            BoneInfluence{{a, 0.6f - a, 0.3f, 0.1f}, {v % 4, (v + 1) % 4, (v + 3) % 4, (v + 2) % 4}});
    }
    struct Layout
    {
        int stride;
        bool normals;
        bool tangents;
    };
    for (int bonesPerVertex : {1, 2, 4})
        for (const Layout& layout :
             {Layout{12, false, false}, Layout{24, true, false}, Layout{40, true, true}})
        {
            SCOPED_TRACE(testing::Message() << bonesPerVertex << " bones, stride " << layout.stride);
            // The reduced forms, as the mesh hands them out.
            std::vector<BoneInfluence2> two;
            std::vector<int32_t> one;
            for (const BoneInfluence& in : influences)
            {
                // Dropping the last two weights leaves a sum of 0.6, so the remaining two are
                // divided by it; otherwise vertices would shrink towards the origin.
                const float sum = in.weight[0] + in.weight[1];
                two.push_back(BoneInfluence2{{in.weight[0] / sum, in.weight[1] / sum},
                                             {in.boneIndex[0], in.boneIndex[1]}});
                one.push_back(in.boneIndex[0]);
            }
            Stream source = Filled(n, layout.stride, 0.5f);
            Stream kernel(n, layout.stride), generic(n, layout.stride);
            SkinJob job = Job(source, kernel, n, layout.normals, layout.tangents);
            job.bonesPerVertex = bonesPerVertex;
            // The element type behind this untyped pointer has to match the bones per vertex: four
            // weights and indices, two of each, or a bare index. A mismatch would not be caught by
            // the compiler.
            job.boneInfluences = bonesPerVertex == 4   ? static_cast<const void*>(influences.data())
                                 : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                       : static_cast<const void*>(one.data());
            job.boneCount = 4;
            job.boneMatrices = bones.data();
            // The result says whether the kernel accepted the layout. It is fatal here because a
            // refusal leaves the output unwritten and the comparison below meaningless.
            ASSERT_TRUE(SkinVerticesNEON(job));
            // Only the destination changes, so both paths read the same source, influences and
            // matrices.
            job.destinationVertices = generic.floats.data();
            SkinVerticesGeneric(job);
            EXPECT_EQ(kernel.floats, generic.floats);

            // With a smaller stride, the fill puts different values on each vertex than the source
            // has, so the copy below replaces the leading bytes. The floats after them feed only
            // results that the layout doesn't check.
            Stream full = Filled(n, 40, 0.5f);
            // The same start values in the 40-byte layout for the reference.
            for (int v = 0; v < n; ++v)
                std::memcpy(full.Vertex(v), source.Vertex(v), size_t(layout.stride));
            std::vector<Vector3f> positions, normals, tangents;
            Reference(bones, influences, bonesPerVertex, full, positions, normals, tangents);
            for (int v = 0; v < n; ++v)
            {
                SCOPED_TRACE(v);
                ExpectNear(kernel.Position(v), positions[v]);
                if (layout.normals)
                    ExpectNear(kernel.Normal(v), normals[v]);
                if (layout.tangents)
                {
                    const float* t = kernel.Vertex(v) + 6;
                    ExpectNear(Vector3f(t[0], t[1], t[2]), tangents[v]);
                    // The handedness has to pass through unchanged, so it is compared exactly with
                    // the source.
                    EXPECT_EQ(t[3], source.Vertex(v)[9]);
                }
            }
        }
}

// The kernel must decline these layouts without touching the output, after which SkinMesh still
// has to produce the right result.
TEST(Skinning, OtherLayoutsTakeTheGenericPath)
{
    const std::vector<Matrix4x4f> bones = Bones();
    // One bone index per vertex. None of them uses bone 0, so an ignored index would show.
    const int32_t index[3] = {1, 2, 3};
    struct Case
    {
        const char* name;
        int stride;
        int normalOffset;
        int tangentOffset;
        bool normals;
        bool tangents;
    };
    const Case cases[] = {
        // Tangents without normals: positions only.
        {"tangents without normals", 28, 12, 12, false, true},
        // A wider stream, normal and tangent further apart.
        {"a 48-byte stream", 48, 16, 32, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Stream source = Filled(3, c.stride, 2.0f);
        Stream destination(3, c.stride);
        // A marker outside the source's range of -2 to 2, so floats that were never written can be
        // recognised.
        for (float& f : destination.floats)
            f = 77.0f;
        SkinJob job = Job(source, destination, 3, c.normals, c.tangents);
        job.normalOffset = c.normalOffset;
        job.tangentOffset = c.tangentOffset;
        job.bonesPerVertex = 1;
        job.boneInfluences = index;
        job.boneCount = 4;
        job.boneMatrices = bones.data();
        EXPECT_FALSE(SkinVerticesNEON(job));
        // A kernel that wrote some vertices before refusing would fail here.
        EXPECT_EQ(destination.floats, std::vector<float>(destination.floats.size(), 77.0f));
        SkinMesh(job);
        for (int v = 0; v < 3; ++v)
        {
            SCOPED_TRACE(v);
            const float* in = source.Vertex(v);
            const float* out = destination.Vertex(v);
            const Matrix4x4f& m = bones[index[v]];
            ExpectNear(Vector3f(out[0], out[1], out[2]), m.MultiplyPoint3(Vector3f(in[0], in[1], in[2])));
            // Converts byte offsets to float indices: in the 48-byte stream the normal is at float
            // 4 and the tangent at float 8, with its handedness at float 11.
            const int n = c.normalOffset / 4, t = c.tangentOffset / 4;
            if (c.normals)
            {
                ExpectNear(Vector3f(out[n], out[n + 1], out[n + 2]),
                           m.MultiplyVector3(Vector3f(in[n], in[n + 1], in[n + 2])));
                EXPECT_EQ(out[t + 3], in[t + 3]);
            }
            else
            {
                // Nothing past the position is written.
                for (int f = 3; f < c.stride / 4; ++f)
                    EXPECT_EQ(out[f], 77.0f) << f;
            }
        }
    }
}

// Averages an identity and a doubling matrix, so the blended matrix scales by 0.5 * 1 + 0.5 * 2 =
// 1.5.
TEST(Skinning, NormalsAreBlendedButNotRenormalized)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 2));
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix4x4f bones[2] = {identity, scale};
    const BoneInfluence2 influence[1] = {{{0.5f, 0.5f}, {0, 1}}};
    Stream source(1, 24), destination(1, 24);
    source.Vertex(0)[0] = 1.0f;
    // Float 5 is the z component of the normal, which makes it a unit vector before skinning.
    source.Vertex(0)[5] = 1.0f;
    SkinJob job = Job(source, destination, 1, true, false);
    job.bonesPerVertex = 2;
    job.boneInfluences = influence;
    job.boneCount = 2;
    job.boneMatrices = bones;
    SkinMesh(job);
    EXPECT_EQ(destination.Position(0), Vector3f(1.5f, 0, 0));
    // The length is 1.5 and not 1, so code that reads skinned normals has to normalise them itself
    // if it needs unit length.
    EXPECT_EQ(destination.Normal(0), Vector3f(0, 0, 1.5f));
}

// Eight jobs share the source, bones, influences and shapes, but each has its own weight and
// output. Every output must equal that of the same job run alone.
TEST(Skinning, JobsOnWorkerThreadsGiveTheSameVertices)
{
    // Each job blends its own shapes into its own temporary copy.
    const int n = 50, jobs = 8;
    const std::vector<Matrix4x4f> bones = Bones();
    std::vector<BoneInfluence> influences;
    for (int v = 0; v < n; ++v)
        influences.push_back(BoneInfluence{{0.5f, 0.25f, 0.25f, 0}, {v % 4, (v + 1) % 4, (v + 2) % 4, 0}});
    const BlendShapeData shapes =
        OneVertexShapes({25, 50, 100}, {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)}, true);
    Stream source = Filled(n, 40, 3.0f);
    // Sized up front and never resized, because the jobs keep pointers into the outputs and the
    // weights.
    std::vector<Stream> outputs(jobs, Stream(n, 40));
    std::vector<float> weights(jobs);
    std::vector<SkinJob> skinJobs;
    for (int j = 0; j < jobs; ++j)
    {
        // The weights run from 0 to 105 in steps of 15, so the jobs cover the cases below the
        // first frame, between frames and above the last.
        weights[j] = 15.0f * float(j);
        SkinJob job = Job(source, outputs[j], n, true, true);
        job.bonesPerVertex = 4;
        job.boneInfluences = influences.data();
        job.boneCount = 4;
        job.boneMatrices = bones.data();
        job.blendShapeData = &shapes;
        job.blendShapeWeights = &weights[j];
        job.blendShapeWeightCount = 1;
        // This may move the earlier elements, so the address of a job is taken only in the later
        // loop, once all have been added.
        skinJobs.push_back(job);
    }
    JobScheduler scheduler(2);
    const JobScheduler::JobGroupID group = scheduler.BeginGroup(jobs);
    ASSERT_NE(group, -1);
    // Iterates by reference: the address handed to the scheduler must be that of the stored job,
    // not of a loop copy that ends with the iteration.
    for (SkinJob& job : skinJobs)
        scheduler.SubmitJob(
            group,
            [](void* data) -> uintptr_t
            {
                SkinMesh(*static_cast<SkinJob*>(data));
                return 0;
            },
            &job, nullptr);
    // Must come before the outputs are read, and before the vectors that the jobs point into go
    // out of scope.
    scheduler.WaitForGroup(group);

    for (int j = 0; j < jobs; ++j)
    {
        SCOPED_TRACE(j);
        Stream alone(n, 40);
        // A copy with a new destination, so the output from the worker stays intact for the
        // comparison.
        SkinJob job = skinJobs[j];
        job.destinationVertices = alone.floats.data();
        SkinMesh(job);
        EXPECT_EQ(outputs[j].floats, alone.floats);
    }
    // The weights differ, so the shapes moved vertex 1 differently.
    EXPECT_NE(outputs[1].Position(1), outputs[5].Position(1));
}

TEST(RecalculatedNormals, DegenerateTrianglesAddNothingAndUnusedVerticesStayZero)
{
    const Vector3f positions[6] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0),
                                   Vector3f(0, 0, 1), Vector3f(5, 5, 5), Vector3f(1, 0, 0)};
    // A big face in z, a small one in y sharing vertex 0, a collapsed one
    // (two equal corners) and one along a line; vertex 4 is unused.
    const uint32_t triangles[12] = {0, 1, 2, 0, 3, 5, 1, 1, 2, 0, 5, 1};
    // Starts from a non-zero value, so the zero expected for the unused vertex shows that the
    // output is cleared before summing.
    std::vector<Vector3f> normals(6, Vector3f(9, 9, 9));
    // The iterator takes a mutable pointer, hence the cast. The array itself is const, so the
    // positions must only be read. The counts are 6 vertices and 4 triangles, matching the 12
    // indices.
    RecalculateNormals(StrideIterator<Vector3f>(const_cast<Vector3f*>(positions), sizeof(Vector3f)),
                       triangles, 6, 4, StrideIterator<Vector3f>(normals.data(), sizeof(Vector3f)));
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0));
    // Vertex 2 is in the big face and the collapsed one. The collapsed face has a zero cross
    // product, so the result is still exactly the unit z vector.
    EXPECT_EQ(normals[2], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(0, 1, 0));
    // Vertex 0: face normals (0, 0, 4) and (0, 1, 0), the larger weighing
    // more.
    const float length = std::sqrt(17.0f);
    // The sum (0, 1, 4) has length sqrt(1 + 16), and dividing by it gives the expected y and z. If
    // faces were normalised before summing, y and z would be equal.
    EXPECT_NEAR(normals[0].y, 1.0f / length, 1e-6f);
    EXPECT_NEAR(normals[0].z, 4.0f / length, 1e-6f);
    EXPECT_EQ(normals[0].x, 0.0f);
}
} // namespace
