// The shipped scenes against the names the code looks up: every screen, panel, skeleton part,
// home button and action named in ui/ui_names.h or wired by a button's name must be there, once.
#include <algorithm>
#include <filesystem>
#include <set>

#include "core/player_limits.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "menu_fixture.h"
#include "progression/qv_ads.h"
#include "progression/qv_timer.h"
#include "ui/shop_data.h"

namespace fourteen::testing_menu {
namespace N = UiNames;

namespace {
// Exact name match over the list, with null entries passed over: each entry adds 0 or 1. Comparing
// the count with 1 lets a test catch both a missing object (0) and a doubled one (2), which a
// plain lookup by name would not tell apart.
int CountNamed(const std::vector<Obj>& list, std::string_view name) {
    int n = 0;
    for (Obj o : list) n += o && o->name == name;
    return n;
}
}  // namespace

// Loads the scene after the base class has set itself up, so each test body can go straight to
// `menu`. Tests that replace the scene do so for themselves.
class SceneNames : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Load();
    }
};

TEST_F(SceneNames, ScreensAndSingleObjectsExistOnce) {
    for (std::string_view s : N::kScreens) {
        EXPECT_EQ(CountNamed(menu->CanvasChild, s), 1) << s;
        EXPECT_TRUE(FindUnder(menu->FindObj(s), N::HideSerizObj)) << s << " has no " << N::HideSerizObj;
    }
    for (std::string_view s : {N::Black, N::BlackReward, N::LvlPanel, N::RecPanel})
        EXPECT_EQ(CountNamed(menu->CanvasChild, s), 1) << s;
    // The backdrop must carry an Image as well as the right name; an empty object with that name
    // fails here too.
    for (std::string_view s : {N::PlayLvl, N::RecordLvl}) {
        Obj backdrop = FindUnder(menu->FindObj(s), N::ListBackdrop);
        EXPECT_TRUE(backdrop && backdrop->GetComponent<Image>()) << s << " has no faded " << N::ListBackdrop;
    }
    EXPECT_TRUE(menu->Black && menu->BlackReward && menu->LvlPanel && menu->RecPanel && menu->WinPanel);
    EXPECT_TRUE(menu->MCamera && menu->MenuTiles && menu->NightStars) << "world objects the menu finds";
    EXPECT_TRUE(menu->Ntile) << "the menu tile template";
}

TEST_F(SceneNames, EveryPanelHasTheSkeletonTheAnimationsWalk) {
    // The checks for one panel are a lambda, so a failing ASSERT leaves just that panel's check
    // and the loops below go on to the next one. The trace puts the panel's name on each failure,
    // since most messages inside do not say which panel they concern.
    auto check = [&](std::string_view name, bool minor) {
        SCOPED_TRACE(std::string(name));
        Obj panel = menu->FindPanel(name);
        ASSERT_TRUE(panel);
        EXPECT_EQ(CountNamed(menu->Panels, name), 1);
        EXPECT_EQ(panel->tag, N::AnimPanelTag);
        // Minor panels have an indent object as first child and the others have the window there
        // directly. PanelWindow has to arrive at the window in both layouts, which the next lines
        // check.
        EXPECT_EQ(panel->Child(0)->name, minor ? N::Indent : N::Window);
        Obj window = PanelWindow(panel);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->name, N::Window);
        Obj content = WindowContent(window);
        ASSERT_TRUE(content);
        ASSERT_GE(content->ChildCount(), 4) << "the corner element is the content's fourth child";
        EXPECT_TRUE(content->FindChild(N::PanelBody));
        int ornamentGroups = 0;
        for (Obj x : content->Children()) {
            // The body and childless children are passed over; whatever else has children is taken
            // for an ornament group. Giving a plain element of the content a child therefore makes
            // it subject to the ornament check below.
            if (x->name == N::PanelBody || x->ChildCount() == 0) continue;
            ++ornamentGroups;
            std::set<std::string> names;
            for (Obj y : x->Children()) names.insert(y->name);
            for (std::string_view o : N::kOrnaments)
                EXPECT_TRUE(names.count(std::string(o))) << x->name << " lacks " << o;
            // The loop above proves that no ornament is missing; equal sizes then prove that no
            // other name is present. The set folds repeated names, so this compares distinct
            // names.
            EXPECT_EQ(names.size(), std::size(N::kOrnaments))
                << x->name << " holds something that is no ornament";
        }
        EXPECT_GE(ornamentGroups, 1);
        // Where the window grows from and shrinks back to.
        std::string home =
            minor ? std::string(name)
                  : std::string(N::OpenPrefix) + std::string(name == "NoChance" ? "Chance" : name);
        // A minor panel's home button bears the panel's own name, any other's is the open prefix
        // plus the name. "NoChance" has no button of its own and shares the one for "Chance", so
        // renaming a panel means renaming its home button as well.
        EXPECT_TRUE(menu->FindBttn(home)) << "no home button " << home;
    };
    for (std::string_view p : N::kPanels) check(p, false);
    check("NoChance", false);
    for (std::string_view p : N::kMinorPanels) check(p, true);
    // The loops above go from the names to the scene; the sizes go the other way, so a panel added
    // to the scene without its entry in the name lists fails here. The shop pages count once for
    // each shop, hence the product.
    EXPECT_EQ(menu->minorPanels.size(), std::size(N::kMinorPanels));
    EXPECT_EQ(menu->Panels.size(), std::size(N::kPanels) + std::size(N::kMinorPanels));
    EXPECT_EQ(menu->shopPanels.size(), std::size(N::kShopPages) * std::size(N::ShopPanels));
}

