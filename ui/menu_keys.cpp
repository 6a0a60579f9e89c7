// Keys a desktop player expects: Escape goes back (it presses the close control of the open panel,
// or pauses the board, or leaves the screen), Enter presses the open panel's main button, the wheel
// and the Left and Right keys page a level list, and F12 writes what is on screen to "screen.json"
// in the save folder.
#include <algorithm>

#include "board/qv_game_manager.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen_dump.h"
#include "services/advert_service.h"
#include "services/online_service.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_action.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
// The open panel on top whose window has finished opening (its content is shown): the last in
// drawing order (the booster shop is moved over the level's start panel).
Obj TopPanel(const QV_MenuInGame& m) {
    Obj top;
    for (Obj p : m.Panels) {
        Obj body = ContentPanel(p);
        if (body && body->ActiveInHierarchy() && (!top || p->SiblingIndex() > top->SiblingIndex())) top = p;
    }
    return top;
}

// Buttons whose press spends coins: Enter never presses them unless the focus is drawn on them.
bool Spends(Obj b) {
    static constexpr std::string_view kSpending[] = {"BuyHeart", "BuyItem", "ContinueMove", "UseBuySkin"};
    auto* action = b ? b->GetComponent<UiAction>() : nullptr;
    return action &&
           std::find(std::begin(kSpending), std::end(kSpending), action->call) != std::end(kSpending);
}

bool Usable(Obj b) {
    auto* button = b ? b->GetComponent<Button>() : nullptr;
    return button && button->interactable && b->ActiveInHierarchy();
}

// Presses a button as a tap does: only when it is shown and enabled.
bool Press(Obj b) {
    if (!Usable(b)) return false;
    b->GetComponent<Button>()->Click();
    return true;
}

// A panel's back control: its "No" button (a confirmation's own close button is its "Yes"), or its
// close button, or for the continue offer the button that declines it.
Obj BackButton(const QV_MenuInGame& m, Obj panel) {
    Obj body = ContentPanel(panel);
    const std::string& name = panel->name;
    for (const std::string& candidate :
         {name + "No", std::string(N::ClosePrefix) + name, std::string(name == "Chance" ? "GameOver" : "")})
        if (Obj b = candidate.empty() ? Obj{} : FindUnder(body, candidate); Usable(b)) return b;
    (void)m;
    return {};
}

// The main button: the first shown, enabled button of the panel's body, when it spends nothing.
Obj MainButton(Obj panel) {
    std::vector<Obj> level{ContentPanel(panel)};
    while (!level.empty()) {
        std::vector<Obj> next;
        for (Obj o : level)
            for (Obj c : o ? o->Children() : std::vector<Obj>{}) {
                if (Usable(c)) return Spends(c) ? Obj{} : c;
                next.push_back(c);
            }
        level = std::move(next);
    }
    return {};
}
}  // namespace

void QV_MenuInGame::Update() {
    const Rect canvas = gameObject().Rect().rect;
    if (canvas.Width() != rast.x || canvas.Height() != rast.y) Fitting();  // the window changed size
    const Input& in = GetInput();
    if (Adverts().Showing()) return;  // the video's card takes the keys (Escape skips it)
    if (in.GetKeyDown("Escape")) BackKey();
    if (in.GetKeyDown("Return") || in.GetKeyDown("Keypad Enter")) EnterKey();
    PageKeys();
    if (in.GetKeyDown("F12") && Engine::HasCurrent()) {
        Engine& e = Engine::Current();
        std::filesystem::path file = e.prefs().File().parent_path() / "screen.json";
        std::string error;
        if (WriteScreenDump(e, file, &error))
            Log::Message("screen written to " + file.string());
        else
            Log::Warning("cannot write the screen: " + error);
    }
}

void QV_MenuInGame::BackKey() {
    // The service's own screen over the game answers Escape itself, whichever reads it first.
    if (const OnlineService* service = OnlineService::Active(); service && service->ScreenShown()) return;
    if (Obj panel = TopPanel(*this)) {
        Press(BackButton(*this, panel));
        return;
    }
    const std::string screen = ShownScreen();
    if (screen == N::Game) {
        QV_GameManager* gm = GameManager_script.get();
        if (gm && gm->Game_status == GameStatus::Play) Press(FindBttn("Open=Pause"));
    } else if (screen == N::PlayLvl || screen == N::RecordLvl) {
        Press(FindBttn(std::string(N::ClosePrefix) + screen));
    } else if (screen == N::MainMenu) {
        Press(FindBttn("Open=Load"));
    }
}

// The wheel and the Left and Right keys press a shown list's arrows.
void QV_MenuInGame::PageKeys() {
    const Input& in = GetInput();
    const bool back = in.GetKeyDown("Left") || in.GetKeyDown("Wheel Up") || in.GetKeyDown("Wheel Left");
    const bool on = in.GetKeyDown("Right") || in.GetKeyDown("Wheel Down") || in.GetKeyDown("Wheel Right");
    if (back == on) return;
    const std::string list = PagedList();
    if (!list.empty()) Press(FindBttn(list + std::string(back ? N::PreviousArrow : N::NextArrow)));
}

void QV_MenuInGame::EnterKey() {
    if (Obj panel = TopPanel(*this)) {
        Press(MainButton(panel));
        return;
    }
    const std::string screen = ShownScreen();
    if (screen == N::Load)
        Press(FindBttn("Close=Load"));
    else if (screen == N::MainMenu)
        Press(FindBttn("Open=RecordGame"));
}

}  // namespace fourteen
