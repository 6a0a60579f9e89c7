// The game's whole run through its command line, with the real backend: --bot plays and stores.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/options.h"
#include "board/qv_tile.h"
#include "core/player_save.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "engine/json_record.h"
#include "engine/linked_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "services/local_store.h"

namespace fourteen {
namespace {

// These tests run the whole app in-process: a command line is parsed, RunApp plays a fixed number
// of headless frames, and the test reads back what the run left behind, whether preferences, the
// service's database, the frame-times file or stderr. Each test works in a temp folder of its own,
// named with the process id. QV_Player and QV_Tile hold static state that outlives a run, so it is
// reset before every RunApp and again at the end of each test. The seed is the same throughout,
// which lets two runs of different length or options be compared.
TEST(BotGame, TheGameRunsTheBotOnItsCommandLine) {
    auto parsed = ParseOptions({"--bot", "--headless", "--frames", "900", "--seed", "9", "--service", "off"});
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.options.bot);
    EXPECT_FALSE(ParseOptions({"--headless", "--frames", "10"}).options.bot);
    const auto dir = std::filesystem::temp_directory_path() / ("fourteen-botopt-" + std::to_string(getpid()));
    // A leftover folder from a process that had the same id could hold an old score and satisfy
    // the check below without any play.
    std::filesystem::remove_all(dir);
    parsed.options.saveDir = dir;
    Log::SetQuiet(true);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    ASSERT_EQ(RunApp(parsed.options), 0);
    // Opened only after RunApp has returned, so the score comes from what was stored on disk, not
    // from the game's memory.
    Prefs stored;
    ASSERT_TRUE(stored.Open(dir));
    auto player = FromJson<Player_Save>(stored.GetString(PrefKeys::Player));
    ASSERT_TRUE(player.ok());
    EXPECT_GT(player.value().Score, 0) << "the bot merged in the 15 seconds it had";
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    std::filesystem::remove_all(dir);
}

// --bot-moves: the bot lets go after its moves, and the board it leaves stays as it is.
TEST(BotGame, TheBotStopsAfterItsMoves) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fourteen-botmoves-" + std::to_string(getpid()));
    Log::SetQuiet(true);
    // Both runs start from an emptied folder, so the longer one does not continue the shorter
    // one's save; only the frame count differs. The checks inside are EXPECT because ASSERT needs
    // a function that returns void.
    auto scoreAfter = [&](const char* frames) {
        std::filesystem::remove_all(dir);
        auto parsed = ParseOptions(
            {"--bot-moves", "2", "--headless", "--frames", frames, "--seed", "9", "--service", "off"});
        EXPECT_EQ(parsed.error, "");
        // The move limit turns the bot on by itself, without --bot.
        EXPECT_TRUE(parsed.options.bot);
        parsed.options.saveDir = dir;
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        EXPECT_EQ(RunApp(parsed.options), 0);
        Prefs stored;
        EXPECT_TRUE(stored.Open(dir));
        auto player = FromJson<Player_Save>(stored.GetString(PrefKeys::Player));
        // An unreadable save gives -1. Two such runs would compare equal, so the check that the
        // early score is above 0 is what catches them.
        return player.ok() ? player.value().Score : -1;
    };
    // The bot plays its two moves well within the first 600 frames (10 s): 300 more change nothing.
    const int early = scoreAfter("600"), late = scoreAfter("900");
    EXPECT_GT(early, 0);
    EXPECT_EQ(early, late);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    std::filesystem::remove_all(dir);
}

