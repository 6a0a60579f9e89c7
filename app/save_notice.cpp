/*
 * Watches the preferences store's write error and puts up a banner the player can tap away.
 * LateUpdate drives it: the first error seen builds the banner through Show, and an empty error
 * takes it down through Hide. The banner hangs from a canvas of its own, so destroying that canvas
 * leaves the notice alive and still watching.
 */
#include "app/save_notice.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace fourteen {
namespace {

constexpr int kAboveEverything = 1000;

// Taps on the banner put it away.
class Dismiss : public Component {
  public:
    Obj banner;
    bool OnPointerClick(const PointerEvent&) override {
        // The handle is resolved at the click, since the canvas may have been destroyed by then.
        if (GameObject* b = banner.get()) Destroy(b->self());
        return true;
    }
    bool OnPointerDown(const PointerEvent&) override { return true; }
};

}  // namespace

SaveProblemNotice* SaveProblemNotice::Install(World& world) {
    Obj root = world.CreateObject("SaveProblemNotice");
    world.DontDestroyOnLoad(root);
    return root->AddComponent<SaveProblemNotice>();
}

std::string SaveProblemNotice::Message(const std::string& why) {
    if (Language() == "ru")
        return "Прогресс не сохраняется: " + why + ". Игра продолжает пытаться. Нажмите, чтобы скрыть.";
    return "Progress cannot be saved: " + why + ". The game keeps trying. Tap to hide.";
}

void SaveProblemNotice::LateUpdate() {
    const std::string& why = PlayerPrefs().WriteError();
    if (why.empty()) {
        if (Shown()) Hide();
        return;
    }
    // Nothing sets told_ back, so a failure after a tap or a recovery brings no second banner, and
    // a changed reason does not alter the text on show.
    if (!told_) Show(why);
}

void SaveProblemNotice::Show(const std::string& why) {
    told_ = true;
    Log::Warning("told the player that progress cannot be saved");
    World& world = World::Current();
    // Canvases are roots; this one is kept across scene loads like the notice itself.
    Obj canvasObj = world.CreateObject("SaveProblemCanvas", {}, true);
    world.DontDestroyOnLoad(canvasObj);
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->sortingOrder = kAboveEverything;
    Obj strip = world.CreateObject("SaveProblemBanner", canvasObj, true);
    RectTransform& r = strip->Rect();
    // Both anchors sit on the top edge and span the full width, so the offsets alone give the
    // height: from 260 below the edge up to it.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.offsetMin = {0, -260};
    r.offsetMax = {0, 0};
    strip->AddComponent<Image>()->color = {0.55f, 0.08f, 0.08f, 0.94f};
    strip->AddComponent<Dismiss>()->banner = canvasObj;
    Obj label = world.CreateObject("SaveProblemText", strip, true);
    RectTransform& t = label->Rect();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.offsetMin = {40, 20};
    t.offsetMax = {-40, -20};
    auto* text = label->AddComponent<Text>();
    text->text = Message(why);
    text->autoSize = true;
    text->minSize = 20;
    text->maxSize = 44;
    banner_ = canvasObj;
}

void SaveProblemNotice::Hide() {
    if (GameObject* b = banner_.get()) Destroy(b->self());
    // Cleared here so that Shown turns false without depending on when Destroy takes effect.
    banner_ = {};
}

}  // namespace fourteen
