// The stage drivers: each applies one cell operation to every cell, in processing order. They are
// every board's; the special cells' pass is the game's grid's alone.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "engine/log.h"

namespace fourteen {

void CellBoard::ProverkaDrop() {
    locksBefore_.resize(Tiles.size());
    int pieces = 0;
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        locksBefore_[i] = Tiles[i] && Tiles[i]->Mylock;
        pieces += Tiles[i] && Tiles[i]->MyObj;
    }
    // A pull may refill a whole line of cells; cells are visited by index as pulls recurse.
    for (std::size_t i = 0; i < Tiles.size(); ++i)
        if (QV_Tile* t = Tiles[i].get(); t && !t->MyObj && !t->portMy) t->Ada();
    passGrew = false;
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        if (Tiles[i] && Tiles[i]->Mylock != locksBefore_[i]) passGrew = true;
        pieces -= Tiles[i] && Tiles[i]->MyObj;
    }
    if (pieces < 0) passGrew = true;  // new pieces came in
    passChanged = passGrew;
    History += 1;
    for (const auto& t : Tiles)
        if (t) t->portMy = false;
}

void CellBoard::Drop() {
    for (const auto& ref : Tiles) {
        QV_Tile* t = ref.get();
        if (!t) continue;
        if (t->MyObj) {
            if (!(t->MyObj->gameObject().WorldPosition() == t->gameObject().WorldPosition()))
                passChanged = true;
            Owner().StartRoutine(t->MoveDownNum(t->MyObj->object()));
        } else {
            bool never = t->MyType == Type_Tile::Null || t->MyType == Type_Tile::Sborchik ||
                         t->MyType == Type_Tile::Lock || t->Mylock;
            t->Etaps[3] = never;
            t->Etaps[2] = true;
        }
    }
}

void CellBoard::EndFilling() {
    int unfilled = 0;
    for (const auto& t : Tiles)
        if (t && !t->Etaps[3]) {
            t->Etaps[3] = true;
            ++unfilled;
        }
    if (!fillWarned_)
        Log::Warning(std::to_string(unfilled) +
                     " cells of this board can never be filled (the layout "
                     "feeds them from nothing or in a circle); they stay empty");
    fillWarned_ = true;
}

bool CellBoard::VV(int etap) const {
    for (const auto& t : Tiles)
        if (t && !t->Etaps[static_cast<std::size_t>(etap)]) return false;
    return true;
}

void CellBoard::NewMove() {
    for (const auto& t : Tiles)
        if (t) t->Etaps.fill(false);
}

void QV_Grid::noStandart() {
    // A lock that opens re-sorts Tiles, so the pass walks the order it started with.
    const std::vector<Ref<QV_Tile>> cells = Tiles;
    for (const auto& t : cells)
        if (t && t->MyType != Type_Tile::Standart) t->NoSt(t->MyType);
    History += 1;
    // An opened lock starts another filling: its glides must be waited for like any pass's, so the
    // flags of the finished filling go.
    if (GameManager_script && GameManager_script->lockOpen) NewMove();
}

void CellBoard::SavePrevNUm() {
    for (const auto& t : Tiles)
        if (t) t->RememberNUM();
}

void CellBoard::ProveraMerge() {
    for (const auto& t : Tiles) {
        if (!t) continue;
        if (t->MyObj) {
            t->WhatMerge();
        } else {
            // An empty cell cannot merge, whatever an earlier check found when it held a piece.
            t->MyMerge = false;
            t->Etaps[0] = true;
        }
    }
}

bool CellBoard::MoveZero() const {
    for (const auto& t : Tiles)
        if (t && t->MyMerge) return false;
    return true;
}

void CellBoard::NoAnim() {
    for (const auto& t : Tiles)
        if (t && t->MyObj) Owner().StartRoutine(t->NoAnimation());
}

QV_Tile* CellBoard::At(int column, int row) const {
    for (const auto& t : Tiles)
        if (t && t->Mybox.column == column && t->Mybox.row == row) return t.get();
    return nullptr;
}

void CellBoard::ClearHistory() {
    History = 1;
    for (const auto& t : Tiles)
        if (t) t->MyHistory.clear();
}

void QV_Grid::NewHistory() {
    if (GameManager_script) GameManager_script->PrevScreSave();
    ClearHistory();
}

}  // namespace fourteen
