// The built-in data files are checked at start: the shipped ones pass, and a damaged one stops the
// run with its file and the place of the fault named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "app/app.h"
#include "app/data_check.h"
#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/linked_data.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fourteen {
namespace {

namespace fs = std::filesystem;

// Damages a linked copy of the data folder, one file at a time, and checks the error that comes
// back. SetUp fills a temporary folder with links to the shipped files, Replace swaps one link for
// a changed file, and Check runs the whole check and hands back its message. The table tests put
// the link back after each case, so that one fault cannot hide the next. The last two tests carry
// the same kind of damage into the start of a run, once checked on the spot and once begun early
// and asked for in parts.
class DataCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        RegisterAllComponents();
        shipped_ = Resources::DataDir();
        // The process id keeps two test processes that run side by side from deleting each other's
        // folder.
        dir_ = fs::path(::testing::TempDir()) / ("fourteen_data_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        testing_data::LinkShippedData(shipped_, dir_);  // a test replaces the one it damages
    }
    // The data folder is set back before the temporary one goes: the next SetUp takes shipped_
    // from Resources::DataDir() and would otherwise link from a folder that no longer exists.
    void TearDown() override {
        Resources::SetDataDir(shipped_);
        fs::remove_all(dir_);
    }
    // The text comes from shipped_, so a change starts from the undamaged file whatever dir_
    // holds; a file that cannot be read gives `change` an empty string.
    void Replace(const std::string& rel, const std::function<std::string(std::string)>& change) {
        const std::string text = ReadFile(shipped_ / rel).value_or("");
        // The link has to go first. Opening it for writing would follow it and overwrite the
        // shipped file itself.
        fs::remove(dir_ / rel);
        std::ofstream(dir_ / rel, std::ios::binary) << change(text);
    }
    std::string Check() {
        std::string error;
        // This does not stop the test, since the function must return a value; if the check passes
        // by mistake, the message is most likely empty and the caller's searches in it fail too.
        EXPECT_FALSE(CheckBuiltInData(dir_, &error));
        return error;
    }
    fs::path shipped_, dir_;
};

TEST_F(DataCheck, TheShippedDataPasses) {
    std::string error;
    EXPECT_TRUE(CheckBuiltInData(shipped_, &error)) << error;
    // The linked folder must pass as well, or the failures in the other tests could come from the
    // links and not from the damage.
    EXPECT_TRUE(CheckBuiltInData(dir_, &error)) << error;
}

