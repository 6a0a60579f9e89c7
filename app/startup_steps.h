#pragma once
// The developer log's account of a launch: how long each step before the first drawn frame took,
// written as one line once that frame is on screen ("start-up: SDL 14.1 ms, window 2.0 ms, ...").
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace fourteen {

class StartupSteps {
  public:
    // The step that ends now, timed from the end of the one before (the first from construction).
    void Mark(const char* step);
    std::string Summary() const;

  private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    std::vector<std::pair<const char*, double>> steps_;  // name, milliseconds
};

}  // namespace fourteen
