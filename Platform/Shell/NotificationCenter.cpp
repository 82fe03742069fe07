/*
 * Keeps a flat list of registrations and calls the matching handlers synchronously from Post. Each
 * registration has its own serial number, which lets Post find it again while handlers change the
 * list. Observer and sender are bare addresses, compared but never dereferenced, so an observer
 * must be removed before its address goes out of use.
 */
#include "Platform/Shell/NotificationCenter.h"

#include <algorithm>

// Post matches names by their text, so an observer registered with an equal string is reached too.
const char kShellDidFinishLaunchingNotification[] = "UIApplicationDidFinishLaunchingNotification";
const char kShellDidBecomeActiveNotification[] = "UIApplicationDidBecomeActiveNotification";
const char kShellWillResignActiveNotification[] = "UIApplicationWillResignActiveNotification";
const char kShellDidEnterBackgroundNotification[] = "UIApplicationDidEnterBackgroundNotification";
const char kShellWillEnterForegroundNotification[] = "UIApplicationWillEnterForegroundNotification";
const char kShellWillTerminateNotification[] = "UIApplicationWillTerminateNotification";
const char kShellDidReceiveMemoryWarningNotification[] = "UIApplicationDidReceiveMemoryWarningNotification";
const char kShellSignificantTimeChangeNotification[] = "UIApplicationSignificantTimeChangeNotification";
const char kShellWillChangeStatusBarFrameNotification[] = "UIApplicationWillChangeStatusBarFrameNotification";
const char kShellWillChangeStatusBarOrientationNotification[] =
    "UIApplicationWillChangeStatusBarOrientationNotification";

ShellNotificationCenter& ShellNotificationCenter::Default()
{
    static ShellNotificationCenter center;
    return center;
}

void ShellNotificationCenter::AddObserver(const void* observer, const std::string& name, const void* sender,
                                          Handler handler)
{
    // The same observer and name may be registered twice; both entries stay and both are called.
    m_Entries.push_back({observer, name, sender, std::move(handler), m_NextSerial++});
}

void ShellNotificationCenter::RemoveObserver(const void* observer)
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [observer](const Entry& entry) { return entry.observer == observer; }),
                    m_Entries.end());
}

int ShellNotificationCenter::GetObserverCount(const void* observer) const
{
    return int(std::count_if(m_Entries.begin(), m_Entries.end(),
                             [observer](const Entry& entry) { return entry.observer == observer; }));
}

void ShellNotificationCenter::Post(const std::string& name, const void* object, const ShellValue* userInfo)
{
    // Shared by all handlers of this post. The object and userInfo pointers are borrowed from the
    // caller and hold only while Post runs.
    ShellNotification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = userInfo;
    // A handler may add or remove observers: the matches are taken first,
    // and one removed meanwhile is skipped.
    std::vector<unsigned> matches;
    // Serials are collected instead of iterators, which a change to the vector would invalidate.
    // If 1, 2 and 3 match and handler 1 removes 2 and adds 4, then only 3 is still called.
    for (const Entry& entry : m_Entries)
    {
        if (entry.name == name && (entry.sender == nullptr || entry.sender == object))
            matches.push_back(entry.serial);
    }
    for (unsigned serial : matches)
    {
        auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                                  [serial](const Entry& entry) { return entry.serial == serial; });
        if (found == m_Entries.end())
            continue;
        // Called through a copy: the handler may remove its own entry or make the vector
        // reallocate, which would destroy the stored function while it runs.
        Handler handler = found->handler;
        handler(notification);
    }
}
