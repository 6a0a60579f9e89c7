// The tutorial's canvas: gathering and binding its objects, the logo and the title, the screen
// change at the heart of every lesson command, the buttons, and the small fades.
#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render2d.h"
#include "engine/world.h"
#include "online/qv_google_services.h"
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/tutorial_names.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace T = TutorialNames;

Ref<QV_TutorialMenu> QV_TutorialMenu::BttnGame::TutorialMenu_script;

namespace {
// Speeds are multiplied by the frame time in Grow and Shrink, so the animations take equally long
// at any frame rate.
constexpr float kPop = 4;      // grow and shrink speed, per second
constexpr float kFade = 3;     // darkening speed, alpha per second
// At kFade a full darkening takes 0.9 / 3 = 0.3 seconds.
constexpr float kDark = 0.9f;  // the darkening layer's alpha when on
// Added once per frame, not per second: the rise from 0 to kMusicTop takes about 20 frames,
// however long those are.
constexpr float kMusicStep = 0.0005f;
constexpr float kMusicTop = 0.01f;
const Vec3 kOver{1.1f, 1.1f, 1.1f};

bool IsOneOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// The part of a button's name after the first "=".
std::string AfterEquals(const std::string& name) {
    // "Open=Tutorial" gives "Tutorial"; a name without "=" gives an empty string, which matches no
    // branch of Open.
    const std::size_t at = name.find('=');
    return at == std::string::npos ? std::string() : name.substr(at + 1);
}
}  // namespace

void QV_TutorialMenu::BttnGame::Open() {
    if (QV_TutorialMenu* m = TutorialMenu_script.get()) m->Open(Name);
}
void QV_TutorialMenu::BttnGame::Close() {
    if (QV_TutorialMenu* m = TutorialMenu_script.get()) m->Close(Name);
}

void QV_TutorialMenu::Load(const SceneFields&) {}

void QV_TutorialMenu::Awake() {
    // Both references are set before the buttons are bound, since a click reaches the menu through
    // the static one.
    BttnGame::TutorialMenu_script = Ref<QV_TutorialMenu>(this);
    QV_Tutorial::TutorialMenu_script = Ref<QV_TutorialMenu>(this);
    CanvasChild.clear();
    buttons.clear();
    // The order matters: Collect fills the two lists, Bind walks the buttons, and each FindObj
    // below searches CanvasChild, so a lookup made earlier would find nothing.
    for (Obj c : gameObject().Children()) Collect(c);
    for (Obj b : buttons) Bind(b);
    if (QV_TextGame* texts = QV_Player::TextGame_script.get())
        for (Obj o : CanvasChild)
            if (auto* t = o->GetComponent<Text>()) texts->AllTextGame.emplace_back(t);
    Combo = FindObj(T::Combo);
    Bttns = FindObj(T::ItemButtons);
    Bottom = FindObj(T::Bottom);
    if (Obj o = FindObj(T::ComboText)) ComboText = Ref<Text>(o->GetComponent<Text>());
    if (Obj o = FindObj(T::ScoreText)) Scoretext = Ref<Text>(o->GetComponent<Text>());
    // Looked up in the whole world and not through FindObj, so the layer need not be part of the
    // canvas.
    black = World::Current().Find(T::Shadow);
    ActivBttn(false);
    if (QV_TextGame* texts = QV_Player::TextGame_script.get()) texts->TextUpdate("All");
}

void QV_TutorialMenu::Collect(Obj o) {
    if (!o) return;
    // A parent is stored before its children, depth first. FindObj therefore returns the first
    // match in that order, and ActivBttnTrue relies on it to pick the last hint spot.
    CanvasChild.push_back(o);
    if (o->GetComponent<Button>()) buttons.push_back(o);
    for (Obj c : o->Children()) Collect(c);
}

