// The tutorial's status machine and the lesson reactions at the end of every settled move.
#include "board/settle_stages.h"
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/qv_tutorial_tile.h"

namespace fourteen {

// Drives the board through the stages of a move, once per frame, and turns the end of each settled
// move into a lesson step. Cells, item buttons and menu steer it by writing the shared
// Game_status, which StatusProv reads in LateUpdate. A move ends in Lessons, or in Chance when no
// merge is left.
GameStatus QV_Tutorial::Game_status = GameStatus::Menu;
bool QV_Tutorial::et1 = false;
bool QV_Tutorial::et2 = false;
Ref<QV_TutorialGrid> QV_Tutorial::TutorialGrid_script;
Ref<QV_Tutorial> QV_Tutorial::tutorial_script;
Ref<QV_TutorialMenu> QV_Tutorial::TutorialMenu_script;

void QV_Tutorial::ResetStatics() {
    Game_status = GameStatus::Menu;
    et1 = et2 = false;
    TutorialGrid_script = {};
    tutorial_script = {};
    TutorialMenu_script = {};
    // Cells and buttons keep their own copies of these references, so they are cleared along with
    // the manager's.
    QV_TutorialGrid::Tile::TutorialGrid_script = {};
    QV_TutorialGrid::Tile::tutorial_script = {};
    QV_TutorialTile::ResetStatics();
    QV_TutorialMenu::BttnGame::TutorialMenu_script = {};
}

void QV_Tutorial::LateUpdate() { StatusProv(); }

// The game's chain without the special cells' pass, the snapshot and the record; the undo comes
// before the end of a move.
void QV_Tutorial::StatusProv() {
    QV_TutorialGrid* g = TutorialGrid_script.get();
    if (!g) return;
    // Separate ifs, not a chain of else: one frame can run from Drop through Save to the merge
    // check, so the order of the blocks matters.
    if (Game_status == GameStatus::ProverkaDrop) {
        // Leaves the whole pass, not just this stage, until et1 is cleared.
        if (et1) return;
        SettleStages::Pass(*g, Game_status, et1, et2);
    }
    if (Game_status == GameStatus::Drop) SettleStages::Dropping(*g, Game_status, et1, et2, GameStatus::Save);
    if (Game_status == GameStatus::Save) {
        g->SavePrevNUm();
        if (g->VV(1)) Game_status = GameStatus::proverkamerge;
        et2 = false;
    }
    if (Game_status == GameStatus::proverkamerge) SettleStages::MergeCheck(*g, Game_status);
    if (Game_status == GameStatus::provermove) {
        // Chance writes Gameover before it waits, which keeps this check from starting it again on
        // later frames.
        if (g->MoveZero())
            StartRoutine(Chance());
        else
            Game_status = GameStatus::NewN;
        et1 = false;
    }
    if (Game_status == GameStatus::Cancel) g->Cancel();
    if (Game_status == GameStatus::NewN) {
        g->NewMove();
        g->NoAnim();
        // Set before Lessons, which may replace it with Pausa or Gameover.
        Game_status = GameStatus::Play;
        Lessons();
    }
}

// What the end of a settled move means for the lesson shown.
void QV_Tutorial::Lessons() {
    QV_TutorialMenu* menu = TutorialMenu_script.get();
    if (!menu) return;
    // The first check of a fresh board also ends here, with start still false, so "Tutor1" closes
    // on the next settled move.
    if (!activ && start && menu->Shown("Tutor1")) {
        menu->Close("1");
        Game_status = GameStatus::Pausa;
        activ = true;
    }
    // Close only starts the change, so the next lesson is not yet shown and one move advances one
    // lesson. Pausa holds the board until Men sets Play.
    if (menu->Shown("Tutor2")) {
        menu->Close("2");
        Game_status = GameStatus::Pausa;
    }
    if (menu->Shown("Tutor3")) {
        menu->Close("3");
        Game_status = GameStatus::Pausa;
    }
    if (menu->Shown("Tutor4") || menu->Shown("Tutor5")) {
        Game_status = GameStatus::Pausa;  // the board waits for the button "N"
        if (menu->Shown("Tutor5")) menu->ActivBttn(true);
    }
    start = true;
    if (menu->Shown("Continue2"))
        menu->Open("Use2");
    else if (menu->Shown("Continue5"))
        menu->Close("Continue");
    else
        menu->BttnTrue();
    if (menu->Shown("Tutor7") && menu->end) menu->Close("7");
    if (menu->Shown("End") && menu->Scoretext) menu->Scoretext->text = std::to_string(Score);
    // Comes last so that it overrides the steps above: 98 points plus 4 makes 102, and the final
    // game ends.
    if (Score >= 100) {
        Game_status = GameStatus::Pausa;
        if (menu->ActiveCombo) menu->ComboActive();
        menu->Open("Start");
    }
}

// No merge is left on the board.
Routine QV_Tutorial::Chance() {
    QV_TutorialMenu* menu = TutorialMenu_script.get();
    if (menu && menu->Shown("End") && menu->Scoretext) menu->Scoretext->text = std::to_string(Score);
    if (menu && menu->ActiveCombo) menu->ComboActive();
    Game_status = GameStatus::Gameover;
    co_await Seconds(1);
    // Fetched again, as the menu may have gone during the wait.
    if ((menu = TutorialMenu_script.get())) menu->Open(Score >= 100 ? "Start" : "GameOver");
}

Routine QV_Tutorial::Play(float zaderzhka) {
    co_await Seconds(zaderzhka);
    Game_status = GameStatus::proverkamerge;
}

}  // namespace fourteen
