#pragma once

// While the engine starts, the window shows the application's launch image
// (and, when the bundle asks for one, an activity indicator), so it looks
// the same as the system's launch screen until the first frame is drawn.
// The same unit holds the orientation conversions and view transforms.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Shell/BundleInfo.h"

class ShellView;
class ShellWindow;

// From "UISupportedInterfaceOrientations" of the bundle's settings.
struct SupportedOrientationFlags
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
    // The list has more than one entry.
    bool autorotate = false;
};
SupportedOrientationFlags ReadSupportedOrientationFlags(const ShellValue& bundleInfo);
// Portrait 2, upside down 4, landscape right 8, landscape left 16.
unsigned SupportedInterfaceOrientationsMask(const SupportedOrientationFlags& flags);
// The flag of orientation 1..4; false for any other value.
bool SplashShouldAutorotate(const SupportedOrientationFlags& flags, int orientation);

// What the launch image's name depends on.
struct LaunchImageDevice
{
    bool os70 = false;
    bool iPad = false;
    float screenHeightPoints = 0.0f;
    float scale = 1.0f;
};
// "LaunchImage" and its four parts (system, device kind or orientation,
// scale, tablet), without the "png" type.
std::string LaunchImageName(const LaunchImageDevice& device, const SupportedOrientationFlags& flags,
                            int orientation);

// Orientations 1..4 map to the same number, anything else to 1; the mask is
// 1, 2, 4, 8 for 1..4 and 1 otherwise.
int ConvertToInterfaceOrientation(int orientation);
int ConvertToScreenOrientation(int interfaceOrientation, unsigned* mask = nullptr);

struct AffineTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
};
AffineTransform TransformForOrientation(int orientation);
AffineTransform TransformBetweenOrientations(int from, int to);
// The view's transform and bounds after orienting it to o from the
// controller's orientation (os80: relative to it, else absolute).
struct OrientedView
{
    AffineTransform transform;
    float boundsWidth = 0.0f;
    float boundsHeight = 0.0f;
};
OrientedView OrientViewForOrientation(int controllerOrientation, const OrientedView& view, int orientation,
                                      bool os80);

// The splash view: the launch image of the current orientation, drawn into
// its window when that is a real one.
class SplashScreen
{
public:
    static SplashScreen* Instance();

    void updateOrientation(int orientation);
    void unloadImage();
    int splashImageOrient = 0;
    // The file the last updateOrientation looked for, and whether it was
    // read.
    const std::string& GetImagePath() const { return m_ImagePath; }
    bool HasImage() const { return !m_Pixels.empty(); }
    int GetImageWidth() const { return m_Width; }
    int GetImageHeight() const { return m_Height; }
    OrientedView view;

private:
    friend void ShowSplashScreen(ShellWindow* window);
    friend void HideSplashScreen();
    explicit SplashScreen(ShellWindow* window) : m_Window(window) {}
    void Draw();

    ShellWindow* m_Window;
    std::string m_ImagePath;
    std::vector<uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};

void ShowSplashScreen(ShellWindow* window);
void HideSplashScreen();
// The interface orientation of the launch screen's controller, which stands
// in the window's shape as the content orientation has it.
int SplashScreenControllerOrientation();
// Nothing when an indicator exists or the style is negative.
void ShowActivityIndicator(SplashScreen* parent, int style);
void HideActivityIndicator();

// The spinning indicator centred in the splash view (it draws nothing
// here).
class ActivityIndicator
{
public:
    static ActivityIndicator* Instance();
    int style = 0;
    bool animating = false;
    SplashScreen* parent = nullptr;
    // Half the parent's bounds.
    float center[2] = {0.0f, 0.0f};
    void layoutSubviews();
};
