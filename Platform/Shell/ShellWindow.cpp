#include "Platform/Shell/ShellWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>

#include "Platform/Shell/WindowLossWatch.h"
#include "Runtime/Core/Log.h"

ShellWindow::ShellWindow(SDL_Window* window, int width, int height, float scale)
    : m_Window(window), m_RootView(float(width), float(height), scale)
{
    if (m_Window != nullptr)
        m_WindowID = SDL_GetWindowID(m_Window);
}

ShellWindow::~ShellWindow()
{
    if (m_Window != nullptr)
    {
        SDL_DestroyWindow(m_Window);
        WindowLossWatch::Settle();
    }
}

std::unique_ptr<ShellWindow> ShellWindow::CreateSDL(const std::string& title, int width, int height)
{
    // The window's visual: 8-bit colour and no depth or stencil buffer, which
    // a software rasteriser draws much faster; the engine draws through a
    // target with depth once a frame needs it. Its buffer keeps 8 bits of
    // alpha beside the colour, so that a software rasteriser stores BGRA,
    // which the clip recorder reads back as it is (a buffer without alpha
    // is converted on every read); the window stays opaque (a visual of
    // depth 24 shows no alpha).
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr)
    {
        ErrorStringMsg("The window cannot be created: %s", SDL_GetError());
        return nullptr;
    }
    int pointsWide = width;
    int pointsHigh = height;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    int pixelsWide = pointsWide;
    int pixelsHigh = pointsHigh;
    SDL_GL_GetDrawableSize(window, &pixelsWide, &pixelsHigh);
    const float scale = pointsWide > 0 ? float(pixelsWide) / float(pointsWide) : 1.0f;
    std::unique_ptr<ShellWindow> created(new ShellWindow(window, pointsWide, pointsHigh, scale));
    void* display = nullptr;
    unsigned long x11Window = 0;
    if (created->GetX11Handles(display, x11Window))
        WindowLossWatch::Watch(display, x11Window);
    return created;
}

std::unique_ptr<ShellWindow> ShellWindow::CreateVirtual(int width, int height, float scale)
{
    return std::unique_ptr<ShellWindow>(new ShellWindow(nullptr, width, height, scale > 0.0f ? scale : 1.0f));
}

bool ShellWindow::GetX11Handles(void*& display, unsigned long& window) const
{
    if (m_Window == nullptr)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

void ShellWindow::MakeKeyAndVisible()
{
    if (m_Visible)
        return;
    m_Visible = true;
    if (m_Window != nullptr)
    {
        SDL_ShowWindow(m_Window);
        SDL_RaiseWindow(m_Window);
    }
}

int ShellWindow::GetPixelWidth() const
{
    return int(std::lround(m_RootView.GetBoundsWidth() * m_RootView.GetContentScale()));
}

int ShellWindow::GetPixelHeight() const
{
    return int(std::lround(m_RootView.GetBoundsHeight() * m_RootView.GetContentScale()));
}

void ShellWindow::OnResized(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // A root view turned a quarter by a forced orientation keeps its
    // logical size across the window's sides.
    const ShellView::Transform& turned = m_RootView.GetTransform();
    if (std::fabs(turned.b) > 0.5f)
        m_RootView.SetBounds(float(height), float(width));
    else
        m_RootView.SetBounds(float(width), float(height));
    if (m_Window != nullptr)
    {
        int pixelsWide = width;
        int pixelsHigh = height;
        SDL_GL_GetDrawableSize(m_Window, &pixelsWide, &pixelsHigh);
        m_RootView.SetContentScale(float(pixelsWide) / float(width));
    }
}
