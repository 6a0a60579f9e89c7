#include "online/qv_google_services.h"

#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fourteen {

namespace {
// The one scene in which the record is stored: the tutorial scene never writes it.
constexpr const char* kGameScene = "Game";
}  // namespace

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

QV_GoogleServices* QV_GoogleServices::KeptInstance() {
    World& world = World::Current();
    QV_GoogleServices* found = nullptr;
    world.ForEachObject([&](GameObject& o) {
        if (found || !world.IsPersistent(o.self()) || o.PendingDestroy()) return;
        found = o.GetComponent<QV_GoogleServices>();
    });
    return found;
}

std::string QV_GoogleServices::LocalUserId() { return {}; }

void QV_GoogleServices::SaveLocal() {
    if (!Engine::HasCurrent() || Engine::Current().ActiveSceneName() != kGameScene) return;
    PlayerPrefs().SetString(PrefKeys::Player, GameDataToString());
}

void QV_GoogleServices::LoadLocal() {
    const std::string text = PlayerPrefs().GetString(PrefKeys::Player);
    if (text.empty()) return;
    Result<Player_Save> read = FromJson<Player_Save>(text);
    if (!read.ok()) {
        Log::Warning("the stored player record cannot be read (" + read.error() +
                     "); the record in play is kept");
        return;
    }
    Player = std::move(read.value());
}

std::string QV_GoogleServices::GameDataToString() const { return ToJson(Player); }

void QV_GoogleServices::LoadName() { Request("LoadName"); }

void QV_GoogleServices::HighScore() { Request("HighScore"); }

void QV_GoogleServices::HighScoreLevel(int LevelNow) {
    Request("HighScoreLevel " + std::to_string(LevelNow));
}

void QV_GoogleServices::MaxCombo() { Request("MaxCombo"); }

void QV_GoogleServices::Max14() { Request("Max14"); }

void QV_GoogleServices::Request(std::string what) {
    // Bounded: the merge step reports on every Infinity merge.
    constexpr std::size_t kKept = 64;
    if (requests.size() == kKept) requests.erase(requests.begin());
    requests.push_back(std::move(what));
}

}  // namespace fourteen
