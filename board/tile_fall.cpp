// The pull pass, the glide of a piece onto its cell, and setting a cell up from the snapshot.
#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/random.h"
#include "engine/render2d.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace fourteen {
namespace {
// Fills cells by pulling: a cell takes the resting piece of the neighbour on its entry side, and
// that neighbour then pulls in turn, so one call of Ada can shift a whole line up to the edge
// where new pieces are made. Ada finds the source, Mer decides by the kinds of both cells, and
// TakeFrom hands the piece over. MyObj changes owner at once while the object on screen follows
// over several frames in MoveDownNum, so holding a piece and holding it at rest are different
// states. The rest builds cells and pieces from given levels and scales cells in and out.
bool Pulls(Type_Tile t) { return t != Type_Tile::Teleport && t != Type_Tile::Null; }
// The compare is exact: a piece even a fraction away from its cell is still gliding and cannot be
// pulled on.
bool AtRest(const QV_Tile& cell, const QV_Obj& piece) {
    return piece.gameObject().WorldPosition() == cell.gameObject().WorldPosition();
}
}  // namespace

Obj QV_Tile::FirstChild() const { return gameObject().Child(0); }

// The pull pass and the merge search share these four fields. Ada overwrites the one on its entry
// side, so the merge boxes are only meaningful again after WhatMerge has run.
Ref<QV_Tile>& QV_Tile::SideBox(Direction_Tile side) {
    switch (side) {
        case Direction_Tile::Up:
            return mergeBox_Up;
        case Direction_Tile::Down:
            return mergeBox_Down;
        case Direction_Tile::Left:
            return mergeBox_Left;
        case Direction_Tile::Right:
            return mergeBox_Right;
    }
    return mergeBox_Up;
}

// True where no neighbour can feed the cell and a new piece has to be made. Mydir names the side
// pieces come from, not the way they travel: Up is fed from row + 1. Without a board the size
// counts as 8.
bool QV_Tile::OnEntryEdge() const {
    const CellBoard* board = Board();
    int size = board ? board->size : 8;
    switch (Mydir) {
        case Direction_Tile::Up:
            return Mybox.row >= size - 1;
        case Direction_Tile::Down:
            return Mybox.row < 2;
        case Direction_Tile::Left:
            return Mybox.column < 2;
        case Direction_Tile::Right:
            return Mybox.column >= size - 1;
    }
    return false;
}

QV_Tile::Box QV_Tile::SourceOf(int steps) const {
    switch (Mydir) {
        case Direction_Tile::Up:
            return {Mybox.column, Mybox.row + steps};
        case Direction_Tile::Down:
            return {Mybox.column, Mybox.row - steps};
        case Direction_Tile::Left:
            return {Mybox.column - steps, Mybox.row};
        case Direction_Tile::Right:
            return {Mybox.column + steps, Mybox.row};
    }
    return Mybox;
}

// Ordinary cells pull from the next cell; a teleport pulls from its Port, however far away that
// is. A teleport whose port has no resting piece takes over the port's lock state instead, so a
// lock also spreads through teleports.
void QV_Tile::Ada() {
    if (Pulls(MyType)) {
        if (OnEntryEdge()) return NewObj();
        Box s = SourceOf(1);
        Ref<QV_Tile>& box = SideBox(Mydir);
        // An empty result means the source is missing, empty or still gliding. Nothing happens
        // then, and the cell has to be asked again in a later pass.
        box = Ref<QV_Tile>(Sosedn(s.column, s.row));
        if (box) Mer();
        return;
    }
    if (MyType == Type_Tile::Teleport) {
        QV_Tile* port = Port.get();
        if (!port) return;
        if (port->MyObj && AtRest(*port, *port->MyObj)) {
            Mylock = false;
            TakeFrom(*port);
        } else {
            Mylock = port->Mylock;
        }
    }
}

QV_Tile* QV_Tile::Sosedn(int column, int row) const {
    const CellBoard* board = Board();
    QV_Tile* t = board ? board->At(column, row) : nullptr;
    if (!t) return nullptr;
    // A locked cell of any kind feeds its lock on, special filling cells included.
    if (t->Mylock) return t;
    if (t->MyType == Type_Tile::Null || t->MyType == Type_Tile::Sborchik || t->MyType == Type_Tile::Lock)
        return t;
    // Only a resting piece may be taken; one still on its way would be pulled on before it reached
    // this cell.
    if (t->MyObj && AtRest(*t, *t->MyObj)) return t;
    return nullptr;
}

// Decides what the source found by Ada means. A Lock blocks this cell, a hole or a Sborchik is
// jumped over, and any other source passes its lock state on and, if unlocked, its piece.
void QV_Tile::Mer() {
    QV_Tile* s = SideBox(Mydir).get();
    if (!s) return;
    if (s->MyType == Type_Tile::Lock) {
        Mylock = true;
        return;
    }
    if (s->MyType == Type_Tile::Null || s->MyType == Type_Tile::Sborchik) return Dddddd();
    Mylock = s->Mylock;
    if (s->Mylock || MyType == Type_Tile::Sborchik || MyType == Type_Tile::Lock) {
        bool collects = MyType == Type_Tile::Sborchik || MyType == Type_Tile::Lock;
        // A collecting cell accepts only a piece of level sbor, even from a locked source. With
        // sbor 5, a waiting 4 stays where it is and blocks the way.
        if (!collects || !s->MyObj || s->MyObj->Lvl() != sbor) return;
    }
    TakeFrom(*s);
}

