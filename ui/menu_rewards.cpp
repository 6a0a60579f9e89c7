// What the player receives, popped up over the game: items and coins ("+" and the amount on the
// reward layer, one pop-up after another), the booster drawn for an arcade level, the task chest's
// four rewards; and the win panel's count-up, the arcade score bar and the filling heart.
#include "board/qv_game_manager.h"
#include "core/player_limits.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "progression/qv_adven.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr float kLayerFade = 0.2f;  // the reward layer's fade, as the darkening's
constexpr float kShown = 1;         // how long a pop-up shows
// The position is the index BlackingBooster receives, so reordering these names changes which
// booster each index shows.
constexpr const char* kBoosters[] = {"LevelUp", "Plus", "Merger", "Random"};

// Follows child indexes downward; a missing step leaves the handle empty for the rest of the path.
Obj At(Obj o, std::initializer_list<int> path) {
    for (int k : path) o = o ? o->Child(k) : Obj{};
    return o;
}
Image* ImageAt(Obj o, std::initializer_list<int> path) {
    Obj x = At(o, path);
    return x ? x->GetComponent<Image>() : nullptr;
}
QV_GameManager* GM() { return QV_Player::GameManager_script.get(); }

template <class R>
R Last(const std::vector<R>& list, std::string_view name) {
    // With duplicate names the later entry wins; with no match the caller gets a value-initialised
    // record, not an error.
    R found{};
    for (const R& r : list)
        if (r.Name == name) found = r;
    return found;
}
}  // namespace

QV_MenuInGame::BoxReward QV_MenuInGame::NJ(std::string_view i) const { return Last(boxRewards, i); }
QV_MenuInGame::Booster QV_MenuInGame::Boo(std::string_view i) const { return Last(boosters, i); }

// ---- hearts and the arcade bar ----------------------------------------------------------------

void QV_MenuInGame::HeartsFill(float f) {
    QV_GameManager* gm = GM();
    const int hearts = gm ? gm->Hearts : 0;
    HeartBuy(gm && hearts <= 0 && gm->Game_Mode == GameMode::Arcade);
    Heartss(hearts);
    // The heart count doubles as the child index: with 2 hearts the fill goes to child 2, the
    // third place, just past the hearts already held.
    for (Obj panel : HeartPanels)
        if (Image* fill = ImageAt(panel, {hearts, 0})) fill->fillAmount = f;
}

void QV_MenuInGame::StarProgressFill(int targetscore) {
    QV_GameManager* gm = GM();
    const int score = gm ? gm->Score : 0;
    // 450 points of 600 give 0.75. A target of zero or less skips the division and gives a full
    // bar.
    SetStarProgress(targetscore > 0 ? static_cast<float>(score) / static_cast<float>(targetscore) : 1.f);
    QV_Adven* adven = Adven_script.get();
    for (int k = 0; k < 3; ++k) {
        const auto& stars = adven ? adven->LevelNow.Stars : decltype(adven->LevelNow.Stars){};
        ShowStar(k, k < static_cast<int>(stars.size()) && stars[static_cast<std::size_t>(k)].starm);
    }
}

// ---- the win panel ----------------------------------------------------------------------------

Routine QV_MenuInGame::WinScoreM() {
    Obj row = FindUnder(WinPanel, N::StarsInGame);
    Obj label = FindUnder(WinPanel, N::WinScore);
    if (WinPanel) WinPanel->SetActive(true);
    QV_GameManager* gm = GM();
    const int score = gm ? gm->Score : 0;
    auto show = [label](int s) {
        if (auto* t = label ? label->GetComponent<Text>() : nullptr) t->text = std::to_string(s);
    };
    auto light = [this, row](int s) {
        QV_Adven* adven = Adven_script.get();
        for (int k = 0; row && k < row->ChildCount(); ++k) {
            // Child 0 of each place in the row is switched on once the running count reaches that
            // star's own Score, so stars come on during the count.
            Obj star = At(row, {k, 0});
            const auto* stars = adven ? &adven->LevelNow.Stars : nullptr;
            const bool lit = stars && k < static_cast<int>(stars->size()) &&
                             s >= (*stars)[static_cast<std::size_t>(k)].Score;
            if (star) star->SetActive(lit);
        }
    };
    int s = 0;
    // Integer division: 2550 points count up by 25 a frame, about a hundred frames. Below 100
    // points the step is 0, the loop is skipped and the full score appears after the one-second
    // pause.
    const int step = score / 100;
    show(s);
    light(s);
    co_await Seconds(1);
    while (step > 0 && s <= score) {
        s += step;
        show(std::min(s, score));  // the last step never shows more than was scored
        light(s);
        co_await NextFrame();
    }
    // Sets the end state from the score itself, as s may have gone one step past it.
    show(score);
    light(score);
}

