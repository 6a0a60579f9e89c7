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
#include "online/close_upload.h"
#include "online/qv_google_services.h"
#include "online_fixture.h"
#include "services/local_online_service.h"
#include "ui/shop_data.h"

namespace fourteen {
namespace {

using testing_online::B;
using testing_online::CloudTest;
using testing_online::GridText;
using testing_online::kSkins;
using testing_online::PlayerText;

// Every case starts from an emptied service, puts one text in the cloud and another on device "b",
// runs the start-up and then compares both sides. The preferences show what the device kept, and
// the cloud text read after Leave shows whether an upload happened.
TEST_F(CloudTest, StartUpComparesTheLocalAndCloudCopies) {
    // TakenOver means the cloud's parts replace the local ones, Kept means neither side changes,
    // and Uploaded means the cloud ends up with the local text.
    enum class Then { TakenOver, Kept, Uploaded };
    struct Case {
        const char* what;
        bool firstTime;
        int localAttempt, localScore, cloudAttempt, cloudScore;
        Then then;
    };
    // On a first start the cloud wins only with strictly more attempts: 5 against 2 is taken,
    // while 5 against 5 keeps the local copy despite a cloud score of 900. On later starts
    // attempts are compared first and the score breaks a tie, so 6 attempts with score 0 beat 5
    // with 900, and 301 beats 300. A full tie goes to the local side, which is uploaded.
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
        // Versions left by the previous case would otherwise take part in this one's comparison.
        std::filesystem::remove(Database());
        const std::string cloud = PlayerText(c.cloudAttempt, c.cloudScore) + kSkins + GridText(7);
        SetCloud(cloud);
        const std::string local = PlayerText(c.localAttempt, c.localScore);
        Prefs& prefs = Played("b", local, c.firstTime);
        // Both texts must be read before Start, because a take-over overwrites them. The cloud's
        // GridText(7) differs from the board that Played stores, so the later comparison can tell
        // which side won.
        const std::string localSkins = prefs.GetString(PrefKeys::Skins),
                          localGrid = prefs.GetString(PrefKeys::SaveGrid);
        // Zeroed so that the 1 expected below can only have been written by the start-up.
        prefs.SetInt(PrefKeys::Tutorial, 0);
        // A first start is recognised by the missing key, not by its value, and the start must
        // then write 0.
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
        // The device has to leave before the cloud is read back. An upload joins the parts in the
        // order player, skins, board, while the two other outcomes must leave the cloud text
        // exactly as it was set.
        Leave();
        EXPECT_EQ(Cloud(), c.then == Then::Uploaded ? local + localSkins + localGrid : cloud);
    }
}

// The second skin is marked as bought at price 40, so the comparison of the skins fails if the
// device falls back to a list of its own.
TEST_F(CloudTest, AFreshDeviceTakesEveryPartOfTheCloudCopy) {
    const std::string skins =
        R"({"skins":[{"Buy":true,"Price":0,"WhatPay":1},{"Buy":true,"Price":40,"WhatPay":0}]})";
    SetCloud(PlayerText(4, 100) + skins + GridText(7));
    Prefs& prefs = Device("fresh");
    Start();
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(4, 100));
    EXPECT_EQ(prefs.GetString(PrefKeys::Skins), skins) << "the skin bought on the other device";
    EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), GridText(7));
    EXPECT_FALSE(Ledger::Since(0, Cause::CloudTakeOver).empty()) << "the take-over is in the ledger";
}

