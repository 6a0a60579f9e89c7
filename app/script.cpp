/*
 * Reads the text of an input script into time-ordered commands and plays them into a running
 * engine. ParseScript checks each line and stops at the first bad one, and LoadScript wraps it
 * with a size-limited file read. ScriptRunner then walks the sorted list with next_, and
 * BeforeFrame must be called before each frame, since it also sends the releases left over from
 * the frame before. Parse errors and failed commands both name the script line.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/parse.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/screen_dump.h"

namespace fourteen {

ParsedScript ParseScript(const std::string& text) {
    ParsedScript r;
    std::int64_t shifted = 0;  // the clock's total shift so far
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Everything from '#' on is a comment. Without one, find gives npos and substr keeps the
        // whole line; a line left with no words is skipped but still counted.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // Returns a copy of the result with the error set. Commands parsed before the bad line are
        // still in it, so callers must look at error first.
        auto fail = [&](const std::string& why) {
            r.error = "line " + std::to_string(lineNo) + ": " + why + " (" + raw + ")";
            return r;
        };
        // The seed and start lines carry no time and add no command. If one is repeated, the last
        // one counts.
        if (w[0] == "seed") {
            std::uint64_t seed = 0;
            if (w.size() != 2 || !ParseWhole(w[1], seed)) return fail("seed takes one whole number");
            r.seed = seed;
            continue;
        }
        if (w[0] == "start") {
            ScriptStart st;
            LocalDateTime& t = st.local;
            // Four words, because the blank between date and time splits them: "start", the date,
            // the time and the unix seconds.
            if (w.size() != 4 || std::sscanf(w[1].c_str(), "%d-%d-%d", &t.year, &t.month, &t.day) != 3 ||
                std::sscanf(w[2].c_str(), "%d:%d:%d", &t.hour, &t.minute, &t.second) != 3 ||
                !ParseWhole(w[3], st.unixSeconds))
                return fail("start takes YYYY-MM-DD HH:MM:SS UNIXSECONDS");
            // The clock then runs on from it, so both must leave room: years 1 to 9999.
            if (!IsCalendarDate(t) || st.unixSeconds < kMinStartSeconds || st.unixSeconds > kMaxStartSeconds)
                return fail("start takes a date of the years 1 to 9999 and its unix seconds");
            r.start = st;
            continue;
        }
        ScriptCommand c;
        c.line = lineNo;
        // The smallest timed command has three words, as in "at 12.5 end", so w[2] can be read
        // below.
        if (w.size() < 3 || w[0] != "at" || !ParseWhole(w[1], c.at))
            return fail("expected 'at SECONDS COMMAND ...'");
        if (c.at < 0 || c.at > kMaxScriptSeconds)
            return fail("the time must be from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)) +
                        " seconds");
        const std::string& verb = w[2];
        // Each verb is matched together with its word count, so a known verb with too many or too
        // few arguments falls through to the last branch. A tapped object's name must be a single
        // word.
        if (verb == "tap" && w.size() == 4) {
            c.kind = ScriptCommand::Kind::Tap;
            c.name = w[3];
        } else if ((verb == "press" || verb == "move" || verb == "release") && w.size() == 5) {
            double x, y;
            if (!ParseWhole(w[3], x) || !ParseWhole(w[4], y)) return fail("coordinates must be numbers");
            if (std::abs(x) > kMaxScriptCoordinate || std::abs(y) > kMaxScriptCoordinate)
                return fail("coordinates must be within " +
                            std::to_string(static_cast<int>(kMaxScriptCoordinate)) + " of the canvas");
            c.kind = verb == "press"  ? ScriptCommand::Kind::Press
                     : verb == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Release;
            c.point = {static_cast<float>(x), static_cast<float>(y)};
        } else if ((verb == "key" || verb == "keydown" || verb == "keyup") && w.size() >= 4) {
            c.kind = verb == "key"       ? ScriptCommand::Kind::Key
                     : verb == "keydown" ? ScriptCommand::Kind::KeyDown
                                         : ScriptCommand::Kind::KeyUp;
            c.name = w[3];  // key names may hold spaces ("Left Shift")
            // The words are joined again with one space each, so a run of blanks inside a key name
            // becomes a single blank.
            for (std::size_t k = 4; k < w.size(); ++k) c.name += " " + w[k];
        } else if (verb == "resize" && w.size() == 5) {
            int width = 0, height = 0;
            if (!ParseWhole(w[3], width) || !ParseWhole(w[4], height) || width < 100 || height < 100 ||
                width > 16384 || height > 16384)
                return fail("resize takes a width and a height in pixels, each from 100 to 16384");
            c.kind = ScriptCommand::Kind::Resize;
            // The size travels in the float point; whole numbers up to 16384 are exact in a float,
            // so BeforeFrame casts back to the same pixels.
            c.point = {static_cast<float>(width), static_cast<float>(height)};
        } else if (verb == "end" && w.size() == 3) {
            c.kind = ScriptCommand::Kind::End;
        } else if (verb == "dump" && w.size() == 4) {
            c.kind = ScriptCommand::Kind::Dump;
            c.name = w[3];
        } else if (verb == "clock" && w.size() == 4) {
            // The number parser takes a leading '-' but no '+', so the plus sign is dropped:
            // "+3600" is read as 3600. A lone "+" leaves empty text and is refused.
            std::string n = w[3][0] == '+' ? w[3].substr(1) : w[3];
            if (!ParseWhole(n, c.seconds)) return fail("clock takes a whole number of seconds");
            // Each shift is bounded first, so that the sum cannot overflow.
            if (c.seconds < -kMaxClockShift || c.seconds > kMaxClockShift ||
                std::abs(shifted + c.seconds) > kMaxClockShift)
                return fail("the clock may move at most 100 years from now in all");
            // The limit is 3162240000 seconds on the running sum as well as on one shift: after
            // +2000000000, a second +2000000000 would make 4000000000 and is refused.
            shifted += c.seconds;
            c.kind = ScriptCommand::Kind::Clock;
        } else {
            return fail("unknown command or wrong number of arguments");
        }
        r.commands.push_back(c);
    }
    // The sort must be stable: a press and a release written for the same time have to stay in
    // that order. Times are finite by now, so the comparison is a valid ordering.
    std::stable_sort(r.commands.begin(), r.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return r;
}

// Returns a script only if the whole file parsed; otherwise the result is empty and error, which
// must not be null, says why.
std::optional<ParsedScript> LoadScript(const std::filesystem::path& file, std::string* error) {
    std::string why;
    // A folder, a pipe or a device that never ends is refused, not read.
    const std::optional<std::string> text = ReadFileLimited(file, kMaxScriptBytes, &why);
    if (!text) {
        *error = "cannot read script: " + why;
        return std::nullopt;
    }
    ParsedScript p = ParseScript(*text);
    if (!p.error.empty()) {
        *error = file.string() + ": " + p.error;
        return std::nullopt;
    }
    return p;
}

bool ScriptRunner::BeforeFrame(Engine& engine, std::string* error) {
    Input& in = engine.input();
    // Last frame's releases go first, so a tap is over before the next command can press again.
    // With two taps at 1.0, one frame presses the first, and the next frame releases it and
    // presses the second.
    if (pendingRelease_) {
        in.QueuePointer(RawPointer::Kind::Release, *pendingRelease_);
        pendingRelease_.reset();
    }
    for (auto& k : pendingKeyUps_) in.QueueKeyUp(k);  // a scripted key is let go a frame later
    pendingKeyUps_.clear();
    // Commands due by the end of the coming frame's start time.
    double now = engine.world().Total() + 1e-9;
    while (next_ < commands_.size() && commands_[next_].at <= now) {
        // next_ moves on before the command runs, so the early returns below never cause a command
        // to be run twice.
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case ScriptCommand::Kind::Tap: {
                // The object is looked up when the tap comes due, not when the script is parsed,
                // and the layout is brought up to date first so that its centre is where it now
                // stands.
                engine.Layout();
                Obj target = FindShown(engine, c.name);
                auto at = engine.ScreenCenter(target);
                if (!at) {
                    *error =
                        "script line " + std::to_string(c.line) + ": no active object named '" + c.name + "'";
                    return false;
                }
                in.QueuePointer(RawPointer::Kind::Move, *at);
                in.QueuePointer(RawPointer::Kind::Press, *at);
                pendingRelease_ = *at;
                return true;  // the release goes out next frame; later commands wait for it
            }
            case ScriptCommand::Kind::Press:
                in.QueuePointer(RawPointer::Kind::Press, engine.ScriptToScreen(c.point));
                break;
            case ScriptCommand::Kind::Move:
                in.QueuePointer(RawPointer::Kind::Move, engine.ScriptToScreen(c.point));
                break;
            case ScriptCommand::Kind::Release:
                in.QueuePointer(RawPointer::Kind::Release, engine.ScriptToScreen(c.point));
                break;
            // Key presses now and lets go at the next call, while KeyDown leaves the key held
            // until the script sends a KeyUp.
            case ScriptCommand::Kind::Key:
                in.QueueKey(c.name);
                pendingKeyUps_.push_back(c.name);
                break;
            case ScriptCommand::Kind::KeyDown:
                in.QueueKey(c.name);
                break;
            case ScriptCommand::Kind::KeyUp:
                in.QueueKeyUp(c.name);
                break;
            case ScriptCommand::Kind::Clock:
                // Shifts add to one another; a runner without a clock passes over the command.
                if (clock_) clock_->Shift(c.seconds);
                break;
            case ScriptCommand::Kind::Resize:
                if (backend_) backend_->Resize(static_cast<int>(c.point.x), static_cast<int>(c.point.y));
                engine.Layout();  // later coordinates of this frame map through the new size
                break;
            // Ending is a success, so the caller learns of it from Ended(), not from the result.
            // Later commands stay unrun, and Finished() may still be false.
            case ScriptCommand::Kind::End:
                ended_ = true;
                return true;
            case ScriptCommand::Kind::Dump: {
                std::string why;
                // The dump is taken before the coming frame runs, at its place among the commands
                // due now. A failed write fails the script.
                if (!WriteScreenDump(engine, c.name, &why)) {
                    *error =
                        "script line " + std::to_string(c.line) + ": cannot write " + c.name + ": " + why;
                    return false;
                }
                break;
            }
        }
    }
    return true;
}

}  // namespace fourteen
