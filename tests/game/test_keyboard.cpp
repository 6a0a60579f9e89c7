// Keyboard play on the board: the cursor and its edges, Space held and let go as the pointer's
// press and tap, the item keys through the board's buttons, and the keys overlay.
#include "engine/ui.h"
#include "items_fixture.h"
#include "ui/board_keys.h"
#include "ui/keys_overlay.h"
#include "ui/ui_action.h"

namespace fourteen::testing_board {
namespace {

class Keyboard : public ItemsBoard {
  protected:
    BoardKeys* keys = nullptr;

    void SetUp() override {
        ItemsBoard::SetUp();
        Obj o = AddDesktopControls();
        keys = o->GetComponent<BoardKeys>();
        Step(1);
    }
    void Down(const std::string& key) {
        engine->input().QueueKey(key);
        Step(1);  // read in Update; the pointer events it makes go out in the next frame
    }
    void Up(const std::string& key) {
        engine->input().QueueKeyUp(key);
        Step(1);
    }
    void Key(const std::string& key) {
        Down(key);
        Up(key);
    }
    void Steer(int c, int r) {
        if (!keys->Shown()) Key("Right");  // the first key only shows the cursor
        while (keys->column < c) Key("Right");
        while (keys->column > c) Key("Left");
        while (keys->row < r) Key("Up");
        while (keys->row > r) Key("Down");
    }
    Obj Cursor() const { return keys->gameObject().FindChild("KeyCursor"); }
    std::vector<int> Levels() const {
        std::vector<int> v;
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 7; ++r) v.push_back(Level(c, r));
        return v;
    }
    // A button of the board bound to an action, as the scene has them.
    void AddButton(const std::string& call) {
        Obj b = engine->world().CreateObject("Bttn_" + call, menu->object(), true);
        b->SetActive(false);  // woken once its action is set, as a scene's button is
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        b->AddComponent<UiAction>()->call = call;
        b->SetActive(true);
        Step(1);
    }
};

TEST_F(Keyboard, TheCursorShowsOnTheFirstKeyMovesAndStopsAtTheEdges) {
    Ready({});
    EXPECT_FALSE(Cursor()->ActiveSelf()) << "hidden until a key is used";
    Key("Left");
    ASSERT_TRUE(Cursor()->ActiveSelf());
    EXPECT_EQ(keys->column, 4) << "the first key only shows it";
    struct Walk {
        const char* key;
        int column, row;
    };
    for (Walk w :
         {Walk{"Left", 1, 4}, Walk{"W", 1, 7}, Walk{"D", 7, 7}, Walk{"Down", 7, 1}, Walk{"A", 1, 1}}) {
        for (int i = 0; i < 9; ++i) Key(w.key);
        EXPECT_EQ(keys->column, w.column) << w.key;
        EXPECT_EQ(keys->row, w.row) << w.key;
        EXPECT_TRUE(Cursor()->WorldPosition() == Cell(w.column, w.row)->gameObject().WorldPosition());
    }
    engine->input().QueuePointer(RawPointer::Kind::Move, ScreenOf(3, 3));  // the mouse moves
    Step(1);
    EXPECT_FALSE(Cursor()->ActiveSelf()) << "the mouse hides it";
    EXPECT_EQ(gm->Game_status, GameStatus::Play) << "moving the cursor plays nothing";
}

TEST_F(Keyboard, HoldingSpaceShowsThePreviewAndLettingGoTapsAsThePointerDoes) {
    const Pieces board{{4, 4, 6}, {4, 5, 6}, {3, 4, 6}};
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        Ready(board);
        Steer(4, 4);
        Down("Space");
        Step(12);
        EXPECT_TRUE(QV_Tile::MouseDown == Cell(4, 4)) << "pressed";
        EXPECT_EQ(Level(4, 4), 8) << "the preview shows the new level";
        EXPECT_GT(PieceAt(4, 4)->localScale.x, 0.9f) << "and lifts the piece";
        EXPECT_EQ(gm->Game_status, GameStatus::Play) << "nothing merges while held";
        Random::Seed(seed);
        Up("Space");
        RunUntilIdle();
        const std::vector<int> byKeys = Levels();
        const int scoreByKeys = gm->Score;

        Ready(board);
        Random::Seed(seed);
        Tap(4, 4);
        RunUntilIdle();
        EXPECT_EQ(byKeys, Levels()) << "the same board as a tap of the pointer";
        EXPECT_EQ(scoreByKeys, gm->Score);
        EXPECT_EQ(Level(4, 4), 8);
    }
}

