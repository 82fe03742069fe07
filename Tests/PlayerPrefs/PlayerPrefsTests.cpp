/*
 * Checks the preference store from the PlayerPrefs calls down to the bytes in its file. The
 * fixture points the standard store at a file in a test folder, and dropping the in-memory store
 * stands for a restart, so what is read afterwards comes from disk. Values change in memory first
 * and reach the file through a sync or a frame's background write. The later tests break that path
 * with file size limits, rival writers and damaged files, and read the captured console to see
 * what was reported.
 */
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Player/IntegerPreferences.h"
#include "Tests/Core/FilesTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <thread>

namespace
{
// Global because the console redirect is a plain function with no user data; SetUp empties it for
// each test.
std::vector<std::string> gConsole;

int CaptureConsole(int, const char* format, va_list args)
{
    char text[2048];
    // Longer messages are cut at 2047 characters rather than written past the buffer.
    vsnprintf(text, sizeof(text), format, args);
    gConsole.push_back(text);
    return 0;
}

// A file size limit of a few bytes for as long as it lives, with the signal
// the limit raises ignored, so a write past it fails instead of ending the
// test process.
class SmallFileSizeLimit
{
public:
    explicit SmallFileSizeLimit(rlim_t bytes)
    {
        m_Set = getrlimit(RLIMIT_FSIZE, &m_Saved) == 0;
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        // The signal is ignored before the limit is lowered, so no write can meet the limit while
        // the signal would still end the process.
        sigaction(SIGXFSZ, &ignore, &m_Previous);
        rlimit small = m_Saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        small.rlim_cur = bytes;
        m_Set = m_Set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~SmallFileSizeLimit()
    {
        // Undone in reverse order: the limit is lifted before the signal gets its old handling
        // back.
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        sigaction(SIGXFSZ, &m_Previous, nullptr);
    }
    bool IsSet() const { return m_Set; }

private:
    rlimit m_Saved = {};
    struct sigaction m_Previous = {};
    bool m_Set = false;
};

class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folder / "config/com.example.soccer.prefs";
        // The name is set before the store is dropped, so the next store opened uses this test's
        // file and not the player's own.
        SetStandardUserDefaultsName(path);
        ResetStandardUserDefaults();
        InstallPlayerPrefs();
        gConsole.clear();
        SetConsoleRedirect(&CaptureConsole);
    }
    void TearDown() override
    {
        SetConsoleRedirect(nullptr);
        ResetStandardUserDefaults();
        SetStandardUserDefaultsName("ardyn-player");
    }

    // Drops the in-memory store, as a new run of the player starts without it.
    static void Restart() { ResetStandardUserDefaults(); }
    static std::string Read(const std::string& file)
    {
        std::string text;
        ReadFileToString(file, text);
        return text;
    }

    FilesTestFolder folder;
    std::string path;
};

TEST_F(PlayerPrefsTest, AnAtSignInAKeyNamesTheSameEntryAsAnUnderscore)
{
    EXPECT_TRUE(PlayerPrefs::TrySetInt("player@1", 7));
    EXPECT_EQ(PlayerPrefs::GetInt("player_1", 0), 7);
    // Both spellings fold to "name_of_team", so an at sign and an underscore match in either
    // direction.
    EXPECT_TRUE(PlayerPrefs::TrySetString("name_of@team", "blue"));
    EXPECT_EQ(PlayerPrefs::GetString("name@of_team", ""), "blue");
    EXPECT_EQ(PlayerPrefs::GetInt("Player_1", -1), -1) << "keys are case-sensitive";
}

TEST_F(PlayerPrefsTest, AValueOfAnotherKindReadsAsTheDefault)
{
    // The values go straight into the store, which also takes floats and integers wider than 32
    // bits.
    UserDefaults& store = GetStandardUserDefaults();
    store.SetText("text number", "12");
    store.SetFloat("float", 2.5);
    store.SetInteger("integer", 3);
    // A wide integer reads as its low 32 bits: 0x100000005 gives 5, and -0x100000001 gives
    // 0xffffffff, which is -1.
    store.SetInteger("wide", 0x100000005ll);
    store.SetInteger("negative wide", -0x100000001ll);

    struct Case
    {
        const char* key;
        int asInt;
        const char* asString;
    };
    const Case cases[] = {
        {"text number", -1, "12"}, {"float", -1, "default"},         {"integer", 3, "default"},
        {"wide", 5, "default"},    {"negative wide", -1, "default"}, {"missing", -1, "default"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString) << c.key;
    }
}

