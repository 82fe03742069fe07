// The static sprite batcher and the sprite from a texture with real
// materials: two shaders of render queues 2000 and 3000 and the kit's
// run-time shader are registered by name; the batch's renderer is read back
// natively for its material slots.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Tests/SpriteKit/KitCase.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"

namespace
{
class KitBatches : public ::testing::Test
{
protected:
    CombiningGfxDevice device;
    RegisteredShader runtime{"Shader \"lumo/Sprite Runtime\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                             "} SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    RegisteredShader opaque{"Shader \"Tests/Queue 2000\" { SubShader { Tags { \"Queue\"=\"Geometry\" } Pass { Color (1, 1, 1, 1) } } }"};
    RegisteredShader blended{
        "Shader \"Tests/Queue 3000\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { Color (1, 1, 1, 1) } } }"};

    void SetUp() override
    {
        ASSERT_TRUE(runtime.Parsed());
        ASSERT_TRUE(opaque.Parsed());
        ASSERT_TRUE(blended.Parsed());
    }
    void TearDown() override { RunKitCase("Held", "Release"); }

    // The names of the materials in the renderer's slots, comma-separated.
    static std::string SlotNames(int rendererID)
    {
        Renderer* renderer = dynamic_cast<Renderer*>(FindObjectForInstanceID(rendererID));
        if (renderer == nullptr)
            return "no renderer";
        std::string names;
        for (int i = 0; i < renderer->GetMaterialCount(); ++i)
        {
            Object* material = FindObjectForInstanceID(renderer->GetMaterial(i).GetInstanceID());
            names += (i > 0 ? "," : "") + std::string(material != nullptr ? material->GetName() : "null");
        }
        return names;
    }
};

TEST_F(KitBatches, ConsecutiveEntriesOfOneMaterialShareASubmesh)
{
    std::string failure;
    const int renderer = RunKitCaseForInt("BatcherCases", "ConsecutiveMaterialsMakeSubmeshes", failure);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(SlotNames(renderer), "X,Y,X");
}

TEST_F(KitBatches, QueueTwoThousandDrawsFirst)
{
    std::string failure;
    const int renderer = RunKitCaseForInt("BatcherCases", "QueuesOrderTheEntries", failure);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(SlotNames(renderer), "Q2000,Q3000");
}

TEST_F(KitBatches, A2DBoxEntryIsAClosedFivePointOutline)
{
    std::string failure;
    const int id = RunKitCaseForInt("BatcherColliderCases", "BoxOutline", failure);
    ASSERT_EQ(failure, "");
    EdgeCollider2D* edge = dynamic_cast<EdgeCollider2D*>(FindObjectForInstanceID(id));
    ASSERT_NE(edge, nullptr);
    // The box (centre 0, half size (1, 0.5)) placed at (3, 0): lower left,
    // lower right, upper right, upper left, lower left again.
    const float expected[5][2] = {{2.f, -0.5f}, {4.f, -0.5f}, {4.f, 0.5f}, {2.f, 0.5f}, {2.f, -0.5f}};
    ASSERT_EQ(edge->GetPoints().size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(edge->GetPoints()[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(edge->GetPoints()[i].y, expected[i][1]) << i;
    }
}

TEST_F(KitBatches, ATextureShownAsASprite)
{
    EXPECT_EQ(RunKitCase("SpriteFromTextureCases", "ATextureShownAsASprite"), "");
}
} // namespace