// Both shops hold every page with its tab, every item pack, the coin video button, and a skin entry
// for every skin of the price list where the skins page's rows put it.
TEST_F(SceneNames, BothShopsHoldEveryPageTabPackAndSkin) {
    for (std::string_view shop : N::ShopPanels) {
        SCOPED_TRACE(std::string(shop));
        Obj panel = menu->FindPanel(shop);
        ASSERT_TRUE(panel);
        Obj window = PanelWindow(panel);
        ASSERT_GE(window->ChildCount(), 3) << "the tabs and the coins beside the body";
        for (std::string_view page : N::kShopPages) {
            // The page is looked for inside the panel's content, but its tab further down under
            // the whole window, because the tabs stand beside the body. Both names are the page's
            // name plus a suffix, so a new page needs the two objects in both shops.
            Obj p = FindUnder(ContentPanel(panel), std::string(page) + std::string(N::ShopPageSuffix));
            ASSERT_TRUE(p) << page;
            EXPECT_EQ(p->tag, N::ShopPanelTag);
            EXPECT_TRUE(p->Child(0)) << "a page's first child is its content";
            Obj tab = FindUnder(window, std::string(page) + std::string(N::ShopTabSuffix));
            ASSERT_TRUE(tab && tab->GetComponent<Button>()) << page;
            auto* a = tab->GetComponent<UiAction>();
            ASSERT_TRUE(a);
            EXPECT_EQ(a->call, "OpenShopPanel");
            // The argument is the bare page name, without the tab or page suffix.
            EXPECT_EQ(a->arg, page);
        }
        for (const ItemPack& pack : kItemPacks) {
            // The pack's name serves twice, as the button's object name and as the argument of its
            // action. Renaming a pack in the table means changing both in each shop.
            Obj b = FindUnder(panel, pack.pack);
            ASSERT_TRUE(b && b->GetComponent<UiAction>()) << pack.pack;
            EXPECT_EQ(b->GetComponent<UiAction>()->call, "BuyItem");
            EXPECT_EQ(b->GetComponent<UiAction>()->arg, pack.pack);
        }
        EXPECT_TRUE(FindUnder(panel, N::CoinVideoBttn));
        Obj skins = FindUnder(panel, std::string(N::SkinsPage) + std::string(N::ShopPageSuffix))->Child(0);
        std::size_t seen = 0;
        // Rows start at child 1; the content's first child is not a row of skins and is left out
        // of the numbering.
        for (int r = 1; r < skins->ChildCount(); ++r)
            for (int pos = 0; pos < skins->Child(r)->ChildCount(); ++pos) {
                Obj entry = skins->Child(r)->Child(pos);
                // The skin's index follows from its place: row 2, position 1 gives 3 * (2 - 1) + 1
                // = 4, and the entry's action must carry "4". The limit of three a row keeps
                // indexes apart: a position 3 in row 1 would give 3, the same as row 2, position
                // 0.
                const std::size_t n = static_cast<std::size_t>(3 * (r - 1) + pos);
                ASSERT_LT(pos, 3) << "three entries a row";
                auto* a = entry->GetComponent<UiAction>();
                ASSERT_TRUE(a && entry->GetComponent<Button>()) << entry->name;
                EXPECT_EQ(a->call, "UseBuySkin");
                EXPECT_EQ(a->arg, std::to_string(n)) << "row " << r << " position " << pos;
                ASSERT_TRUE(entry->Child(0) && entry->Child(0)->Child(1)) << "the in-use mark";
                ASSERT_TRUE(entry->Child(1) && entry->Child(1)->Child(0) && entry->Child(1)->Child(1))
                    << "the not-owned and owned parts";
                ++seen;
            }
        // Ties the scene to the price list: adding a skin to the list without an entry in each
        // shop fails here, as does an entry beyond the list.
        EXPECT_EQ(seen, menu->SkinsNum.skins.size());
    }
}