TEST_F(PlayerPrefsTest, EngineBooleansAreTheExactTextsYesAndNo)
{
    struct Case
    {
        const char* stored; // null: no entry
        bool defaultValue;
        bool read;
    };
    // A text other than "yes" or "no" counts as no answer and gives the default, so "YES" reads
    // false with a default of false and "Yes" reads true with a default of true.
    const Case cases[] = {
        {"yes", false, true}, {"no", true, false}, {"YES", false, false},
        {"Yes", true, true},  {"1", false, false}, {nullptr, true, true},
    };
    for (const Case& c : cases)
    {
        // Nothing here is synced, so a restart removes the entry of the previous case and the null
        // case really has none.
        Restart();
        if (c.stored != nullptr)
            PlayerPrefs::TrySetString("StatsDone", c.stored);
        EXPECT_EQ(GetBoolPreference("StatsDone", c.defaultValue), c.read) << (c.stored ? c.stored : "(none)");
    }
    SetBoolPreference("StatsDone", true);
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone", ""), "yes");
    SetBoolPreference("StatsDone", false);
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone", ""), "no");
    // The quality settings read integers through the same store.
    PlayerPrefs::TrySetInt("ArdynGraphicsQuality", 2);
    EXPECT_EQ(GetIntPreference("ArdynGraphicsQuality", 0), 2);
}

TEST_F(PlayerPrefsTest, ValuesSurviveARestartOnlyOnceSynchronised)
{
    PlayerPrefs::TrySetInt("goals", 5);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("goals", 0), 0) << "nothing is written before Sync";
    EXPECT_FALSE(FileExists(path));

    // Holds the characters with a meaning in the file: the line break ends an entry, the equals
    // sign parts key from value and the percent sign starts an escape. It is used as key and as
    // value, so both have to be escaped.
    const std::string awkward = "line\nbreak = 100% \"quoted\" \xc3\xa9t\xc3\xa9";
    PlayerPrefs::TrySetInt("goals", 5);
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    PlayerPrefs::TrySetInt("low", -2147483647 - 1);
    PlayerPrefs::TrySetString(awkward, awkward);
    PlayerPrefs::TrySetString("empty", "");
    GetStandardUserDefaults().SetFloat("volume", 0.1);
    PlayerPrefs::Sync();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("goals", 0), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("low", 0), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetString(awkward, "?"), awkward);
    EXPECT_EQ(PlayerPrefs::GetString("empty", "?"), "");
    const UserDefaultsValue* volume = GetStandardUserDefaults().Get("volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->kind, UserDefaultsValue::kFloat);
    // Compared exactly: the text in the file must carry enough digits to give back the same
    // double.
    EXPECT_EQ(volume->number, 0.1);
    EXPECT_TRUE(gConsole.empty());
}

TEST_F(PlayerPrefsTest, ASyncOfTheValuesTheFileHoldsWritesNothing)
{
    // The file is taken away behind the store's back: a write would bring
    // it back.
    struct Case
    {
        const char* what;
        void (*change)(UserDefaults&);
        bool writes;
    } cases[] = {
        {"the same values", [](UserDefaults& s) { s.SetInteger("goals", 5); s.SetText("name", "A"); }, false},
        {"a value changed and set back", [](UserDefaults& s) { s.SetInteger("goals", 6); s.SetInteger("goals", 5); },
         false},
        {"a key added and removed", [](UserDefaults& s) { s.SetInteger("saves", 1); s.Remove("saves"); }, false},
        {"another value", [](UserDefaults& s) { s.SetInteger("goals", 6); }, true},
        {"the same number as another kind", [](UserDefaults& s) { s.SetFloat("goals", 5.0); }, true},
    };
    // What counts is the final state against the file, not the number of calls. The kind is part
    // of that state, so 5.0 as a float replaces the integer 5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The store must know what the file holds in both situations: when it wrote the file
        // itself and when it read it.
        for (bool restarted : {false, true})
        {
            SCOPED_TRACE(restarted ? "after a restart" : "after a write");
            Restart();
            UserDefaults& store = GetStandardUserDefaults();
            store.SetInteger("goals", 5);
            store.SetText("name", "A");
            ASSERT_TRUE(store.Synchronize());
            if (restarted)
            {
                Restart();
                // Opens the store and loads the file before it is removed below; a later load
                // would find nothing to compare with.
                ASSERT_NE(nullptr, GetStandardUserDefaults().Get("goals")) << "the file is read";
            }
            std::remove(path.c_str());
            c.change(GetStandardUserDefaults());
            EXPECT_TRUE(GetStandardUserDefaults().Synchronize());
            EXPECT_EQ(c.writes, FileExists(path));
            // The store counts as saved even when the sync had nothing to write.
            EXPECT_FALSE(GetStandardUserDefaults().IsDirty());
        }
    }
}

