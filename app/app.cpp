#include "app/app.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/demo.h"
#include "app/record.h"
#include "app/script.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/frame_pacer.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/sdl/sdl_backend.h"
#include "services/advert_service.h"
#include "services/local_online_service.h"
#include "ui/keys_overlay.h"
#include "ui/qv_menu_in_game.h"
#include "tools/bot/bot.h"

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
}  // namespace

bool PrepareRun(Engine& engine, const Options& o, std::string* error) {
    std::filesystem::path save = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    if (!engine.prefs().Open(save)) {
        *error = "cannot use the save folder " + save.string();
        return false;
    }
    Log::SetFile(save / "fourteen.log");
    // The data given, else the installed copy beside the executable, else the one built with it.
    if (!o.dataDir.empty()) Resources::SetDataDir(o.dataDir);
    else if (auto installed = InstalledDataDir()) Resources::SetDataDir(*installed);
    Log::Message("data folder " + Resources::DataDir().string());
    std::uint64_t seed = o.seed ? *o.seed : Random::FreshSeed();
    Random::Seed(seed);
    Log::Message("seed " + std::to_string(seed));
    SetLanguageOverride(o.lang);
    QV_MenuInGame::startArcadeLevel = o.arcadeLevel;
    UseAdverts(ParseAdvertMode(o.adverts).value_or(AdvertMode::Local));
    RegisterAllComponents();
    AddDesktopControls();
    return true;
}

namespace {
int Fail(const std::string& message) {
    std::cerr << "fourteen: " << message << "\n";
    return 1;
}

// The local online service on its database, or none with --service off.
std::unique_ptr<OnlineService> MakeOnlineService(const Options& o) {
    if (o.service == "off") return nullptr;
    LocalServiceSettings settings;
    settings.database = o.service.empty() ? LocalOnlineService::DefaultDatabase() : std::filesystem::path(o.service);
    settings.account = o.account.empty() ? LoginName() : o.account;
    settings.device = (o.saveDir.empty() ? DefaultSaveDir() : o.saveDir).string();
    std::string error;
    if (!EnsureDir(settings.database.parent_path().empty() ? "." : settings.database.parent_path(), &error))
        Log::Warning("online service: " + error);
    return std::make_unique<LocalOnlineService>(std::move(settings));
}

std::unique_ptr<SdlBackend> MakeBackend(const Options& o, std::string* error) {
    SdlOptions so;
    so.width = o.windowW;
    so.height = o.windowH;
    so.headless = o.headless;
    try {
        return std::make_unique<SdlBackend>(so);
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}
}  // namespace

int RunApp(const Options& given) {
    Options o = given;
    std::optional<ParsedScript> script;
    std::string error;
    if (!o.script.empty() && !(script = LoadScript(o.script, &error))) return Fail(error);
    if (o.headless && !o.frames && !script) return Fail("--headless needs --frames N or --script FILE");
    if (script && script->seed && !o.seed) o.seed = script->seed;  // a recording replays under its seed
    auto backend = MakeBackend(o, &error);
    if (!backend) {
        if (o.headless) return Fail(error);
        return Fail(error + ": no window can open here. Run without a window instead, e.g.\n"
                            "  fourteen --headless --frames 600 --screenshot shot.png");
    }
    // Recordings and their replays read a clock that runs with game time from the recorded start.
    const bool recording = !o.record.empty();
    std::optional<GameTimeClock> gameClock;
    if (script && script->start) gameClock.emplace(*script->start);
    else if (recording) gameClock.emplace(GameTimeClock::From(DeviceClock()));
    ShiftedClock clock(gameClock ? static_cast<const Clock&>(*gameClock) : DeviceClock());
    SetDeviceClock(&clock);
    struct ClockBack {
        ~ClockBack() { SetDeviceClock(nullptr); }
    } clockBack;
    // Frames step a fixed time headless, and in a window while recording or replaying a recording.
    const bool fixedStep = o.headless || recording || (script && script->seed);
    int code = 0;
    Engine engine(*backend);
    if (!PrepareRun(engine, o, &error)) return Fail(error);
    const std::unique_ptr<OnlineService> online = MakeOnlineService(o);
    OnlineService::Install(online.get());
    struct Uninstall {
        ~Uninstall() { OnlineService::Install(nullptr); }
    } uninstall;
    InputRecorder recorder;
    if (recording) {
        if (!recorder.Open(o.record, Random::CurrentSeed(), gameClock->Start(), &error)) return Fail(error);
        recorder.Attach(engine);
    }
    engine.LoadSceneNamed(o.demo ? "demo" : "0");
    if (!engine.LastSceneError().empty() && engine.world().ObjectCount() == 0)
        return Fail("cannot load the first scene: " + engine.LastSceneError());
    ScriptRunner runner(script ? script->commands : std::vector<ScriptCommand>{}, &clock, backend.get());
    // --bot: the headless player at the controls, slowed down in a window so that one can follow it.
    std::optional<Bot> bot;
    if (o.bot) bot.emplace(engine, BotConfig{.seed = Random::CurrentSeed(), .thinkSeconds = o.headless ? 0 : 0.4});
    const double started = backend->RealSeconds();
    FramePacer pacer(*backend);
    for (long frame = 0;; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (script && !o.frames && runner.Finished() && engine.world().Total() > runner.LastTime() + 1) break;
        if (!runner.BeforeFrame(engine, &error)) {
            code = Fail(error);
            break;
        }
        if (runner.Ended()) break;
        if (bot) bot->BeforeFrame();
        float dt = o.fixedDt;
        if (!o.headless && fixedStep) {
            backend->Sleep(started + (frame + 1) * static_cast<double>(dt) - backend->RealSeconds());
        } else if (!o.headless) {
            dt = pacer.NextFrame(engine);
        }
        const bool going = engine.Frame(dt, !o.headless);
        if (recording) recorder.AfterFrame(engine, *backend, clock.Offset());
        if (!going) break;
    }
    if (recording) recorder.Finish(engine.world().Total());
    if (!o.screenshot.empty() && code == 0 && !engine.Screenshot(o.screenshot, &error))
        code = Fail("screenshot: " + error);
    return code;
}

}  // namespace fourteen