TEST_F(SceneNames, PanelContentsHoldThePartsTheNavigationShows) {
    // Each part is looked for under its own panel's content, so an object of the same name in
    // another panel does not satisfy the check.
    for (const N::Part& p : N::kPanelParts)
        EXPECT_TRUE(FindUnder(ContentPanel(menu->FindPanel(p.panel)), p.part))
            << p.panel << " lacks " << p.part;
    for (std::string_view b : {N::OpenPlayLvlInfo, N::OpenChance, N::OpenWin, N::ExitLvl, N::PauseBackToMenu,
                               N::RewardEverydayBttn, N::VideoRewardEverydayBttn})
        EXPECT_EQ(CountNamed(menu->buttons, b), 1) << b;
    EXPECT_TRUE(menu->FindObj(N::ExclamationEveryday));
    EXPECT_TRUE(menu->FindObj(N::MovePanel));
    EXPECT_TRUE(FindUnder(menu->FindObj(N::Between), "BetweenLogo"));
}

// The level lists have pages of buttons for every arcade level of the table and every difficulty
// level, a closing page each, and their arrows.
TEST_F(SceneNames, LevelListsCoverTheTableAndTheDifficultyLevels) {
    const QV_Adven* adven = QV_Player::Adven_script.get();
    ASSERT_TRUE(adven && adven->ADven.levels.size() > 1);
    // One entry of the table is not counted as an arcade level, which is why the table must hold
    // more than one.
    const std::size_t arcade = adven->ADven.levels.size() - 1;
    EXPECT_GE(menu->bttnlvl.size(), arcade);
    // Pages hold 25 buttons, so the last one may be partly beyond the table but no whole page may
    // be. With 30 levels, 50 buttons pass (50 < 55) and 75 fail.
    EXPECT_LT(menu->bttnlvl.size(), arcade + 25) << "no page of buttons past the table";
    EXPECT_GE(menu->LvlPanel->ChildCount(), 4);
    EXPECT_GE(menu->bttnRec.size(), static_cast<std::size_t>(kMaxDifficultyLevel));
    for (Obj strip : {menu->LvlPanel, menu->RecPanel}) {
        // The last child of each strip is the closing page with a single child; the pages before
        // it must be full. Appending a level page after the closing one breaks both checks.
        EXPECT_EQ(strip->Child(strip->ChildCount() - 1)->ChildCount(), 1) << strip->name << " closing page";
        for (int k = 0; k + 1 < strip->ChildCount(); ++k) EXPECT_EQ(strip->Child(k)->ChildCount(), 25);
    }
    // The lists count from 0 and the names from 1, so index 6 has to be the button ending in 7. A
    // sample from each list shows that the buttons were gathered in level order.
    EXPECT_EQ(menu->bttnlvl[6]->name, std::string(N::ArcadeList) + "7");
    EXPECT_EQ(menu->bttnRec[2]->name, std::string(N::RecordList) + "3");
    for (std::string_view a : N::kListArrows) EXPECT_EQ(CountNamed(menu->buttons, a), 1) << a;
}

