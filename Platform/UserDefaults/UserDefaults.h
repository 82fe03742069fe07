#pragma once

// The user-defaults store the player preferences are kept in: typed values
// (integer, floating-point number, text) by key, held in memory and written to
// one file when synchronised. The file is replaced atomically (a temporary
// file, flushed and renamed over the old one), so a crash never leaves half a
// file. Of a damaged file every entry that reads correctly is kept, each
// damaged line is reported, and the file is moved aside to the first free
// "<file>.corrupt.<n>" (earlier copies stay) before the kept entries are
// written back.
//
// A write waits for the disk (the flush before the rename can take a long
// time on a busy one): a frame loop hands its writes to a thread of the
// store's own instead, and an explicit synchronisation waits for it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct UserDefaultsValue
{
    enum Kind
    {
        kInteger,
        kFloat,
        kText
    };
    Kind kind = kInteger;
    int64_t integer = 0;
    double number = 0.0;
    std::string text;
};

class UserDefaults
{
public:
    // Reads the file when it exists; the store is empty otherwise.
    explicit UserDefaults(const std::string& path);
    // A write handed to the store's thread is finished first.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Null when the key has no value.
    const UserDefaultsValue* Get(const std::string& key) const;
    void SetInteger(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, double value);
    void SetText(const std::string& key, const std::string& value);
    void Remove(const std::string& key);

    // Writes the values when they changed since the last write and differ
    // from the file's text as read or last written; false when the file could
    // not be replaced (the old one is then left as it was).
    // A write handed to the store's thread lands first, so the file never
    // goes back to older values.
    bool Synchronize();
    // The same write done by the store's thread: the values are taken now
    // and the caller does not wait for the disk. A write that fails is
    // logged, and the next synchronisation writes the values again.
    void SynchronizeInBackground();
    // True when a value changed since the last write.
    bool IsDirty() const { return m_Dirty; }

    const std::string& GetPath() const { return m_Path; }

private:
    struct BackgroundWriter;

    void Load();
    // The values as the file holds them.
    std::string FileText() const;
    // Waits until the store's thread has written what it was given; false
    // when a write of its failed since the last call.
    bool WaitForBackgroundWrite();

    std::string m_Path;
    std::map<std::string, UserDefaultsValue> m_Values;
    // The file's text as read or last written.
    std::string m_FileText;
    bool m_Dirty;
    std::unique_ptr<BackgroundWriter> m_Writer;
};

// The application's store: "<XDG config folder>/<name>.prefs", opened on first use.
UserDefaults& GetStandardUserDefaults();
// Chooses the name of the store's file before its first use (the application's
// bundle identifier); a full path is used as it is.
void SetStandardUserDefaultsName(const std::string& nameOrPath);
// Before the store's first use: when its file does not exist yet but the one
// of the earlier name does, that file becomes the store's, so a rename loses
// no preferences.
void AdoptStandardUserDefaultsFile(const std::string& earlierName);
// Drops the in-memory store without writing it (tests, shutdown); the next use
// reads the file again.
void ResetStandardUserDefaults();
