#pragma once
// What the game's client and the game's server say to each other: HTTP requests with JSON bodies
// (saved-game data travel as the raw body of a commit and of a read, so a 3 MB saved game fits the
// server's 3 MB request cap), and the JSON records of each answer. Every refusal is an HTTP status
// with {"error": "..."}.
//
//   POST /v1/accounts        {"name"}                      -> 201 WireSignedIn (a new account)
//   POST /v1/devices         {"code"}                      -> 201 WireSignedIn (joins the code's account)
//   POST /v1/signin                                        -> WireAccount
//   POST /v1/link-codes                                    -> 201 WireLinkCode
//   POST /v1/saves/open      WireOpen                      -> WireOpened
//   POST /v1/saves/resolve   WireResolve                   -> {}
//   GET  /v1/saves/data?name=N&version=V                   -> the bytes
//   POST /v1/saves/commit?name=N&base=V[&description=D][&playedMs=T]  (the bytes) -> WireMeta
//   POST /v1/scores          WireScoreReport               -> {}
//   GET  /v1/scores?leaderboard=L&limit=N                  -> WireScores
//   POST /v1/profiles        WireProfilesAsk               -> WireProfiles
//   POST /v1/achievements    WireProgress                  -> {}
//   GET  /v1/achievements                                  -> WireAchievements
//   GET  /health                                           -> {"status": "ok"}
//
// Every request but the first two and the health check carries "Authorization: Bearer TOKEN".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"
#include "services/service_store.h"

namespace fourteen {

struct WireAccount {
    std::string id;
    std::string name;
    std::string picture;
};
FOURTEEN_RECORD(WireAccount, id, name, picture)

struct WireSignedIn {
    std::string token;
    WireAccount account;
};
FOURTEEN_RECORD(WireSignedIn, token, account)

struct WireNewAccount {
    std::string name;
};
FOURTEEN_RECORD(WireNewAccount, name)

struct WireLink {
    std::string code;
};
FOURTEEN_RECORD(WireLink, code)

struct WireLinkCode {
    std::string code;
    std::int64_t expiresAt = 0;
};
FOURTEEN_RECORD(WireLinkCode, code, expiresAt)

struct WireMeta {
    std::string name;
    std::int64_t version = 0;
    std::string description;
    std::int64_t lastModified = 0;
    std::int64_t playedMs = 0;
};
FOURTEEN_RECORD(WireMeta, name, version, description, lastModified, playedMs)

struct WireVersion {
    WireMeta meta;
    std::string data;  // base64, when fetched
};
FOURTEEN_RECORD(WireVersion, meta, data)

struct WireOpen {
    std::string name;
    bool prefetch = false;
};
FOURTEEN_RECORD(WireOpen, name, prefetch)

struct WireOpened {
    WireVersion head;
    std::vector<WireVersion> conflict;  // none, or the oldest waiting
};
FOURTEEN_RECORD(WireOpened, head, conflict)

struct WireResolve {
    std::string name;
    std::int64_t conflictVersion = 0;
    bool chooseConflict = false;
};
FOURTEEN_RECORD(WireResolve, name, conflictVersion, chooseConflict)

struct WireScoreReport {
    std::string leaderboard;
    std::int64_t value = 0;
};
FOURTEEN_RECORD(WireScoreReport, leaderboard, value)

struct WireScore {
    std::string user;
    std::int64_t value = 0;
    std::int64_t date = 0;
    int rank = 0;
};
FOURTEEN_RECORD(WireScore, user, value, date, rank)

struct WireScores {
    std::vector<WireScore> scores;
};
FOURTEEN_RECORD(WireScores, scores)

struct WireProfilesAsk {
    std::vector<std::string> ids;
};
FOURTEEN_RECORD(WireProfilesAsk, ids)

struct WireProfile {
    std::string id;
    std::string name;
};
FOURTEEN_RECORD(WireProfile, id, name)

struct WireProfiles {
    std::vector<WireProfile> profiles;
};
FOURTEEN_RECORD(WireProfiles, profiles)

struct WireProgress {
    std::string achievement;
    double percent = 0;
};
FOURTEEN_RECORD(WireProgress, achievement, percent)

struct WireAchievement {
    std::string id;
    double percent = 0;
    std::int64_t unlockedAt = 0;
};
FOURTEEN_RECORD(WireAchievement, id, percent, unlockedAt)

struct WireAchievements {
    std::vector<WireAchievement> achievements;
};
FOURTEEN_RECORD(WireAchievements, achievements)

struct WireError {
    std::string error;
};
FOURTEEN_RECORD(WireError, error)

// The largest request body the server takes: a whole saved game.
inline constexpr std::size_t kMaxRequestBytes = 3 * 1024 * 1024;
// The most profiles one request may ask for, and the most scores one listing may hold.
inline constexpr std::size_t kMaxProfilesAsked = 100;
inline constexpr int kMaxScoresListed = 100;

std::string Base64(const Bytes& bytes);
std::optional<Bytes> FromBase64(std::string_view text);

WireMeta ToWire(const SavedGameMetadata& meta);
SavedGameMetadata FromWire(const WireMeta& meta);
WireVersion ToWire(const StoredVersion& version, bool withData);
std::optional<StoredVersion> FromWire(const WireVersion& version);
WireAccount ToWire(const StoredAccount& account);
StoredAccount FromWire(const WireAccount& account);
WireScore ToWire(const Score& score);
Score FromWire(const WireScore& score, const std::string& leaderboard);

// Saved-game names: 1 to 100 characters of A-Z a-z 0-9 - . _ ~
bool ValidSavedGameName(std::string_view name);
// An account's shown name: 1 to 64 bytes, none of them a control character.
bool ValidAccountName(std::string_view name);
// Ids of leaderboards and achievements: 1 to 100 characters of A-Z a-z 0-9 - _ .
bool ValidServiceId(std::string_view id);

}  // namespace fourteen
