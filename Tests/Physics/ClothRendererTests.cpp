/*
 * Draws an interactive cloth through its renderer on a recording device, then inspects the vertex
 * bytes, indices and draw calls that arrived. Render takes up output the cloth reports, fills the
 * vertex buffer when it has to, and draws. The tests fake the kit's output by writing counts,
 * positions and parents into the cloth's mesh data. Bounds, the world matrix and the pause
 * requests tied to visibility are checked on the same small sheet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>

#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Tests/Physics/ClothTestSheets.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace PhysicsTests
{
namespace
{
using Ardyn::InteractiveCloth;

// Binds the listed channels to consecutive vertex inputs in the order given. That order does not
// decide the layout of the buffer, which follows the channel order. An empty list makes a pass
// that asks for nothing.
ChannelBindings Pass(std::initializer_list<int> channels)
{
    ChannelBindings bindings;
    int input = kVertexCompVertex;
    for (int channel : channels)
        bindings.Bind(channel, input++);
    return bindings;
}

class ClothRendererTest : public PhysicsTest
{
protected:
    struct Drawn
    {
        // All three are borrowed references into objects that the test's scene keeps alive, so a
        // Drawn may be copied around but must not outlast them.
        InteractiveCloth& cloth;
        ClothRenderer& renderer;
        RecordingVBO& vbo;
    };
    // A 2 x 2 quad sheet (9 vertices) lying at the position, with UV0 and
    // normals, drawn by its renderer on the recording device.
    Drawn MakeDrawnCloth(const Vector3f& position, const std::function<void(Mesh&)>& edit = {})
    {
        Mesh& mesh = MakeSheetMesh(2, 1);
        Own(mesh);
        if (edit)
            edit(mesh);
        Ardyn::GameObject& object = Make("cloth", position, "InteractiveCloth", "ClothRenderer", nullptr);
        InteractiveCloth& cloth = Get<InteractiveCloth>(object);
        cloth.SetMesh(&mesh);
        // The mesh is set first, because OnLoaded builds the cloth's arrays from it.
        cloth.OnLoaded(kOnLoadedDefault);
        ClothRenderer& renderer = Get<ClothRenderer>(object);
        EXPECT_NE(renderer.GetVertexBuffer(), nullptr);
        // The cast holds because the fixture's recording device is what creates the vertex buffers
        // here.
        return {cloth, renderer, *static_cast<RecordingVBO*>(renderer.GetVertexBuffer())};
    }
    // As a member it exists before the test body creates any renderer, and it is destroyed after
    // TearDown has run.
    RecordingGfxDevice m_Device;
};

const uint32_t kPosition = 1u << kShaderChannelVertex;

TEST_F(ClothRendererTest, AClothWithNoVerticesDrawsNothingAndLeavesTheBufferAlone)
{
    Drawn d = MakeDrawnCloth(Vector3f(0, 0, 0));
    ClothMeshData& data = d.cloth.GetMeshData();
    d.cloth.Cleanup();
    // Cleanup must bring all three counts to zero. A reported count left over would look like new
    // output to the next Render.
    ASSERT_EQ(data.m_SimulatedVertexCount + data.m_ReportedVertexCount + data.m_RenderVertexCount, 0u);
    d.renderer.Render(0, Pass({kShaderChannelVertex}));
    EXPECT_EQ(d.vbo.vertexUpdates, 0);
    EXPECT_TRUE(d.vbo.draws.empty());
    EXPECT_TRUE(d.vbo.indices.empty());
}

TEST_F(ClothRendererTest, ThePassGetsTheChannelsItAsksForThatTheClothHasInChannelOrder)
{
    Drawn d = MakeDrawnCloth(Vector3f(1, 2, 3));
    // No UV1 in the mesh: asked for, it is missing and left out.
    d.renderer.Render(0, Pass({kShaderChannelVertex, kShaderChannelTexCoord1}));
    // A requested channel the mesh lacks is noted as missing and takes no space: the stride is 12
    // bytes, the position alone.
    EXPECT_EQ(d.renderer.GetChannelsInBuffer(), kPosition);
    EXPECT_EQ(d.renderer.GetMissingChannels(), 1u << kShaderChannelTexCoord1);
    EXPECT_EQ(d.vbo.GetCopyStream(0).stride, 12);
    ASSERT_EQ(d.vbo.draws.size(), 1u);
    // Two by two quads make 3 * 3 = 9 vertices and 8 triangles, so 24 indices.
    EXPECT_EQ(d.vbo.draws[0].vertexCount, 9u);
    EXPECT_EQ(d.vbo.draws[0].indexCount, 24u);
    EXPECT_EQ(d.vbo.indices.size(), 24u);
    // Position, colour and UV0, interleaved: 12 + 4 + 8 bytes, vertex 4 in
    // the middle of the sheet, in world space.
    d.renderer.Render(0, Pass({kShaderChannelTexCoord0, kShaderChannelVertex, kShaderChannelColor}));
    EXPECT_EQ(d.renderer.GetMissingChannels(), 0u);
    EXPECT_EQ(d.vbo.GetCopyStream(0).stride, 24);
    // Vertex 4 starts at byte 4 * 24 = 96, with the position at offset 0, the colour at 12 and UV0
    // at 16, although the pass listed UV0 first.
    const uint8_t* vertex = d.vbo.GetCopy() + 4 * 24;
    Vector3f position;
    uint32_t colour;
    Vector2f uv;
    std::memcpy(&position, vertex, 12);
    std::memcpy(&colour, vertex + 12, 4);
    std::memcpy(&uv, vertex + 16, 8);
    // The sheet's middle is (0.5, 0, 0.5) in the mesh. The object's position (1, 2, 3) is already
    // added, so the buffer holds world positions.
    EXPECT_EQ(position, Vector3f(1.5f, 2, 3.5f));
    // The mesh has no colours: opaque white, kept in the cloth from then on.
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(d.cloth.GetMeshData().m_Colors.size(), d.cloth.GetMeshData().GetRenderPositions().size());
    EXPECT_EQ(uv.x, 0.5f);
    EXPECT_EQ(uv.y, 0.5f);
}

TEST_F(ClothRendererTest, TheBufferIsFilledOnlyForNewOutputMoreChannelsOrALostBuffer)
{
    Drawn d = MakeDrawnCloth(Vector3f(0, 0, 0));
    ClothMeshData& data = d.cloth.GetMeshData();
    const ChannelBindings positions = Pass({kShaderChannelVertex});
    const ChannelBindings uv1 = Pass({kShaderChannelVertex, kShaderChannelTexCoord1});
    struct Case
    {
        const char* name;
        std::function<void()> before;
        // Held by reference. Two of the passes are locals above, and the temporary from Pass({})
        // is bound in a braced aggregate initialiser, which extends its life to that of the array.
        const ChannelBindings& pass;
        int uploads;
    };
    // The cases run in this order on one renderer, so each starts from the buffer the previous one
    // left. Asking for the absent UV1 refills once; after that it is known to be missing and the
    // repeat costs nothing. A non-zero reported count is what marks new output.
    const Case cases[] = {
        {"first draw", [] {}, positions, 1},
        {"the same again", [] {}, positions, 0},
        {"a missing channel asked for", [] {}, uv1, 1},
        {"it again", [] {}, uv1, 0},
        {"new output", [&] { data.m_ReportedVertexCount = data.m_SimulatedVertexCount; }, positions, 1},
        {"a lost buffer", [&] { d.vbo.vertexBufferLost = true; }, positions, 1},
        {"fewer channels", [] {}, Pass({}), 0},
    };
    for (const Case& c : cases)
    {
        c.before();
        // The device's counter runs over the whole test, so the difference is what belongs to this
        // draw.
        const int before = d.vbo.vertexUpdates;
        d.renderer.Render(0, c.pass);
        EXPECT_EQ(d.vbo.vertexUpdates - before, c.uploads) << c.name;
    }
    // Render used up the report and set it back to zero; otherwise every later draw would refill
    // the buffer.
    EXPECT_EQ(data.m_ReportedVertexCount, 0u);
}

TEST_F(ClothRendererTest, TornVerticesAreDrawnAndTheBoundsCoverTheSimulatedPositions)
{
    Drawn d = MakeDrawnCloth(Vector3f(0, 0, 0));
    InteractiveCloth& cloth = d.cloth;
    ClothMeshData& data = cloth.GetMeshData();
    d.renderer.RefreshTransform();
    EXPECT_EQ(d.renderer.GetBoundsCentre(), Vector3f(0.5f, 0, 0.5f));
    EXPECT_EQ(d.renderer.GetBoundsExtents(), Vector3f(0.5f, 0, 0.5f));
    // As the kit reports a tear: two vertices split from vertex 8 and 4, one far out.
    cloth.SetTearFactor(1);
    // Turning tearing on has to double the room, 9 * 2 = 18, before torn vertices can be written
    // at 9 and 10.
    ASSERT_EQ(data.m_SimulatedPositions.size(), 18u);
    data.m_SimulatedPositions[9] = Vector3f(3, -1, 0.5f);
    data.m_SimulatedPositions[10] = Vector3f(0.5f, 0, 0.5f);
    data.m_ParentIndices[9] = 8;
    data.m_ParentIndices[10] = 4;
    data.m_ReportedVertexCount = 11;
    d.renderer.Render(0, Pass({kShaderChannelVertex, kShaderChannelTexCoord0}));
    ASSERT_FALSE(d.vbo.draws.empty());
    EXPECT_EQ(d.vbo.draws.back().vertexCount, 11u);
    EXPECT_EQ(d.vbo.lastVertexCount, 11);
    EXPECT_TRUE(cloth.IsTorn());
    // Render itself updated the bounds, as no RefreshTransform came in between. Vertex 9 stretches
    // the box to x 0 ... 3 and y -1 ... 0, while z stays 0 ... 1.
    EXPECT_EQ(d.renderer.GetBoundsCentre(), Vector3f(1.5f, -0.5f, 0.5f));
    EXPECT_EQ(d.renderer.GetBoundsExtents(), Vector3f(1.5f, 0.5f, 0.5f));
    // The split vertex took its parent's UV0.
    Vector2f uv;
    // The stride is 12 + 8 = 20 bytes, with UV0 after the position. Vertex 9 has to show (1, 1),
    // the UV0 of its parent, corner vertex 8.
    std::memcpy(&uv, d.vbo.GetCopy() + 9 * 20 + 12, 8);
    EXPECT_EQ(uv.x, 1.0f);
    EXPECT_EQ(uv.y, 1.0f);
}

TEST_F(ClothRendererTest, TheWorldMatrixIsTheIdentityAndTheLocalBoundsAreInTheTransformsSpaceWithoutScale)
{
    Drawn d = MakeDrawnCloth(Vector3f(2, 0, 0));
    Transform& transform = *d.renderer.GetGameObject()->GetTransform();
    // Scaling after the cloth was built must not move it: its vertices are already in world space,
    // which is also why the world matrix is the identity.
    transform.SetLocalScale(Vector3f(3, 3, 3));
    d.renderer.RefreshTransform();
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(d.renderer.GetWorldMatrix().m_Data[i], identity.m_Data[i]) << i;
    EXPECT_EQ(d.renderer.GetTransformType(), 0);
    // Built before the scale: the sheet spans x 2..3, z 0..1.
    const AABB world = d.renderer.GetWorldAABB();
    EXPECT_EQ(world.m_Center, Vector3f(2.5f, 0, 0.5f));
    // The local centre is 2.5 - 2 = 0.5 along x. Dividing by the scale of 3 as well would give
    // about 0.17.
    EXPECT_EQ(d.renderer.GetLocalAABB().m_Center, Vector3f(0.5f, 0, 0.5f));
    EXPECT_EQ(d.renderer.GetLocalAABB().m_Extent, Vector3f(0.5f, 0, 0.5f));
}

TEST_F(ClothRendererTest, ARendererNobodySeesHoldsOnePauseRequestWhenItIsAskedTo)
{
    struct Case
    {
        bool pauseWhenNotVisible;
        int countWhileInvisible;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}})
    {
        Drawn d = MakeDrawnCloth(Vector3f(0, 0, 0));
        d.renderer.SetPauseWhenNotVisible(c.pauseWhenNotVisible);
        d.renderer.BecameInvisible();
        // The second call must not add another request, because a single BecameVisible has to
        // bring the count back to zero.
        d.renderer.BecameInvisible();
        EXPECT_EQ(d.cloth.GetPauseCount(), c.countWhileInvisible) << c.pauseWhenNotVisible;
        EXPECT_EQ(d.cloth.IsPaused(), c.countWhileInvisible > 0) << c.pauseWhenNotVisible;
        d.renderer.BecameVisible();
        EXPECT_EQ(d.cloth.GetPauseCount(), 0) << c.pauseWhenNotVisible;
        EXPECT_FALSE(d.cloth.IsPaused()) << c.pauseWhenNotVisible;
    }
    // The flag decides the release, not the setting.
    Drawn d = MakeDrawnCloth(Vector3f(0, 0, 0));
    // Should the release look at the setting instead, a request taken here would stay held once
    // the setting is switched off, and the cloth would stay paused while in view.
    d.renderer.BecameInvisible();
    d.renderer.SetPauseWhenNotVisible(false);
    d.renderer.BecameVisible();
    EXPECT_EQ(d.cloth.GetPauseCount(), 0);
}
} // namespace
} // namespace PhysicsTests