// The video buttons: each one in the advert behaviour's list with a placement, selecting a kind of
// reward as its action; every button that selects a kind or has "Video" in its name is in the list;
// the coin videos' placement (which the automatic repeat looks for) is there.
TEST_F(SceneNames, EveryVideoButtonPlaysAPlacementAndSelectsAKind) {
    QV_ADS* ads = QV_Player::ADS_script.get();
    ASSERT_TRUE(ads);
    EXPECT_FALSE(ads->gameId.empty());
    EXPECT_FALSE(ads->video_ad.empty());
    // Keyed by object and not by name, because the coin video button exists once in each shop
    // under the same name.
    std::set<std::uint32_t> listed;  // by object
    for (const QV_ADS::BttnReward& b : ads->bttnRewards) {
        ASSERT_TRUE(b.adButton);
        EXPECT_FALSE(b.placementId.empty()) << b.adButton->name;
        EXPECT_NE(b.placementId, ads->video_ad) << b.adButton->name << " plays the video between games";
        auto* a = b.adButton->GetComponent<UiAction>();
        EXPECT_TRUE(a && a->call == "RRRR") << b.adButton->name << " selects no reward";
        EXPECT_TRUE(listed.insert(b.adButton.Index()).second) << b.adButton->name << " listed twice";
    }
    for (std::string_view name : N::kVideoButtons) EXPECT_EQ(CountNamed(menu->buttons, name), 1) << name;
    EXPECT_EQ(CountNamed(menu->buttons, N::CoinVideoBttn), 2) << "one on each shop's coin page";
    for (Obj b : menu->buttons) {
        auto* a = b->GetComponent<UiAction>();
        // A button counts as a video button by its listed name or by "Video" anywhere in its name,
        // so a new one named that way is checked even before it is added to the list.
        const bool named = std::find(std::begin(N::kVideoButtons), std::end(N::kVideoButtons), b->name) !=
                               std::end(N::kVideoButtons) ||
                           b->name.find("Video") != std::string::npos;
        if (named) {
            EXPECT_TRUE(listed.count(b.Index())) << b->name << " plays no video";
        }
        if (!a || a->call != "RRRR") continue;
        EXPECT_TRUE(listed.count(b.Index())) << b->name << " selects a reward but plays no video";
        // atoi gives 0 for text that is no number, so the value is turned back into text and
        // compared: "x" becomes "0" and fails, and "02" becomes "2" and fails. What passes is
        // exactly "0" to "3".
        const int kind = std::atoi(a->arg.c_str());
        EXPECT_TRUE(a->arg == std::to_string(kind) && kind >= 0 && kind <= 3) << b->name << " " << a->arg;
    }
    EXPECT_TRUE(ads->RewardButton(QV_ADS::kCoinPlacement));
}

