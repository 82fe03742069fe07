// Generated texture coordinates on the ES 2.0 device: the texture unit's
// coordinate attribute takes the position or the normal of the mesh, and the
// generated program turns it into coordinates with the matrix the draw
// preparation builds for the unit's texgen mode. Checked on Mesa by sampling
// a texture whose texels say where they are, over a 16x16 target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// The expected clip positions are worked out with a fixed half size of 8, so changing this number
// alone would break the comparison.
const int kTexGenSize = 16;

// The numbers matter: they are shifted left by 4 into the binding's flags, where the largest, 5,
// becomes 0x50 and stays below the identity bit 0x100.
enum TexGenMode
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

// Eight floats without padding, 32 bytes. The offsets 0, 12 and 24 appear again where the mesh is
// described and where the attribute pointers are checked, and the per-frame path copies the struct
// as it is.
struct TexGenVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};
const uint32_t kMeshChannels =
    (1 << kShaderChannelVertex) | (1 << kShaderChannelNormal) | (1 << kShaderChannelTexCoord0);

// Sixteen numbers, row by row, into the column-major matrix.
Matrix4x4f Rows(std::initializer_list<float> values)
{
    Matrix4x4f m;
    // The running index gives row i / 4 and column i % 4, so the eighth value lands in row 1,
    // column 3. Exactly sixteen values are expected.
    int i = 0;
    for (float v : values)
        m.Get(i / 4, i % 4) = v, ++i;
    return m;
}

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Texture coordinates (x, y) in [-1, 1] to [0, 1].
const Matrix4x4f kScaleBias = Rows({0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 1});

// Texel (i, j) of the 16x16 grid says where it is.
std::vector<int> GridTexel(int i, int j)
{
    // Neighbouring texels differ by 16 in red or green, far more than the tolerance of 1 used in
    // the comparison. Texel (3, 5) is (56, 88, 77, 255).
    return {i * 16 + 8, j * 16 + 8, 77, 255};
}

// The colours of the cube faces, +X, -X, +Y, -Y, +Z, -Z.
const uint8_t kFaceColors[6][4] = {{255, 0, 0, 255},   {0, 255, 255, 255}, {0, 255, 0, 255},
                                   {255, 0, 255, 255}, {0, 0, 255, 255},   {255, 255, 0, 255}};

