#include "app/app.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>

#include "app/demo.h"
#include "app/frame_times.h"
#include "app/record.h"
#include "app/script.h"
#include "app/startup_steps.h"
#include "app/window_place.h"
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
#include "online/close_upload.h"
#include "online/qv_google_services.h"
#include "services/advert_service.h"
#include "services/local_online_service.h"
#include "services/remote_store.h"
#include "tools/bot/bot.h"
#include "tools/explore/explorer.h"
#include "ui/keys_overlay.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

namespace {
int Fail(const std::string& message) {
    std::cerr << "fourteen: " << message << "\n";
    return 1;
}

std::filesystem::path SaveDir(const Options& o) { return o.saveDir.empty() ? DefaultSaveDir() : o.saveDir; }

// The local online service on its database, the game's server, or none with --service off. A run that steps a
// fixed frame time (headless, scripted or recorded) waits for the service's answers frame by frame, so it
// replays exactly; a played window never waits for them.
std::unique_ptr<OnlineService> MakeOnlineService(const Options& o, bool scripted) {
    if (o.service == "off") return nullptr;
    LocalServiceSettings settings;
    const bool remote = o.service.find("://") != std::string::npos;
    settings.database = o.service.empty() || remote ? LocalOnlineService::DefaultDatabase()
                                                    : std::filesystem::path(o.service);
    settings.account = o.account.empty() ? LoginName() : o.account;
    settings.device = (o.saveDir.empty() ? DefaultSaveDir() : o.saveDir).string();
    settings.waitForAnswers = o.headless || scripted;
    std::string error;
    if (!EnsureDir(settings.database.parent_path().empty() ? "." : settings.database.parent_path(), &error))
        Log::Warning("online service: " + error);
    if (!remote) return std::make_unique<LocalOnlineService>(std::move(settings));
    // The game's server: this device's token in its save folder.
    RemoteSettings rs;
    rs.url = o.service;
    rs.caFile = o.serviceCa;
    rs.tokenFile = SaveDir(o) / "service-token.json";
    rs.linkCode = o.linkCode;
    auto store = std::make_unique<RemoteStore>(rs);
    RemoteStore* raw = store.get();
    auto service = std::make_unique<LocalOnlineService>(std::move(settings), std::move(store));
    raw->SetStop([s = service.get()] { return s->Ending(); });
    return service;
}

// A window opens where it was last time, unless the command line sets its size or a script drives it.
bool RemembersPlace(const Options& o, bool scripted) { return !o.headless && !o.windowW && !scripted; }

std::unique_ptr<SdlBackend> MakeBackend(const Options& o, bool scripted, StartupSteps& steps,
                                        std::string* error) {
    SdlOptions so;
    // The data check's thread begins only once SDL's start, which may fork, is over.
    so.started = [&o, &steps] {
        steps.Mark("SDL");
        StartDataCheck(o);
    };
    so.width = o.windowW;
    so.height = o.windowH;
    so.headless = o.headless;
    if (RemembersPlace(o, scripted))
        if (auto place = LoadWindowPlace(SaveDir(o))) {
            so.width = place->width;
            so.height = place->height;
            so.position = std::pair{place->x, place->y};
        }
    try {
        return std::make_unique<SdlBackend>(so);
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
}
}  // namespace

int RunApp(const Options& given) {
    if (given.explore)
        return RunExplore(given.seed.value_or(1), given.seeds, given.exploreSeconds, given.record,
                          given.script);
    Options o = given;
    std::optional<ParsedScript> script;
    std::string error;
    if (!o.script.empty() && !(script = LoadScript(o.script, &error))) return Fail(error);
    if (o.headless && !o.frames && !script) return Fail("--headless needs --frames N or --script FILE");
    if (!o.botErrand.empty() && !Errands::Named(o.botErrand))
        return Fail(
            "--bot-errand takes purchase, shop-coin-video, board-coin-video, restart or menu-rewards, "
            "not '" +
            o.botErrand + "'");
    if (script && script->seed && !o.seed) o.seed = script->seed;  // a recording replays under its seed
    const bool scripted = script.has_value() || !o.record.empty();
    // The backend begins the data check once SDL has started; whichever way the run ends (a window
    // that cannot open, an error, an exception), the check's thread ends first.
    struct DataCheckEnd {
        ~DataCheckEnd() { EndDataCheck(); }
    } dataCheckEnd;
    StartupSteps steps;
    auto backend = MakeBackend(o, scripted, steps, &error);
    if (!backend) {
        if (o.headless) return Fail(error);
        return Fail(error +
                    ": no window can open here. Run without a window instead, e.g.\n"
                    "  fourteen --headless --frames 600 --screenshot shot.png");
    }
    steps.Mark("window");
    // Recordings and their replays read a clock that runs with game time from the recorded start.
    const bool recording = !o.record.empty();
    std::optional<GameTimeClock> gameClock;
    if (script && script->start)
        gameClock.emplace(*script->start);
    else if (recording)
        gameClock.emplace(GameTimeClock::From(DeviceClock()));
    ShiftedClock clock(gameClock ? static_cast<const Clock&>(*gameClock) : DeviceClock());
    SetDeviceClock(&clock);
    struct ClockBack {
        ~ClockBack() { SetDeviceClock(nullptr); }
    } clockBack;
    // Frames step a fixed time headless, and in a window while recording or replaying a recording.
    const bool fixedStep = o.headless || recording || (script && script->seed);
    int code = 0;
    Engine engine(*backend);
    if (!PrepareRun(engine, o, &error)) {
        backend->ShowStop(error);  // a window's player may see no terminal
        return Fail(error);
    }
    steps.Mark("store");
    const std::unique_ptr<OnlineService> online = MakeOnlineService(o, scripted);
    OnlineService::Install(online.get());
    struct Uninstall {
        ~Uninstall() { OnlineService::Install(nullptr); }
    } uninstall;
    InputRecorder recorder;
    if (recording) {
        if (!recorder.Open(o.record, Random::CurrentSeed(), gameClock->Start(), &error)) return Fail(error);
        recorder.Attach(engine);
    }
    steps.Mark("online service");
    engine.LoadSceneNamed(FirstScene(o));
    steps.Mark("first scene");
    // What the first screen shows was checked while the window opened and the scene loaded.
    if (!TakeDataCheck(DataPart::FirstScreen, &error)) {
        backend->ShowStop(error);
        return Fail(error);
    }
    steps.Mark("waiting for the data check");
    if (!engine.LastSceneError().empty() && engine.world().ObjectCount() == 0)
        return Fail("cannot load the first scene: " + engine.LastSceneError());
    ScriptRunner runner(script ? script->commands : std::vector<ScriptCommand>{}, &clock, backend.get());
    // --bot: the headless player at the controls, slowed down in a window so that one can follow it.
    std::optional<Bot> bot;
    bool botOnBoard = false;
    // On errands it is the kill test's player, not one to follow: no pause between its moves.
    if (o.bot)
        bot.emplace(engine, BotConfig{.seed = Random::CurrentSeed(),
                                      .thinkSeconds = o.headless || o.botErrands ? 0 : 0.4,
                                      .errandChance = !o.botErrands         ? 0
                                                      : o.botErrand.empty() ? kErrandChance
                                                                            : kOneErrandChance,
                                      .errand = Errands::Named(o.botErrand)});
    const double started = backend->RealSeconds();
    FramePacer pacer(*backend);
    FrameTimes frameTimes;
    double nextCloudSave = o.cloudSaveEvery;
    for (long frame = 0;; ++frame) {
        if (o.frames && frame >= *o.frames) break;
        if (script && !o.frames && runner.Finished() && engine.world().Total() > runner.LastTime() + 1) break;
        if (!runner.BeforeFrame(engine, &error)) {
            code = Fail(error);
            break;
        }
        if (runner.Ended()) break;
        if (bot) {
            bot->BeforeFrame();
            if (bot->OnBoard() && !std::exchange(botOnBoard, true)) {
                Log::Message("bot: on the board");
                frameTimes.Mark("bot on the board");
            }
            if (o.botMoves && bot->Stats().moves >= o.botMoves) {
                Log::Message("bot: " + bot->Summary() + "; the board is yours");
                frameTimes.Mark("the board is yours");
                bot.reset();
            }
        }
        float dt = o.fixedDt;
        if ((!o.headless || o.realTime) && fixedStep) {
            backend->Sleep(started + (frame + 1) * static_cast<double>(dt) - backend->RealSeconds());
        } else if (!o.headless) {
            dt = pacer.NextFrame(engine);
        }
        if (o.cloudSaveEvery > 0 && engine.world().Total() >= nextCloudSave) {
            nextCloudSave += o.cloudSaveEvery;
            if (QV_GoogleServices* gs = QV_Player::GoogleServices_script.get()) gs->SaveData();
        }
        const double frameStart = backend->RealSeconds();
        const bool going = engine.Frame(dt, !o.headless);
        frameTimes.Add(backend->RealSeconds() - frameStart);
        if (recording) recorder.AfterFrame(engine, *backend, clock.Offset());
        if (!recorder.Error().empty()) {
            code = Fail(recorder.Error());
            break;
        }
        if (!going) break;
        if (frame == 0 && !o.headless) {
            steps.Mark("first frame");
            Log::Message(steps.Summary());
        }
        // The other scenes' check ran while the first frame was made: a damaged one stops the game
        // before it can load.
        if (frame == 0 && !TakeDataCheck(DataPart::OtherScenes, &error)) {
            backend->ShowStop(error);
            code = Fail(error);
            break;
        }
    }
    if (recording) recorder.Finish(engine.world().Total());
    // Closed by the player or a quit signal: the cloud copy goes up as on the way out of a game.
    if (engine.QuitRequested()) UploadAsTheGameCloses(engine);
    if (!recorder.Error().empty() && code == 0) code = Fail(recorder.Error());
    if (WindowPlace p; RemembersPlace(o, scripted) && backend->Place(p.x, p.y, p.width, p.height))
        if (!SaveWindowPlace(SaveDir(o), p, &error)) Log::Warning(error);
    if (!o.frameTimes.empty() && !frameTimes.Write(o.frameTimes, &error) && code == 0)
        code = Fail("frame times: " + error);
    if (!o.screenshot.empty() && code == 0 && !engine.Screenshot(o.screenshot, &error))
        code = Fail("screenshot: " + error);
    // A run whose progress never reached the disk is no success.
    if (!engine.prefs().Flush() && code == 0)
        code = Fail("progress could not be saved: " + engine.prefs().WriteError());
    return code;
}

}  // namespace fourteen
