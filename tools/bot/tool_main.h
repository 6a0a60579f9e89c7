#pragma once
// What the headless tools (bot, levels) share around their work: numbers from the command line,
// the --help and usage answers, and a save folder of their own that is gone when they end.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/log.h"

namespace fourteen::tool {

template <class T>
bool Number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The whole tool: --help prints the usage, a bad command line exits 2 with it, and the work runs
// quietly with `saveDir` or, when that is empty, a fresh temporary folder removed afterwards.
template <class Args, class ParseFn, class WorkFn>
int Main(const char* name, const char* usage, int argc, char** argv, ParseFn parse, WorkFn work) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::cout << usage;
            return 0;
        }
    Args a;
    std::string error;
    if (!parse(argc, argv, a, error)) {
        std::cerr << name << ": " << error << "\n" << usage;
        return 2;
    }
    Log::SetQuiet(true);
    std::filesystem::path dir = a.saveDir;
    if (!dir.empty()) return work(a, dir);
    dir = std::filesystem::temp_directory_path() /
          ("fourteen-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const int code = work(a, dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace fourteen::tool