struct Vec3
{
    float x, y, z;
};

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The face a direction samples; -1 when two axes are too close to tell.
int CubeFace(const Vec3& d)
{
    const float a[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    // The axis with the largest magnitude decides the face pair, and its sign picks one of the
    // two. (0.5, -0.9, 0.4) has major axis y and a negative sign, which gives 1 * 2 + 1 = 3, the
    // -Y face.
    const int major = a[0] >= a[1] && a[0] >= a[2] ? 0 : a[1] >= a[2] ? 1 : 2;
    // A second axis within five percent of the largest makes the answer unreliable: for (0.96, 1,
    // 0), 0.96 * 1.05 is more than 1. The zero vector is rejected by the same test.
    for (int axis = 0; axis < 3; ++axis)
        if (axis != major && a[axis] * 1.05f >= a[major])
            return -1;
    const float v[3] = {d.x, d.y, d.z};
    return major * 2 + (v[major] < 0 ? 1 : 0);
}

// Where on the 16-texel grid a coordinate falls (repeat wrapping); -1 when
// it is too close to a texel edge to tell.
int GridIndex(float coordinate)
{
    const float t = coordinate * 16.0f;
    const float fraction = t - std::floor(t);
    // Within two percent of a texel's width from an edge, rounding on the GPU could pick either
    // neighbour.
    if (fraction < 0.02f || fraction > 0.98f)
        return -1;
    // The remainder of a negative number is negative in C++, so 16 is added before the second
    // remainder. A coordinate of -0.1 gives t = -1.6, floor -2, and texel 14.
    return ((int(std::floor(t)) % 16) + 16) % 16;
}

// What one draw path does: a mesh in a GL buffer, or the per-frame buffer
// in client memory.
enum DrawPath
{
    kMeshBuffer,
    kFrameChunk
};

// One device and its two textures serve a whole test, so unit and matrix state carries over from
// one case to the next, and each case must set what it depends on.
class TexGenES20 : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(2, kTexGenSize, kTexGenSize);
        ASSERT_TRUE(m_GL->IsReady());
        Device().SetViewport(0, 0, kTexGenSize, kTexGenSize);
        GfxDepthState depth;
        // Depth testing, culling and blending are kept out of the way, so a pixel shows the
        // sampled texel whatever matrices are in use.
        depth.depthFunc = kFuncDisabled;
        depth.depthWrite = 0;
        Device().SetDepthState(Device().CreateDepthState(depth));
        GfxRasterState noCull;
        noCull.cullMode = kCullOff;
        Device().SetRasterState(Device().CreateRasterState(noCull));
        Device().SetBlendState(Device().CreateBlendState(GfxBlendState()), 0.0f);

        std::vector<uint8_t> grid;
        // Rows are the outer loop, so texel (i, j) sits in column i of row j, as GridTexel
        // describes it.
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                for (int c : GridTexel(i, j))
                    grid.push_back(uint8_t(c));
        m_Grid = GfxDevice::CreateTextureID();
        Device().UploadTexture2D(m_Grid, kTexDim2D, grid.data(), int(grid.size()), 16, 16, 4, 1, 0, 0, 0, 0);
        // Nearest filtering returns texel values unmixed, which the exact comparison needs, and
        // repeat wrapping matches what GridIndex computes.
        Device().SetTextureParams(m_Grid, kTexDim2D, kTexFilterNearest, kTexWrapRepeat, 1, false, 0);
        m_Cube = GfxDevice::CreateTextureID();
        // Each face is a single texel of 4 bytes, and the colour table already holds the faces one
        // after another in upload order.
        Device().UploadTextureCube(m_Cube, &kFaceColors[0][0], 4, 1, 4, 1, 0);
        Device().SetTextureParams(m_Cube, kTexDimCUBE, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at its assertion, so the context may be unusable
        // here.
        if (m_GL && m_GL->IsReady())
        {
            Device().DeleteTexture(m_Grid);
            Device().DeleteTexture(m_Cube);
        }
    }
    GfxDeviceGLES20& Device() { return static_cast<GfxDeviceGLES20&>(m_GL->Device()); }

    // Unit 0 samples the texture (replacing the colour) with the texgen mode
    // and texture matrix given.
    void UseUnit(bool cube, int mode, const Matrix4x4f& matrix)
    {
        CombinerSetup setup;
        setup.stageCount = 1;
        const uint32_t replace = MakeCombinerCode(0, 1, 0, 0, 0, 1);
        setup.stages[0] = {replace, replace};
        TextureBinding binding;
        binding.texID = cube ? m_Cube : m_Grid;
        // A bytewise comparison: the identity bit is set for an exact identity and for nothing
        // that merely comes close.
        const bool identity = std::memcmp(matrix.GetPtr(), Identity().GetPtr(), sizeof(Matrix4x4f)) == 0;
        // The texture dimension takes the low bits, the mode starts at bit 4, and 0x100 tells that
        // the matrix is the identity.
        binding.flags = uint16_t((cube ? kTexDimCUBE : kTexDim2D) | (mode << 4) | (identity ? 0x100 : 0));
        binding.matrix = matrix;
        const float colors[1][4] = {{0, 0, 0, 0}};
        Device().ApplyCombinerStages(setup, &binding, colors);
    }

    // The world matrix is given and the projection undoes it, so the quad's
    // object positions are its clip positions whatever the eye sees.
    void SetWorld(const Matrix4x4f& world)
    {
        // With an identity view the world matrix alone takes object positions to eye positions.
        Device().SetViewMatrix(Identity());
        Device().SetWorldMatrix(world);
        Matrix4x4f inverse;
        // An assertion in a helper leaves the helper, not the test. The world matrix must be
        // affine and invertible; its inverse then keeps w at 1, so the positions come out
        // undivided.
        ASSERT_TRUE(InvertMatrix3x4(world, inverse));
        Device().SetProjectionMatrix(inverse);
    }

    // The full-screen quad at object depth -0.5, its corner normals from
    // the function, every uv (0.03, 0.03).
    static std::vector<TexGenVertex> Quad(const std::function<Vec3(float, float)>& normal)
    {
        std::vector<TexGenVertex> quad;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            // The function is evaluated at the corners alone and the rasteriser interpolates
            // between them. It therefore has to be linear in x and y for the value at a pixel to
            // equal the function there.
            const Vec3 n = normal(c[0], c[1]);
            // 0.03 * 16 is 0.48, close to the middle of texel 0. Since every corner has the same
            // uv, a mode that wrongly falls back to the mesh's coordinates paints the whole quad
            // in one colour.
            quad.push_back({{c[0], c[1], -0.5f}, {n.x, n.y, n.z}, {0.03f, 0.03f}});
        }
        return quad;
    }

    static ChannelBindings FixedFunctionChannels(bool texGenSources, bool normals = true)
    {
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (normals)
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        // Tells the draw whether the coordinate attribute may be fed from the position and from
        // the normal.
        channels.SetTexGenSources(texGenSources, texGenSources);
        return channels;
    }

    // The caller owns the buffer and must give it back with DeleteVBO. Without normals the floats
    // stay in each vertex, so stride and offsets do not change; the channel is just not declared.
    GLES2VBO* MakeMesh(const std::vector<TexGenVertex>& vertices, bool normals = true)
    {
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        if (normals)
            data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelTexCoord0] = {0, 24, kChannelFormatFloat, 2};
        // The mask must agree with the channels filled in above, so the normal's bit goes when the
        // channel does.
        data.streams[0].channelMask = normals ? kMeshChannels : kMeshChannels & ~(1u << kShaderChannelNormal);
        data.streams[0].stride = sizeof(TexGenVertex);
        data.buffer = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(vertices.data()));
        data.bufferSize = int(vertices.size() * sizeof(TexGenVertex));
        data.vertexCount = int(vertices.size());
        auto* vbo = static_cast<GLES2VBO*>(Device().CreateVBO());
        vbo->UpdateVertexData(data);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        vbo->UpdateIndexData(indices, 6);
        return vbo;
    }

    void Draw(DrawPath path, const std::vector<TexGenVertex>& quad, const ChannelBindings& channels)
    {
        // Black matches no grid texel and no face colour, so a pixel the quad fails to cover shows
        // up as an error.
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearAll, black, 1.0f, 0);
        if (path == kMeshBuffer)
        {
            GLES2VBO* vbo = MakeMesh(quad);
            // If the vertices stayed in client memory, this path would no longer test reading from
            // a GL buffer.
            ASSERT_FALSE(vbo->IsVertexDataInClientMemory());
            vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
            Device().DeleteVBO(vbo);
        }
        else
        {
            // The order is fixed: get a chunk, fill it, release it with the counts used, then draw
            // it.
            DynamicVBO& vbo = Device().GetDynamicVBO();
            void* vertexOut = nullptr;
            void* indexOut = nullptr;
            ASSERT_TRUE(vbo.GetChunk(kMeshChannels, 4, 6, kDrawIndexedTriangles, &vertexOut, &indexOut));
            // The chunk's layout follows from the channel mask. The vertices are copied in one
            // block, so its stride has to equal the size of the struct.
            ASSERT_EQ(sizeof(TexGenVertex), vbo.GetLastChunkStride());
            std::memcpy(vertexOut, quad.data(), quad.size() * sizeof(TexGenVertex));
            const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
            std::memcpy(indexOut, indices, sizeof(indices));
            vbo.ReleaseChunk(4, 6);
            vbo.DrawChunk(channels);
        }
        // Ends the helper on an error; the test itself goes on, and its pixel comparison follows.
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    }

    std::vector<uint8_t> Read() { return ReadScreen(Device(), kTexGenSize, kTexGenSize); }

    std::unique_ptr<HeadlessGL> m_GL;
    TextureID m_Grid = 0;
    TextureID m_Cube = 0;
};

