/*
 * Holds the player's settings, fills them from serialized data and answers questions about
 * orientation and colour space. The constructor supplies starting values, and Transfer then moves
 * each field under its name, converting the target resolution on the way. CheckConsistency pulls
 * two of the fields back into range. Other code asks for the colour space through
 * GetActiveColorSpace, which combines the stored wish with what the graphics device can do. The
 * class initialisation registers the field renames that Transfer's names depend on.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Serialize/RenameTables.h"

#include <algorithm>

// Values an object has before any data is transferred into it. The rendering path 1 and colour
// space 0 already lie inside the ranges of CheckConsistency, and target resolution 0 passes
// through ConvertTargetResolution unchanged. The starting orientation 4 lies outside the 0 to 3
// that IsOrientationAllowed accepts, so it must not be handed to that method. Members not listed,
// such as companyName, start as their own declarations leave them.
PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), AndroidProfiler(false), defaultScreenOrientation(4), targetDevice(2), targetGlesGraphics(1),
      targetResolution(0), accelerometerFrequency(60), cursorHotspot(0.0f, 0.0f),
      defaultScreenWidth(1024), defaultScreenHeight(768), defaultScreenWidthWeb(960), defaultScreenHeightWeb(600),
      m_RenderingPath(1), m_MobileRenderingPath(1), m_ActiveColorSpace(0), m_MTRendering(true),
      m_MobileMTRendering(false), m_UseDX11(true), m_Stereoscopic3D(false), iosShowActivityIndicatorOnLoading(-1),
      androidShowActivityIndicatorOnLoading(-1), displayResolutionDialog(1), allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true), allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true), useOSAutorotation(true), use32BitDisplayBuffer(true),
      use24BitDepthBuffer(true), defaultIsFullScreen(true), defaultIsNativeResolution(true), runInBackground(false),
      captureSingleScreen(false), overrideIPodMusic(false), prepareIOSForRecording(false), enableHWStatistics(false),
      usePlayerLog(true), stripPhysics(false), forceSingleInstance(false), resizableWindow(false), reserved(false),
      gpuSkinning(false), xboxPIXTextureCapture(false), xboxEnableAvatar(false), xboxEnableKinect(false),
      xboxEnableKinectAutoTracking(false), xboxEnableFitness(false), macFullscreenMode(2), xboxSpeechDB(0),
      xboxEnableHeadOrientation(false), xboxEnableGuest(false), videoMemoryForVertexBuffers(0),
      iPhoneBundleIdentifier("com.Company.ProductName"), metroEnableIndependentInputSource(false),
      metroEnableLowLatencyPresentationAPI(false)
{
}

PlayerSettings::~PlayerSettings() = default;

// Handed to the class registration at the end of the file. The second name of each pair is the one
// Transfer uses, so data that still carries the first name finds its field. Renaming either field
// in Transfer means changing it here as well.
void PlayerSettings::InitializeClass()
{
    RegisterFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

// Clamps instead of resetting to a default: a rendering path of 5 becomes 2 and one of -1 becomes
// 0, while a colour space of 7 becomes 1.
void PlayerSettings::CheckConsistency()
{
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

// Accepts 0 to 3, one flag for each direction. Anything else, 4 for example, logs an error and
// counts as not allowed.
bool PlayerSettings::IsOrientationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

// Gives 1 only when the stored value is exactly 1 and the device has the capability. A stored 1 on
// a device without it gives 0, and m_ActiveColorSpace keeps its 1, so the wish is not lost.
int PlayerSettings::GetDesiredColorSpace() const
{
    // Linear only where the device reads and writes sRGB surfaces.
    return m_ActiveColorSpace == 1 && GetGpuCaps().hasSRGBReadWrite ? 1 : 0;
}

// Maps 2 to 0 and 1 to 6, and leaves other values alone. Neither result is itself converted, so a
// second pass changes nothing: 1 becomes 6 and stays 6.
int PlayerSettings::ConvertTargetResolution(int stored)
{
    if (stored == 2)
        return 0;
    if (stored == 1)
        return 6;
    return stored;
}

int GetActiveColorSpace()
{
    // Callers have to allow for three answers: -1 while there are no settings, otherwise 0 or 1 as
    // the device permits.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr ? -1 : settings->GetDesiredColorSpace();
}

// One template serves every kind of transfer, so reading and writing share one list of fields. The
// order of the calls, the name strings and the Align calls together describe the stored layout;
// moving, renaming or dropping one changes what existing data means. A new field needs its place
// here as well as a starting value in the constructor.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);

    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // A lone flag is followed by wider fields, so the stream is aligned before they begin. The
    // later Align calls do the same after their runs of flags.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    transfer.Transfer(targetResolution, "targetResolution");
    // Every transfer kind converts, so what any of them sees is this player's code.
    targetResolution = ConvertTargetResolution(targetResolution);
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();

    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();

    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();

    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // This name and the next contain spaces and differ from the members they fill. The strings are
    // what the data is matched by, so they have to stay as they are even if the members are
    // renamed.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(stripPhysics, "stripPhysics");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(reserved, "reserved");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Align();

    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();

    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Align();
}

// Registers the class together with its initialisation callback, through which the field renames
// are set up.
IMPLEMENT_OBJECT_CLASS(PlayerSettings, &PlayerSettings::InitializeClass)
