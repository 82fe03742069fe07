#pragma once

#include <atomic>

// The progress record of a background load: done out of total, reported
// through an optional output as done * scale / total (1 when total is 0).
struct LoadProgress
{
    // Read by other threads while the load runs.
    std::atomic<float>* output = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;

    LoadProgress() = default;
    LoadProgress(std::atomic<float>* progressOutput, float progressScale, float progressTotal)
        : output(progressOutput), scale(progressScale), total(progressTotal)
    {
    }

    void Advance(float amount)
    {
        done += amount;
        if (done > total)
            done = total;
        if (output != nullptr)
            output->store(total == 0.0f ? 1.0f : done * scale / total);
    }
};