// Lesson buttons are wired by their names; the others are bound in the scene.
void QV_TutorialMenu::Bind(Obj button) {
    const std::string& name = button->name;
    auto* b = button->GetComponent<Button>();
    // A button named "Open=Use2" calls Open("Use2") and "Close=3" calls Close("3"). A name holding
    // both words counts as open, and one with neither is left alone.
    const bool open = name.find("Open") != std::string::npos;
    if (!open && name.find("Close") == std::string::npos) return;
    if (open && (name.find("Lvl_Info") != std::string::npos || name.find("Win") != std::string::npos ||
                 name.find("Chance") != std::string::npos || name.find("Heart") != std::string::npos)) {
        b->interactable = false;
        return;
    }
    auto* bttn = button->AddComponent<BttnGame>();
    bttn->Name = AfterEquals(name);
    // The listener holds a Ref and not the bare pointer, so a click that finds the component gone
    // does nothing.
    Ref<BttnGame> ref(bttn);
    b->AddListener([ref, open] {
        if (BttnGame* g = ref.get()) open ? g->Open() : g->Close();
    });
}

Obj QV_TutorialMenu::FindObj(std::string_view i) const {
    for (Obj o : CanvasChild)
        if (o && o->name == i) return o;
    return {};
}

Obj QV_TutorialMenu::FindBttn(std::string_view i) const {
    for (Obj o : buttons)
        if (o && o->name == i) return o;
    return {};
}

bool QV_TutorialMenu::Shown(const std::string& i) const {
    // Reads the object's own flag, not its parents'. A name that is not on the canvas counts as
    // not shown.
    Obj o = FindObj(i);
    return o && o->ActiveSelf();
}

void QV_TutorialMenu::SetShown(Obj o, bool shown) {
    // Null is accepted so that callers can pass the result of a lookup unchecked.
    if (o) o->SetActive(shown);
}
void QV_TutorialMenu::SetShown(std::string_view i, bool shown) { SetShown(FindObj(i), shown); }

void QV_TutorialMenu::Click() {
    if (auto* src = gameObject().GetComponent<AudioSource>()) src->Play();
}

// ---- the logo and the title ------------------------------------------------------------------

void QV_TutorialMenu::FixedUpdate() {
    // Polled until the logo's image goes inactive; Starting then sets Logo, so the title starts
    // only once. A missing logo or image counts as played.
    if (Logo) return;
    Obj logo = FindObj(T::Logo);
    Obj image = logo ? logo->FindChild(T::LogoImage) : Obj{};
    // The logo has played; one asked for from the game's settings plays the lesson without it.
    if (image && QV_Player::ReplayLesson) image->SetActive(false);
    if (!image || !image->ActiveSelf()) Starting();
}

void QV_TutorialMenu::Starting() {
    Logo = true;
    N = true;
    Obj load = FindObj(T::Title);
    SetShown(load, true);
    // The title's buttons come only when they can be pressed: never for a returning player.
    for (Obj b : TitleButtons()) b->SetActive(false);
    if (load) GrowChildren(load->FindChild(T::Grown));
    StartRoutine(Tut());
}

std::vector<Obj> QV_TutorialMenu::TitleButtons() const {
    std::vector<Obj> found;
    // The result follows the order of kTitleButtons. Parts that are missing are left out, so
    // callers can loop over it without null checks.
    Obj title = FindObj(T::Title);
    Obj parts = title ? title->FindChild(T::Grown) : Obj{};
    for (std::string_view b : T::kTitleButtons)
        if (Obj o = parts ? parts->FindChild(b) : Obj{}) found.push_back(o);
    return found;
}

