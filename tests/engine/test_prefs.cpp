// The preference store, its durable writes and the save folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "scoped_env.h"

namespace fourteen {

// Lets GoogleTest show a step by its name in the parameter and in failure messages.
void PrintTo(WriteStep step, std::ostream* out) { *out << WriteStepName(step); }

namespace {

namespace fs = std::filesystem;

// A file that is absent or cannot be read gives a marker text that no test expects as contents, so
// the comparison fails with a clear message instead of throwing.
std::string Slurp(const fs::path& file) { return ReadFile(file).value_or("<missing>"); }

// Writes directly, past WriteFileAtomic and its step hook, so tests can plant any bytes. Binary
// mode keeps them exact. The parent folder must exist, because a failed open is not reported.
void Spit(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// Folders and links are listed too, but subfolders are not entered.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Looks only at the log's recent lines, which SetUp has cleared, so counts cover one test. The
// list is bounded: a test that logs a great deal could push the line it looks for out of it.
int CountLogged(Log::Level level, const std::string& part) {
    const auto& lines = Log::Recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Log::Line& line) {
        return line.level == level && line.text.find(part) != std::string::npos;
    }));
}

using testing_env::ScopedEnv;

// Each test gets its own folder, a quiet log and a fixed clock for the names of moved-aside stores.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        SetDeviceClock(&clock_);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, as in EveryStep/PrefsCutTest. Left in,
        // they would turn one folder name into nested folders, and TearDown would remove only the
        // innermost.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::path(::testing::TempDir()) / ("fourteen_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Runs even when an ASSERT ends the test early, so a hook that cuts writes cannot spoil later
    // tests. The clock is given back because clock_ dies with the fixture.
    void TearDown() override {
        SetWriteStepHookForTesting({});
        SetDeviceClock(nullptr);
        fs::remove_all(dir_);
    }
    fs::path Store() const { return dir_ / "prefs.json"; }

    // Appears in the names of moved-aside stores as 20240305-140907.
    TestClock clock_{{2024, 3, 5, 14, 9, 7}};
    fs::path dir_;
};

TEST_F(PrefsTest, ThreeKindsRoundTripAcrossOpenInCompactInsertionOrder) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    prefs.SetInt("Tutorial", 1);
    prefs.SetFloat("Volume", 0.1f);
    prefs.SetString("Sound", "On");
    prefs.SetFloat("Whole", 3.f);
    prefs.SetInt("Low", -7);
    ASSERT_TRUE(prefs.Flush());
    // The whole float is written as 3.0, since a bare 3 would come back as an int. 0.1f is written
    // in its shortest form, not as the longer decimal its value has as a double.
    EXPECT_EQ(Slurp(Store()), R"({"Tutorial":1,"Volume":0.1,"Sound":"On","Whole":3.0,"Low":-7})");

    Prefs reopened;
    ASSERT_TRUE(reopened.Open(dir_));
    EXPECT_EQ(reopened.GetInt("Tutorial"), 1);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(reopened.GetString("Sound"), "On");
    EXPECT_EQ(reopened.GetFloat("Whole"), 3.f);
    EXPECT_EQ(reopened.GetInt("Low"), -7);

    // A changed key keeps its place and kind; a key set again after deletion goes last.
    reopened.SetInt("Tutorial", 2);
    // Deleting gives up the key's place, so Volume moves from second to last, while Tutorial, only
    // changed, stays first.
    reopened.DeleteKey("Volume");
    reopened.SetFloat("Volume", 0.5f);
    ASSERT_TRUE(reopened.Flush());
    EXPECT_EQ(Slurp(Store()), R"({"Tutorial":2,"Sound":"On","Whole":3.0,"Low":-7,"Volume":0.5})");
}

