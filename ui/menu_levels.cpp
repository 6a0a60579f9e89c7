// The level lists: page strips of 25 level buttons made at scene start, their locks and stars as
// the record has them, the page a list opens on, paging by the arrows, and the level buttons'
// presses.
//
// A strip is as many canvas widths wide as it has pages; page p is in view when the strip is moved
// p widths to the left. The strip's place is kept in pages, so a resize places it again as it was.
// Only the pages in view are shown: on a window wider than the column, the neighbours would show
// beside it.
#include <algorithm>
#include <cmath>

#include "board/qv_game_manager.h"
#include "core/player_limits.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "progression/qv_adven.h"
#include "ui/bttn_lvl.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr int kPerPage = 25;
constexpr float kPagesPerSecond = 2;  // speed 2 W a second: half a second a page
// The cells of a page: the five-across rule's size, grown so that the 5 x 5 block fills most of the
// strip (at the rule's own size the buttons were small islands in the middle of the screen).
constexpr float kCellGrowth = 1.3f;

// Child k of a level button's face (number, stars, lock, second number).
Obj FacePart(Obj button, int k) {
    Obj face = button ? button->Child(0) : Obj{};
    return face ? face->Child(k) : Obj{};
}

void SetShown(Obj o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(Obj o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

// A lock only ever takes a press away: a button disabled for a transition stays disabled.
void Lock(Obj b, bool open) {
    if (auto* button = b ? b->GetComponent<Button>() : nullptr)
        button->interactable = button->interactable && open;
}

// The arcade levels the table holds (its entry 0 is the Infinity board's); without the table, all.
int ArcadeLevels(int buttons) {
    const QV_Adven* adven = QV_Player::Adven_script.get();
    if (!adven || adven->ADven.levels.empty()) return buttons;
    return static_cast<int>(adven->ADven.levels.size()) - 1;
}
}  // namespace

// ---- building the strips ----------------------------------------------------------------------

void QV_MenuInGame::PnlGrid(Obj panel) {
    if (!panel) return;
    if (!LvlBttnPrefab) {
        Log::Error("menu: no level button template; the level lists stay empty");
        return;
    }
    PlaceStrip(panel, 0);
    createlvl = 1;
    const auto& pages = panel->Children();
    for (std::size_t k = 0; k + 1 < pages.size(); ++k)
        for (int b = 0; b < kPerPage; ++b) {
            UUUIII(pages[k]);
            createlvl += 1;
        }
    if (!noStar_ && !bttnlvl.empty())
        if (Obj first = FacePart(bttnlvl.front(), 1); first && first->Child(0))
            if (auto* img = first->Child(0)->GetComponent<Image>()) noStar_ = img->sprite;
}

void QV_MenuInGame::UUUIII(Obj page) {
    const bool arcade = page->Parent() == LvlPanel;
    Obj b = Instantiate(*LvlBttnPrefab, {}, {}, page);
    if (!b) return;
    b->name = std::string(arcade ? N::ArcadeList : N::RecordList) + std::to_string(createlvl);
    SetText(FacePart(b, 0), std::to_string(createlvl));
    SetText(FacePart(b, 3), std::to_string(createlvl));
    b->localScale = {0, 0, 0};  // it pops in with its screen
    auto* level = b->AddComponent<BttnLvl>();
    level->Lvl = createlvl;
    buttons.push_back(b);
    if (auto* button = b->GetComponent<Button>()) {
        Ref<BttnLvl> r(level);
        button->AddListener([r, arcade] {
            if (BttnLvl* l = r.get()) arcade ? l->KlickLvl() : l->KlickRcrd();
        });
    }
    (arcade ? bttnlvl : bttnRec).push_back(b);
}

void QV_MenuInGame::PlaceStrip(Obj strip, float page) {
    if (!strip || !strip->IsUI()) return;
    const auto [W, H] = ColumnSize();
    const auto& pages = strip->Children();
    const int m = static_cast<int>(pages.size());
    RectTransform& r = strip->Rect();
    r.offsetMin.x = -W * page;
    r.offsetMax.x = W * static_cast<float>(m - 1) - W * page;
    const float cell = kCellGrowth * std::min((0.8f * W - 0.04f * H) / 5, 0.36f * H / 5);
    for (int k = 0; k < m; ++k) {
        Obj p = pages[static_cast<std::size_t>(k)];
        if (!p || !p->IsUI()) continue;
        RectTransform& pr = p->Rect();
        pr.anchorMin.x = pr.anchorMax.x = 0;
        pr.offsetMin.x = W * static_cast<float>(k);
        pr.offsetMax.x = W * static_cast<float>(k + 1);
        if (auto* grid = p->GetComponent<GridLayout>(); grid && k + 1 < m) {
            grid->cellSize = {cell, cell};
            grid->spacing = {H / 100, H / 100};
        }
        p->SetActive(static_cast<float>(k) >= std::floor(page) && static_cast<float>(k) <= std::ceil(page));
    }
}

// ---- locks, stars and the opening page --------------------------------------------------------

void QV_MenuInGame::LockArcade() {
    const int levels = ArcadeLevels(static_cast<int>(bttnlvl.size()));
    Allstars = 3 * std::min(levels, static_cast<int>(bttnlvl.size()));
    AmountStars = 0;
    for (std::size_t i = 0; i < bttnlvl.size(); ++i) {
        Obj b = bttnlvl[i];
        if (!b) continue;
        const int level = static_cast<int>(i) + 1;
        // A button past the table has no level to play.
        b->SetActive(level <= levels);
        const bool open = level <= levels && static_cast<int>(i) <= Player.levelUnlock;
        SetShown(FacePart(b, 0), open);
        SetShown(FacePart(b, 1), open);
        SetShown(FacePart(b, 2), !open);
        Lock(b, open);
        int earned = 0;
        for (const Levelstar& s : Player.LevelsStars)
            if (s.Level == level) earned = std::max(earned, std::clamp(s.Star, 0, 3));
        AmountStars += earned;
        Obj row = FacePart(b, 1);
        for (int k = 0; row && k < 3; ++k)
            if (auto* img = row->Child(k) ? row->Child(k)->GetComponent<Image>() : nullptr)
                img->sprite = k < earned ? star : noStar_;
    }
}

void QV_MenuInGame::LockRecord() {
    for (std::size_t i = 0; i < bttnRec.size(); ++i) {
        Obj b = bttnRec[i];
        if (!b) continue;
        const int level = static_cast<int>(i) + 1;
        b->SetActive(level <= kMaxDifficultyLevel);
        const bool open = static_cast<int>(i) < Player.LevelInfinityUnlock;
        SetShown(FacePart(b, 3), open);
        SetShown(FacePart(b, 2), !open);
        Lock(b, open);
    }
}

int QV_MenuInGame::OpeningPage(int levelNow, int pages) {
    int page = std::max(0, (levelNow - 1) / kPerPage);
    // Never the closing page, nor past it.
    return std::max(0, std::min(page, pages - 2));
}

void QV_MenuInGame::UnlockLvl() {
    LockArcade();
    Refresh("AmountStars");
    if (!LvlPanel) return;
    const int levelNow = GameManager_script ? GameManager_script->LevelNow : 0;
    Activpa = OpeningPage(levelNow, LvlPanel->ChildCount());
    lvlPage_ = static_cast<float>(Activpa);
    PlaceStrip(LvlPanel, lvlPage_);
    ArrowsFor(LvlPanel, lvlPage_);
}

void QV_MenuInGame::UnlockRec() {
    Allstars = 3 * static_cast<int>(bttnRec.size());
    AmountStars = 0;
    LockRecord();
    if (!RecPanel) return;
    const int levelNow = GameManager_script ? GameManager_script->LevelNow : 0;
    Activpa = OpeningPage(levelNow, RecPanel->ChildCount());
    recPage_ = static_cast<float>(Activpa);
    PlaceStrip(RecPanel, recPage_);
    ArrowsFor(RecPanel, recPage_);
}

// The last page a list pages to: the arcade list's closing page says that more levels are coming;
// the record list holds every difficulty there is, so it ends on its last page of buttons.
int QV_MenuInGame::LastPage(Obj strip) const {
    const int pages = strip ? strip->ChildCount() : 0;
    return std::max(0, strip == RecPanel ? pages - 2 : pages - 1);
}

// "Previous" but on the first page, "Next" but on the last.
void QV_MenuInGame::ArrowsFor(Obj strip, float page) {
    const std::string list(strip == LvlPanel ? N::ArcadeList : N::RecordList);
    SetShown(FindBttn(list + std::string(N::PreviousArrow)), page > 0);
    SetShown(FindBttn(list + std::string(N::NextArrow)), page < static_cast<float>(LastPage(strip)));
}

// ---- paging -----------------------------------------------------------------------------------

void QV_MenuInGame::PreviousLvl() {
    SoundPlay();
    if (LvlPanel && lvlPage_ > 0) StartRoutine(Nnnnn(1));
}

void QV_MenuInGame::NextLvl() {
    SoundPlay();
    if (LvlPanel && lvlPage_ < static_cast<float>(LastPage(LvlPanel))) StartRoutine(Nnnnn(-1));
}

void QV_MenuInGame::PreviousRec() {
    SoundPlay();
    if (RecPanel && recPage_ > 0) StartRoutine(RecPervNex(1));
}

void QV_MenuInGame::NextRec() {
    SoundPlay();
    if (RecPanel && recPage_ < static_cast<float>(LastPage(RecPanel))) StartRoutine(RecPervNex(-1));
}

// i = 1 moves the strip right (the page before), i = -1 left (the page after).
Routine QV_MenuInGame::Nnnnn(int i) { return Paging(LvlPanel, &lvlPage_, -i); }
Routine QV_MenuInGame::RecPervNex(int i) { return Paging(RecPanel, &recPage_, -i); }

Routine QV_MenuInGame::Paging(Obj strip, float* page, int step) {
    ActivBttn(false);
    const float target = std::round(*page) + static_cast<float>(step);
    ArrowsFor(strip, target);
    for (;;) {
        *page = MoveTowards(*page, target, kPagesPerSecond * Time::Delta());
        PlaceStrip(strip, *page);
        if (*page == target) break;
        co_await NextFrame();
        if (!strip) co_return;
    }
    ActivBttn(true);  // and the locks again
}

std::string QV_MenuInGame::PagedList() const {
    if (statusMain != StatusMain::Close) return {};
    for (Obj p : Panels)
        if (Obj w = PanelWindow(p); w && w->ActiveInHierarchy()) return {};
    const std::string screen = ShownScreen();
    if (screen == N::PlayLvl) return std::string(N::ArcadeList);
    if (screen == N::RecordLvl) return std::string(N::RecordList);
    return {};
}

// ---- level buttons ----------------------------------------------------------------------------

void QV_MenuInGame::KlickLvl(int Lvl) {
    Open("Arcade_Lvl_Info");
    if (QV_Adven* adven = Adven_script.get())
        adven->TargetLevelNow(Lvl);
    else if (QV_GameManager* gm = GameManager_script.get())
        gm->LevelNow = Lvl;
    Tas();
}

void QV_MenuInGame::KlickRcrd(int Lvl) {
    QV_GameManager* gm = GameManager_script.get();
    if (!gm) return;
    gm->LevelNow = Lvl;
    gm->Newbox();
    Open("Record_Lvl_Game");
    for (const auto& e : Player.LevelHighScore)
        if (e.Level == Lvl) gm->HighScore = e.HighScore;  // the last entry of the level counts
    Refresh("LevelNow");
    Refresh("MyHighScore");
}

void BttnLvl::KlickLvl() {
    if (QV_MenuInGame* menu = QV_Player::MenuInGame_script.get()) menu->KlickLvl(Lvl);
}

void BttnLvl::KlickRcrd() {
    if (QV_MenuInGame* menu = QV_Player::MenuInGame_script.get()) menu->KlickRcrd(Lvl);
}

}  // namespace fourteen
