#pragma once

// The settings the project chose for its player: orientation and display
// buffers, graphics API level, accelerometer rate, audio-session options, the
// hardware report switch and the bundle identifier, besides many settings of
// other platforms that are stored but never consulted. Loaded from
// "mainData"; the player only ever changes runInBackground.

#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

#include <cstdint>
#include <string>

struct AspectRatios
{
    bool aspect4by3 = true;   // "4:3"
    bool aspect5by4 = true;   // "5:4"
    bool aspect16by10 = true; // "16:10"
    bool aspect16by9 = true;  // "16:9"
    bool others = true;       // "Others"

    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(aspect4by3, "4:3");
        transfer.Transfer(aspect5by4, "5:4");
        transfer.Transfer(aspect16by10, "16:10");
        transfer.Transfer(aspect16by9, "16:9");
        transfer.Transfer(others, "Others");
        transfer.Align();
    }
};

// The default cursor is a Texture2D, a class of the texture code that this
// layer does not know; the reference is held as its plain word until then.
struct CursorTextureReference
{
    uintptr_t word = 0;

    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(word);
    }
};

class PlayerSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager)

public:
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);

    // Registers the names older data files use for two fields.
    static void InitializeClass();

    // Keeps m_RenderingPath within 0..2 and m_ActiveColorSpace within 0..1.
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape
    // left; any other value logs an error and answers false.
    bool IsOrientationAllowed(int orientation) const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // The stored colour space when the graphics device honours it, else 0.
    int GetDesiredColorSpace() const;

    // The stored targetResolution codes 1 and 2 mean 6 and 0 to this player.
    static int ConvertTargetResolution(int stored);

    // Stored fields, in stored order.
    bool AndroidProfiler;
    int defaultScreenOrientation; // 4 = automatic rotation
    int targetDevice;
    int targetGlesGraphics;
    int targetResolution;
    int accelerometerFrequency;
    EngineString companyName;
    EngineString productName;
    CursorTextureReference defaultCursor;
    Vector2f cursorHotspot;
    int defaultScreenWidth;
    int defaultScreenHeight;
    int defaultScreenWidthWeb;
    int defaultScreenHeightWeb;
    int m_RenderingPath;
    int m_MobileRenderingPath;
    int m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_MobileMTRendering;
    bool m_UseDX11;
    bool m_Stereoscopic3D;
    int iosShowActivityIndicatorOnLoading;
    int androidShowActivityIndicatorOnLoading;
    int displayResolutionDialog;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool use24BitDepthBuffer;
    bool defaultIsFullScreen;
    bool defaultIsNativeResolution;
    bool runInBackground;
    bool captureSingleScreen;
    bool overrideIPodMusic;      // "Override IPod Music"
    bool prepareIOSForRecording; // "Prepare IOS For Recording"
    bool enableHWStatistics;
    bool usePlayerLog;
    bool stripPhysics;
    bool forceSingleInstance;
    bool resizableWindow;
    bool reserved;
    bool gpuSkinning;
    bool xboxPIXTextureCapture;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableFitness;
    int macFullscreenMode;
    uint32_t xboxSpeechDB;
    bool xboxEnableHeadOrientation;
    bool xboxEnableGuest;
    int videoMemoryForVertexBuffers;
    AspectRatios m_SupportedAspectRatios;
    EngineString iPhoneBundleIdentifier;
    bool metroEnableIndependentInputSource;
    bool metroEnableLowLatencyPresentationAPI;

    // Run-time only: empty in this player.
    EngineString absoluteURL;
    EngineString srcValue;

protected:
    ~PlayerSettings() override;
};

inline PlayerSettings& GetPlayerSettings()
{
    return static_cast<PlayerSettings&>(GetManagerByIndex(kPlayerSettingsSlot));
}
inline PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerPtrByIndex(kPlayerSettingsSlot));
}

// -1 without player settings, else their desired colour space (1 linear).
int GetActiveColorSpace();
