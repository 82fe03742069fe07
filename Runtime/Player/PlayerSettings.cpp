#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/Log.h"

#include <algorithm>

PlayerSettings::PlayerSettings()
    : AndroidProfiler(false), defaultScreenOrientation(4), targetDevice(2), targetGlesGraphics(1),
      targetResolution(0), accelerometerFrequency(60), defaultCursor(0), cursorHotspot(0.0f, 0.0f),
      defaultScreenWidth(1024), defaultScreenHeight(768), defaultScreenWidthWeb(960), defaultScreenHeightWeb(600),
      m_RenderingPath(1), m_MobileRenderingPath(1), m_ActiveColorSpace(0), m_MTRendering(true),
      m_MobileMTRendering(false), m_UseDX11(true), m_Stereoscopic3D(false), iosShowActivityIndicatorOnLoading(-1),
      androidShowActivityIndicatorOnLoading(-1), displayResolutionDialog(1), allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true), allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true), useOSAutorotation(true), use32BitDisplayBuffer(true),
      use24BitDepthBuffer(true), defaultIsFullScreen(true), defaultIsNativeResolution(true), runInBackground(false),
      captureSingleScreen(false), overrideIPodMusic(false), prepareIOSForRecording(false), enableHWStatistics(true),
      usePlayerLog(true), stripPhysics(false), forceSingleInstance(false), resizableWindow(false), reserved(false),
      gpuSkinning(false), xboxPIXTextureCapture(false), xboxEnableAvatar(false), xboxEnableKinect(false),
      xboxEnableKinectAutoTracking(false), xboxEnableFitness(false), macFullscreenMode(2), xboxSpeechDB(0),
      xboxEnableHeadOrientation(false), xboxEnableGuest(false), videoMemoryForVertexBuffers(0),
      iPhoneBundleIdentifier("com.Company.ProductName"), metroEnableIndependentInputSource(false),
      metroEnableLowLatencyPresentationAPI(false)
{
}

void PlayerSettings::CheckConsistency()
{
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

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

int PlayerSettings::GetDesiredColorSpace() const
{
    // The graphics device's capability flag that honours the stored colour
    // space cannot be asked here yet; until it can, the flag counts as clear
    // and the player renders in gamma space.
    return 0;
}

int PlayerSettings::ConvertTargetResolution(int stored)
{
    if (stored == 2)
        return 0;
    if (stored == 1)
        return 6;
    return stored;
}
