/*
 * Builds the whole text in memory and hands it to WriteFileAtomic in one call, whose result
 * becomes Write's own.
 */
#include "app/frame_times.h"

#include <cstdio>

#include "engine/file_io.h"

namespace fourteen {

bool FrameTimes::Write(const std::filesystem::path& file, std::string* error) const {
    std::string text;
    // An estimate: 16.667 and its newline take 7 bytes.
    text.reserve(lines_.size() * 8);
    char number[32];
    for (const Line& l : lines_) {
        if (!l.mark.empty()) {
            text += "# " + l.mark + "\n";
            continue;
        }
        std::snprintf(number, sizeof number, "%.3f\n", l.ms);
        text += number;
    }
    return WriteFileAtomic(file, text, error);
}

}  // namespace fourteen
