// The merge search, the merge with its score and combo, the absorption, and the hint.
#include <algorithm>

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "core/player_limits.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/render2d.h"
#include "engine/world.h"
#include "online/qv_google_services.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

// Finds which neighbours a cell can merge with, carries the merge out and keeps its score, combo
// and history. WhatMerge fills the merge boxes and ProfitNum, which the preview and BBBBB then
// read, so it must have run on the current pieces. BBBBB empties the neighbours at once,
// MergeScore settles points and level, and FGF draws the taken pieces in before it hands the board
// on to the drop check. The static fields are shared by all cells and describe the one press, swap
// and combo in progress.
bool QV_Tile::Anim = false;
bool QV_Tile::merge = false;
// Merges made in a row with the piece in ComboTile; a merge with another piece starts again at 1.
int QV_Tile::combo = 0;
Ref<QV_Obj> QV_Tile::ComboTile;
Ref<QV_Tile> QV_Tile::SwipeBox;
Ref<QV_Tile> QV_Tile::dragbox;
Ref<QV_Tile> QV_Tile::MouseDown;

std::string QV_Tile::BadgeText(int count) {
    std::string text = "x";
    text += std::to_string(count);
    return text;
}

// The shared fields outlive the cells, so a press or combo from one board would carry over to the
// next without this.
void QV_Tile::ResetStatics() {
    Anim = merge = false;
    combo = 0;
    ComboTile = {};
    SwipeBox = dragbox = MouseDown = {};
}

CellBoard* QV_Tile::Board() const { return Grid_script.get(); }

const QV_Tile::CellRules& QV_Tile::Rules() const {
    static const CellRules game;
    return game;
}

// Besides returning the neighbour it counts it in ProfitNum, so each side may be asked only once
// per search. A missing cell, an empty one or another level gives an empty reference and no count.
Ref<QV_Tile> QV_Tile::Sosednext(int column, int row) {
    CellBoard* b = Board();
    QV_Tile* t = b ? b->At(column, row) : nullptr;
    if (!t || !t->MyObj || !MyObj || t->MyObj->Lvl() != MyObj->Lvl()) return {};
    ++ProfitNum;
    return Ref<QV_Tile>(t);
}

// Turns the neighbour count into the level after the merge: a 5 with three equal neighbours gives
// 8.
int QV_Tile::Profit() const {
    int l = MyObj ? MyObj->Lvl() : 0;
    return ProfitNum >= 1 && ProfitNum <= 4 ? l + ProfitNum : l;
}

void QV_Tile::WhatMerge() {
    ProfitNum = 0;
    mergeBox_Up = mergeBox_Down = mergeBox_Left = mergeBox_Right = {};
    RezervBox_Up = RezervBox_Down = RezervBox_Left = RezervBox_Right = {};
    int l = MyObj ? MyObj->Lvl() : 0;
    int c = Mybox.column, r = Mybox.row;
    // A 14 is the top level and finds no partners.
    if (l <= 13) {
        mergeBox_Up = Sosednext(c, r + 1);
        mergeBox_Left = Sosednext(c - 1, r);
        mergeBox_Down = Sosednext(c, r - 1);
        mergeBox_Right = Sosednext(c + 1, r);
    }
    MyMerge = mergeBox_Up || mergeBox_Left || mergeBox_Down || mergeBox_Right;
    Etaps[0] = true;
    // Up to here ProfitNum was a count; from now on it is the resulting level, which may pass 14.
    ProfitNum = Profit();
    // Too many partners: all are set aside so that Io can draw a new choice from them each time
    // the preview starts.
    if (ProfitNum >= 15) {
        RezervBox_Up = mergeBox_Up;
        RezervBox_Down = mergeBox_Down;
        RezervBox_Left = mergeBox_Left;
        RezervBox_Right = mergeBox_Right;
    }
}

// Keeps just enough partners to reach 14, chosen at random. A 12 with four equal neighbours keeps
// 14 - 12 = 2 of them. A drawn side leaves the list, so it cannot be picked twice.
void QV_Tile::Io() {
    mergeBox_Up = mergeBox_Down = mergeBox_Left = mergeBox_Right = {};
    std::vector<std::string> names;
    if (RezervBox_Up) names.emplace_back("Up");
    if (RezervBox_Down) names.emplace_back("Down");
    if (RezervBox_Left) names.emplace_back("Left");
    if (RezervBox_Right) names.emplace_back("Right");
    int keep = 14 - (MyObj ? MyObj->Lvl() : 14);
    for (int k = 0; k < keep && !names.empty(); ++k) {
        int i = Random::Range(0, static_cast<int>(names.size()) - 1);
        GH(names[static_cast<std::size_t>(i)]);
        names.erase(names.begin() + i);
    }
}

void QV_Tile::GH(const std::string& i) {
    if (i == "Up")
        mergeBox_Up = RezervBox_Up;
    else if (i == "Down")
        mergeBox_Down = RezervBox_Down;
    else if (i == "Left")
        mergeBox_Left = RezervBox_Left;
    else if (i == "Right")
        mergeBox_Right = RezervBox_Right;
}

