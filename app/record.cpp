/*
 * Turns a live run into script text that ParseScript can read back, and supplies a clock driven by
 * game time. Open writes the seed and start lines, Attach hooks the engine's input so that events
 * gather in pending_ during a frame, and AfterFrame turns them into timed lines, along with any
 * clock or window change. Finish adds the end line and unhooks the engine.
 */
#include "app/record.h"

#include <cmath>
#include <cstdio>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"

namespace fourteen {
namespace {
std::string Number(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}
// Screen pixels to the script's reference-canvas coordinates (the script's mapping is linear).
Vec2 ScreenToScript(const Engine& engine, Vec2 screen) {
    // Two mapped points are enough to invert a linear mapping. If x 0 lands on pixel 100 and x
    // 1000 on pixel 600, pixel 350 gives (350 - 100) * 1000 / 500 = 500.
    const Vec2 o = engine.ScriptToScreen({0, 0}), u = engine.ScriptToScreen({1000, 1000});
    return {(screen.x - o.x) * 1000 / (u.x - o.x), (screen.y - o.y) * 1000 / (u.y - o.y)};
}
const char* Verb(RawPointer::Kind k) {
    switch (k) {
        case RawPointer::Kind::Press:
            return "press";
        case RawPointer::Kind::Release:
            return "release";
        case RawPointer::Kind::Move:
            break;
    }
    return "move";
}
}  // namespace

// Whole seconds only, so 12.9 s of game time counts as 12, and Now and UnixSeconds step together.
// With no current world the clock stands at its start.
std::int64_t GameTimeClock::Elapsed() const {
    return World::HasCurrent() ? static_cast<std::int64_t>(std::floor(World::Current().Total())) : 0;
}
LocalDateTime GameTimeClock::Now() const { return AddSeconds(start_.local, Elapsed()); }
std::int64_t GameTimeClock::UnixSeconds() const { return start_.unixSeconds + Elapsed(); }

bool InputRecorder::Open(const std::filesystem::path& file, std::uint64_t seed, const ScriptStart& start,
                         std::string* error) {
    std::string why;
    if (!out_.Open(file, OutFile::Mode::Truncate, &why)) {
        *error = "cannot write the recording " + file.string() + ": " + why;
        return false;
    }
    const LocalDateTime& t = start.local;
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    Put("seed " + std::to_string(seed) + "\n# Fourteen input recording. Replay it with: fourteen --script " +
        file.filename().string() + "\nstart " + when + " " + std::to_string(start.unixSeconds) + "\n");
    if (!error_.empty()) *error = error_;
    return error_.empty();
}

void InputRecorder::Put(const std::string& text) {
    // Written as it comes, so the recording is kept if the game then fails; the first failure stays.
    std::string why;
    // After a failure nothing more is written, so the file never has a gap followed by later
    // lines.
    if (error_.empty() && !out_.Write(text, &why)) error_ = "cannot write the recording: " + why;
}

void InputRecorder::Attach(Engine& engine) {
    engine_ = &engine;
    engine.input().SetObserver([this](const RawInput& e) {
        // Fed before the frame's time advances: the replay feeds it before the same frame.
        pending_.push_back({engine_->world().Total(), e});
    });
}

void InputRecorder::Line(double at, const std::string& command) {
    // Rounded down: a replay feeds a command before the first frame that starts at or after its time.
    Put("at " + Number(std::floor(at * 1e4) / 1e4, 4) + " " + command + "\n");
}

void InputRecorder::AfterFrame(Engine& engine, const Backend& backend, std::int64_t offset) {
    // The total read after the previous frame is the time this frame began. Clock and resize lines
    // carry it and go out before the input lines, because a replay keeps file order within one
    // time.
    const double at = frameStart_;
    frameStart_ = engine.world().Total();
    if (offset != offset_) {
        // The script's clock command is relative: an offset going from 3600 to 7200 is written as
        // "clock +3600".
        const std::int64_t d = offset - offset_;
        Line(at, "clock " + std::string(d >= 0 ? "+" : "") + std::to_string(d));
        offset_ = offset;
    }
    // The stored size starts at 0 by 0, so the first frame writes the window's starting size.
    if (backend.Width() != width_ || backend.Height() != height_) {
        width_ = backend.Width();
        height_ = backend.Height();
        Line(at, "resize " + std::to_string(width_) + " " + std::to_string(height_));
    }
    for (const Pending& p : pending_) {
        const RawInput& e = p.input;
        if (e.kind == RawInput::Kind::Pointer) {
            const Vec2 s = ScreenToScript(engine, e.pointer.screen);
            Line(p.at, std::string(Verb(e.pointer.kind)) + " " + Number(s.x, 3) + " " + Number(s.y, 3));
        } else if (e.key.find('#') != std::string::npos || e.key.empty()) {
            // The parser cuts a line at '#' and keydown needs a name, so such a line could make
            // the whole recording unreadable.
            Log::Warning("recording: the key '" + e.key + "' cannot be written in a script; left out");
        } else {
            Line(p.at, std::string(e.kind == RawInput::Kind::KeyDown ? "keydown " : "keyup ") + e.key);
        }
    }
    pending_.clear();
}

void InputRecorder::Finish(double at) {
    // A second call is harmless: only one end line is written.
    if (finished_ || !out_.IsOpen()) return;
    finished_ = true;
    Line(at, "end");
    if (engine_) engine_->input().SetObserver(nullptr);
}

InputRecorder::~InputRecorder() {
    // The observer holds this recorder's address, so it must not outlive it. The engine must still
    // exist here unless Finish has run.
    if (engine_ && !finished_) engine_->input().SetObserver(nullptr);
}

}  // namespace fourteen
