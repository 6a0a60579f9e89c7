// The cloud save through two save folders on one service database: the start-up comparison, the
// uploads, conflicts, deletion, sign-in failure and a failing database; and the markers of the
// saved text against the texts the game stores.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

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

namespace fourteen {
namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::string PlayerText(int attempt, int score, int coin = 10) {
    Player_Save p;
    p.Name = "ann-id";
    p.Attempt = attempt;
    p.Score = score;
    p.Coin = coin;
    p.TaskQuest.QuestP = {Quest{}, Quest{.Type_Task = 1}, Quest{.Type_Task = 2}};
    return ToJson(p);
}

const std::string kSkins =
    R"({"skins":[{"Buy":true,"Price":0,"WhatPay":1},{"Buy":false,"Price":50,"WhatPay":0}]})";
std::string GridText(int lvl) {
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
    HeadlessBackend backend{1080, 1920};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<OnlineService> service;
    QV_GoogleServices* gs = nullptr;

    void SetUp() override {
        Log::SetQuiet(true);
        SetDeviceClock(&clock);
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-cloud-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir / "data" / "scenes");
        QV_Player::ResetStatics();
        RegisterCoreComponents();
    }

    void TearDown() override {
        Leave();
        SetDeviceClock(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path Database() const { return dir / "service.sqlite"; }

    // A device on the save folder `folder`, before its scene starts; an empty account: service off.
    Prefs& Device(const std::string& folder, const std::string& account = "ann") {
        Leave();
        engine = std::make_unique<Engine>(backend);
        EXPECT_TRUE(engine->prefs().Open(dir / folder));
        if (!account.empty()) {
            service =
                std::make_unique<LocalOnlineService>(LocalServiceSettings{Database(), account, folder, 0});
            OnlineService::Install(service.get());
        }
        return engine->prefs();
    }

    void Leave() {
        if (engine) engine->prefs().Flush();
        gs = nullptr;
        engine.reset();
        OnlineService::Install(nullptr);
        service.reset();
        QV_Player::ResetStatics();
    }

    // Starts the scene with the online behaviour and waits for the start-up synchronisation.
    void Start(const std::string& scene = "Tutorial", bool wait = true) {
        std::ofstream(dir / "data" / "scenes" / (scene + ".json"))
            << R"({"name": ")" << scene
            << R"(", "objects": [{"name": "GoogleServices", "components": [{"type": "QV_GoogleServices"}]}]})";
        const std::filesystem::path data = Resources::DataDir();
        Resources::SetDataDir(dir / "data");
        Resources::Clear();
        engine->LoadSceneNamed(scene);
        Resources::SetDataDir(data);
        Resources::Clear();
        ASSERT_EQ(engine->ActiveSceneName(), scene) << engine->LastSceneError();
        gs = QV_Player::GoogleServices_script.get();
        ASSERT_NE(gs, nullptr);
        if (wait) StepUntil([&] { return gs->entered; });
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }

    template <class F>
    void StepUntil(F done) {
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
        ASSERT_EQ(Cloud(), text);
    }

    // A save folder that has played before (or, with firstTime, has just been installed).
    Prefs& Played(const std::string& folder, const std::string& player, bool firstTime = false) {
        Prefs& p = Device(folder);
        p.SetString(PrefKeys::Player, player);
        p.SetString(PrefKeys::Skins, R"({"skins":[{"Buy":true,"Price":0,"WhatPay":1}]})");
        p.SetString(PrefKeys::SaveGrid, GridText(1));
        if (!firstTime) p.SetInt(PrefKeys::IsFirstTime, 0), p.SetInt(PrefKeys::Tutorial, 1);
        return p;
    }
};

