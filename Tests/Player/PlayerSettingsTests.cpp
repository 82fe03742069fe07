/*
 * Pins down how player settings are converted, clamped, stored and looked up. Most tests create an
 * object through a handle, write its fields directly, and then call one method or read a second
 * object produced by a round trip. Loading converts the target resolution but leaves an
 * out-of-range rendering path alone, so CheckConsistency has to follow. The stored names and their
 * order are checked against the type tree, and fields applied from JSON may use old names once
 * InitializeClass has registered them. The last test uses the process-wide manager slot, which
 * must be empty before it starts and is empty again when it ends.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/Log.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"
#include "Tests/Player/PlayerTestSupport.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using PlayerTests::ObjectHandle;

// Only 1 and 2 are remapped, to 6 and 0; every other listed code, negative ones included, passes
// through. As 6 and 0 map to themselves, converting twice gives the same result as converting
// once.
TEST(PlayerSettings, TargetResolutionCodesOneAndTwoAreConverted)
{
    struct Case
    {
        int stored, read;
    };
    for (Case c : {Case{1, 6}, Case{2, 0}, Case{3, 3}, Case{0, 0}, Case{6, 6}, Case{-1, -1}})
        EXPECT_EQ(c.read, PlayerSettings::ConvertTargetResolution(c.stored)) << c.stored;
}

// The valid ranges are 0 to 2 for the rendering path and 0 to 1 for the colour space. Values
// outside move to the nearest end instead of going back to a default.
TEST(PlayerSettings, ConsistencyCheckClampsRenderingPathAndColorSpace)
{
    ObjectHandle<PlayerSettings> handle = PlayerTests::NewObject<PlayerSettings>();
    PlayerSettings& settings = *handle;
    settings.m_RenderingPath = 7;
    settings.m_ActiveColorSpace = -3;
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_RenderingPath);
    EXPECT_EQ(0, settings.m_ActiveColorSpace);

    // The second round swaps the directions, so both fields are tested past both of their ends.
    settings.m_RenderingPath = -1;
    settings.m_ActiveColorSpace = 5;
    settings.CheckConsistency();
    EXPECT_EQ(0, settings.m_RenderingPath);
    EXPECT_EQ(1, settings.m_ActiveColorSpace);
}

// Codes 0 to 3 mean portrait, upside down, landscape right and landscape left. The switches
// alternate between on and off, so mixing up two neighbouring codes gives a wrong answer.
TEST(PlayerSettings, OrientationsMapToTheirAutorotateSwitches)
{
    ObjectHandle<PlayerSettings> handle = PlayerTests::NewObject<PlayerSettings>();
    PlayerSettings& settings = *handle;
    settings.allowedAutorotateToPortrait = true;
    settings.allowedAutorotateToPortraitUpsideDown = false;
    settings.allowedAutorotateToLandscapeRight = true;
    settings.allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings.IsOrientationAllowed(0));
    EXPECT_FALSE(settings.IsOrientationAllowed(1));
    EXPECT_TRUE(settings.IsOrientationAllowed(2));
    EXPECT_FALSE(settings.IsOrientationAllowed(3));
}

TEST(PlayerSettings, OrientationOutOfRangeLogsAnErrorAndIsRefused)
{
    ObjectHandle<PlayerSettings> handle = PlayerTests::NewObject<PlayerSettings>();
    PlayerSettings& settings = *handle;
    // The nearest invalid code on each side of 0 to 3.
    for (int orientation : {4, -1})
    {
        // A new capture for each code, so the message of the first cannot satisfy the check for
        // the second.
        CapturedLog log;
        const bool allowed = settings.IsOrientationAllowed(orientation);
        EXPECT_FALSE(allowed);
        // Asks for at least one message, not an exact number.
        EXPECT_LE(1, log.Count("orientation out of range")) << orientation;
    }
}

// The conversion is part of the round trip itself: the copy holds the new code without any call to
// ConvertTargetResolution or CheckConsistency here.
TEST(PlayerSettings, StoredTargetResolutionIsReadAsThisPlayersCode)
{
    struct Case
    {
        int stored, read;
    };
    for (Case c : {Case{1, 6}, Case{2, 0}, Case{3, 3}})
    {
        ObjectHandle<PlayerSettings> settings = PlayerTests::NewObject<PlayerSettings>();
        settings->targetResolution = c.stored;
        ObjectHandle<PlayerSettings> copy = PlayerTests::RoundTrip(*settings);
        EXPECT_EQ(c.read, copy->targetResolution) << c.stored;
    }
}

// Reading does not clamp. The copy still holds 7 until CheckConsistency brings it down to 2, so
// code that loads settings must not index by this field before that call.
TEST(PlayerSettings, StoredRenderingPathIsClampedAfterLoading)
{
    ObjectHandle<PlayerSettings> settings = PlayerTests::NewObject<PlayerSettings>();
    settings->m_RenderingPath = 7;
    ObjectHandle<PlayerSettings> copy = PlayerTests::RoundTrip(*settings);
    EXPECT_EQ(7, copy->m_RenderingPath);
    copy->CheckConsistency();
    EXPECT_EQ(2, copy->m_RenderingPath);
}

// Sets each field on one object and reads it from another, so a field dropped from the transfer
// shows up as a default value in the copy.
TEST(PlayerSettings, StoredFieldsRoundTrip)
{
    ObjectHandle<PlayerSettings> settings = PlayerTests::NewObject<PlayerSettings>();
    settings->defaultScreenOrientation = 2;
    settings->targetGlesGraphics = -1;
    settings->accelerometerFrequency = 30;
    settings->companyName = "Company";
    settings->productName = "Soccer";
    settings->cursorHotspot = Vector2f(3.0f, 4.0f);
    settings->defaultScreenWidthWeb = 800;
    settings->defaultScreenHeightWeb = 500;
    settings->m_MobileRenderingPath = 0;
    settings->m_ActiveColorSpace = 1;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->use24BitDepthBuffer = false;
    settings->runInBackground = true;
    settings->overrideIPodMusic = true;
    settings->prepareIOSForRecording = true;
    settings->enableHWStatistics = true;
    settings->gpuSkinning = true;
    settings->xboxEnableFitness = true;
    settings->macFullscreenMode = 1;
    // All 32 bits set, so a transfer through a narrower type would change the value.
    settings->xboxSpeechDB = 0xFFFFFFFFu;
    settings->xboxEnableGuest = true;
    settings->videoMemoryForVertexBuffers = 12;
    // Only one ratio is switched off; the check of "others" below shows that the rest of the
    // nested settings is not disturbed.
    settings->m_SupportedAspectRatios.aspect16by10 = false;
    settings->iPhoneBundleIdentifier = "com.example.soccer";
    settings->metroEnableLowLatencyPresentationAPI = true;

    ObjectHandle<PlayerSettings> copy = PlayerTests::RoundTrip(*settings);
    EXPECT_EQ(2, copy->defaultScreenOrientation);
    EXPECT_EQ(-1, copy->targetGlesGraphics);
    EXPECT_EQ(30, copy->accelerometerFrequency);
    EXPECT_EQ("Company", copy->companyName);
    EXPECT_EQ("Soccer", copy->productName);
    EXPECT_EQ(Vector2f(3.0f, 4.0f), copy->cursorHotspot);
    EXPECT_EQ(800, copy->defaultScreenWidthWeb);
    EXPECT_EQ(500, copy->defaultScreenHeightWeb);
    EXPECT_EQ(0, copy->m_MobileRenderingPath);
    EXPECT_EQ(1, copy->m_ActiveColorSpace);
    EXPECT_FALSE(copy->allowedAutorotateToPortraitUpsideDown);
    // Not assigned above: the copy must keep its default of true although the upside-down switch
    // next to it was turned off.
    EXPECT_TRUE(copy->allowedAutorotateToLandscapeLeft);
    EXPECT_FALSE(copy->use24BitDepthBuffer);
    EXPECT_TRUE(copy->runInBackground);
    EXPECT_TRUE(copy->overrideIPodMusic);
    EXPECT_TRUE(copy->prepareIOSForRecording);
    EXPECT_TRUE(copy->enableHWStatistics);
    EXPECT_TRUE(copy->gpuSkinning);
    EXPECT_TRUE(copy->xboxEnableFitness);
    EXPECT_EQ(1, copy->macFullscreenMode);
    EXPECT_EQ(0xFFFFFFFFu, copy->xboxSpeechDB);
    EXPECT_TRUE(copy->xboxEnableGuest);
    EXPECT_EQ(12, copy->videoMemoryForVertexBuffers);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.aspect16by10);
    EXPECT_TRUE(copy->m_SupportedAspectRatios.others);
    EXPECT_EQ("com.example.soccer", copy->iPhoneBundleIdentifier);
    EXPECT_TRUE(copy->metroEnableLowLatencyPresentationAPI);
}

// The order matters as much as the names, so a field that is inserted or moved has to be changed
// here as well.
TEST(PlayerSettings, TypeTreeListsTheStoredFieldsInOrder)
{
    ObjectHandle<PlayerSettings> settings = PlayerTests::NewObject<PlayerSettings>();
    // Stored names can differ from the members: overrideIPodMusic is stored as "Override IPod
    // Music" and prepareIOSForRecording as "Prepare IOS For Recording". Renaming a member must
    // leave these strings alone.
    const std::vector<std::string> expected = {
        "AndroidProfiler", "defaultScreenOrientation", "targetDevice", "targetGlesGraphics", "targetResolution",
        "accelerometerFrequency", "companyName", "productName", "defaultCursor", "cursorHotspot",
        "defaultScreenWidth", "defaultScreenHeight", "defaultScreenWidthWeb", "defaultScreenHeightWeb",
        "m_RenderingPath", "m_MobileRenderingPath", "m_ActiveColorSpace", "m_MTRendering", "m_MobileMTRendering",
        "m_UseDX11", "m_Stereoscopic3D", "iosShowActivityIndicatorOnLoading",
        "androidShowActivityIndicatorOnLoading", "displayResolutionDialog", "allowedAutorotateToPortrait",
        "allowedAutorotateToPortraitUpsideDown", "allowedAutorotateToLandscapeRight",
        "allowedAutorotateToLandscapeLeft", "useOSAutorotation", "use32BitDisplayBuffer", "use24BitDepthBuffer",
        "defaultIsFullScreen", "defaultIsNativeResolution", "runInBackground", "captureSingleScreen",
        "Override IPod Music", "Prepare IOS For Recording", "enableHWStatistics", "usePlayerLog", "stripPhysics",
        "forceSingleInstance", "resizableWindow", "reserved", "gpuSkinning", "xboxPIXTextureCapture",
        "xboxEnableAvatar", "xboxEnableKinect", "xboxEnableKinectAutoTracking", "xboxEnableFitness",
        "macFullscreenMode", "xboxSpeechDB", "xboxEnableHeadOrientation", "xboxEnableGuest",
        "videoMemoryForVertexBuffers", "m_SupportedAspectRatios", "iPhoneBundleIdentifier",
        "metroEnableIndependentInputSource", "metroEnableLowLatencyPresentationAPI"};
    // Only the top level is listed, so the single ratios inside m_SupportedAspectRatios are looked
    // up by path further down.
    EXPECT_EQ(expected, PlayerTests::TopLevelFieldNames(*settings));

    TypeTree tree;
    GenerateTypeTree(*settings, tree, 0);
    EXPECT_EQ(3, tree.m_Version);
    const TypeTree* cursor = TypeTree::FindByPath(tree, "defaultCursor");
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ("PPtr<Texture2D>", std::string(cursor->m_TypeName.c_str()));
    // A dot separates parent and child in the path. The child's stored name is "16:10", while the
    // member is called aspect16by10.
    const TypeTree* ratio = TypeTree::FindByPath(tree, "m_SupportedAspectRatios.16:10");
    ASSERT_NE(nullptr, ratio);
    EXPECT_EQ("bool", std::string(ratio->m_TypeName.c_str()));
    // The children are released explicitly once the last lookup is done; cursor and ratio point
    // into this tree and are invalid afterwards.
    tree.DestroyChildren();
}

TEST(PlayerSettings, OldWebScreenFieldNamesAreReadAsTheirRenames)
{
    // The tables go with every persistent manager; the class registers its
    // renames again as engine start-up would.
    PlayerSettings::InitializeClass();
    ObjectHandle<PlayerSettings> settings = PlayerTests::NewObject<PlayerSettings>();
    // Refuses every reference. The JSON used here holds plain numbers only, so nothing needs
    // resolving.
    const ReferenceResolver noReferences = [](const std::string&, int&) { return false; };
    std::string error;
    ASSERT_TRUE(ApplyFields(*settings,
                            nlohmann::json::parse(R"({"defaultWebScreenWidth": 800, "defaultWebScreenHeight": 450})"),
                            noReferences, error))
        << error;
    // The old names put "Web" before "Screen"; their values must arrive in the fields that now end
    // in "Web", so 800 and 450 are read there.
    EXPECT_EQ(800, settings->defaultScreenWidthWeb);
    EXPECT_EQ(450, settings->defaultScreenHeightWeb);
    // Only the registered pairs are renames.
    EXPECT_FALSE(ApplyFields(*settings, nlohmann::json::parse(R"({"defaultWebScreenDepth": 1})"), noReferences, error));
    // The whole message is compared, so it must name both the class and the unknown field as it
    // was written in the JSON.
    EXPECT_EQ("PlayerSettings has no field 'defaultWebScreenDepth'", error);
}

// Without settings the result is -1, which cannot be confused with the valid values 0 and 1.
TEST(PlayerSettings, ActiveColorSpaceNeedsPlayerSettings)
{
    // A settings object left in the slot by another test would make the next check meaningless, so
    // the test stops here in that case.
    ASSERT_EQ(nullptr, GetPlayerSettingsPtr());
    EXPECT_EQ(-1, GetActiveColorSpace());
    ObjectHandle<PlayerSettings> settings = PlayerTests::NewObject<PlayerSettings>();
    // The slot gets a plain pointer while the handle remains the owner.
    SetManagerByIndex(kPlayerSettingsSlot, settings.get());
    EXPECT_EQ(0, GetActiveColorSpace());
    // Destroying the object must also empty its slot; otherwise later lookups would return a
    // pointer to freed memory.
    settings.reset();
    EXPECT_EQ(nullptr, GetPlayerSettingsPtr());
}
} // namespace
