// The window's place kept between runs: written and read back, and a file that is broken, partial
// or out of range gives no place (the window then opens centred at its usual size).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/window_place.h"

namespace fourteen {
namespace {
namespace fs = std::filesystem;

class WindowPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fourteen-window-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& text) { std::ofstream(dir / "window.json") << text; }
    fs::path dir;
};

TEST_F(WindowPlaceTest, APlaceIsReadBackAsItWasKept) {
    EXPECT_FALSE(LoadWindowPlace(dir)) << "nothing kept yet";
    const WindowPlace p{-40, 120, 900, 1400};
    std::string error;
    ASSERT_TRUE(SaveWindowPlace(dir, p, &error)) << error;
    EXPECT_EQ(LoadWindowPlace(dir), p);
    const WindowPlace q{10, 20, 1920, 1080};
    ASSERT_TRUE(SaveWindowPlace(dir, q, &error)) << error;
    EXPECT_EQ(LoadWindowPlace(dir), q) << "a later place replaces the earlier one";
    EXPECT_FALSE(fs::exists(dir / "window.json.tmp"));
}

TEST_F(WindowPlaceTest, ABrokenPartialOrOutOfRangeFileGivesNoPlace) {
    for (const char* text :
         {"", "{", "[1,2,3,4]", R"({"x":1,"y":2,"width":800})", R"({"x":1,"y":2,"width":"800","height":600})",
          R"({"x":1,"y":2,"width":20,"height":600})", R"({"x":1,"y":2,"width":800,"height":99999999999})",
          R"({"x":1e9,"y":2,"width":800,"height":600})"}) {
        Write(text);
        EXPECT_FALSE(LoadWindowPlace(dir)) << text;
    }
}

}  // namespace
}  // namespace fourteen