TEST_F(DataCheck, ADamagedFileIsNamedWithThePlaceOfItsFault) {
    // `part`: the half of a split check (first screen "0") that finds the fault; the other passes.
    constexpr DataPart kFirst = DataPart::FirstScreen, kOthers = DataPart::OtherScenes;
    const struct {
        const char* file;
        std::function<std::string(std::string)> change;
        std::vector<std::string> mentions;
        DataPart part;
    } cases[] = {
        {"scenes/1.json",
         [](std::string t) { return t.substr(0, t.size() / 2); },
         {"scenes/1.json", "line "},
         kOthers},
        {"scenes/0.json",
         [](std::string) { return "{\n  \"name\": \"Tutorial\",\n  \"objects\": [,]\n}"; },
         {"scenes/0.json", "line 3, column 15"},
         kFirst},
        {"templates/Cell.json",
         [](std::string t) {
             // Replaces the six characters of the first "type" key, quotes included. The old value
             // becomes that of "was", so the JSON stays well formed and the unknown behaviour name
             // is what is left to find.
             return t.replace(t.find("\"type\""), 6, "\"type\": \"NoSuchBehaviour\", \"was\"");
         },
         {"templates/Cell.json", "NoSuchBehaviour"},
         kFirst},
        {"scenes/1.json",
         [](std::string) { return R"({"objects":[{"template":"Gone"}]})"; },
         {"scenes/1.json", "objects[0].template", "Gone"},
         kOthers},
        {"scenes/demo.json", [](std::string) { return "{"; }, {"scenes/demo.json", "line 1"}, kOthers},
        {"LevelGridCreat.json",
         [](std::string) { return R"({"levelGrid":[{"listTile":[{"Name":5}]}]})"; },
         {"LevelGridCreat.json", "levelGrid[0].listTile[0].Name"},
         kFirst},
        {"Adven.json", [](std::string) { return R"({"levels":"none"})"; }, {"Adven.json", "levels"}, kFirst},
        {"Price.json",
         [](std::string) { return R"({"skins":[{"Price":"free"}]})"; },
         {"Price.json", "Price"},
         kFirst},
        {"OnlineService.json",
         [](std::string) { return R"({"leaderboards":{}})"; },
         {"OnlineService.json", "leaderboards"},
         kFirst},
        {"En-en.json", [](std::string) { return ""; }, {"En-en.json", "line 1, column 1"}, kFirst},
        {"Audio/tap.wav", [](std::string) { return "RIFF"; }, {"Audio/tap.wav"}, kFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A link whose target is gone counts as missing here. The case is reported and skipped,
        // and the remaining ones still run.
        if (!fs::exists(dir_ / c.file)) {
            ADD_FAILURE() << "no shipped " << c.file;
            continue;
        }
        Resources::Clear();
        Replace(c.file, c.change);
        const std::string error = Check();
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
        // Split, in parts and shares, it is found by one share of its part, which names it as the
        // whole check does.
        int found = 0;
        // Two parts of three shares make six calls. One of them must return the fault and five
        // nothing, so `found` ends at 1: more would mean that shares overlap, 0 that a file falls
        // between them.
        for (const DataPart part : {kFirst, kOthers})
            for (int share = 0; share < 3; ++share)
                if (const std::optional<DataFault> fault = FindDataFault(dir_, {part, "0", share, 3})) {
                    ++found;
                    EXPECT_EQ(part, c.part);
                    EXPECT_EQ(fault->file, dir_ / c.file);
                    EXPECT_EQ(fault->message, error);
                }
        EXPECT_EQ(found, 1);
        fs::remove(dir_ / c.file);
        // The target is made absolute because a relative one would be resolved from the link's own
        // folder, not from the working directory.
        fs::create_symlink(fs::absolute(shipped_ / c.file), dir_ / c.file);
    }
    // A run that starts on the demo checks scene 0 with the other scenes.
    Replace("scenes/0.json", [](std::string) { return "{"; });
    EXPECT_FALSE(FindDataFault(dir_, {kFirst, "demo"}));
    const std::optional<DataFault> fault = FindDataFault(dir_, {kOthers, "demo"});
    // Stops the test here if there is no fault, as the next line reads through the optional.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, dir_ / "scenes/0.json");
    fs::remove(dir_ / "Adven.json");
    // Scene 0 is still damaged at this point, and the missing file must be named all the same.
    EXPECT_NE(Check().find("Adven.json is missing"), std::string::npos);
}

TEST_F(DataCheck, WhatCannotBeReadOrWouldHangOrOverflowIsNamedAtStart) {
    // Returns a function with its own copy of the text, which writes it to the path it is given
    // later.
    auto write = [](const std::string& text) {
        return [text](const fs::path& p) { std::ofstream(p, std::ios::binary) << text; };
    };
    // Nests objects without recursion in the test itself: deep(2) gives
    // {"objects":[{"children":[{"children":[]}]}]}.
    auto deep = [](int levels) {
        std::string s = R"({"objects":[)";
        for (int i = 0; i < levels; ++i) s += R"({"children":[)";
        for (int i = 0; i < levels; ++i) s += "]}";
        return s + "]}";
    };
    std::string many = R"({"objects":[)";
    for (int i = 0; i < 200000; ++i) many += (i ? ",{}" : "{}");
    many += "]}";
    const std::string price = ReadFile(shipped_ / "Price.json").value_or("");
    const std::string scene = ReadFile(shipped_ / "scenes/1.json").value_or("");
    // Swaps the 20 characters that end in the size 8 for another size, working on a copy of the
    // scene. The size is passed as text, so a row can give both ends of the 32-bit range or a
    // quoted "8".
    auto board = [&scene, &write](const std::string& size) {
        std::string t = scene;
        return write(t.replace(t.find(R"("QV_Grid", "size": 8)"), 20, R"("QV_Grid", "size": )" + size));
    };
    // Several rows would stall or exhaust a plain read: opening a pipe waits for a writer,
    // /dev/zero never ends, and a link to itself leads nowhere. 1e999 is beyond the range of a
    // double.
    const struct {
        const char* file;
        std::function<void(const fs::path&)> plant;  // what takes the file's place; none: it is gone
        std::vector<std::string> mentions;
    } cases[] = {
        {"Image/0/Goal.svg", write(""), {"Goal.svg", "not an SVG"}},
        {"Image/0/Goal.svg", [](const fs::path& p) { fs::create_directory(p); }, {"Goal.svg", "folder"}},
        {"Price.json",
         write(std::string(price).replace(price.find("\"Price\": 0"), 11, "\"Price\": 1e999")),
         {"Price.json", "1e999"}},
        {"En-en.json", write("{\"Basic\": " + std::string(1 << 20, '9') + "}"), {"En-en.json"}},
        {"scenes/1.json", write(deep(20000)), {"scenes/1.json", "nested deeper"}},
        {"scenes/1.json", write(R"({"objects":[]})"), {"scenes/1.json", "list is empty"}},
        {"scenes/1.json", write(many), {"scenes/1.json", "200000 objects"}},
        {"scenes/1.json", nullptr, {"scenes/1.json", "missing"}},
        {"scenes/1.json", board("2147483647"), {"scenes/1.json", ".size: 2147483647 is not"}},
        {"scenes/1.json", board("-2147483648"), {"scenes/1.json", ".size: -2147483648 is not"}},
        {"scenes/1.json", board("\"8\""), {"scenes/1.json", ".size"}},
        {"Tasks.json",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         {"Tasks.json", "regular"}},
        {"RewardEveryday.json",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         {"RewardEveryday.json", "regular"}},
        {"GPGSIds.json", [](const fs::path& p) { fs::create_symlink(p, p); }, {"GPGSIds.json"}},
        {"Tasks.json", nullptr, {"Tasks.json", "missing"}},
        {"RewardEveryday.json", nullptr, {"RewardEveryday.json", "missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // remove_all also takes away a planted folder, removes a link without touching its target,
        // and accepts a path that is already gone, as after a row with no `plant`.
        fs::remove_all(dir_ / c.file);
        if (c.plant) c.plant(dir_ / c.file);
        const std::string error = Check();
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
        fs::remove_all(dir_ / c.file);
        fs::create_symlink(fs::absolute(shipped_ / c.file), dir_ / c.file);
    }
}

TEST_F(DataCheck, ADamagedFileStopsTheStartOfARun) {
    // The added brace follows a complete document, so reading just the first value would not
    // notice it.
    Replace("scenes/1.json", [](std::string t) { return t + "}"; });
    HeadlessBackend backend;
    Engine engine(backend);
    Options o;
    o.dataDir = dir_;
    o.saveDir = dir_ / "save";
    std::string error;
    EXPECT_FALSE(PrepareRun(engine, o, &error));
    EXPECT_NE(error.find("scenes/1.json"), std::string::npos) << error;
}

// Begun early, the check leaves its answers to the run: the first screen's, then the other scenes'.
TEST_F(DataCheck, AnEarlyCheckAnswersForTheFirstScreenAndTheOtherScenesApart) {
    Options o;
    o.dataDir = dir_;
    for (const char* damaged : {"scenes/1.json", "templates/Cell.json"}) {
        SCOPED_TRACE(damaged);
        o.saveDir = dir_ / ("save-" + fs::path(damaged).stem().string());
        Replace(damaged, [](std::string t) { return t + "}"; });
        // Compared as a string_view, because comparing two char pointers would compare addresses
        // and not text.
        const bool firstScreen = std::string_view(damaged) != "scenes/1.json";
        HeadlessBackend backend;
        Engine engine(backend);
        StartDataCheck(o);
        std::string error;
        // With the check begun beforehand, PrepareRun succeeds on damaged data; the fault comes
        // out of TakeDataCheck instead.
        EXPECT_TRUE(PrepareRun(engine, o, &error)) << error;
        // With scenes/1.json damaged, the first screen passes and the second question fails. With
        // templates/Cell.json damaged, this first question already fails, so the other is not
        // expected to.
        EXPECT_EQ(TakeDataCheck(DataPart::FirstScreen, &error), !firstScreen) << error;
        if (!firstScreen) {
            EXPECT_FALSE(TakeDataCheck(DataPart::OtherScenes, &error));
        }
        EXPECT_NE(error.find(damaged), std::string::npos) << error;
        // Each answer is taken once; a fault ends the check.
        EXPECT_TRUE(TakeDataCheck(DataPart::OtherScenes, &error));
        fs::remove(dir_ / damaged);
        fs::create_symlink(fs::absolute(shipped_ / damaged), dir_ / damaged);
    }
}

}  // namespace
}  // namespace fourteen
