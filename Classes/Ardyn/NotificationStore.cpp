/*
 * Keeps received notifications, the device token and the registration error in one store that
 * lives until process exit. The Store functions write into it, remote payloads passing through
 * ParseRemoteNotification first, and the Get functions hand out references or pointers into the
 * live store, not copies. What they return therefore changes with later arrivals, and the records
 * behind it are gone after ClearNotificationStore. The calendar lookups are separate: they read
 * two tables, one for each direction, built together at the first lookup.
 */
#include "Classes/Ardyn/NotificationStore.h"

#include <map>
#include <memory>

#include "Platform/Shell/SystemVersion.h"
#include "Runtime/Core/Log.h"

namespace
{
struct NotificationStore
{
    // Both lists own their raw pointers; Clear is the only place that deletes them, so callers of
    // the getters must not.
    std::vector<LocalNotificationHolder*> local;
    std::vector<RemoteNotificationRecord*> remote;
    // A pointer, so that "no token yet" (null) stays distinct from a token of zero bytes.
    std::unique_ptr<std::vector<uint8_t>> deviceToken;
    std::string registrationError;

    ~NotificationStore() { Clear(); }
    void Clear()
    {
        // Emptying a vector of raw pointers frees nothing, so the objects are deleted first.
        // Everything is left empty, which lets the destructor run Clear again after
        // ClearNotificationStore without deleting twice.
        for (LocalNotificationHolder* holder : local)
            delete holder;
        for (RemoteNotificationRecord* record : remote)
            delete record;
        local.clear();
        remote.clear();
        deviceToken.reset();
        registrationError.clear();
    }
};

NotificationStore& Notifications()
{
    static NotificationStore store;
    return store;
}

struct CalendarTables
{
    std::map<std::string, int> toIndex;
    std::map<int, std::string> toIdentifier;

    CalendarTables()
    {
        // The position in the list is the number handed out: "gregorian" is 0 and "japanese" is 6.
        // Reordering or inserting entries would change the meaning of numbers already in use.
        static const char* const kAlways[] = {"gregorian", "buddhist",      "chinese", "hebrew",
                                              "islamic",   "islamic-civil", "japanese"};
        static const char* const kSince40[] = {"roc", "persian", "indian", "iso8601"};
        int index = 0;
        for (const char* identifier : kAlways)
            Add(identifier, index++);
        // The count runs on from the first list, so "roc" is 7 and "iso8601" is 10. Below system
        // version 4.0 these four stay out of both tables and are looked up as unknown.
        if (CompareVersionNumbers(GetShellSystemVersion(), "4.0") >= 0)
        {
            for (const char* identifier : kSince40)
                Add(identifier, index++);
        }
    }
    void Add(const char* identifier, int index)
    {
        toIndex[identifier] = index;
        toIdentifier[index] = identifier;
    }
};

const CalendarTables& Calendars()
{
    static const CalendarTables tables;
    return tables;
}
} // namespace

RemoteNotificationRecord ParseRemoteNotification(const ShellValue& payload)
{
    RemoteNotificationRecord record;
    if (!payload.IsDictionary())
    {
        ErrorString("Remote notification: the payload is not a dictionary; it is kept empty");
        return record;
    }
    for (const auto& entry : payload.AsDictionary())
    {
        // Keys beside "aps" are the sender's own data and are kept whatever their type.
        if (entry.first != "aps")
        {
            record.userInfo.Set(entry.first, entry.second);
            continue;
        }
        const ShellValue& aps = entry.second;
        if (!aps.IsDictionary())
        {
            // Only this entry is given up; the loop goes on, so the remaining keys still reach
            // userInfo.
            ErrorString("Remote notification: \"aps\" is not a dictionary; its fields are skipped");
            continue;
        }
        if (const ShellValue* alert = aps.Find("alert"))
        {
            // An alert comes in two forms: plain text, which is the body itself, or a dictionary
            // that holds "body" and "show-view".
            if (alert->IsText())
                record.alertBody = alert->AsText();
            else if (alert->IsDictionary())
            {
                if (const ShellValue* body = alert->Find("body"))
                {
                    if (body->IsText())
                        record.alertBody = body->AsText();
                    else
                        ErrorString("Remote notification: the alert's \"body\" is not text");
                }
                if (const ShellValue* showView = alert->Find("show-view"))
                {
                    // hasAction starts as true, so a missing or mistyped "show-view" leaves the
                    // action on.
                    if (showView->IsNumber())
                        record.hasAction = showView->AsBoolean(true);
                    else
                        ErrorString("Remote notification: the alert's \"show-view\" is not a boolean");
                }
            }
            else
                ErrorString("Remote notification: \"alert\" is neither text nor a dictionary");
        }
        if (const ShellValue* badge = aps.Find("badge"))
        {
            // A payload without a badge and one with badge 0 give the same record.
            if (badge->IsNumber())
                record.badge = int(badge->AsInteger());
            else
                ErrorString("Remote notification: \"badge\" is not a number");
        }
        if (const ShellValue* sound = aps.Find("sound"))
        {
            if (sound->IsText())
                record.soundName = sound->AsText();
            else
                ErrorString("Remote notification: \"sound\" is not text");
        }
    }
    return record;
}

void StoreLocalNotification(const ShellValue& notification)
{
    Notifications().local.push_back(new LocalNotificationHolder{notification});
}

void StoreRemoteNotification(const ShellValue& payload)
{
    // A malformed payload still adds a record, with defaults in it, so the list grows by one for
    // each call.
    Notifications().remote.push_back(new RemoteNotificationRecord(ParseRemoteNotification(payload)));
}

void StoreDeviceToken(const std::vector<uint8_t>& token)
{
    // The new copy replaces the earlier token and frees it; a pointer taken from GetDeviceToken
    // before this call must not be used after it.
    Notifications().deviceToken.reset(new std::vector<uint8_t>(token));
}

void StoreRemoteNotificationError(const ShellValue& error)
{
    // The description wins when it is text; next comes an error that is itself plain text, and the
    // fixed wording is the last resort.
    const ShellValue* description = error.Find("localizedDescription");
    if (description != nullptr && description->IsText())
        Notifications().registrationError = description->AsText();
    else if (error.IsText())
        Notifications().registrationError = error.AsText();
    else
        Notifications().registrationError = "unknown error";
}

const std::vector<LocalNotificationHolder*>& GetLocalNotifications()
{
    return Notifications().local;
}

const std::vector<RemoteNotificationRecord*>& GetRemoteNotifications()
{
    return Notifications().remote;
}

const std::vector<uint8_t>* GetDeviceToken()
{
    return Notifications().deviceToken.get();
}

const std::string& GetRemoteNotificationError()
{
    return Notifications().registrationError;
}

void ClearNotificationStore()
{
    Notifications().Clear();
}

int CalendarIdentifierToIndex(const std::string& identifier)
{
    auto found = Calendars().toIndex.find(identifier);
    // The match is exact, so "Gregorian" with a capital gives -1.
    return found != Calendars().toIndex.end() ? found->second : -1;
}

std::string CalendarIndexToIdentifier(int index)
{
    auto found = Calendars().toIdentifier.find(index);
    return found != Calendars().toIdentifier.end() ? found->second : std::string();
}
