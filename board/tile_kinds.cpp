// What special cells do to the pieces resting on them once the board is full, and how a cell
// shows its kind.
#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/random.h"
#include "engine/render2d.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "progression/qv_adven.h"

namespace fourteen {
namespace {
// Applies the effect of a special cell to the piece on it and draws the cell according to its
// kind. NoSt picks the effect; each effect writes the old level into the cell's history before it
// changes or removes the piece, so an undo can restore it. Lock also counts what it takes and
// finally turns into a Standart cell. ShowKind sets art and labels from MyType, sbor and the
// counters, so it has to be called again after any of these change.
const char* KindArt(Type_Tile t) {
    switch (t) {
        case Type_Tile::Standart:
            return "Standart";
        case Type_Tile::RandomLvl:
            return "RandomLvl";
        case Type_Tile::UpLvl:
            return "UpLvl";
        case Type_Tile::DownLvl:
            return "DownLvl";
        case Type_Tile::Teleport:
            return "Teleport";
        case Type_Tile::Null:
            return "Null";
        case Type_Tile::DeleteD:
            return "DeleteD";
        case Type_Tile::Sborchik:
            return "Sborchik";
        case Type_Tile::Lock:
            return "Lock";
    }
    return "Standart";
}

constexpr int kPairArts = 4;  // TeleportA to TeleportD

// A text label on the cell, above the cell's art and below any piece.
TextMesh* Label(GameObject& parent, const char* name, Vec3 at, float height, Color color) {
    // Place, size and colour are set only when the label is first made; later calls return the
    // same object, and the caller just changes its text.
    Obj o = parent.FindChild(name);
    if (!o) {
        o = World::Current().CreateObject(name, parent.self());
        o->localPosition = at;
        auto* t = o->AddComponent<TextMesh>();
        t->characterSize = height;
        t->color = color;
        t->sortingOrder = 1;
    }
    // HideLabel switches a label off without destroying it, so a reused one must be switched on
    // again.
    o->SetActive(true);
    return o->GetComponent<TextMesh>();
}

void HideLabel(GameObject& parent, const char* name) {
    if (Obj o = parent.FindChild(name)) o->SetActive(false);
}
}  // namespace

void QV_Tile::NoSt(Type_Tile tile) {
    switch (tile) {
        case Type_Tile::RandomLvl:
            RandomLvl();
            break;
        case Type_Tile::UpLvl:
            UpLvl();
            break;
        case Type_Tile::DownLvl:
            DownLvl();
            break;
        case Type_Tile::DeleteD:
            Deleted();
            break;
        case Type_Tile::Sborchik:
            Sborchik();
            break;
        case Type_Tile::Lock:
            Lock();
            break;
        default:
            break;  // teleports and holes only shape the filling
    }
}

int QV_Tile::HistoryNow() const {
    const CellBoard* board = Board();
    return board ? board->History : 0;
}

// Draws from 2 to 4 until the level differs from the old one: a 3 becomes 2 or 4, while a 7 takes
// the first draw.
void QV_Tile::RandomLvl() {
    if (!MyObj) return;
    const int was = MyObj->Lvl();
    MyHistory.emplace_back(HistoryNow(), HistoryTile::Histor::NewLvl, was, Type_Tile::RandomLvl);
    int level = was;
    while (level == was) level = Random::Range(2, 4);
    MyObj->SetLvl(level);
}

void QV_Tile::UpLvl() {
    // Upobj remembers the piece raised last, so a piece that stays on the cell goes up once and
    // not on every call. A 13 can still become 14, and a 14 stays.
    if (!MyObj || MyObj == Upobj.get() || MyObj->Lvl() > 13) return;
    MyHistory.emplace_back(HistoryNow(), HistoryTile::Histor::NewLvl, MyObj->Lvl(), Type_Tile::UpLvl);
    MyObj->SetLvl(MyObj->Lvl() + 1);
    Upobj = MyObj;
}

// Unlike UpLvl this keeps no memory: a piece left here drops one level per call, 3 to 2 to 1, and
// stops at 1.
void QV_Tile::DownLvl() {
    if (!MyObj || MyObj->Lvl() < 2) return;
    MyHistory.emplace_back(HistoryNow(), HistoryTile::Histor::NewLvl, MyObj->Lvl(), Type_Tile::DownLvl);
    MyObj->SetLvl(MyObj->Lvl() - 1);
}

// The piece leaves the board; the undo brings it back from the Del record.
void QV_Tile::TakeAway() {
    // Needs a piece in the cell; the level is read before the object is destroyed.
    MyHistory.emplace_back(HistoryNow(), HistoryTile::Histor::Del, MyObj->Lvl());
    Destroy(MyObj->object());
    MyObj = {};
}

void QV_Tile::Deleted() {
    if (MyObj) TakeAway();
}

void QV_Tile::Sborchik() {
    if (!MyObj) return;
    QV_GameManager* gm = GameManager_script.get();
    // Called before TakeAway, while the cell still holds the piece.
    if (gm && gm->Game_Mode == GameMode::Arcade && Adven_script) Adven_script->SborTargetLvl(*this);
    TakeAway();
}

void QV_Tile::Lock() {
    if (!MyObj) return;
    TakeAway();
    kolvonow += 1;
    ShowKind();
    // With kolvo 3 the first two pieces end here and the third opens the lock.
    if (kolvonow < kolvo || !Grid_script) return;
    // The change of kind gets its own history number, one after the removal of the last piece.
    Grid_script->History += 1;
    MyHistory.emplace_back(Grid_script->History, HistoryTile::Histor::NewType, Type_Tile::Lock);
    MyType = Type_Tile::Standart;
    ShowKind();
    Grid_script->NotLock();
}

// The pair letter of a teleport and of the cell it takes from: the teleports of the level in order.
int QV_Tile::TeleportPair() const {
    if (!Adven_script) return -1;
    const std::string& me = gameObject().name;
    int k = 0;
    for (const Type_Tiles& t : Adven_script->LevelNow.Type_Tiles) {
        if (t.TypeTile != Type_Tile::Teleport) continue;
        // A teleport and the cell named in its port match the same entry and so get the same
        // index: the third teleport gives 2, letter C. From the fifth on the result is -1 and the
        // plain art is used.
        if (t.name == me || t.port == me) return k < kPairArts ? k : -1;
        ++k;
    }
    return -1;
}

void QV_Tile::ShowKind() {
    std::string art = KindArt(MyType);
    // Standart cells are asked too, because the cell a teleport takes from may be one of them.
    if (MyType == Type_Tile::Standart || MyType == Type_Tile::Teleport)
        if (int pair = TeleportPair(); pair >= 0)
            art = std::string("Teleport") + static_cast<char>('A' + pair);
    if (auto* r = gameObject().GetComponent<SpriteRenderer>())
        if (const Sprite* s = Resources::GetSprite("Cells/" + art)) r->sprite = s;
    // A cell can change its kind, so labels of the former kind are hidden; an opened lock loses
    // both.
    GameObject& cell = gameObject();
    if (MyType == Type_Tile::Sborchik) {
        Label(cell, "Mark", {0, 0, 0}, 0.34f, {0.45f, 0.27f, 0.04f, 1})->text = std::to_string(sbor);
        HideLabel(cell, "Count");
    } else if (MyType == Type_Tile::Lock) {
        // The padlock's body holds the level it takes and how many it has taken.
        Label(cell, "Mark", {0, -0.09f, 0}, 0.26f, {0.36f, 0.22f, 0.03f, 1})->text = std::to_string(sbor);
        Label(cell, "Count", {0, -0.28f, 0}, 0.17f, {0.36f, 0.22f, 0.03f, 1})->text =
            std::to_string(kolvonow) + "/" + std::to_string(kolvo);
    } else {
        HideLabel(cell, "Mark");
        HideLabel(cell, "Count");
    }
}

}  // namespace fourteen
