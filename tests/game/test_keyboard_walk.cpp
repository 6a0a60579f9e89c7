// The whole way from the title onto a board and back, by keys alone, in the real main scene: Enter
// on the title, the focus walked to a mode, the board played with the cursor, Escape to pause, the
// focus to the way out, and Escape back to the title.
#include "menu_fixture.h"
#include "ui/keys_overlay.h"
#include "ui/menu_keyboard.h"

namespace fourteen::testing_menu {
namespace {

class KeyboardWalk : public MenuTest {
  protected:
    MenuKeys* keys = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        // As the game starts: the desktop controls first, kept across the scene loads.
        keys = AddDesktopControls()->GetComponent<MenuKeys>();
        ASSERT_NE(keys, nullptr);
        Load();
        Wait(1.5);  // the title's buttons become usable
    }
    std::string FocusName() const { return keys->Focused() ? keys->Focused()->name : ""; }
    // Down until the focus is on the button of that name, as a player steps through the menu.
    void FocusOn(const std::string& name) {
        for (int i = 0; i < 40 && FocusName() != name; ++i) Key("Down");
        ASSERT_EQ(FocusName(), name);
    }
};

TEST_F(KeyboardWalk, FromTheTitleToABoardAndBackWithoutTheMouse) {
    ASSERT_EQ(Screen(), "Load");
    Key("Return");
    Wait(3.1);
    ASSERT_EQ(Screen(), "MainMenu") << "Enter on the title plays";

    FocusOn("Open=RecordGame");
    Key("Return");
    for (int f = 0; f < 400 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    ASSERT_EQ(Screen(), "Game");
    ASSERT_EQ(gm->Game_status, GameStatus::Play);

    // A move by the cursor: the arrows walk the board, Space held and let go taps the piece.
    const int moves = gm->Move;
    for (int tries = 0; tries < 49 && gm->Move == moves; ++tries) {
        Key(tries % 7 == 6 ? "Down" : "Right");
        engine->input().QueueKey("Space");
        Step(3);
        engine->input().QueueKeyUp("Space");
        for (int f = 0; f < 240 && gm->Game_status != GameStatus::Play; ++f) Step(1);
        Step(1);
    }
    EXPECT_GT(gm->Move, moves) << "a merge made by keys";

    Key("Escape");
    Wait(1);  // the window has grown and its buttons are usable
    ASSERT_TRUE(menu->PanelShown("Pause"));
    FocusOn(std::string(UiNames::PauseBackToMenu));
    Key("Return");
    Wait(3.2);
    EXPECT_EQ(Screen(), "MainMenu");

    Key("Escape");
    Wait(3.1);
    EXPECT_EQ(Screen(), "Load") << "Escape on the main menu goes back to the title";
}

}  // namespace
}  // namespace fourteen::testing_menu
