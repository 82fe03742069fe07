#pragma once

// A screen the application can show windows on. The main screen is the one
// the main window is on; tests and the command line may connect more (an
// external display), which posts "UIScreenDidConnectNotification" and, when
// it goes, "UIScreenDidDisconnectNotification" with the screen as object.

#include <vector>

class ShellScreen
{
public:
    ShellScreen(float width, float height, float scale) : m_Width(width), m_Height(height), m_Scale(scale) {}

    // Bounds in points, and pixels per point.
    float GetBoundsWidth() const { return m_Width; }
    float GetBoundsHeight() const { return m_Height; }
    float GetScale() const { return m_Scale; }
    void SetBounds(float width, float height, float scale)
    {
        m_Width = width;
        m_Height = height;
        m_Scale = scale;
    }
    // The current mode's size in pixels.
    int GetModeWidth() const { return int(m_Width * m_Scale); }
    int GetModeHeight() const { return int(m_Height * m_Scale); }
    int GetOverscanCompensation() const { return m_Overscan; }
    void SetOverscanCompensation(int mode) { m_Overscan = mode; }

    // The main screen (960 x 540 points until the application sizes it).
    static ShellScreen& Main();
    // The main screen first, then the connected ones in connection order.
    static std::vector<ShellScreen*> Screens();
    static void Connect(ShellScreen* screen);
    static void Disconnect(ShellScreen* screen);

private:
    float m_Width;
    float m_Height;
    float m_Scale;
    int m_Overscan = 0;
};

extern const char kShellScreenDidConnectNotification[];
extern const char kShellScreenDidDisconnectNotification[];
