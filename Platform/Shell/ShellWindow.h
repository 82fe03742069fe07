#pragma once

// A window with its root view: an SDL window when the shell has a display,
// otherwise a virtual one of the same size that shows nothing. Sizes are in
// points; the pixel size is the points times the view's content scale.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Shell/ShellView.h"

struct SDL_Window;

class ShellWindow
{
public:
    // A window of width x height points. Windowed, it starts hidden (it is
    // shown when the game's views are ready); null when SDL cannot make one.
    static std::unique_ptr<ShellWindow> CreateSDL(const std::string& title, int width, int height);
    static std::unique_ptr<ShellWindow> CreateVirtual(int width, int height, float scale);
    ~ShellWindow();

    ShellView& GetRootView() { return m_RootView; }
    // Null for a virtual window.
    SDL_Window* GetSDLWindow() const { return m_Window; }
    uint32_t GetWindowID() const { return m_WindowID; }
    // The X11 connection and window of an SDL window on X11; false for a
    // virtual window or another window system.
    bool GetX11Handles(void*& display, unsigned long& window) const;

    void MakeKeyAndVisible();
    bool IsVisible() const { return m_Visible; }

    int GetPixelWidth() const;
    int GetPixelHeight() const;
    // The window's size changed to width x height points (SDL reported it,
    // or a test resized the virtual window); the root view follows.
    void OnResized(int width, int height);

private:
    ShellWindow(SDL_Window* window, int width, int height, float scale);

    SDL_Window* m_Window;
    uint32_t m_WindowID = 0;
    ShellView m_RootView;
    bool m_Visible = false;
};
