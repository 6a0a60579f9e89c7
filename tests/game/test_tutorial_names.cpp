// The shipped tutorial scene against the names its menu looks up: each object, lesson screen and item
// button is there once, so a typo fails here and not in the middle of a lesson.
#include "tutorial/tutorial_names.h"
#include "tutorial_fixture.h"

namespace fourteen::testing_tutorial {
namespace {
namespace T = TutorialNames;

class TutorialNamesTest : public TutorialTest {
  protected:
    int Count(const std::vector<Obj>& list, std::string_view name) const {
        int n = 0;
        for (Obj o : list) n += o && o->name == name;
        return n;
    }
};

TEST_F(TutorialNamesTest, EveryNameTheMenuLooksUpIsInTheSceneOnce) {
    Load();
    ASSERT_NE(menu(), nullptr);
    for (std::string_view name : T::kObjects) EXPECT_EQ(Count(menu()->CanvasChild, name), 1) << name;
    for (std::string_view name : T::kLessons) EXPECT_EQ(Count(menu()->CanvasChild, name), 1) << name;
    for (std::string_view name : T::kItemButtons) EXPECT_EQ(Count(menu()->buttons, name), 1) << name;
    Obj parts = menu()->FindObj(T::Title)->FindChild(T::Grown);
    for (std::string_view name : T::kTitleButtons) EXPECT_TRUE(parts->FindChild(name)) << name;
    EXPECT_EQ(Count(menu()->buttons, T::Numbers), 1) << "the level-numbers button";
    EXPECT_TRUE(engine->world().Find(T::Shadow)) << "the darkening layer over the board";
    Obj logo = menu()->FindObj(T::Logo);
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->FindChild(T::LogoImage));
    Obj title = menu()->FindObj(T::Title);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->FindChild(T::Grown));
}

}  // namespace
}  // namespace fourteen::testing_tutorial
