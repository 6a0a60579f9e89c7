#pragma once
// What the fuzz targets share: a quiet log, the game's component types, and a fault that libFuzzer
// sees as a crash (any sanitizer report is one already).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app.h"
#include "engine/log.h"

namespace fourteen::fuzz {

inline void Prepare() {
    static const bool done = [] {
        Log::SetQuiet(true);
        RegisterAllComponents();
        return true;
    }();
    (void)done;
}

// A broken promise of the code under test, not merely odd input.
[[noreturn]] inline void Fault(std::string_view what) {
    std::fprintf(stderr, "fuzz fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fourteen::fuzz
