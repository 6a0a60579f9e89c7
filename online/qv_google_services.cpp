// The online-service behaviour's life cycle, the local copy of the player record, and the parts of
// the saved text.
#include "online/qv_google_services.h"

#include <nlohmann/json.hpp>

#include "core/ledger.h"
#include "core/player_limits.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_fields.h"
#include "online/gpgs_ids.h"

namespace fourteen {

namespace {
// The one scene in which the record is stored: the tutorial scene never writes it.
constexpr const char* kGameScene = "Game";
}  // namespace

QV_GoogleServices* QV_GoogleServices::Instance = nullptr;

const GPGSIds& GPGSIds::Ids() {
    static const GPGSIds ids = [] {
        const auto text = Resources::Text("GPGSIds");
        Result<GPGSIds> read = text ? FromJson<GPGSIds>(*text) : Result<GPGSIds>::Fail("the file is missing");
        if (!read.ok()) Log::Error("GPGSIds cannot be read (" + read.error() + "); scores are not reported");
        return read.value();
    }();
    return ids;
}

void QV_GoogleServices::Register() { GoogleServices_script = Ref<QV_GoogleServices>(this); }

void QV_GoogleServices::Awake() {
    if (QV_GoogleServices* kept = KeptInstance(); kept && kept != this) {
        // The one carried over from an earlier scene stays the registered one.
        GoogleServices_script = Ref<QV_GoogleServices>(kept);
        enabled = false;
        Destroy(object());
        return;
    }
    Register();
    World::Current().DontDestroyOnLoad(object());
}

void QV_GoogleServices::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void QV_GoogleServices::Load(const SceneFields& f) {
    f.Get("savedGameName", savedGameName);
    f.Get("startPlayer", startPlayer);
    f.Get("StartSkins", StartSkins);
    f.Get("StartGrid", StartGrid);
    f.Get("end", end);
}

QV_GoogleServices* QV_GoogleServices::KeptInstance() {
    World& world = World::Current();
    QV_GoogleServices* found = nullptr;
    world.ForEachObject([&](GameObject& o) {
        if (found || !world.IsPersistent(o.self()) || o.PendingDestroy()) return;
        found = o.GetComponent<QV_GoogleServices>();
    });
    return found;
}

OnlineService& QV_GoogleServices::Service() {
    OnlineService* active = OnlineService::Active();
    return active ? *active : OnlineService::Platform();
}

std::string QV_GoogleServices::LocalUserId() {
    const LocalUser& user = Service().localUser();
    return user.authenticated ? user.id : std::string();
}

// ---- the local copy ----------------------------------------------------------------------------

void QV_GoogleServices::SaveLocal() {
    if (!Engine::HasCurrent() || Engine::Current().ActiveSceneName() != kGameScene) return;
    PlayerPrefs().SetString(PrefKeys::Player, GameDataToString());
    Ledger::Stored(Player);
}

void QV_GoogleServices::LoadLocal() {
    const std::string text = PlayerPrefs().GetString(PrefKeys::Player);
    if (!text.empty()) StringToGameData(text);
}

void QV_GoogleServices::StringToGameData(const std::string& localData) {
    Result<Player_Save> read = FromJson<Player_Save>(localData);
    if (!read.ok()) {
        Log::Warning("the stored player record cannot be read (" + read.error() +
                     "); the record in play is kept");
        return;
    }
    // The same ranges as the record read at start: a stored text may hold any numbers.
    const std::vector<std::string> clamped = ClampStoredRecord(read.value());
    if (!clamped.empty())
        Log::Warning("the stored player record: fields out of range are brought into it (" + clamped.front() +
                     (clamped.size() > 1 ? ", ..." : "") + ")");
    Player = std::move(read.value());
}

std::string QV_GoogleServices::GameDataToString() const { return ToJson(Player); }

// ---- the saved text ----------------------------------------------------------------------------

SavedParts QV_GoogleServices::Split(const std::string& text) const {
    const std::size_t skinsAt = text.find(StartSkins), gridAt = text.find(StartGrid);
    // Skins stand before the board; a text may lack either.
    const bool skins = skinsAt != std::string::npos && skinsAt < gridAt;
    SavedParts parts;
    parts.player = text.substr(0, std::min(skinsAt, gridAt));
    if (skins)
        parts.skins =
            text.substr(skinsAt, gridAt == std::string::npos ? std::string::npos : gridAt - skinsAt);
    if (gridAt != std::string::npos) parts.grid = text.substr(gridAt);
    return parts;
}

bool QV_GoogleServices::IsValid(const std::string& text) const {
    if (startPlayer.empty() || StartSkins.empty() || StartGrid.empty() || end.empty()) {
        Log::Error("the saved text's markers are not set in the scene; no saved text counts as valid");
        return false;
    }
    // No commit makes a larger text: it is not the game's (a conflict's version either).
    if (text.size() > kMaxSavedText || !text.starts_with(startPlayer) || !text.ends_with(end)) return false;
    // A text cut short can still end with the marker: every part must read as what it is.
    const SavedParts parts = Split(text);
    if (!FromJson<Player_Save>(parts.player).ok()) return false;
    for (const auto& part : {parts.skins, parts.grid})
        if (part && !nlohmann::json::accept(*part)) return false;
    return true;
}

}  // namespace fourteen
