// The kit's cases in C#, each run in the embedded runtime over the real
// engine objects: a case passes when it returns, and fails with the text of
// what it throws.
#include <gtest/gtest.h>

#include <string>

#include "Tests/SpriteKit/KitCase.h"

namespace
{
// One row of the table below: the two names that RunKitCase looks up at run time. They are plain
// text to the C++ compiler, so a renamed or misspelt C# method still builds here and shows up as a
// failing case with the text "no class ..." or "no method ...".
struct KitCase
{
    // A class in the namespace SpriteKitTests, given without the namespace, since the lookup adds
    // it. Both pointers refer to string literals, so the copies gtest makes of a row stay valid
    // for the whole run.
    const char* className;
    const char* methodName;
};

class KitCases : public ::testing::TestWithParam<KitCase>
{
};

// One body serves the whole table. The C# method does the checking and throws when a check fails;
// its exception text comes back as a string that is compared with "", so gtest prints the managed
// message as the actual value. A value returned by the method is dropped here; cases whose result
// has to be looked at natively, such as BatcherCases.QueuesOrderTheEntries, are called from tests
// of their own.
TEST_P(KitCases, Pass)
{
    EXPECT_EQ(RunKitCase(GetParam().className, GetParam().methodName), "");
}

// To add a case, write a public or private static C# method without arguments and add its row; a
// method without a row here or a call in another test is not run. The lookup asks for zero
// parameters, so a method that takes one is reported as missing. Each pair may stand here once,
// because the pair becomes the test's name and gtest refuses duplicates. Rows that share a class
// name need not be adjacent, but keeping them together keeps the test listing grouped.
const KitCase kCases[] = {
    { "CameraCases", "OverridesMatchByPixelSizeAspectOrAnything" },
    { "CameraCases", "OverrideScaleModes" },
    { "CameraCases", "OverrideOffsets" },
    { "CameraCases", "ZoomIsKeptAboveAHundredth" },
    { "CameraCases", "WorldSizeOfOnePixel" },
    { "CameraCases", "LowerLeftProjection" },
    { "CameraCases", "CentredProjection" },
    { "CameraCases", "HalfViewportWidthDoublesTheHorizontalScale" },
    { "CameraCases", "ZoomHalvesEveryBound" },
    { "CameraCases", "HalfTexelShiftOnlyOnItsPlatforms" },
    { "CameraCases", "SettingsSourcesResolveToTheEndOfTheChain" },
    { "CameraEngineCases", "CameraForLayerTakesTheFirstRegistered" },
    { "CameraEngineCases", "WithoutAnEngineCameraEveryAskIsAnError" },
    { "CameraEngineCases", "PerspectiveSettingsWriteTheFieldOfView" },
    { "CameraEngineCases", "OrthographicSettingsWriteTheProjection" },
    { "CameraEngineCases", "ClippedCameraViewportComesFromItsRegion" },
    { "AnchorCases", "AnchorPointsOfARectangle" },
    { "AnchorCases", "LegacyAnchorsTradeUpperAndLowerRows" },
    { "AnchorCases", "OrthographicKitCameraAnchorsInWorldUnits" },
    { "AnchorCases", "PerspectiveKitCameraAnchorsThroughThePixelRect" },
    { "SystemCases", "VariantRuleFallsBackToTheFirstGuid" },
    { "SystemCases", "TableLookupsTakeTheFirstRowAndSkipNullRows" },
    { "SystemCases", "SystemAssetIsMadeOnlyWhenAskedFor" },
    { "SizeRuleCases", "PixelSizesOfTheRules" },
    { "SizeRuleCases", "RulesFromAKitCamera" },
    { "AtlasTextCases", "EntriesOfAnAtlasText" },
    { "AtlasTextCases", "MalformedTextFailsWithFormatOrIndexErrors" },
    { "DefinitionCases", "NewDefinitionsAndTheirRecords" },
    { "DefinitionCases", "RuntimeDefinitionOfARegion" },
    { "CollectionCases", "LookupsByNameAndId" },
    { "CollectionCases", "LookupsInALargeCollection" },
    { "CollectionCases", "MaterialSetUpWithoutInstances" },
    { "CollectionCases", "ForgettingTheVariantSetsUpAgain" },
    { "CollectionCases", "VariantsThatDoNotLoadGiveNoCollection" },
    { "SpriteCases", "AFourVertexDefinitionBuildsOneQuad" },
    { "SpriteCases", "SelectingSprites" },
    { "SpriteCases", "SettingByNameAndCollection" },
    { "SpriteCases", "ColourAndPremultipliedAlpha" },
    { "SpriteCases", "ScaleAndFlips" },
    { "SpriteCases", "SortingOrderPushesTheBoundsBack" },
    { "SpriteCases", "MovingTheLeftEdge" },
    { "PixelScaleCases", "ScalesOfOrthographicAndPerspectiveCameras" },
    { "GeometryCases", "ColourFills" },
    { "GeometryCases", "AnchorOffsetsInPixels" },
    { "GeometryCases", "PlainQuadsIntoAMergedMesh" },
    { "ShapeGeometryCases", "ClippedQuads" },
    { "ShapeGeometryCases", "SlicedGrids" },
    { "ShapeGeometryCases", "TiledRectangles" },
    { "ShapeGeometryCases", "ColliderMeshWindings" },
    { "ShapeGeometryCases", "CornerNormalsSpreadBilinearly" },
    { "ClippedSpriteCases", "ClipCornersShapeTheQuad" },
    { "ClippedSpriteCases", "OnlyAKnownBoxIsSizedToTheVisiblePart" },
    { "ClippedSpriteCases", "OtherDefinitionsShowNothing" },
    { "SlicedSpriteCases", "DefaultsAndTheCentreCell" },
    { "SlicedSpriteCases", "SettersRefreshOnlyOnChange" },
    { "SlicedSpriteCases", "BordersOfZeroCollapseOntoAQuad" },
    { "SlicedSpriteCases", "LegacyObjectsConvertOnTheirFirstBuild" },
    { "SlicedSpriteCases", "MovingEdgesResizesInPixels" },
    { "TiledSpriteCases", "ANewTiledSpriteFillsFiftyPixels" },
    { "TiledSpriteCases", "SizeChangesRebuildAndResizeTheBox" },
    { "TiledSpriteCases", "ColoursBeforeABuildBuild" },
    { "TiledSpriteCases", "MovingEdgesKeepsATenthOfATexel" },
    { "AnimationCases", "ClipsAndTheirLibrary" },
    { "AnimationCases", "WrapModesOverFixedSteps" },
    { "AnimationCases", "EventsOfThePassedFrames" },
    { "AnimationCases", "PlayingPausingAndLookups" },
    { "AnimationCases", "LegacySpritesPlayThroughAnAnimator" },
    { "AnimationCases", "ForcedBoxOfAUserSuppliedCollider" },
    { "AttachPointCases", "ChildrenFollowThePointsOfTheShownSprite" },
    { "BatcherCases", "RecordsAndTheirDefaults" },
    { "BatcherCases", "PlacementThroughTheParentChain" },
    { "BatcherCases", "LoopsAreRefused" },
    { "BatcherCases", "NormalsTurnByTheEntrysOwnRotation" },
    { "BatcherCases", "UpgradesOfStoredVersions" },
    { "BatcherCases", "UnresolvedEntriesAreSkippedWithOneMessage" },
    { "BatcherCases", "TextEntriesLayOutTheirText" },
    { "BatcherColliderCases", "ABoxEntryGivesEightCornersOrAClosedOutline" },
    { "BatcherColliderCases", "ColliderChoicesAndCleanUp" },
    { "SourceRecordCases", "IslandsCopiesAndComparisons" },
    { "SourceRecordCases", "StoredVersionsUpgradeToFour" },
    { "ColliderCases", "NoColliderKindMakesNothing" },
    { "ColliderCases", "BoxesOfBothWorldsUnderAFlip" },
    { "ColliderCases", "MeshCollidersFollowTheHandedness" },
    { "ColliderCases", "PathCollidersAreKeptAndDisabled" },
    { "ColliderCases", "UserSuppliedParksThe3DBox" },
    { "ColliderCases", "SwappingTheBoxForThePhysicsWorld" },
    { "TextGeometryCases", "StyleCodesColourTheQuadsAfterThem" },
    { "TextGeometryCases", "GradientsKerningFlipsAndPackedFonts" },
    { "TextGeometryCases", "LimitsMissingCharactersAndUnusedQuads" },
    { "TextGeometryCases", "AnchorsPlaceEachLine" },
    { "TextMeshCases", "ChangesInAFrameAreRebuiltOnce" },
    { "TextMeshCases", "MoreCharactersMakeLargerBuffers" },
    { "TextMeshCases", "GradientIndexIsKeptWithinTheFontsGradients" },
    { "TextMeshCases", "APackedFontIgnoresColours" },
    { "TextMeshCases", "TextSetBeforeTheFontShowsOnceTheFontArrives" },
    { "TextMeshCases", "CodesOutsideTheRecordsDrawCharacterZero" },
    { "TextMeshCases", "DictionaryOrderIsTheMapsEnumerationOrder" },
    { "UpdateManagerCases", "DestroyedEntriesAreSkipped" },
    { "UpdateManagerCases", "CommitOfAnEmptyQueueDoesNothing" },
    { "UpdateManagerCases", "AManagerInTheSceneBecomesTheInstance" },
    { "TextQueryCases", "WordWrapTable" },
    { "TextQueryCases", "CountsAndSizes" },
    { "TextQueryCases", "PixelPerfectKeepsTheSigns" },
    { "TileMapCases", "NewLayersAreChunksOfEmptyTiles" },
    { "TileMapCases", "WritesAllocateTheirChunkAndKeepOrReplaceFlags" },
    { "TileMapCases", "BlankChunksAreReleasedByTheOptimisePasses" },
    { "TileMapCases", "TilesOutsideTheChunkGridAreRefused" },
    { "TileMapCases", "TilesOfTheLastChunksBeyondTheMapAreKept" },
    { "TileMapCases", "TileValuesAndTheirFlags" },
    { "TileMapCases", "FlagsMoveVerticesAboutTheTileCentre" },
    { "TileMapCases", "ANewColourGridHasNoBlocksAndIsWhite" },
    { "TileMapCases", "PaintingACornerWritesEveryBlockThatHoldsIt" },
    { "TileMapCases", "CornersOutsideTheGridPaintNothing" },
    { "TileMapCases", "ANewAssetHasTheDefaultLayer" },
    { "TileMapCases", "ANewMapBuildsItsDefaultLayerOnlyWithAssetAndCollection" },
    { "TileMapCases", "PositionsAndTilesConvertBothWays" },
    { "TileMapCases", "ReorderedLayerSettingsKeepEachLayersTiles" },
    { "TileMapCases", "CornerColoursBlendAcrossATile" },
    { "TileMapCases", "UtilitiesSkipWhatIsGoneOrUnchanged" },
};

// The rows are copied when gtest registers the tests, in table order. A case can be run alone by
// its full name, for example SpriteKit/KitCases.Pass/CameraCases_LowerLeftProjection.
INSTANTIATE_TEST_SUITE_P(SpriteKit, KitCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KitCase>& info) {
                             // Gtest takes letters, digits and underscores in a parameter name, so
                             // the two parts are joined with an underscore rather than a dot.
                             // Without this function the cases would be numbered, and adding a row
                             // in the middle would rename those after it.
                             return std::string(info.param.className) + "_" + info.param.methodName;
                         });
} // namespace
