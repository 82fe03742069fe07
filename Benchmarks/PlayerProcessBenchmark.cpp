// The built player as a process, headless (-batchmode):
//   - start-up: the wall time from starting the program to the end of its
//     first frame (-frames 1), on the game's data folder and on the
//     LifeCycle scenario's scripted scene. The end of the first frame is the
//     moment the player announces its termination, which a run of one frame
//     does right after that frame; the engine's shutdown that follows is not
//     counted. The player writes to a pseudo-terminal, so that its
//     announcements arrive line by line. Every repetition is one start; the
//     figure to read is the median over the repetitions. One start before
//     the first repetition is not counted: after a build it fills the
//     driver's shader cache and the page cache, which every later start
//     finds full;
//   - a headless frame: the processor time (user and system, all threads) of
//     a run of 301 frames less that of a run of 1 frame, per frame, on the
//     game's data folder.
//
// The player inherits this program's processor set (run it under taskset to
// pin both); the set and its size are in the output's context, the load
// average of every start in its "load1" counter.
//
// Setting ARDYN_PLAYER_BASELINE to another player binary measures it too, in
// the same run: its headless frame under the name "baseline", and its
// start-up in the "baseline_ms" counter of the player's start-up, taking
// turns with the player start by start (which of the two goes first
// alternates), so that both see the same load. The two then start with home
// folders of their own (made under the temporary folder, warmed by two
// starts each, removed at the end): the record of verified script methods in
// the cache folder names the player's file, so players sharing one would each
// rewrite it, and check every method again, at every turn.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
const char kFirstFrameEnded[] = "-> applicationWillTerminate()";

const int kFrames = 300;

