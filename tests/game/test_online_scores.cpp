// Score reports, the achievement once per installation, the best score taken back from the
// service, and the record screen's leaderboard table with the gap marker and the player's line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "engine/ui.h"
#include "online/gpgs_ids.h"
#include "online_fixture.h"
#include "services/local_store.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {
namespace {

using ScoreTest = testing_online::CloudTest;

// HighScore() is called with values on both sides of 2048, and the outcome is read in two places:
// the flag in the preferences, which belongs to the installation, and a second LocalStore opened
// on the service's own database file.
TEST_F(ScoreTest, TheAchievementIsReportedOncePerInstallation) {
    Device("a");
    Start("Game");
    LocalStore store(Database(), 0);
    const std::string me = QV_GoogleServices::LocalUserId();
    const std::string best = GPGSIds::Ids().leaderboard_best_score;
    // Asks for the top entry alone. It is this player's, since nobody else reports a score in this
    // test, so at(0) gives the best value the service holds.
    auto bestOnService = [&] { return store.Scores(best, me, 1)->at(0).value; };

    // One short of the mark: the score goes to the leaderboard, but neither the flag nor the
    // achievement may appear yet.
    QV_Player::Player.HighScore = 2047;
    gs->HighScore();
    Step(2);
    EXPECT_NE(engine->prefs().GetString(PrefKeys::Achievement2048), "true");
    EXPECT_TRUE(store.Achievements(me)->empty());
    EXPECT_EQ(bestOnService(), 2047);

    QV_Player::Player.HighScore = 2048;
    gs->HighScore();
    Step(2);
    EXPECT_EQ(engine->prefs().GetString(PrefKeys::Achievement2048), "true");
    ASSERT_EQ(store.Achievements(me)->size(), 1u);
    EXPECT_EQ(store.Achievements(me)->at(0).percent, 100.0);

    // Taken away on the service: a later best does not report it again.
    sqlite3* db = nullptr;
    // Deleted by plain SQL behind the game's back, so an achievement found afterwards could come
    // only from a second report. The flag in the preferences is left at "true".
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "DELETE FROM achievements", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QV_Player::Player.HighScore = 3000;
    gs->HighScore();
    Step(2);
    // Read together with the next check: 3000 did reach the leaderboard, so the empty list means
    // the achievement was held back, not that the whole report was lost.
    EXPECT_TRUE(store.Achievements(me)->empty());
    EXPECT_EQ(bestOnService(), 3000);
}

TEST_F(ScoreTest, TheAchievementReachedOfflineIsReportedAtTheNextStart) {
    // Reached with no service: nothing is marked done.
    Device("a", "");
    Start("Game");
    QV_Player::Player.HighScore = 2500;
    gs->HighScore();
    Step(2);
    // The flag has to stay unset after a report that reached no service; once it is "true", later
    // calls no longer report the achievement and it would be lost.
    EXPECT_NE(engine->prefs().GetString(PrefKeys::Achievement2048), "true");
    engine->prefs().SetString(PrefKeys::Player, ToJson(QV_Player::Player));
    engine->prefs().SetInt(PrefKeys::Tutorial, 1);

    // The next start, signed in: loading the record reports the best score and the achievement.
    Device("a");
    Start("Game");
    QV_Player::Player.HighScore = 2500;
    gs->HighScore();
    Step(2);
    EXPECT_EQ(engine->prefs().GetString(PrefKeys::Achievement2048), "true");
    LocalStore store(Database(), 0);
    // The flag tells only what the installation believes, so the service's database is asked too.
    ASSERT_EQ(store.Achievements(QV_GoogleServices::LocalUserId())->size(), 1u);
}

TEST_F(ScoreTest, EveryIdentifierIsOneTheServiceDefines) {
    const ServiceDefinitions defined = ServiceDefinitions::Load();
    std::set<std::string> levels;
    for (int i = 1; i <= 10; ++i) {
        const std::string id = QV_GoogleServices::leaderBoard(i);
        EXPECT_TRUE(defined.Leaderboard(id)) << i;
        // Gathered in a set, so two difficulties sharing one identifier would leave fewer than ten
        // entries and fail the count after the loop.
        levels.insert(id);
    }
    EXPECT_EQ(levels.size(), 10u);
    // The neighbours of the range 1 to 10 and a negative number. Their result must match no
    // difficulty's leaderboard and must be unknown to the service, or scores could land on a wrong
    // board.
    for (int none : {0, 11, -1}) {
        EXPECT_EQ(levels.count(QV_GoogleServices::leaderBoard(none)), 0u) << none;
        EXPECT_FALSE(defined.Leaderboard(QV_GoogleServices::leaderBoard(none))) << none;
    }
    const GPGSIds& ids = GPGSIds::Ids();
    for (const std::string* id :
         {&ids.leaderboard_best_score, &ids.leaderboard_max_combo, &ids.leaderboard_14})
        EXPECT_TRUE(defined.Leaderboard(*id)) << *id;
    EXPECT_TRUE(defined.Achievement(ids.achievement_2048));
}

TEST_F(ScoreTest, AHigherBestOnTheServiceIsTakenBack) {
    struct Case {
        int service, local, after;
    };
    // The larger value wins in either direction: 5000 on the service lifts the local 3000 to 5000,
    // while 2000 leaves 3000 alone. The 9000 of "bob" would show up in both cases if the service's
    // top score were taken in place of the player's own.
    for (const Case c : {Case{5000, 3000, 5000}, Case{2000, 3000, 3000}}) {
        SCOPED_TRACE(c.service);
        // Without a new database the second case would still find the 5000 of the first, because a
        // lower report does not replace a better one.
        std::filesystem::remove(Database());
        Reported("ann", c.service, GPGSIds::Ids().leaderboard_best_score);
        Reported("bob", 9000, GPGSIds::Ids().leaderboard_best_score);  // another's best is not the player's
        Device("b");
        Start();
        // Set after the start, so that LoadScores() compares the service's value with the one of
        // this case and not with whatever the start left in the record.
        QV_Player::Player.HighScore = c.local;
        gs->LoadScores();
        Step(2);
        EXPECT_EQ(QV_Player::Player.HighScore, c.after);
        Leave();
    }
}

TEST_F(ScoreTest, TheRecordTableShowsTheTopRanksAndThePlayerBelowThem) {
    // Five rows: the first children of three are named by rank, two by no rank.
    std::string rows;
    // Builds each row with three children in the order rank, name, score; the check below reads
    // them by that position. The names "Gap" and "Me" are no numbers, which sets the last two rows
    // apart from the ranked ones.
    for (const char* rank : {"1", "2", "3", "Gap", "Me"})
        rows += std::string(rows.empty() ? "" : ",") +
                R"({"name": "Row", "ui": true, "children": [{"name": ")" + rank +
                R"(", "ui": true, "components": [{"type": "Text"}]},)" +
                R"({"name": "Name", "ui": true, "components": [{"type": "Text"}]},)" +
                R"({"name": "Score", "ui": true, "components": [{"type": "Text"}]}]})";
    const std::string canvas =
        R"(,{"name": "Canvas", "ui": true, "components": [{"type": "Canvas"}, {"type": "QV_MenuInGame"}],)"
        R"( "children": [{"name": "RecordLvlPanel", "ui": true, "children": [)" +
        rows + R"(]}, {"name": "Leaderboard", "ui": true, "components": [{"type": "Text"}]}]})";
    const std::string board = QV_GoogleServices::leaderBoard(1);
    // One string in "shown" stands for one row, its three texts joined by spaces. The gap marker
    // reads "..." followed by two blanks, as its name and score are empty; an empty string stands
    // for a hidden row.
    struct Case {
        const char* what;
        std::vector<int> others;  // the scores of "one", "two", ...
        int mine;
        std::vector<std::string> shown;
    };
    const std::vector<int> apart = {600, 500, 400, 300, 200, 100};
    // With six better scores the player is 7th, below the gap. With 550 she stands between 600 and
    // 500, so her line is already among the top three and the last two rows are hidden. Three
    // scores of 500 share rank 1, which makes 400 the 4th.
    const Case cases[] = {
        {"rank 7", apart, 10, {"1 one 600", "2 two 500", "3 three 400", "...  ", "7 ann 10"}},
        {"in the top three", apart, 550, {"1 one 600", "2 ann 550", "3 two 500", "", ""}},
        {"three tied at the top",
         {500, 500, 500, 100},
         400,
         {"1 one 500", "1 two 500", "1 three 500", "...  ", "4 ann 400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Database());
        // Six names, so a case can have at most six other scores.
        const char* others[] = {"one", "two", "three", "four", "five", "six"};
        for (std::size_t i = 0; i < c.others.size(); ++i) Reported(others[i], c.others[i], board);
        Reported("ann", c.mine, board);
        Device("b");
        Start("Game", true, canvas);
        Step();  // the menu gathers its objects
        // The local best equals the reported one, so the two sources cannot disagree about the
        // player's points.
        QV_Player::Player.LevelHighScore = {{1, c.mine}};
        gs->LoadScore(1);
        Step(4);
        QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
        ASSERT_NE(menu, nullptr);
        Obj panel = menu->FindUI("RecordLvlPanel");
        for (int i = 0; i < 5; ++i) {
            Obj row = panel->Child(i);
            std::string line;
            // A hidden row leaves the line empty, while a shown row with blank texts would give
            // two spaces; the comparison therefore tells the two apart.
            if (row->ActiveSelf())
                for (int t = 0; t < 3; ++t)
                    line += (t ? " " : "") + row->Child(t)->GetComponent<Text>()->text;
            EXPECT_EQ(line, c.shown[i]) << "row " << i;
        }
        const std::string listing = menu->FindUI("Leaderboard")->GetComponent<Text>()->text;
        EXPECT_TRUE(listing.starts_with("Leaderboard Level 1:\n")) << listing;
        Leave();
    }
}

}  // namespace
}  // namespace fourteen