TEST_F(CloudTest, ACloudTextLargerThanAnySavedGameIsNeitherReadNorKept) {
    SetCloud(PlayerText(9, 0) + kSkins + GridText(7));
    // Grown past any commit behind the service's back, as a damaged or foreign copy would be.
    sqlite3* db = nullptr;
    // The test opens its own connection to the service's database file, since a normal commit
    // could not produce a text of this size.
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    // Blanks after the record's first comma: still a valid saved text, only far too large.
    const std::string grow =
        "UPDATE saved_game_versions SET data = CAST(substr(CAST(data AS TEXT), 1, instr(CAST(data AS TEXT), "
        "',')) || "
        "replace(hex(zeroblob(" +
        std::to_string(QV_GoogleServices::kMaxSavedText) +
        ")), '00', ' ') || substr(CAST(data AS TEXT), instr(CAST(data AS TEXT), ',') + 1) AS BLOB)";
    // zeroblob(N) gives N zero bytes, hex turns them into N pairs "00", and replace makes one
    // blank of each pair, so the stored text grows by N characters and is certain to exceed the
    // limit N. The casts let the text functions work on the blob and store a blob again. Without a
    // WHERE clause the statement grows each stored version.
    ASSERT_EQ(sqlite3_exec(db, grow.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // An unreadable local record gives way to a readable cloud copy, so its survival here shows
    // that the cloud text was refused for its size and not because it lost the comparison.
    Prefs& prefs = Played("b", "{unreadable");
    Start();
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), "{unreadable") << "nothing taken from it";
    EXPECT_NE(gs->more.find("Облачные данные = Пусты"), std::string::npos) << gs->more;
}

// The parts of a cloud text are optional. With 9 attempts against 1 the cloud wins, yet a part it
// does not contain must leave the local one in place instead of clearing it.
TEST_F(CloudTest, ACloudTextWithoutSkinsAndBoardReplacesOnlyThePlayer) {
    SetCloud(PlayerText(9, 0));
    Prefs& prefs = Played("b", PlayerText(1, 0));
    const std::string skins = prefs.GetString(PrefKeys::Skins), grid = prefs.GetString(PrefKeys::SaveGrid);
    Start();
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(9, 0));
    EXPECT_EQ(prefs.GetString(PrefKeys::Skins), skins);
    EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), grid);
}

// Follows one record through both directions: the take-over moves the local record into the
// backup, and RestoreBackup exchanges it with the one that replaced it.
TEST_F(CloudTest, ATakeOverKeepsTheLosingRecordAndItCanBePutBack) {
    SetCloud(PlayerText(9, 100) + kSkins + GridText(7));
    // The third argument is the number of coins. The local record has 25, and the restore below
    // books a change of 15, which is the difference to the record taken from the cloud.
    const std::string local = PlayerText(5, 3943, 25);  // bought coins offline
    Prefs& prefs = Played("b", local);
    const std::string skins = prefs.GetString(PrefKeys::Skins), grid = prefs.GetString(PrefKeys::SaveGrid);
    Start();
    ASSERT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(9, 100)) << "the cloud copy wins";
    // The backup is one JSON object that holds each part as a string, so the parts compare equal
    // to the stored texts character by character.
    const auto backup = nlohmann::json::parse(prefs.GetString(PrefKeys::CloudBackup));
    EXPECT_EQ(backup["Player"], local);
    EXPECT_EQ(backup["Skins"], skins);
    EXPECT_EQ(backup["SaveGrid"], grid);
    EXPECT_EQ(backup["time"], clock.UnixSeconds());
    bool logged = false;
    for (const auto& line : Log::Recent())
        logged = logged || line.text.find("Player.cloudBackup") != std::string::npos;
    EXPECT_TRUE(logged);

    ASSERT_TRUE(gs->RestoreBackup());
    // Filtering by cause leaves out the ledger line of the take-over itself, so exactly one entry
    // must remain.
    const auto restored = Ledger::Since(0, Cause::BackupRestored);
    ASSERT_EQ(restored.size(), 1u) << "the coins come back through the ledger";
    EXPECT_EQ(restored[0].change, 15);
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), local);
    EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), grid);
    // The record in memory has to follow the stored one, or the next local save would write the
    // replaced record back.
    EXPECT_EQ(QV_Player::Player.Score, 3943);
    EXPECT_EQ(nlohmann::json::parse(prefs.GetString(PrefKeys::CloudBackup))["Player"], PlayerText(9, 100))
        << "the record it replaced is kept in its turn";
}