TEST_F(PlayerPrefsTest, AnInterruptedSyncLeavesTheOldFileIntact)
{
    PlayerPrefs::TrySetInt("level", 3);
    PlayerPrefs::Sync();
    const std::string before = Read(path);

    // A run that died while writing left its temporary file cut short.
    const std::string partial = path + ".partial.1.1";
    // Half of a valid file under a temporary name. The restart must read the real file and ignore
    // this one.
    const std::string cut = before.substr(0, before.size() / 2);
    ASSERT_TRUE(WriteBytesToFile(cut.data(), cut.size(), partial));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 3);

    // A write that cannot finish (the file size limit stops it here)
    // reports itself, keeps the old file and leaves no temporary file.
    bool synced = true;
    {
        // Eight bytes are fewer than the header line alone needs, so the write fails early. The
        // block ends before the checks, which lifts the limit again.
        SmallFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        PlayerPrefs::TrySetInt("level", 4);
        synced = GetStandardUserDefaults().Synchronize();
    }
    EXPECT_FALSE(synced);
    EXPECT_EQ(Read(path), before);
    ASSERT_FALSE(gConsole.empty());
    EXPECT_NE(gConsole[0].find("could not write"), std::string::npos) << gConsole[0];
    std::set<std::string> names;
    ASSERT_TRUE(ListDirectory(GetParentPath(path), names));
    // The failed write removed its own temporary file; the one planted above is still there.
    EXPECT_EQ(names.size(), 2u) << "the preferences and the earlier run's temporary file";
}

// The end of a frame hands its write to the store's thread; a sync waits for
// it, and a write of that thread that failed is written again.
TEST_F(PlayerPrefsTest, AFramesWriteLandsFromTheStoresThreadAndAFailedOneIsWrittenAgain)
{
    // Far from the throttle's earlier writes, a write apart each.
    static double now = 1e9;
    PlayerPrefs::TrySetInt("level", 3);
    // The time is an argument, so the throttle is passed by adding 10 instead of waiting. The
    // variable is static, so running the test again in the same process still moves forward.
    PlayerPrefs::SyncIfChanged(now += 10);
    // Waits for the store's thread, without which the file could be read before the write has
    // landed.
    PlayerPrefs::Sync();
    EXPECT_NE(Read(path).find("i level=3\n"), std::string::npos) << Read(path);

    bool synced = true;
    {
        // The limit holds for the whole process, so it stops the store's thread as well as this
        // one.
        SmallFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        PlayerPrefs::TrySetInt("level", 4);
        PlayerPrefs::SyncIfChanged(now += 10);
        EXPECT_FALSE(GetStandardUserDefaults().IsDirty()) << "the values were handed over";
        // Waits for the thread's write, which fails, and tries again.
        synced = GetStandardUserDefaults().Synchronize();
    }
    EXPECT_FALSE(synced);
    ASSERT_FALSE(gConsole.empty());
    EXPECT_NE(gConsole[0].find("could not write"), std::string::npos) << gConsole[0];
    EXPECT_NE(Read(path).find("i level=3\n"), std::string::npos) << "the old file stays";

    // With the limit gone, the value that failed twice is still remembered as unsaved and is
    // written now.
    EXPECT_TRUE(GetStandardUserDefaults().Synchronize());
    EXPECT_NE(Read(path).find("i level=4\n"), std::string::npos) << Read(path);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 4);
}

