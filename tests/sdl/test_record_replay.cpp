// Input recording: a scripted session with pointer taps, keyboard play, a window resize and a clock
// shift is recorded, and the recording replayed: the replay ends with the same stored record and
// board, and recording the replay writes the same file again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/app.h"
#include "app/record.h"
#include "app/script.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace fourteen {
namespace {

namespace fs = std::filesystem;

// Copies the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, so a missing recording shows up later as too few command lines.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
// The lines that are not comments.
std::vector<std::string> Commands(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') v.push_back(line);
    return v;
}

class RecordReplay : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        Log::SetQuiet(true);
        // The process id keeps test processes running at the same time out of each other's folder;
        // what an earlier process with the same id left is removed next.
        dir = fs::temp_directory_path() / ("fourteen_record_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays one session from a script into a save folder and returns the app's exit code. An empty
    // seed leaves the choice to the script, which is how a recording is replayed.
    int Run(const fs::path& script, const fs::path& record, const fs::path& save,
            std::optional<std::uint64_t> seed) {
        // Both sessions run in one process, so what the first left in these statics would
        // otherwise carry over into the replay.
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        Options o;
        o.headless = true;
        o.script = script;
        o.record = record;
        o.saveDir = save;
        // A database of the test's own: the user's default one may hold a cloud save that a fresh
        // save folder would take over, skipping the first start this script plays.
        o.service = (dir / "service.sqlite").string();
        o.seed = seed;
        return RunApp(o);
    }
    // Reads the value back from the save folder, so the sessions are compared by what they stored
    // and not by what is still in memory.
    static std::string Stored(const fs::path& save, const char* key) {
        Prefs p;
        EXPECT_TRUE(p.Open(save));
        return p.GetString(key);
    }
};

TEST_F(RecordReplay, AReplayOfARecordingEndsWithTheSameRecordAndBoard) {
    // The stream is a temporary: it is closed at the end of this statement, so the script is fully
    // on disk before the run reads it.
    std::ofstream(dir / "play.txt") << "at 3.8 tap Open=Game\n"  // the title, on a first start
                                       "at 9.0 resize 720 1280\n"
                                       "at 9.5 key Right\n"
                                       "at 10.0 keydown Space\n"
                                       "at 10.4 keyup Space\n"
                                       "at 11.0 clock +7200\n"
                                       "at 11.5 tap Tile10\n"
                                       "at 13.0 tap Tile24\n"
                                       "at 14.5 key Left\n"
                                       "at 14.6 key Return\n"
                                       "at 16.0 tap Tile31\n"
                                       "at 17.5 press 300 1200\n"
                                       "at 17.6 move 420 1200\n"
                                       "at 17.7 release 420 1200\n"
                                       "at 19.0 tap Tile3\n";
    ASSERT_EQ(Run(dir / "play.txt", dir / "first.rec", dir / "a", 4242), 0);
    const std::string first = Read(dir / "first.rec");
    const std::vector<std::string> lines = Commands(first);
    ASSERT_GT(lines.size(), 20u) << first;
    EXPECT_EQ(lines.front(), "seed 4242");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 4), " end");
    EXPECT_NE(first.find("keydown Space"), std::string::npos);
    EXPECT_NE(first.find("clock +7200"), std::string::npos);
    EXPECT_NE(first.find("resize 720 1280"), std::string::npos);
    int presses = 0;
    // The spaces on both sides match the command word alone. Taps are recorded as presses:
    // Open=Game, Tile10, Tile24, Tile31 and Tile3 make five, and the press at 17.5 the sixth.
    for (const std::string& l : lines) presses += l.find(" press ") != std::string::npos;
    EXPECT_EQ(presses, 6)
        << "the script's five taps and one press; the keyboard's own presses are not recorded";

    // Replayed with no --seed: the recording's own seed and clock.
    ASSERT_EQ(Run(dir / "first.rec", dir / "second.rec", dir / "b", std::nullopt), 0);
    const std::string player = Stored(dir / "a", PrefKeys::Player);
    // Two sessions in which nothing happened would also compare equal, so the first must have made
    // progress. A missing LevelUp counts as 0 and fails here.
    ASSERT_GT(nlohmann::json::parse(player).value("LevelUp", 0), 0) << "the session merged pieces";
    EXPECT_EQ(Stored(dir / "b", PrefKeys::Player), player);
    EXPECT_EQ(Stored(dir / "b", PrefKeys::SaveGrid), Stored(dir / "a", PrefKeys::SaveGrid));
    // Comment lines are left out of the comparison, so the two recordings may differ in those.
    EXPECT_EQ(Commands(Read(dir / "second.rec")), lines)
        << "the replay takes the same input at the same times";
}

TEST(ScriptFormat, RecordingLinesParseAndBadOnesSayWhy) {
    const ParsedScript p = ParseScript(
        "seed 77\nstart 2026-12-23 12:44:26 1766493866\nat 1.5 keydown Left Shift\nat 2 resize 540 960\n"
        "at 3 end\n");
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.seed, 77u);
    ASSERT_TRUE(p.start);
    EXPECT_EQ(p.start->local, (LocalDateTime{2026, 12, 23, 12, 44, 26}));
    EXPECT_EQ(p.start->unixSeconds, 1766493866);
    // The seed and start lines fill fields of their own; only the three "at" lines become
    // commands. A key's name may hold a space, as Left Shift does.
    ASSERT_EQ(p.commands.size(), 3u);
    EXPECT_EQ(p.commands[0].name, "Left Shift");
    EXPECT_EQ(p.commands[1].kind, ScriptCommand::Kind::Resize);
    EXPECT_EQ(p.commands[2].kind, ScriptCommand::Kind::End);
    for (const char* bad :
         {"seed x\n", "start 2026-12-23\n", "at 1 resize 50 960\n", "at 1 end now\n",
          "start 2026-01-01 10:00:00 9223372036854775807\n", "start 2026-13-01 10:00:00 1767261600\n",
          "start 99999-01-01 10:00:00 1767261600\n", "start 2026-02-30 10:00:00 1767261600\n",
          "start 2026-01-01 24:00:00 1767261600\n"})
        EXPECT_NE(ParseScript(bad).error.find("line 1"), std::string::npos) << bad;
}

TEST(Recording, AFileThatCannotHoldItStopsTheRunNamingIt) {
    Log::SetQuiet(true);
    const fs::path dir = fs::temp_directory_path() / ("fourteen_record_to_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "rec.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Three ways to fail: /dev/full opens but refuses every write, so Open has to try writing
    // before it reports success; a plain open of the pipe for writing would wait for a reader that
    // never comes; and the last path lies in a folder that does not exist.
    for (const fs::path& file : {fs::path("/dev/full"), fifo, dir / "missing" / "rec.txt"}) {
        InputRecorder recorder;
        std::string error;
        EXPECT_FALSE(recorder.Open(file, 1, {{2026, 1, 1, 10, 0, 0}, 1767261600}, &error)) << file;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fourteen
