// Menus by keys: the focus walks the buttons a tap could reach in reading order, is drawn around
// the focused one, presses it with Enter, and leaves covered buttons and the board alone.
#include "board_fixture.h"
#include "engine/ui.h"
#include "ui/keys_overlay.h"
#include "ui/menu_keyboard.h"

namespace fourteen::testing_board {
namespace {

class MenuByKeys : public BoardTest {
  protected:
    MenuKeys* keys = nullptr;
    std::map<std::string, int> clicks;

    void SetUp() override {
        BoardTest::SetUp();
        menu->StopAllRoutines();  // no board: the title screen's situation
        keys = AddDesktopControls()->GetComponent<MenuKeys>();
        Step(1);
    }
    // A button over the canvas rectangle [x0, x1] x [y0, y1] (fractions, y from the bottom).
    Obj Add(const std::string& name, float x0, float y0, float x1, float y1, Obj parent = {}) {
        Obj b = engine->world().CreateObject(name, parent ? parent : menu->object(), true);
        b->rect->anchorMin = {x0, y0};
        b->rect->anchorMax = {x1, y1};
        b->rect->offsetMin = b->rect->offsetMax = {0, 0};
        b->AddComponent<Image>();
        b->AddComponent<Button>()->AddListener([this, name] { ++clicks[name]; });
        return b;
    }
    void Key(const std::string& key) {
        engine->input().QueueKey(key);
        Step(1);
        engine->input().QueueKeyUp(key);
        Step(1);
    }
    std::string FocusName() const { return keys->Focused() ? keys->Focused()->name : ""; }
};

TEST_F(MenuByKeys, TheFocusWalksTheShownButtonsInReadingOrderAndEnterPressesIt) {
    Add("Play", 0.55f, 0.7f, 0.9f, 0.8f);   // top row, right
    Add("Shop", 0.1f, 0.72f, 0.45f, 0.8f);  // top row, left (a little lower: the same row)
    Add("Tasks", 0.1f, 0.4f, 0.9f, 0.5f);
    Obj off = Add("Hidden", 0.1f, 0.1f, 0.9f, 0.2f);
    off->SetActive(false);
    Step(1);
    EXPECT_TRUE(MenuKeys::ShownButtons().size() == 3u);
    EXPECT_EQ(FocusName(), "") << "no focus until a key is used";
    Key("Down");
    EXPECT_EQ(FocusName(), "Shop") << "the first key focuses the first button";
    std::vector<std::string> walk;
    for (const char* k : {"Right", "Down", "Down", "Up", "Tab"}) {
        Key(k);
        walk.push_back(FocusName());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"Play", "Tasks", "Shop", "Tasks", "Shop"})) << "wraps around";
    Key("Return");
    EXPECT_EQ(clicks["Shop"], 1);
    EXPECT_EQ(clicks.size(), 1u);

    // Drawn around the focused button.
    Obj frame = engine->world().Find("FocusFrame");
    ASSERT_TRUE(frame);
    engine->Layout();
    const Rect shop = keys->Focused()->rect->canvasRect, edge = frame->Child(0)->rect->canvasRect;
    EXPECT_LT(edge.x0, shop.x0);
    EXPECT_GT(edge.x1, shop.x1);
    EXPECT_GE(edge.y0, shop.y1) << "the top edge sits just above it";

    engine->input().QueuePointer(RawPointer::Kind::Move, {10, 10});  // the mouse takes over
    Step(1);
    EXPECT_EQ(FocusName(), "");
    EXPECT_FALSE(engine->world().Find("FocusFrame"));
}

TEST_F(MenuByKeys, AnOpenPanelKeepsTheFocusOnItsOwnButtons) {
    Add("Play", 0.1f, 0.7f, 0.9f, 0.8f);
    Obj panel = engine->world().CreateObject("Pause", menu->object(), true);
    panel->rect->anchorMin = {0, 0};
    panel->rect->anchorMax = {1, 1};
    panel->rect->offsetMin = panel->rect->offsetMax = {0, 0};
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.7f};  // the dark layer takes taps
    Add("Resume", 0.2f, 0.45f, 0.8f, 0.55f, panel);
    Add("Leave", 0.2f, 0.3f, 0.8f, 0.4f, panel);
    Step(1);
    std::vector<std::string> shown;
    for (Obj o : MenuKeys::ShownButtons()) shown.push_back(o->name);
    EXPECT_EQ(shown, (std::vector<std::string>{"Resume", "Leave"})) << "the covered button is not shown";
    Key("Down");
    Key("Down");
    Key("Space");
    EXPECT_EQ(clicks["Leave"], 1);
    EXPECT_EQ(clicks["Play"], 0);
}

TEST_F(MenuByKeys, AnEnterThatPressesTheFocusIsTakenFromTheMenusOwnEnter) {
    struct MenuEnter : Component {  // the menu reads Enter after the desktop controls
        int seen = 0;
        void Update() override { seen += GetInput().GetKeyDown("Return"); }
    };
    auto* later = engine->world().CreateObject("Menu keys")->AddComponent<MenuEnter>();
    Add("Play", 0.1f, 0.7f, 0.9f, 0.8f);
    Key("Return");
    EXPECT_EQ(later->seen, 1) << "no focus: the menu's Enter";
    Key("Down");
    Key("Return");
    EXPECT_EQ(clicks["Play"], 1);
    EXPECT_EQ(later->seen, 1) << "the focus took it";
}

TEST_F(MenuByKeys, TheBoardInPlayKeepsTheArrowsForItsCursor) {
    Add("Play", 0.1f, 0.7f, 0.9f, 0.8f);
    Build();
    gm->Game_status = GameStatus::Play;
    Key("Down");
    Key("Return");
    EXPECT_EQ(FocusName(), "");
    EXPECT_EQ(clicks["Play"], 0);
}

}  // namespace
}  // namespace fourteen::testing_board
