// Fitting the interface to the screen: grid cells, task rows, text size limits, the board's camera
// and shadow, the minor panels on the largest centred square, and the screens and panels on a
// centred column of the reference shape, so that a wide window keeps buttons and badges in
// proportion. It runs at scene start and again whenever the window (so the canvas) changes size.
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

void CellSize(Obj grid, Vec2 size) {
    if (auto* g = grid ? grid->GetComponent<GridLayout>() : nullptr) g->cellSize = size;
}

void UpperRightY(Obj o, float y) {
    if (o && o->IsUI()) o->Rect().offsetMax.y = y;
}

// The largest rectangle of the reference shape centred in a canvas of this size, as anchors.
std::pair<Vec2, Vec2> Column(Vec2 canvas) {
    if (canvas.x <= 0 || canvas.y <= 0) return {{0, 0}, {1, 1}};
    const float shape = kReference.x / kReference.y;
    if (canvas.x / canvas.y > shape) {
        const float w = canvas.y * shape / canvas.x;
        return {{(1 - w) / 2, 0}, {(1 + w) / 2, 1}};
    }
    const float h = canvas.x / shape / canvas.y;
    return {{0, (1 - h) / 2}, {1, (1 + h) / 2}};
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
    const auto column = Column(rast);
    for (std::string_view s : N::kScreens) Anchor(FindObj(s), column);
    for (Obj p : Panels)
        if (p && p->Parent() == object()) Anchor(p, column);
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
            const bool large = std::find(std::begin(kLargeLabels), std::end(kLargeLabels),
                                         x->gameObject().name) != std::end(kLargeLabels);
            x->maxSize = static_cast<int>(large ? W / 10 : W / 20);
        }
    Aspecting();
}

Vec2 QV_MenuInGame::ColumnSize() const {
    return {std::min(rast.x, rast.y * kReference.x / kReference.y),
            std::min(rast.y, rast.x * kReference.y / kReference.x)};
}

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
    // The minor panels lie on the column, which the layout has not placed yet.
    const auto [amin, amax] = comparison(
        {std::min(W, H * kReference.x / kReference.y), std::min(H, W * kReference.y / kReference.x)});
    for (Obj p : minorPanels) {
        Obj indent = p ? p->Child(0) : Obj{};
        if (!indent || !indent->IsUI()) continue;
        indent->Rect().anchorMin = amin;
        indent->Rect().anchorMax = amax;
    }
}

}  // namespace fourteen