TEST_F(CloudTest, StartUpComparesTheLocalAndCloudCopies) {
    enum class Then { TakenOver, Kept, Uploaded };
    struct Case {
        const char* what;
        bool firstTime;
        int localAttempt, localScore, cloudAttempt, cloudScore;
        Then then;
    };
    const Case cases[] = {
        {"first start, more attempts in the cloud", true, 2, 0, 5, 10, Then::TakenOver},
        {"first start, equal attempts", true, 5, 0, 5, 900, Then::Kept},
        {"first start, fewer attempts in the cloud", true, 6, 0, 5, 900, Then::Kept},
        {"later start, equal attempts and scores", false, 5, 300, 5, 300, Then::Uploaded},
        {"later start, more local attempts", false, 7, 0, 5, 300, Then::Uploaded},
        {"later start, higher cloud score", false, 5, 300, 5, 301, Then::TakenOver},
        {"later start, more attempts in the cloud", false, 5, 900, 6, 0, Then::TakenOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Database());
        const std::string cloud = PlayerText(c.cloudAttempt, c.cloudScore) + kSkins + GridText(7);
        SetCloud(cloud);
        const std::string local = PlayerText(c.localAttempt, c.localScore);
        Prefs& prefs = Played("b", local, c.firstTime);
        const std::string localSkins = prefs.GetString(PrefKeys::Skins),
                          localGrid = prefs.GetString(PrefKeys::SaveGrid);
        prefs.SetInt(PrefKeys::Tutorial, 0);
        if (c.firstTime) prefs.DeleteKey(PrefKeys::IsFirstTime);
        Start();
        EXPECT_EQ(prefs.GetInt(PrefKeys::IsFirstTime), 0);
        EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1) << "a valid cloud copy skips the tutorial";
        EXPECT_TRUE(gs->isCloudDataLoaded);
        EXPECT_FALSE(gs->isSaving);
        const bool taken = c.then == Then::TakenOver;
        EXPECT_EQ(prefs.GetString(PrefKeys::Player),
                  taken ? PlayerText(c.cloudAttempt, c.cloudScore) : local);
        EXPECT_EQ(prefs.GetString(PrefKeys::Skins), taken ? kSkins : localSkins);
        EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), taken ? GridText(7) : localGrid);
        Leave();
        EXPECT_EQ(Cloud(), c.then == Then::Uploaded ? local + localSkins + localGrid : cloud);
    }
}

TEST_F(CloudTest, ACloudTextWithoutSkinsAndBoardReplacesOnlyThePlayer) {
    SetCloud(PlayerText(9, 0));
    Prefs& prefs = Played("b", PlayerText(1, 0));
    const std::string skins = prefs.GetString(PrefKeys::Skins), grid = prefs.GetString(PrefKeys::SaveGrid);
    Start();
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(9, 0));
    EXPECT_EQ(prefs.GetString(PrefKeys::Skins), skins);
    EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), grid);
}

TEST_F(CloudTest, ACutOrBrokenCloudTextCountsAsAbsent) {
    const std::string whole = PlayerText(9, 0) + kSkins + GridText(7);
    const std::string cuts[] = {
        whole.substr(0, whole.size() - 7),
        whole.substr(0, whole.find(R"(,{"Name":"Tile1")")) + "}",  // cut, yet it ends with the marker
        "not a saved game}",
    };
    for (const std::string& cut : cuts) {
        SCOPED_TRACE(cut.substr(cut.size() - 20));
        SetCloud(cut);
        Prefs& prefs = Played("b", PlayerText(1, 0));
        Start();
        EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(1, 0));
        EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), GridText(1));
        EXPECT_NE(gs->LoadTrace.find("Исходные данные неверны"), std::string::npos) << gs->LoadTrace;
        EXPECT_NE(gs->more.find("Облачные данные = Пусты"), std::string::npos) << gs->more;
        Leave();
        EXPECT_EQ(Cloud(), cut) << "nothing is uploaded over it";
    }
}

TEST_F(CloudTest, AConflictOfEqualAttemptsAndScoresChoosesTheUnmergedVersion) {
    const std::string first = PlayerText(12, 300, 1) + kSkins, second = PlayerText(12, 300, 2) + kSkins;
    SavedGameMetadata stale;
    WithClient([&](LocalOnlineService&, const SavedGameMetadata& g) { stale = g; });
    SetCloud(first);
    // Committed on the version before `first`: a conflict that the next open hands over.
    WithClient([&](LocalOnlineService& c, const SavedGameMetadata&) {
        c.CommitUpdate(stale, {}, B(second), nullptr);
    });
    Played("b", PlayerText(12, 300));
    Start();
    EXPECT_EQ(
        gs->resolve,
        "Старт Исходные данные верны Неизвестные данные верны Неизвестные данные больше300 > 300 конец");
    Leave();
    EXPECT_EQ(Cloud(), second);
}

TEST_F(CloudTest, UploadsWaitForTheComparisonAndOneAtATime) {
    Prefs& prefs = Played("a", PlayerText(3, 0));
    Start("Game");
    ASSERT_TRUE(gs->isCloudDataLoaded) << "an empty cloud copy is compared at once";
    QV_Player::Player = FromJson<Player_Save>(PlayerText(4, 120)).value();
    gs->SaveData();
    gs->SaveData();  // ignored: the first is under way
    EXPECT_TRUE(gs->isSaving);
    StepUntil([&] { return !gs->isSaving; });
    Step(5);
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(4, 120)) << "the local copy is stored first";
    std::size_t saves = 0;
    for (std::size_t at = 0; (at = gs->Save.find("Сохранение", at)) != std::string::npos; ++at) ++saves;
    EXPECT_EQ(saves, 1u);
    Leave();
    EXPECT_EQ(Cloud().substr(0, PlayerText(4, 120).size()), PlayerText(4, 120));
}

