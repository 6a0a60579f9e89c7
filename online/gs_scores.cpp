// Score and achievement reports, the best score taken back from the service, and the record
// screen's small leaderboard table. Reports are fire-and-forget: their answers are ignored.
#include <algorithm>
#include <climits>

#include "core/pref_keys.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "online/gpgs_ids.h"
#include "online/qv_google_services.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_names.h"

namespace fourteen {

namespace {

// No device offset is added here, unlike LocalTimeOf, so the text is in UTC. It goes into the
// listings only.
std::string DateText(std::int64_t unixSeconds) {
    const LocalDateTime t = FromCivilSeconds(unixSeconds);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// Null when the row, the child or its Text is missing, which lets callers make a single test.
Text* RowText(Obj row, int i) {
    Obj child = row ? row->Child(i) : Obj{};
    return child ? child->GetComponent<Text>() : nullptr;
}

// Fills children 0, 1 and 2 with rank, name and score, and switches the row on; a caller that only
// wants it blank must hide it again afterwards.
void SetRow(Obj row, const std::string& rank, const std::string& name, const std::string& score) {
    if (!row) return;
    row->SetActive(true);
    const std::string texts[3] = {rank, name, score};
    for (int i = 0; i < 3; ++i)
        if (Text* t = RowText(row, i)) t->text = texts[i];
}

}  // namespace

// Levels count from 1 and the array from 0: level 3 reads levels[2]. The range test comes before
// the index is used.
std::string QV_GoogleServices::leaderBoard(int i) {
    const GPGSIds& ids = GPGSIds::Ids();
    const std::string* levels[] = {&ids.leaderboard_level_1, &ids.leaderboard_level_2,
                                   &ids.leaderboard_level_3, &ids.leaderboard_level_4,
                                   &ids.leaderboard_level_5, &ids.leaderboard_level_6,
                                   &ids.leaderboard_level_7, &ids.leaderboard_level_8,
                                   &ids.leaderboard_level_9, &ids.leaderboard_level_10};
    // Any other level: the unset id of a new leaderboard object.
    return i >= 1 && i <= 10 ? *levels[i - 1] : OnlineService::Platform().CreateLeaderboard()->id;
}

void QV_GoogleServices::Request(std::string what) {
    // Bounded: the merge step reports on every Infinity merge.
    constexpr std::size_t kKept = 64;
    // The oldest entry goes before the new one is added, so the list holds the latest 64 in order
    // and does not grow past that.
    if (requests.size() == kKept) requests.erase(requests.begin());
    requests.push_back(std::move(what));
}

void QV_GoogleServices::HighScore() {
    Request("HighScore");
    // A best score of 1024 skips this; 4096 reports the achievement again on each call until the
    // preference says "true". The score itself is reported either way.
    if (Player.HighScore >= 2048 && PlayerPrefs().GetString(PrefKeys::Achievement2048) != "true")
        UnlockAchievements(1);
    Service().ReportScore(Player.HighScore, GPGSIds::Ids().leaderboard_best_score, nullptr);
}

// A level without an entry in the record reports nothing.
void QV_GoogleServices::HighScoreLevel(int LevelNow) {
    Request("HighScoreLevel " + std::to_string(LevelNow));
    for (const fourteen::LevelHighScore& entry : Player.LevelHighScore)
        if (entry.Level == LevelNow) Service().ReportScore(entry.HighScore, leaderBoard(LevelNow), nullptr);
}

void QV_GoogleServices::MaxCombo() {
    Request("MaxCombo");
    Service().ReportScore(Player.MaxCombo, GPGSIds::Ids().leaderboard_max_combo, nullptr);
}

void QV_GoogleServices::Max14() {
    Request("Max14");
    Service().ReportScore(Player.Max_14, GPGSIds::Ids().leaderboard_14, nullptr);
}

void QV_GoogleServices::UnlockAchievements(int i) {
    // Only achievement 1 exists here; other numbers do nothing.
    if (i != 1) return;
    // Done only once the service has it: a report that fails (or finds no player signed in) is
    // made again with the next best score or at the next start.
    Service().ReportProgress(GPGSIds::Ids().achievement_2048, 100.0, [](bool ok) {
        // The answer can come after the engine has gone, so the preferences are touched only while
        // one is current.
        if (ok && Engine::HasCurrent()) PlayerPrefs().SetString(PrefKeys::Achievement2048, "true");
    });
}

void QV_GoogleServices::ShowAchievementsUI() { Service().ShowAchievementsUI(); }

void QV_GoogleServices::ShowLeaderboardUI() { Service().ShowLeaderboardUI(); }

// Asks for the best-score board. The answer may raise the local best score, and otherwise goes to
// the log.
void QV_GoogleServices::LoadScores() {
    Service().LoadScores(GPGSIds::Ids().leaderboard_best_score, [self = Self()](std::vector<Score> scores) {
        QV_GoogleServices* s = self.get();
        if (!s) return;
        if (scores.empty()) {
            if (Text* t = s->MenuText(UiNames::MyHighScoreInGame)) t->text = "No scores loaded";
            return;
        }
        Log::Message("Got " + std::to_string(scores.size()) + " scores");
        std::string listing = "Leaderboard:\n";
        const std::string me = LocalUserId();
        // Every score is listed, but only the player's own reaches the record. Its 64-bit value is
        // capped before it is narrowed: 3000000000 becomes 2147483647 instead of wrapping to
        // another number.
        for (const Score& score : scores) {
            listing += "\t" + score.userID + " " + score.formattedValue + " " + DateText(score.date) + "\n";
            // The service's best for the player; the record is stored with the next save.
            if (score.userID == me)
                Ledger::RaiseBest(Player, static_cast<int>(std::min<std::int64_t>(score.value, INT_MAX)),
                                  Cause::OnlineScore);
        }
        Log::Message(listing);
    });
}

// Works in two steps: the player's local result is shown at once, then the service's answer fills
// the table through LoadUsersAndDisplay.
void QV_GoogleServices::LoadScore(int LevelNow) {
    QV_MenuInGame* menu = MenuInGame_script.get();
    Obj panel = menu ? menu->FindUI(UiNames::RecordLvlPanel) : Obj{};
    if (!panel) {
        Log::Warning(std::string(UiNames::RecordLvlPanel) + " is not in the scene; no leaderboard table");
        return;
    }
    for (Obj row : panel->Children()) {
        SetRow(row, "", "", "");
        // Must follow SetRow, which switches the row on.
        row->SetActive(false);
    }
    // The player's own result, while the service answers and when it does not.
    int best = 0;
    // A level that was not played has no entry and shows 0.
    for (const fourteen::LevelHighScore& entry : Player.LevelHighScore)
        if (entry.Level == LevelNow) best = entry.HighScore;
    // Rank 1 is provisional. It stays when the request fails, and a successful answer writes the
    // real rank into the row it matches.
    SetRow(panel->Child(0), "1", Service().localUser().userName, std::to_string(best));
    auto lb = Service().CreateLeaderboard();
    lb->id = leaderBoard(LevelNow);
    // The lambda holds lb because the scores are read from that same object when the answer
    // arrives.
    Service().LoadScores(lb, [self = Self(), lb](bool ok) {
        QV_GoogleServices* s = self.get();
        if (!s) return;
        if (ok)
            s->LoadUsersAndDisplay(*lb);
        else
            Log::Message("Error retrieving leaderboardi");
    });
}

void QV_GoogleServices::LoadUsersAndDisplay(const Leaderboard& lb) {
    // Looked up again, since the scene may have changed between the request and its answer.
    QV_MenuInGame* menu = MenuInGame_script.get();
    Obj panel = menu ? menu->FindUI(UiNames::RecordLvlPanel) : Obj{};
    if (!panel) return;
    std::string listing = "Leaderboard " + lb.title + ":\n";
    std::vector<std::string> userIds;
    bool mine = false;
    const std::string me = LocalUserId();
    // A row named n shows the n-th score of the answer: equal scores share a rank, not a row.
    for (Obj row : panel->Children()) {
        // The row's first child carries the number: a child named "2" takes scores[1], whatever
        // that score's rank. Rows whose number is beyond the answer keep what LoadScore left in
        // them.
        Obj first = row->Child(0);
        for (std::size_t at = 0; at < lb.scores.size(); ++at) {
            const Score& score = lb.scores[at];
            if (!first || first->name != std::to_string(at + 1)) continue;
            userIds.push_back(score.userID);
            listing += "\t" + lb.id + " : " + score.userID + " - " + score.formattedValue + " " +
                       DateText(score.date) + "\n";
            // The name column keeps its present text until the profile arrives.
            SetRow(row, std::to_string(score.rank), RowText(row, 1) ? RowText(row, 1)->text : "",
                   score.formattedValue);
            // The list has grown by one id per filled row, so each answer may hold several users
            // and the callback picks its own by id. Row and id are captured by value because
            // `score` refers into lb, which may be gone by then.
            Service().LoadUsers(userIds, [row, id = score.userID](std::vector<UserProfile> users) {
                const UserProfile* user = FindUser(users, id);
                if (Text* t = RowText(row, 1); t && user) t->text = user->userName;
            });
            if (score.userID == me) mine = true;
        }
    }
    if (Text* t = MenuText(UiNames::Leaderboard)) t->text = listing;
    // A player already in a numbered row needs no extra line.
    if (mine) return;
    // The player below the rows: a gap marker, then the player's own line.
    for (const Score& score : lb.scores) {
        // With no local id nothing may match, or a score with a blank user id would pass for the
        // player's.
        if (score.userID != me || me.empty()) continue;
        // Rows 3 and 4 are written over, whatever they held. A player ranked 12th gets "..." in
        // row 3 and 12 with name and score in row 4.
        SetRow(panel->Child(3), "...", "", "");
        SetRow(panel->Child(4), std::to_string(score.rank), Service().localUser().userName,
               score.formattedValue);
    }
}

// The pointer leads into `users` and is valid only as long as that list; null when the id is not
// in it.
const UserProfile* QV_GoogleServices::FindUser(const std::vector<UserProfile>& users,
                                               const std::string& userid) {
    for (const UserProfile& user : users)
        if (user.id == userid) return &user;
    return nullptr;
}

}  // namespace fourteen
