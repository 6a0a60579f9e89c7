// The tutorial manager's creation, its board, and the item buttons of the lessons (no item
// counts: every item is free here).
#include "board/qv_game_manager.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/qv_tutorial_tile.h"
#include "ui/ui_action.h"

namespace fourteen {

namespace {
// An item acts only in its own lesson, in the last lesson of them all and in the free game at the
// end: pressed on any other screen it would leave the board waiting for an aim no screen asks for.
bool ItemLesson(const char* lesson) {
    const QV_TutorialMenu* m = QV_Tutorial::TutorialMenu_script.get();
    return !m || m->AtEnd() || m->Shown(lesson) || m->Shown("Continue5");
}

// The lesson's buttons wait for the board at rest, as the game's do while a move settles: pressed
// while pieces still merge or fall they would cut the settling short (its pass never ends, and the
// next move hangs). The numbers' pause waits for a board in play or paused; an item may also begin
// a lesson on a board with no merge left.
bool AtRest(bool lostToo) {
    const GameStatus s = QV_Tutorial::Game_status;
    return s == GameStatus::Play || s == GameStatus::Pausa || (lostToo && s == GameStatus::Gameover);
}

// The buttons of the tutorial scene that are bound by action name.
void DefineActions(const Component& owner) {
    auto manager = [](void (QV_Tutorial::*op)()) {
        return [op] {
            if (QV_Tutorial* t = QV_Tutorial::tutorial_script.get()) (t->*op)();
        };
    };
    UiAction::Define(owner, "TutorialNewBox", manager(&QV_Tutorial::NewBox));
    auto item = [manager](void (QV_Tutorial::*op)(), const char* lesson) {
        return [lesson, run = manager(op)] {
            if (ItemLesson(lesson) && AtRest(true)) run();
        };
    };
    UiAction::Define(owner, "TutorialUndo", item(&QV_Tutorial::Cancellation, "Continue"));
    UiAction::Define(owner, "TutorialDelete", item(&QV_Tutorial::DelNum, "Continue2"));
    UiAction::Define(owner, "TutorialSwap", item(&QV_Tutorial::SwipeNum, "Continue3"));
    UiAction::Define(owner, "TutorialLevelUp", item(&QV_Tutorial::UPNum, "Continue4"));
    UiAction::Define(owner, "TutorialNumbers", [] {
        if (QV_TutorialMenu* m = QV_Tutorial::TutorialMenu_script.get(); m && AtRest(false)) m->WhatLvl();
    });
}
}  // namespace

void QV_Tutorial::Awake() {
    // The scene's board starts idle, whatever an earlier run of the scene left.
    Game_status = GameStatus::Menu;
    // A leftover et1 would make StatusProv return early at ProverkaDrop.
    et1 = et2 = false;
    tutorial_script = Ref<QV_Tutorial>(this);
    Contollers = QV_GameManager::LoadSkins();
    // The menu's Awake sets the same reference, so the two can wake in either order.
    if (Obj canvas = World::Current().Find("Canvas"))
        TutorialMenu_script = Ref<QV_TutorialMenu>(canvas->GetComponent<QV_TutorialMenu>());
    DefineActions(*this);
}

void QV_Tutorial::NewBox() {
    if (QV_TutorialGrid* g = TutorialGrid_script.get()) g->Newbox();
}

void QV_Tutorial::Lvlop(QV_TutorialObj::StatusTut status) {
    // Newbox parents the cells to the grid's object, so the loop below finds them when the manager
    // sits on that same object.
    if (gameObject().name != "TutorialController") return;
    for (Obj c : gameObject().Children())
        if (auto* cell = c ? c->GetComponent<QV_TutorialTile>() : nullptr)
            cell->LVLnm(QV_TutorialObj::Face(status));
}

void QV_Tutorial::SoundPlay() {
    // The click comes from the menu's object; the source on the manager's own object plays the
    // tune that Tut fades in.
    if (QV_TutorialMenu* menu = TutorialMenu_script.get())
        if (auto* src = menu->gameObject().GetComponent<AudioSource>()) src->Play();
}

void QV_Tutorial::Cancellation() {
    SoundPlay();
    // Nothing is undone here: StatusProv sees Cancel and runs the grid's undo frame by frame.
    Game_status = GameStatus::Cancel;
}

void QV_Tutorial::DelNum() {
    SoundPlay();
    // The press just arms the item. The status tells the board what the next choice means, and the
    // dark layer switches the buttons off until ItFalse ends the choosing.
    Game_status = GameStatus::DelNum;
    if (QV_TutorialGrid* g = TutorialGrid_script.get()) g->ItemActiv();
    if (QV_TutorialMenu* menu = TutorialMenu_script.get()) menu->Black(true);
}

void QV_Tutorial::SwipeNum() {
    SoundPlay();
    Game_status = GameStatus::Swap;
    if (QV_TutorialGrid* g = TutorialGrid_script.get()) g->ItemActiv();
    if (QV_TutorialMenu* menu = TutorialMenu_script.get()) menu->Black(true);
}

void QV_Tutorial::ItFalse() {
    if (QV_TutorialGrid* g = TutorialGrid_script.get()) {
        // Clears the mark on each cell as well as the board's own flag. Game_status is left to the
        // caller.
        for (const auto& t : g->Tiles)
            if (t) t->it = false;
        g->SetItemChosen(false);
    }
    if (QV_TutorialMenu* menu = TutorialMenu_script.get()) menu->Black(false);
}

bool QV_Tutorial::UPNumTUT() {
    const QV_TutorialGrid* g = TutorialGrid_script.get();
    if (!g) return false;
    // One level-1 piece is enough. A board of 2s and 3s gives false, which makes UPNum do nothing
    // and sends Open("Use3") past the level-up lesson.
    for (const auto& t : g->Tiles)
        if (t && t->MyObj && t->MyObj->Lvl() == 1) return true;
    return false;
}

void QV_Tutorial::UPNum() {
    QV_TutorialGrid* g = TutorialGrid_script.get();
    if (!g || !UPNumTUT()) return;
    // Must come before the Close below: the level-up lesson holds the status at Gameover, and
    // Close returns at once in that state. It also keeps the board still while the pieces rise.
    Game_status = GameStatus::Pausa;
    Move = 0;
    g->StartRoutine(g->UpNum());
    SoundPlay();
    if (QV_TutorialMenu* menu = TutorialMenu_script.get();
        menu && (menu->Shown("Continue4") || menu->Shown("Continue5")))
        menu->Close("Continue");
}

}  // namespace fourteen
