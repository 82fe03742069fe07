/*
 * Keeps the extra screens as a list of borrowed pointers beside a main screen built on first use.
 * The list changes before the notification is posted, so a listener that asks for the screens
 * already sees the new state.
 */
#include "Platform/Shell/ShellScreen.h"

#include <algorithm>

#include "Platform/Shell/NotificationCenter.h"

const char kShellScreenDidConnectNotification[] = "UIScreenDidConnectNotification";
const char kShellScreenDidDisconnectNotification[] = "UIScreenDidDisconnectNotification";

namespace
{
std::vector<ShellScreen*>& Connected()
{
    static std::vector<ShellScreen*> screens;
    return screens;
}
} // namespace

ShellScreen& ShellScreen::Main()
{
    static ShellScreen screen(960.0f, 540.0f, 1.0f);
    return screen;
}

std::vector<ShellScreen*> ShellScreen::Screens()
{
    std::vector<ShellScreen*> screens{&Main()};
    screens.insert(screens.end(), Connected().begin(), Connected().end());
    return screens;
}

void ShellScreen::Connect(ShellScreen* screen)
{
    // Null, the main screen and a screen already listed are ignored and post nothing, so Screens
    // holds no duplicate.
    if (screen == nullptr || screen == &Main() ||
        std::find(Connected().begin(), Connected().end(), screen) != Connected().end())
        return;
    Connected().push_back(screen);
    ShellNotificationCenter::Default().Post(kShellScreenDidConnectNotification, screen);
}

void ShellScreen::Disconnect(ShellScreen* screen)
{
    auto found = std::find(Connected().begin(), Connected().end(), screen);
    if (found == Connected().end())
        return;
    // Only the pointer is dropped; the screen itself stays with its owner.
    Connected().erase(found);
    ShellNotificationCenter::Default().Post(kShellScreenDidDisconnectNotification, screen);
}
