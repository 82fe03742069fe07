// Tile map builds with real materials: a shader is registered by name so the
// cases' materials exist, and the chunk renderer's material slots are read
// back natively.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/Object.h"
#include "Tests/SpriteKit/KitCase.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"

namespace
{
// The parameter is the name of a method of TileMapBuildCases. The TEST_F below shares the fixture
// without a parameter, so neither SetUp nor TearDown may call GetParam().
class KitTileMaps : public ::testing::TestWithParam<const char*>
{
protected:
    CombiningGfxDevice device;
    RegisteredShader blended{
        "Shader \"Tests/Queue 3000\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { Color (1, 1, 1, 1) } } }"};

    void SetUp() override { ASSERT_TRUE(blended.Parsed()); }
    // Runs even when a body stopped at a failed ASSERT, and before blended and the device are
    // destroyed, so Release is called while the shader still exists.
    void TearDown() override { RunKitCase("TileMapBuildCases", "Release"); }
};

TEST_P(KitTileMaps, Pass)
{
    EXPECT_EQ(RunKitCase("TileMapBuildCases", GetParam()), "");
}

// Each entry is both the method to call and, through the name generator below, the end of the
// test's name, as in TileMapBuild/KitTileMaps.Pass/SharedTrianglesGoInPairs. Entries must
// therefore be unique and hold only letters, digits and underscores.
const char* const kTileMapCases[] = {
    "ChunkObjectsFollowTheDrawOrderOneMillionthApart",
    "AnEmptyLayerGetsNoChunkObjects",
    "OneFlipReversesATilesTrianglesBothFlipsDoNot",
    "PrefabTilesAreLeftOutOfTheMesh",
    "CornerColoursTintOnlyPaintedBlocks",
    "OddIsometricRowsShiftAcrossChunkBorders",
    "AnUnknownSortOrderLogsAndUsesTheFirst",
    "PrefabInstancesAreNumberedAndReused",
    "AForcedBuildParksRecordedInstancesAndMovesThemBack",
    "PrefabPositionsAddTheirOwnAndShiftOnOddRows",
    "ABuildAfterAnotherChunksChangeSpawnsNoDuplicate",
    "SharedTrianglesGoInPairs",
    "VerticesWeldWithinAHundredth",
    "BoxTilesMakeOneHullWithoutInnerWalls",
    "TilesWithoutColliderDataLeaveNoMeshCollider",
    "NeighbouringSquaresChainIntoOneOutline",
    "SeparateIslandsHaveTheirOwnColliders",
};

INSTANTIATE_TEST_SUITE_P(TileMapBuild, KitTileMaps, ::testing::ValuesIn(kTileMapCases),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(KitTileMaps, AChunkThatUsesMaterialsZeroAndTwoOfThreeDrawsWithThoseTwoInOrder)
{
    std::string failure;
    const int rendererID = RunKitCaseForInt("TileMapBuildCases", "OneSubMeshPerMaterialInUse", failure);
    ASSERT_EQ(failure, "");
    Renderer* renderer = dynamic_cast<Renderer*>(FindObjectForInstanceID(rendererID));
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 2);
    std::string names;
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        // The slot holds a reference, resolved here by instance ID; one that finds no object is
        // written as null, so a lost second material would read a,null in the failure.
        Object* material = FindObjectForInstanceID(renderer->GetMaterial(i).GetInstanceID());
        names += (i > 0 ? "," : "") + std::string(material != nullptr ? material->GetName() : "null");
    }
    EXPECT_EQ(names, "a,c");
}
} // namespace
