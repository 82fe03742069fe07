/*
 * Keeps the hidden flag and the orientation in two file-level variables without a lock; only a
 * changed orientation is announced.
 */
#include "Platform/Shell/StatusBar.h"

#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ShellValue.h"

namespace
{
bool gStatusBarHidden = true;
int gStatusBarOrientation = 1;
} // namespace

bool IsStatusBarHidden()
{
    return gStatusBarHidden;
}

void SetStatusBarHidden(bool hidden)
{
    gStatusBarHidden = hidden;
}

int GetStatusBarOrientation()
{
    return gStatusBarOrientation;
}

void SetStatusBarOrientation(int orientation)
{
    if (orientation == gStatusBarOrientation)
        return;
    ShellValue info = ShellValue::MakeDictionary();
    info.Set("UIApplicationStatusBarOrientationUserInfoKey", ShellValue::Integer(orientation));
    ShellNotificationCenter::Default().Post(kShellWillChangeStatusBarOrientationNotification, nullptr, &info);
    // Stored after the post, so an observer that calls GetStatusBarOrientation during it still
    // reads the old value.
    gStatusBarOrientation = orientation;
}
