/*
 * Splits a launch into back-to-back timed steps, whose sum is the time from construction to the
 * last Mark, and formats them as one line.
 */
#include "app/startup_steps.h"

#include <cstdio>

namespace fourteen {

void StartupSteps::Mark(const char* step) {
    const auto now = std::chrono::steady_clock::now();
    // Only the pointer is kept, so the text must outlive this object.
    steps_.emplace_back(step, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
}

std::string StartupSteps::Summary() const {
    std::string s = "start-up:";
    double total = 0;
    char ms[32];
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        std::snprintf(ms, sizeof ms, " %.1f ms", steps_[i].second);
        s += (i ? ", " : " ") + std::string(steps_[i].first) + ms;
        total += steps_[i].second;
    }
    std::snprintf(ms, sizeof ms, "; %.1f ms in all", total);
    return s + ms;
}

}  // namespace fourteen
