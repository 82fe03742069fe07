#include "Platform/UserDefaults/UserDefaults.h"

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
const char kHeader[] = "ArdynPrefs 1";

// Keys and values are written with every byte outside printable ASCII, and
// the separators themselves, as "%XX", so any text round-trips on one line.
std::string Escape(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
    {
        if (c < 0x21 || c > 0x7e || c == '%' || c == '=')
            out += FormatString("%%%02X", c);
        else
            out += char(c);
    }
    return out;
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        unsigned char byte = 0;
        if (!HexToBytes(text.c_str() + i + 1, 1, &byte))
            return false;
        out += char(byte);
        i += 2;
    }
    return true;
}

// Null when the line is a good entry, else why it is not.
const char* ParseLine(const std::string& line, std::string& key, UserDefaultsValue& value)
{
    // "<kind> <key>=<value>" with kind i, f or s.
    const size_t equals = line.find('=', 2);
    if (line.size() < 3 || line[1] != ' ' || equals == std::string::npos)
        return "it is not a \"<kind> <key>=<value>\" entry";
    std::string text;
    if (!Unescape(line.substr(2, equals - 2), key) || !Unescape(line.substr(equals + 1), text))
        return "it holds a broken %XX escape";
    char* end = nullptr;
    switch (line[0])
    {
    case 'i':
        value.kind = UserDefaultsValue::kInteger;
        errno = 0;
        value.integer = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0')
            return "its integer is not a whole number";
        return errno == 0 ? nullptr : "its integer is out of range";
    case 'f':
        value.kind = UserDefaultsValue::kFloat;
        value.number = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0' ? nullptr : "its number is malformed";
    case 's':
        value.kind = UserDefaultsValue::kText;
        value.text = text;
        return nullptr;
    default:
        return "its kind is not i, f or s";
    }
}

// The first "<path>.corrupt.<n>" that does not exist yet, so that no earlier
// copy is overwritten.
std::string FreeCorruptCopyPath(const std::string& path)
{
    for (int number = 1;; ++number)
    {
        const std::string candidate = FormatString("%s.corrupt.%d", path.c_str(), number);
        if (!FileExists(candidate))
            return candidate;
    }
}

// Replaces the file at once: a temporary file of this write's own, flushed to
// the disk, renamed over it. False, logged, leaving the old file, when that
// fails.
bool WriteFileWhole(const std::string& storePath, const std::string& text)
{
    const std::string path = ToAbsolutePath(storePath);
    const std::string parent = GetParentPath(path);
    if (!parent.empty() && !DirectoryExists(parent))
    {
        // Missing parents are made one by one from the top.
        std::string partial;
        for (const std::string& piece : SplitString(parent.c_str(), parent.size(), '/'))
        {
            partial += "/" + piece;
            if (!DirectoryExists(partial))
                CreateDirectory(partial);
        }
    }
    // A temporary name of this write's own: two players writing the same
    // file at once must not take each other's temporary away. The last
    // rename wins whole.
    static std::atomic<unsigned> sequence{0};
    const std::string temporary = path + ".partial." + std::to_string(getpid()) + "." + std::to_string(++sequence);
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr && descriptor >= 0)
        close(descriptor);
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr)
    {
        written = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && written;
        written = std::fclose(file) == 0 && written;
    }
    if (!written || !RenameFile(temporary, path))
    {
        if (descriptor >= 0)
            std::remove(temporary.c_str());
        ErrorStringMsg("Player preferences: could not write \"%s\"", storePath.c_str());
        return false;
    }
    return true;
}
} // namespace

// One write at a time, the newest values only: values handed over while a
// write runs replace those still waiting.
struct UserDefaults::BackgroundWriter
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::string path;
    std::string waiting;
    bool hasWaiting = false;
    bool writing = false;
    bool failed = false;
    bool stop = false;
    std::thread thread;

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;)
        {
            wake.wait(lock, [this] { return stop || hasWaiting; });
            if (!hasWaiting)
                return;
            std::string text = std::move(waiting);
            hasWaiting = false;
            writing = true;
            lock.unlock();
            const bool written = WriteFileWhole(path, text);
            lock.lock();
            writing = false;
            failed = failed || !written;
            done.notify_all();
        }
    }
};

