// fourteen-server as devices meet it: refusals of every kind of bad input (each a status with a
// JSON error, none changing anything), link codes for a second device, racing commits, a server
// killed during a commit, TLS with a certificate of the test's own, and the game itself as two
// devices of one account, playing on while the server is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/player_save.h"
#include "core/pref_keys.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/remote_store.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_process.h"

namespace fourteen::testing_server {
namespace {

// Each test runs on SQLite and on PostgreSQL.
class ServerTest : public ::testing::TestWithParam<std::string> {
  protected:
    // The fixture is built anew for each test, and TestDir puts the process id and a running
    // number in the name, so no two tests share a database file or a log.
    std::filesystem::path dir = TestDir("server");
    std::unique_ptr<ServerProcess> server;

    // The server goes first: its destructor kills the process and waits for it, so nothing writes
    // into the folder while it is removed. Setting KEEP in the environment leaves the database and
    // the logs behind for a look after a failure.
    void TearDown() override {
        server.reset();
        if (!getenv("KEEP")) std::filesystem::remove_all(dir);
    }
    // The server on a database of its own, with these options besides.
    void Serve(std::vector<std::string> more = {}) {
        std::string db = "sqlite:" + (dir / "server.sqlite").string();
        if (GetParam() == "postgresql") {
            ASSERT_TRUE(SharedCluster().Running()) << SharedCluster().Why();
            db = SharedCluster().NewDatabase();
            // NewDatabase answers an empty string when createdb fails.
            ASSERT_FALSE(db.empty());
        }
        std::vector<std::string> args{"--db", db};
        args.insert(args.end(), more.begin(), more.end());
        // The constructor only stores the folder and the options; Start launches the process. The
        // first start listens on port 0, so the system picks a free port, and Url() is right only
        // after Start has read that port from the log.
        server = std::make_unique<ServerProcess>(dir, args);
        ASSERT_TRUE(server->Start());
    }
};

// Works from one table: an account with one commit is made, every bad request is sent, and the
// save is opened again to compare it with its state before.
TEST_P(ServerTest, EveryBadRequestGetsItsStatusAndAJsonErrorAndChangesNothing) {
    Serve();
    Http http(server->Url());
    const Device ann = http.NewAccount();
    ASSERT_EQ(http.Commit(ann, http.Open(ann).version, "kept").first, 200);
    // Taken after the commit, so its version is that of "kept" and any later commit that got
    // through would show as a higher one.
    const Http::Opened before = http.Open(ann);

    const std::string unknown(43, 'A');
    std::string ids = "[";
    // Builds ["p0","p1",...,"p100"], 101 ids; the comma is left out only before the first. The
    // /v1/profiles case below expects a list this long to be refused.
    for (int i = 0; i < 101; ++i) ids += std::string(i ? "," : "") + "\"p" + std::to_string(i) + "\"";
    ids += "]";
    struct Case {
        const char* method;
        std::string path, body;
        // Says which token the request carries. With None the token is empty and Http::Post sends
        // no Authorization header at all; Http::Get would still send one, but no GET case uses
        // None.
        enum { None, Good, Unknown, Malformed } token;
        int status;
    };
    // Roughly, 400 is for input that cannot be read or is out of range, 404 for a save, version or
    // path that does not exist, 401 for a missing or wrong token, 403 for a link code that is well
    // formed but was never given out. The 413 case is one byte over 3 MiB, 3145729 bytes. 1e400 is
    // valid JSON text but larger than a double can hold.
    const std::vector<Case> cases = {
        {"POST", "/v1/saves/open", "{", Case::Good, 400},
        {"POST", "/v1/saves/open", R"({"name": 5})", Case::Good, 400},
        {"POST", "/v1/saves/open", R"({"name": "../prefs"})", Case::Good, 400},
        {"POST", "/v1/saves/open", "[]", Case::Good, 400},
        {"POST", "/v1/saves/open", R"({"name": "Player", "prefetch": "yes"})", Case::Good, 400},
        {"POST", "/v1/saves/resolve", R"({"name": "Player", "conflictVersion": "two"})", Case::Good, 400},
        {"POST", "/v1/saves/commit?name=Player&base=abc", "x", Case::Good, 400},
        {"POST", "/v1/saves/commit?name=Player&base=-1", "x", Case::Good, 400},
        {"POST", "/v1/saves/commit?name=Player&base=99", "x", Case::Good, 404},
        {"POST", "/v1/saves/commit?name=Other&base=1", "x", Case::Good, 404},
        {"POST", "/v1/saves/commit?name=Player&base=1&playedMs=-5", "x", Case::Good, 400},
        {"POST", "/v1/saves/commit?name=Player&base=1", std::string(3 * 1024 * 1024 + 1, 'x'), Case::Good,
         413},
        {"GET", "/v1/saves/data?name=Player&version=42", "", Case::Good, 404},
        {"GET", "/v1/saves/data?name=Player", "", Case::Good, 400},
        {"POST", "/v1/scores", R"({"leaderboard": "a b", "value": 1})", Case::Good, 400},
        {"POST", "/v1/scores", R"({"leaderboard": "lb.fourteen.best_score", "value": "many"})", Case::Good,
         400},
        {"POST", "/v1/scores", R"({"leaderboard": "lb.fourteen.best_score", "value": 1e400})", Case::Good,
         400},
        {"GET", "/v1/scores?leaderboard=lb.fourteen.best_score&limit=1000", "", Case::Good, 400},
        {"POST", "/v1/achievements", R"({"achievement": "ach.first", "percent": 1000})", Case::Good, 400},
        {"POST", "/v1/profiles", R"({"ids": )" + ids + "}", Case::Good, 400},
        {"POST", "/v1/profiles", R"({"ids": "p1"})", Case::Good, 400},
        {"POST", "/v1/accounts", R"({"name": ""})", Case::None, 400},
        {"POST", "/v1/accounts", "{\"name\": \"a\\u0001b\"}", Case::None, 400},
        {"POST", "/v1/accounts", R"({"name": ["ann"]})", Case::None, 400},
        {"POST", "/v1/devices", R"({"code": "ZZZZ-ZZZZ"})", Case::None, 403},
        {"POST", "/v1/devices", R"({"code": "bad!"})", Case::None, 400},
        {"POST", "/v1/signin", "{}", Case::None, 401},
        {"POST", "/v1/signin", "{}", Case::Unknown, 401},
        {"POST", "/v1/signin", "{}", Case::Malformed, 401},
        {"POST", "/v1/saves/commit?name=Player&base=2", "stolen", Case::Unknown, 401},
        {"POST", "/v1/link-codes", "{}", Case::Malformed, 401},
        {"GET", "/v1/achievements", "", Case::Unknown, 401},
        {"GET", "/nothing", "", Case::Good, 404},
    };
    for (const Case& c : cases) {
        const std::string token = c.token == Case::Good        ? ann.token
                                  : c.token == Case::Unknown   ? unknown
                                  : c.token == Case::Malformed ? "a'b; DROP TABLE devices"
                                                               : "";
        auto [status, body] = std::string(c.method) == "GET"
                                  ? http.Get(c.path, token)
                                  : http.Post(c.path, c.body, token, "application/json");
        // Set before the checks so that a failure names its case. The body is cut to 60 characters
        // because one of them is over 3 MiB.
        SCOPED_TRACE(std::string(c.method) + " " + c.path.substr(0, 80) + " " + c.body.substr(0, 60));
        EXPECT_EQ(status, c.status) << body;
        // With exceptions off, a body that is not JSON becomes a discarded value, which is no
        // object, so the check fails with the body printed instead of throwing. The order of the
        // conditions matters too: the member is read only once it is known to be there.
        auto error = nlohmann::json::parse(body, nullptr, false);
        EXPECT_TRUE(error.is_object() && error.contains("error") && error["error"].is_string() &&
                    !error["error"].get<std::string>().empty())
            << body;
    }
    // Choosing a version that is no waiting conflict is answered and moves nothing.
    EXPECT_EQ(http.Post("/v1/saves/resolve",
                        R"({"name":"Player","conflictVersion":99,"chooseConflict":true})", ann.token)
                  .first,
              200);
    // The same version shows that no request made a new head, not even one with equal data;
    // conflict 0 shows that no refused commit was kept aside as a conflict.
    const Http::Opened after = http.Open(ann);
    EXPECT_EQ(after.version, before.version);
    EXPECT_EQ(after.data, "kept");
    EXPECT_EQ(after.conflict, 0);
    // The tokens never reach the log.
    EXPECT_EQ(server->Log().find(ann.token), std::string::npos);
}

TEST_P(ServerTest, ALinkCodeJoinsASecondDeviceOnceAndOnlyWhileValid) {
    // Codes live for one second here, so that the test can wait for one to run out. The phone's
    // first code must therefore be used at once, with nothing slow put between LinkCode and Join.
    Serve({"--link-code-seconds", "1"});
    Http http(server->Url());
    const Device phone = http.NewAccount("ann");
    ASSERT_EQ(http.Commit(phone, http.Open(phone).version, "from the phone").first, 200);

    const std::string code = http.LinkCode(phone);
    ASSERT_EQ(code.size(), 9u);
    // Typed in lower case without the dash, it still joins.
    std::string typed;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char c : code)
        if (c != '-') typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Device tablet = http.Join(typed);
    EXPECT_EQ(tablet.account, phone.account);
    EXPECT_NE(tablet.token, phone.token);
    EXPECT_EQ(http.Open(tablet).data, "from the phone");

