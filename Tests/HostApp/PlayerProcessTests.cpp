// The player executable as a user starts it: its console lines, exit
// statuses, and a quit by signal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace
{
struct Player
{
    pid_t pid = -1;
    bool waited = false;
    int output = -1;
    std::string text;

    explicit Player(const std::vector<std::string>& arguments)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        std::vector<std::string> words = {ARDYN_PLAYER};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        // No display: the player must run headless even without -batchmode.
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            if (std::string(*entry).rfind("DISPLAY=", 0) != 0 && std::string(*entry).rfind("WAYLAND_DISPLAY=", 0) != 0)
                environment.push_back(*entry);
        }
        environment.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        output = pipeEnds[0];
    }
    ~Player()
    {
        // A test that stopped early leaves no player running.
        if (pid > 0 && !waited)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0)
            close(output);
    }

    // Reads until the text appears or the output ends. A player silent for a
    // minute is stuck: it is killed, so a hang fails the test instead of
    // stalling it.
    bool ReadUntil(const std::string& wanted)
    {
        char buffer[4096];
        while (text.find(wanted) == std::string::npos)
        {
            pollfd readable = {output, POLLIN, 0};
            if (poll(&readable, 1, 60000) == 0)
            {
                text += "\n[the player hung and was killed]\n";
                kill(pid, SIGKILL);
            }
            const ssize_t got = read(output, buffer, sizeof(buffer));
            if (got <= 0)
                return false;
            text.append(buffer, size_t(got));
        }
        return true;
    }
    int Wait()
    {
        ReadUntil(std::string(1, '\0')); // everything, to the end
        int status = 0;
        waitpid(pid, &status, 0);
        waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// The positions of the lines in the text, in order; -1 for a line missing.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t from = 0;
    for (const std::string& line : lines)
    {
        const size_t at = text.find(line, from);
        ASSERT_NE(std::string::npos, at) << "missing or out of order: \"" << line << "\" in\n" << text;
        from = at + line.size();
    }
}
} // namespace

TEST(PlayerProcessTest, AHeadlessRunPrintsTheLaunchInOrderAndSaysItSucceeded)
{
    Player player({"-frames", "4"});
    ASSERT_GT(player.pid, 0);
    EXPECT_EQ(0, player.Wait());
    ExpectLinesInOrder(player.text, {"-> registered mono modules 0x",
                                     "No display is available: the player runs headless\n",
                                     "-> applicationDidFinishLaunching()\n",
                                     "-> applicationDidBecomeActive()\n",
                                     "Initialize engine version: 4.5.2f1 (7c1e0a9d52b3)\n",
                                     "-> applicationWillTerminate()\n",
                                     // The two frames showing the game's view runs and two
                                     // display-link ticks, at the game's 60 frames per second.
                                     "The player ran 4 frames headless (0.03 s of game time) and ended normally.\n"});
    EXPECT_EQ(std::string::npos, player.text.find("(Filename: ")) << player.text;
    // Shutting the managed runtime down leaves nothing waiting on its threads.
    EXPECT_EQ(std::string::npos, player.text.find("Waiting on threads")) << player.text;
}

TEST(PlayerProcessTest, WithoutMainDataTheLaunchFailsWithStatusOne)
{
    Player player({"-batchmode", "-datafolder", "/nonexistent/Data"});
    ASSERT_GT(player.pid, 0);
    EXPECT_EQ(1, player.Wait());
    ExpectLinesInOrder(player.text, {"-> applicationDidFinishLaunching()\n",
                                     "No mainData file was found, quitting player!\n", "   engine intialization failed\n"});
    EXPECT_EQ(std::string::npos, player.text.find("applicationDidBecomeActive")) << player.text;
}

TEST(PlayerProcessTest, SigtermAndSigintEndTheRunThroughCleanShutdown)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        // No frame limit: only the signal ends it.
        Player player({"-batchmode"});
        ASSERT_GT(player.pid, 0);
        ASSERT_TRUE(player.ReadUntil("Initialize engine version")) << player.text;
        kill(player.pid, signal);
        EXPECT_EQ(0, player.Wait()) << signal;
        ExpectLinesInOrder(player.text, {"Quit requested by signal " + std::to_string(signal) + "\n",
                                         "-> applicationWillTerminate()\n", "ended normally.\n"});
    }
}