// A local record that cannot be read is kept aside by its reader: it never takes the place of the
// readable record a former take-over kept.
TEST_F(CloudTest, AnUnreadableLocalRecordLeavesTheKeptBackupAlone) {
    SetCloud(PlayerText(9, 100) + kSkins + GridText(7));
    Prefs& prefs = Played("b", "{unreadable");
    // Dumping the record as a JSON string adds the quotes and escapes, because the backup keeps
    // the record as text inside JSON and not as a nested object.
    const std::string kept = R"({"time":1,"Player":)" + nlohmann::json(PlayerText(5, 3943)).dump() + "}";
    // Stored before Start, so a take-over that wrote a backup of the unreadable record would
    // overwrite it and fail the comparison below.
    prefs.SetString(PrefKeys::CloudBackup, kept);
    Start();
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(9, 100));
    EXPECT_EQ(prefs.GetString(PrefKeys::PlayerUnreadable), "{unreadable");
    EXPECT_EQ(prefs.GetString(PrefKeys::CloudBackup), kept);
    ASSERT_TRUE(gs->RestoreBackup()) << "a backup without skins and board puts back the record alone";
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(5, 3943));
    // The board is still the one taken from the cloud, since the backup had no board to put back.
    EXPECT_EQ(prefs.GetString(PrefKeys::SaveGrid), GridText(7));
}

