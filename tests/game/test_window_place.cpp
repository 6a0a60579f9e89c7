// The window's place kept between runs: written and read back, and a file that is broken, partial
// or out of range gives no place (the window then opens centred at its usual size).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/window_place.h"

namespace fourteen {
namespace {
namespace fs = std::filesystem;

// Each test works in its own folder, which is also what it hands to the load and save calls, so a
// place kept by a real run is not touched. Tests put window.json there through a save, by writing
// raw text or by planting something that is no regular file, then judge the result returned and
// what is left on disk.
class WindowPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart, the test's name the tests within one run.
        dir = fs::temp_directory_path() / ("fourteen-window-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load.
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
    // The height of 99999999999 overflows a 32-bit int, while an x of 1e9 would fit one and must
    // still be refused.
    for (const char* text :
         {"", "{", "[1,2,3,4]", R"({"x":1,"y":2,"width":800})", R"({"x":1,"y":2,"width":"800","height":600})",
          R"({"x":1,"y":2,"width":20,"height":600})", R"({"x":1,"y":2,"width":800,"height":99999999999})",
          R"({"x":1e9,"y":2,"width":800,"height":600})"}) {
        Write(text);
        EXPECT_FALSE(LoadWindowPlace(dir)) << text;
    }
}

TEST_F(WindowPlaceTest, APipeOrDeviceInTheFilesPlaceNeitherHangsNorIsWrittenThrough) {
    const fs::path file = dir / "window.json", victim = dir / "victim";
    std::ofstream(victim) << "precious";
    // Opening a pipe to read normally blocks until a writer comes, and /dev/zero never ends, so a
    // plain read could hang on either.
    for (const auto& plant : std::vector<std::function<void()>>{
             [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
             [&] { fs::create_symlink("/dev/zero", file); },
             [&] { fs::create_symlink(victim, file); },
         }) {
        // Removes a planted link itself, not its target, so the victim outlives each round.
        fs::remove(file);
        plant();
        EXPECT_FALSE(LoadWindowPlace(dir)) << "read at once as no place";
        std::string error;
        EXPECT_FALSE(SaveWindowPlace(dir, {1, 2, 800, 600}, &error));
        EXPECT_NE(error.find("window.json"), std::string::npos) << error;
    }
    // A truncated victim would give end of file here instead of its first letter.
    EXPECT_EQ(std::ifstream(victim).rdbuf()->sgetc(), 'p');
    // A link planted under the old fixed temp name is no longer a way out either.
    fs::remove(file);
    fs::create_symlink(victim, dir / "window.json.tmp");
    std::string error;
    ASSERT_TRUE(SaveWindowPlace(dir, {1, 2, 800, 600}, &error)) << error;
    std::string kept;
    std::getline(std::ifstream(victim), kept);
    EXPECT_EQ(kept, "precious");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the owner's alone";
}

}  // namespace
}  // namespace fourteen