// The goal places, the tasks panel and the reward days hold what the menu walks.
TEST_F(SceneNames, GoalTaskAndRewardPanelsHaveTheirParts) {
    EXPECT_TRUE(menu->LvlTaskPanel && menu->TaskNowLvl && menu->TaskLvlPrefab && menu->TargetTaskLvPrefab);
    EXPECT_EQ(menu->LvlTaskInGamePanel.size(), 2u);
    // Compares the objects themselves: the goal panel the menu holds must be the one inside the
    // level info panel, not a namesake elsewhere.
    EXPECT_EQ(FindUnder(menu->FindPanel("Arcade_Lvl_Info"), N::LvlTaskPanel), menu->LvlTaskPanel);
    ASSERT_TRUE(menu->Tasks_Panel && menu->TasksWin_Panel && menu->Lock_Panel && menu->RewardEveryday_Panel);
    EXPECT_EQ(menu->TasksWin_Panel->Child(0), menu->Tasks_Panel) << "the window moves the task entries";
    EXPECT_EQ(menu->Tasks_Panel->ChildCount(), 3);
    for (Obj task : menu->Tasks_Panel->Children()) EXPECT_EQ(task->Child(0)->ChildCount(), 2) << task->name;
    EXPECT_EQ(menu->TaskProgressFill.size(), 3u);
    EXPECT_EQ(menu->Lock_Panel->ChildCount(), 8) << "eight keys open the chest";
    for (Obj key : menu->Lock_Panel->Children()) EXPECT_EQ(key->ChildCount(), 2);
    // The number of day entries comes from the timer's reward table, so lengthening that table
    // requires another entry in the scene.
    EXPECT_EQ(menu->RewardEveryday_Panel->ChildCount(),
              static_cast<int>(QV_Player::Timer_script->rewardDays.RewardDays.size()));
    for (Obj day : menu->RewardEveryday_Panel->Children()) {
        EXPECT_EQ(day->Child(1)->ChildCount(), 2) << day->name;
        EXPECT_TRUE(day->Child(2)->GetComponent<Image>() && day->Child(2)->Child(0)->GetComponent<Image>());
    }
    for (std::string_view s : N::kTaskProgressTexts) EXPECT_EQ(CountNamed(menu->CanvasChild, s), 1) << s;
    for (std::string_view s : N::kNewTaskButtons) EXPECT_EQ(CountNamed(menu->buttons, s), 1) << s;
    for (std::string_view s : {N::PrevTask, N::NexTask, N::VideoRewardTaskBttn})
        EXPECT_EQ(CountNamed(menu->buttons, s), 1) << s;
    EXPECT_EQ(CountNamed(menu->CanvasChild, N::ExclamationTasks), 1);
}

// The night field: fifty stars laid out at scene start, each inside the field and small.
TEST_F(SceneNames, TheNightFieldHoldsFiftySmallStars) {
    ASSERT_EQ(menu->NightStars->ChildCount(), 50);
    for (Obj star : menu->NightStars->Children()) {
        const Vec3 p = star->localPosition, s = star->localScale;
        // Positions are relative to the field object, so moving the field does not matter. The
        // bounds leave the layout free, but z must be exactly 0 and the scale equal in x and y.
        EXPECT_TRUE(p.x >= 0 && p.x <= 8 && p.y >= -4 && p.y <= 12 && p.z == 0) << p.x << " " << p.y;
        EXPECT_TRUE(s.x >= 0.01f && s.x <= 0.1f && s.y == s.x) << s.x;
    }
}

// Every button wired by its name names something Open or Close acts on, and every button bound to
// an action names one that exists.
TEST_F(SceneNames, EveryButtonLeadsSomewhere) {
    // Targets that are accepted although no panel need bear their name. A new button with such a
    // target needs its name added here, in the set for its direction.
    static const std::set<std::string> opens = {"Play_Lvl", "Record_Lvl", "Record_Lvl_Game",
                                                "Load",     "RecordGame", "ShopBooster"};
    static const std::set<std::string> closes = {"NoHeartMenu",
                                                 "Arcade_Lvl_Play",
                                                 "Record_Lvl_Play",
                                                 "Win",
                                                 "GameOverRestart",
                                                 "Restart",
                                                 "NoChanceRestart",
                                                 "PauseBackToMenu",
                                                 "GameOverReset",
                                                 "NoChanceReset",
                                                 "GameOverLvl",
                                                 "NoChanceLvl",
                                                 "Shop",
                                                 "2Shop",
                                                 "Heart",
                                                 "LvlInfoGame",
                                                 "PlayLvlInfo",
                                                 "LvlInfoGameBooster",
                                                 "Chance",
                                                 "ExitLvlMenu",
                                                 "GameOverMenu",
                                                 "NoChanceMenu",
                                                 "Play_Lvl",
                                                 "Record_Lvl",
                                                 "Load"};
    for (Obj b : menu->buttons) {
        const std::string& n = b->name;
        // The target is what follows the first '=': "Close=2Shop" gives "2Shop". Without '=' it is
        // empty, and neither set holds an empty name.
        auto eq = n.find('=');
        std::string x = eq == std::string::npos ? "" : n.substr(eq + 1);
        // "Open" is tried first and may stand anywhere in the name, so a name with both words is
        // judged by the opening targets.
        if (n.find("Open") != std::string::npos) {
            EXPECT_TRUE(menu->FindPanel(x) || opens.count(x)) << n;
        } else if (n.find("Close") != std::string::npos) {
            EXPECT_TRUE(menu->FindPanel(x) || closes.count(x)) << n;
        }
        if (auto* a = b->GetComponent<UiAction>()) {
            EXPECT_TRUE(UiAction::Defined(a->call)) << n << " calls " << a->call;
            // These two actions take a panel's name as argument; "HeartPlay" is the one value
            // accepted without a panel.
            if (a->call == "OpenTwo" || a->call == "CloseTwo") {
                EXPECT_TRUE(menu->FindPanel(a->arg) || a->arg == "HeartPlay")
                    << n << " " << a->call << " " << a->arg;
            }
        }
    }
}