// One texgen case: the unit's mode and matrix, the object's world matrix,
// the quad's normals, and at each pixel centre (x, y in clip space) the
// coordinates the mode generates there: (u, v) for the grid, a direction
// for the cube.
struct TexGenCase
{
    const char* name;
    int mode;
    bool cube;
    Matrix4x4f textureMatrix;
    Matrix4x4f world;
    std::function<Vec3(float, float)> normal;
    // For the grid the first two components are u and v and the third is ignored; for the cube all
    // three form a direction whose length does not matter.
    std::function<Vec3(float, float)> expected;
};

// Rotates a quarter turn about z, doubles the size and moves: what the
// sphere and cube maps must see through (only the turn).
const Matrix4x4f kTurnedAndScaled = Rows({0, -2, 0, 0.3f, 2, 0, 0, -0.2f, 0, 0, 2, 0.1f, 0, 0, 0, 1});

std::vector<TexGenCase> TexGenCases()
{
    const auto flat = [](float, float) { return Vec3{0, 0, 1}; };
    // Has length 1 (0.36 + 0.64), as the reflection formula i - 2 (n . i) n requires.
    const Vec3 tilted = {0.6f, 0, 0.8f};
    // The lambdas capture by value because the cases outlive this function's local variables.
    const auto reflect = [tilted](const Vec3& i)
    {
        const float d = 2 * Dot(tilted, i);
        return Vec3{i.x - d * tilted.x, i.y - d * tilted.y, i.z - d * tilted.z};
    };
    return {
        {"no texgen takes the mesh's own coordinates", kTexGenNone, false, Identity(), Identity(), flat,
         [](float, float) {
             return Vec3{0.03f, 0.03f, 0};
         }},
        {"object linear maps the object position, not the eye's", kTexGenObject, false, kScaleBias,
         Rows({1, 0, 0, 0.5f, 0, 1, 0, 0.25f, 0, 0, 1, 0, 0, 0, 0, 1}), flat,
         [](float x, float y) {
             // The world matrix moves the quad by (0.5, 0.25), yet no trace of that may appear. At
             // x = 0 the result is 0.5; starting from the eye position would give 0.75.
             return Vec3{0.5f * x + 0.5f, 0.5f * y + 0.5f, 0};
         }},
        {"object linear divides by the matrix's w", kTexGenObject, false,
         Rows({0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 2}), Identity(), flat,
         [](float x, float y) {
             // The last matrix entry makes w equal to 2, so at x = 0 the coordinate is 0.25
             // instead of 0.5.
             return Vec3{(0.5f * x + 0.5f) / 2, (0.5f * y + 0.5f) / 2, 0};
         }},
        {"eye linear maps the eye position", kTexGenEyeLinear, false, kScaleBias,
         Rows({1, 0, 0, 0.5f, 0, 1, 0, 0.25f, 0, 0, 1, 0, 0, 0, 0, 1}), flat,
         [](float x, float y) {
             // The same world and texture matrices as in the object linear case, now with the
             // offset included: x = 0 gives 0.5 * 0.5 + 0.5 = 0.75.
             return Vec3{0.5f * (x + 0.5f) + 0.5f, 0.5f * (y + 0.25f) + 0.5f, 0};
         }},
        // A fourth row (0, 0, 0.5, 1) makes the matrix projective: w is
        // 0.5 * -0.5 + 1 at the quad's depth.
        {"eye linear divides by w when the matrix is projective", kTexGenEyeLinear, false,
         Rows({0.5f, 0, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0.5f, 1}),
         Rows({1, 0, 0, 0.5f, 0, 1, 0, 0.25f, 0, 0, 1, 0, 0, 0, 0, 1}), flat,
         [](float x, float y) {
             // Dividing by 0.75 pushes part of the quad beyond 1, where the texture repeats: x =
             // 0.0625 gives 0.78125 / 0.75 = 1.0417, which is texel 0 again.
             return Vec3{(0.5f * (x + 0.5f) + 0.5f) / 0.75f, (0.5f * (y + 0.25f) + 0.5f) / 0.75f, 0};
         }},
        {"sphere map takes the eye normal's x and y", kTexGenSphereMap, false, Identity(), Identity(),
         [](float x, float y) {
             return Vec3{-x, y, 0.5f};
         },
         [](float x, float y) {
             // The normal's x and y go from [-1, 1] to [0, 1]. The interpolated normal is used at
             // the length it has; normalising it would bend these straight lines.
             return Vec3{0.5f - 0.5f * x, 0.5f + 0.5f * y, 0};
         }},
        {"sphere map turns with the object and ignores its size", kTexGenSphereMap, false, Identity(),
         kTurnedAndScaled,
         [](float x, float y) {
             return Vec3{-x, y, 0.5f};
         },
         // The turn takes the normal (-x, y) to (-y, -x).
         [](float x, float y) {
             // If the doubling in the world matrix got through, the first coordinate would be 0.5
             // - y.
             return Vec3{0.5f - 0.5f * y, 0.5f - 0.5f * x, 0};
         }},
        {"cube normal samples along the normal", kTexGenCubeNormal, true, Identity(), Identity(),
         [](float x, float y) {
             return Vec3{x, y, 0.4f};
         },
         [](float x, float y) {
             // With z at 0.4 the middle of the quad shows +Z, and the parts where x or y is larger
             // show the four side faces. The -Z face cannot appear.
             return Vec3{x, y, 0.4f};
         }},
        {"cube normal turns with the object", kTexGenCubeNormal, true, Identity(), kTurnedAndScaled,
         [](float x, float y) {
             return Vec3{x, y, 0.4f};
         },
         [](float x, float y) {
             // The turn takes (x, y) to (-y, x).
             return Vec3{-y, x, 0.4f};
         }},
        {"cube reflection mirrors the eye ray in the normal", kTexGenCubeReflect, true, Identity(),
         Identity(), [tilted](float, float) { return tilted; },
         [reflect](float x, float y) {
             // The eye sits at the origin, so the ray to a point is the point's own eye position.
             // At the centre, (0, 0, -0.5) reflects to (0.48, 0, 0.14), which is the +X face.
             return reflect(Vec3{x, y, -0.5f});
         }},
        {"cube reflection starts from the eye position", kTexGenCubeReflect, true, Identity(),
         Rows({1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 1}),
         [tilted](float, float) { return tilted; },
         [reflect](float x, float y) {
             // The world matrix adds 0.5 to x and takes the depth from -0.5 to -1.5, which changes
             // the ray and with it the faces.
             return reflect(Vec3{x + 0.5f, y, -1.5f});
         }},
    };
}
} // namespace