// Two players writing one file at once: each write lands whole.
TEST_F(PlayerPrefsTest, WritersOfOneFileAtOnceEachLandWhole)
{
    // Atomic because both threads count into it.
    std::atomic<int> failures{0};
    auto write = [&](int value) {
        // Each thread has a store of its own, so the file is all they share.
        UserDefaults store(path);
        for (int i = 0; i < 100; ++i)
        {
            store.SetInteger("writer", value);
            if (!store.Synchronize())
                ++failures;
        }
    };
    std::thread first(write, 1), second(write, 2);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    Restart();
    const int last = PlayerPrefs::GetInt("writer", 0);
    // Either writer may come last, but the file must parse and hold one of the two values, not a
    // mixture.
    EXPECT_TRUE(last == 1 || last == 2) << last;
    std::set<std::string> names;
    ASSERT_TRUE(ListDirectory(GetParentPath(path), names));
    // Just the preferences remain: neither writer left a temporary file.
    EXPECT_EQ(names.size(), 1u);
}

TEST_F(PlayerPrefsTest, ADamagedFileKeepsEveryGoodEntryAndReportsEachSkippedLineOnce)
{
    PlayerPrefs::TrySetInt("kept", 1);
    PlayerPrefs::TrySetString("name", "Ada");
    PlayerPrefs::Sync();
    const std::string good = Read(path);
    struct Case
    {
        std::string contents;
        std::vector<int> skippedLines;
        std::vector<std::string> reasons;
        // False for the file cut short as well, although its first entry survives; the checks
        // treat that case separately.
        bool goodEntriesKept;
    };
    const Case cases[] = {
        {"not a preferences file\n", {1}, {"not the header"}, false},
        {"", {1}, {"the file is empty"}, false},
        {good.substr(0, good.size() - 1), {3}, {"cut short"}, false},
        {good + "i broken-line-without-value\n", {4}, {"not a \"<kind> <key>=<value>\" entry"}, true},
        {good + "i number=12abc\n", {4}, {"not a whole number"}, true},
        {good + "i big=99999999999999999999\n", {4}, {"out of range"}, true},
        {good + "f ratio=1.5x\n", {4}, {"number is malformed"}, true},
        {good + "x kind=1\n", {4}, {"kind is not i, f or s"}, true},
        {good + "s bad=%4\n", {4}, {"broken %XX escape"}, true},
        {"ArdynPrefs 2\n" + good.substr(good.find('\n') + 1) + "\x01\xff\x1b[31m\n",
         {1, 4},
         {"not the header", "not a \"<kind> <key>=<value>\" entry"},
         true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.contents);
        ASSERT_TRUE(WriteBytesToFile(test.contents.data(), test.contents.size(), path));
        // Removes the copy kept by the case before, so this case's copy gets number 1 again.
        DeleteFileOrDirectory(path + ".corrupt.1");
        gConsole.clear();
        Restart();
        // A file cut short loses only its unterminated last line.
        const bool cutShort = test.reasons[0] == "cut short";
        // Reading a value also makes sure that the file has been loaded before the console text is
        // examined.
        EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), test.goodEntriesKept || cutShort ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetString("name", ""), test.goodEntriesKept ? "Ada" : "");
        std::string log;
        for (const std::string& line : gConsole)
            log += line;
        for (size_t i = 0; i < test.skippedLines.size(); ++i)
        {
            const std::string report = FormatString("line %d of \"%s\" was skipped: ", test.skippedLines[i], path.c_str());
            const size_t at = log.find(report);
            ASSERT_NE(at, std::string::npos) << report << " in\n" << log;
            // The search starts at the report of this line, so a reason given for an earlier line
            // cannot satisfy it.
            EXPECT_NE(log.find(test.reasons[i], at), std::string::npos) << log;
        }
        // The damaged file is kept as it was; the store holds the kept entries.
        EXPECT_EQ(Read(path + ".corrupt.1"), test.contents);
        ASSERT_TRUE(FileExists(path));
        gConsole.clear();
        // The second restart reads the file the store wrote in place of the damaged one, so the
        // kept entries return and nothing is reported.
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), test.goodEntriesKept || cutShort ? 1 : 0);
        EXPECT_TRUE(gConsole.empty()) << "the rewritten file is clean";
    }
}

