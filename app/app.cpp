#include "app/app.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/demo.h"
#include "app/script.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/sdl/sdl_backend.h"
#include "services/advert_service.h"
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

bool PrepareRun(Engine& engine, const Options& o, std::string* error) {
    if (!o.dataDir.empty()) Resources::SetDataDir(o.dataDir);
    std::filesystem::path save = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    if (!engine.prefs().Open(save)) {
        *error = "cannot use the save folder " + save.string();
        return false;
    }
    Log::SetFile(save / "fourteen.log");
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

int RunApp(const Options& o) {
    std::optional<ParsedScript> script;
    std::string error;
    if (!o.script.empty() && !(script = LoadScript(o.script, &error))) return Fail(error);
    if (o.headless && !o.frames && !script) return Fail("--headless needs --frames N or --script FILE");
    auto backend = MakeBackend(o, &error);
    if (!backend) {
        if (o.headless) return Fail(error);
        return Fail(error + ": no window can open here. Run without a window instead, e.g.\n"
                            "  fourteen --headless --frames 600 --screenshot shot.png");
    }
    ShiftedClock clock(DeviceClock());
    SetDeviceClock(&clock);
    int code = 0;
    {
        Engine engine(*backend);
        if (!PrepareRun(engine, o, &error)) return Fail(error);
        engine.LoadSceneNamed(o.demo ? "demo" : "0");
        if (!engine.LastSceneError().empty() && engine.world().ObjectCount() == 0)
            return Fail("cannot load the first scene: " + engine.LastSceneError());
        ScriptRunner runner(script ? script->commands : std::vector<ScriptCommand>{}, &clock);
        // --bot: the headless player at the controls, slowed down in a window so that one can follow it.
        std::optional<Bot> bot;
        if (o.bot) bot.emplace(engine, BotConfig{.seed = Random::CurrentSeed(), .thinkSeconds = o.headless ? 0 : 0.4});
        double last = backend->RealSeconds();
        for (long frame = 0;; ++frame) {
            if (o.frames && frame >= *o.frames) break;
            if (script && !o.frames && runner.Finished() && engine.world().Total() > runner.LastTime() + 1) break;
            if (!runner.BeforeFrame(engine, &error)) {
                code = Fail(error);
                break;
            }
            if (bot) bot->BeforeFrame();
            float dt = o.fixedDt;
            if (!o.headless) {
                double now = backend->RealSeconds();
                dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
                last = now;
            }
            if (!engine.Frame(dt, !o.headless)) break;
        }
        if (!o.screenshot.empty() && code == 0 && !engine.Screenshot(o.screenshot, &error))
            code = Fail("screenshot: " + error);
    }
    SetDeviceClock(nullptr);
    return code;
}

}  // namespace fourteen
