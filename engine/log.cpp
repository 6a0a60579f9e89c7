#include "engine/log.h"

#include <fstream>
#include <iostream>

namespace fourteen::Log {
namespace {

struct State {
    bool quiet = false;
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t cap = kLogFileCap;
    std::uintmax_t size = 0;  // bytes in the open file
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

void Open(State& state) {
    state.file.clear();
    state.file.open(state.path, std::ios::out | std::ios::app | std::ios::binary);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(state.path, ec);
    state.size = ec ? 0 : size;
}

// The full file becomes the older one and a new file starts.
void Rotate(State& state) {
    state.file.close();
    std::error_code ec;
    std::filesystem::rename(state.path, OlderFile(state.path), ec);
    if (ec) std::filesystem::remove(state.path, ec);  // never let the file grow past its cap
    Open(state);
}

void Append(State& state, Level level, std::string_view text) {
    const std::uintmax_t bytes = Tag(level).size() + text.size() + 1;
    if (state.size > 0 && state.size + bytes > state.cap) Rotate(state);
    if (!state.file.is_open()) return;
    // Flushed per line so the file still holds the last words after a crash.
    state.file << Tag(level) << text << '\n';
    state.file.flush();
    state.size += bytes;
}

}  // namespace

std::filesystem::path OlderFile(const std::filesystem::path& file) {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

void Write(Level level, std::string_view text) {
    State& state = Shared();
    if (!state.quiet) std::cerr << Tag(level) << text << '\n';
    if (state.file.is_open()) Append(state, level, text);
    Remember(state, level, text);
}

void Message(std::string_view text) { Write(Level::Message, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

void SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    State& state = Shared();
    if (state.file.is_open()) state.file.close();
    state.file.clear();
    state.path = file;
    state.cap = maxBytes;
    if (file.empty()) return;
    Open(state);
    if (!state.file.is_open()) Warning("log: cannot open " + file.string() + " for appending");
}

void SetQuiet(bool quiet) { Shared().quiet = quiet; }

const std::vector<Line>& Recent() { return Shared().recent; }
void ClearRecent() { Shared().recent.clear(); }

}  // namespace fourteen::Log
