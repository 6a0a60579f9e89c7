#pragma once
// The online game service glue: sign-in at start-up, the cloud copy of the saved game ("Player",
// "Skins" and "SaveGrid" joined in one text) with the start-up comparison and conflict resolution,
// the local store of the player record, the player's name and picture, the status panel, and the
// score, leaderboard and achievement reports.
//
// Made in the first scene and kept across scene loads: a second one that a later scene brings
// removes itself, so one instance serves every scene. The tutorial scene waits for `entered`.
//
// Definitions by concern: gs_sync.cpp (start-up, cloud save, conflicts, deletion), gs_scores.cpp
// (leaderboards and the achievement), gs_profile.cpp (name, picture, status panel), and
// qv_google_services.cpp (life cycle, the local copy, the saved text's parts).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ledger.h"
#include "core/player_limits.h"
#include "core/qv_player.h"
#include "engine/routine.h"
#include "services/online_service.h"

namespace fourteen {

class Text;

// A saved text cut into the three stored texts it joins.
struct SavedParts {
    std::string player;
    std::optional<std::string> skins;
    std::optional<std::string> grid;
};

class QV_GoogleServices : public QV_Player {
  public:
    static QV_GoogleServices* Instance;

    // State of the synchronisation.
    bool isSaving = false;
    bool isLoading = false;
    bool entered = false;  // the start-up synchronisation is over
    bool isCloudDataLoaded = false;
    // The last upload or deletion failed: isSaving stays set and nothing more goes up this run.
    bool saveFailed = false;
    std::string SAVE_NAME = "Cloud";
    // The largest saved text read or kept aside: what a commit may hold.
    static constexpr std::size_t kMaxSavedText = fourteen::kMaxSavedText;
    // Trace texts of the last save, load, conflict resolution, comparison and deletion.
    // (The load trace is LoadTrace: Load is the hook that reads the scene's fields.)
    std::string Save, LoadTrace, resolve, more, del;
    // What the status panel tells the player: when the cloud copy was last written or read (unix
    // seconds, 0: never) and which copy the start-up comparison kept.
    std::int64_t lastCloudSave = 0;
    enum class Kept { None, Local, Cloud };
    Kept kept = Kept::None;
    // The reports asked for lately, oldest first ("LoadName", "HighScore", "HighScoreLevel 3", ...).
    std::vector<std::string> requests;

    // Set in the scene: the saved game's name and the markers of the saved text. startPlayer begins
    // every stored player record, StartSkins and StartGrid begin the skins and board texts and occur
    // nowhere else, and `end` ends every complete saved text.
    std::string savedGameName = "Player";
    std::string startPlayer = "{\"Name\":";
    std::string StartSkins = "{\"skins\":";
    std::string StartGrid = "{\"listTileSave\":";
    std::string end = "}";

    void Register() override;
    // Its own creation hook (kept across scene loads), so no first-start check.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Load(const SceneFields& f) override;

    // The service's id of the signed-in local user; empty while nobody is signed in.
    static std::string LocalUserId();

    // The local copy.
    void SaveLocal();
    void LoadLocal();
    std::string GameDataToString() const;

    // The cloud copy.
    void SaveData();
    // The upload as the game closes, as on the way out of a game; true while one is on its way
    // (started now or before) and may still be written.
    bool SaveDataAtClose();
    void LoadData();
    void DelData();
    void LoadName();
    void LoadDataInText();
    // The status in the player's words: signed in as whom, the last cloud save, the copy kept, and
    // when the record a take-over replaced is kept.
    std::string StatusSummary() const;
    // The trace of the last synchronisation in place of the summary, or the summary again.
    void ShowStatusDetails(bool shown);
    // Asks the service for a code that joins another device, and shows it with its expiry.
    void LinkDevice();

    // The saved text: valid when it is no larger than any commit, starts with startPlayer, ends with
    // `end` and its player part reads as a player record; cut into its parts by the markers.
    bool IsValid(const std::string& text) const;
    SavedParts Split(const std::string& text) const;

    // Scores and the achievement.
    static std::string leaderBoard(int i);
    void HighScore();
    void HighScoreLevel(int LevelNow);
    void MaxCombo();
    void Max14();
    void UnlockAchievements(int i);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void LoadScores();
    void LoadScore(int LevelNow);

    // The start-up decision, in its two forms.
    void StringToGameData(const std::string& cloudData, const std::string& localData);
    void StringToGameData(const std::string& localData);
    // The record, skins and board the last take-over (or restore) replaced, with its unix time;
    // none when nothing readable is kept.
    struct Backup {
        SavedParts parts;
        std::int64_t time = 0;
    };
    static std::optional<Backup> StoredBackup();
    // Puts the kept record, skins and board back as the local copy (the next upload takes them to
    // the cloud), keeps the copy it replaces in its turn, and starts the game scene again on them;
    // false when none is kept.
    bool RestoreBackup();

    void ResolveConflict(ConflictResolver& resolver, const SavedGameMetadata& original,
                         const std::optional<Bytes>& originalData, const SavedGameMetadata& unmerged,
                         const std::optional<Bytes>& unmergedData);

  private:
    static QV_GoogleServices* KeptInstance();
    static OnlineService& Service();
    void SignIn();
    void OpenSaved(bool forDeletion);
    void OnSavedGameOpened(SavedGameRequestStatus status, const SavedGameMetadata& game);
    void LoadGame(const SavedGameMetadata& game);
    void OnSavedGameDataRead(SavedGameRequestStatus status, const Bytes& data);
    void SaveGame(const SavedGameMetadata& game);
    void OnSavedGameDataWritten(SavedGameRequestStatus status, const SavedGameMetadata& game);
    void OnSavedGameOpenedDel(SavedGameRequestStatus status, const SavedGameMetadata& game);
    void DelGame(const SavedGameMetadata& game);
    void TakeOver(const SavedParts& parts);
    // Writes `parts` as the local copy (a missing part keeps its local value), noting the change of
    // holdings under `cause`; a readable local record it replaces is kept first.
    void ReplaceLocalCopy(const SavedParts& parts, Cause cause);
    // The local record, skins and board about to be replaced, kept under "Player.cloudBackup" with
    // the time (one backup, replaced by the next) and logged.
    static void KeepReplacedCopy(const Player_Save& record);
    Routine UserSprite();
    void LoadUsersAndDisplay(const Leaderboard& lb);
    static const UserProfile* FindUser(const std::vector<UserProfile>& users, const std::string& userid);
    // A text object of the menu by name, or null.
    Text* MenuText(std::string_view name) const;
    void ShowLinkCode(const std::string& code, const std::string& note);
    // The buttons of the profile panel, its status panel and the record screen's table.
    void DefineControls();
    // The record table's tab of this difficulty stands out; the others are plain.
    void MarkDifficulty(int LevelNow);
    void Request(std::string what);
    RoutineRef userSprite_;
    // This behaviour as the callbacks hold it: they do nothing once it is gone.
    Ref<QV_GoogleServices> Self() { return Ref<QV_GoogleServices>(this); }
};

}  // namespace fourteen
