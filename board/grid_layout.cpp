// The layout table, the processing order, and the stored snapshot of the board.
#include <algorithm>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/kept_aside.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "progression/qv_adven.h"

namespace fourteen {

// All four stay empty until QV_Grid::Start fills them, and each grid that starts overwrites them.
Ref<QV_Grid> QV_Grid::Tile::Grid_script;
Ref<QV_GameManager> QV_Grid::Tile::GameManager_script;
Ref<QV_Adven> QV_Grid::Tile::Adven_script;
Ref<QV_Tasks> QV_Grid::Tile::Task_script;

// Lvl comes from prevnum, the cell's remembered number, not from the piece on it now. That is why
// the save stage and the undo call RememberNUM on the cells before they store the board.
TileSave::TileSave(const QV_Tile& tile)
    : Name(tile.gameObject().name),
      Lvl(tile.prevnum),
      mylock(tile.Mylock),
      directionTile(tile.Mydir),
      typeTile(tile.MyType) {}

void QV_Grid::Register() { Grid_script = Ref<QV_Grid>(this); }

void QV_Grid::Awake() {
    Register();
    SetKeyed(*this, *this);
}

void QV_Grid::Load(const SceneFields& f) { f.Get("size", size); }

void QV_Grid::Start() {
    Tile::Grid_script = Ref<QV_Grid>(this);
    Tile::GameManager_script = GameManager_script;
    Tile::Adven_script = Adven_script;
    Tile::Task_script = Task_script;
    JsLoader();
    Tiles.clear();
}

// On either failure the table keeps what it held, and Kl answers Up for every name the table
// lacks.
void QV_Grid::JsLoader() {
    auto text = Resources::Text("LevelGridCreat");
    if (!text) {
        Log::Error("the layout table LevelGridCreat is missing; every cell takes pieces from above");
        return;
    }
    auto r = FromJson<CreatGrid>(*text);
    if (!r.ok())
        Log::Error("LevelGridCreat: " + r.error());
    else
        LevelGridCreat = std::move(r.value());
}

int QV_Grid::CurrentGridType() const { return Adven_script ? Adven_script->LevelNow.GridType : 0; }

// The scan does not stop at a match, so the last entry of a repeated name wins. A grid type
// outside the table, or a name not listed, gives Up.
Direction_Tile QV_Grid::Kl(const std::string& nameTile) const {
    Direction_Tile d = Direction_Tile::Up;
    int g = CurrentGridType();
    if (g < 0 || g >= static_cast<int>(LevelGridCreat.levelGrid.size())) return d;
    for (const ListTile& t : LevelGridCreat.levelGrid[static_cast<std::size_t>(g)].listTile)
        if (t.Name == nameTile) d = t.dirTile;
    return d;
}

Type_Tile QV_Grid::poryadok(int i) {
    static constexpr Type_Tile order[] = {Type_Tile::Sborchik,  Type_Tile::Lock,  Type_Tile::DeleteD,
                                          Type_Tile::RandomLvl, Type_Tile::UpLvl, Type_Tile::DownLvl,
                                          Type_Tile::Teleport,  Type_Tile::Null,  Type_Tile::Standart};
    // The 9 here and in Sorting must both follow the length of the order table.
    return i >= 0 && i < 9 ? order[i] : Type_Tile::Standart;
}

// Makes one sweep of Tiles per type, so cells of one type keep their relative order: Standart A,
// Lock B, Standart C become B, A, C. Empty refs are dropped, and then only the i < 9 bound ends
// the loop.
std::vector<Ref<QV_Tile>> QV_Grid::Sorting() const {
    std::vector<Ref<QV_Tile>> out;
    for (int i = 0; out.size() < Tiles.size() && i < 9; ++i)
        for (const auto& t : Tiles)
            if (t && t->MyType == poryadok(i)) out.push_back(t);
    return out;
}

Ref<QV_Tile> QV_Grid::Whytile(const std::string& nametile) const {
    for (const auto& t : Tiles)
        if (t && t->gameObject().name == nametile) return t;
    return {};
}

// Infinity reads back the stored board, while other modes build the snapshot from the cells
// themselves and leave the preferences alone.
CreatSave QV_Grid::Svea() const {
    if (GameManager_script && GameManager_script->Game_Mode == GameMode::Infinity) return StoredSnapshot();
    CreatSave s;
    for (const auto& t : Tiles)
        if (t) s.listTileSave.emplace_back(*t);
    return s;
}

void QV_Grid::FirstSave() { PlayerPrefs().SetString(PrefKeys::SaveGrid, ToJson(FreshSnapshot())); }

// Clearing means storing a board of empty cells, because StoredSnapshot rejects a snapshot with no
// entries.
void QV_Grid::DelSaveBoxNum() { FirstSave(); }

void QV_Grid::PrevNumSave() {
    CreatSave s;
    for (const auto& t : Tiles)
        if (t) s.listTileSave.emplace_back(*t);
    PlayerPrefs().SetString(PrefKeys::SaveGrid, ToJson(s));
}

CreatSave QV_Grid::StoredSnapshot() const {
    Prefs& prefs = PlayerPrefs();
    const std::string text = prefs.GetString(PrefKeys::SaveGrid);
    // A snapshot is a few dozen short entries; one far larger than any board is no snapshot of ours.
    const std::size_t cells =
        static_cast<std::size_t>(std::max(size, 2) - 1) * static_cast<std::size_t>(std::max(size, 2) - 1);
    // With size 6 there are 25 cells, so the limit is 49 * 4 = 196 entries, or 196 * 160 = 31360
    // bytes. The length is tested before parsing, so an oversized text is never parsed.
    const std::size_t maxEntries = std::max<std::size_t>(cells, 49) * 4;
    CreatSave read;
    std::vector<std::string> problems;
    std::string why;
    if (text.size() > maxEntries * kMaxSnapshotEntryBytes) {
        why = "it is " + std::to_string(text.size()) + " bytes long, far more than any board";
    } else if (!FromJsonLenient(text, read, problems, &why)) {
        // why says what is wrong
    } else if (read.listTileSave.empty()) {
        why = "it holds no cells, and a board of none is over at once";
    } else if (read.listTileSave.size() > maxEntries) {
        why = "it has " + std::to_string(read.listTileSave.size()) + " entries, far more than the board's " +
              std::to_string(cells) + " cells";
    } else {
        // A partly readable board is still used, and its full text is kept aside first.
        if (!problems.empty())
            KeepSnapshotAside(text, "entries that cannot be read are left out (" + problems.front() + ")");
        return read;
    }
    KeepSnapshotAside(text, "it cannot be read (" + why + "); starting a fresh board");
    return FreshSnapshot();
}

// Size 6 gives Tile0 to Tile24, all at level 0 and unlocked. LoadPrevNum finds entries by these
// names, so they must equal the cells' object names.
CreatSave QV_Grid::FreshSnapshot() const {
    CreatSave s;
    int cells = (size - 1) * (size - 1);
    for (int i = 0; i < cells; ++i) s.listTileSave.emplace_back("Tile" + std::to_string(i));
    return s;
}

void QV_Grid::KeepSnapshotAside(const std::string& text, const std::string& why) {
    fourteen::KeepAside(PrefKeys::SaveGridUnreadable, text, "the stored board", why);
}

// The map's keys and pointers refer into s, so it is valid only while s lives and its list is
// unchanged.
std::unordered_map<std::string_view, const TileSave*> FirstEntries(const CreatSave& s) {
    // Only the first entry of a cell's name counts: a repeated one would stack a second piece.
    std::unordered_map<std::string_view, const TileSave*> byName;
    for (const TileSave& e : s.listTileSave) byName.emplace(e.Name, &e);
    return byName;
}

// For example, -3 becomes 0 and 120 becomes 99.
int StoredLevel(const TileSave& e) { return std::clamp(e.Lvl, 0, kMaxStoredPieceLevel); }

void QV_Grid::LoadPrevNum() {
    // The snapshot goes into a member, which outlives the map built from it on the next line.
    Save = Svea();
    const auto entries = FirstEntries(Save);
    for (const auto& t : Tiles) {
        if (!t) continue;
        const auto it = entries.find(t->gameObject().name);
        // A cell without an entry is left as it is. Only level and lock are restored; the stored
        // direction and type are not used here.
        if (it != entries.end()) t->LoadNum(StoredLevel(*it->second), it->second->mylock);
    }
}

// This replaces Tiles, so a caller that is walking the cells must walk a copy, as noStandart does.
// The lockOpen flag makes the status machine run another filling pass instead of going on to Save.
void QV_Grid::NotLock() {
    Tiles = Sorting();
    for (const auto& t : Tiles)
        if (t) t->Mylock = false;
    if (GameManager_script) GameManager_script->lockOpen = true;
}

}  // namespace fourteen