// The title waits for the sign-in attempt; a returning player goes on to the game.
Routine QV_TutorialMenu::Tut() {
    // Only `entered` ends this wait; there is no time limit, and a missing service object keeps it
    // waiting too.
    for (;;) {
        const QV_GoogleServices* online = QV_Player::GoogleServices_script.get();
        if (online && online->entered) break;
        co_await NextFrame();
    }
    // Tested before the saved preference: a player who has finished the tutorial would otherwise
    // be sent on to the game and not get the replay. The flag is cleared so that it counts for one
    // replay.
    if (QV_Player::ReplayLesson) {  // asked for from the game's settings: straight to the lesson
        QV_Player::ReplayLesson = false;
        // The board the title's button builds: without it the lessons run on an empty board, lost
        // at once, and the delete lesson waits for ever for a piece to aim at.
        if (QV_Tutorial* t = QV_Tutorial::tutorial_script.get()) t->NewBox();
        Open("Tutorial");
        co_return;
    }
    if (PlayerPrefs().GetInt(PrefKeys::Tutorial) == 1) {
        StartRoutine(LoadGame());
        co_return;
    }
    N = false;
    co_await Seconds(1);
    SetShown(T::LoadText, false);
    // The buttons appear now but still ignore presses: ActivBttn(false) in Awake turned them off,
    // and ActivBttnTrue turns them on half a second later.
    for (Obj b : TitleButtons()) {
        b->SetActive(true);
        StartRoutine(Grow(b));
    }
    StartRoutine(ActivBttnTrue());
    QV_Tutorial* t = QV_Tutorial::tutorial_script.get();
    AudioSource* music = t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
    if (!music) co_return;
    // The loop below is suspended between frames, so the source is held by a Ref and tested again
    // on each pass.
    Ref<AudioSource> tune(music);
    tune->SetVolume(0);
    tune->Play();
    while (tune && tune->volume < kMusicTop) {
        // Capped at kMusicTop, which also ends the loop.
        tune->SetVolume(tune->volume + kMusicStep >= kMusicTop ? kMusicTop : tune->volume + kMusicStep);
        co_await NextFrame();
    }
}

// The game follows a second later; a tap or a key does not wait for it.
Routine QV_TutorialMenu::LoadGame() {
    for (float waited = 0; waited < 1; waited += Time::Delta()) {
        // Input is read only after a frame has passed, and the first press cuts the rest of the
        // second short.
        co_await NextFrame();
        const Input& in = GetInput();
        if (in.DevicePressed() || in.AnyKeyDown()) break;
    }
    Engine::Current().LoadScene(1);
}

// ---- the screen change -----------------------------------------------------------------------

