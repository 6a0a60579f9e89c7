#include "engine/log.h"

#include <fstream>
#include <iostream>

namespace fourteen::Log {
namespace {

struct State {
    bool quiet = false;
    std::ofstream file;
    std::vector<Line> recent;
};

// Built on first use, so logging from static initialisers elsewhere is safe.
State& Shared() {
    static State state;
    return state;
}

std::string_view Tag(Level level) {
    switch (level) {
        case Level::Message:
            return "[message] ";
        case Level::Warning:
            return "[warning] ";
        case Level::Error:
            return "[error] ";
    }
    return "[?] ";
}

void Remember(State& state, Level level, std::string_view text) {
    // The window is small, so dropping from the front stays cheap.
    if (state.recent.size() >= kRecentLines) state.recent.erase(state.recent.begin());
    state.recent.push_back({level, std::string(text)});
}

}  // namespace

void Write(Level level, std::string_view text) {
    State& state = Shared();
    if (!state.quiet) std::cerr << Tag(level) << text << '\n';
    if (state.file.is_open()) {
        // Flushed per line so the file still holds the last words after a crash.
        state.file << Tag(level) << text << '\n';
        state.file.flush();
    }
    Remember(state, level, text);
}

void Message(std::string_view text) { Write(Level::Message, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

void SetFile(const std::filesystem::path& file) {
    State& state = Shared();
    if (state.file.is_open()) state.file.close();
    state.file.clear();
    if (file.empty()) return;
    state.file.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!state.file.is_open()) Warning("log: cannot open " + file.string() + " for appending");
}

void SetQuiet(bool quiet) { Shared().quiet = quiet; }

const std::vector<Line>& Recent() { return Shared().recent; }
void ClearRecent() { Shared().recent.clear(); }

}  // namespace fourteen::Log