TEST_F(PrefsTest, ReadingAcrossKindsConvertsNumbersAndRefusesTexts) {
    // Written by hand, as from an older build or an edited file: numbers that do not fit are kept.
    Spit(Store(), R"({"i":7,"f":2.75,"nf":-2.75,"s":"12","big":99999999999,"bigf":3e9,"huge":1e300})");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    // Reading a fraction as int truncates toward zero: 2.75 gives 2 and -2.75 gives -2. Numbers
    // out of range stop at the largest value of the type asked for, so 99999999999 reads as the
    // largest int and 1e300 as the largest float. Texts are not parsed as numbers: "12" gives the
    // caller's default, as does a number read as text.
    const Case cases[] = {
        {"i", 7, 7.f, "def"},
        {"f", 2, 2.75f, "def"},
        {"nf", -2, -2.75f, "def"},
        {"s", -1, -1.f, "12"},
        {"big", kMaxInt, 99999999999.f, "def"},
        {"bigf", kMaxInt, 3e9f, "def"},
        {"huge", kMaxInt, std::numeric_limits<float>::max(), "def"},
        {"absent", -1, -1.f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(prefs.GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(prefs.GetString(c.key, "def"), c.asString);
        // HasKey asks only whether the key is there, whatever its kind, so it is true even where a
        // getter returned the default.
        EXPECT_EQ(prefs.HasKey(c.key), std::string(c.key) != "absent");
    }
}

TEST_F(PrefsTest, NothingReachesDiskBeforeFlushAndEachFlushWritesAtMostOnce) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    for (int i = 0; i < 100; ++i) prefs.SetInt("k" + std::to_string(i), i);
    // Setting a key with another kind replaces the old value, so k7 stops being an int.
    prefs.SetString("k7", "seven");
    EXPECT_EQ(prefs.GetInt("k42"), 42);
    EXPECT_EQ(prefs.GetString("k7"), "seven");
    EXPECT_FALSE(fs::exists(Store()));
    EXPECT_EQ(prefs.WritesDone(), 0);

    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 1);
    Prefs reader;
    ASSERT_TRUE(reader.Open(dir_));
    EXPECT_EQ(reader.GetInt("k99"), 99);
    EXPECT_EQ(reader.GetString("k7"), "seven");

    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 1) << "nothing changed, nothing written";
    // Deleting a key that is not there is no change, so the flush after it succeeds without
    // writing.
    prefs.DeleteKey("no such key");
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 1);

    prefs.DeleteKey("k1");
    // A delete, a clearing of everything and a new key are folded into a single write, which takes
    // the count from 1 to 2.
    prefs.DeleteAll();
    prefs.SetInt("only", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 2);
    EXPECT_EQ(Slurp(Store()), R"({"only":1})");

    prefs.Save();
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 3) << "Save asks for a write even without changes";
}

// A write cut off after each of its steps, as by a crash or a power cut.
class PrefsCutTest : public PrefsTest, public ::testing::WithParamInterface<WriteStep> {};

// Stores one state, changes it in three ways and cuts the second write after the given step.
// Reopening must then show all three changes or none of them, never a mixture.
TEST_P(PrefsCutTest, LeavesTheOldOrTheNewStoreNeverABrokenOne) {
    const WriteStep cut = GetParam();
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    prefs.SetInt("Coin", 10);
    prefs.SetString("Sound", "On");
    ASSERT_TRUE(prefs.Flush());

    prefs.SetInt("Coin", 25);
    prefs.DeleteKey("Sound");
    prefs.SetString("Name", std::string(5000, 'x'));  // large enough that half a write is visibly half
    // The hook returns false to stop the write right after that step. It is cleared below, before
    // the retry, which would otherwise be cut in the same place.
    SetWriteStepHookForTesting([cut](WriteStep step) { return step != cut; });
    EXPECT_FALSE(prefs.Flush());
    SetWriteStepHookForTesting({});
    EXPECT_EQ(CountLogged(Log::Level::Error, "cut after"), 1);

    Prefs after;
    ASSERT_TRUE(after.Open(dir_));
    // Rename is the point where the new store takes the old one's name, so a cut there or later
    // shows the new values even though Flush reported failure. The comparison relies on the enum
    // listing the steps in the order they run.
    if (cut >= WriteStep::Rename) {
        EXPECT_EQ(after.GetInt("Coin"), 25);
        EXPECT_FALSE(after.HasKey("Sound"));
        EXPECT_EQ(after.GetString("Name").size(), 5000u);
    } else {
        EXPECT_EQ(after.GetInt("Coin"), 10);
        EXPECT_EQ(after.GetString("Sound"), "On");
        EXPECT_FALSE(after.HasKey("Name"));
    }
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"prefs.json"}) << "no temp file, nothing moved aside";

    // The changes stayed pending and go out with the next flush.
    ASSERT_TRUE(prefs.Flush());
    Prefs retried;
    ASSERT_TRUE(retried.Open(dir_));
    EXPECT_EQ(retried.GetInt("Coin"), 25);
    EXPECT_FALSE(retried.HasKey("Sound"));
}