UserDefaults::UserDefaults(const std::string& path) : m_Path(path), m_Dirty(false)
{
    Load();
}

UserDefaults::~UserDefaults()
{
    if (m_Writer == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Writer->mutex);
        m_Writer->stop = true;
    }
    m_Writer->wake.notify_all();
    m_Writer->thread.join();
}

bool UserDefaults::WaitForBackgroundWrite()
{
    if (m_Writer == nullptr)
        return true;
    std::unique_lock<std::mutex> lock(m_Writer->mutex);
    m_Writer->done.wait(lock, [this] { return !m_Writer->hasWaiting && !m_Writer->writing; });
    const bool ok = !m_Writer->failed;
    m_Writer->failed = false;
    return ok;
}

void UserDefaults::Load()
{
    if (m_Path.empty() || !FileExists(m_Path))
        return;
    std::string contents;
    if (!ReadFileToString(m_Path, contents))
    {
        // Set aside, so that the next write does not replace what it holds.
        const std::string aside = FreeCorruptCopyPath(m_Path);
        RenameFile(ToAbsolutePath(m_Path), ToAbsolutePath(aside));
        ErrorStringMsg("Player preferences: \"%s\" could not be read and was moved to \"%s\"; starting with "
                       "empty preferences",
                       m_Path.c_str(), aside.c_str());
        return;
    }

    // Every entry that reads correctly is kept; each damaged line is reported
    // once, by number (its bytes may be anything, so they are not logged).
    int skipped = 0;
    auto skip = [&](int number, const char* why) {
        ErrorStringMsg("Player preferences: line %d of \"%s\" was skipped: %s", number, m_Path.c_str(), why);
        ++skipped;
    };
    size_t start = 0;
    int number = 0;
    while (start < contents.size())
    {
        ++number;
        const size_t end = contents.find('\n', start);
        if (end == std::string::npos)
        {
            // Every line ends with a line break: a line cut short may have
            // lost digits, so it is not trusted.
            skip(number, "it is cut short");
            break;
        }
        const std::string line = contents.substr(start, end - start);
        start = end + 1;
        if (number == 1)
        {
            if (line != kHeader)
                skip(number, "it is not the header \"ArdynPrefs 1\"");
            continue;
        }
        std::string key;
        UserDefaultsValue value;
        if (const char* why = ParseLine(line, key, value))
            skip(number, why);
        else
            m_Values[key] = value;
    }
    if (number == 0)
        skip(1, "the file is empty");
    if (skipped == 0)
    {
        m_FileText = std::move(contents);
        return;
    }

    // The damaged file is kept beside the store, numbered after any earlier
    // copy, and the entries kept are written back at once.
    const std::string aside = FreeCorruptCopyPath(m_Path);
    if (!RenameFile(ToAbsolutePath(m_Path), ToAbsolutePath(aside)))
    {
        ErrorStringMsg("Player preferences: \"%s\" could not be moved to \"%s\"; it is left as it is",
                       m_Path.c_str(), aside.c_str());
        return;
    }
    ErrorStringMsg("Player preferences: \"%s\" was damaged: %zu entries were kept, and the damaged file was moved "
                   "to \"%s\"",
                   m_Path.c_str(), m_Values.size(), aside.c_str());
    m_Dirty = true;
    Synchronize();
}

const UserDefaultsValue* UserDefaults::Get(const std::string& key) const
{
    auto it = m_Values.find(key);
    return it == m_Values.end() ? nullptr : &it->second;
}

void UserDefaults::SetInteger(const std::string& key, int64_t value)
{
    UserDefaultsValue& stored = m_Values[key];
    stored = UserDefaultsValue();
    stored.kind = UserDefaultsValue::kInteger;
    stored.integer = value;
    m_Dirty = true;
}

void UserDefaults::SetFloat(const std::string& key, double value)
{
    UserDefaultsValue& stored = m_Values[key];
    stored = UserDefaultsValue();
    stored.kind = UserDefaultsValue::kFloat;
    stored.number = value;
    m_Dirty = true;
}

void UserDefaults::SetText(const std::string& key, const std::string& value)
{
    UserDefaultsValue& stored = m_Values[key];
    stored = UserDefaultsValue();
    stored.kind = UserDefaultsValue::kText;
    stored.text = value;
    m_Dirty = true;
}