TEST_F(TexGenES20, EachModeGeneratesItsCoordinatesFromThePositionOrTheNormal)
{
    for (const DrawPath path : {kMeshBuffer, kFrameChunk})
        for (const TexGenCase& c : TexGenCases())
        {
            const char* pathName = path == kMeshBuffer ? "mesh buffer" : "per-frame chunk";
            // The unit and the matrices must both be set before the draw, since the texgen matrix
            // is built while the draw is prepared.
            UseUnit(c.cube, c.mode, c.textureMatrix);
            SetWorld(c.world);
            Draw(path, Quad(c.normal), FixedFunctionChannels(true));
            const std::vector<uint8_t> pixels = Read();
            // Counts the pixels really compared. Without the check after the loops, a case whose
            // pixels were all skipped would pass; more than 85 of the 256 have to count.
            int checked = 0;
            for (int y = 0; y < kTexGenSize; ++y)
                for (int x = 0; x < kTexGenSize; ++x)
                {
                    // The centre of a pixel in clip space: column 0 is at 0.5 / 8 - 1 = -0.9375
                    // and column 15 at 0.9375.
                    const Vec3 at = c.expected((x + 0.5f) / 8 - 1, (y + 0.5f) / 8 - 1);
                    // Stays empty when the expected position is too near an edge to name one
                    // colour.
                    std::vector<int> want;
                    if (c.cube)
                    {
                        const int face = CubeFace(at);
                        if (face >= 0)
                            want.assign(kFaceColors[face], kFaceColors[face] + 4);
                    }
                    else if (GridIndex(at.x) >= 0 && GridIndex(at.y) >= 0)
                        want = GridTexel(GridIndex(at.x), GridIndex(at.y));
                    if (want.empty())
                        continue; // on an edge between two texels or faces
                    ++checked;
                    for (int ch = 0; ch < 4; ++ch)
                        ASSERT_NEAR(want[ch], pixels[(y * kTexGenSize + x) * 4 + ch], 1)
                            << c.name << " (" << pathName << "): pixel " << x << "," << y << " channel "
                            << ch;
                }
            // Much of the picture is away from the edges.
            EXPECT_GT(checked, kTexGenSize * kTexGenSize / 3) << c.name;
        }
}

