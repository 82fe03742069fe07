/*
 * Loads the launch image that fits the device and orientation, blits it once into the window, and
 * keeps the state of the splash view and its activity indicator. ShowSplashScreen drives the
 * sequence: it reads the supported orientations into a shared global, records the window's bounds,
 * loads the image, orients the view and then draws. The splash and the indicator are single heap
 * objects held in file-level pointers, made by the Show functions and deleted by the Hide
 * functions. Orientations are numbers 1 to 4 throughout, with 3 and 4 the landscape ones.
 */
#include "Classes/UI/SplashScreen.h"

#include <cmath>
#include <cstdio>

#include "Classes/ProgramEntry.h"
#include "Classes/UI/ContentOrientation.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/Shell/ShellWindow.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Image/PngDecoder.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

namespace
{
SplashScreen* gSplash = nullptr;
ActivityIndicator* gIndicator = nullptr;
// Filled by ShowSplashScreen before it calls updateOrientation, which builds the image name from
// it.
SupportedOrientationFlags gSupportedOrientations;

const float kPi = 3.1415927f;

// A point maps as x' = a*x + c*y and y' = b*x + d*y, so a quarter turn of +pi/2 takes (1, 0) to
// (0, 1).
AffineTransform Rotation(float angle)
{
    AffineTransform t;
    t.a = std::cos(angle);
    t.b = std::sin(angle);
    t.c = -std::sin(angle);
    t.d = std::cos(angle);
    return t;
}

AffineTransform Invert(const AffineTransform& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    // A transform with no inverse is handed back unchanged instead of dividing by zero. Plain
    // rotations have a determinant of 1 and do not get here.
    if (determinant == 0.0f)
        return t;
    AffineTransform inverse;
    inverse.a = t.d / determinant;
    inverse.b = -t.b / determinant;
    inverse.c = -t.c / determinant;
    inverse.d = t.a / determinant;
    inverse.tx = (t.c * t.ty - t.d * t.tx) / determinant;
    inverse.ty = (t.b * t.tx - t.a * t.ty) / determinant;
    return inverse;
}

// first, then second.
AffineTransform Concat(const AffineTransform& first, const AffineTransform& second)
{
    AffineTransform r;
    r.a = first.a * second.a + first.b * second.c;
    r.b = first.a * second.b + first.b * second.d;
    r.c = first.c * second.a + first.d * second.c;
    r.d = first.c * second.b + first.d * second.d;
    // The first translation goes through the second's linear part before the second's own
    // translation is added, so swapping the arguments gives a different result.
    r.tx = first.tx * second.a + first.ty * second.c + second.tx;
    r.ty = first.tx * second.b + first.ty * second.d + second.ty;
    return r;
}

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}
} // namespace

SupportedOrientationFlags ReadSupportedOrientationFlags(const ShellValue& bundleInfo)
{
    SupportedOrientationFlags flags;
    // A missing key or a value that is not an array leaves all the flags false, and the mask made
    // from them is then 0.
    const ShellValue* list = bundleInfo.Find("UISupportedInterfaceOrientations");
    if (list == nullptr || list->GetKind() != ShellValue::kArray)
        return flags;
    for (const ShellValue& entry : list->AsArray())
    {
        const std::string& name = entry.AsText();
        if (name == "UIInterfaceOrientationPortrait")
            flags.portrait = true;
        else if (name == "UIInterfaceOrientationPortraitUpsideDown")
            flags.portraitUpsideDown = true;
        else if (name == "UIInterfaceOrientationLandscapeRight")
            flags.landscapeRight = true;
        else if (name == "UIInterfaceOrientationLandscapeLeft")
            flags.landscapeLeft = true;
    }
    // This counts the raw entries, so a repeated or unrecognised name counts too, although it sets
    // no further flag.
    flags.autorotate = list->AsArray().size() > 1;
    return flags;
}

unsigned SupportedInterfaceOrientationsMask(const SupportedOrientationFlags& flags)
{
    // Each bit is 1 shifted left by the orientation number: portrait (1) with landscape left (4)
    // gives 2 | 16 = 18. ConvertToScreenOrientation shifts by one less, so the two masks must not
    // be mixed.
    return (flags.portrait ? 2u : 0u) | (flags.portraitUpsideDown ? 4u : 0u) |
           (flags.landscapeRight ? 8u : 0u) | (flags.landscapeLeft ? 16u : 0u);
}

bool SplashShouldAutorotate(const SupportedOrientationFlags& flags, int orientation)
{
    switch (orientation)
    {
    case 1:
        return flags.portrait;
    case 2:
        return flags.portraitUpsideDown;
    case 3:
        return flags.landscapeRight;
    case 4:
        return flags.landscapeLeft;
    default:
        return false;
    }
}