// A damaged cloud text must neither be taken over nor be replaced by an upload.
TEST_F(CloudTest, ACutOrBrokenCloudTextCountsAsAbsent) {
    const std::string whole = PlayerText(9, 0) + kSkins + GridText(7);
    // The three texts fail in different ways: the end is missing, the board stops before its
    // second part but closes with a brace, and the last is no saved game although it too ends in a
    // brace. Checking the final character alone would accept two of them.
    const std::string cuts[] = {
        whole.substr(0, whole.size() - 7),
        whole.substr(0, whole.find(R"(,{"Name":"Tile1")")) + "}",  // cut, yet it ends with the marker
        "not a saved game}",
    };
    for (const std::string& cut : cuts) {
        // Shows just the last 20 characters, where the texts differ. The size check keeps the
        // unsigned subtraction from wrapping around on a shorter text.
        SCOPED_TRACE(cut.substr(cut.size() > 20 ? cut.size() - 20 : 0));
        SetCloud(cut);
        // One local attempt would lose to the cloud's 9, so an unchanged record proves that the
        // text was rejected before any comparison.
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

// Both versions have 12 attempts and score 300, and only the third argument, 1 or 2, tells them
// apart. The record read afterwards therefore shows which version was chosen.
TEST_F(CloudTest, AConflictOfEqualAttemptsAndScoresChoosesTheUnmergedVersion) {
    const std::string first = PlayerText(12, 300, 1) + kSkins, second = PlayerText(12, 300, 2) + kSkins;
    // This metadata is copied before `first` is committed, so its version is out of date once
    // SetCloud has run.
    SavedGameMetadata stale;
    WithClient([&](LocalOnlineService&, const SavedGameMetadata& g) { stale = g; });
    SetCloud(first);
    // Committed on the version before `first`: a conflict that the next open hands over.
    WithClient([&](LocalOnlineService& c, const SavedGameMetadata&) {
        // Committing on the outdated base does not replace `first`. The service keeps `second`
        // beside it as the unmerged version.
        c.CommitUpdate(stale, {}, B(second), nullptr);
    });
    // With 11 attempts the local record loses to either version, so the result depends on the
    // conflict alone.
    Prefs& prefs = Played("b", PlayerText(11, 0));
    Start();
    // The trace gives the order of the checks: first that both texts are readable, then the
    // comparison. Equal scores run through the same branch as a higher unmerged score, which is
    // why it reads 300 > 300.
    EXPECT_EQ(
        gs->resolve,
        "Старт Исходные данные верны Неизвестные данные верны Неизвестные данные больше300 > 300 конец");
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(12, 300, 2)) << "the chosen version was read";
    Leave();
    EXPECT_EQ(Cloud(), second) << "and is the saved game";
}

// Calls ResolveConflict directly with made-up versions, which also covers sides that could not be
// fetched.
TEST_F(CloudTest, AConflictKeepsTheReadableVersionAndThenTheOneFurtherOn) {
    // Records the chosen version instead of resolving anything. Its initial 0 matches neither
    // side, so a resolver that is never called fails the case.
    struct Chooser : ConflictResolver {
        void ChooseMetadata(const SavedGameMetadata& chosen) override { version = chosen.version; }
        std::int64_t version = 0;
    };
    // The values serve both as the version numbers in the metadata and as the expected answer.
    enum Side { kOriginal = 1, kUnmerged = 2 };
    const std::optional<Bytes> none;
    const Bytes broken = B("not a saved game}");
    // Both sides carry the same skins and no board, so a case differs in nothing but attempts and
    // score.
    auto text = [](int attempt, int score) { return B(PlayerText(attempt, score) + kSkins); };
    // A readable text, only larger than any commit: blanks inside the skins part.
    const Bytes huge = B(PlayerText(9, 0) + kSkins.substr(0, 9) +
                         std::string(QV_GoogleServices::kMaxSavedText, ' ') + kSkins.substr(9));
    // Readability and size come first, then attempts, then score, and a full tie goes to the
    // unmerged side. The oversized text has 9 attempts against 3, so it would win if its size were
    // not checked. With attempts 4 and 3 the score of 900 on the losing side does not count.
    const struct {
        const char* what;
        std::optional<Bytes> original, unmerged;
        Side chosen;
    } cases[] = {
        {"the original not fetched", none, text(3, 0), kUnmerged},
        {"the unmerged not fetched", text(3, 0), none, kOriginal},
        {"the original unreadable", broken, text(3, 0), kUnmerged},
        {"the unmerged unreadable", text(3, 0), broken, kOriginal},
        {"the unmerged larger than any commit", text(3, 0), huge, kOriginal},
        {"more attempts in the original", text(4, 0), text(3, 900), kOriginal},
        {"more attempts in the unmerged", text(3, 900), text(4, 0), kUnmerged},
        {"equal attempts, a higher original score", text(3, 301), text(3, 300), kOriginal},
        {"equal attempts and scores", text(3, 300), text(3, 300), kUnmerged},
    };
    Played("b", PlayerText(1, 0));
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chooser chooser;
        gs->ResolveConflict(chooser, {.filename = "Player", .version = kOriginal}, c.original,
                            {.filename = "Player", .version = kUnmerged}, c.unmerged);
        EXPECT_EQ(chooser.version, c.chosen) << gs->resolve;
    }
}

// SaveData stores the local copy and starts an upload that later frames finish. A further call
// during that time must not start a second one.
TEST_F(CloudTest, UploadsWaitForTheComparisonAndOneAtATime) {
    Prefs& prefs = Played("a", PlayerText(3, 0));
    Start("Game");
    ASSERT_TRUE(gs->isCloudDataLoaded) << "an empty cloud copy is compared at once";
    QV_Player::Player = FromJson<Player_Save>(PlayerText(4, 120)).value();
    gs->SaveData();
    gs->SaveData();  // ignored: the first is under way
    EXPECT_TRUE(gs->isSaving);
    StepUntil([&] { return !gs->isSaving; });
    // A few more frames give a wrongly queued second upload time to start, so that the count below
    // would notice it.
    Step(5);
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(4, 120)) << "the local copy is stored first";
    std::size_t saves = 0;
    // Counts the occurrences of the word in the trace. Moving `at` one byte past each hit keeps
    // find from returning the same one again.
    for (std::size_t at = 0; (at = gs->Save.find("Сохранение", at)) != std::string::npos; ++at) ++saves;
    EXPECT_EQ(saves, 1u);
    Leave();
    // Just the beginning is compared, because the skins and the board follow the player record in
    // the uploaded text.
    EXPECT_EQ(Cloud().substr(0, PlayerText(4, 120).size()), PlayerText(4, 120));
}