// GoogleTest allows only letters, digits and underscores in parameter names, so the spaces in the
// step names are replaced.
INSTANTIATE_TEST_SUITE_P(EveryStep, PrefsCutTest,
                         ::testing::Values(WriteStep::CreateTemp, WriteStep::WriteFirstHalf,
                                           WriteStep::WriteSecondHalf, WriteStep::SyncTemp,
                                           WriteStep::CloseTemp, WriteStep::Rename, WriteStep::SyncFolder),
                         [](const auto& info) {
                             std::string name(WriteStepName(info.param));
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(PrefsTest, FailedWritesStayPendingAndLogOncePerRunOfFailures) {
    const fs::path dir = dir_ / "save";
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir));
    prefs.SetInt("Coin", 1);
    fs::remove_all(dir);
    // A plain file under the folder's name makes the write fail whatever rights the user running
    // the test has, which taking permissions away would not do for root.
    Spit(dir, "a file where the folder was");
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(prefs.Flush());
    // Both failures are counted, but only the first is logged. The error text stays readable until
    // a write succeeds.
    EXPECT_EQ(CountLogged(Log::Level::Error, "cannot write the store"), 1);
    EXPECT_NE(prefs.WriteError().find("save"), std::string::npos) << prefs.WriteError();
    EXPECT_EQ(prefs.FailedWrites(), 2);
    EXPECT_EQ(prefs.WritesDone(), 0);

    fs::remove(dir);  // the folder itself is made again by the next try
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 1);
    EXPECT_TRUE(prefs.WriteError().empty());
    Prefs reader;
    ASSERT_TRUE(reader.Open(dir));
    EXPECT_EQ(reader.GetInt("Coin"), 1);

    prefs.SetInt("Coin", 2);
    fs::remove_all(dir);
    Spit(dir, "in the way again");
    EXPECT_FALSE(prefs.Flush());
    // The total is 2 because the first run's line is still in the recent list. The successful
    // write in between is what allowed a second report.
    EXPECT_EQ(CountLogged(Log::Level::Error, "cannot write the store"), 2)
        << "a new run of failures is reported again";
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeKeepsTheStoreInMemoryAndRetries) {
    Spit(dir_ / "plain", "x");
    Prefs prefs;
    // The folder's parent is a plain file, so Open fails, but the store keeps the path: after the
    // obstacle is removed, Flush makes both folder levels and writes the pending value.
    EXPECT_FALSE(prefs.Open(dir_ / "plain" / "save"));
    EXPECT_FALSE(prefs.WriteError().empty());
    prefs.SetInt("Coin", 4);
    EXPECT_EQ(prefs.GetInt("Coin"), 4);
    EXPECT_FALSE(prefs.Flush());
    fs::remove(dir_ / "plain");
    EXPECT_TRUE(prefs.Flush()) << prefs.WriteError();
    Prefs reader;
    ASSERT_TRUE(reader.Open(dir_ / "plain" / "save"));
    EXPECT_EQ(reader.GetInt("Coin"), 4);
}

TEST_F(PrefsTest, FailedAtomicWriteKeepsTheOldFile) {
    const fs::path file = dir_ / "board.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file, "old", &error)) << error;
    // Stops with only half of the new text in the temp file. The target has not been touched at
    // that point, so it still reads as before.
    SetWriteStepHookForTesting([](WriteStep step) { return step != WriteStep::WriteFirstHalf; });
    EXPECT_FALSE(WriteFileAtomic(file, "new", &error));
    SetWriteStepHookForTesting({});
    EXPECT_EQ(Slurp(file), "old");

    // WriteFileAtomic does not create a missing folder, unlike Prefs::Flush, and names the path in
    // its error.
    EXPECT_FALSE(WriteFileAtomic(dir_ / "missing" / "x.json", "new", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir_ / "missing" / "x.json"), std::nullopt);
    EXPECT_EQ(ReadFile(dir_), std::nullopt) << "a folder is no file";
}

