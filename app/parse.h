#pragma once
// Whole-text number parsing for the command line and scripts: the entire text must be the number,
// and a floating-point one must be finite.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace fourteen {

template <class T>
bool ParseWhole(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            const double v = std::stod(s, &used);
            // NaN and the infinities are no number of seconds or pixels; nor is a double past T's range.
            if (used != s.size() || !std::isfinite(v) || std::abs(v) > std::numeric_limits<T>::max())
                return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

}  // namespace fourteen
