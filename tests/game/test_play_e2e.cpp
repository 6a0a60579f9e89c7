// A whole seeded Infinity game in the real game scene, played through the pointer until no move
// is left: the score, the stored board and the stored record must agree at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tutorial_fixture.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {
namespace {

class PlayThrough : public ::testing::TestWithParam<std::uint64_t> {};

// The mergeable cell with the lowest piece, so the board fills with high pieces and ends.
QV_Tile* Choose(const QV_Grid& grid) {
    QV_Tile* best = nullptr;
    for (const auto& t : grid.Tiles)
        if (t && t->MyMerge && t->MyObj && (!best || t->MyObj->Lvl() < best->MyObj->Lvl())) best = t.get();
    return best;
}

TEST_P(PlayThrough, InfinityGameToGameOver) {
    Log::SetQuiet(true);
    HeadlessBackend backend(1080, 1920);
    Engine engine(backend);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    Random::Seed(GetParam());
    RecordProperty("seed", std::to_string(GetParam()));
    RegisterAllComponents();
    engine.LoadScene(0);
    auto frame = [&] { engine.Frame(1.f / 60.f, false); };
    // A first start: the title's button goes straight to the game.
    ASSERT_TRUE(testing_tutorial::TapWhenReady(engine, "Open=Game"));
    for (int f = 0; f < 200 && engine.ActiveSceneName() != "Game"; ++f) frame();
    ASSERT_EQ(engine.ActiveSceneName(), "Game");
    QV_GameManager* gm = nullptr;
    for (int f = 0; f < 300; ++f) {
        frame();
        gm = QV_Player::GameManager_script.get();
        if (gm && gm->Game_status == GameStatus::Play) break;
    }
    ASSERT_TRUE(gm && gm->Game_status == GameStatus::Play) << "the first board settles into play";
    EXPECT_EQ(engine.prefs().GetInt(PrefKeys::Tutorial), 1) << "entering the board ends the first start";

    int moves = 0, lastScore = gm->Score;
    QV_Grid* grid = QV_Player::Grid_script.get();
    while (gm->Game_status != GameStatus::Gameover && moves < 3000) {
        if (gm->Game_status != GameStatus::Play) {
            frame();
            continue;
        }
        QV_Tile* cell = Choose(*grid);
        ASSERT_NE(cell, nullptr) << "Play with no mergeable cell";
        auto at = engine.ScreenCenter(cell->object());
        ASSERT_TRUE(at);
        engine.PointerEvent(RawPointer::Kind::Move, *at);
        engine.PointerEvent(RawPointer::Kind::Press, *at);
        frame();
        engine.PointerEvent(RawPointer::Kind::Release, *at);
        frame();
        ASSERT_NE(gm->Game_status, GameStatus::Play) << "a tap on a mergeable piece starts a merge";
        ++moves;
        EXPECT_GT(gm->Score, lastScore);
        lastScore = gm->Score;
    }
    ASSERT_EQ(gm->Game_status, GameStatus::Gameover) << "after " << moves << " moves";
    QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
    for (int f = 0; f < 30; ++f) frame();
    ASSERT_TRUE(menu->PanelShown("Chance")) << "the continue offer is shown";
    EXPECT_EQ(QV_Player::Player.Attempt, 0) << "an offer does not end the game";
    // Declining the offer ends the game for good.
    Obj decline = menu->FindBttn("GameOver");
    ASSERT_TRUE(decline);
    auto at = engine.ScreenCenter(decline);
    ASSERT_TRUE(at);
    engine.PointerEvent(RawPointer::Kind::Move, *at);
    engine.PointerEvent(RawPointer::Kind::Press, *at);
    frame();
    engine.PointerEvent(RawPointer::Kind::Release, *at);
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_TRUE(menu->PanelShown("GameOver"));

    // The stored board is the board as it stands; the stored record holds the score.
    auto snapshot = nlohmann::json::parse(engine.prefs().GetString(PrefKeys::SaveGrid));
    ASSERT_EQ(snapshot["listTileSave"].size(), 49u);
    for (auto& e : snapshot["listTileSave"]) {
        Ref<QV_Tile> t = grid->Whytile(e["Name"].get<std::string>());
        ASSERT_TRUE(t);
        EXPECT_EQ(e["Lvl"].get<int>(), t->MyObj ? t->MyObj->Lvl() : 0) << e["Name"];
    }
    engine.prefs().Flush();
    auto player = nlohmann::json::parse(engine.prefs().GetString(PrefKeys::Player));
    EXPECT_EQ(player["Score"].get<int>(), gm->Score);
    EXPECT_EQ(QV_Player::Player.HighScore, gm->Score) << "the first game's score is the best";
    EXPECT_EQ(QV_Player::Player.Attempt, 1);
    // A store bounded at load keeps the game's own keys whatever else it holds: all of them are named.
    const nlohmann::json stored = nlohmann::json::parse(engine.prefs().Snapshot());
    for (const auto& [key, value] : stored.items())
        EXPECT_NE(std::find(std::begin(PrefKeys::kAll), std::end(PrefKeys::kAll), key),
                  std::end(PrefKeys::kAll))
            << key << " is stored but not among the game's own keys";
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayThrough, ::testing::Values(11u, 2027u));

}  // namespace
}  // namespace fourteen