TEST_F(PrefsTest, TheTempFileNeverFollowsOrReusesWhatIsPlantedInTheFolder) {
    const fs::path victim = dir_ / "victim";
    Spit(victim, "precious");
    // Whatever waits under the temp names, a link or a file, is neither written nor reused.
    fs::create_symlink(victim, TempPathFor(Store()));
    // Covers the second form of temp name, the base name followed by a dash and a suffix. Opening
    // the store sweeps away both forms.
    Spit(fs::path(TempPathFor(Store()).string() + "-AAAAAA"), "stale");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"victim"})
        << "leftover temp names are removed, links as links";
    // The link is planted again after the sweep, so the writes themselves have to cope with it.
    // Twenty flushes, each with a changed value, must not reach the victim.
    fs::create_symlink(victim, TempPathFor(Store()));
    for (int i = 0; i < 20; ++i) {
        prefs.SetInt("Coin", i);
        ASSERT_TRUE(prefs.Flush()) << prefs.WriteError();
    }
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_EQ(Slurp(Store()), R"({"Coin":19})");
}

TEST_F(PrefsTest, StoreAndNewFoldersAreTheOwnersAlone) {
    const fs::path dir = dir_ / "a" / "b";
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir));
    prefs.SetInt("Coin", 1);
    ASSERT_TRUE(prefs.Flush());
    // Masking with all leaves the nine read, write and execute bits, so the comparisons are exact:
    // 0600 for the store and 0700 for both folders Open had to make.
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(dir / "prefs.json"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(dir), fs::perms::owner_all);
    EXPECT_EQ(mode(dir_ / "a"), fs::perms::owner_all);
}

TEST_F(PrefsTest, ASymlinkedStoreIsReadOnceAndItsTargetNeverWritten) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directories(elsewhere);
    Spit(elsewhere / "real.json", R"({"Coin":3})");
    // Has the look of a leftover temp file but lies beside the link's target. Only the save folder
    // may be swept, so it has to survive.
    Spit(elsewhere / "real.json.tmp-keepme", "another program's file");
    fs::create_symlink(fs::path("synced") / "real.json", Store());  // relative, as people make them
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_EQ(prefs.GetInt("Coin"), 3) << "the player's store is read through the link";
    prefs.SetInt("Coin", 8);
    // The rename puts a regular file in place of the link itself. The value read through the link
    // is carried over, and the target keeps its old 3.
    ASSERT_TRUE(prefs.Flush()) << prefs.WriteError();
    EXPECT_FALSE(fs::is_symlink(Store())) << "the store is the save folder's own file now";
    EXPECT_EQ(Slurp(Store()), R"({"Coin":8})");
    EXPECT_EQ(Slurp(elsewhere / "real.json"), R"({"Coin":3})");
    EXPECT_EQ(FilesIn(elsewhere), (std::vector<std::string>{"real.json", "real.json.tmp-keepme"}));

    // A link planted while the game runs, or one that loops, is never written through or over.
    fs::remove(Store());
    fs::create_symlink(elsewhere / "real.json", Store());
    std::string error;
    // Called directly, the write refuses a link it finds under the name instead of replacing it,
    // and says so in the error.
    EXPECT_FALSE(WriteFileAtomic(Store(), "{}", &error));
    EXPECT_NE(error.find("symlink"), std::string::npos) << error;
    EXPECT_EQ(Slurp(elsewhere / "real.json"), R"({"Coin":3})");
    fs::remove(Store());
    // The link points to its own name, so it can never be resolved. Opening moves the link itself
    // aside, which is why the next check uses is_symlink, a test that does not follow it.
    fs::create_symlink("prefs.json", Store());
    Prefs looped;
    ASSERT_TRUE(looped.Open(dir_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.json.corrupt-20240305-140907"));
    looped.SetInt("Coin", 1);
    EXPECT_TRUE(looped.Flush()) << looped.WriteError();
    EXPECT_EQ(Slurp(Store()), R"({"Coin":1})");
}

TEST_F(PrefsTest, AnExistingSaveFolderOpenToOthersIsTightened) {
    const fs::path dir = dir_ / "old";
    fs::create_directories(dir);
    // Mode 0755, a common default for new folders. Open has to narrow it to 0700 although it did
    // not create the folder.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir));
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The bytes are a std::string because one case contains zero bytes, where a C string would end.
struct CorruptCase {
    const char* name;
    std::string bytes;
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, IsMovedAsideKeptAndReplacedByAnEmptyStore) {
    const std::string bytes = GetParam().bytes;
    Spit(Store(), bytes);
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));

    const fs::path aside = dir_ / "prefs.json.corrupt-20240305-140907";
    // Nothing takes the old name until the next write. Save is needed below because an empty store
    // with no changes would not be written otherwise.
    EXPECT_FALSE(fs::exists(Store()));
    EXPECT_EQ(Slurp(aside), bytes) << "the damaged store is kept byte for byte";
    EXPECT_EQ(CountLogged(Log::Level::Warning, aside.filename().string()), 1);

    EXPECT_FALSE(prefs.HasKey("Coin"));
    prefs.Save();
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Slurp(Store()), "{}");
    EXPECT_EQ(Slurp(aside), bytes);
}

