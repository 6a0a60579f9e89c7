// The executable's command line and its input scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/options.h"
#include "app/script.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fourteen {
namespace {

// The arguments are passed without the program's name. An empty error means success, and the
// optional values are dereferenced only after that has been asserted.
TEST(CommandLine, GoodOptions) {
    auto p = ParseOptions({"--headless", "--seed", "42", "--lang", "ru", "--window", "540x960", "--fixed-dt",
                           "0.02", "--frames", "10", "--save-dir", "/tmp/x", "--screenshot", "a.png",
                           "--adverts", "skip"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(*p.options.seed, 42u);
    EXPECT_EQ(p.options.lang, "ru");
    EXPECT_EQ(p.options.windowW, 540);
    EXPECT_EQ(p.options.windowH, 960);
    EXPECT_FLOAT_EQ(p.options.fixedDt, 0.02f);
    EXPECT_EQ(*p.options.frames, 10);
    EXPECT_EQ(p.options.saveDir, "/tmp/x");
    EXPECT_EQ(p.options.adverts, "skip");
    // Without arguments the adverts option has its default.
    EXPECT_EQ(ParseOptions({}).options.adverts, "local");
    auto online = ParseOptions({"--service", "/tmp/s.sqlite", "--account", "Анна"});
    ASSERT_EQ(online.error, "");
    EXPECT_EQ(online.options.service, "/tmp/s.sqlite");
    // A server on another host needs https, while plain http is accepted for this machine, by
    // number or by name.
    for (const char* url : {"https://games.example.com:8414", "http://127.0.0.1:8414", "http://localhost:1"})
        EXPECT_EQ(ParseOptions({"--service", url}).options.service, url)
            << ParseOptions({"--service", url}).error;
    EXPECT_EQ(online.options.account, "Анна");
}

// Each case looks for a fragment of the message. An input that is wrongly accepted leaves the
// error empty, the fragment is then not found, and the case fails. The step cases enclose the
// allowed range: 0.0009 and 0.11 are refused, while the test above accepts 0.02. Options without
// their value must be reported too, not read past the end of the list.
TEST(CommandLine, BadOptionsSayWhatIsWrong) {
    struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--lang", "de"}, "--lang"},
        {{"--window", "540"}, "--window"},
        {{"--window", "50x50"}, "--window"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "1e-30"}, "--fixed-dt"},
        {{"--fixed-dt", "0.0009"}, "--fixed-dt"},
        {{"--fixed-dt", "0.11"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--fixed-dt", "inf"}, "--fixed-dt"},
        {{"--frames", "0"}, "--frames"},
        {{"--bot-moves", "0"}, "--bot-moves"},
        {{"--bot-moves", "many"}, "--bot-moves"},
        {{"--frame-times"}, "--frame-times"},
        {{"--cloud-save-every", "0"}, "--cloud-save-every"},
        {{"--cloud-save-every", "nan"}, "--cloud-save-every"},
        {{"--save-dir"}, "--save-dir"},
        {{"--adverts", "never"}, "--adverts takes local, off, fail or skip"},
        {{"--service"}, "--service takes a database file, a server's address or off"},
        {{"--service", "http://example.com:8414"}, "must be on this machine"},
        {{"--service", "http://10.0.0.2:8414"}, "must be on this machine"},
        {{"--service", "ftp://127.0.0.1:21"}, "starts with https://"},
        {{"--service", "https://example.com:8414/v1"}, "no path"},
        {{"--link"}, "--link takes"},
        {{"--account", ""}, "--account takes a name"},
        {{"--account", "tab\tname"}, "--account takes a name"},
    };
    for (auto& k : cases) {
        auto p = ParseOptions(k.args);
        EXPECT_NE(p.error.find(k.mentions), std::string::npos) << p.error;
    }
}

// The lines are deliberately out of order. Sorting by time puts the tap at 6.5 first, then the
// press and release at 7.0, the key at 8 and the clock at 9. Comments and blank lines produce no
// command, which leaves five.
TEST(Script, ParsesCommandsInTimeOrder) {
    auto s = ParseScript(
        "# a comment\n"
        "at 7.0 press 540 960\n"
        "at 6.5 tap Tile24   # trailing comment\n"
        "\n"
        "at 8 key L\n"
        "at 9.0 clock +3600\n"
        "at 7.0 release 600 960\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(s.commands[0].name, "Tile24");
    EXPECT_EQ(s.commands[1].kind, ScriptCommand::Kind::Press);
    // The sort has to be stable: a release moved ahead of its press would turn the gesture around.
    EXPECT_EQ(s.commands[2].kind, ScriptCommand::Kind::Release) << "file order within one time";
    EXPECT_EQ(s.commands[4].seconds, 3600);
}

// Besides malformed lines this covers numbers that the parser can read but the run cannot use, and
// clock shifts whose sum grows too large.
TEST(Script, ABadLineIsNamed) {
    for (const char* text :
         {"at x tap A", "tap A", "at 1 tap", "at 1 press 10", "at 1 clock soon", "at 1 jump",
          // numbers that parse but are no time, point or clock shift
          "at nan tap A", "at inf tap A", "at -inf tap A", "at 1e308 tap A", "at -1 tap A",
          "at 1 press nan 5", "at 1 move 5 inf", "at 1 release 1e39 5", "at 1 press 5 -1e6",
          "at 1 clock +9223372036854775807", "at 1 clock -9223372036854775808", "at 1 clock 99999999999",
          "at 0 clock +3000000000\nat 1 clock +3000000000"}) {
        auto s = ParseScript(std::string("# ok\n") + text + "\n");
        const bool second = std::string(text).find('\n') != std::string::npos;
        // rfind with position 0 tests whether the message begins with the fragment.
        EXPECT_EQ(s.error.rfind(second ? "line 3:" : "line 2:", 0), 0u) << text << " -> " << s.error;
        EXPECT_TRUE(s.commands.empty() || second) << text;
    }
    // The limit applies to the running sum, here -3000000000 and then 0, and not to the total of
    // the amounts.
    EXPECT_EQ(ParseScript("at 0 clock -3000000000\nat 1 clock +3000000000\n").error, "")
        << "a shift and its undoing";
}

// The kind of file must be checked before reading: opening a pipe without a writer would block,
// and /dev/zero has no end.
TEST(Script, AFolderOrAnEndlessFileIsNoScript) {
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::path(::testing::TempDir()) / ("fourteen_script_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir / "big.txt";
    {
        // The inner block closes the stream, so the whole file is written before it is loaded. Its
        // 200000 lines of 11 bytes make 2200000 bytes, and each line is a valid command, so only
        // the size can be the reason for refusing it.
        std::ofstream out(big);
        for (int i = 0; i < 200000; ++i) out << "at 1 key L\n";
    }
    struct {
        fs::path file;
        const char* mentions;
    } cases[] = {{dir, "folder"},
                 {"/dev/zero", "not a regular file"},
                 {fifo, "not a regular file"},
                 {big, "larger than"},
                 {dir / "missing.txt", "missing.txt"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadScript(c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

// An object of that name exists but is inactive, so a search that ignored the active state would
// let the run go on. BeforeFrame reports the failure with the script line and the name.
TEST(Script, ATapOnANameNoActiveObjectHasStopsTheRun) {
    Log::SetQuiet(true);
    HeadlessBackend backend;
    Engine engine(backend);
    Obj hidden = engine.world().CreateObject("Tile3");
    hidden->SetActive(false);
    auto s = ParseScript("at 0 tap Tile3\n");
    ScriptRunner runner(s.commands, nullptr);
    std::string error;
    EXPECT_FALSE(runner.BeforeFrame(engine, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_NE(error.find("Tile3"), std::string::npos);
}

// One tap takes two frames, because the engine has to see the press before the release can
// complete a click.
TEST(Script, ATapPressesAtTheObjectAndReleasesAFrameLater) {
    Log::SetQuiet(true);
    HeadlessBackend backend;
    Engine engine(backend);
    struct Counter : Component {
        int downs = 0, taps = 0;
        // The comma operator counts the event and then returns true to report it as handled.
        bool OnPointerDown(const PointerEvent&) override { return ++downs, true; }
        bool OnPointerClick(const PointerEvent&) override { return ++taps, true; }
    };
    Obj canvas = engine.world().CreateObject("Canvas", {}, true);
    canvas->AddComponent<Canvas>();
    Obj b = engine.world().CreateObject("Target", canvas, true);
    b->AddComponent<Image>();
    auto* counter = b->AddComponent<Counter>();
    auto s = ParseScript("at 0 tap Target\n");
    ScriptRunner runner(s.commands, nullptr);
    std::string error;
    // The first call issues the press, and the frame after it delivers the pointer-down. The
    // second call adds the release, whose frame delivers the click, and after that the script is
    // finished.
    ASSERT_TRUE(runner.BeforeFrame(engine, &error)) << error;
    engine.Frame(1.f / 60.f, false);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->taps, 0);
    ASSERT_TRUE(runner.BeforeFrame(engine, &error));
    engine.Frame(1.f / 60.f, false);
    EXPECT_EQ(counter->taps, 1);
    EXPECT_TRUE(runner.Finished());
}

}  // namespace
}  // namespace fourteen
