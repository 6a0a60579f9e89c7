#pragma once
// --frame-times FILE: how long each frame of the run took (its update, drawing and present), kept
// in memory and written as milliseconds, one a line, when the run ends; marks ("# what") between
// them say where the run was. For benchmarks that play the real executable in a window and need
// its frames, not only its log.
#include <filesystem>
#include <string>
#include <vector>

namespace fourteen {

class FrameTimes {
  public:
    void Add(double seconds) { lines_.push_back({seconds * 1000, {}}); }
    void Mark(std::string what) { lines_.push_back({0, std::move(what)}); }
    bool Write(const std::filesystem::path& file, std::string* error) const;

  private:
    struct Line {
        double ms;
        std::string mark;  // empty for a frame
    };
    std::vector<Line> lines_;
};

}  // namespace fourteen