// Every key of every shipped scene and template is read by something: a typo fails here.
TEST_F(SceneNames, ShippedScenesAndTemplatesHaveNoUnreadKeys) {
    for (const char* scene : {"0", "1", "demo"}) {
        // Emptied before each load so that the scenes do not pile up in the world. Failures here
        // do not stop the loop, and one run lists the unread keys of all three scenes.
        World::Current().ClearScene();
        SceneLoadResult r = LoadSceneFile(scene);
        EXPECT_TRUE(r.ok) << scene << ": " << r.error;
        for (const auto& w : r.warnings) ADD_FAILURE() << "scene " << scene << ": " << w;
    }
    for (auto& f : std::filesystem::directory_iterator(Resources::DataDir() / "templates")) {
        const Template* t = Resources::GetTemplate(f.path().stem().string());
        ASSERT_TRUE(t) << f.path();
        SceneBuild b;
        // The loader takes whole scenes, so the template's root is wrapped as the single object of
        // a minimal one. The explicit array() keeps that one-element list a JSON array.
        nlohmann::ordered_json scene = {{"name", "t"}, {"objects", nlohmann::ordered_json::array({t->root})}};
        SceneLoadResult r = LoadSceneJson(scene);
        for (const auto& w : r.warnings) ADD_FAILURE() << f.path().filename() << ": " << w;
    }
}

// Stands apart from the fixture and builds its own engine. The backend is declared first because
// the engine refers to it and must be destroyed before it; the component types are registered
// before the scene that names one is loaded.
TEST(SceneLoaderKeys, AnUnreadKeyIsReported) {
    Log::SetQuiet(true);
    HeadlessBackend backend(100, 100);
    Engine engine(backend);
    RegisterEngineComponents();
    // One misspelt key at each of three depths: on an object, in a component and inside a rect.
    // Correct keys stand beside them, and the exact count of three shows that those raise no
    // warning.
    auto scene = nlohmann::ordered_json::parse(R"({"name": "s", "objects": [
        {"name": "A", "positon": [1, 2, 3], "components": [{"type": "Camera", "orthographicSize": 3, "colour": [1, 1, 1, 1]}]},
        {"name": "B", "ui": true, "rect": {"anchorMin": [0, 0], "ancorMax": [1, 1]}}]})");
    SceneLoadResult r = LoadSceneJson(scene);
    ASSERT_EQ(r.warnings.size(), 3u);
    // The warnings must come in the order of the scene, an object's own key before its
    // component's. The size is asserted first, since indexing a shorter list would be out of
    // range.
    EXPECT_NE(r.warnings[0].find("'positon'"), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[1].find("'colour'"), std::string::npos) << r.warnings[1];
    EXPECT_NE(r.warnings[2].find("'ancorMax'"), std::string::npos) << r.warnings[2];
}

}  // namespace fourteen::testing_menu
