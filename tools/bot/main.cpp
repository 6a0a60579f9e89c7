// bot: the game without a window, played by the bot for a number of moves; prints one summary line.
//   bot --seed N --moves M --mode infinity|record|arcade [--level L] [--save-dir D]
#include <filesystem>
#include <iostream>
#include <string>

#include "app/app.h"
#include "engine/engine.h"
#include "tools/bot/bot.h"
#include "tools/bot/tool_main.h"

namespace {
using namespace fourteen;

constexpr const char* kUsage =
    "Usage: bot [--seed N] [--moves M] [--mode infinity|record|arcade] [--level L] [--save-dir D]\n"
    "Plays the game headless with the bot for M settled moves (default 1000) at a fixed 1/60 s step\n"
    "and prints: moves, best score, max level, games, frames. Without --save-dir the game keeps its\n"
    "store in a fresh temporary folder, removed at the end.\n";

using tool::Number;

struct Args {
    BotConfig bot;
    long moves = 1000;
    std::filesystem::path saveDir;
};

// Walks the arguments as name and value pairs and fills `a` as it goes. On false, `error` holds
// the message and `a` may be partly filled, so a caller must not play with it.
bool Parse(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        // The last argument has no value after it, so `ok` starts false there and short-circuits
        // before Number sees the empty string.
        bool ok = i + 1 < argc;
        if (k == "--seed")
            ok = ok && Number(v, a.bot.seed);
        else if (k == "--moves")
            ok = ok && Number(v, a.moves) && a.moves >= 1;
        else if (k == "--level")
            ok = ok && Number(v, a.bot.level) && a.bot.level >= 0;
        else if (k == "--save-dir") {
            ok = ok && !v.empty();
            a.saveDir = v;
        } else if (k == "--mode") {
            ok = ok && (v == "infinity" || v == "record" || v == "arcade");
            // A bad mode falls through to Infinity here, but the check of `ok` below returns
            // before it is used.
            a.bot.mode = v == "record"   ? GameMode::Record
                         : v == "arcade" ? GameMode::Arcade
                                         : GameMode::Infinity;
        } else {
            error = "unknown option '" + k + "'";
            return false;
        }
        if (!ok) {
            error = k + " needs a good value, not '" + v + "'";
            return false;
        }
        // Steps over the value just read; the loop's own increment then reaches the next option.
        ++i;
    }
    return true;
}

int Play(const Args& a, const std::filesystem::path& saveDir) {
    // Locals die in reverse order, so the bot goes before the engine it refers to, and the engine
    // before its backend.
    HeadlessBackend backend(1080, 1920);
    Engine engine(backend);
    Options o;
    // One seed feeds both the run and the bot's choices.
    o.seed = a.bot.seed;
    o.saveDir = saveDir;
    std::string error;
    if (!PrepareRun(engine, o, &error)) {
        std::cerr << "bot: " << error << "\n";
        return 1;
    }
    engine.LoadScene(0);
    Bot bot(engine, a.bot);
    // Generous: a slow move settles in a few hundred frames.
    const long limit = 2000 + a.moves * 1200;
    // Stops at the moves asked for, the frame limit or the first fault. For 1000 moves the limit
    // is 2000 + 1000 * 1200 = 1202000 frames.
    while (bot.Stats().moves < a.moves && bot.Stats().frames < limit && bot.Faults().empty()) {
        // The bot's input has to be queued before the frame that is to act on it.
        bot.BeforeFrame();
        if (!engine.Frame(o.fixedDt, false)) break;
    }
    std::cout << bot.Summary() << "\n";
    for (const std::string& f : bot.Faults()) std::cerr << "bot: " << f << "\n";
    // Running into the frame limit or an early end of the engine counts as failure too, since the
    // moves fall short.
    if (!bot.Faults().empty() || bot.Stats().moves < a.moves) return 1;
    return 0;
}
}  // namespace

int main(int argc, char** argv) { return tool::Main<Args>("bot", kUsage, argc, argv, Parse, Play); }