// Array and Number are valid JSON but not objects, so parsing alone is not enough to accept a
// store. 1e999 is beyond the range of a double, and the byte 0xff never occurs in UTF-8.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsCorruptTest,
                         ::testing::Values(CorruptCase{"CutShort", R"({"Coin":1)"},
                                           CorruptCase{"ZeroFilled", std::string(4096, '\0')},
                                           CorruptCase{"Empty", ""}, CorruptCase{"Array", "[1,2,3]"},
                                           CorruptCase{"Number", "14"},
                                           CorruptCase{"NumberOverflow", R"({"Coin":1e999})"},
                                           CorruptCase{"BadUtf8", "{\"Coin\":\"\xff\"}"},
                                           CorruptCase{"TrailingGarbage", R"({"Coin":1} x)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, ValuesOfAnotherKindAreKeptAsTheyAreAndIgnored) {
    // SaveGrid is a text that happens to contain JSON, so it counts as a string and is returned
    // unescaped. Player holds a real object, which no getter can return.
    const std::string text =
        R"({"Coin":1,"Sound":true,"Odd":null,"Player":{"n":1},"SaveGrid":"{\"listTileSave\":[]}","List":[1]})";
    Spit(Store(), text);
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"prefs.json"}) << "nothing moved aside";
    EXPECT_EQ(prefs.GetInt("Coin"), 1);
    EXPECT_EQ(prefs.GetString("SaveGrid"), R"({"listTileSave":[]})");
    EXPECT_EQ(prefs.GetString("Player", "none"), "none");
    EXPECT_EQ(prefs.GetInt("Sound", -1), -1);
    // One warning lists all ignored keys in the order of the file, instead of one warning each.
    EXPECT_EQ(CountLogged(Log::Level::Warning, "'Sound', 'Odd', 'Player', 'List'"), 1);
    prefs.SetInt("Coin", 2);
    ASSERT_TRUE(prefs.Flush());
    // Only Coin differs from the text read in. The values the store cannot use are written back
    // unchanged and in their places.
    EXPECT_EQ(
        Slurp(Store()),
        R"({"Coin":2,"Sound":true,"Odd":null,"Player":{"n":1},"SaveGrid":"{\"listTileSave\":[]}","List":[1]})");
}

