#pragma once

// What the application received of local and remote notifications, its
// remote-notification device token and the registration error, kept for
// the engine's notification services. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Shell/ShellValue.h"

struct LocalNotificationHolder
{
    ShellValue notification;
};

struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int badge = 0;
    std::string soundName;
    // Every top-level key but "aps"; null when there is none.
    ShellValue userInfo;
};

// A remote payload read into a record; fields of the wrong type are logged
// and keep their defaults.
RemoteNotificationRecord ParseRemoteNotification(const ShellValue& payload);

void StoreLocalNotification(const ShellValue& notification);
void StoreRemoteNotification(const ShellValue& payload);
void StoreDeviceToken(const std::vector<uint8_t>& token);
// The error's "localizedDescription", or "unknown error" without one.
void StoreRemoteNotificationError(const ShellValue& error);

// In arrival order.
const std::vector<LocalNotificationHolder*>& GetLocalNotifications();
const std::vector<RemoteNotificationRecord*>& GetRemoteNotifications();
// Null until a token arrived.
const std::vector<uint8_t>* GetDeviceToken();
const std::string& GetRemoteNotificationError();
// Empties the store (process exit, tests).
void ClearNotificationStore();

// Repeat calendars of local notifications as numbers 0..10 and back; -1 and
// an empty text for what is not in the tables.
int CalendarIdentifierToIndex(const std::string& identifier);
std::string CalendarIndexToIdentifier(int index);
