/*
 * Runs the online code against a service database in a temporary folder, so that several devices
 * can share one account's cloud save. Device opens a preference folder and installs a client for
 * it, Start loads a scene with the online behaviour, and gs points to that behaviour until Leave
 * takes it all down. The devices follow one another, because each Device call leaves the last one
 * first. WithClient and Reported work beside the current device, with a short-lived engine and
 * client that reach the same database file but are not installed as the service.
 */
#pragma once
// Devices for the online tests: save folders of their own, each with its own client of one shared
// service database, one engine at a time; and a client of its own to read or write the cloud copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "board/grid_records.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "core/register_core.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "online/qv_google_services.h"
#include "services/local_online_service.h"

namespace fourteen::testing_online {

inline Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The text has the form that the preferences and the cloud copy both hold, so a test can put it in
// either place and compare strings.
inline std::string PlayerText(int attempt, int score, int coin = 10) {
    Player_Save p;
    p.Name = "ann-id";
    p.Attempt = attempt;
    p.Score = score;
    p.Coin = coin;
    p.TaskQuest.QuestP = {Quest{}, Quest{.Type_Task = 1}, Quest{.Type_Task = 2}};
    return ToJson(p);
}

// Two skins, the first bought and the second not. Played stores a list of only the first, so the
// two texts are easy to tell apart.
inline const std::string kSkins =
    R"({"skins":[{"Buy":true,"Price":0,"WhatPay":1},{"Buy":false,"Price":50,"WhatPay":0}]})";
// One number marks a whole board: GridText(1) gives Tile0, Tile1 and Tile2 the levels 1, 2 and 3.
inline std::string GridText(int lvl) {
    CreatSave grid;
    for (int i = 0; i < 3; ++i) {
        TileSave t("Tile" + std::to_string(i));
        t.Lvl = lvl + i;
        grid.listTileSave.push_back(t);
    }
    return ToJson(grid);
}

// One device: a save folder and its own client of the shared database, one engine at a time.
class CloudTest : public ::testing::Test {
  protected:
    TestClock clock{{2026, 5, 1, 10, 0, 0}};
    std::filesystem::path dir;
    // Declared before the engine that is built on it, since members are destroyed in reverse
    // order.
    HeadlessBackend backend{1080, 1920};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<OnlineService> service;
    // Borrowed from the scene, not owned. Start sets it and Leave clears it before the engine
    // goes.
    QV_GoogleServices* gs = nullptr;

    void SetUp() override {
        Log::SetQuiet(true);
        SetDeviceClock(&clock);
        // The process id keeps parallel test processes apart, and the counter keeps the tests
        // within one process apart.
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-cloud-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir / "data" / "scenes");
        QV_Player::ResetStatics();
        RegisterCoreComponents();
    }