std::string LaunchImageName(const LaunchImageDevice& device, const SupportedOrientationFlags& flags,
                            int orientation)
{
    // The parts must be appended in this order to match the file name. A phone with os70, 568
    // points high at scale 2 gives "LaunchImage-700-568h@2x"; a tablet with os70 at scale 2 in
    // supported portrait gives "LaunchImage-700-Portrait@2x~ipad".
    std::string name = "LaunchImage";
    if (device.os70)
        name += "-700";
    if (device.iPad)
    {
        const bool portraitSupported = flags.portrait || flags.portraitUpsideDown;
        const bool landscapeSupported = flags.landscapeLeft || flags.landscapeRight;
        // The && binds before the ?:, so portrait is chosen when it is supported and either the
        // orientation is not landscape or landscape is unsupported. Orientation 3 with only
        // portrait flags gives "-Portrait"; with no flags at all the result is "-Landscape".
        name += portraitSupported && (!IsLandscape(orientation) || !landscapeSupported) ? "-Portrait"
                                                                                        : "-Landscape";
    }
    else if (device.screenHeightPoints == 568.0f)
        name += "-568h";
    if (device.scale > 1.0f)
        name += "@2x";
    if (device.iPad)
        name += "~ipad";
    return name;
}

int ConvertToInterfaceOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? orientation : 1;
}

int ConvertToScreenOrientation(int interfaceOrientation, unsigned* mask)
{
    const int orientation = interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
    // The bit is counted from zero: orientation 3 gives 1 << 2 = 4.
    if (mask != nullptr)
        *mask = 1u << (orientation - 1);
    return orientation;
}

AffineTransform TransformForOrientation(int orientation)
{
    switch (orientation)
    {
    case 2:
        return Rotation(kPi);
    case 3:
        return Rotation(kPi / 2.0f);
    case 4:
        return Rotation(-kPi / 2.0f);
    // Portrait and any number outside 1 to 4 get the identity.
    default:
        return AffineTransform();
    }
}

AffineTransform TransformBetweenOrientations(int from, int to)
{
    // Undoes the turn of from, then applies that of to: from 3 to 4 is -pi/2 followed by another
    // -pi/2, a half turn.
    return Concat(Invert(TransformForOrientation(from)), TransformForOrientation(to));
}

OrientedView OrientViewForOrientation(int controllerOrientation, const OrientedView& view, int orientation,
                                      bool os80)
{
    const int c = controllerOrientation >= 1 && controllerOrientation <= 4 ? controllerOrientation : 1;
    const AffineTransform t =
        os80 ? TransformBetweenOrientations(c, orientation) : TransformForOrientation(orientation);
    // The change from the view's present transform to the new one. Only this difference may resize
    // the bounds; using t itself would swap the sides again for a view that is already turned.
    const AffineTransform d = Concat(Invert(view.transform), t);
    OrientedView result;
    result.transform = t;
    // A half turn gives negative sizes; the bounds keep their extent.
    result.boundsWidth = std::fabs(view.boundsWidth * d.a + view.boundsHeight * d.c);
    // For quarter turns one product in each sum is nearly zero, so the other is the new side.
    // Bounds of 320 x 568 turned by pi/2 give |568 * -1| = 568 wide and |320 * 1| = 320 high.
    result.boundsHeight = std::fabs(view.boundsWidth * d.b + view.boundsHeight * d.d);
    return result;
}

SplashScreen* SplashScreen::Instance()
{
    return gSplash;
}

void SplashScreen::unloadImage()
{
    // Empty pixels are what HasImage and Draw take as "no image", so the sizes are reset along
    // with them.
    m_Pixels.clear();
    m_Width = m_Height = 0;
}

void SplashScreen::updateOrientation(int orientation)
{
    // The old image goes first, so a file that is missing or cannot be decoded leaves no image
    // rather than the previous orientation's.
    unloadImage();
    LaunchImageDevice device;
    device.os70 = GetOSVersionFlags().os70OrNewer;
    device.iPad = false; // the device model is no tablet
    // Without a window the height 0 and scale 1 add neither "-568h" nor "@2x" to the name.
    device.screenHeightPoints = m_Window != nullptr ? m_Window->GetRootView().GetBoundsHeight() : 0.0f;
    device.scale = m_Window != nullptr ? m_Window->GetRootView().GetContentScale() : 1.0f;
    m_ImagePath = JoinPath(GetApplicationBundlePath(),
                           LaunchImageName(device, gSupportedOrientations, orientation) + ".png");
    // Opened only to see whether the file is there; the decoder is called just for a file that can
    // be opened.
    std::FILE* file = std::fopen(m_ImagePath.c_str(), "rb");
    if (file != nullptr)
    {
        std::fclose(file);
        // Rows bottom-up, as GL wants them.
        PngPixels image;
        if (ReadPNGFile(m_ImagePath, "Launch screen", true, image))
        {
            m_Pixels = std::move(image.rgba);
            m_Width = image.width;
            m_Height = image.height;
        }
    }
    // Recorded even when no image was loaded, as is the path.
    splashImageOrient = orientation;
}

