// The game's whole run through its command line, with the real backend: --bot plays and stores.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app.h"
#include "app/options.h"
#include "board/qv_tile.h"
#include "core/player_save.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace fourteen {
namespace {

// Parses a command line, runs the app into a save folder of its own, then reopens that folder to
// check the score on disk, not the one in memory.
TEST(BotGame, TheGameRunsTheBotOnItsCommandLine) {
    auto parsed = ParseOptions({"--bot", "--headless", "--frames", "900", "--seed", "9", "--service", "off"});
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.options.bot);
    EXPECT_FALSE(ParseOptions({"--headless", "--frames", "10"}).options.bot);
    const auto dir = std::filesystem::temp_directory_path() / ("fourteen-botopt-" + std::to_string(getpid()));
    // A folder left under the same process id could hold an old score and pass the test without
    // any play.
    std::filesystem::remove_all(dir);
    parsed.options.saveDir = dir;
    Log::SetQuiet(true);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    ASSERT_EQ(RunApp(parsed.options), 0);
    Prefs stored;
    ASSERT_TRUE(stored.Open(dir));
    auto player = FromJson<Player_Save>(stored.GetString(PrefKeys::Player));
    ASSERT_TRUE(player.ok());
    EXPECT_GT(player.value().Score, 0) << "the bot merged in the 15 seconds it had";
    // The statics outlive the run, so they are cleared again for whichever test follows in this
    // process.
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fourteen
