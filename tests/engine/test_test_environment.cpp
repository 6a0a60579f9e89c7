// The environment ctest gives every test: the headless drivers and the leak checker's suppressions
// arrive together, or a test meets a real sound device and leak reports of the system's libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

TEST(TestEnvironment, CtestGivesEveryVariableNotOnlyTheFirst) {
    if (Env("SDL_VIDEODRIVER") != "offscreen") GTEST_SKIP() << "run outside ctest";
    EXPECT_EQ(Env("SDL_AUDIODRIVER"), "dummy");
    EXPECT_NE(Env("LSAN_OPTIONS").find("lsan.supp"), std::string::npos) << Env("LSAN_OPTIONS");
}