void SplashScreen::Draw()
{
    if (m_Pixels.empty() || m_Window == nullptr)
        return;
    void* x11Display = nullptr;
    unsigned long x11Window = 0;
    if (!m_Window->GetX11Handles(x11Display, x11Window))
        return;
    // A context of its own for the one picture: the main display's context
    // is made later, for the API the player settings allow.
    GLContextEGL context;
    // Version 3 is tried first and 2 only if that fails; with neither, the picture is skipped.
    if (!context.CreateForX11Window(3, x11Display, x11Window) &&
        !context.CreateForX11Window(2, x11Display, x11Window))
        return;
    GLuint texture = 0, framebuffer = 0;
    gGL.GenTextures(1, &texture);
    gGL.BindTexture(GL_TEXTURE_2D, texture);
    gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_Width, m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   m_Pixels.data());
    // The texture is attached to a read framebuffer and blitted to the window's own framebuffer 0,
    // which needs no shader or vertex data. The blit stretches the image to the context's full
    // size, whatever its proportions.
    gGL.GenFramebuffers(1, &framebuffer);
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gGL.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gGL.BlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, context.GetWidth(), context.GetHeight(),
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    context.Present();
    // Waits for the GL work to complete before its objects are deleted. The context is destroyed
    // last because the delete calls need it.
    gGL.Finish();
    gGL.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gGL.DeleteFramebuffers(1, &framebuffer);
    gGL.DeleteTextures(1, &texture);
    context.Destroy();
}

int SplashScreenControllerOrientation()
{
    return ConvertToInterfaceOrientation(GetContentOrientation());
}

void ShowSplashScreen(ShellWindow* window)
{
    // A second call changes nothing until HideSplashScreen has cleared the pointer.
    if (gSplash != nullptr)
        return;
    gSupportedOrientations = ReadSupportedOrientationFlags(GetMainBundleInfo());
    gSplash = new SplashScreen(window);
    if (window != nullptr)
    {
        // The bounds must be set before OrientViewForOrientation below, which computes the new
        // ones from them.
        gSplash->view.boundsWidth = window->GetRootView().GetBoundsWidth();
        gSplash->view.boundsHeight = window->GetRootView().GetBoundsHeight();
    }
    // The image is chosen for this orientation, while the view is then turned to orientation 1.
    // With os80 and orientation 3, a 1136 x 640 window gives a turn of -pi/2 and bounds of 640 x
    // 1136; without os80 the transform is the identity and the bounds stay.
    const int orientation = ConvertToScreenOrientation(SplashScreenControllerOrientation());
    gSplash->updateOrientation(orientation);
    // A phone's launch image stays upright in portrait.
    gSplash->view = OrientViewForOrientation(orientation, gSplash->view, 1, GetOSVersionFlags().os80OrNewer);
    gSplash->Draw();
}

void HideSplashScreen()
{
    if (gSplash == nullptr)
        return;
    gSplash->unloadImage();
    delete gSplash;
    gSplash = nullptr;
}

ActivityIndicator* ActivityIndicator::Instance()
{
    return gIndicator;
}

void ActivityIndicator::layoutSubviews()
{
    if (parent == nullptr)
        return;
    // Uses the bounds after orientation: a 640 x 1136 splash puts the centre at 320, 568. Without
    // a parent the centre keeps its old value.
    center[0] = parent->view.boundsWidth * 0.5f;
    center[1] = parent->view.boundsHeight * 0.5f;
}

void ShowActivityIndicator(SplashScreen* parent, int style)
{
    if (gIndicator != nullptr || style < 0)
        return;
    gIndicator = new ActivityIndicator();
    gIndicator->style = style;
    // Must be set before layoutSubviews, which reads the parent's bounds. The pointer is not
    // owned.
    gIndicator->parent = parent;
    gIndicator->animating = true;
    gIndicator->layoutSubviews();
}

void HideActivityIndicator()
{
    if (gIndicator == nullptr)
        return;
    gIndicator->animating = false;
    delete gIndicator;
    gIndicator = nullptr;
}
