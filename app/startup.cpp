// Start-up that needs no window: registering every component type and preparing a run (store,
// log, seed, language). The game, the tests and the tools share it; only app.cpp makes the SDL backend.
#include <filesystem>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/app.h"
#include "app/data_check.h"
#include "app/demo.h"
#include "app/save_notice.h"
#include "core/pref_keys.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/folder_lock.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "services/advert_service.h"
#include "ui/keys_overlay.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

void RegisterGameComponents();  // game/registry: every behaviour of the game

void RegisterAllComponents() {
    RegisterEngineComponents();
    RegisterDemoComponents();
    RegisterGameComponents();
}

namespace {
#ifdef FOURTEEN_INSTALLED_DATA
// An installed game keeps its data at this path from its executable's folder.
std::optional<std::filesystem::path> InstalledDataDir() {
    const std::filesystem::path exe = ExecutablePath();
    if (exe.empty()) return std::nullopt;
    std::filesystem::path dir = (exe.parent_path() / FOURTEEN_INSTALLED_DATA).lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir / "scenes", ec)) return std::nullopt;
    return dir;
}
#else
std::optional<std::filesystem::path> InstalledDataDir() { return std::nullopt; }
#endif
// The data folder a run of these options uses: the one given, else the installed copy beside the
// executable, else the one built with it.
std::filesystem::path DataDirOf(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (auto installed = InstalledDataDir()) return *installed;
    return Resources::DataDir();
}

// A check of the built-in data begun by StartDataCheck: the folder, and each part's shares on
// threads of their own, side by side.
using Share = std::future<std::optional<DataFault>>;
struct EarlyCheck {
    std::filesystem::path dir;
    std::map<DataPart, std::vector<Share>> parts;
};
std::optional<EarlyCheck>& Early() {
    static std::optional<EarlyCheck> early;
    return early;
}

// What the first screen shows is most of the files, if small ones, and is waited for: it is shared
// by threads. The other scenes (one large file) are checked while the first frame is made.
constexpr int kFirstScreenShares = 3;

// The whole check made now, unless StartDataCheck began one of `dir`, whose answers the run takes.
bool CheckData(const std::filesystem::path& dir, std::string* error) {
    if (Early() && Early()->dir == dir) return true;
    EndDataCheck();
    return CheckBuiltInData(dir, error);
}
}  // namespace

std::string FirstScene(const Options& o) { return o.demo ? "demo" : "0"; }

void StartDataCheck(const Options& o) {
    RegisterAllComponents();
    const std::vector<std::string> names = RegisteredComponentTypes();
    auto known = std::make_shared<const std::set<std::string, std::less<>>>(names.begin(), names.end());
    EarlyCheck early{DataDirOf(o), {}};
    auto check = [&](DataPart part, int shares) {
        for (int share = 0; share < shares; ++share)
            early.parts[part].push_back(
                std::async(std::launch::async,
                           [dir = early.dir, known, scope = DataScope{part, FirstScene(o), share, shares}] {
                               return FindDataFault(dir, scope, known.get());
                           }));
    };
    check(DataPart::FirstScreen, kFirstScreenShares);
    check(DataPart::OtherScenes, 1);
    Early() = std::move(early);
}

bool TakeDataCheck(DataPart part, std::string* error) {
    if (!Early() || !Early()->parts.contains(part)) return true;
    // The first fault in the files' order, whichever share found it.
    std::optional<DataFault> first;
    for (Share& share : Early()->parts[part])
        if (std::optional<DataFault> f = share.get(); f && (!first || f->file < first->file)) first = f;
    Early()->parts.erase(part);
    if (Early()->parts.empty()) EndDataCheck();
    if (!first) return true;
    EndDataCheck();
    *error = first->message;
    Log::Error(*error);
    return false;
}

void EndDataCheck() { Early().reset(); }

bool PrepareRun(Engine& engine, const Options& o, std::string* error) {
    std::filesystem::path save = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    // One copy of the game at a time on a folder, before anything in it is touched.
    if (EnsureDir(save, nullptr) && !HoldFolderLock(save, error)) {
        EndDataCheck();
        return false;
    }
    // The log first, so that what opening the store finds (a store moved aside) reaches the file.
    if (EnsureDir(save, nullptr)) Log::SetFile(save / "fourteen.log");
    // A store that cannot be opened or written keeps the game in memory; the player is told.
    engine.prefs().KeepKeys({std::begin(PrefKeys::kAll), std::end(PrefKeys::kAll)});
    engine.prefs().Open(save);
    SaveProblemNotice::Install(engine.world());
    if (const std::filesystem::path data = DataDirOf(o); data != Resources::DataDir())
        Resources::SetDataDir(data);
    Log::Message("data folder " + Resources::DataDir().string());
    std::uint64_t seed = o.seed ? *o.seed : Random::FreshSeed();
    Random::Seed(seed);
    Log::Message("seed " + std::to_string(seed));
    SetLanguageOverride(o.lang);
    QV_MenuInGame::startArcadeLevel = o.arcadeLevel;
    // A bot on errands watches no video: the local ones are short for it, as their waits are.
    constexpr AdvertTiming kBotTiming{
        .readyAfterInit = 1, .readyAfterShow = 1, .videoSeconds = 1.5, .skipAfter = 0.5};
    UseAdverts(ParseAdvertMode(o.adverts).value_or(AdvertMode::Local),
               o.botErrands ? kBotTiming : AdvertTiming{});
    RegisterAllComponents();
    AddDesktopControls();
    // Built-in data is ours: a damaged file stops the game here rather than showing a broken one.
    if (!CheckData(Resources::DataDir(), error)) {
        Log::Error(*error);
        return false;
    }
    return true;
}

}  // namespace fourteen