    void TearDown() override {
        // Leave comes first because it flushes preferences into dir and destroys the client of the
        // database there; the folder can go only after that.
        Leave();
        SetDeviceClock(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path Database() const { return dir / "service.sqlite"; }

    // A device on the save folder `folder`, before its scene starts; an empty account: service off.
    Prefs& Device(const std::string& folder, const std::string& account = "ann") {
        // Flushes the previous device, so opening the same folder name again finds what that
        // device stored.
        Leave();
        engine = std::make_unique<Engine>(backend);
        EXPECT_TRUE(engine->prefs().Open(dir / folder));
        if (!account.empty()) {
            service =
                std::make_unique<LocalOnlineService>(LocalServiceSettings{Database(), account, folder, 0});
            OnlineService::Install(service.get());
        }
        // The reference belongs to the engine and is valid only until the next Device or Leave.
        return engine->prefs();
    }

    // Preferences are flushed while their engine still exists. The engine goes before the service,
    // so its scene never outlives the client, and the service is uninstalled before it is
    // destroyed, so no dangling pointer stays installed. Calling it with no device open is
    // allowed.
    void Leave() {
        if (engine) engine->prefs().Flush();
        gs = nullptr;
        engine.reset();
        OnlineService::Install(nullptr);
        service.reset();
        QV_Player::ResetStatics();
    }

    // Starts the scene with the online behaviour and waits for the start-up synchronisation.
    void Start(const std::string& scene = "Tutorial", bool wait = true, const std::string& more = "") {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the scene loads. The text in more follows the first object directly and must
        // begin with a comma.
        std::ofstream(dir / "data" / "scenes" / (scene + ".json"))
            << R"({"name": ")" << scene
            << R"(", "objects": [{"name": "GoogleServices", "components": [{"type": "QV_GoogleServices"}]})"
            << more << "]}";
        // The data folder changes only for this load. It is put back before the check below, which
        // returns early on failure and would otherwise leave the test's folder in place.
        const std::filesystem::path data = Resources::DataDir();
        Resources::SetDataDir(dir / "data");
        Resources::Clear();
        engine->LoadSceneNamed(scene);
        Resources::SetDataDir(data);
        Resources::Clear();
        ASSERT_EQ(engine->ActiveSceneName(), scene) << engine->LastSceneError();
        gs = QV_Player::GoogleServices_script.get();
        ASSERT_NE(gs, nullptr);
        // Without the wait no frame has run yet, so a test can step through the start-up itself.
        if (wait) StepUntil([&] { return gs->entered; });
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }

    template <class F>
    void StepUntil(F done) {
        // Tries for at most 60 frames, one second of game time, and none if done already holds.
        // The condition is called once more afterwards, so it should only look and not change
        // anything.
        for (int i = 0; i < 60 && !done(); ++i) Step();
        ASSERT_TRUE(done());
    }

    // The cloud copy as the service keeps it, read and written through a client of its own.
    std::string WithClient(const std::function<void(LocalOnlineService&, const SavedGameMetadata&)>& use,
                           int conflictFrames = 0) {
        HeadlessBackend b;
        Engine e(b);
        LocalOnlineService client(LocalServiceSettings{Database(), "ann", "tool", 0});
        client.Configure({.savedGames = true});
        bool in = false;
        client.Authenticate([&](bool ok) { in = ok; });
        for (int i = 0; i < 5 && !in; ++i) e.Frame(1.f / 60, false);
        EXPECT_TRUE(in);
        SavedGameMetadata game;
        bool opened = false;
        // Should the copies conflict, the first version offered, o, is kept. conflictFrames
        // lengthens the wait for an opening that takes more frames.
        client.OpenWithManualConflictResolution(
            "Player", DataSource::ReadCacheOrNetwork, true,
            [](ConflictResolver& r, const SavedGameMetadata& o, const std::optional<Bytes>&,
               const SavedGameMetadata&, const std::optional<Bytes>&) { r.ChooseMetadata(o); },
            [&](SavedGameRequestStatus st, const SavedGameMetadata& g) {
                EXPECT_EQ(st, SavedGameRequestStatus::Success);
                opened = true, game = g;
            });
        for (int i = 0; i < 10 + conflictFrames && !opened; ++i) e.Frame(1.f / 60, false);
        std::string text;
        bool read = false;
        client.ReadBinaryData(game,
                              [&](SavedGameRequestStatus, const Bytes& d) { read = true, text = S(d); });
        for (int i = 0; i < 5 && !read; ++i) e.Frame(1.f / 60, false);
        // Runs after the read, so the returned text is the copy as it was before use changed it.
        // The frames that follow let a commit finish before the client is destroyed.
        if (use) {
            use(client, game);
            for (int i = 0; i < 5 && client.Waiting(); ++i) e.Frame(1.f / 60, false);
        }
        return text;
    }
    std::string Cloud() { return WithClient(nullptr); }
    void SetCloud(const std::string& text) {
        WithClient([&](LocalOnlineService& c, const SavedGameMetadata& g) {
            c.CommitUpdate(g, {}, B(text), nullptr);
        });
        // Reads back through a second client, which proves that the text reached the database.
        ASSERT_EQ(Cloud(), text);
    }

    // Reports a score to a leaderboard as `account` on a device of its own.
    void Reported(const std::string& account, std::int64_t value, const std::string& board) {
        HeadlessBackend b;
        Engine e(b);
        LocalOnlineService client(LocalServiceSettings{Database(), account, "other", 0});
        bool done = false;
        // The score is sent from inside the sign-in callback, as there is no account to report for
        // earlier. Only the sign-in must succeed; the report merely has to be answered.
        client.Authenticate([&](bool ok) {
            EXPECT_TRUE(ok);
            client.ReportScore(value, board, [&](bool) { done = true; });
        });
        for (int i = 0; i < 5 && !done; ++i) e.Frame(1.f / 60, false);
        ASSERT_TRUE(done);
    }

    // A save folder that has played before (or, with firstTime, has just been installed).
    Prefs& Played(const std::string& folder, const std::string& player, bool firstTime = false) {
        Prefs& p = Device(folder);
        p.SetString(PrefKeys::Player, player);
        p.SetString(PrefKeys::Skins, R"({"skins":[{"Buy":true,"Price":0,"WhatPay":1}]})");
        p.SetString(PrefKeys::SaveGrid, GridText(1));
        // An installed-only folder still has the player, skins and board texts; it differs just in
        // lacking these two preferences.
        if (!firstTime) p.SetInt(PrefKeys::IsFirstTime, 0), p.SetInt(PrefKeys::Tutorial, 1);
        return p;
    }
};

}  // namespace fourteen::testing_online
