// The arcade level's goals in the real main scene: their pictures, their entries in the level
// information panel, on the board's top bar and in the board's panels, and their labels.
#include <set>

#include "menu_fixture.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_menu {
namespace {
namespace N = UiNames;

class GoalDisplay : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Load();
    }
    // Counts the registered texts whose object name starts with the label prefix; the goal's index
    // follows that prefix, so a whole-name compare would miss them. Empty references in the list
    // are skipped. Counting in the script's own list, not in the panels, shows whether labels of a
    // closed display are still registered.
    int LevelTaskLabels() {
        int n = 0;
        for (const Ref<Text>& t : QV_Player::TextGame_script->AllTextGame)
            n += t && t->gameObject().name.rfind(std::string(N::LevelTaskText), 0) == 0;
        return n;
    }
    template <class T>
    static T* First(Obj entry) {
        auto all = entry->GetComponentsInChildren<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    static std::string FirstText(Obj entry) { return First<Text>(entry)->text; }
    static std::string FirstTextName(Obj entry) { return First<Text>(entry)->gameObject().name; }
};

TEST_F(GoalDisplay, APiecePictureIsTheLowestMatchFromTheSecondAndTheFirstOtherwise) {
    // The name "Piece11o" also contains "1o", so a search for level 1 matches it before "Piece1o"
    // at the next index. The menu keeps pointers to these local sprites, so they must outlive its
    // use of the list.
    const Sprite first{"Goal"}, eleven{"Piece11o"}, one{"Piece1o"}, five{"Piece5o"};
    menu->Contollers = {&first, &eleven, &one, &five};
    EXPECT_EQ(menu->SPP(1), &eleven) << "both hold 1o: the lower index";
    EXPECT_EQ(menu->SPP(5), &five);
    EXPECT_EQ(menu->SPP(7), &first) << "no match";
    EXPECT_EQ(menu->SPP(0), &first) << "a goal on any level names no piece";
    menu->Contollers = {&one};
    EXPECT_EQ(menu->SPP(1), &one) << "the first picture is never searched, only fallen back to";
    menu->Contollers.clear();
    EXPECT_EQ(menu->SPP(1), nullptr);
}

TEST_F(GoalDisplay, TheShippedPicturesGiveEveryPieceLevelItsOwn) {
    menu->LoadSprite();
    // One fallback picture at the front plus fourteen piece pictures make at least fifteen.
    ASSERT_GT(menu->Contollers.size(), 14u);
    std::set<const Sprite*> seen;
    for (int level = 1; level <= 14; ++level) {
        const Sprite* s = menu->SPP(level);
        ASSERT_TRUE(s);
        // The front picture is what SPP returns when nothing matches, so getting it here would
        // mean the level has no picture of its own.
        EXPECT_NE(s, menu->Contollers.front()) << level;
        EXPECT_TRUE(seen.insert(s).second) << level << " shares " << s->name;
    }
}

TEST_F(GoalDisplay, ThreeGoalsMakeThreeEntriesInEveryPlaceAndCloseAgain) {
    QV_Adven* adven = QV_Player::Adven_script.get();
    // The third value is the amount asked and the last is the progress, so the first goal reads
    // "10" in the information panel and "4/10" on the board.
    adven->LevelNow.Tasks = {{TypeADven::Merge, Target_ADven::Lvl_3, 10, false, 4},
                             {TypeADven::Sbor, Target_ADven::Lvl_5, 6, false, 0},
                             {TypeADven::Merge, Target_ADven::All, 30, false, 0}};
    ASSERT_EQ(menu->LvlTaskInGamePanel.size(), 2u) << "the board's two panels";
    // The second round calls Tas() with no CloseTas() between, so the counts below stay at three
    // only if the old entries are replaced and not added to.
    for (int round = 0; round < 2; ++round) {  // built again over the old display
        SCOPED_TRACE(round);
        menu->Tas();
        Step(1);
        ASSERT_EQ(menu->LvlTaskPanel->ChildCount(), 3);
        EXPECT_EQ(FirstText(menu->LvlTaskPanel->Child(0)), "10");
        EXPECT_EQ(FirstText(menu->LvlTaskPanel->Child(2)), "30");
        EXPECT_EQ(menu->LvlTaskPanel->Child(1)->GetComponentsInChildren<Image>(true).front()->sprite,
                  menu->SPP(5));
        // A copy, so that adding the top bar's object leaves the menu's own list of two panels
        // unchanged.
        std::vector<Obj> places = menu->LvlTaskInGamePanel;
        places.push_back(menu->TaskNowLvl);
        for (Obj place : places) {
            ASSERT_EQ(place->ChildCount(), 3) << place->name;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(FirstTextName(place->Child(i)), std::string(N::LevelTaskText) + std::to_string(i));
            EXPECT_EQ(FirstText(place->Child(0)), "4/10") << "the progress";
            EXPECT_EQ(place->Child(0)->GetComponentsInChildren<Image>(true).front()->sprite, menu->SPP(3));
        }
        // Three places with three goals each give 9; labels left over from the first round would
        // make it 18 in the second. The information panel's entries add none to this count.
        EXPECT_EQ(LevelTaskLabels(), 9) << "only the labels of the display shown";
    }
    menu->CloseTas();
    Step(1);
    EXPECT_EQ(menu->LvlTaskPanel->ChildCount(), 0);
    EXPECT_EQ(menu->TaskNowLvl->ChildCount(), 0);
    EXPECT_EQ(LevelTaskLabels(), 0);
}

