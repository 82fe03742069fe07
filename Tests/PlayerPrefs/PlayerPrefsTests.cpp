#include "Classes/Ardyn/PlayerPrefs.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/IntegerPreferences.h"
#include "Tests/Core/FilesTestFolder.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

namespace
{
std::vector<std::string> gConsole;

int CaptureConsole(int, const char* format, va_list args)
{
    char text[2048];
    vsnprintf(text, sizeof(text), format, args);
    gConsole.push_back(text);
    return 0;
}

class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folder / "config/com.example.soccer.prefs";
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
    EXPECT_TRUE(PlayerPrefs::TrySetString("name_of@team", "blue"));
    EXPECT_EQ(PlayerPrefs::GetString("name@of_team", ""), "blue");
    EXPECT_EQ(PlayerPrefs::GetInt("Player_1", -1), -1) << "keys are case-sensitive";
}

TEST_F(PlayerPrefsTest, AValueOfAnotherKindReadsAsTheDefault)
{
    UserDefaults& store = GetStandardUserDefaults();
    store.SetText("text number", "12");
    store.SetFloat("float", 2.5);
    store.SetInteger("integer", 3);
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
    const Case cases[] = {
        {"yes", false, true}, {"no", true, false}, {"YES", false, false},
        {"Yes", true, true},  {"1", false, false}, {nullptr, true, true},
    };
    for (const Case& c : cases)
    {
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

    const std::string awkward = "line\nbreak = 100% \"quoted\" \xc3\xa9t\xc3\xa9";
    PlayerPrefs::TrySetInt("goals", 5);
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
    EXPECT_EQ(volume->number, 0.1);
    EXPECT_TRUE(gConsole.empty());
}

TEST_F(PlayerPrefsTest, AnInterruptedSyncLeavesTheOldFileIntact)
{
    PlayerPrefs::TrySetInt("level", 3);
    PlayerPrefs::Sync();
    const std::string before = Read(path);

    // A run that died while writing left its temporary file cut short.
    const std::string partial = path + ".partial";
    const std::string cut = before.substr(0, before.size() / 2);
    ASSERT_TRUE(WriteBytesToFile(cut.data(), cut.size(), partial));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 3);

    // A write that cannot finish reports itself and keeps the old file.
    DeleteFileOrDirectory(partial);
    ASSERT_TRUE(CreateDirectory(partial));
    PlayerPrefs::TrySetInt("level", 4);
    EXPECT_FALSE(GetStandardUserDefaults().Synchronize());
    EXPECT_EQ(Read(path), before);
    ASSERT_FALSE(gConsole.empty());
    EXPECT_NE(gConsole[0].find("could not write"), std::string::npos) << gConsole[0];
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsSetAsideAndThePlayerStartsEmpty)
{
    PlayerPrefs::TrySetInt("kept", 1);
    PlayerPrefs::Sync();
    const std::string good = Read(path);
    const std::string cases[] = {
        "not a preferences file\n",
        good.substr(0, good.size() - 1),        // the last line cut short
        good + "i broken-line-without-value\n", // a malformed entry
        good + "i number=12abc\n",
        good + "x kind=1\n",
    };
    for (const std::string& contents : cases)
    {
        ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), path));
        DeleteFileOrDirectory(path + ".corrupt");
        gConsole.clear();
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), 0) << contents;
        EXPECT_FALSE(FileExists(path)) << contents;
        EXPECT_EQ(Read(path + ".corrupt"), contents);
        ASSERT_EQ(gConsole.size(), 1u);
        EXPECT_NE(gConsole[0].find("could not be read and was moved to"), std::string::npos) << gConsole[0];
    }
}
} // namespace