// The benchmark's hooks: every frame's time with the marks of the bot's play, and uploads of the
// cloud copy at a steady pace.
TEST(BotGame, FrameTimesMarkTheBotsPlayAndUploadsComeAtTheirPace) {
    const auto dir = std::filesystem::temp_directory_path() / ("fourteen-frames-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Log::SetQuiet(true);
    // Returns the version of the bench account's cloud copy after one run. It does not empty the
    // folder, so the caller must do that between runs.
    auto uploadsOf = [&](std::vector<std::string> more) {
        std::vector<std::string> args{"--bot-moves",
                                      "2",
                                      "--headless",
                                      "--frames",
                                      "900",
                                      "--seed",
                                      "9",
                                      "--service",
                                      (dir / "service.sqlite").string(),
                                      "--account",
                                      "bench",
                                      "--frame-times",
                                      (dir / "frames.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        auto parsed = ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        parsed.options.saveDir = dir / "save";
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        EXPECT_EQ(RunApp(parsed.options), 0);
        LocalStore store(dir / "service.sqlite", 1000);
        auto account = store.SignIn("bench", 0);
        // A failed sign-in skips the opening and ends as 0, with the store's error in the failure
        // message.
        auto opened = account ? store.Open(account->id, "Player", 0) : std::nullopt;
        EXPECT_TRUE(opened) << store.Error();
        return opened ? opened->head.meta.version : 0;
    };
    const std::int64_t plain = uploadsOf({});
    std::ifstream in(dir / "frames.txt");
    int frames = 0, board = -1, yours = -1;
    // A mark takes the number of timing lines before it: after 120 of them, board becomes 120. A
    // mark that never appears stays at -1 and fails the comparisons below.
    for (std::string line; std::getline(in, line);) {
        if (line == "# bot on the board") {
            board = frames;
        } else if (line == "# the board is yours") {
            yours = frames;
        } else {
            EXPECT_GE(std::stod(line), 0.0) << line;
            ++frames;
        }
    }
    EXPECT_EQ(frames, 900);
    EXPECT_GT(board, 0);
    EXPECT_GT(yours, board);
    // 15 s of play, an upload each second: the cloud copy's version climbs by about fifteen.
    std::filesystem::remove_all(dir);
    // With the folder emptied, both versions count from the same start and their difference is
    // what the pacing adds: if the plain run ended at 2, this one must reach at least 12.
    const std::int64_t paced = uploadsOf({"--cloud-save-every", "1"});
    EXPECT_GE(paced - plain, 10) << plain << " then " << paced;
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    std::filesystem::remove_all(dir);
}

// The first screen is drawn while the other scenes are checked; a damaged one stops the run then,
// before it can load, with its name.
TEST(BotGame, ADamagedSceneStopsTheRunAfterItsFirstFrame) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("fourteen-damaged-" + std::to_string(getpid()));
    // Taken before the run, because the shipped folder is put back from this value at the end.
    const fs::path shipped = fs::absolute(Resources::DataDir()), data = dir / "data";
    fs::remove_all(dir);
    testing_data::LinkShippedData(shipped, data);
    // Were this entry a link, writing to it would change the shipped scene; removing it first
    // makes the write create a new file.
    fs::remove(data / "scenes/1.json");
    // The temporary stream closes at the end of the statement, so the unfinished JSON is on disk
    // before the run.
    std::ofstream(data / "scenes/1.json") << "{";
    auto parsed = ParseOptions({"--headless", "--frames", "60", "--seed", "9", "--service", "off",
                                "--frame-times", (dir / "frames.txt").string()});
    ASSERT_EQ(parsed.error, "");
    parsed.options.saveDir = dir / "save";
    parsed.options.dataDir = data;
    Log::SetQuiet(true);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp(parsed.options), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The scene's name has to reach stderr even though the log is quiet.
    EXPECT_NE(said.find("scenes/1.json"), std::string::npos) << said;
    std::ifstream in(dir / "frames.txt");
    int frames = 0;
    for (std::string line; std::getline(in, line);) frames += !line.starts_with("#");
    // Of the 60 frames asked for, exactly one is timed: 0 would mean the run stopped before
    // drawing, 60 that the damage went unnoticed.
    EXPECT_EQ(frames, 1);
    // The data folder is set for the whole process, so later tests would otherwise look in the
    // folder removed below.
    Resources::SetDataDir(shipped);
    Resources::Clear();
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fourteen
