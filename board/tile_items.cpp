// A cell's part in the items and boosters: rocking while armed, the delete and swap choices, and
// the boosters' effects on one cell.
#include <cmath>

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/random.h"
#include "engine/world.h"

namespace fourteen {
namespace {
constexpr float kRockSpeed = 25;  // degrees per second
constexpr float kShadowFull = 0.9f;

// The angle about the view axis in whole degrees, 0 to 359.
int WholeDegrees(float z) {
    float d = std::fmod(z, 360.f);
    if (d < 0) d += 360.f;
    return static_cast<int>(std::floor(d)) % 360;
}
}  // namespace

bool QV_Tile::ShadowSettled() const {
    const CellBoard* board = Board();
    const float a = board ? board->OverlayAlpha() : 0;
    return a == 0.f || a == kShadowFull;
}

Routine QV_Tile::ITTrue() {
    it = true;
    Obj piece = MyObj ? MyObj->object() : Obj{};
    if (!piece) co_return;
    Sort(piece, "1");
    if (CellBoard* board = Board(); Rules().armedFace && board && board->Status() == GameStatus::DelNum)
        MyObj->SetPlayerStatus(QV_Obj::Status::Heartsore);
    bool upward = true;
    while (it) {
        GameObject* p = piece.get();
        if (!p) co_return;
        const int z = WholeDegrees(p->localEulerAngles.z);
        if (z >= 10 && z <= 350) {
            p->localEulerAngles.z = upward ? 9.f : 352.f;
            upward = !upward;
        } else {
            p->localEulerAngles.z += (upward ? 1.f : -1.f) * kRockSpeed * Time::Delta();
        }
        co_await NextFrame();
    }
    if (SwipeBox) {
        // The first choice waits marked; the second shrinks away and the swap follows.
        if (MyObj) StartRoutine(SwipeBox == this ? MarkMyObj(MyObj->object()) : HideMyObj(MyObj->object()));
    } else if (GameObject* p = piece.get()) {
        p->localEulerAngles = {0, 0, 0};
        Sort(piece, "Default");
    }
}

// A tap while an item is armed; only one choice is carried out at a time.
void QV_Tile::ItemTap(GameStatus status) {
    CellBoard* board = Board();
    if (!ShadowSettled() || !MyObj || !board || board->ItemChosen()) return;
    if (status == GameStatus::DelNum) return DelNUm();
    if (!SwipeBox) {
        board->PlayTap();
        SwipeBox = Ref<QV_Tile>(this);
        it = false;
    } else if (SwipeBox != this) {
        Swaping();
    }
}

void QV_Tile::DelNUm() {
    CellBoard* board = Board();
    board->PlayTap();
    board->Deleting();
    board->SetItemChosen(true);
    board->NewHistory();
    MyHistory.emplace_back(board->History, HistoryTile::Histor::Del, MyObj->Lvl());
    board->History += 1;
    delnum = MyObj->Lvl();
    // Last: at a long frame time the shrink ends at once and the delete clears MyObj in this call.
    StartRoutine(HideMyObj(MyObj->object()));
}

void QV_Tile::Swaping() {
    Board()->PlayTap();
    Board()->SetItemChosen(true);
    it = false;
}

// The end of HideMyObj: a shrunk piece completes the delete or the swap it was chosen for.
void QV_Tile::ItemStep() {
    CellBoard* board = Board();
    if (!board || (Rules().itemWaitsForOverlay && board->OverlayAlpha() != kShadowFull)) return;
    if (board->Status() == GameStatus::DelNum) {
        board->ItemsOff();
        if (MyObj) Destroy(MyObj->object());
        MyObj = {};
        board->SetStatus(GameStatus::ProverkaDrop);
        if (Rules().itemCountsMove) board->CountMove();
    } else if (board->Status() == GameStatus::Swap && SwipeBox && SwipeBox != this) {
        FinishSwap(*SwipeBox);
        SwipeBox = {};
        board->ItemsOff();
        board->SetStatus(GameStatus::Save);
        board->Swapped();
    }
}

void QV_Tile::FinishSwap(QV_Tile& first) {
    CellBoard* board = Board();
    board->NewHistory();
    MyHistory.emplace_back(board->History, HistoryTile::Histor::Swipe,
                           std::vector<Ref<QV_Tile>>{Ref<QV_Tile>(&first)});
    board->History += 1;
    std::swap(MyObj, first.MyObj);
    // The marked piece leaves its cell as the other one did: both grow in at their new places.
    if (MyObj) MyObj->gameObject().localScale = {0, 0, 0};
    if (Rules().itemCountsMove) board->CountMove();
    for (QV_Tile* cell : {this, &first}) {
        QV_Obj* p = cell->MyObj.get();
        if (!p) continue;
        GameObject& o = p->gameObject();
        o.SetParent(cell->object());
        o.SetSiblingIndex(0);
        o.localPosition = {0, 0, 0};
        o.localEulerAngles = {0, 0, 0};
        Sort(o.self(), "Default");
        cell->StartRoutine(cell->SerMyObj(o.self()));
    }
}

Routine QV_Tile::STTR() {
    co_await Seconds(0.5);
    if (CellBoard* board = Board()) board->SetStatus(GameStatus::ProverkaDrop);
}

QV_Tile* QV_Tile::SosedNNN(Box position, int num) {
    QV_Tile* t = SosedNNN(position);
    return t && t->MyObj->Lvl() == num ? t : nullptr;
}

QV_Tile* QV_Tile::SosedNNN(Box position) {
    const CellBoard* board = Board();
    QV_Tile* t = board ? board->At(position.column, position.row) : nullptr;
    return t && t->MyObj ? t : nullptr;
}

std::array<QV_Tile::Box, 4> QV_Tile::Around() const {
    const int c = Mybox.column, r = Mybox.row;
    return {Box(c, r + 1), Box(c - 1, r), Box(c, r - 1), Box(c + 1, r)};  // Up, Left, Down, Right
}

void QV_Tile::grr() {
    if (!MyObj) return;  // a chosen cell without a piece is left alone
    MyObj->SetLvl(3);
    for (const Box& b : Around())
        if (QV_Tile* n = SosedNNN(b)) n->MyObj->SetLvl(3);
}

void QV_Tile::JHY() {
    if (!MyObj) return;
    int level = MyObj->Lvl();
    Objs.clear();
    for (const Box& b : Around())
        if (QV_Tile* n = SosedNNN(b, level)) {
            Objs.push_back(n->MyObj);
            n->MyObj = {};
            n->Etaps[2] = false;
        }
    Sort(MyObj->object(), "1");
    for (const auto& o : Objs)
        if (o) {
            level += 1;
            StartRoutine(Move(o->object()));
        }
    // The board settles from here, as after a merge: while the pieces fly it takes no tap and its
    // buttons are off, so no panel opens for the refill to run under.
    if (CellBoard* board = Board()) board->SetStatus(GameStatus::generalmerge);
    StartRoutine(STTR());
    MyObj->SetLvl(level);  // no cap: a booster may pass 14
}

void QV_Tile::JUUU() {
    if (MyObj) MyObj->SetLvl(Random::Range(2, 9));
}

}  // namespace fourteen
