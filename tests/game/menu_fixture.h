#pragma once
// The real main scene, headless, stepped frame by frame and driven through the pointer by object
// name, as a player taps it. `Screen()` reads the shown screen from the screen dump.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/app.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/screen_dump.h"
#include "game_engine.h"
#include "progression/qv_adven.h"
#include "services/advert_service.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_action.h"
#include "ui/ui_names.h"

namespace fourteen::testing_menu {

// A press and a release a frame later on the shown object of that name, as a player taps it.
inline void TapShown(Engine& engine, const std::string& name) {
    ASSERT_TRUE(fourteen::TapShown(engine, name)) << "nothing named " << name << " is shown";
}

class MenuTest : public ::testing::Test {
  protected:
    static constexpr std::uint64_t kSeed = 4242;
    HeadlessBackend backend{1080, 1920};
    std::unique_ptr<Engine> engine;
    QV_MenuInGame* menu = nullptr;
    QV_GameManager* gm = nullptr;

    void SetUp() override { engine = testing_game::FreshGameEngine(backend, kSeed); }

    void TearDown() override {
        engine.reset();
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }

    // The main scene; a returning player (preference "Tutorial" 1) sees the title screen.
    void Load(bool firstStart = false) {
        if (!firstStart) engine->prefs().SetInt(PrefKeys::Tutorial, 1);
        engine->LoadScene(1);
        ASSERT_EQ(engine->ActiveSceneName(), "Game") << engine->LastSceneError();
        Step(1);
        menu = QV_Player::MenuInGame_script.get();
        gm = QV_Player::GameManager_script.get();
        ASSERT_TRUE(menu && gm);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }
    void Wait(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    // A careful player's tap: once the screen stands (no transition under way; a tap in the middle
    // of one is dropped, which `TapNow` shows).
    void Tap(const std::string& name) {
        Settle();
        TapShown(*engine, name);
    }
    void TapNow(const std::string& name) { TapShown(*engine, name); }
    // Steps until no transition is under way (at most 10 s).
    void Settle() {
        for (int f = 0; f < 600 && engine->transitions().UnderWay(); ++f) Step(1);
        ASSERT_FALSE(engine->transitions().UnderWay()) << "a transition runs on";
    }
    // Waits out the video on screen (at most 20 s), then a frame for what it started.
    void WatchVideo() {
        for (int f = 0; f < 20 * 60 && Adverts().Showing(); ++f) Step(1);
        ASSERT_FALSE(Adverts().Showing()) << "a video runs on";
        Step(1);
    }
    // A key pressed and let go a frame later, once the screen stands (`KeyNow`: at once).
    void Key(const std::string& key) {
        Settle();
        KeyNow(key);
    }
    void KeyNow(const std::string& key) {
        engine->input().QueueKey(key);
        Step(1);
        engine->input().QueueKeyUp(key);
        Step(1);
    }

    // The screen whose object the dump lists (a screen is shown when its own entry is there).
    std::string Screen() {
        std::string shown;
        for (auto& e : ScreenDump(*engine))
            for (std::string_view s : UiNames::kScreens)
                if (e["path"] == "Canvas/" + std::string(s))
                    shown += (shown.empty() ? "" : "+") + std::string(s);
        return shown;
    }

    // From the title to the main menu.
    void ToMainMenu() {
        Tap("Close=Load");
        Wait(3.1);
        ASSERT_EQ(Screen(), "MainMenu");
    }

    // From the main menu onto an Infinity board, settled in play.
    void ToInfinityBoard() {
        ToMainMenu();
        Tap("Open=RecordGame");
        for (int f = 0; f < 400 && gm->Game_status != GameStatus::Play; ++f) Step(1);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
    }

    // From the main menu onto arcade level 1, past its information panel.
    void ToArcadeLevelOne() {
        Tap("Open=Play_Lvl");
        Wait(3.1);
        Tap("Lvl1");
        Step(11);
        Tap("Close=Arcade_Lvl_Play");
        Wait(3.8);
    }

    // The shown buttons under a path, by name; and whether any two of them share canvas pixels, which
    // leaves one of them out of reach of a tap.
    std::map<std::string, Rect> ShownButtons(const std::string& under) {
        std::map<std::string, Rect> out;
        for (auto& e : ScreenDump(*engine))
            if (e.value("button", false) && e["path"].get<std::string>().rfind(under, 0) == 0) {
                const auto& r = e["rect"];
                out[e["name"]] =
                    Rect{r[0].get<float>(), r[1].get<float>(), r[0].get<float>() + r[2].get<float>(),
                         r[1].get<float>() + r[3].get<float>()};
            }
        return out;
    }
    void ExpectNoButtonsOverlap(const std::string& under) {
        const auto shown = ShownButtons(under);
        for (auto a = shown.begin(); a != shown.end(); ++a)
            for (auto b = std::next(a); b != shown.end(); ++b) {
                const Rect &p = a->second, &q = b->second;
                const bool apart = p.x1 <= q.x0 || q.x1 <= p.x0 || p.y1 <= q.y0 || q.y1 <= p.y0;
                EXPECT_TRUE(apart) << a->first << " and " << b->first << " overlap";
            }
    }

    static int Count(const std::string& text) {
        int n = 0;
        for (const auto& l : Log::Recent()) n += l.text.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace fourteen::testing_menu