TEST_F(TexGenES20, AChangedTexGenModeGetsItsOwnProgram)
{
    // Sphere map and eye linear through the same matrix generate the same
    // program text; only the key keeps them apart.
    const Matrix4x4f turn = Rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    struct Step
    {
        int mode;
        bool cube;
    };
    // Seven steps, with "none" appearing once for a 2D texture and once for a cube, so the kind of
    // texture must also lead to a program of its own.
    const Step steps[] = {{kTexGenNone, false},      {kTexGenSphereMap, false},  {kTexGenObject, false},
                          {kTexGenEyeLinear, false}, {kTexGenCubeReflect, true}, {kTexGenCubeNormal, true},
                          {kTexGenNone, true}};
    SetWorld(Identity());
    const std::vector<TexGenVertex> quad = Quad([](float x, float y) { return Vec3{x, y, 0.5f}; });
    std::vector<FixedFunctionProgramGLES*> programs;
    for (const Step& step : steps)
    {
        UseUnit(step.cube, step.mode, turn);
        Draw(kFrameChunk, quad, FixedFunctionChannels(true));
        // Asked for after the draw, because drawing is what selects the program.
        programs.push_back(Device().GetLastFixedFunctionProgram());
        ASSERT_NE(nullptr, programs.back());
        EXPECT_TRUE(programs.back()->IsLinked()) << "mode " << step.mode;
    }
    // The set drops repeated pointers, so equal sizes mean that no two steps shared a program.
    EXPECT_EQ(programs.size(), std::set<FixedFunctionProgramGLES*>(programs.begin(), programs.end()).size());
    // Going back to a mode finds the program built for it.
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        UseUnit(steps[i].cube, steps[i].mode, turn);
        Draw(kFrameChunk, quad, FixedFunctionChannels(true));
        EXPECT_EQ(programs[i], Device().GetLastFixedFunctionProgram()) << "mode " << steps[i].mode;
    }
}