// Takes the source's piece into this cell, lets the source pull in turn, and records the drop.
void QV_Tile::TakeFrom(QV_Tile& source) {
    if (!source.MyObj) return;
    MyObj = source.MyObj;
    // The source must be empty before its own Ada runs below, since that call may put a new piece
    // into the same field.
    source.MyObj = {};
    MyObj->gameObject().SetParent(object(), true);
    // The piece has to be the first child: MoveDownNum stops gliding a piece that FirstChild no
    // longer returns.
    MyObj->gameObject().SetSiblingIndex(0);
    source.Ada();
    MyHistory.emplace_back(HistoryNow(), HistoryTile::Histor::Drop,
                           std::vector<Ref<QV_Tile>>{Ref<QV_Tile>(&source)});
}

// Reaches over a hole or a Sborchik to the cell two steps away. An Up cell at column 3, row 4 with
// a hole in row 5 takes from row 6. When that cell exists and is not itself a hole, this cell
// stays a Teleport afterwards, so later passes go straight through Port; otherwise the old kind
// returns and a new piece is made.
void QV_Tile::Dddddd() {
    Box far = SourceOf(2);
    Type_Tile was = MyType;
    MyType = Type_Tile::Teleport;
    Port = {};
    if (const CellBoard* board = Board())
        for (const auto& t : board->Tiles)
            if (t && t->Mybox.column == far.column && t->Mybox.row == far.row &&
                t->MyType != Type_Tile::Null) {
                Port = t;
                break;
            }
    if (Port) return Ada();
    MyType = was;
    NewObj();
}

Vec3 QV_Tile::Tarfpos() const {
    Vec3 p = gameObject().WorldPosition();
    switch (Mydir) {
        case Direction_Tile::Up:
            return p + Vec3{0, 1, 0};
        case Direction_Tile::Down:
            return p + Vec3{0, -1, 0};
        case Direction_Tile::Left:
            return p + Vec3{-1, 0, 0};
        case Direction_Tile::Right:
            return p + Vec3{1, 0, 0};
    }
    return p;
}

// Makes the piece one unit outside the cell on its entry side, so that it has a way to glide in.
void QV_Tile::NewObj() {
    if (!NumPrefab) return;
    Obj o = Instantiate(*NumPrefab, Tarfpos(), gameObject().localEulerAngles, object());
    if (!o) return;
    if (Rules().newPieceFromZero) o->localScale = {0, 0, 0};
    o->SetSiblingIndex(0);
    MyObj = Ref<QV_Obj>(o->GetComponent<QV_Obj>());
    int level = Random::Range(1, 2);
    // After a delete on this cell the next piece made here must differ from the deleted one: a
    // deleted 1 gives a 2. Deleted levels above 2 change nothing, and delnum counts for one piece
    // only.
    if (delnum != 0)
        while (level == delnum) level = Random::Range(1, 2);
    delnum = 0;
    if (MyObj) MyObj->SetLvl(level);
    MyHistory.emplace_back(HistoryNow(), HistoryTile::Histor::Spawn,
                           std::vector<Ref<QV_Tile>>{Ref<QV_Tile>(this)});
    if (MyObj) MyObj->SetPlayerStatus(QV_Obj::Status::Happy);
    StartRoutine(SerMyObj(o));
}

Routine QV_Tile::MoveDownNum(Obj child) {
    // Runs on the board's object: the cell may vanish with its board while this waits.
    Ref<QV_Tile> self(this);
    float speed = 5;
    auto here = [&] { return gameObject().WorldPosition(); };
    if (!child) co_return;
    bool moving = !(child->WorldPosition() == here());
    if (moving)
        if (auto* p = child->GetComponent<QV_Obj>()) p->SetPlayerStatus(QV_Obj::Status::Happy);
    // Read before the first wait and kept, so the shrink before the glide and the growth after it
    // go together even if the cell's kind changes meanwhile.
    bool teleport = MyType == Type_Tile::Teleport && moving;
    co_await NextFrame();  // the glide itself starts in the frame after the pass
    if (!self || !child) co_return;
    if (teleport) {
        // A teleported piece shrinks to nothing, crosses at speed 30 instead of 5, and grows again
        // on arrival. Both references are tested after each wait, before the cell or the piece is
        // touched.
        while (child && self && !(child->localScale == Vec3{0, 0, 0})) {
            child->localScale = MoveTowards(child->localScale, Vec3{0, 0, 0}, 2 * 5 * Time::Delta());
            co_await NextFrame();
        }
        if (!self || !child) co_return;
        speed = 30;
    }
    for (;;) {
        if (!self || !child) co_return;
        // The glide also ends when the piece is no longer the first child, as after another cell
        // has taken it.
        if (child->WorldPosition() == here() || !(FirstChild() == child)) break;
        child->SetWorldPosition(MoveTowards(child->WorldPosition(), here(), speed * Time::Delta()));
        Sort(child, "Default");
        if (child->WorldPosition() == here()) break;  // arrived in this frame
        co_await NextFrame();
    }
    if (teleport) {
        const Vec3 rest{0.9f, 0.9f, 1};
        while (self && child && !(child->localScale == rest)) {
            child->localScale = MoveTowards(child->localScale, rest, 2 * 5 * Time::Delta());
            if (child->localScale == rest) break;
            co_await NextFrame();
        }
        if (!self) co_return;
    }
    // Set only once the piece has arrived or the glide was given up; a merge clears Etaps[2] on
    // the cells it empties.
    Etaps[2] = true;
    Etaps[3] = true;
    StartRoutine(NoAnimation());
}