void QV_Tile::BBBBB() {
    CellBoard* board = Board();
    QV_Obj* p = MyObj.get();
    if (!board || !p) return;
    int newLevel = std::min(ProfitNum, 14);
    comboCancel = false;
    board->NewHistory();
    Objs.clear();
    std::vector<Ref<QV_Tile>> targets;
    // Ends the preview's routines before the merge starts its own on the same pieces.
    StopAllRoutines();
    for (Ref<QV_Tile>* box : {&mergeBox_Up, &mergeBox_Left, &mergeBox_Down, &mergeBox_Right}) {
        QV_Tile* n = box->get();
        if (!n) continue;
        targets.push_back(*box);
        Objs.push_back(n->MyObj);
        // The neighbour gives up its piece now, so its cell counts as empty for the next pull.
        // Objs still holds the piece for the animation.
        n->MyObj = {};
        n->Etaps[2] = false;
    }
    StartRoutine(TScale(p->object(), Rules().mergeShrink));
    MyHistory.emplace_back(board->History, HistoryTile::Histor::Merge, targets);
    // The merge, each absorbed piece and the new level take successive history numbers.
    board->History += 1;
    MergeScore(*p, newLevel);
    StartRoutine(FGF());
    board->CountMove();
}

void QV_Tile::MergeScore(QV_Obj& piece, int newLevel) {
    QV_GameManager* gm = GameManager_script.get();
    QV_Obj* p = &piece;
    if (!gm) return;
    if (gm->Game_Mode == GameMode::Infinity) gm->LevelUp();
    if (ProfitNum == 14 && gm->Game_Mode == GameMode::Infinity) {
        QV_Player::Player.Max_14 = AddCapped(QV_Player::Player.Max_14, 1);
        PlayerPrefs().SetInt(PrefKeys::Max_14, QV_Player::Player.Max_14);
        if (QV_Player::GoogleServices_script) QV_Player::GoogleServices_script->Max14();
    }
    QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
    // The combo grows only while the player keeps merging with the very same piece.
    if (ComboTile == p) {
        combo += 1;
        if (menu && !menu->comboActiv && combo >= 2) menu->Combo();
        CombTile(combo);
        if (menu) menu->SetComboText(BadgeText(combo) + " Combo");
        if (combo >= QV_Player::Player.MaxCombo && gm->Game_Mode == GameMode::Infinity) {
            QV_Player::Player.MaxCombo = combo;
            if (QV_Player::GoogleServices_script) QV_Player::GoogleServices_script->MaxCombo();
        }
    } else {
        if (menu && menu->comboActiv) menu->Combo();
        combo = 1;
        CombTile(1);
        ComboTile = Ref<QV_Obj>(p);
    }
    // Needs the combo updated above: a second merge in a row that makes a 6 adds 12. The cast
    // widens the product before it is multiplied.
    gm->Score = AddCapped(gm->Score, static_cast<long long>(newLevel) * combo);
    if (Task_script) Task_script->NumPro(*this);
    p->SetLvl(newLevel);
    if (gm->Game_Mode == GameMode::Arcade && Adven_script) Adven_script->MergeTarget(*this);
}

// Shows the combo on this cell's piece and hides it on the others. The badge is the piece's second
// child, and a scale of 0 means hidden, so it grows in only once while its text changes with every
// merge.
void QV_Tile::CombTile(int i) {
    if (CellBoard* b = Board())
        for (const auto& t : b->Tiles) {
            if (!t || t.get() == this) continue;
            Obj piece = t->FirstChild();
            Obj badge = piece ? piece->Child(1) : Obj{};
            if (badge && badge->localScale.x != 0 && t->gameObject().name != gameObject().name)
                t->StartRoutine(t->HideComb(badge));
        }
    Obj piece = FirstChild();
    Obj badge = piece ? piece->Child(1) : Obj{};
    if (!badge) return;
    if (badge->localScale.x == 0) StartRoutine(SerizComb(badge));
    if (Obj text = badge->Child(0))
        if (auto* mesh = text->GetComponent<TextMesh>()) mesh->text = BadgeText(i);
}

Routine QV_Tile::FGF() {
    for (const auto& o : Objs)
        if (o) StartRoutine(Move(o->object()));
    // Move covers one unit in 0.2 seconds at speed 5, so neighbours one unit away arrive and write
    // their records before the new level is recorded below.
    co_await Seconds(0.26);
    Anim = false;
    CellBoard* board = Board();
    if (!board) co_return;
    // Stores the level before the merge, since the piece itself already carries the new one.
    MyHistory.emplace_back(board->History, HistoryTile::Histor::NewLvl, prevnum, Type_Tile::Standart);
    board->History += 1;
    board->SetStatus(GameStatus::ProverkaDrop);
}

Routine QV_Tile::Move(Obj child) {
    for (;;) {
        GameObject* c = child.get();
        if (!c) co_return;
        float step = 5 * Time::Delta();
        Vec3 target = gameObject().WorldPosition();
        c->SetWorldPosition(MoveTowards(c->WorldPosition(), target, step));
        c->localScale = MoveTowards(c->localScale, Vec3{0, 0, 0}, step);
        if (c->WorldPosition() == target) {
            int level = 0;
            // Read before Destroy, so the record can tell an undo which level to bring back.
            if (auto* piece = c->GetComponent<QV_Obj>()) level = piece->Lvl();
            Destroy(child);
            CellBoard* board = Board();
            MyHistory.emplace_back(board ? board->History : 0, HistoryTile::Histor::Del, level);
            if (board) board->History += 1;
            co_return;
        }
        co_await NextFrame();
    }
}

// Reads the boxes left by WhatMerge; after a pull pass they have to be searched again first.
void QV_Tile::MyMarge() {
    if (!MyObj) return;
    bool any = mergeBox_Up || mergeBox_Down || mergeBox_Left || mergeBox_Right;
    MyObj->SetPlayerStatus(any ? QV_Obj::Status::Glad : QV_Obj::Status::Sad);
}

Ref<QV_Tile> QV_Tile::MergeBox(Direction_Tile side) const {
    // The cast is needed because SideBox returns a changeable reference; the caller gets a copy
    // and cannot alter the field.
    return const_cast<QV_Tile*>(this)->SideBox(side);
}

}  // namespace fourteen
