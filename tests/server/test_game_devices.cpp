// The game itself, as two devices of one account through the server: what one plays, the other
// opens; and a device that plays while the server is gone carries on offline and syncs its
// progress at its next start.
#include <gtest/gtest.h>

#include <fstream>

#include "core/pref_keys.h"
#include "engine/prefs.h"
#include "tests/game/online_fixture.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_process.h"

namespace fourteen::testing_server {
namespace {

using testing_online::GridText;
using testing_online::PlayerText;

// On SQLite and on PostgreSQL.
class GameDevices : public ::testing::TestWithParam<std::string> {
  protected:
    std::filesystem::path dir = TestDir("devices");
    std::unique_ptr<ServerProcess> server;

    void SetUp() override {
        std::string db = "sqlite:" + (dir / "server.sqlite").string();
        if (GetParam() == "postgresql") {
            ASSERT_TRUE(SharedCluster().Running()) << SharedCluster().Why();
            db = SharedCluster().NewDatabase();
        }
        server = std::make_unique<ServerProcess>(dir, std::vector<std::string>{"--db", db});
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        server.reset();
        if (!getenv("KEEP")) std::filesystem::remove_all(dir);
    }

    // A save folder that has played `attempt` games with the best score `score`.
    void Played(const std::string& folder, int attempt, int score) {
        Prefs p;
        ASSERT_TRUE(p.Open(dir / folder));
        p.SetString(PrefKeys::Player, PlayerText(attempt, score));
        p.SetString(PrefKeys::Skins, R"({"skins":[{"Buy":true,"Price":0,"WhatPay":1}]})");
        p.SetString(PrefKeys::SaveGrid, GridText(1));
        p.SetInt(PrefKeys::IsFirstTime, 0);
        p.SetInt(PrefKeys::Tutorial, 1);
        ASSERT_TRUE(p.Flush());
    }
    std::string PlayerOf(const std::string& folder) {
        Prefs p;
        EXPECT_TRUE(p.Open(dir / folder));
        return p.GetString(PrefKeys::Player);
    }
    // The game, headless, on the save folder for a few seconds; its exit code.
    int Play(const std::string& folder, std::vector<std::string> more = {}) {
        std::vector<std::string> args{
            "--headless", "--frames",    "300",       "--seed", "7", "--save-dir", (dir / folder).string(),
            "--service",  server->Url(), "--adverts", "off"};
        args.insert(args.end(), more.begin(), more.end());
        return Wait(Spawn(FOURTEEN_GAME_BIN, args, dir / (folder + ".out")));
    }
    std::string TokenOf(const std::string& folder) {
        auto kept = nlohmann::json::parse(ReadAll(dir / folder / "service-token.json"), nullptr, false);
        return kept.is_object() ? kept.value(server->Url(), "") : "";
    }
    // The account's cloud copy: one game played. (The game uploads at a start that finds its own
    // record ahead of a cloud copy.)
    void SeedCloud(const std::string& token) {
        Http http(server->Url());
        const Device d{token, ""};
        ASSERT_EQ(
            http.Commit(d, http.Open(d).version, PlayerText(1, 10) + testing_online::kSkins + GridText(1))
                .first,
            200);
    }
};

TEST_P(GameDevices, WhatOneDevicePlaysTheOtherOpensAndBack) {
    Played("phone", 5, 1234);
    ASSERT_EQ(Play("phone"), 0) << ReadAll(dir / "phone.out");
    const std::string phoneToken = TokenOf("phone");
    ASSERT_FALSE(phoneToken.empty());
    SeedCloud(phoneToken);
    ASSERT_EQ(Play("phone"), 0) << ReadAll(dir / "phone.out");
    EXPECT_EQ(std::filesystem::status(dir / "phone" / "service-token.json").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The tablet joins with the code the phone's account shows, and takes the phone's progress.
    Http http(server->Url());
    const std::string code = http.LinkCode({phoneToken, ""});
    ASSERT_EQ(Play("tablet", {"--link", code}), 0) << ReadAll(dir / "tablet.out");
    EXPECT_NE(PlayerOf("tablet").find("\"Attempt\":5"), std::string::npos) << PlayerOf("tablet");
    EXPECT_NE(PlayerOf("tablet").find("\"Score\":1234"), std::string::npos);

    // The tablet plays on; the phone's next start takes that over.
    Played("tablet", 9, 2000);
    ASSERT_EQ(Play("tablet"), 0) << ReadAll(dir / "tablet.out");
    ASSERT_EQ(Play("phone"), 0) << ReadAll(dir / "phone.out");
    EXPECT_NE(PlayerOf("phone").find("\"Attempt\":9"), std::string::npos) << PlayerOf("phone");
    EXPECT_EQ(server->Log().find(phoneToken), std::string::npos);
}

TEST_P(GameDevices, WithTheServerGoneTheGamePlaysOfflineAndSyncsAtItsNextStart) {
    Played("phone", 3, 300);
    ASSERT_EQ(Play("phone"), 0);
    const std::string token = TokenOf("phone");
    SeedCloud(token);
    ASSERT_EQ(Play("phone"), 0);
    server->Stop();
    Played("phone", 12, 4000);
    ASSERT_EQ(Play("phone"), 0) << ReadAll(dir / "phone.out");
    EXPECT_NE(PlayerOf("phone").find("\"Attempt\":12"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "phone" / "fourteen.log").find("does not answer"), std::string::npos);

    ASSERT_TRUE(server->Start());
    ASSERT_EQ(Play("phone"), 0) << ReadAll(dir / "phone.out");
    Http http(server->Url());
    EXPECT_NE(http.Open({token, ""}).data.find("\"Attempt\":12"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Databases, GameDevices, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace fourteen::testing_server
