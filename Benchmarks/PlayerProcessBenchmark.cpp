// The built player as a process, headless (-batchmode):
//   - start-up: the wall time from starting the program to the end of its
//     first frame (-frames 1), on the game's data folder and on the
//     LifeCycle scenario's scripted scene. The end of the first frame is the
//     moment the player announces its termination, which a run of one frame
//     does right after that frame; the engine's shutdown that follows is not
//     counted. The player writes to a pseudo-terminal, so that its
//     announcements arrive line by line;
//   - a headless frame: the processor time (user and system, all threads) of
//     a run of 301 frames less that of a run of 1 frame, per frame, on the
//     game's data folder.
//
// Setting ARDYN_PLAYER_BASELINE to another player binary measures it too, in
// the same run, under the name "baseline".
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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
double TimeToFirstFrameEnd(const std::string& player, const std::string& data)
{
    const auto start = std::chrono::steady_clock::now();
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return -1.0;
    if (child == 0)
    {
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

void BM_PlayerStartToFirstFrameEnd(benchmark::State& state, const std::string& player, const std::string& data)
{
    for (auto _ : state)
    {
        const double seconds = TimeToFirstFrameEnd(player, data);
        if (seconds < 0.0)
        {
            state.SkipWithError(("the player did not finish a frame: " + player).c_str());
            break;
        }
        state.SetIterationTime(seconds);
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

void Register(const std::string& name, const std::string& player)
{
    benchmark::RegisterBenchmark(("BM_PlayerHeadlessFrameProcessorTime/" + name).c_str(),
                                 BM_PlayerHeadlessFrameProcessorTime, player, std::string(ARDYN_DATA_FOLDER))
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
    const struct
    {
        const char* name;
        const char* folder;
    } folders[] = {{"game", ARDYN_DATA_FOLDER}, {"scripted", ARDYN_SCRIPTED_DATA_FOLDER}};
    for (const auto& folder : folders)
        benchmark::RegisterBenchmark(("BM_PlayerStartToFirstFrameEnd/" + name + "/" + folder.name).c_str(),
                                     BM_PlayerStartToFirstFrameEnd, player, std::string(folder.folder))
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    Register("player", ARDYN_PLAYER);
    if (const char* baseline = std::getenv("ARDYN_PLAYER_BASELINE"))
        Register("baseline", baseline);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