Routine QV_Tile::NoAnimation() {
    Ref<QV_Tile> self(this);
    co_await Seconds(0.1);
    if (self && MyObj) MyObj->SetPlayerStatus(QV_Obj::Status::Smile);
}

// Finds a level number inside a name. Counting down from 26 makes the longer number win: a name
// with 14 in it gives 14, not 4 or 1. A name without digits gives 0.
int QV_Tile::Num(const std::string& j) {
    for (int i = 26; i >= 0; --i)
        if (j.find(std::to_string(i)) != std::string::npos) return i;
    return 0;
}

QV_Obj* QV_Tile::MakePiece(int level) {
    if (!NumPrefab) return nullptr;
    Obj o = Instantiate(*NumPrefab, gameObject().WorldPosition(), gameObject().localEulerAngles, object());
    if (!o) return nullptr;
    o->SetSiblingIndex(0);
    auto* p = o->GetComponent<QV_Obj>();
    MyObj = Ref<QV_Obj>(p);
    if (p) p->SetLvl(level);
    return p;
}

void QV_Tile::LoadSaveNum(int lvl, Direction_Tile direction, const Type_Tiles& tile) {
    Mydir = direction;
    MyType = tile.TypeTile;
    if (MyType == Type_Tile::Lock) {
        sbor = Num(Target_ADvenName(tile.sbor.Targetlvl));
        kolvo = tile.sbor.kolvo;
    } else if (MyType == Type_Tile::Sborchik) {
        sbor = Num(Target_ADvenName(tile.sbor.Targetlvl));
    } else if (MyType == Type_Tile::Teleport && Grid_script) {
        Port = Grid_script->Whytile(tile.port);
    }
    // Runs after sbor and kolvo are set, because the labels print them.
    ShowKind();
    if (MyType == Type_Tile::Null || MyType == Type_Tile::DeleteD || MyType == Type_Tile::Sborchik ||
        MyType == Type_Tile::Lock) {
        if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->sortingOrder = 1;
        return;
    }
    // Level 0 in the snapshot means no fixed level, so 1 or 2 is drawn. LoadNum reads 0
    // differently: there it empties the cell.
    int level = lvl != 0 ? lvl : Random::Range(1, 2);
    MakePiece(level);
    prevnum = level;
}

void QV_Tile::LoadNum(int lvl, bool mylock) {
    if (lvl != 0) {
        if (!MyObj)
            MakePiece(lvl);
        else
            MyObj->SetLvl(lvl);
    } else if (MyObj) {
        Destroy(MyObj->object());
        MyObj = {};
    }
    // prevnum must follow the piece's real level: a cancelled preview returns to it, and a merge
    // records it as the level before.
    prevnum = lvl;
    Anim = false;
    Mylock = mylock;
}

Routine QV_Tile::SerizTile() {
    auto* col = gameObject().GetComponent<BoxCollider>();
    // No taps while the cell grows. At 4 units per second the way from 0 to 1.1 on three axes,
    // about 1.9 units, takes nearly half a second.
    if (col) col->enabled = false;
    gameObject().localScale = {0, 0, 0};
    const Vec3 over{1.1f, 1.1f, 1.1f};
    while (!(gameObject().localScale == over)) {
        gameObject().localScale = MoveTowards(gameObject().localScale, over, 4 * Time::Delta());
        co_await NextFrame();
    }
    gameObject().localScale = {1, 1, 1};
    if (col) col->enabled = true;
}

Routine QV_Tile::HideTile() {
    // A cell on its way out takes no taps: the new board's cell grows in at the same place.
    if (auto* collider = gameObject().GetComponent<BoxCollider>()) collider->enabled = false;
    gameObject().localScale = {1.1f, 1.1f, 1.1f};
    while (!(gameObject().localScale == Vec3{0, 0, 0})) {
        gameObject().localScale = MoveTowards(gameObject().localScale, Vec3{0, 0, 0}, 4 * Time::Delta());
        co_await NextFrame();
    }
    if (Rules().hideDestroys) Destroy(object());
}

}  // namespace fourteen