// ---- reward pop-ups ---------------------------------------------------------------------------

void QV_MenuInGame::BlackRewardOpen(const std::string& i, int kol, bool activ) {
    lastReward = {i, kol, activ, lastReward.count + 1};
    rewardQueue_.push_back(lastReward);
    // One runner serves the whole queue. A call made while it runs only adds an entry, which
    // ShowRewards picks up on a later round.
    if (!rewardRunner_.Running()) rewardRunner_ = StartRoutine(ShowRewards());
}

// One pop-up after another; the layer stays between them.
Routine QV_MenuInGame::ShowRewards() {
    while (!rewardQueue_.empty()) {
        RewardPopup p = rewardQueue_.front();
        // Removed before it shows, so empty() below tells whether another one waits behind.
        rewardQueue_.pop_front();
        co_await StartRoutine(BlackingReward(p.i, p.kol, p.activ || !rewardQueue_.empty()));
    }
}

Routine QV_MenuInGame::BlackingReward(std::string i, int kk, bool activ) {
    const BoxReward r = NJ(i);
    Obj R = BlackReward ? BlackReward->Child(1) : Obj{};
    Darken(BlackReward, true);
    co_await Seconds(kLayerFade);
    if (R) {
        R->SetActive(true);
        if (Image* disc = ImageAt(R, {1, 1, 0})) disc->color = r.color;
        if (Image* picture = ImageAt(R, {1, 1, 0, 0})) picture->sprite = r.sprite;
        if (Obj amount = At(R, {1, 0, 0}))
            if (auto* t = amount->GetComponent<Text>()) t->text = "+" + std::to_string(kk);
    }
    co_await Seconds(kShown);
    // The queue may have grown meanwhile: the layer then stays for the next one.
    Darken(BlackReward, activ || !rewardQueue_.empty());
    // Hidden only after the fade has had its time, or the pop-up would vanish mid-fade.
    co_await Seconds(kLayerFade);
    if (R) R->SetActive(false);
}

Routine QV_MenuInGame::BlackingBooster(int i) {
    const std::string name = i >= 0 && i < 4 ? kBoosters[i] : "";
    const Booster b = Boo(name);
    Log::Message("booster pop-up " + std::to_string(i) + ": " + name);
    co_await Seconds(1);
    Darken(BlackReward, true);
    const BoxReward r = NJ("Item_Booster");
    Obj R = BlackReward ? BlackReward->Child(0) : Obj{};
    co_await Seconds(kLayerFade);
    if (R) R->SetActive(true);
    if (Image* disc = ImageAt(R, {0})) disc->color = r.color;
    if (Image* picture = ImageAt(R, {0, 0})) picture->sprite = r.sprite;
    co_await Seconds(kShown);
    // Only the picture changes: the general Item_Booster one shows for a second, then the drawn
    // booster's on the same disc colour.
    if (Image* picture = ImageAt(R, {0, 0})) picture->sprite = b.sprite;
    co_await Seconds(kShown);
    Darken(BlackReward, false);
    co_await Seconds(kLayerFade);
    if (R) R->SetActive(false);
}

// ---- the task chest ---------------------------------------------------------------------------

Routine QV_MenuInGame::TaskRewarD() {
    // The keys and the items change together and are stored at once: the pop-ups only show them.
    constexpr const char* items[] = {"Item_UP", "Item_Cancel", "Item_Del", "Item_Swap"};
    if (!Ledger::Spend(Player, Goods::Keys, 8, Cause::Chest)) co_return;
    Player.TaskQuest.QuestComplete = false;
    for (const char* item : items)
        if (Goods g; ItemGoods(item, g)) Ledger::Grant(Player, g, 2, Cause::Chest);
    SaveProgress();
    LockQuest();
    if (TextGame_script) TextGame_script->TextUpdate("Progress");
    if (TextGame_script) TextGame_script->TextUpdate("Item_");
    for (int k = 0; k < 4; ++k) {
        BlackRewardOpen(items[k], 2, k < 3);
        if (k < 3) co_await Seconds(2);
    }
}

}  // namespace fourteen
