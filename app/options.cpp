/*
 * Turns the words of the command line into the Options that RunApp acts on, and holds the help
 * text. ParseOptions walks the words once from left to right, and the first fault ends the walk
 * with a message in the result's error. Checks here concern one option at a time: a rule that
 * joins several, such as --headless needing --frames or a script, is left to RunApp, and so is the
 * check of an errand's name. An option given twice overwrites its earlier value, so the last one
 * wins.
 */
#include "app/options.h"

#include "app/parse.h"
#include "engine/engine.h"
#include "services/advert_service.h"
#include "services/local_online_service.h"
#include "services/remote_store.h"

namespace fourteen {

// The raw literal keeps its line breaks and indents as typed, and the pointer stays valid for the
// whole run. Ranges in the text are written by hand, not taken from ParseOptions: a new limit for
// --cloud-save-every, say, has to be changed in the text, in the test and in the error message.
const char* UsageText() {
    return R"(Usage: fourteen [options]

Fourteen: tap a piece that touches equal pieces to merge them into a higher one.

Options:
  --help              show this text
  --save-dir DIR      where the game keeps prefs.json and its log
                      (default $XDG_DATA_HOME/fourteen, else ~/.local/share/fourteen)
  --data-dir DIR      the built-in data folder (default: the one built with the game)
  --seed N            seed of the random generator (a run replays exactly under one seed)
  --lang en|ru        the device's language in place of the locale's; a first start keeps
                      it as the interface's language, which L switches
  --window WxH        window size in pixels (default: portrait, fitting the display)
  --headless          no window: fixed frame time, no sound; needs --frames or --script
  --fixed-dt S        frame time of headless runs in seconds, 0.001 to 0.1 (default 1/60)
  --frames N          stop cleanly after N frames
  --script FILE       play a script of input (below)
  --screenshot FILE   write the last frame as PNG (also headless)
  --record FILE       write every input of the run (pointer, keys, window size, clock
                      shifts) to FILE as a script, with the seed first: --script FILE
                      replays the run exactly (frames then step a fixed time, also in a
                      window). Attach it when you report a fault.
  --demo              the engine's demo scene instead of the game
  --bot               the bot plays the game, in the window for a person to watch
                      (its choices, like the pieces, come from --seed)
  --bot-moves N       the bot stops after N settled moves and leaves the board as it is
  --bot-errands       the bot also goes off the board now and then: buys items in the shop,
                      watches coin videos, and leaves to the main menu (which saves the cloud
                      copy) for the day's reward, its video and the task chest's video, and
                      restarts the board through the pause panel (buying a heart when an
                      arcade level has none); it plays without a pause between moves, and
                      the local videos last 1.5 s
  --bot-errand KIND   developer option: --bot-errands of one kind only, every few moves:
                      purchase, shop-coin-video, board-coin-video, restart or menu-rewards
  --real-time         developer option: headless frames keep to the wall clock, a fixed
                      step each step's time, as in a window (a kill can be aimed at a moment)
  --explore           the explorer plays the whole interface headless at random (buttons, keys,
                      pieces, points, clock shifts, restarts on its store) on --seeds N seeds
                      from --seed on (default 20 from 1), --explore-seconds S of game time each
                      (default 180), and stops at the first frame where something that must
                      hold breaks; --record FILE then keeps the run, --script FILE replays one
  --arcade-level N    developer option: start on arcade level N of data/Adven.json
  --frame-times FILE  developer option: at the end, write how long each frame took (update,
                      drawing, present) to FILE, in milliseconds, one a line
  --cloud-save-every S
                      developer option: upload the cloud copy every S seconds of play (0.1 to
                      3600), as leaving a board does
                      (levels 5 to 12 bring the special cells, one kind each: 5 up, 6 random,
                      7 down, 8 holes, 9 teleports, 10 delete, 11 a collector, 12 a lock)
  --adverts MODE      the advert service: local (default: short cards of our own, offline,
                      skippable after 2 s), off (none: reward buttons stay off), fail or
                      skip (every video fails / is skipped, to try those paths)
  --service FILE|off  the online service's database (default: one file for every save folder,
                      $XDG_DATA_HOME/fourteen-service/service.sqlite); off: play offline
  --service https://HOST:PORT
                      the game's server (fourteen-server); http:// only on this machine.
                      The first start makes an account; the device's token stays in the
                      save folder
  --service-ca FILE   certificates to trust for the server besides the system's (PEM)
  --link CODE         join the account whose profile panel shows this code (first start
                      of this device on the server only)
  --account NAME      the online service's account to sign in with (default: the login name);
                      save folders on one database are devices of one account

Keys: arrows or W A S D move the cursor on the board; hold Space or Enter to see a
merge and let go to merge. 1 undo, 2 delete, 3 swap, 4 level up (then aim with the
cursor and Space), H hint, N level numbers, L English/Russian, F1 or ? shows the keys.
In menus and panels the arrows (or Tab) move a focus between the buttons shown and
Enter or Space presses the focused one. On the level lists Left and Right (and the
mouse wheel) turn the pages.

Scripts: one command a line, '#' starts a comment. Times are seconds of game time
since start; coordinates are of the 1080 x 1920 reference canvas, origin top left.
  at 6.5 tap Tile24        press at the centre of the active object Tile24, release a frame later
  at 7.0 press 540 960
  at 7.1 move 600 960
  at 7.2 release 600 960
  at 8.0 key Escape        keys by their usual names: Escape, Return, Space, Left, F12, L
  at 9.0 clock +3600       shift the device clock by this many seconds
  at 9.5 keydown Space     hold a key (keyup lets it go)
  at 10 resize 540 960     set the window size in pixels
  at 30 end                stop the run here
  at 31 dump screen.json   write what is on screen as JSON (name, path, rect, text, button)
Recordings start with 'seed N' (the run's seed unless --seed is given) and
'start DATE TIME UNIX' (the device clock then runs with game time).
A line that does not parse, or a tap on a name no active object has, stops the run with an error.

Keys in the game:
  Escape    back: closes the open panel, pauses the board, leaves a list or the main menu
  Enter     presses the main button of the open panel (on the title: play)
  L         switches between English and Russian
  F12       writes what is on screen to screen.json in the save folder
)";
}

