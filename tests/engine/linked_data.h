#pragma once
// A data folder of links to every shipped file, so that a test can damage one of them (replacing
// its link by a real file) and leave the shipped data as it is.
#include <filesystem>

namespace fourteen::testing_data {

inline void LinkShippedData(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::absolute(from);
    fs::create_directories(to);
    for (const auto& e : fs::recursive_directory_iterator(shipped)) {
        const fs::path at = to / fs::relative(e.path(), shipped);
        if (e.is_directory())
            fs::create_directories(at);
        else
            fs::create_symlink(e.path(), at);
    }
}

}  // namespace fourteen::testing_data
