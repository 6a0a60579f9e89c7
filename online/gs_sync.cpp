// Start-up sign-in and the comparison of the local and cloud copies, uploads, conflict resolution
// and deletion of the cloud copy. Every service answer arrives in a later frame on the main thread.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/kept_aside.h"
#include "core/ledger.h"
#include "core/pref_keys.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/json_depth.h"
#include "engine/log.h"
#include "online/qv_google_services.h"

namespace fourteen {

namespace {

// Copies byte for byte, with no check that the bytes are valid text; IsValid judges the result
// afterwards.
std::string AsText(const Bytes& data) { return std::string(data.begin(), data.end()); }
Bytes Utf8(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Trace texts keep their latest part: a long session saves many times.
void Trace(std::string& trace, const std::string& more) {
    constexpr std::size_t kKept = 16 * 1024;
    trace += more;
    // The limit is in bytes and the front is cut: a full trace that gains 100 bytes loses its
    // first 100.
    if (trace.size() > kKept) trace.erase(0, trace.size() - kKept);
}

}  // namespace

void QV_GoogleServices::Start() {
    Instance = this;
    Prefs& prefs = PlayerPrefs();
    // Only a missing flag is set, so later starts keep the 0 that StringToGameData writes after
    // the first comparison of two readable copies.
    if (!prefs.HasKey(PrefKeys::IsFirstTime)) prefs.SetInt(PrefKeys::IsFirstTime, 1);
    OnlineService& client = OnlineService::Platform();
    // Configuration comes before activation, and activation before the sign-in at the end, whose
    // answer starts the whole synchronisation.
    client.Configure({.savedGames = true});
    client.SetDebugLog(true);
    client.Activate();
    DefineControls();
    SignIn();
}

// A successful sign-in leads to LoadData and the comparison. After a failed one isCloudDataLoaded
// is not raised, so SaveData goes on storing locally only.
void QV_GoogleServices::SignIn() {
    Service().Authenticate([self = Self()](bool ok) {
        QV_GoogleServices* s = self.get();
        if (!s) return;
        if (ok) {
            s->LoadData();
            return;
        }
        Log::Message("online service: not signed in; the game goes on with the local record");
        s->entered = true;
    });
}

void QV_GoogleServices::LoadData() {
    if (!Service().localUser().authenticated) {
        LoadLocal();
        return;
    }
    // isSaving must be down before the open, because OnSavedGameOpened reads it to choose between
    // loading and saving. Clearing both flags also lifts the block that a failed upload left.
    isSaving = saveFailed = false;
    OpenSaved(false);
    isLoading = true;
}

// The single way to open the saved game for loading, saving and deleting. Deletion is told apart
// by the argument, the other two by isSaving when the answer comes.
void QV_GoogleServices::OpenSaved(bool forDeletion) {
    auto self = Self();
    auto conflict = [self](ConflictResolver& resolver, const SavedGameMetadata& original,
                           const std::optional<Bytes>& originalData, const SavedGameMetadata& unmerged,
                           const std::optional<Bytes>& unmergedData) {
        // The resolver gets an answer even when this object is gone; the original version is then
        // chosen.
        if (QV_GoogleServices* s = self.get())
            s->ResolveConflict(resolver, original, originalData, unmerged, unmergedData);
        else
            resolver.ChooseMetadata(original);
    };
    Service().OpenWithManualConflictResolution(
        savedGameName, DataSource::ReadCacheOrNetwork, true, conflict,
        [self, forDeletion](SavedGameRequestStatus status, const SavedGameMetadata& game) {
            QV_GoogleServices* s = self.get();
            if (!s) return;
            // The choice was captured with the request, so a flag that changes in between cannot
            // turn a load into a deletion.
            forDeletion ? s->OnSavedGameOpenedDel(status, game) : s->OnSavedGameOpened(status, game);
        });
}

void QV_GoogleServices::OnSavedGameOpened(SavedGameRequestStatus status, const SavedGameMetadata& game) {
    if (status == SavedGameRequestStatus::Success) {
        isSaving ? SaveGame(game) : LoadGame(game);
        return;
    }
    Log::Message(std::string("online service: the saved game did not open: ") + StatusName(status));
    // isSaving stays up after a failed open for saving. SaveData then starts no further upload,
    // and UploadAsTheGameCloses, which takes a lowered isSaving for success, sees the failure
    // instead.
    saveFailed = isSaving;
    isSaving ? SaveLocal() : LoadLocal();
    entered = true;
}

void QV_GoogleServices::LoadGame(const SavedGameMetadata& game) {
    lastCloudSave = game.lastModified;
    Service().ReadBinaryData(game, [self = Self()](SavedGameRequestStatus status, const Bytes& data) {
        if (QV_GoogleServices* s = self.get()) s->OnSavedGameDataRead(status, data);
    });
}

// Checks the text that was read and hands it to the comparison. A text that is too large or not
// valid leaves `cloud` empty, which StringToGameData treats as no cloud copy.
void QV_GoogleServices::OnSavedGameDataRead(SavedGameRequestStatus status, const Bytes& data) {
    Trace(LoadTrace, "Загрузка");
    if (status != SavedGameRequestStatus::Success) {
        // isCloudDataLoaded stays down, so the game goes on but SaveData does not upload over a
        // copy that nobody could read.
        entered = true;
        return;
    }
    Trace(LoadTrace, ",\n Длина строки облачных данных = " + std::to_string(data.size()));
    std::string cloud;
    if (data.size() > kMaxSavedText) {
        // No commit makes such a text: it is not the game's, and it is neither read nor kept.
        Log::Warning("online service: the cloud copy of " + std::to_string(data.size()) +
                     " bytes is larger than any saved game; the local record is kept");
        Trace(LoadTrace, ",\n Исходные данные неверны = ");
    } else if (const std::string text = AsText(data); !text.empty() && IsValid(text)) {
        Trace(LoadTrace, ",\n Исходные данные верны = ");
        // Set for any valid cloud copy, before the comparison and whichever copy wins it.
        PlayerPrefs().SetInt(PrefKeys::Tutorial, 1);
        cloud = text;
        SAVE_NAME = text;
    } else if (!text.empty()) {
        Trace(LoadTrace, ",\n Исходные данные неверны = ");
    }
    const std::string local = PlayerPrefs().GetString(PrefKeys::Player);
    Trace(LoadTrace,
          ",\n Загруженная облачная строка данных = " + cloud + ",\n Локальная строка данных = " + local);
    StringToGameData(cloud, local);
}

// Decides which copy stays. Every way out either calls `over` or starts an upload, whose answer
// raises `entered` in its place.
void QV_GoogleServices::StringToGameData(const std::string& cloudData, const std::string& localData) {
    Prefs& prefs = PlayerPrefs();
    more = "Это первый раз = " + std::to_string(prefs.GetInt(PrefKeys::IsFirstTime));
    // Ends the start-up without an upload. Raising isCloudDataLoaded is what lets later calls of
    // SaveData reach the cloud.
    auto over = [this] {
        entered = true;
        isCloudDataLoaded = true;
    };
    // The local copy counts as kept unless TakeOver changes this.
    kept = Kept::Local;
    // The local record stays as it is and goes up with the next save, not now.
    if (cloudData.empty()) {
        more += "\n Облачные данные = Пусты " + localData;
        return over();
    }
    const SavedParts parts = Split(cloudData);
    // Taking the value without a test relies on IsValid having accepted the text in
    // OnSavedGameDataRead; a new caller must check its text first.
    const Player_Save cloud = FromJson<Player_Save>(parts.player).value();
    more += "\n Tutorial = " + std::to_string(prefs.GetInt(PrefKeys::Tutorial)) +
            "\n Облачные данные = " + parts.player +
            "\n Облачные данные.Attempt = " + std::to_string(cloud.Attempt);
    Result<Player_Save> read = FromJson<Player_Save>(localData);
    if (localData.empty() || !read.ok()) {
        // An unreadable local record is kept aside, then replaced like an absent one. A device with
        // nothing of its own takes all three parts.
        if (!localData.empty())
            fourteen::KeepAside(PrefKeys::PlayerUnreadable, localData, "the stored player record",
                                "it cannot be read, so the cloud copy replaces it");
        more += "\n Локальные данные = Пусты";
        TakeOver(parts);
        more += " " + prefs.GetString(PrefKeys::Player);
        return over();
    }
    const Player_Save& local = read.value();
    more += "\n Сравнение " + std::to_string(cloud.Attempt) + " > " + std::to_string(local.Attempt);
    // The first comparison on a device looks at attempts only. With 5 attempts on both sides the
    // local copy stays, even if the cloud's score is higher. The flag is cleared, so this rule
    // applies once.
    if (prefs.GetInt(PrefKeys::IsFirstTime) == 1) {
        prefs.SetInt(PrefKeys::IsFirstTime, 0);
        if (cloud.Attempt > local.Attempt) TakeOver(parts);
        return over();
    }
    // Later comparisons also use the score, and a full tie keeps the local copy. Local 7 attempts
    // against 6 uploads; 6 against 6 with scores 300 and 300 uploads; 6 against 6 with 200 and 300
    // takes the cloud copy.
    if (local.Attempt > cloud.Attempt || (local.Attempt == cloud.Attempt && local.Score >= cloud.Score)) {
        // Must be raised before SaveData, which would otherwise store locally and never raise
        // `entered`.
        isCloudDataLoaded = true;
        SaveData();  // `entered` follows when the upload is written
        return;
    }
    TakeOver(parts);
    over();
}

void QV_GoogleServices::TakeOver(const SavedParts& parts) {
    kept = Kept::Cloud;
    ReplaceLocalCopy(parts, Cause::CloudTakeOver);
    Log::Message("online service: the cloud copy is taken over");
}

// Shared by the cloud takeover and RestoreBackup. It first keeps the old copy, then tells the
// ledger, then overwrites the preferences.
void QV_GoogleServices::ReplaceLocalCopy(const SavedParts& parts, Cause cause) {
    // A missing part keeps its local value; the game scene builds the record from "Player".
    Prefs& prefs = PlayerPrefs();
    const std::string local = prefs.GetString(PrefKeys::Player);
    const Result<Player_Save> before = FromJson<Player_Save>(local);
    const Result<Player_Save> after = FromJson<Player_Save>(parts.player);
    // An unreadable local record is kept aside by its reader; a readable one that loses is kept here.
    if (before.ok() && local != parts.player) KeepReplacedCopy(before.value());
    if (after.ok()) {
        // Where no readable record was there before, the ledger gets a default Player_Save as the
        // old one.
        Ledger::Replaced(before.ok() ? before.value() : Player_Save{}, after.value(), cause);
        Ledger::Stored(after.value());
    }
    // The preferences are written last because KeepReplacedCopy reads the same keys; written
    // earlier, the backup would hold the new record.
    prefs.SetString(PrefKeys::Player, parts.player);
    if (parts.skins) prefs.SetString(PrefKeys::Skins, *parts.skins);
    if (parts.grid) prefs.SetString(PrefKeys::SaveGrid, *parts.grid);
}

// There is one backup, and each replacement overwrites the one before. The texts come from the
// preferences; `record` serves only the log message.
void QV_GoogleServices::KeepReplacedCopy(const Player_Save& record) {
    Prefs& prefs = PlayerPrefs();
    const std::int64_t now = DeviceClock().UnixSeconds();
    // StoredBackup looks these parts up by their PrefKeys constants, so the names written here
    // must stay equal to them.
    const nlohmann::ordered_json backup = {{"time", now},
                                           {"Player", prefs.GetString(PrefKeys::Player)},
                                           {"Skins", prefs.GetString(PrefKeys::Skins)},
                                           {"SaveGrid", prefs.GetString(PrefKeys::SaveGrid)}};
    // With its default handler dump throws on invalid UTF-8. The replace handler puts a substitute
    // character there, so a damaged text cannot stop the replacement halfway.
    prefs.SetString(PrefKeys::CloudBackup,
                    backup.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    Log::Message("online service: this device's record (best score " + std::to_string(record.HighScore) +
                 ", " + std::to_string(record.Attempt) + " games) is replaced; it is kept under \"" +
                 PrefKeys::CloudBackup + "\" at unix time " + std::to_string(now) +
                 " and can be put back from the cloud status panel");
}

// Reads the backup back, or gives nothing when there is none that could be restored. The status
// panel uses the same test to offer its button.
std::optional<QV_GoogleServices::Backup> QV_GoogleServices::StoredBackup() {
    const auto backup =
        ParseWithinDepth<nlohmann::ordered_json>(PlayerPrefs().GetString(PrefKeys::CloudBackup));
    if (!backup.is_object()) return std::nullopt;
    // An absent part, one that is not a string and an empty one all count as missing. A backup
    // made while no grid was stored therefore leaves the present grid in place when it is
    // restored.
    const auto part = [&](const char* key) -> std::optional<std::string> {
        const auto it = backup.find(key);
        if (it == backup.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            return std::nullopt;
        return it->get<std::string>();
    };
    Backup kept;
    kept.parts.player = part(PrefKeys::Player).value_or("");
    // The player part is the only one required: without a readable record there is nothing to put
    // back.
    if (!FromJson<Player_Save>(kept.parts.player).ok()) return std::nullopt;
    kept.parts.skins = part(PrefKeys::Skins);
    kept.parts.grid = part(PrefKeys::SaveGrid);
    const auto time = backup.find("time");
    // A missing or odd time becomes 0 and does not prevent the restore, since the time is only
    // shown and logged.
    kept.time = time != backup.end() && time->is_number_integer() ? time->get<std::int64_t>() : 0;
    return kept;
}

bool QV_GoogleServices::RestoreBackup() {
    // Held by value, because ReplaceLocalCopy overwrites the stored backup with the present
    // record. With A in play and B kept, one restore gives B in play and A kept, and a second one
    // swaps them back.
    const std::optional<Backup> backup = StoredBackup();
    if (!backup) {
        Log::Message("online service: no replaced record is kept to put back");
        return false;
    }
    // What is local now is kept in its turn, so that putting the backup back loses nothing either.
    ReplaceLocalCopy(backup->parts, Cause::BackupRestored);
    PlayerPrefs().SetInt(PrefKeys::Tutorial, 1);
    ReadStoredRecord();  // the record in play is the one put back, whatever the scene stores as it goes
    Log::Message("online service: the record replaced at unix time " + std::to_string(backup->time) +
                 " is put back");
    // Also covers a restore made before any comparison had finished, when SaveData would still
    // store locally only.
    isCloudDataLoaded = true;  // the next save uploads it
    if (Engine::HasCurrent()) Engine::Current().LoadScene(1);
    return true;
}

void QV_GoogleServices::SaveData() {
    // Before the comparison is over, an upload could overwrite a cloud copy that is further on, so
    // the record is only stored here.
    if (!isCloudDataLoaded || !Service().localUser().authenticated) {
        SaveLocal();
        return;
    }
    // One upload at a time. This return stores nothing, not even locally, and it is also taken
    // after a failed upload, which leaves isSaving up.
    if (isSaving) return;
    // Set before the open, whose answer goes to SaveGame only while this is up.
    isSaving = true;
    isLoading = false;
    OpenSaved(false);
}

bool QV_GoogleServices::SaveDataAtClose() {
    SaveLocal();  // whatever becomes of the upload
    SaveData();
    // True also for an upload that was already running. saveFailed is tested as well because a
    // failure leaves isSaving up.
    return isSaving && !saveFailed;
}

// Second step of an upload, once the saved game is open: stores the record, joins the parts and
// commits them.
void QV_GoogleServices::SaveGame(const SavedGameMetadata& game) {
    Trace(Save, "Сохранение");
    // Comes before the preferences are read, so that the upload carries the record as it is now
    // and not as it was when the open was asked for.
    SaveLocal();
    Prefs& prefs = PlayerPrefs();
    const std::string local = prefs.GetString(PrefKeys::Player);
    // The three texts are joined in this order with nothing between them; Split takes them apart
    // again at the next load.
    const std::string data = local + prefs.GetString(PrefKeys::Skins) + prefs.GetString(PrefKeys::SaveGrid);
    if (!IsValid(data)) {
        // The cloud copy is never replaced by a text that no start could read back.
        Log::Warning("online service: the local copy is not a complete saved text; nothing is uploaded");
        // Lowered here, unlike after a failed write, so a later save may try again.
        isSaving = false;
        entered = true;
        return;
    }
    SAVE_NAME = local;
    Log::Message("online service: the cloud copy goes up");
    Trace(Save,
          ",\n Облачная Строка Данных для сохранения = " + data + ",\n Локальная Строка Данных = " + local);
    Service().CommitUpdate(game, SavedGameMetadataUpdate{}, Utf8(data),
                           [self = Self()](SavedGameRequestStatus status, const SavedGameMetadata& written) {
                               if (QV_GoogleServices* s = self.get())
                                   s->OnSavedGameDataWritten(status, written);
                           });
}

void QV_GoogleServices::OnSavedGameDataWritten(SavedGameRequestStatus status,
                                               const SavedGameMetadata& written) {
    // Raised on success and failure alike: a start-up whose local copy won waits for this answer.
    entered = true;
    if (status == SavedGameRequestStatus::Success) {
        Log::Message("online service: the cloud copy is written");
        isSaving = false;
        lastCloudSave = written.lastModified;
        return;
    }
    // Further uploads wait for the next start.
    saveFailed = true;
    // isSaving is left up, and that is what holds further uploads back: SaveData returns early
    // until LoadData clears both flags.
    Log::Message(std::string("online service: the saved game was not written: ") + StatusName(status));
}

// Picks one of two versions of the saved game. Each path calls the resolver exactly once, and
// `resolve` records the reason for the status panel.
void QV_GoogleServices::ResolveConflict(ConflictResolver& resolver, const SavedGameMetadata& original,
                                        const std::optional<Bytes>& originalData,
                                        const SavedGameMetadata& unmerged,
                                        const std::optional<Bytes>& unmergedData) {
    resolve = "Старт ";
    if (!originalData || !unmergedData) {
        // The version that has data wins; if neither has any, the unmerged one is chosen.
        resolver.ChooseMetadata(!originalData ? unmerged : original);
        resolve += " конец";
        return;
    }
    const std::string first = AsText(*originalData), second = AsText(*unmergedData);
    if (!IsValid(first)) {
        // The unmerged version is taken here without a check of its own; OnSavedGameDataRead tests
        // whatever is loaded in the end.
        resolver.ChooseMetadata(unmerged);
        resolve += "Исходные данные неверны конец";
        return;
    }
    resolve += "Исходные данные верны ";
    // The value is there because IsValid has just accepted the text; the same holds for the second
    // record below.
    const Player_Save o = FromJson<Player_Save>(Split(first).player).value();
    if (!IsValid(second)) {
        resolver.ChooseMetadata(original);
        resolve += "Неизвестные данные неверны конец";
        return;
    }
    resolve += "Неизвестные данные верны ";
    const Player_Save u = FromJson<Player_Save>(Split(second).player).value();
    // More attempts win, then the higher score; a full tie goes to the unmerged version.
    if (u.Attempt > o.Attempt) {
        resolver.ChooseMetadata(unmerged);
        resolve += "Неизвестные данные больше" + std::to_string(u.Attempt) + " > " +
                   std::to_string(o.Attempt) + " конец";
    } else if (u.Attempt == o.Attempt && u.Score >= o.Score) {
        resolver.ChooseMetadata(unmerged);
        resolve += "Неизвестные данные больше" + std::to_string(u.Score) + " > " + std::to_string(o.Score) +
                   " конец";
    } else {
        // Reached when the unmerged version has fewer attempts, whatever its score, or equal
        // attempts and a lower score: 9 attempts with 40 points lose to 9 with 50.
        resolver.ChooseMetadata(original);
        resolve += "Исходные данные больше" + std::to_string(u.Attempt) + " < " + std::to_string(o.Attempt) +
                   " конец";
    }
}

void QV_GoogleServices::DelData() {
    Trace(del, "Begin ");
    // Deletion borrows the saving flag, so SaveData starts no upload while it runs.
    isSaving = true;
    isLoading = false;
    OpenSaved(true);
}

void QV_GoogleServices::OnSavedGameOpenedDel(SavedGameRequestStatus status, const SavedGameMetadata& game) {
    Trace(del, std::string(StatusName(SavedGameRequestStatus::Success)) + " = " + StatusName(status));
    if (status == SavedGameRequestStatus::Success) DelGame(game);
}

// Deleting means committing a text of no bytes. The saved game itself stays, and a later load
// finds no text in it and treats it as no cloud copy.
void QV_GoogleServices::DelGame(const SavedGameMetadata& game) {
    const std::string empty;
    Trace(del, ",\n saved Del = " + empty);
    Service().CommitUpdate(game, SavedGameMetadataUpdate{}, Utf8(empty),
                           [self = Self()](SavedGameRequestStatus status, const SavedGameMetadata& written) {
                               QV_GoogleServices* s = self.get();
                               if (!s) return;
                               // Runs first because on success it sets lastCloudSave to the time
                               // of this empty commit, which is then reset to zero before the
                               // panel is filled again.
                               s->OnSavedGameDataWritten(status, written);
                               if (status != SavedGameRequestStatus::Success) return;
                               s->lastCloudSave = 0;  // the cloud holds no copy now
                               s->LoadDataInText();
                           });
    Trace(del, ", End");
}

}  // namespace fourteen
