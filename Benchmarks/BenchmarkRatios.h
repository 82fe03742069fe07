#pragma once

// Runs the registered benchmarks and then prints, for each pair of an engine
// benchmark and its baseline in the same binary, the ratio of their medians,
// so a table of one run reads without arithmetic. A pair names two benchmark
// prefixes; every run of the first (with its arguments and thread count) is
// compared with the run of the second that has the same suffix.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchmarkRatios
{
enum Measure
{
    // CPU time per iteration: subject / baseline, above 1 is slower.
    kCpuTime,
    // Real time per iteration: subject / baseline, above 1 is slower.
    kRealTime,
    // items_per_second: subject / baseline, above 1 is faster.
    kRate
};

struct Pair
{
    const char* subject;
    const char* baseline;
    Measure measure;
};

class Reporter : public benchmark::ConsoleReporter
{
public:
    explicit Reporter(std::vector<Pair> pairs) : benchmark::ConsoleReporter(OO_Tabular), m_Pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.str();
            Samples& samples = m_Samples[name];
            if (std::find(m_Order.begin(), m_Order.end(), name) == m_Order.end())
                m_Order.push_back(name);
            double scale = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            double values[3] = {run.GetAdjustedCPUTime() * scale, run.GetAdjustedRealTime() * scale, 0.0};
            auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end())
                values[kRate] = rate->second.value;
            if (run.run_type == Run::RT_Aggregate)
            {
                if (run.aggregate_name == "median")
                {
                    samples.hasMedian = true;
                    for (int i = 0; i < 3; ++i)
                        samples.median[i] = values[i];
                }
                continue;
            }
            for (int i = 0; i < 3; ++i)
                samples.values[i].push_back(values[i]);
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\nRatios (medians; time ratios above 1 are slower than the baseline, rate ratios above 1 faster)\n");
        for (const std::string& name : m_Order)
        {
            for (const Pair& pair : m_Pairs)
            {
                std::string subject = pair.subject;
                if (name.compare(0, subject.size(), subject) != 0 ||
                    (name.size() > subject.size() && name[subject.size()] != '/'))
                    continue;
                std::string baseline = pair.baseline + name.substr(subject.size());
                auto found = m_Samples.find(baseline);
                if (found == m_Samples.end())
                    continue;
                double a = Median(m_Samples[name], pair.measure);
                double b = Median(found->second, pair.measure);
                if (a <= 0.0 || b <= 0.0)
                    continue;
                static const char* const kWhat[] = {"cpu time", "real time", "rate"};
                std::printf("  %-52s vs %-44s %-9s x%.2f\n", name.c_str(), baseline.c_str(), kWhat[pair.measure],
                            a / b);
            }
        }
        std::fflush(stdout);
    }

private:
    struct Samples
    {
        std::vector<double> values[3];
        double median[3] = {0.0, 0.0, 0.0};
        bool hasMedian = false;
    };

    static double Median(const Samples& samples, Measure measure)
    {
        if (samples.hasMedian)
            return samples.median[measure];
        std::vector<double> sorted = samples.values[measure];
        if (sorted.empty())
            return 0.0;
        std::sort(sorted.begin(), sorted.end());
        size_t middle = sorted.size() / 2;
        return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    }

    std::vector<Pair> m_Pairs;
    std::map<std::string, Samples> m_Samples;
    std::vector<std::string> m_Order;
};

inline int Run(int argc, char** argv, std::vector<Pair> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
}
