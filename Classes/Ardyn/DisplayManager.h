#pragma once

// Every connected screen is a display: a connection with its window, its
// view and its rendering surface, kept by the one display manager. The main
// screen's view is the engine's view; other displays get a view and a
// surface only when scripts activate them. Main thread only.

#include <map>
#include <memory>

#include "Classes/Ardyn/GlesHelper.h"

class GLContextEGL;
class GLLayer;
class ShellScreen;
class ShellView;
class ShellWindow;
struct ShellNotification;

class DisplayConnection
{
public:
    explicit DisplayConnection(ShellScreen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The main display's window and view are the application's own; they
    // are handed over before createView.
    void adoptWindow(ShellWindow* window);
    void createView(bool gl, bool showRightAway = true);
    void shouldShowWindow(bool show);
    void createContext(GLContextEGL* share);
    void recreateSurface(const RenderingSurfaceParams& params);
    void present();
    void requestRenderingResolution(float width, float height);

    ShellScreen* screen;
    ShellWindow* window = nullptr;
    ShellView* view = nullptr;
    float screenSize[2] = {0.0f, 0.0f};
    ArdynRenderingSurface surface;
    bool needRecreateSurface = false;
    float requestedRenderingSize[2] = {-1.0f, -1.0f};

private:
    void UpdateScreenSizeFromView();

    std::unique_ptr<ShellWindow> m_OwnWindow;
    std::unique_ptr<GLLayer> m_Layer;
};

class DisplayManager
{
public:
    // A second Initialize is a failed assertion.
    static void Initialize();
    // Made on first use.
    static DisplayManager& Instance();
    // Ends the manager and its connections (tests, shutdown).
    static void Destroy();
    static bool Exists();

    void registerScreen(ShellScreen* screen);
    int displayCount() const { return int(m_Connections.size()); }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    bool displayAvailable(ShellScreen* screen) const { return display(screen) != nullptr; }
    DisplayConnection* display(ShellScreen* screen) const;
    void updateDisplayListInArdyn();
    void presentAll();
    void presentAllButMain();
    void screenDidConnect(const ShellNotification& notification);
    void screenDidDisconnect(const ShellNotification& notification);

private:
    DisplayManager();
    ~DisplayManager();

    std::map<ShellScreen*, DisplayConnection*> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The engine side of the displays.
int GetDisplayCount();
bool IsDisplayAvailable(ShellScreen* screen);
void ActivateDisplay(DisplayConnection* connection);
void GetDisplaySystemSize(ShellScreen* screen, int* width, int* height);
void GetDisplayRenderingBuffers(ShellScreen* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth);
void SetDisplayRenderingResolution(ShellScreen* screen, int width, int height);
// The current quality level's antiAliasing (or the default without quality
// settings), limited to 0..4.
int GetAntiAliasingSamples(int defaultSamples);
// Cameras rendering into the pair go back to the back buffer.
void ReleaseDisplayEngineSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth);
// The main display's context and the device of its API; null for another
// API or without a context.
class GfxDevice;
GfxDevice* CreateGfxDeviceForMainDisplay();
// The main display's window, or null.
ShellWindow* GetMainDisplayWindow();