// Every goal panel says in words what each goal asks, in the language chosen, and again after a switch.
TEST_F(GoalDisplay, TheGoalsAreSaidInWordsInBothLanguages) {
    QV_Player::Adven_script->LevelNow.Tasks = {{TypeADven::Merge, Target_ADven::All, 5, false, 0},
                                               {TypeADven::Merge, Target_ADven::Lvl_4, 3, false, 1},
                                               {TypeADven::Sbor, Target_ADven::Lvl_6, 2, false, 0}};
    // The set folds equal texts into one, so an expected set of one string also demands that all
    // the objects of this name say the same.
    auto words = [&] {
        std::set<std::string> all;
        for (Obj o : menu->CanvasChild)
            if (o->name == N::GoalWords) all.insert(o->GetComponent<Text>()->text);
        return all;
    };
    engine->prefs().SetString(PrefKeys::Language, "En-en");
    QV_Player::TextGame_script->SwitchLanguage();  // to Russian
    menu->Tas();
    EXPECT_EQ(
        words(),
        (std::set<std::string>{"Слияний: 5\nФишек уровня 4 собрать: 3\nФишек уровня 6 сдать сборщикам: 2"}));
    // Tas() is not called again here: the words already on show must change with the language.
    QV_Player::TextGame_script->SwitchLanguage();
    EXPECT_EQ(words(),
              (std::set<std::string>{
                  "Make 5 merges\nMake 3 pieces of level 4\nBring 2 pieces of level 6 to the collectors"}))
        << "the three panels, each with every goal";
}

TEST_F(GoalDisplay, ALevelButtonShowsItsGoalsUntilItsPanelCloses) {
    // Set before the main menu is entered, so that level 6 is open to the tap below.
    QV_Player::Player.levelUnlock = 10;
    ToMainMenu();
    Tap("Open=Play_Lvl");
    Wait(3.1);
    Tap("Lvl6");
    Step(11);
    ASSERT_TRUE(menu->PanelShown("Arcade_Lvl_Info"));
    // The expected numbers are read from the level that the tap loaded, so the test holds whatever
    // goals the shipped level has.
    const auto& goals = QV_Player::Adven_script->LevelNow.Tasks;
    // With no goals the counts below would match trivially, and goals[0] would be out of range.
    ASSERT_FALSE(goals.empty());
    EXPECT_EQ(menu->LvlTaskPanel->ChildCount(), static_cast<int>(goals.size()));
    EXPECT_EQ(FirstText(menu->LvlTaskPanel->Child(0)), std::to_string(goals[0].Target));
    EXPECT_EQ(menu->TaskNowLvl->ChildCount(), static_cast<int>(goals.size()));
    Wait(1);
    Tap("Close=Arcade_Lvl_Info");
    Step(2);
    EXPECT_EQ(menu->LvlTaskPanel->ChildCount(), 0);
    EXPECT_EQ(menu->TaskNowLvl->ChildCount(), 0);
}

}  // namespace
}  // namespace fourteen::testing_menu