TEST_F(CloudTest, DeletingLeavesAnEmptyCloudCopyThatChangesNothing) {
    SetCloud(PlayerText(9, 0) + kSkins);
    Played("a", PlayerText(9, 0));
    Start();
    gs->DelData();
    StepUntil([&] { return !gs->isSaving; });
    EXPECT_EQ(gs->del, "Begin Success = Success,\n saved Del = , End");
    Leave();
    EXPECT_EQ(Cloud(), "");
    Prefs& prefs = Played("b", PlayerText(2, 0));
    Start();
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(2, 0));
    EXPECT_EQ(prefs.GetInt(PrefKeys::Tutorial), 1) << "as it was";
    EXPECT_TRUE(gs->more.starts_with("Это первый раз = 0\n Облачные данные = Пусты")) << gs->more;
}

TEST_F(CloudTest, WithoutSignInTheGameGoesOnOfflineAndNeverUploads) {
    Device("a", "");
    Prefs& prefs = engine->prefs();
    prefs.SetString(PrefKeys::Player, PlayerText(3, 0));
    Start("Game");
    EXPECT_TRUE(gs->entered);
    EXPECT_FALSE(gs->isCloudDataLoaded);
    QV_Player::Player = FromJson<Player_Save>(PlayerText(4, 50)).value();
    gs->SaveData();
    EXPECT_FALSE(gs->isSaving);
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(4, 50)) << "local saving goes on";
}

TEST_F(CloudTest, AFailingDatabaseLeavesTheLocalSaveIntact) {
    SetCloud(PlayerText(9, 900) + kSkins);
    // Locked between the sign-in and the open.
    Prefs& prefs = Played("b", PlayerText(1, 0));
    Start("Tutorial", false);
    StepUntil([&] { return OnlineService::Platform().localUser().authenticated; });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    StepUntil([&] { return gs->entered; });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(1, 0));
    EXPECT_FALSE(gs->isCloudDataLoaded);
    Leave();

    // A database that is no database at all.
    std::filesystem::resize_file(Database(), 0);
    std::ofstream(Database(), std::ios::binary) << std::string(8192, 'x');
    Prefs& again = Played("b", PlayerText(1, 0));
    Start();
    EXPECT_EQ(again.GetString(PrefKeys::Player), PlayerText(1, 0));
    EXPECT_EQ(again.GetString(PrefKeys::SaveGrid), GridText(1));
    EXPECT_FALSE(gs->isCloudDataLoaded);
}

TEST_F(CloudTest, TheScenesMarkersFitTheStoredTexts) {
    const auto scene = Resources::Text("scenes/0");
    ASSERT_TRUE(scene);
    const auto json = nlohmann::json::parse(*scene);
    nlohmann::json fields;
    for (const auto& o : json["objects"])
        if (o["name"] == "GoogleServices") fields = o["components"][0];
    QV_GoogleServices markers;
    for (auto [key, field] :
         {std::pair{"startPlayer", &markers.startPlayer}, std::pair{"StartSkins", &markers.StartSkins},
          std::pair{"StartGrid", &markers.StartGrid}, std::pair{"end", &markers.end}}) {
        ASSERT_TRUE(fields.contains(key)) << key;
        *field = fields[key].get<std::string>();
    }
    Player_Save fresh, played = FromJson<Player_Save>(PlayerText(3, 70)).value();
    played.Name = "{\"skins\":{\"listTileSave\":}";  // markers inside a text are escaped
    const std::string grids[] = {ToJson(CreatSave{}), GridText(2)};
    for (const std::string& player : {ToJson(fresh), ToJson(played)})
        for (const std::string& grid : grids) {
            EXPECT_TRUE(player.starts_with(markers.startPlayer));
            for (const std::string& text : {player, player + kSkins, player + grid, player + kSkins + grid}) {
                SCOPED_TRACE(text);
                EXPECT_TRUE(markers.IsValid(text));
                const SavedParts parts = markers.Split(text);
                EXPECT_EQ(parts.player, player);
                EXPECT_EQ(parts.skins.value_or(""), text.find(kSkins) != std::string::npos ? kSkins : "");
                EXPECT_EQ(parts.grid.value_or(""), text.ends_with(grid) && text != player ? grid : "");
            }
        }
}

}  // namespace
}  // namespace fourteen