void UserDefaults::Remove(const std::string& key)
{
    m_Dirty = m_Values.erase(key) != 0 || m_Dirty;
}

std::string UserDefaults::FileText() const
{
    std::string text = std::string(kHeader) + "\n";
    for (const auto& entry : m_Values)
    {
        const UserDefaultsValue& value = entry.second;
        switch (value.kind)
        {
        case UserDefaultsValue::kInteger:
            text += "i " + Escape(entry.first) + "=" + FormatString("%" PRId64, value.integer) + "\n";
            break;
        case UserDefaultsValue::kFloat:
            text += "f " + Escape(entry.first) + "=" + FormatString("%.17g", value.number) + "\n";
            break;
        case UserDefaultsValue::kText:
            text += "s " + Escape(entry.first) + "=" + Escape(value.text) + "\n";
            break;
        }
    }
    return text;
}

bool UserDefaults::Synchronize()
{
    if (!WaitForBackgroundWrite())
    {
        // What the failed write should have left is not on the disk.
        m_FileText.clear();
        m_Dirty = true;
    }
    if (!m_Dirty || m_Path.empty())
        return true;
    std::string text = FileText();
    // Values set and set back (or set to what they were) leave the file as
    // it is: a frame that changes nothing in the end costs no disk write.
    if (text == m_FileText)
    {
        m_Dirty = false;
        return true;
    }

    if (!WriteFileWhole(m_Path, text))
        return false;
    m_FileText = std::move(text);
    m_Dirty = false;
    return true;
}

void UserDefaults::SynchronizeInBackground()
{
    if (m_Writer != nullptr)
    {
        std::lock_guard<std::mutex> lock(m_Writer->mutex);
        if (m_Writer->failed)
        {
            m_Writer->failed = false;
            m_FileText.clear();
            m_Dirty = true;
        }
    }
    if (!m_Dirty || m_Path.empty())
        return;
    std::string text = FileText();
    m_Dirty = false;
    if (text == m_FileText)
        return;
    m_FileText = text;
    if (m_Writer == nullptr)
    {
        m_Writer = std::make_unique<BackgroundWriter>();
        m_Writer->path = m_Path;
        m_Writer->thread = std::thread(&BackgroundWriter::Run, m_Writer.get());
    }
    {
        std::lock_guard<std::mutex> lock(m_Writer->mutex);
        m_Writer->waiting = std::move(text);
        m_Writer->hasWaiting = true;
    }
    m_Writer->wake.notify_all();
}

namespace
{
UserDefaults* gStandard = nullptr;
std::string gStandardName = "ardyn-player";

std::string StandardPathFor(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        folder = JoinPath(home, ".config");
    return folder.empty() ? std::string() : JoinPath(folder, name + ".prefs");
}

std::string StandardPath()
{
    return StandardPathFor(gStandardName);
}
} // namespace

UserDefaults& GetStandardUserDefaults()
{
    if (gStandard == nullptr)
        gStandard = ARDYN_NEW(UserDefaults, kMemDefaultId)(StandardPath());
    return *gStandard;
}

void SetStandardUserDefaultsName(const std::string& nameOrPath)
{
    // A name with a separator that is not a full path would leave the folder.
    if (nameOrPath.empty() || (nameOrPath[0] != '/' && (nameOrPath.find('/') != std::string::npos ||
                                                        nameOrPath.find("..") != std::string::npos)))
    {
        ErrorStringMsg("Player preferences: \"%s\" cannot name the preferences file", nameOrPath.c_str());
        return;
    }
    gStandardName = nameOrPath;
}

void AdoptStandardUserDefaultsFile(const std::string& earlierName)
{
    const std::string earlier = StandardPathFor(earlierName);
    const std::string current = StandardPath();
    if (earlier.empty() || current.empty() || earlier == current || FileExists(current) || !FileExists(earlier))
        return;
    if (!RenameFile(earlier, current))
        ErrorStringMsg("Player preferences: \"%s\" could not be moved to \"%s\"", earlier.c_str(), current.c_str());
}

void ResetStandardUserDefaults()
{
    ARDYN_DELETE(gStandard, kMemDefaultId);
    gStandard = nullptr;
}
