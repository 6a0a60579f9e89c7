// The lesson commands: Open and Close with their tables, the lost board, the level display, the
// combo display and the outcomes of the level-up lesson's test.
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "ui/qv_text_game.h"

namespace fourteen {

namespace {
GameStatus& Status() { return QV_Tutorial::Game_status; }
}  // namespace

void QV_TutorialMenu::Open(const std::string& i) {
    ActivBttn(false);
    if (i == "Tutorial") {
        Click();
        StartRoutine(Men("Load", "Tutor", 0.2f));
        ttr = "Tutor";
    } else if (i == "Continue") {
        Click();
        StartRoutine(Men("Items", "Continue", 0.2f));
    } else if (i == "Use") {
        Status() = GameStatus::Gameover;
        StartRoutine(Men("Continue", "Continue2", 0.2f));
    } else if (i == "Use2") {
        Status() = GameStatus::Gameover;
        StartRoutine(Men("Continue2", "Continue3", 0.2f));
    } else if (i == "Use3") {
        Status() = GameStatus::Gameover;
        if (QV_Tutorial::UPNumTUT())
            Use3();
        else
            NOUse3();
    } else if (i == "Start") {
        Click();
        StartRoutine(Men("End", "Start", 0.2f));
    } else if (i == "Game") {
        Click();
        StartRoutine(Men("Start", "Game", 0.2f));
    } else if (i == "GameOver") {
        OpenGameOver();
    }
}

// The board of a lesson has no merge left.
void QV_TutorialMenu::OpenGameOver() {
    if (End) return BttnTrue();
    if (end && gameOver) {
        Click();
        StartRoutine(Men(ttr, "End", 0.2f));
    } else if (!gameOver && !(Bottom && Bottom->ActiveSelf())) {
        // Before the item lessons: they begin here, with the text for a lost board.
        Click();
        if (Bttns) StartRoutine(Shrink(Bttns, false));
        SetShown("N", false);
        StartRoutine(Men(ttr, "Items", 0.2f));
        SetShown("TutText13", true);
        SetShown("TutText9", false);
        return;
    } else if (!gameOver) {
        // During an item lesson: its item can still help.
        const char* item = Shown("Continue")    ? "UseCancel"
                           : Shown("Continue2") ? "UseDel"
                           : Shown("Continue3") ? "UseSwap"
                                                : nullptr;
        if (item)
            if (Obj b = FindBttn(item)) b->GetComponent<Button>()->interactable = true;
        return;
    } else {
        Click();
        StartRoutine(Men(ttr, "Continue5", 0.2f));
        SetShown("N", false);
    }
    BttnTrue();
}

void QV_TutorialMenu::Close(const std::string& i) {
    ActivBttn(false);
    if (Status() == GameStatus::Gameover) return;
    if (i == "7") {
        Click();
        if (!gameOver) {
            Status() = GameStatus::Gameover;
            StartRoutine(Men("Tutor7", "Items", 0.2f));
            SetShown("TutText13", false);
            if (ActiveCombo) ComboActive();
            SetShown("N", false);
            SetShown(Bottom, true);
        } else {
            StartRoutine(Men("Tutor7", "End", 0.2f));
        }
        return;
    }
    if (i == "Continue") {
        const char* from = Shown("Continue3") ? "Continue3" : Shown("Continue4") ? "Continue4" : nullptr;
        if (end) {
            if (from) StartRoutine(Men(from, "End", 0.2f));
        } else if (gameOver) {
            StartRoutine(Men("Continue5", ttr, 0.2f));
        } else {
            if (from) StartRoutine(Men(from, ttr, 0.2f));
            gameOver = true;
        }
        return;
    }
    if (i == "3") Click();
    CloseLesson(i);
}

// A lesson number: on to the next lesson text.
void QV_TutorialMenu::CloseLesson(const std::string& i) {
    ttr = "Tutor" + std::to_string(QV_TextGame::Num(i) + 1);
    StartRoutine(Men("Tutor" + i, ttr, i == "4" ? 1.5f : 0.2f));
}

void QV_TutorialMenu::WhatLvl() {
    Click();
    QV_Tutorial* t = QV_Tutorial::tutorial_script.get();
    if (t) t->Lvlop(QV_TutorialObj::StatusTut::LvNum);
    if (Shown("Tutor4")) Close("4");
    if (Shown("Tutor5")) Close("5");
    StartRoutine(Playing());
}

Routine QV_TutorialMenu::Playing() {
    Status() = GameStatus::Pausa;
    co_await Seconds(1.5);
    // A move that began meanwhile (the combo lesson starts this during a merge) settles undisturbed.
    if (Status() == GameStatus::Pausa) Status() = GameStatus::Play;
    if (QV_Tutorial* t = QV_Tutorial::tutorial_script.get()) t->Lvlop(QV_TutorialObj::StatusTut::Smile);
}

void QV_TutorialMenu::ComboActive() {
    if (!Combo) return;
    if (ActiveCombo) {
        StartRoutine(Shrink(Combo, false));
        ActiveCombo = false;
    } else if (Shown("Tutor6") || Shown("Tutor7") || Shown("End")) {
        Combo->SetActive(true);
        StartRoutine(Grow(Combo));
        ActiveCombo = true;
    }
}

void QV_TutorialMenu::GameOver() {
    if (ActiveCombo) ComboActive();
    Status() = GameStatus::Gameover;
    Open("GameOver");
}

void QV_TutorialMenu::Use3() { StartRoutine(Men("Continue3", "Continue4", 0.2f)); }

// No level-1 piece is left for the level-up lesson: the lessons go on to the final game.
void QV_TutorialMenu::NOUse3() {
    if (Shown("Continue3")) StartRoutine(Men("Continue3", "End", 0.2f));
}

}  // namespace fourteen
