/*
 * Renders two overlapping half-transparent sprites on a headless GL device, once through the batch
 * routine and once renderer by renderer, and requires the same picture from both. MakeSpriteQuad
 * sets up each sprite and its renderer, DrawFrame returns the pixels of a frame, and m_Batches is
 * read after each frame to show which path was taken. The pixels are also compared with blend
 * results worked out by hand, so two equally wrong frames would not pass. The test runs once for
 * each of two GL versions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/RendererOnMesa.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace CameraTests
{
namespace
{
const int kSize = kRendererOnMesaSize;

class SpriteRendererOnMesa : public RendererOnMesa
{
protected:
    Material& MakeBlendedSpriteMaterial() { return MakeContentMaterial("Sprite-BlendVertexColor.shader"); }

    // A sprite renderer drawing a unit quad at the position in the colour.
    void MakeSpriteQuad(const Vector3f& position, const ColorRGBAf& colour, Material& material)
    {
        // The fixture keeps the sprite alive, since the renderer refers to it when the frames are
        // drawn later.
        m_Sprites.push_back(std::make_unique<Sprite>());
        Sprite& sprite = *m_Sprites.back();
        sprite.rect = Rectf(0, 0, 100, 100);
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // Centred on the origin, so the position given is the middle of the quad; adding 0.5 turns
        // a corner into its texture coordinate.
        for (int v = 0; v < 4; ++v)
            sprite.renderData.vertices.push_back(
                SpriteVertex{Vector3f(corners[v][0], corners[v][1], 0), {corners[v][0] + 0.5f, corners[v][1] + 0.5f}});
        // Two triangles with the same winding that share the diagonal from corner 0 to corner 2.
        for (uint16_t index : {0, 2, 1, 0, 3, 2})
            sprite.renderData.indices.push_back(index);
        Ardyn::GameObject* gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        SpriteRenderer& renderer =
            *static_cast<SpriteRenderer*>(gameObject->GetComponentOfExactClass(ClassID::SpriteRenderer));
        renderer.SetSprite(&sprite);
        renderer.SetColor(colour);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(0, MaterialReference(material.GetInstanceID()));
        // Comes after the transform, sprite, colour and material are set, so that the pending
        // update sees all of them.
        Renderer::UpdateAllPendingRenderers();
    }

    std::vector<std::unique_ptr<Sprite>> m_Sprites;
};

TEST_P(SpriteRendererOnMesa, TwoSpritesInOneBatchLookAsWhenDrawnOneByOne)
{
    HeadlessGL& gl = Open<HeadlessGL>(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    BuiltinTexturesOnThisDevice textures;
    MakeWhiteCamera();
    Material& material = MakeBlendedSpriteMaterial();
    // Overlapping, so the blend order shows too.
    MakeSpriteQuad(Vector3f(-0.25f, 0, 1), ColorRGBAf(1, 0, 0, 0.5f), material);
    MakeSpriteQuad(Vector3f(0.25f, 0.1f, 0), ColorRGBAf(0, 0, 1, 0.5f), material);

    const std::vector<uint8_t> batched = DrawFrame();
    // Copied now because the second frame is counted in the same member.
    const int batches = m_Batches;
    // Without the batch routine each renderer draws itself.
    SetRendererBatchRoutine(kRendererSprite, nullptr);
    const std::vector<uint8_t> alone = DrawFrame();
    const int aloneBatches = m_Batches;
    // Put back before the first check that can end the test, since the routine table outlives this
    // test and a failed ASSERT would otherwise leave sprites unbatched.
    SetRendererBatchRoutine(kRendererSprite, RenderSpritesBatched);
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    EXPECT_EQ(1, batches);
    EXPECT_EQ(2, aloneBatches);

    ASSERT_EQ(batched.size(), alone.size());
    int differing = 0;
    // Skips each fourth byte, the alpha, and allows a difference of 1 for rounding.
    for (size_t i = 0; i < batched.size(); ++i)
        if (i % 4 != 3 && std::abs(int(batched[i]) - int(alone[i])) > 1)
            ++differing;
    EXPECT_EQ(0, differing);
    // Blue over red over white where they overlap, red alone left of it.
    const std::vector<int> overlap = At(batched, 0, 0.05f);
    EXPECT_NEAR(127, overlap[0], 2);
    EXPECT_NEAR(63, overlap[1], 2);
    EXPECT_NEAR(191, overlap[2], 2);
    // Left of -0.25, where the blue quad begins, so red is blended with white alone.
    const std::vector<int> red = At(batched, -0.6f, -0.3f);
    EXPECT_NEAR(255, red[0], 2);
    EXPECT_NEAR(127, red[1], 2);
    EXPECT_NEAR(127, red[2], 2);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(batched, 0.9f, 0.9f));
}

INSTANTIATE_TEST_SUITE_P(BothDevices, SpriteRendererOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // Gives the two runs readable names in place of their index.
                             return info.param == 2 ? "GLES20" : "GLES30";
                         });
} // namespace
} // namespace CameraTests
