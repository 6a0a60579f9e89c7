#include "engine/log.h"

#include <unistd.h>

#include <iostream>

#include "engine/file_io.h"

namespace fourteen::Log {
namespace {

struct State {
    bool quiet = false;
    OutFile file;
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

// A line longer than this is cut (at a character's start) and says how much was left out, so that
// one huge text (a key name, a trace) cannot fill the file by itself.
constexpr std::size_t kMaxLineBytes = 16 * 1024;

std::string Capped(std::string_view text) {
    if (text.size() <= kMaxLineBytes) return std::string(text);
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + " ... (" + std::to_string(text.size() - cut) + " bytes more)";
}

// The log is the save folder's own file: a link, pipe or device planted under its name is taken
// away (never what a link points at) and a new file made in its place.
void Open(State& state) {
    std::string error;
    if (!state.file.Open(state.path, OutFile::Mode::Append, &error) &&
        !std::filesystem::is_directory(state.path)) {
        ::unlink(state.path.c_str());
        state.file.Open(state.path, OutFile::Mode::Append, &error);
    }
    state.size = state.file.Size();
}

// The full file becomes the older one and a new file starts.
void Rotate(State& state) {
    state.file.Close();
    std::error_code ec;
    std::filesystem::rename(state.path, OlderFile(state.path), ec);
    if (ec) std::filesystem::remove(state.path, ec);  // never let the file grow past its cap
    Open(state);
}

void Append(State& state, Level level, std::string_view text) {
    const std::string line = std::string(Tag(level)) + std::string(text) + "\n";
    if (state.size > 0 && state.size + line.size() > state.cap) Rotate(state);
    if (!state.file.IsOpen()) return;
    // One write a line, so the file still holds the last words after a crash.
    if (state.file.Write(line, nullptr)) state.size += line.size();
}

}  // namespace

std::filesystem::path OlderFile(const std::filesystem::path& file) {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

void Write(Level level, std::string_view whole) {
    State& state = Shared();
    const std::string text = Capped(whole);
    if (!state.quiet) std::cerr << Tag(level) << text << '\n';
    if (state.file.IsOpen()) Append(state, level, text);
    Remember(state, level, text);
}

void Message(std::string_view text) { Write(Level::Message, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

void SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    State& state = Shared();
    state.file.Close();
    state.path = file;
    state.cap = maxBytes;
    if (file.empty()) return;
    Open(state);
    if (!state.file.IsOpen()) Warning("log: cannot open " + file.string() + " for appending");
}

void SetQuiet(bool quiet) { Shared().quiet = quiet; }

const std::vector<Line>& Recent() { return Shared().recent; }
void ClearRecent() { Shared().recent.clear(); }

}  // namespace fourteen::Log