TEST_F(PrefsTest, CorruptStoresMovedAsideInTheSameSecondKeepDistinctNames) {
    // None of the three texts is complete JSON. The clock is fixed, so all three ask for the same
    // name, and the later ones get -1 and -2 rather than overwriting an earlier copy.
    const std::string damaged[] = {"{", "[", "nul"};
    for (const std::string& bytes : damaged) {
        Spit(Store(), bytes);
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir_));
    }
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt-20240305-140907"), "{");
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt-20240305-140907-1"), "[");
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt-20240305-140907-2"), "nul");
}

TEST_F(PrefsTest, ValuesNestedTooDeepAreLeftOutAndTheRestPlaysOn) {
    // Written back whole, a value 70,000 levels deep would overflow the writer's stack at every start.
    Spit(Store(), R"({"Coin":5,"Deep":)" + std::string(70000, '[') + std::string(70000, ']') +
                      R"(,"Shallow":[[1]],"Player":"{\"Score\":3}"})");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_EQ(prefs.GetInt("Coin"), 5);
    EXPECT_EQ(prefs.GetString("Player"), R"({"Score":3})");
    // Only the value that is too deep goes. Shallow, an array two levels deep, stays, although no
    // getter can return it.
    EXPECT_FALSE(prefs.HasKey("Deep"));
    EXPECT_TRUE(prefs.HasKey("Shallow"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.corrupt-20240305-140907")) << "the file as it was is kept";
    // No key was set here: leaving a value out on opening is itself a change, so this flush writes
    // the shortened store.
    ASSERT_TRUE(prefs.Flush()) << prefs.WriteError();
    EXPECT_EQ(Slurp(Store()), R"({"Coin":5,"Shallow":[[1]],"Player":"{\"Score\":3}"})");
}

TEST_F(PrefsTest, AStoreOfTooManyKeysKeepsTheGamesOwnAndTheFirstOthers) {
    // Every read looks through the keys: 200,000 of them slowed the game to a crawl. The game's own
    // come last here, where a plain cut would drop them.
    nlohmann::ordered_json many = nlohmann::ordered_json::object();
    // 500 over the limit. With a limit of N the other keys run from k0 to k(N+499), of which k0 to
    // k(N-1) are kept.
    const int total = static_cast<int>(Prefs::kMaxOtherKeys) + 500;
    for (int i = 0; i < total; ++i) many["k" + std::to_string(i)] = i;
    many["Player"] = R"({"Score":3})";
    many["Coin"] = 7;
    Spit(Store(), many.dump());
    Prefs prefs;
    // Must come before Open, which decides while loading which keys to drop. Keys named here do
    // not count toward the limit.
    prefs.KeepKeys({"Player", "Coin"});
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_EQ(prefs.GetString("Player"), R"({"Score":3})");
    EXPECT_EQ(prefs.GetInt("Coin"), 7);
    const int last = static_cast<int>(Prefs::kMaxOtherKeys) - 1;
    EXPECT_EQ(prefs.GetInt("k" + std::to_string(last)), last) << "the first others are kept";
    EXPECT_FALSE(prefs.HasKey("k" + std::to_string(last + 1)));
    // The warning gives the number of other keys found, not the number dropped.
    EXPECT_EQ(CountLogged(Log::Level::Warning, std::to_string(total) + " keys besides the game's own"), 1);
    EXPECT_EQ(Slurp(dir_ / "prefs.json.corrupt-20240305-140907"), many.dump())
        << "the file as it was is kept";
    ASSERT_TRUE(prefs.Flush()) << prefs.WriteError();
    // The limit's worth of other keys plus Player and Coin.
    EXPECT_EQ(nlohmann::json::parse(Slurp(Store())).size(), Prefs::kMaxOtherKeys + 2);
}

TEST_F(PrefsTest, UnreadableStoreIsMovedAside) {
    // A folder under the store's name cannot be read as a file by any user, so this works without
    // changing permissions. It is moved aside whole, which frees the name for the flush below.
    fs::create_directory(Store());
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json.corrupt-20240305-140907"));
    EXPECT_EQ(CountLogged(Log::Level::Warning, "cannot be read"), 1);
    prefs.SetInt("Coin", 3);
    EXPECT_TRUE(prefs.Flush());
}

TEST_F(PrefsTest, LeftoverTempFileIsRemovedAndTheStoreKept) {
    Spit(Store(), R"({"Coin":5})");
    // The temp files hold other values for Coin, yet the store's 5 wins: a temp file that was
    // never renamed is not a finished write and is not used for recovery.
    Spit(TempPathFor(Store()), R"({"Coin":9,"Na)");
    Spit(fs::path(TempPathFor(Store()).string() + "-x1Y2z3"), R"({"Coin":7)");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    EXPECT_EQ(prefs.GetInt("Coin"), 5);
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, RussianKeysAndTextsRoundTripAsPlainUtf8) {
    const std::string name = "Игрок №1 — ёжик";
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    prefs.SetString("Name", name);
    prefs.SetInt("Язык", 2);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_NE(Slurp(Store()).find(name), std::string::npos) << "written as UTF-8, not escaped";

    Prefs reopened;
    ASSERT_TRUE(reopened.Open(dir_));
    EXPECT_EQ(reopened.GetString("Name"), name);
    EXPECT_EQ(reopened.GetInt("Язык"), 2);
}

TEST_F(PrefsTest, FloatsReadBackBitForBitAndNonFiniteOnesAreRefused) {
    // Values that a careless round trip would change: fractions with no exact binary form, 2 to
    // the power 24, negative zero, and the largest, smallest normal and smallest denormal floats.
    const float values[] = {0.1f,
                            1.f / 3.f,
                            -2.5f,
                            123456.789f,
                            16777216.f,
                            1e-30f,
                            -0.f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    for (std::size_t i = 0; i < std::size(values); ++i) prefs.SetFloat("f" + std::to_string(i), values[i]);
    // JSON has no form for NaN or infinity. Such a value is dropped with a warning when it is set,
    // so the key never comes into being.
    prefs.SetFloat("nan", std::nanf(""));
    prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
    EXPECT_EQ(CountLogged(Log::Level::Warning, "non-finite"), 2);
    ASSERT_TRUE(prefs.Flush());

    Prefs reopened;
    ASSERT_TRUE(reopened.Open(dir_));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        // Compares the bits because == would take -0.f and 0.f as equal and miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
    EXPECT_FALSE(reopened.HasKey("nan"));
    EXPECT_FALSE(reopened.HasKey("inf"));
}

TEST_F(PrefsTest, OpenCreatesFoldersAndFailsOnlyWhenItCannot) {
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(dir_ / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
    EXPECT_EQ(prefs.File(), dir_ / "a" / "b" / "prefs.json");

    Spit(dir_ / "plain", "x");
    // No folder can be made below a plain file, so Open returns false and logs one error that
    // names the path.
    Prefs blocked;
    EXPECT_FALSE(blocked.Open(dir_ / "plain" / "sub"));
    EXPECT_EQ(CountLogged(Log::Level::Error, "plain"), 1);
    // It still serves the run from memory.
    blocked.SetInt("Coin", 4);
    EXPECT_EQ(blocked.GetInt("Coin"), 4);
}

TEST_F(PrefsTest, InMemoryStoreForgetsTheDisk) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir_));
    prefs.SetInt("Coin", 1);
    ASSERT_TRUE(prefs.Flush());

    // Drops the loaded values and the link to the file, and starts the write count again from 0.
    // Flush then reports success with nothing to write to, and the store on disk keeps its 1.
    prefs.OpenInMemory();
    EXPECT_FALSE(prefs.HasKey("Coin"));
    prefs.SetInt("Coin", 2);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 0);
    EXPECT_EQ(Slurp(Store()), R"({"Coin":1})");
}

TEST(SaveDirTest, FollowsXdgDataHomeOnlyWhenAbsolute) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME is used with the game's folder added. A relative one is ignored,
    // since it would depend on the directory the game was started from, and the path under HOME is
    // used instead.
    const Case cases[] = {
        {"/data/share", "/data/share/fourteen"},
        {"relative/share", "/home/ann/.local/share/fourteen"},
        {"", "/home/ann/.local/share/fourteen"},
        {nullptr, "/home/ann/.local/share/fourteen"},
    };
    // Set once for all rows, so the fallback path does not depend on who runs the test.
    const ScopedEnv home("HOME", "/home/ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultSaveDir(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace fourteen
