#pragma once
// Whole-text number parsing for the command line and scripts: the entire text must be the number.
#include <charconv>
#include <string>

namespace fourteen {

template <class T>
bool ParseWhole(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            out = static_cast<T>(std::stod(s, &used));
            return used == s.size();
        } catch (...) {
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

}  // namespace fourteen