Routine QV_TutorialMenu::Men(std::string c, std::string o, float zaderzhka) {
    // Leaves screen c for screen o: wait zaderzhka seconds, shrink the old screen, wait half a
    // second, then show the new one in one of three ways. The names are taken by value because the
    // routine outlives the caller's strings. The hold lives as long as the routine, so every
    // co_return releases it.
    auto hold = Engine::Current().transitions().Take();  // no tap or key until the new screen stands
    ActivBttn(false);
    co_await Seconds(zaderzhka);
    Obj from = FindObj(c);
    // The title keeps its animated parts one level deeper than a lesson screen does.
    ShrinkChildren(c == "Load" && from ? from->FindChild(T::Grown) : from);
    // Tutor4 is not in this list although it shows Bttns, because Tutor5, which follows it, shows
    // them as well.
    if (IsOneOf(c, {"Tutor5", "Continue", "Continue2", "Continue3", "Continue4", "Continue5", "End"}) &&
        Bttns)
        StartRoutine(Shrink(Bttns, false));
    // Must come before the Gameover test below. "Start" is neither "Items" nor an item lesson, so
    // after a lost final game the routine would end there without showing it.
    if (o == "Start") QV_Tutorial::Game_status = GameStatus::Pausa;
    QV_TutorialGrid* grid = QV_Tutorial::TutorialGrid_script.get();
    if ((o == "Items" || o == "Start" || c == "End") && grid) grid->HideTile();
    if (o == "Game") {
        StartRoutine(LoadGame());
        co_return;
    }
    const bool itemLesson = IsOneOf(o, {"Continue", "Continue2", "Continue3", "Continue4", "Continue5"});
    char step = 'B';
    // 'A' is the final game and is taken in any status. 'C' is for "Items" and the item lessons
    // after a Gameover: Open("Use") sets that status and asks for "Continue2", which gives 'C'.
    // All else is 'B', such as "Tutor1" to "Tutor2" during play. In Gameover any other target ends
    // the routine.
    if (o == "End") {
        End = true;
        step = 'A';
    } else if (QV_Tutorial::Game_status == GameStatus::Gameover) {
        if (o != "Items" && !itemLesson) co_return;
        step = 'C';
    }
    // Gives the shrink time to be seen before the old screen is switched off.
    co_await Seconds(0.5);
    Obj to = FindObj(o);
    // Fetched again because the pointer taken before the wait may no longer be valid.
    grid = QV_Tutorial::TutorialGrid_script.get();
    if (step == 'A') {
        // Brings back the item slots that an item lesson has hidden.
        ActivBttns("All");
        ActivBttn(true);
        SetShown(to, true);
        SetShown(from, false);
        SetShown(Bttns, true);
        SetShown(T::Numbers, true);
        SetShown(Bottom, true);
        if (Bttns) StartRoutine(Grow(Bttns));
        QV_Tutorial::Game_status = GameStatus::Play;
    } else if (step == 'B') {
        SetShown(from, false);
        SetShown(to, true);
        GrowChildren(to);
        if (o == "Tutor1" && grid) {
            grid->SerTile();
            if (QV_Tutorial* t = QV_Tutorial::tutorial_script.get()) t->StartRoutine(t->Play(1));
        }
        if (o == "Tutor4" || o == "Tutor5") {
            SetShown(Bttns, true);
            SetShown(Bottom, false);
            SetShown(T::Numbers, true);
            // ActivBttn(false) at the start turned this button off too, and Tutor4 does not run
            // ActivBttnTrue, so the one button it needs is turned on by itself.
            if (o == "Tutor4")
                if (Obj n = FindBttn(T::Numbers)) n->GetComponent<Button>()->interactable = true;
            if (Bttns) StartRoutine(Grow(Bttns));
        } else if (o == "Tutor" || o == "Items") {
            StartRoutine(ActivBttnTrue());
        }
        // Tutor7 comes from a merge that also starts Playing, which pauses for 1.5 seconds. This
        // point is reached after 0.2 + 0.5 = 0.7 seconds, so setting Play here would cut that
        // pause short.
        if (o != "Tutor7") QV_Tutorial::Game_status = GameStatus::Play;
        if (o == "Start") StartRoutine(ActivBttnTrue());
    } else {
        // Each item lesson leaves just its own item usable. Unlike the other two ways, this one
        // does not touch Game_status.
        if (o == "Continue")
            ActivBttns("UseCancel");
        else if (o == "Continue2")
            ActivBttns("UseDel");
        else if (o == "Continue3")
            ActivBttns("UseSwap");
        else if (o == "Continue4")
            ActivBttns("UseUp");
        SetShown(from, false);
        SetShown(to, true);
        GrowChildren(to);
        if (o == "Continue" || o == "Continue5") {
            SetShown(Bttns, true);
            SetShown(Bottom, true);
            if (o == "Continue5") ActivBttns("All");
            if (Bttns) StartRoutine(Grow(Bttns));
        }
        if (o == "Continue") {
            // Follows the HideTile made on the way to "Items": the item lessons start on a board
            // set up again.
            if (grid) grid->SerTile();
            co_return;
        }
        if (o == "Items") StartRoutine(ActivBttnTrue());
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void QV_TutorialMenu::ActivBttn(bool Activ) {
    for (Obj b : buttons)
        if (auto* button = b ? b->GetComponent<Button>() : nullptr) button->interactable = Activ;
    if (Activ) return;
    // Turning the buttons off also takes the pointer hint away. It is hidden after 0.5 seconds,
    // before Men brings the next screen at 0.2 + 0.5 = 0.7 seconds at the earliest, so a hint
    // shown there is not hidden by this call.
    if (Obj hint = FindObj(T::PointerHint); hint && hint->ActiveSelf()) {
        StartRoutine(Shrink(hint, false));
        StartRoutine(HideLater(hint, 0.5f));
    }
}

void QV_TutorialMenu::ActivBttns(const std::string& ActivBttn) {
    if (!Bottom) return;
    // Each child of Bottom is a slot whose first child is the button. With "All" every slot
    // returns; with a name such as "UseDel" all slots are hidden first and then only that button's
    // parent is shown again.
    for (Obj slot : Bottom->Children()) {
        if (!slot) continue;
        Obj first = slot->Child(0);
        auto* button = first ? first->GetComponent<Button>() : nullptr;
        if (ActivBttn == "All") {
            slot->SetActive(true);
            if (button) button->interactable = true;
        } else {
            slot->SetActive(false);
        }
    }
    if (ActivBttn == "All") return;
    if (Obj b = FindBttn(ActivBttn)) {
        SetShown(b->Parent(), true);
        b->GetComponent<Button>()->interactable = true;
    }
}

Routine QV_TutorialMenu::ActivBttnTrue() {
    if (Obj hint = FindObj(T::PointerHint)) {
        // Beside the button of the screen now shown (the last spot in drawing order), so that it
        // points at what can be pressed.
        Obj spot;
        // No break here, so the last match wins. Spots on hidden screens fail the hierarchy test,
        // and without any match the hint keeps its present parent.
        for (Obj o : CanvasChild)
            if (o && o->name == T::HintSpot && o->ActiveInHierarchy()) spot = o;
        if (spot) hint->SetParent(spot);
        hint->SetActive(true);
        StartRoutine(Grow(hint));
    }
    co_await Seconds(0.5);
    ActivBttn(true);
}

void QV_TutorialMenu::BttnTrue() {
    for (Obj b : buttons) {
        Obj parent = b ? b->Parent() : Obj{};
        // Open turns every button off before OpenGameOver runs. This gives back only those under
        // "Item" or "End" and the one named "N", so the buttons of other lessons stay off.
        const bool lesson = parent && (parent->name == "Item" || parent->name == "End");
        if (auto* button = b->GetComponent<Button>(); button && (lesson || b->name == "N"))
            button->interactable = true;
    }
}

void QV_TutorialMenu::BttnFalse() { ActivBttn(false); }

// ---- small animations ------------------------------------------------------------------------

void QV_TutorialMenu::GrowChildren(Obj parent) {
    if (!parent) return;
    for (Obj c : parent->Children())
        if (c) StartRoutine(Grow(c));
}

void QV_TutorialMenu::ShrinkChildren(Obj parent) {
    if (!parent) return;
    for (Obj c : parent->Children())
        if (c) StartRoutine(Shrink(c, false));
}

Routine QV_TutorialMenu::Grow(Obj o) {
    if (o) o->localScale = {0, 0, 0};
    // The object is looked up anew each frame, as it may be destroyed while the routine waits.
    while (GameObject* g = o.get()) {
        g->localScale = MoveTowards(g->localScale, kOver, kPop * Time::Delta());
        // The scale runs past full size to 1.1 and then snaps to 1, which makes the pop. The exact
        // comparison needs MoveTowards to stop on its target.
        if (g->localScale == kOver) {
            g->localScale = {1, 1, 1};
            co_return;
        }
        co_await NextFrame();
    }
}

Routine QV_TutorialMenu::Shrink(Obj o, bool hideAfter) {
    // Starts at 1.1, so the object jumps up slightly before it shrinks. The scale stays at 0
    // afterwards: showing the object again takes a Grow as well as SetActive.
    if (o) o->localScale = kOver;
    while (GameObject* g = o.get()) {
        g->localScale = MoveTowards(g->localScale, Vec3{0, 0, 0}, kPop * Time::Delta());
        if (g->localScale == Vec3{0, 0, 0}) {
            if (hideAfter) g->SetActive(false);
            co_return;
        }
        co_await NextFrame();
    }
}

Routine QV_TutorialMenu::HideLater(Obj o, float seconds) {
    co_await Seconds(seconds);
    if (o) o->SetActive(false);
}

float QV_TutorialMenu::BlackAlpha() const {
    const GameObject* b = black.get();
    const auto* r = b ? b->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->color.a : 0;
}

void QV_TutorialMenu::Black(bool OnOff) {
    // The running fade is stopped first; two fades with opposite targets would pull the alpha back
    // and forth.
    StopRoutine(blackFade);
    blackFade = StartRoutine(Blacking(OnOff));
}

Routine QV_TutorialMenu::Blacking(bool OnOff) {
    // Only darkening touches the buttons; fading back does not turn them on again.
    if (OnOff) ActivBttn(false);
    const float target = OnOff ? kDark : 0;
    for (;;) {
        auto* r = black ? black->GetComponent<SpriteRenderer>() : nullptr;
        if (!r) co_return;
        // Moves on from the present alpha, so a fade reversed halfway does not jump.
        r->color.a = MoveTowards(r->color.a, target, kFade * Time::Delta());
        if (r->color.a == target) co_return;
        co_await NextFrame();
    }
}

}  // namespace fourteen