// The list must not hold the program's name: the loop starts at index 0 and would refuse it as an
// unknown option. After a failure the result still carries what was read before the fault, so a
// caller has to look at error before using the options.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    // Returns a copy of r, so that a branch can store its message and leave ParseOptions in one
    // statement.
    auto fail = [&](std::string e) {
        r.error = std::move(e);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following word as the option's value and moves i onto it, so that the loop's
        // own ++i steps past both: with --seed 7 at index 0, i becomes 1 and the next option is
        // read at 2. The word is taken whatever it looks like, so --script --headless names a file
        // called --headless. At the end of the list it returns false and leaves out untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each option: when the value is missing it stays empty, and a message that
        // quotes it shows ''.
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a bad word later in the list still gives an
            // error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--explore") {
            // RunApp looks at this flag first and passes RunExplore just the seed, the seed count,
            // the seconds, the record file and the script; the other options play no part in such
            // a run.
            o.explore = true;
        } else if (a == "--seeds") {
            // The order of the tests matters: value has to fill v before ParseWhole reads it, and
            // the range can be judged only once the number is stored. The number options below
            // rely on the same short circuit.
            if (!value(v) || !ParseWhole(v, o.seeds) || o.seeds < 1 || o.seeds > 1000000)
                return fail("--seeds takes a count from 1 to 1000000");
        } else if (a == "--explore-seconds") {
            if (!value(v) || !ParseWhole(v, o.exploreSeconds) || !(o.exploreSeconds >= 1) ||
                o.exploreSeconds > 86400)
                return fail("--explore-seconds takes seconds from 1 to 86400");
        } else if (a == "--bot-moves") {
            // Zero is refused because RunApp reads a botMoves of 0 as no limit.
            if (!value(v) || !ParseWhole(v, o.botMoves) || o.botMoves < 1)
                return fail("--bot-moves takes a whole number of at least 1");
            o.bot = true;
        } else if (a == "--bot-errands") {
            o.botErrands = o.bot = true;
        } else if (a == "--real-time") {
            // Matters to headless runs alone: in a window, RunApp already sleeps until each fixed
            // step's time.
            o.realTime = true;
        } else if (a == "--bot-errand") {
            // Only a missing or empty kind is refused here; RunApp looks the name up with
            // Errands::Named and takes an empty one as no particular errand.
            if (!value(v) || v.empty()) return fail("--bot-errand takes the kind of errand");
            o.botErrand = v;
            o.botErrands = o.bot = true;
        } else if (a == "--frame-times") {
            if (!value(v) || v.empty()) return fail("--frame-times takes a file");
            o.frameTimes = v;
        } else if (a == "--cloud-save-every") {
            // The range is a negated "inside" test so that NaN, for which both comparisons are
            // false, is refused as well; "below 0.1 or above 3600" would let it through. The lower
            // bound also keeps the value above 0, which RunApp requires before it makes periodic
            // uploads.
            if (!value(v) || !ParseWhole(v, o.cloudSaveEvery) ||
                !(o.cloudSaveEvery >= 0.1 && o.cloudSaveEvery <= 3600))
                return fail("--cloud-save-every takes seconds from 0.1 to 3600");
        } else if (a == "--arcade-level") {
            if (!value(v) || !ParseWhole(v, o.arcadeLevel) || o.arcadeLevel < 0 || o.arcadeLevel > 999)
                return fail("--arcade-level takes a level number from 0 to 999");
        } else if (a == "--adverts") {
            // ParseAdvertMode serves as a test here: its result is dropped and the word itself is
            // stored.
            if (!value(v) || !ParseAdvertMode(v))
                return fail("--adverts takes local, off, fail or skip, not '" + v + "'");
            o.adverts = v;
        } else if (a == "--service") {
            // An empty word must not pass, since MakeOnlineService takes an empty service as the
            // default database.
            if (!value(v) || v.empty())
                return fail("--service takes a database file, a server's address or off");
            std::string why;
            // MakeOnlineService uses the same :// test to tell a server from a database file, so
            // the two must change together. A path such as saves/my.sqlite and the word off skip
            // AcceptedUrl and are stored as typed.
            if (v.find("://") != std::string::npos && !RemoteStore::AcceptedUrl(v, &why))
                return fail("--service: " + why);
            o.service = v;
        } else if (a == "--service-ca") {
            if (!value(v) || v.empty()) return fail("--service-ca needs a file");
            o.serviceCa = v;
        } else if (a == "--link") {
            // The limit counts bytes, not characters; whether the code belongs to an account is
            // not asked here.
            if (!value(v) || v.empty() || v.size() > 32)
                return fail("--link takes the code the other device shows");
            o.linkCode = v;
        } else if (a == "--account") {
            if (!value(v) || !LocalOnlineService::ValidAccountName(v))
                return fail("--account takes a name of 1 to 64 characters without control characters");
            o.account = v;
        } else if (a == "--save-dir" || a == "--data-dir" || a == "--script" || a == "--screenshot" ||
                   a == "--record") {
            // The nested conditional picks the member that the assignment writes to, which works
            // only while all five members have the same type. A new path option needs a place both
            // in the condition above and in this chain, because a name the chain does not list
            // ends up in screenshot.
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            (a == "--save-dir"   ? o.saveDir
             : a == "--data-dir" ? o.dataDir
             : a == "--script"   ? o.script
             : a == "--record"   ? o.record
                                 : o.screenshot) = v;
        } else if (a == "--seed") {
            // A local takes the number first, so that o.seed is set by a valid one alone. RunApp
            // tells a given seed from none: a given one, 0 included, wins over the seed recorded
            // in a script.
            std::uint64_t s = 0;
            if (!value(v) || !ParseWhole(v, s)) return fail("--seed needs a whole number, not '" + v + "'");
            o.seed = s;
        } else if (a == "--lang") {
            if (!value(v) || (v != "en" && v != "ru")) return fail("--lang takes en or ru, not '" + v + "'");
            o.lang = v;
        } else if (a == "--window") {
            // A missing value and a word without an x both become npos and share one message. For
            // 540x960, x is 3: the width is read from the 3 characters before it and the height
            // from index 4 on.
            auto x = value(v) ? v.find('x') : std::string::npos;
            // npos has to be ruled out first, as x + 1 would wrap to 0 and read the height from
            // the whole word. The minimum of 100 also keeps windowW from being 0, which
            // RemembersPlace takes to mean that no size was given.
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), o.windowW) ||
                !ParseWhole(v.substr(x + 1), o.windowH) || o.windowW < 100 || o.windowH < 100 ||
                o.windowW > 16384 || o.windowH > 16384)
                return fail("--window takes WIDTHxHEIGHT, e.g. 540x960, each from 100 to 16384");
        } else if (a == "--fixed-dt") {
            // The bounds are the engine's constants, but the message spells them out and has to
            // follow them by hand. The negated test keeps NaN out here too.
            if (!value(v) || !ParseWhole(v, o.fixedDt) ||
                !(o.fixedDt >= kMinFrameTime && o.fixedDt <= kMaxFrameTime))
                return fail("--fixed-dt takes seconds from 0.001 to 0.1, e.g. 0.0166667");
        } else if (a == "--frames") {
            long n = 0;
            // RunApp counts frames from 0 and stops when the count reaches n, so 1 makes a single
            // frame and 0 would make none.
            if (!value(v) || !ParseWhole(v, n) || n < 1)
                return fail("--frames takes a whole number of at least 1");
            o.frames = n;
        } else {
            // A bare word that follows no option, such as a lone file name, ends here too.
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Reached only when no branch failed, so nothing here has written to error.
    return r;
}

}  // namespace fourteen
