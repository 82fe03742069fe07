#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Graphics/MeshTestSupport.h"

namespace
{
const int kSize = 16;

// Draws a mesh built through the editing calls from its shared buffer on
// each real device: a quad submesh over the left half of the target and a
// strip submesh over the right half of the lower right quarter, both in the
// white the mesh adds for a pass that reads colours.
class MeshDraw : public testing::TestWithParam<int>
{
};

TEST_P(MeshDraw, QuadAndStripSubMeshesCoverExactlyTheirTriangles)
{
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    SetUnlitFullScreenDraw(device, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kGfxClearAll, black, 1.0f, 0);

    Mesh* mesh = MeshTests::CreateMesh();
    const Vector3f positions[8] = {{-1, -1, 0},  {0, -1, 0}, {0, 1, 0},   {-1, 1, 0},
                                   {0.5f, -1, 0}, {1, -1, 0}, {0.5f, 0, 0}, {1, 0, 0}};
    mesh->SetVertices(positions, 8);
    mesh->SetSubMeshCount(2);
    const uint32_t quad[4] = {0, 1, 2, 3};
    const uint32_t strip[4] = {4, 5, 6, 7};
    ASSERT_TRUE(mesh->SetIndices(quad, 4, 0, kPrimitiveQuads));
    ASSERT_TRUE(mesh->SetIndices(strip, 4, 1, kPrimitiveTriangleStripDeprecated));

    // The pass reads colours the mesh does not have: the mesh adds white
    // ones for it.
    const ChannelBindings channels = PositionAndColorChannels();
    for (int s = 0; s < mesh->GetSubMeshCount(); ++s)
    {
        VBO* vbo = mesh->GetSharedVBO(channels.GetSourceMap());
        ASSERT_NE(vbo, nullptr);
        const SubMesh& sub = mesh->GetSubMesh(s);
        vbo->DrawVBO(channels, sub.firstByte, sub.indexCount, sub.topology, sub.firstVertex, sub.vertexCount);
    }
    const std::vector<uint8_t> pixels = ReadScreen(device, kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool covered = x < kSize / 2 || (x >= kSize * 3 / 4 && y < kSize / 2);
            const uint8_t* p = &pixels[4 * (y * kSize + x)];
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(p[c], covered ? 255 : 0) << "pixel " << x << ", " << y << " channel " << c;
        }
    EXPECT_EQ(mesh->GetAvailableChannels(), (1u << kShaderChannelVertex) | (1u << kShaderChannelColor));
    DeleteObject(mesh);
}

INSTANTIATE_TEST_SUITE_P(Devices, MeshDraw, testing::Values(2, 3), [](const testing::TestParamInfo<int>& info) {
    return info.param == 2 ? "GLES20" : "GLES30";
});
} // namespace