// Processor seconds of a whole headless run of frames frames, or a negative
// value when the run failed.
double RunProcessorSeconds(const std::string& player, const std::string& data, int frames)
{
    const pid_t child = fork();
    if (child < 0)
        return -1.0;
    if (child == 0)
    {
        const std::string count = std::to_string(frames);
        if (freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        execl(player.c_str(), player.c_str(), "-batchmode", "-frames", count.c_str(), "-datafolder", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage;
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Seconds to the end of the first frame, or a negative value when the player
// failed to get there.
double TimeToFirstFrameEnd(const std::string& player, const std::string& data, const std::string& home = "")
{
    const auto start = std::chrono::steady_clock::now();
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return -1.0;
    if (child == 0)
    {
        if (!home.empty())
            setenv("HOME", home.c_str(), 1);
        execl(player.c_str(), player.c_str(), "-batchmode", "-frames", "1", "-datafolder", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1.0;
    std::string output;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(terminal, buffer, sizeof(buffer));
        if (got <= 0)
            break;
        output.append(buffer, size_t(got));
        if (seconds < 0.0 && output.find(kFirstFrameEnded) != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return seconds;
}

// The processors this process may run on, as taskset writes them ("4-5"),
// and how many they are.
std::pair<std::string, int> AllowedProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return {"unknown", 0};
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (!CPU_ISSET(cpu, &set))
            continue;
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set))
            ++last;
        if (!list.empty())
            list += ',';
        list += last == cpu ? std::to_string(cpu) : std::to_string(cpu) + "-" + std::to_string(last);
        cpu = last;
    }
    return {list, CPU_COUNT(&set)};
}

double LoadAverage()
{
    double load[1] = {-1.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// The home folders of the players taken in turns, by binary.
std::map<std::string, std::string>& TurnHomes()
{
    static std::map<std::string, std::string> homes;
    return homes;
}

std::string TurnHome(const std::string& binary)
{
    auto found = TurnHomes().find(binary);
    if (found != TurnHomes().end())
        return found->second;
    std::string pattern = (std::filesystem::temp_directory_path() / "ardyn-start-home-XXXXXX").string();
    const std::string home = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    TurnHomes().emplace(binary, home);
    return home;
}

void BM_PlayerStartToFirstFrameEnd(benchmark::State& state, const std::string& player,
                                   const std::string& baseline, const std::string& data)
{
    const bool turns = !baseline.empty();
    const std::string playerHome = turns ? TurnHome(player) : std::string();
    const std::string baselineHome = turns ? TurnHome(baseline) : std::string();
    if (turns && (playerHome.empty() || baselineHome.empty()))
    {
        state.SkipWithError("no home folder could be made for the players' turns");
        return;
    }
    // The first start after a build is not a start like the others (see the
    // top of this file); it is made once per player and folder, twice in a
    // new home folder (the first one writes the caches the second one reads).
    static std::set<std::string> warmed;
    const std::pair<const std::string*, const std::string*> binaries[] = {{&player, &playerHome},
                                                                          {&baseline, &baselineHome}};
    for (const auto& [binary, home] : binaries)
    {
        if (binary->empty() || !warmed.insert(*binary + '\n' + data).second)
            continue;
        for (int start = 0; start < (turns ? 2 : 1); ++start)
            if (TimeToFirstFrameEnd(*binary, data, *home) < 0.0)
            {
                state.SkipWithError(("the player did not finish a frame: " + *binary).c_str());
                return;
            }
    }
    // Turns alternate over the repetitions, which each make one start.
    static int turn = 0;
    for (auto _ : state)
    {
        const bool baselineFirst = !baseline.empty() && (turn++ % 2) == 1;
        double baselineSeconds = 0.0;
        if (baselineFirst)
            baselineSeconds = TimeToFirstFrameEnd(baseline, data, baselineHome);
        const double seconds = TimeToFirstFrameEnd(player, data, playerHome);
        if (turns && !baselineFirst)
            baselineSeconds = TimeToFirstFrameEnd(baseline, data, baselineHome);
        if (seconds < 0.0 || baselineSeconds < 0.0)
        {
            state.SkipWithError(("the player did not finish a frame: " + (seconds < 0.0 ? player : baseline)).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["load1"] = LoadAverage();
        if (!baseline.empty())
            state.counters["baseline_ms"] = baselineSeconds * 1e3;
    }
}

void BM_PlayerHeadlessFrameProcessorTime(benchmark::State& state, const std::string& player,
                                         const std::string& data)
{
    for (auto _ : state)
    {
        const double one = RunProcessorSeconds(player, data, 1);
        const double many = RunProcessorSeconds(player, data, 1 + kFrames);
        if (one < 0.0 || many < 0.0)
        {
            state.SkipWithError(("the player failed: " + player).c_str());
            break;
        }
        state.SetIterationTime((many - one) / kFrames);
    }
}

void RegisterHeadlessFrame(const std::string& name, const std::string& player)
{
    benchmark::RegisterBenchmark(("BM_PlayerHeadlessFrameProcessorTime/" + name).c_str(),
                                 BM_PlayerHeadlessFrameProcessorTime, player, std::string(ARDYN_DATA_FOLDER))
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
}

void RegisterStartUp(const std::string& player, const std::string& baseline)
{
    const struct
    {
        const char* name;
        const char* folder;
    } folders[] = {{"game", ARDYN_DATA_FOLDER}, {"scripted", ARDYN_SCRIPTED_DATA_FOLDER}};
    for (const auto& folder : folders)
        benchmark::RegisterBenchmark(("BM_PlayerStartToFirstFrameEnd/player/" + std::string(folder.name)).c_str(),
                                     BM_PlayerStartToFirstFrameEnd, player, baseline, std::string(folder.folder))
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(15)
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    const char* baseline = std::getenv("ARDYN_PLAYER_BASELINE");
    RegisterHeadlessFrame("player", ARDYN_PLAYER);
    if (baseline != nullptr)
        RegisterHeadlessFrame("baseline", baseline);
    RegisterStartUp(ARDYN_PLAYER, baseline != nullptr ? baseline : "");
    const std::pair<std::string, int> processors = AllowedProcessors();
    benchmark::AddCustomContext("player_processors", processors.first);
    benchmark::AddCustomContext("player_processor_count", std::to_string(processors.second));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    for (const auto& entry : TurnHomes())
        if (!entry.second.empty())
            std::filesystem::remove_all(entry.second, ignored);
    return 0;
}