TEST_F(Keyboard, SlidingOffWhileHeldCancelsThePress) {
    Ready({{4, 4, 6}, {4, 5, 6}});
    Steer(4, 4);
    Down("Space");
    Step(10);
    Key("Right");  // the held press slides off to (5,4), as a drag of the pointer does
    Step(20);
    Up("Space");
    RunUntilIdle();
    EXPECT_EQ(Level(4, 4), 6) << "released elsewhere: no merge";
    EXPECT_EQ(Level(4, 5), 6);
    EXPECT_FLOAT_EQ(PieceAt(4, 4)->localScale.x, 0.9f) << "the preview went back";
}

TEST_F(Keyboard, AnItemIsArmedByItsKeyAndAimedWithTheCursor) {
    Ready({{5, 5, 8}});
    AddButton("ItemDel");
    Obj piece = PieceAt(5, 5);
    Key("2");
    EXPECT_EQ(gm->Game_status, GameStatus::DelNum);
    EXPECT_TRUE(Cursor()->ActiveSelf()) << "the cursor shows to aim the item";
    Step(25);  // the shadow settles
    Steer(5, 5);
    EXPECT_TRUE(piece) << "moving the cursor deletes nothing";
    Key("Space");
    RunUntilIdle();
    EXPECT_FALSE(piece);
    EXPECT_EQ(QV_Player::Player.Item_Del, 2);
    EXPECT_EQ(gm->Move, 1);

    Key("3");  // no swap button on screen: nothing happens
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(QV_Player::Player.Item_Swap, 3);
}

TEST_F(Keyboard, TheKeysOverlayListsTheKeysInTheChosenLanguageAndTakesTheKeys) {
    Ready({{4, 4, 6}, {4, 5, 6}});
    Key("F1");
    ASSERT_TRUE(KeysOverlay::IsOpen());
    Obj text = engine->world().Find("KeysText");
    ASSERT_TRUE(text);
    const std::string english = text->GetComponent<Text>()->text;
    EXPECT_NE(english.find("Space"), std::string::npos) << english;
    EXPECT_EQ(english, KeysOverlay::KeysText());
    Key("Space");  // closes the overlay and is not a tap on the board
    EXPECT_FALSE(KeysOverlay::IsOpen());
    Step(30);
    EXPECT_EQ(Level(4, 4), 6);
    EXPECT_FALSE(engine->world().Find("KeysText"));

    QV_TextGame::TextGame_script->SwitchLanguage();
    Key("F1");
    EXPECT_NE(engine->world().Find("KeysText")->GetComponent<Text>()->text, english) << "now in Russian";
    Key("F1");
    EXPECT_FALSE(KeysOverlay::IsOpen());

    struct Back : Component {  // the menu's Escape, which reads after the desktop controls
        int seen = 0;
        void Update() override { seen += GetInput().GetKeyDown("Escape"); }
    };
    auto* back = engine->world().CreateObject("Menu keys")->AddComponent<Back>();
    Key("F1");
    Key("Escape");
    EXPECT_FALSE(KeysOverlay::IsOpen());
    EXPECT_EQ(back->seen, 0) << "closing the overlay is all that Escape did";
}

}  // namespace
}  // namespace fourteen::testing_board
