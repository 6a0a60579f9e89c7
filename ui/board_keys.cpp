/*
 * Plays the board from the keyboard by imitating the mouse: direction keys move a cursor over the
 * cells, a press key becomes pointer events at the cursor's cell, and item keys click the matching
 * buttons. Update first ends a press whose key was let go, then handles new keys if the board is
 * in play, and last places the cursor sprite. The cell (column, row), shown_ and heldKey_ carry
 * over between frames, so a hidden cursor returns where it was and a held key works as a drag.
 */
#include "ui/board_keys.h"

#include <algorithm>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "engine/engine.h"
#include "engine/render2d.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/advert_service.h"
#include "ui/keys_overlay.h"
#include "ui/ui_action.h"

namespace fourteen {
namespace {
constexpr int kCursorOrder = 1000;  // over every piece, also the lifted ones on layer "1"

struct KeyStep {
    const char* key;
    int dc, dr;
};
constexpr KeyStep kSteps[] = {{"Up", 0, 1},    {"W", 0, 1},  {"Down", 0, -1}, {"S", 0, -1},
                              {"Left", -1, 0}, {"A", -1, 0}, {"Right", 1, 0}, {"D", 1, 0}};
constexpr const char* kPressKeys[] = {"Space", "Return", "Keypad Enter"};

// Keys for the buttons of the board, by the action the button is bound to.
struct KeyAction {
    const char* key;
    const char* call;
};
// A key may stand here twice, once for the game and once for the tutorial. Both rows are tried,
// and ShownButton drops an action with no usable button on screen.
constexpr KeyAction kItemKeys[] = {{"1", "ItemCancel"},
                                   {"2", "ItemDel"},
                                   {"3", "ItemSwap"},
                                   {"4", "ItemUP"},
                                   {"H", "WhatMerge"},
                                   {"N", "WhatLvl"},
                                   // the tutorial's buttons of the same items
                                   {"1", "TutorialUndo"},
                                   {"2", "TutorialDelete"},
                                   {"3", "TutorialSwap"},
                                   {"4", "TutorialLevelUp"},
                                   {"N", "TutorialNumbers"}};
}  // namespace

Button* BoardKeys::ShownButton(const std::string& call) {
    Button* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& o) {
            // The walk itself is not stopped, so later objects are skipped and the first match is
            // kept.
            if (found) return;
            auto* a = o.GetComponent<UiAction>();
            auto* b = a && a->call == call ? o.GetComponent<Button>() : nullptr;
            if (b && b->interactable && o.ActiveInHierarchy()) found = b;
        },
        false);
    return found;
}

void BoardKeys::Awake() {
    cursor_ = World::Current().CreateObject("KeyCursor", object());
    auto* r = cursor_->AddComponent<SpriteRenderer>();
    r->sprite = Resources::GetSprite("UI/key_cursor");
    r->sortingLayerName = "1";
    r->sortingOrder = kCursorOrder;
    cursor_->SetActive(false);
}

QV_Tile* BoardKeys::CursorCell() const {
    CellBoard* grid = CellBoard::Keyed();
    return grid ? grid->At(column, row) : nullptr;
}

bool BoardKeys::BoardInPlay() {
    CellBoard* grid = CellBoard::Keyed();
    // A video runs over everything: the board waits under it.
    if (!grid || grid->Tiles.empty() || Adverts().Showing()) return false;
    switch (grid->Status()) {
        case GameStatus::Menu:
        case GameStatus::Pausa:
        case GameStatus::Restart:
        case GameStatus::Gameover:
        case GameStatus::Win:
            return false;
        // A status not listed above counts as in play, so a new one that should block the keys
        // must be added to the list.
        default:
            return true;
    }
}

void BoardKeys::Update() {
    Input& in = GetInput();
    if (in.DevicePointerActive() && !Holding()) shown_ = false;  // the mouse took over
    // Done before the test for play, so a key let go after the board has paused still ends its
    // press.
    if (Holding() && in.GetKeyUp(heldKey_)) {
        Pointer(RawPointer::Kind::Release);
        heldKey_.clear();
    }
    if (BoardInPlay() && !KeysOverlay::TookKeys()) {
        CellBoard* grid = CellBoard::Keyed();
        // Cells count from 1 to size - 1: with size 4 the cursor stays within 1 to 3. Clamped each
        // frame because the keyed board may have changed since the last one.
        column = std::clamp(column, 1, grid->size - 1);
        row = std::clamp(row, 1, grid->size - 1);
        for (const KeyStep& s : kSteps)
            if (in.GetKeyDown(s.key)) MoveCursor(s.dc, s.dr);
        PressKeys();
        ItemKeys();
    } else if (!Holding()) {
        shown_ = false;
    }
    Place();
}

void BoardKeys::MoveCursor(int dc, int dr) {
    CellBoard* grid = CellBoard::Keyed();
    if (shown_) {  // the first key only brings the cursor back where it was
        column = std::clamp(column + dc, 1, grid->size - 1);
        row = std::clamp(row + dr, 1, grid->size - 1);
    }
    shown_ = true;
    if (Holding()) Pointer(RawPointer::Kind::Move);  // a drag, as with the mouse
}

void BoardKeys::PressKeys() {
    // One press at a time: a second press key is ignored until the first is released.
    if (Holding()) return;
    for (const char* k : kPressKeys)
        if (GetInput().GetKeyDown(k)) {
            shown_ = true;
            heldKey_ = k;
            // The pointer is moved to the cell first, so that the press starts there and not at
            // its last position.
            Pointer(RawPointer::Kind::Move);
            Pointer(RawPointer::Kind::Press);
            // Update has already looked for releases in this frame; without this test the key
            // would stay held.
            if (GetInput().GetKeyUp(k)) {  // pressed and let go between two frames
                Pointer(RawPointer::Kind::Release);
                heldKey_.clear();
            }
            return;
        }
}

void BoardKeys::ItemKeys() {
    for (const KeyAction& k : kItemKeys)
        if (GetInput().GetKeyDown(k.key))
            if (Button* b = ShownButton(k.call)) {
                shown_ = true;  // an armed item is then aimed with the cursor
                b->Click();
            }
}

void BoardKeys::Pointer(RawPointer::Kind kind) {
    QV_Tile* cell = CursorCell();
    if (!cell) return;
    // Pointer events carry screen positions, so the cell's place in the world is converted first.
    Vec2 at = Engine::Current().WorldToScreen(cell->gameObject().WorldPosition().xy());
    GetInput().QueueDerivedPointer(kind, at);
}

void BoardKeys::Place() {
    // Looked up again each frame, so the cursor follows its cell and disappears when there is
    // none.
    QV_Tile* cell = shown_ ? CursorCell() : nullptr;
    cursor_->SetActive(cell != nullptr);
    if (cell) cursor_->localPosition = cell->gameObject().WorldPosition();
}

}  // namespace fourteen