#ifdef ARDYN_QUIT_SCENARIO_DATA_FOLDER
TEST(PlayerProcessTest, AScriptThatNeverReturnsIsEndedByASecondSignalOrTheGracePeriod)
{
    struct Case
    {
        std::vector<int> signals;
        const char* message;
    };
    const Case cases[] = {
        {{SIGTERM}, "The frame did not end within 5 seconds of the quit signal"},
        {{SIGINT}, "The frame did not end within 5 seconds of the quit signal"},
        {{SIGINT, SIGINT}, "A second quit signal arrived: the player ends now, without its clean-up"},
        {{SIGTERM, SIGINT}, "A second quit signal arrived: the player ends now, without its clean-up"},
    };
    // The players run side by side: each case's grace period runs out while
    // the others' do.
    setenv("LOOP_IN", "3", 1);
    std::vector<std::unique_ptr<Player>> players;
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        players.push_back(std::make_unique<Player>(
            std::vector<std::string>{"-batchmode", "-datafolder", ARDYN_QUIT_SCENARIO_DATA_FOLDER}));
        ASSERT_GT(players.back()->pid, 0);
    }
    unsetenv("LOOP_IN");
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        Player& player = *players[c];
        ASSERT_TRUE(player.ReadUntil("looping forever")) << player.text;
        // The script's loop spins on the main thread until the player ends:
        // at the lowest priority it takes only the time the other tests
        // running beside leave (two of the four spin for the whole grace
        // period). The signals and the grace period's alarm still reach it
        // when it next runs; what is checked is what it prints and its
        // status, not how soon.
        setpriority(PRIO_PROCESS, player.pid, 19);
        for (size_t i = 0; i < cases[c].signals.size(); ++i)
        {
            // A second signal is sent once the player heard the first.
            if (i > 0)
            {
                ASSERT_TRUE(player.ReadUntil("the player ends after the current frame")) << player.text;
            }
            kill(player.pid, cases[c].signals[i]);
        }
    }
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        Player& player = *players[c];
        EXPECT_EQ(128 + cases[c].signals.back(), player.Wait()) << player.text;
        EXPECT_NE(std::string::npos, player.text.find(cases[c].message)) << player.text;
        // The clean-up would wait for the frame that never ends.
        EXPECT_EQ(std::string::npos, player.text.find("applicationWillTerminate")) << player.text;
    }
}

TEST(PlayerProcessTest, DamagedMetadataOfAScriptAssemblyIsRefusedNamingTheFileAndNeverAbortsThePlayer)
{
    namespace fs = std::filesystem;
    char folderTemplate[] = "/tmp/ardyn-damaged-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const fs::path data = fs::path(folderTemplate) / "Data";
    fs::copy(ARDYN_QUIT_SCENARIO_DATA_FOLDER, data, fs::copy_options::recursive);
    const fs::path assembly = data / "Managed" / "ScenarioScripts.dll";
    std::ifstream input(assembly, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    input.close();
    // The loader reads the metadata from its signature on.
    const size_t metadata = good.find("BSJB");
    ASSERT_NE(metadata, std::string::npos);

    // Damage of every kind the metadata can take: bits flipped at places
    // spread over the stream headers, the tables and the heaps (a fixed
    // sequence, so every run damages the same places).
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int refused = 0;
    for (int variant = 0; variant < 40; ++variant)
    {
        std::string damaged = good;
        for (int flip = 0; flip < 2; ++flip)
            damaged[metadata + next() % (good.size() - metadata)] ^= char(1 << (next() % 8));
        std::ofstream(assembly, std::ios::binary | std::ios::trunc) << damaged;
        // Nothing is drawn: what is checked is the assembly's loading.
        Player player({"-batchmode", "-nographics", "-frames", "3", "-datafolder", data.string()});
        const int status = player.Wait();
        EXPECT_TRUE(status == 0 || status == 1) << "variant " << variant << " ended with " << status << "\n"
                                                << player.text;
        // The log names each assembly before the runtime reads it.
        EXPECT_NE(player.text.find("Loading " + assembly.string()), std::string::npos) << player.text;
        if (player.text.find("The assembly \"Managed/ScenarioScripts.dll\" is damaged and is not loaded: ") !=
            std::string::npos)
            ++refused;
    }
    EXPECT_GT(refused, 0) << "no damage was found";
    fs::remove_all(folderTemplate);
}
#endif

TEST(PlayerProcessTest, BadSwitchesAndScriptLinesAreReported)
{
    Player frames({"-batchmode", "-frames", "ten"});
    EXPECT_EQ(1, frames.Wait());
    EXPECT_NE(std::string::npos, frames.text.find("-frames needs a whole number of frames")) << frames.text;

    char path[] = "/tmp/ardyn-script-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string script = "0 down 0 10 10\n1 up 0 10 10\n2 fly\n2 \x1b[31mred\x01\xff\n3 quit\n";
    ASSERT_EQ(ssize_t(script.size()), write(fd, script.data(), script.size()));
    close(fd);
    Player scripted({"-batchmode", "-input", path});
    EXPECT_EQ(0, scripted.Wait());
    unlink(path);
    EXPECT_NE(std::string::npos, scripted.text.find(std::string(path) + " line 3 skipped: unknown event kind \"fly\""))
        << scripted.text;
    // The file's bytes are quoted, never echoed raw.
    EXPECT_NE(std::string::npos,
              scripted.text.find(std::string(path) + " line 4 skipped: unknown event kind \"\\x1B[31mred\\x01\\xFF\""))
        << scripted.text;
    EXPECT_EQ(std::string::npos, scripted.text.find('\x1b')) << scripted.text;
    // The quit of line 5 ends the run before tick 4: the two frames of the
    // start and three display-link ticks.
    EXPECT_NE(std::string::npos, scripted.text.find("The player ran 5 frames headless")) << scripted.text;

    // Input that cannot be read is an error: the player does not start.
    const struct
    {
        const char* path;
        const char* message;
    } unreadable[] = {
        {"/tmp", "Scripted input \"/tmp\" is not a file"},
        {"/nonexistent/input", "Scripted input \"/nonexistent/input\" cannot be read"},
    };
    for (const auto& test : unreadable)
    {
        Player player({"-batchmode", "-input", test.path});
        EXPECT_EQ(1, player.Wait()) << player.text;
        EXPECT_NE(std::string::npos, player.text.find(test.message)) << player.text;
        EXPECT_EQ(std::string::npos, player.text.find("applicationDidFinishLaunching")) << player.text;
    }
}
