#pragma once
// A headless engine for the player record's tests: a fixed device clock, an in-memory preference
// store, a named scene (built from a tiny scene file in the test's own folder) and helpers to put
// the main behaviours on objects made in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/player_save.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "core/register_core.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fourteen {

// How a failed check shows a date (found by argument-dependent lookup).
inline void PrintTo(const Date& d, std::ostream* out) {
    *out << d.Year << '-' << d.Month << '-' << d.Day << ' ' << d.Hour << ':' << d.Minute << ':' << d.Second;
}

}  // namespace fourteen

namespace fourteen::testing_player {

class PlayerTest : public ::testing::Test {
  protected:
    static constexpr LocalDateTime kNow{2025, 3, 14, 9, 26, 53};
    static inline const Date kNowDate{2025, 3, 14, 9, 26, 53};

    HeadlessBackend backend;
    TestClock clock{kNow};
    std::unique_ptr<Engine> engine;
    std::filesystem::path dir;

    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        SetDeviceClock(&clock);
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-player-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir / "scenes");
        engine = std::make_unique<Engine>(backend);
        QV_Player::ResetStatics();
        RegisterCoreComponents();
    }

    void TearDown() override {
        engine.reset();
        QV_Player::ResetStatics();
        SetDeviceClock(nullptr);
        std::filesystem::remove_all(dir);
    }

    Prefs& prefs() { return engine->prefs(); }
    World& world() { return engine->world(); }

    // Makes `name` the active scene, with the objects of `objects` (a JSON array), before any frame.
    void LoadScene(const std::string& name, const std::string& objects = "[]") {
        std::ofstream(dir / "scenes" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "objects": )" << objects << "}";
        const std::filesystem::path data = Resources::DataDir();
        Resources::SetDataDir(dir);
        Resources::Clear();
        engine->LoadSceneNamed(name);
        Resources::SetDataDir(data);
        Resources::Clear();
        ASSERT_EQ(engine->ActiveSceneName(), name) << engine->LastSceneError();
    }

    template <class T>
    T* Add(const std::string& objectName) {
        return world().CreateObject(objectName)->AddComponent<T>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }

    std::string Stored() { return prefs().GetString(PrefKeys::Player); }

    static int Logged(Log::Level level, const std::string& part) {
        const auto& lines = Log::Recent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Log::Line& l) {
            return l.level == level && l.text.find(part) != std::string::npos;
        }));
    }
};

}  // namespace fourteen::testing_player
