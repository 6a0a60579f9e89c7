#pragma once
// The real tutorial scene on a headless engine, driven frame by frame through the pointer, with
// helpers to reach a lesson and to lay the 3 × 3 board by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/screen_dump.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "online/qv_google_services.h"
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/qv_tutorial_tile.h"

namespace fourteen::testing_tutorial {

inline void Step(Engine& engine, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60.f, false);
}

// A press and a release on an object's centre, one frame apart, as a finger does.
inline bool Tap(Engine& engine, Obj target) {
    if (target->IsUI()) engine.Layout();
    const auto at = engine.ScreenCenter(target);
    if (!at) return false;
    engine.PointerEvent(RawPointer::Kind::Move, *at);
    engine.PointerEvent(RawPointer::Kind::Press, *at);
    Step(engine);
    engine.PointerEvent(RawPointer::Kind::Release, *at);
    Step(engine);
    return true;
}

// Waits for the button to become usable, then taps it.
inline bool TapWhenReady(Engine& engine, const std::string& name, int maxFrames = 900) {
    for (int f = 0; f < maxFrames; ++f) {
        if (Obj b = ReadyButton(engine, name)) return Tap(engine, b);
        Step(engine);
    }
    return false;
}

class TutorialTest : public ::testing::Test {
  protected:
    static constexpr std::uint64_t kSeed = 20261223;
    HeadlessBackend backend{1080, 1920};
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        Log::SetQuiet(true);
        engine = std::make_unique<Engine>(backend);
        ResetAll();
        Random::Seed(kSeed);
        RegisterAllComponents();
    }
    void TearDown() override {
        engine.reset();
        ResetAll();
    }
    static void ResetAll() {
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        QV_Tutorial::ResetStatics();
        // The game cells' registry, which an earlier test's board may have filled.
        QV_Grid::Tile::Grid_script = {};
        QV_Grid::Tile::GameManager_script = {};
        QV_Grid::Tile::Adven_script = {};
        QV_Grid::Tile::Task_script = {};
    }

    void Load() {
        engine->LoadScene(0);
        Step(1);
    }
    void Step(int frames = 1) { testing_tutorial::Step(*engine, frames); }
    Prefs& prefs() { return engine->prefs(); }

    QV_Tutorial* manager() const { return QV_Tutorial::tutorial_script.get(); }
    QV_TutorialGrid* grid() const { return QV_Tutorial::TutorialGrid_script.get(); }
    QV_TutorialMenu* menu() const { return QV_Tutorial::TutorialMenu_script.get(); }
    GameStatus status() const { return QV_Tutorial::Game_status; }
    bool Shown(const std::string& lesson) const { return menu() && menu()->Shown(lesson); }

    bool Until(const std::function<bool()>& done, int maxFrames = 900) {
        for (int f = 0; f < maxFrames; ++f) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    bool UntilShown(const std::string& lesson) {
        return Until([&] { return Shown(lesson); });
    }
    bool UntilPlay() {
        return Until([&] { return status() == GameStatus::Play; });
    }

    // From the logo through the title and the introduction to "Tutor1", with the board settled.
    void ToFirstLesson() {
        Load();
        ASSERT_TRUE(TapWhenReady(*engine, "Open=Tutorial"));
        ASSERT_TRUE(TapWhenReady(*engine, "Close="));
        ASSERT_TRUE(UntilShown("Tutor1"));
        ASSERT_TRUE(UntilPlay());
        Step(80);  // the cells have grown in and the board's first settling (a second later) is over
        ASSERT_EQ(QV_Tutorial::Game_status, GameStatus::Play)
            << "the board settles into play on the first lesson";
    }

    QV_TutorialTile* Cell(int c, int r) const {
        return dynamic_cast<QV_TutorialTile*>(grid() ? grid()->At(c, r) : nullptr);
    }
    int Level(int c, int r) const {
        QV_Tile* t = Cell(c, r);
        return t && t->MyObj ? t->MyObj->Lvl() : 0;
    }
    // Rows from the top (row 3) down, three numbers each; then the merge check runs again, so the
    // board is back in Play with the new partners found (the lesson rules do not run for it).
    void Lay(const std::vector<std::vector<int>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < rows[i].size(); ++j)
                Cell(static_cast<int>(j) + 1, 3 - static_cast<int>(i))->LoadNum(rows[i][j], false);
        Step(1);
        for (const auto& t : grid()->Tiles) t->WhatMerge();
    }

    Vec2 ScreenOf(int c, int r) const {
        return engine->WorldToScreen({static_cast<float>(c), static_cast<float>(r)});
    }
    void Press(int c, int r) {
        engine->PointerEvent(RawPointer::Kind::Move, ScreenOf(c, r));
        engine->PointerEvent(RawPointer::Kind::Press, ScreenOf(c, r));
    }
    void Release(int c, int r) { engine->PointerEvent(RawPointer::Kind::Release, ScreenOf(c, r)); }
    void TapCell(int c, int r) {
        Press(c, r);
        Step(1);
        Release(c, r);
        Step(1);
    }
    // From "Items", one lesson for each item: the undo, the deletion, the swap and the level-up.
    void ItemLessons() {
        ASSERT_TRUE(TapWhenReady(*engine, "Open=Continue"));
        ASSERT_TRUE(UntilShown("Continue"));
        ASSERT_TRUE(TapWhenReady(*engine, "UseCancel"));
        ASSERT_TRUE(UntilShown("Continue2"));
        ASSERT_TRUE(TapWhenReady(*engine, "UseDel"));
        Step(40);
        TapCell(3, 3);
        ASSERT_TRUE(UntilShown("Continue3"));
        Step(30);
        Lay({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        ASSERT_TRUE(TapWhenReady(*engine, "UseSwap"));
        Step(40);
        TapCell(2, 2);
        TapCell(3, 3);
        ASSERT_TRUE(UntilShown("Continue4"));
        ASSERT_TRUE(TapWhenReady(*engine, "UseUp"));
    }
    // A merge through the pointer, and the board's settling after it.
    void Merge(int c, int r) {
        ASSERT_EQ(status(), GameStatus::Play);
        TapCell(c, r);
        ASSERT_NE(status(), GameStatus::Play) << "a tap on a mergeable piece starts a merge";
        ASSERT_TRUE(Until([&] {
            return status() != GameStatus::generalmerge && status() != GameStatus::ProverkaDrop &&
                   status() != GameStatus::Drop;
        }));
    }
};

}  // namespace fourteen::testing_tutorial