    // Used once: refused; and a code left past its time: refused.
    EXPECT_EQ(http.Post("/v1/devices", nlohmann::json{{"code", code}}.dump()).first, 403);
    const std::string late = http.LinkCode(phone);
    // More than a full second beyond the code's life, so the wait is long enough even if times are
    // counted in whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // Sent with Post and not Join, since Join itself expects a 201 and would fail the test.
    EXPECT_EQ(http.Post("/v1/devices", nlohmann::json{{"code", late}}.dump()).first, 403);

    // The game's client asks for the code its profile panel shows.
    RemoteStore game({server->Url(), {}, dir / "token.json"});
    ASSERT_TRUE(game.LinksDevices());
    // Signing in comes first: the new code belongs to the account signed in here, which the join
    // below proves by landing in the same one.
    auto signedIn = game.SignIn("cid", 0);
    ASSERT_TRUE(signedIn) << game.Error();
    auto shown = game.NewLinkCode();
    ASSERT_TRUE(shown) << game.Error();
    EXPECT_GT(shown->expiresAt, 0);
    EXPECT_EQ(http.Join(shown->code).account, signedIn->id);
    // Read once, after the last request, so it covers everything the server logged in this test.
    const std::string log = server->Log();
    EXPECT_EQ(log.find(phone.token), std::string::npos);
    EXPECT_EQ(log.find(tablet.token), std::string::npos);
    EXPECT_EQ(log.find(code), std::string::npos);
}

TEST_P(ServerTest, RacingCommitsMakeOneSavedGameAndKeepEveryOtherAsAConflict) {
    // Fewer PostgreSQL connections than racers: the requests past them wait for one.
    Serve({"--rate", "1000", "--db-connections", "2"});
    Http first(server->Url());
    std::vector<Device> devices{first.NewAccount()};
    // A code joins one device only, so each of the three further devices gets a code of its own
    // from the first.
    for (int i = 1; i < 4; ++i) devices.push_back(first.Join(first.LinkCode(devices[0])));
    for (int round = 0; round < 8; ++round) {
        // Read once before the threads start: all four commits name the same base, so only one can
        // follow it directly.
        const std::int64_t base = first.Open(devices[0]).version;
        std::vector<std::pair<int, std::int64_t>> results(devices.size());
        std::atomic<int> ready{0};
        std::vector<std::thread> racers;
        for (std::size_t d = 0; d < devices.size(); ++d)
            racers.emplace_back([&, d] {
                // Each racer has a client and so a connection of its own; with a shared one the
                // requests could queue up in the client and never race.
                Http http(server->Url());
                // A starting line: each thread counts itself in and spins until all four are
                // there, so the commits leave as close together as possible.
                ++ready;
                while (ready < static_cast<int>(devices.size())) std::this_thread::yield();
                // Each thread writes only its own element, and the vector already has its full
                // size, so no lock is needed; the results are read after the joins.
                results[d] = http.Commit(devices[d], base,
                                         "round " + std::to_string(round) + " device " + std::to_string(d) +
                                             std::string(20000, 'x'));
            });
        for (auto& t : racers) t.join();
        // Every commit was taken: one as the saved game, each other as a conflict with its data whole.
        std::set<std::string> seen;
        Http::Opened opened = first.Open(devices[0]);
        seen.insert(opened.data);
        for (auto& [status, version] : results) EXPECT_EQ(status, 200);
        // Open shows one waiting conflict at a time, so each is noted, resolved in favour of the
        // head, and the save opened again. Four racers leave three conflicts, resolved 0 to 2; the
        // limit of 4 ends the loop if resolving ever stops removing them. The loop also leaves the
        // next round without old conflicts.
        for (int resolved = 0; opened.conflict; ++resolved) {
            ASSERT_LT(resolved, 4);
            seen.insert(opened.conflictData);
            auto [status, body] = first.Post(
                "/v1/saves/resolve",
                nlohmann::json{
                    {"name", "Player"}, {"conflictVersion", opened.conflict}, {"chooseConflict", false}}
                    .dump(),
                devices[0].token);
            ASSERT_EQ(status, 200) << body;
            opened = first.Open(devices[0]);
        }
        // Four different texts and, below, each racer's own among them: together they show that
        // none was lost, cut short or mixed with another.
        EXPECT_EQ(seen.size(), devices.size());
        for (std::size_t d = 0; d < devices.size(); ++d)
            EXPECT_EQ(seen.count("round " + std::to_string(round) + " device " + std::to_string(d) +
                                 std::string(20000, 'x')),
                      1u);
    }
}

TEST_P(ServerTest, ACommitKeepsItsBasesDescriptionAndPlayedTimeUnlessItGivesItsOwn) {
    Serve();
    Http http(server->Url());
    const Device ann = http.NewAccount();
    // Each commit on the one before; what it gives, and the description and played time it answers.
    struct Step {
        // Added as it stands after the base in the address, so it begins with & and is already
        // percent-encoded.
        const char* query;
        const char* description;
        std::int64_t playedMs;
    };
    // The rows build on each other: the first sets both values, the second gives neither and
    // inherits both, the third changes only the time. The last gives an empty description, which
    // clears it; that is not the same as leaving it out.
    const Step steps[] = {
        {"&description=level%202&playedMs=1500", "level 2", 1500},
        {"", "level 2", 1500},
        {"&playedMs=2500", "level 2", 2500},
        {"&description=", "", 2500},
    };
    std::int64_t base = http.Open(ann).version;
    for (const Step& step : steps) {
        // Post is used directly because Http::Commit passes on only the status and the version.
        auto [status, body] =
            http.Post("/v1/saves/commit?name=Player&base=" + std::to_string(base) + step.query, "data",
                      ann.token, "application/octet-stream");
        ASSERT_EQ(status, 200) << body;
        const auto meta = nlohmann::json::parse(body);
        EXPECT_EQ(meta["description"], step.description) << step.query;
        EXPECT_EQ(meta["playedMs"], step.playedMs) << step.query;
        EXPECT_EQ(meta["version"], base + 1);
        base = meta["version"];
    }
    // Opens the save afresh, so that the stored values are checked and not just what the commits
    // answered.
    auto [status, body] = http.Post("/v1/saves/open", R"({"name":"Player","prefetch":false})", ann.token);
    ASSERT_EQ(status, 200) << body;
    const auto head = nlohmann::json::parse(body)["head"]["meta"];
    EXPECT_EQ(head["version"], base);
    EXPECT_EQ(head["description"], "");
    EXPECT_EQ(head["playedMs"], 2500);
}

TEST_P(ServerTest, AServerKilledDuringACommitKeepsTheOldCopyOrTheNewOneWholeAndEveryAnsweredOne) {
    Serve();
    Device ann;
    {
        Http http(server->Url());
        ann = http.NewAccount();
        ASSERT_EQ(http.Commit(ann, http.Open(ann).version, std::string(2 << 20, 'a')).first, 200);
    }
    std::string old(2 << 20, 'a');
    for (int round = 0; round < 6; ++round) {
        Http http(server->Url());
        const std::int64_t base = http.Open(ann).version;
        // Each round has a letter of its own, b to g, repeated over 2 MiB. A copy that is part old
        // and part new would equal neither text.
        const std::string fresh(2 << 20, static_cast<char>('b' + round));
        // Stays 0 when the connection breaks before an answer. It is a plain int because it is
        // read only after the thread is joined.
        int answered = 0;
        std::thread commit([&] { answered = http.Commit(ann, base, fresh).first; });
        // The last kill comes right after the commit's answer.
        if (round == 5) {
            commit.join();
            EXPECT_EQ(answered, 200);
        }
        // The kill moves through the commit from round to round: 2, 6, 10, 14 and 18 ms after the
        // thread starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 4 * round));
        // Stop waits for the process and gives 128 plus the signal, here 137, so this also shows
        // that the server had not ended by itself before.
        EXPECT_EQ(server->Stop(SIGKILL), 128 + SIGKILL);
        // In the last round the thread is joined already, and joining it twice would throw.
        if (commit.joinable()) commit.join();
        // The same object starts again with the same options and port, hence on the same database.
        ASSERT_TRUE(server->Start());
        Http again(server->Url());
        const Http::Opened opened = again.Open(ann);
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of 2 MiB.
        EXPECT_TRUE(opened.data == old || opened.data == fresh)
            << "a torn copy of " << opened.data.size() << " bytes";
        // A commit answered before the kill is kept.
        if (answered == 200) {
            EXPECT_TRUE(opened.data == fresh) << "an answered commit was lost";
        }
        // A commit without an answer may still have been saved. What was found becomes the old
        // copy that the next round may fall back to.
        if (opened.data == fresh) old = fresh;
    }
}

// The server copies its write-ahead log into the file as it goes: the log does not grow for ever.
TEST_P(ServerTest, TheLogIsCopiedIntoTheFileWhileTheServerRuns) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "SQLite's own log";
    Serve();
    Http http(server->Url());
    const Device ann = http.NewAccount();
    ASSERT_EQ(http.Commit(ann, http.Open(ann).version, std::string(1 << 20, 'c')).first, 200);
    const auto file = dir / "server.sqlite";
    // Looks every 50 ms for at most about 5 seconds. The server must still be running meanwhile,
    // because SQLite also copies the log when the last connection closes, which would hide a log
    // that is never copied in between.
    for (int i = 0; i < 100 && std::filesystem::file_size(file) < (1u << 20); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(std::filesystem::file_size(file), 1u << 20) << "the commit is still only in the log";
}

// A self-signed certificate for 127.0.0.1, made by openssl in the test's folder.
bool MakeCertificate(const std::filesystem::path& dir) {
    // -nodes leaves the key without a passphrase, so the server can load it unattended. The
    // address is also given as subjectAltName, where clients look for the name or address they
    // connected to.
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
        (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST_P(ServerTest, TlsServesWithTheGivenCertificateAndTheClientChecksIt) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "TLS is the same over either database";
    ASSERT_TRUE(MakeCertificate(dir));
    Serve({"--tls-cert", (dir / "cert.pem").string(), "--tls-key", (dir / "key.pem").string()});
    // Made after Serve, since the port is known only then. The certificate signed itself, so it is
    // also the one to trust.
    RemoteSettings trusted{server->Url(true), dir / "cert.pem", dir / "token.json"};
    RemoteStore store(trusted);
    auto account = store.SignIn("ann", 0);
    ASSERT_TRUE(account) << store.Error();
    auto opened = store.Open(account->id, "Player", 0);
    ASSERT_TRUE(opened) << store.Error();
    EXPECT_TRUE(store.Commit(account->id, opened->head.meta, {}, Bytes{'t', 'l', 's'}, "", 0))
        << store.Error();
    // Masked with all so that only the permission bits count: the token file may be read and
    // written by its owner alone.
    EXPECT_EQ((std::filesystem::status(dir / "token.json").permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Without the certificate among the trusted ones the client refuses the server.
    RemoteSettings untrusted{server->Url(true), {}, dir / "other-token.json"};
    untrusted.attempts = 1;
    RemoteStore stranger(untrusted);
    EXPECT_FALSE(stranger.SignIn("eve", 0));
    // A token file of its own, so that the one the first client wrote cannot be mistaken for it.
    EXPECT_FALSE(std::filesystem::exists(dir / "other-token.json"));
    // Plain HTTP to the TLS port is no way around it.
    Http plain(server->Url(false));
    // Any result but 201 will do, be it an HTTP error or 0 for no answer at all.
    EXPECT_NE(plain.Post("/v1/accounts", R"({"name": "eve"})").first, 201);
}

// The value also ends the test's name, so it may hold only letters, digits and underscores. Serve
// compares it with "postgresql" and runs anything else on SQLite.
INSTANTIATE_TEST_SUITE_P(Databases, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace fourteen::testing_server
