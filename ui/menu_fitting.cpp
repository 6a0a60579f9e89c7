// Fitting the interface to the screen: grid cells, task rows, text size limits, the board's camera
// and shadow, the minor panels on the largest centred square, and the screens and panels on a
// centred column. The column is the reference width across: as tall as the canvas on a window of
// the reference shape or wider, up to the canvas's widest shape (a wider window keeps bands of sky
// at its sides, so buttons and badges stay in proportion), and of the reference shape on a taller
// window. It runs at scene start and again whenever the window (so the canvas) changes size.
#include <algorithm>

#include "board/qv_grid.h"
#include "engine/render2d.h"
#include "engine/world.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr float kBoardShare = 0.52f;  // of the screen's height
constexpr Vec2 kReference{1080, 1920};
constexpr std::string_view kLargeLabels[] = {"MyScore", "MyHighScoreInGame", "ComingSoon", "OverScore",
                                             "Cmb"};
// The main menu's mode descriptions stay a size below the mode names above them.
constexpr std::string_view kSmallLabels[] = {"Description0_Text", "Description1_Text", "Description2_Text"};

int LargestSize(std::string_view name, float W) {
    const auto in = [name](const auto& list) {
        return std::find(std::begin(list), std::end(list), name) != std::end(list);
    };
    return static_cast<int>(in(kLargeLabels) ? W / 10 : in(kSmallLabels) ? W / 27 : W / 20);
}

void CellSize(Obj grid, Vec2 size) {
    if (auto* g = grid ? grid->GetComponent<GridLayout>() : nullptr) g->cellSize = size;
}

void UpperRightY(Obj o, float y) {
    if (o && o->IsUI()) o->Rect().offsetMax.y = y;
}

// The column's size in a canvas of this size (canvas units).
Vec2 ColumnIn(Vec2 canvas, const Canvas* c) {
    const float tallest = c ? c->TallestShape() : kReference.x / kReference.y;
    const float widest = c ? c->WidestShape() : tallest;
    return {std::min(canvas.x, canvas.y * widest), std::min(canvas.y, canvas.x / tallest)};
}

// The panels' frame: the column, widened on a wide window up to a square, so that a panel's window
// (the largest square in it) grows to the window's whole height.
Vec2 PanelFrameIn(Vec2 canvas, const Canvas* c) {
    const Vec2 column = ColumnIn(canvas, c);
    return {std::min(canvas.x, std::max(column.x, column.y)), column.y};
}

// A frame of this size centred in the canvas, as anchors.
std::pair<Vec2, Vec2> Centred(Vec2 canvas, Vec2 size) {
    if (canvas.x <= 0 || canvas.y <= 0) return {{0, 0}, {1, 1}};
    const float w = size.x / canvas.x, h = size.y / canvas.y;
    return {{(1 - w) / 2, (1 - h) / 2}, {(1 + w) / 2, (1 + h) / 2}};
}

void Anchor(Obj o, std::pair<Vec2, Vec2> a) {
    if (!o || !o->IsUI()) return;
    RectTransform& r = o->Rect();
    r.anchorMin = a.first;
    r.anchorMax = a.second;
    r.offsetMin = r.offsetMax = {0, 0};
}
}  // namespace

void QV_MenuInGame::Fitting() {
    const Rect canvas = gameObject().Rect().rect;
    rast = {canvas.Width(), canvas.Height()};
    // The screens and panels lie on the centred column; the darkening layers cover everything.
    const Canvas* c = gameObject().GetComponent<Canvas>();
    const auto column = Centred(rast, ColumnIn(rast, c));
    const auto panels = Centred(rast, PanelFrameIn(rast, c));
    for (std::string_view s : N::kScreens) Anchor(FindObj(s), column);
    for (Obj p : Panels)
        if (p && p->Parent() == object()) Anchor(p, panels);
    for (Obj popup : BlackReward ? BlackReward->Children() : std::vector<Obj>{}) Anchor(popup, column);
    // Widths below are the column's.
    const auto [W, H] = ColumnSize();
    PlaceStrip(LvlPanel, lvlPage_);
    PlaceStrip(RecPanel, recPage_);
    CellSize(LvlTaskPanel, {W / 5, W / 10});
    for (Obj g : LvlTaskInGamePanel) CellSize(g, {W / 5, W / 10});
    CellSize(TaskNowLvl, {W / 10, W / 20});
    PlaceTaskWindow();  // the task entries are laid out by their anchors
    for (Obj panel : HeartPanels)
        if (panel && !panel->GetComponent<GridLayout>())
            for (Obj c : panel->Children()) UpperRightY(c, H / 20);
    if (QV_TextGame* t = TextGame_script.get())
        for (const Ref<Text>& label : t->AllTextGame) {
            Text* x = label.get();
            if (!x) continue;
            x->maxSize = LargestSize(x->gameObject().name, W);
        }
    Aspecting();
}

Vec2 QV_MenuInGame::ColumnSize() const { return ColumnIn(rast, gameObject().GetComponent<Canvas>()); }

void QV_MenuInGame::Aspecting() {
    const float W = rast.x, H = rast.y;
    if (W <= 0 || H <= 0) return;
    const float n = Grid_script ? static_cast<float>(Grid_script->size) : 8.f;
    if (MCamera) MCamera->localPosition = {n / 2, n / 2, -10};
    if (Shadow) {
        Shadow->localPosition = {n / 2, n / 2, 0};
        const float G = kBoardShare * H;
        Shadow->localScale = W < G ? Vec3{n, H * n / W, 1} : Vec3{W * n / G, n / kBoardShare, 1};
    }
    if (auto* cam = MCamera ? MCamera->GetComponent<Camera>() : nullptr)
        cam->orthographicSize = std::max(H * n / (2 * W), n / (2 * kBoardShare));
    // The minor panels lie on the panels' frame, which the layout has not placed yet.
    const auto [amin, amax] = comparison(PanelFrameIn(rast, gameObject().GetComponent<Canvas>()));
    for (Obj p : minorPanels) {
        Obj indent = p ? p->Child(0) : Obj{};
        if (!indent || !indent->IsUI()) continue;
        indent->Rect().anchorMin = amin;
        indent->Rect().anchorMax = amax;
    }
}

}  // namespace fourteen
