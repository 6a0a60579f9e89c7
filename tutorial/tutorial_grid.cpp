// The tutorial's 3 × 3 board: building it, its undo's end, and what it answers its cells.
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/qv_tutorial_tile.h"

namespace fourteen {

// Cells reach the board and the manager through these two refs. Both stay empty until the grid's
// Start, and Board() hands a cell whatever the first one holds.
Ref<QV_TutorialGrid> QV_TutorialGrid::Tile::TutorialGrid_script;
Ref<QV_Tutorial> QV_TutorialGrid::Tile::tutorial_script;

namespace {
constexpr int kSide = 3;
}  // namespace

void QV_TutorialGrid::Load(const SceneFields& f) { f.Get("Box_prefab", Box_prefab); }

// Doesn't call the manager's Awake, which this class inherits: that would put the grid in the
// shared tutorial_script in place of the real manager.
void QV_TutorialGrid::Awake() {
    TutorialGrid_script = Ref<QV_TutorialGrid>(this);
    SetKeyed(*this, *this);
    size = kSide + 1;  // rows and columns 1 to 3: the top row makes the new pieces
}

// The manager sets tutorial_script in its Awake, so copying it here works whichever of the two
// components wakes first.
void QV_TutorialGrid::Start() {
    Tile::TutorialGrid_script = Ref<QV_TutorialGrid>(this);
    Tile::tutorial_script = tutorial_script;
}

void QV_TutorialGrid::Newbox() {
    // The grid inherits a Move of its own, but moves are counted on the manager's instance.
    if (QV_Tutorial* t = tutorial_script.get()) t->Move = 0;
    Tiles.clear();
    if (!Box_prefab) {
        Log::Error("the tutorial board has no cell template (Box_prefab); it stays empty");
        return;
    }
    const Vec3 rotation = gameObject().localEulerAngles;
    for (int c = 1; c <= kSide; ++c)
        for (int r = 1; r <= kSide; ++r) {
            Obj o = Instantiate(*Box_prefab, {static_cast<float>(c), static_cast<float>(r), 0}, rotation,
                                object());
            if (!o) continue;
            o->localScale = {0, 0, 0};
            // Numbers run up each column from 0: column 1, row 1 is "Tile0", column 2, row 3 is
            // "Tile5", column 3, row 3 is "Tile8".
            o->name = "Tile" + std::to_string((c - 1) * kSide + (r - 1));
            auto* cell = o->GetComponent<QV_TutorialTile>();
            if (!cell) continue;
            Tiles.emplace_back(cell);
            cell->Mybox = QV_Tile::Box(c, r);
        }
    // A second pass, so that Tiles holds the whole board before the first piece is made. Level 0
    // asks for a random 1 or 2.
    for (const auto& t : Tiles)
        if (auto* cell = dynamic_cast<QV_TutorialTile*>(t.get())) cell->LoadSaveNum(0);
    Tiles = Sorting();  // every cell is a standard one: the order stays
}

void QV_TutorialGrid::Delboxs() {
    // Walks the children, not Tiles, so cells that Newbox has dropped from the list go too.
    for (Obj c : gameObject().Children())
        if (c && c->GetComponent<QV_TutorialTile>()) Destroy(c);
    Tiles.clear();
}

void QV_TutorialGrid::HideTile() {
    for (const auto& t : Tiles)
        if (t) t->StartRoutine(t->HideTile());
}

void QV_TutorialGrid::Cancel() {
    // False means the undo needs more frames; the steps below run once it is done.
    if (!UndoFrame()) return;
    SavePrevNUm();
    NoAnim();
    // Set before the menu is looked up, so the board goes on settling even without one.
    Game_status = GameStatus::proverkamerge;
    QV_TutorialMenu* menu = TutorialMenu_script.get();
    if (!menu) return;
    if (menu->Shown("Continue")) menu->Open("Use");  // the undo lesson is passed
    if (menu->Shown("Continue5")) menu->Close("Continue");
}

void QV_TutorialGrid::UpNumDone(bool) {
    // With no level to raise to, the pieces stay as they are and play goes on.
    SavePrevNUm();
    // Ends the Pausa that UPNum set before it started the routine.
    Game_status = GameStatus::proverkamerge;
}

// Keeps the score as it stands now in the manager's PrevScore.
void QV_TutorialGrid::NewHistory() {
    if (QV_Tutorial* t = tutorial_script.get()) t->PrevScreSave();
    ClearHistory();
}

void QV_TutorialGrid::CountMove() {
    if (QV_Tutorial* t = tutorial_script.get()) t->Move += 1;
}

void QV_TutorialGrid::ItemsOff() {
    if (QV_Tutorial* t = tutorial_script.get()) t->ItFalse();
}

float QV_TutorialGrid::OverlayAlpha() const {
    const QV_TutorialMenu* menu = TutorialMenu_script.get();
    return menu ? menu->BlackAlpha() : 0;
}

// The lessons always sound, whatever the sound setting.
void QV_TutorialGrid::PlayTap() {
    if (QV_Tutorial* t = tutorial_script.get()) t->SoundPlay();
}

void QV_TutorialGrid::Deleting() {
    if (QV_TutorialMenu* menu = TutorialMenu_script.get(); menu && menu->Shown("Continue5"))
        menu->Close("Continue");
}

void QV_TutorialGrid::Swapped() {
    QV_TutorialMenu* menu = TutorialMenu_script.get();
    if (!menu) return;
    // Each item's own lesson leads on to its next screen, while in "Continue5" a finished swap
    // closes the lesson, as an undo or a deletion does.
    if (menu->Shown("Continue3")) menu->Open("Use3");
    if (menu->Shown("Continue5")) menu->Close("Continue");
}

}  // namespace fourteen
