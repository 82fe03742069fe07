#pragma once

// The application's notification centre: observers register a handler for
// a name (and optionally one sender), and a post reaches every matching
// handler at once, in registration order. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "Platform/Shell/ShellValue.h"

struct ShellNotification
{
    std::string name;
    const void* object = nullptr;
    // Null when the post carries none.
    const ShellValue* userInfo = nullptr;
};

class ShellNotificationCenter
{
public:
    typedef std::function<void(const ShellNotification&)> Handler;

    static ShellNotificationCenter& Default();

    // sender null: posts of any sender.
    void AddObserver(const void* observer, const std::string& name, const void* sender, Handler handler);
    // Every registration of the observer goes.
    void RemoveObserver(const void* observer);
    void Post(const std::string& name, const void* object, const ShellValue* userInfo = nullptr);
    int GetObserverCount(const void* observer) const;

private:
    struct Entry
    {
        const void* observer;
        std::string name;
        const void* sender;
        Handler handler;
        unsigned serial;
    };
    std::vector<Entry> m_Entries;
    unsigned m_NextSerial = 1;
};

// The names the application posts its life-cycle changes under.
extern const char kShellDidFinishLaunchingNotification[];
extern const char kShellDidBecomeActiveNotification[];
extern const char kShellWillResignActiveNotification[];
extern const char kShellDidEnterBackgroundNotification[];
extern const char kShellWillEnterForegroundNotification[];
extern const char kShellWillTerminateNotification[];
extern const char kShellDidReceiveMemoryWarningNotification[];
extern const char kShellSignificantTimeChangeNotification[];
extern const char kShellWillChangeStatusBarFrameNotification[];
extern const char kShellWillChangeStatusBarOrientationNotification[];