// A close that uploads in time leaves nothing to do. In the two other cases the cloud stays behind
// until the next start compares the copies and uploads the local one.
TEST_F(CloudTest, ClosingTheGameUploadsTheCloudCopyOrTheNextStartDoes) {
    struct Case {
        const char* what;
        bool locked;     // the database refuses the upload
        double seconds;  // the close's wait
        bool written;
    };
    // The last case has no lock, and its waiting time of 0 alone keeps the upload from being
    // written.
    const Case cases[] = {
        {"written as the game closes", false, kCloseUploadSeconds, true},
        {"refused by the service", true, kCloseUploadSeconds, false},
        {"not finished when the close's time is up", false, 0, false},
    };
    const std::string before = PlayerText(3, 0), played = PlayerText(4, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the device's folder and the service's database are removed, as the previous case
        // left the further record in each.
        std::filesystem::remove_all(dir / "a");
        std::filesystem::remove(Database());
        SetCloud(before + kSkins + GridText(1));
        // The record in play is the stored one, as the game scene loads it.
        auto playing = [](const Prefs& prefs) {
            QV_Player::Player = FromJson<Player_Save>(prefs.GetString(PrefKeys::Player)).value();
        };
        playing(Played("a", before));
        Start("Game");
        ASSERT_FALSE(gs->isSaving) << "the start's upload of equal copies is written";
        // A session played on, then the window closed.
        QV_Player::Player = FromJson<Player_Save>(played).value();
        sqlite3* other = nullptr;
        if (c.locked) {
            // An exclusive transaction on a second connection keeps the service from writing for
            // as long as it stays open.
            ASSERT_EQ(sqlite3_open(Database().c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(UploadAsTheGameCloses(*engine, c.seconds), c.written);
        if (other) {
            // The lock has to go before the cloud is read and before the next start, which must be
            // able to upload.
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        // Expected in all three cases, since the next start can only catch up if the local copy
        // was stored whatever became of the upload.
        EXPECT_EQ(engine->prefs().GetString(PrefKeys::Player), played) << "the local copy is stored first";
        Leave();
        EXPECT_TRUE(Cloud().starts_with(c.written ? played : before));
        // The next start finds the local copy further on and uploads it.
        playing(Device("a"));
        // Here the stored record has 4 attempts against the cloud's 3 if the close failed, and
        // equals it if the close succeeded. Both lead to an upload or an unchanged text, so the
        // cloud must begin with the played record either way.
        Start("Game");
        EXPECT_FALSE(gs->isSaving);
        Leave();
        EXPECT_TRUE(Cloud().starts_with(played)) << Cloud().substr(0, 80);
    }
}

// Deleting commits an empty text instead of removing the saved game. Another device must treat
// that as no cloud copy and keep its own record.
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
    // The trace has to show both that this was not a first start and that the cloud data counted
    // as empty.
    EXPECT_TRUE(gs->more.starts_with("Это первый раз = 0\n Облачные данные = Пусты")) << gs->more;
}

// Start-up must still reach `entered` without an account. SaveData then stores the record locally
// and skips the upload, because no comparison with the cloud has taken place.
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

// Covers a database that is locked and one that is damaged. The cloud's 9 attempts would beat the
// local 1 if they could be read, so an unchanged record shows that nothing came through.
TEST_F(CloudTest, AFailingDatabaseLeavesTheLocalSaveIntact) {
    SetCloud(PlayerText(9, 900) + kSkins);
    // Locked by another connection from before the start. (Taking the lock once signed in raced
    // the open, which the service's worker starts in the same frame as the sign-in's answer.)
    Prefs& prefs = Played("b", PlayerText(1, 0));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Start("Tutorial", false);
    // Waits for `entered` and not for the cloud data, which cannot arrive while the lock is held.
    StepUntil([&] { return gs->entered; });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(prefs.GetString(PrefKeys::Player), PlayerText(1, 0));
    EXPECT_FALSE(gs->isCloudDataLoaded);
    Leave();

    // A database that is no database at all.
    std::filesystem::resize_file(Database(), 0);
    // SQLite recognises its files by their header, so a file filled with the letter x is refused
    // when it is first read.
    std::ofstream(Database(), std::ios::binary) << std::string(8192, 'x');
    Prefs& again = Played("b", PlayerText(1, 0));
    Start();
    EXPECT_EQ(again.GetString(PrefKeys::Player), PlayerText(1, 0));
    EXPECT_EQ(again.GetString(PrefKeys::SaveGrid), GridText(1));
    EXPECT_FALSE(gs->isCloudDataLoaded);
}

// The marker texts come from the scene's data while the saved texts come from the serialiser. If
// either changes its first or last characters, saved games can no longer be split, and this test
// compares the two.
TEST_F(CloudTest, TheScenesMarkersFitTheStoredTexts) {
    const auto scene = Resources::Text("scenes/0");
    ASSERT_TRUE(scene);
    const auto json = nlohmann::json::parse(*scene);
    nlohmann::json fields;
    for (const auto& o : json["objects"])
        if (o["name"] == "GoogleServices") fields = o["components"][0];
    // Built outside any engine, so its four markers have to be filled by hand from the scene's
    // fields.
    QV_GoogleServices markers;
    for (auto [key, field] :
         {std::pair{"startPlayer", &markers.startPlayer}, std::pair{"StartSkins", &markers.StartSkins},
          std::pair{"StartGrid", &markers.StartGrid}, std::pair{"end", &markers.end}}) {
        // If the object was not found, `fields` is still null and contains returns false, which
        // ends the test here with the name of the key.
        ASSERT_TRUE(fields.contains(key)) << key;
        *field = fields[key].get<std::string>();
    }
    Player_Save fresh, played = FromJson<Player_Save>(PlayerText(3, 70)).value();
    // The serialiser writes the quotes in the name with backslashes, so the marker texts do not
    // occur in the record as such and Split must not cut inside it.
    played.Name = "{\"skins\":{\"listTileSave\":}";  // markers inside a text are escaped
    const std::string grids[] = {ToJson(CreatSave{}), GridText(2)};
    const auto price = Resources::Text("Price");
    ASSERT_TRUE(price);
    // Reading the list and writing it again gives the text in the serialiser's own form, whatever
    // the layout of the resource.
    const std::string skins = ToJson(FromJson<SkinList>(*price).value());
    ASSERT_EQ(FromJson<SkinList>(kSkins).value().skins.size(), 2u) << "the tests' skins are a skin list";
    for (const std::string& player : {ToJson(fresh), ToJson(played)})
        for (const std::string& grid : grids) {
            EXPECT_TRUE(player.starts_with(markers.startPlayer));
            // Skins and board can each be absent, but the order stays player, skins, board. These
            // are the four possible combinations.
            for (const std::string& text : {player, player + skins, player + grid, player + skins + grid}) {
                SCOPED_TRACE(text);
                EXPECT_TRUE(markers.IsValid(text));
                const SavedParts parts = markers.Split(text);
                EXPECT_EQ(parts.player, player);
                // An absent part is compared as an empty text, so the same check also fails when
                // Split finds a part that was not put in.
                EXPECT_EQ(parts.skins.value_or(""), text.find(skins) != std::string::npos ? skins : "");
                EXPECT_EQ(parts.grid.value_or(""), text.ends_with(grid) && text != player ? grid : "");
            }
        }
}

}  // namespace
}  // namespace fourteen
