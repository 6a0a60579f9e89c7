#pragma once
// A headless game scene with a board, for frame-stepped tests: the main behaviours on objects
// made in code, a camera, a seeded generator, and helpers to lay pieces out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render2d.h"
#include "engine/resources.h"
#include "game_engine.h"
#include "online/qv_google_services.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_board {

class BoardTest : public ::testing::Test {
  protected:
    static constexpr std::uint64_t kSeed = 20261222;
    HeadlessBackend backend{1080, 1920};
    std::unique_ptr<Engine> engine;
    QV_GameManager* gm = nullptr;
    QV_Grid* grid = nullptr;
    QV_MenuInGame* menu = nullptr;

    void SetUp() override {
        engine = testing_game::FreshGameEngine(backend, kSeed);
        World& w = engine->world();
        Obj cam = w.CreateObject("Main Camera");
        cam->localPosition = {4, 4, -10};
        cam->AddComponent<Camera>()->orthographicSize = 6.9f;
        Obj canvas = w.CreateObject("Canvas", {}, true);
        canvas->AddComponent<Canvas>();
        menu = canvas->AddComponent<QV_MenuInGame>();
        w.CreateObject("TextGame")->AddComponent<QV_TextGame>();
        w.CreateObject("Adven")->AddComponent<QV_Adven>();
        w.CreateObject("Tasks")->AddComponent<QV_Tasks>();
        w.CreateObject("Timer")->AddComponent<QV_Timer>();
        w.CreateObject("GoogleServices")->AddComponent<QV_GoogleServices>();
        Obj root = w.CreateObject("GameManager");
        gm = root->AddComponent<QV_GameManager>();
        grid = root->AddComponent<QV_Grid>();
        gm->Box_prefab = Resources::GetTemplate("Cell");
        QV_Player::Player.SkinActiv = 3;
        QV_Player::Player.LevelInfinity = 1;
        Step(1);  // scene-start hooks
    }

    void TearDown() override {
        engine.reset();
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }

    // A fresh board in the mode, grown in, with the machine idle (Menu).
    void Build(GameMode mode = GameMode::Record) {
        if (!grid->Tiles.empty()) {
            grid->HideTile();  // the old board shrinks away first
            Step(40);
        }
        gm->Game_Mode = mode;
        gm->Newbox();
        grid->SerTile();
        Step(30);
        gm->Game_status = GameStatus::Menu;
    }

    QV_Tile* Cell(int c, int r) const { return grid->At(c, r); }
    int Level(int c, int r) const {
        QV_Tile* t = Cell(c, r);
        return t && t->MyObj ? t->MyObj->Lvl() : 0;
    }

    // Rows from the top (row 7) down; each row 7 numbers, 0 for an empty cell.
    void Lay(const std::vector<std::vector<int>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j) {
                QV_Tile* t = Cell(static_cast<int>(j) + 1, 7 - static_cast<int>(i));
                t->LoadNum(rows[i][j], false);
            }
        Step(1);  // removed pieces go at the end of the frame
    }

    // A board where nothing merges: levels in a pattern with no equal neighbours.
    static std::vector<std::vector<int>> NoMergeRows() {
        std::vector<std::vector<int>> rows(7, std::vector<int>(7));
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 3 + (c + 2 * r) % 5;
        return rows;
    }

    // Runs the settling chain from Save (as Play(t) does) to the next idle status.
    int SettleFrom(GameStatus start, int maxFrames = 600) {
        gm->Game_status = start;
        return RunUntilIdle(maxFrames);
    }
    int RunUntilIdle(int maxFrames = 600) {
        for (int f = 1; f <= maxFrames; ++f) {
            Step(1);
            if (gm->Game_status == GameStatus::Play || gm->Game_status == GameStatus::Gameover) return f;
        }
        ADD_FAILURE() << "the board did not settle within " << maxFrames << " frames";
        return -1;
    }

    static bool Logged(const std::string& text) {
        for (const auto& l : Log::Recent())
            if (l.text == text) return true;
        return false;
    }

    Vec2 ScreenOf(int c, int r) const {
        return engine->WorldToScreen({static_cast<float>(c), static_cast<float>(r)});
    }
    void Press(int c, int r) { engine->PointerEvent(RawPointer::Kind::Press, ScreenOf(c, r)); }
    void Release(int c, int r) { engine->PointerEvent(RawPointer::Kind::Release, ScreenOf(c, r)); }
    void MoveTo(int c, int r) { engine->PointerEvent(RawPointer::Kind::Move, ScreenOf(c, r)); }
    void Tap(int c, int r) {
        MoveTo(c, r);
        Press(c, r);
        Step(1);
        Release(c, r);
    }
};

}  // namespace fourteen::testing_board