TEST_F(PlayerPrefsTest, EachSkippedLineIsReportedOnceWithoutItsBytes)
{
    PlayerPrefs::TrySetInt("kept", 1);
    PlayerPrefs::Sync();
    const std::string contents = Read(path) + "i big=99999999999999999999\n\x01\xff\x1b[31m\n";
    ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), path));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), 1);
    std::string log;
    for (const std::string& line : gConsole)
        log += line;
    const std::string reports[] = {"line 3 of \"" + path + "\" was skipped: its integer is out of range",
                                   "line 4 of \"" + path + "\" was skipped: it is not a",
                                   "was damaged: 1 entries were kept, and the damaged file was moved to \"" + path +
                                       ".corrupt.1\""};
    for (const std::string& report : reports)
    {
        const size_t at = log.find(report);
        ASSERT_NE(at, std::string::npos) << report << " in\n" << log;
        // Searching on from just past the first match finds a second copy of the same report.
        EXPECT_EQ(log.find(report, at + 1), std::string::npos) << "reported twice: " << report;
    }
    // A damaged line is described by number and reason and its bytes are not echoed, so a broken
    // file cannot send control sequences to the terminal.
    EXPECT_EQ(log.find("\x1b"), std::string::npos);
    EXPECT_EQ(log.find("\xff"), std::string::npos);
    // Reading the store again reports nothing more.
    gConsole.clear();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), 1);
    EXPECT_TRUE(gConsole.empty());
}

TEST_F(PlayerPrefsTest, ASecondDamagedFileKeepsTheFirstCopy)
{
    const std::string first = "damaged once\n";
    const std::string second = "damaged twice\n";
    PlayerPrefs::TrySetInt("kept", 1);
    PlayerPrefs::Sync();
    ASSERT_TRUE(WriteBytesToFile(first.data(), first.size(), path));
    Restart();
    // The read loads the damaged file, which moves it aside before the second one is written to
    // the same path.
    PlayerPrefs::GetInt("kept", 0);
    ASSERT_TRUE(WriteBytesToFile(second.data(), second.size(), path));
    Restart();
    PlayerPrefs::GetInt("kept", 0);
    EXPECT_EQ(Read(path + ".corrupt.1"), first);
    // The number goes up when a copy already exists, so the first damaged file is not overwritten.
    EXPECT_EQ(Read(path + ".corrupt.2"), second);
}

} // namespace

TEST_F(PlayerPrefsTest, ThePrefsSwitchKeepsTheStoreInItsFileWithSortedKeys)
{
    // Neither an empty path nor a folder names a store; the current one stays.
    EXPECT_FALSE(UsePlayerPrefsFile(""));
    // The trailing slash marks a folder. After both refusals the store in use must still take and
    // return values.
    EXPECT_FALSE(UsePlayerPrefsFile(folder / "isolated/"));
    PlayerPrefs::TrySetInt("Kept", 1);
    EXPECT_EQ(1, PlayerPrefs::GetInt("Kept", 0));

    const std::string isolated = folder / "isolated/run.prefs";
    ASSERT_TRUE(UsePlayerPrefsFile(isolated));
    // A fresh store: nothing of the one before.
    EXPECT_EQ(0, PlayerPrefs::GetInt("Kept", 0));
    // The keys are set out of order on purpose; the file lists them as Apple, Mango, Zebra
    // whatever their kind.
    PlayerPrefs::TrySetInt("Zebra", 1);
    PlayerPrefs::TrySetString("Mango", "ripe");
    PlayerPrefs::TrySetInt("Apple", -2);
    PlayerPrefs::Sync();
    EXPECT_EQ("ArdynPrefs 1\ni Apple=-2\ns Mango=ripe\ni Zebra=1\n", Read(isolated));
    // "Kept" was never synced, and switching files drops it instead of writing it to the old path.
    EXPECT_FALSE(FileExists(path)) << "the earlier store was written too";
    // The switch outlasts a restart: the new store opens the isolated file again and finds -2
    // there.
    Restart();
    EXPECT_EQ(-2, PlayerPrefs::GetInt("Apple", 0));
}