TEST_F(TexGenES20, TheUnitsCoordinateAttributeTakesTheChannelItsTexGenNeeds)
{
    typedef void (*GetAttribInt)(GLuint, GLenum, GLint*);
    typedef void (*GetAttribPointer)(GLuint, GLenum, void**);
    // These queries show how the draw really set up its attributes, which the picture alone could
    // not tell.
    auto getInt = reinterpret_cast<GetAttribInt>(GetGLProcAddress("glGetVertexAttribiv"));
    auto getPointer = reinterpret_cast<GetAttribPointer>(GetGLProcAddress("glGetVertexAttribPointerv"));
    ASSERT_NE(nullptr, getInt);
    ASSERT_NE(nullptr, getPointer);
    struct Case
    {
        const char* name;
        int mode;
        bool cube;
        // States whether the channel assignment allows the coordinates to come from another
        // channel.
        bool assignmentAsks;
        bool meshHasNormals;
        uintptr_t offset; // where location 3 reads in the vertex
        int components;
    };
    // Offsets 0, 12 and 24 are the position, normal and uv of the vertex. The last two rows ask
    // for texgen without what it needs, the permission or the normals, and must fall back to the
    // mesh's two-component uv.
    const Case cases[] = {
        {"no texgen: the first coordinates", kTexGenNone, false, true, true, 24, 2},
        {"object linear: the position", kTexGenObject, false, true, true, 0, 3},
        {"eye linear: the position", kTexGenEyeLinear, false, true, true, 0, 3},
        {"sphere map: the normal", kTexGenSphereMap, false, true, true, 12, 3},
        {"cube reflection: the normal", kTexGenCubeReflect, true, true, true, 12, 3},
        {"cube normal: the normal", kTexGenCubeNormal, true, true, true, 12, 3},
        {"an assignment that does not ask keeps its coordinates", kTexGenEyeLinear, false, false, true, 24,
         2},
        {"a mesh without normals keeps its coordinates", kTexGenSphereMap, false, true, false, 24, 2},
    };
    SetWorld(Identity());
    const std::vector<TexGenVertex> quad = Quad([](float x, float y) { return Vec3{x, y, 0.5f}; });
    for (const Case& c : cases)
    {
        UseUnit(c.cube, c.mode, Identity());
        GLES2VBO* vbo = MakeMesh(quad, c.meshHasNormals);
        vbo->DrawVBO(FixedFunctionChannels(c.assignmentAsks, c.meshHasNormals), 0, 6, kPrimitiveTriangles, 0,
                     4);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.name;
        // Starting from zero means that a query which writes nothing cannot match the expected
        // values.
        GLint enabled = 0, size = 0, type = 0, stride = 0, buffer = 0;
        void* pointer = nullptr;
        getInt(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        getInt(3, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        getInt(3, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        getInt(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        getInt(3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        // With a buffer bound to the attribute, the pointer is a byte offset into that buffer, so
        // it can be compared with the offsets in the table.
        getPointer(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(1, enabled) << c.name;
        EXPECT_EQ(c.components, size) << c.name;
        EXPECT_EQ(GL_FLOAT, type) << c.name;
        EXPECT_EQ(int(sizeof(TexGenVertex)), stride) << c.name;
        EXPECT_EQ(GLint(vbo->GetVertexBuffer(0)), buffer) << c.name;
        EXPECT_EQ(c.offset, reinterpret_cast<uintptr_t>(pointer)) << c.name;
        // The attributes must be read before this, because deleting a buffer also detaches it from
        // them.
        Device().DeleteVBO(vbo);
    }
}

TEST_F(TexGenES20, OnlyUnitsInUseOnTheFixedFunctionPathNeedTexGen)
{
    // Unit 0 eye linear, unit 1 sphere map.
    CombinerSetup setup;
    setup.stageCount = 2;
    const uint32_t replace = MakeCombinerCode(0, 1, 0, 0, 0, 1);
    setup.stages[0] = setup.stages[1] = {replace, replace};
    TextureBinding bindings[2];
    bindings[0].texID = bindings[1].texID = m_Grid;
    // The same flag layout as in UseUnit, with the identity bit set because both matrices are
    // identities.
    bindings[0].flags = uint16_t(kTexDim2D | (kTexGenEyeLinear << 4) | 0x100);
    bindings[1].flags = uint16_t(kTexDim2D | (kTexGenSphereMap << 4) | 0x100);
    bindings[0].matrix.SetIdentity();
    bindings[1].matrix.SetIdentity();
    const float colors[2][4] = {};
    Device().ApplyCombinerStages(setup, bindings, colors);
    // Eye linear starts from the position and sphere map from the normal, so each unit must report
    // one need and not the other.
    EXPECT_TRUE(Device().UnitNeedsPositionTexGen(0));
    EXPECT_FALSE(Device().UnitNeedsNormalTexGen(0));
    EXPECT_TRUE(Device().UnitNeedsNormalTexGen(1));
    EXPECT_FALSE(Device().UnitNeedsPositionTexGen(1));
    EXPECT_TRUE(Device().AnyUnitNeedsPositionTexGen());
    EXPECT_TRUE(Device().AnyUnitNeedsNormalTexGen());

    // A pass with one stage leaves unit 1 out of use.
    setup.stageCount = 1;
    // The bindings still describe a sphere map on unit 1; just the stage count has changed. If the
    // unused unit still counted, later draws would be told that normals are needed.
    Device().ApplyCombinerStages(setup, bindings, colors);
    EXPECT_TRUE(Device().UnitNeedsPositionTexGen(0));
    EXPECT_FALSE(Device().UnitNeedsNormalTexGen(1));
    EXPECT_FALSE(Device().AnyUnitNeedsNormalTexGen());
}
