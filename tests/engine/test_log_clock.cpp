// The device clock, the device language and the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "scoped_env.h"

namespace fourteen {

// Sits in the same namespace as LocalDateTime so that argument-dependent lookup lets GoogleTest
// print one when an expectation fails. Fields are not padded: the first expected value below
// prints as 2024-1-1 0:0:15.
std::ostream& operator<<(std::ostream& out, const LocalDateTime& t) {
    return out << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
               << t.second;
}

namespace Log {
// Has to be in Log, the namespace of Level, for GoogleTest to find it; otherwise a failed
// comparison of levels would print raw bytes or a number. Whatever is neither Message nor Warning
// prints as Error.
void PrintTo(Level level, std::ostream* out) {
    *out << (level == Level::Message ? "Message" : level == Level::Warning ? "Warning" : "Error");
}
}  // namespace Log

namespace {

namespace fs = std::filesystem;

using testing_env::ScopedEnv;

// One row of the table below: start moved by a signed number of seconds has to give expected.
struct AdvanceCase {
    LocalDateTime start;
    std::int64_t seconds;
    LocalDateTime expected;
};

TEST(TestClockTest, AdvanceCarriesAcrossDaysMonthsYearsAndLeapDays) {
    // The rows cover each carry in turn. 2100 is divisible by 100 but not by 400, so 28 February
    // is followed by 1 March, while 2000 does have a 29th. Thirty days from 31 January 2024 use up
    // all 29 days of February and land on 1 March. The negative rows borrow backwards, the last
    // one to before 1970, where Unix time is below zero.
    const AdvanceCase cases[] = {
        {{2023, 12, 31, 23, 59, 30}, 45, {2024, 1, 1, 0, 0, 15}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}},
        {{2100, 2, 28, 12, 0, 0}, 86400, {2100, 3, 1, 12, 0, 0}},
        {{2000, 2, 28, 12, 0, 0}, 86400, {2000, 2, 29, 12, 0, 0}},
        {{2024, 1, 31, 12, 0, 0}, 30 * 86400, {2024, 3, 1, 12, 0, 0}},
        {{2024, 3, 1, 0, 0, 10}, -20, {2024, 2, 29, 23, 59, 50}},
        {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.seconds);
        TestClock clock(c.start);
        // Comparing the difference checks that the wall clock and the Unix count move together,
        // whatever value the count starts from.
        const std::int64_t before = clock.UnixSeconds();
        clock.advance(c.seconds);
        EXPECT_EQ(clock.Now(), c.expected);
        EXPECT_EQ(clock.UnixSeconds() - before, c.seconds);
    }
}

TEST(TestClockTest, UnixSecondsFollowTheZoneAndSetNormalisesFields) {
    // The optional second argument is the zone's offset in seconds east of UTC. It is subtracted
    // from the wall time: 03:00 at 3 * 3600 is midnight UTC, hence 0.
    EXPECT_EQ(TestClock({1970, 1, 1, 0, 0, 0}).UnixSeconds(), 0);
    EXPECT_EQ(TestClock({2024, 1, 1, 0, 0, 0}).UnixSeconds(), 1704067200);
    EXPECT_EQ(TestClock({1970, 1, 1, 3, 0, 0}, 3 * 3600).UnixSeconds(), 0) << "three hours east of UTC";

    TestClock clock;
    // Month 13 carries into January of the next year.
    clock.set({2024, 13, 1, 0, 0, 0});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2025, 1, 1, 0, 0, 0}));
    // Three fields are out of range at once: day 0 of March is 29 February, hour 24 moves that on
    // to 1 March 00:00:00, and second -1 steps back to 29 February 23:59:59.
    clock.set({2024, 3, 0, 24, 0, -1});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 2, 29, 23, 59, 59}));
}

// The calendar runs from the start of year 1 to the last second of year 9999, and conversions
// clamp to those ends. Plain addition near the limits of int64 would be signed overflow, which is
// undefined behaviour in C++, so the clamping has to happen before the sum goes wrong.
TEST(CalendarTest, TimesBeyondItsYearsAreHeldAtItsEndsWithoutOverflow) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(FromCivilSeconds(kMin), (LocalDateTime{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(FromCivilSeconds(kMax), (LocalDateTime{9999, 12, 31, 23, 59, 59}));
    EXPECT_EQ(AddSeconds({2026, 1, 1, 0, 0, 0}, kMax).year, 9999);
    EXPECT_EQ(AddSeconds({2026, 1, 1, 0, 0, 0}, kMin).year, 1);
    // Everything is extreme here: the largest int as year, a month and a day that still need
    // carrying, and the largest step on top. The result still has to stop at year 9999.
    EXPECT_EQ(AddSeconds({std::numeric_limits<int>::max(), 13, 40, 0, 0, 0}, kMax).year, 9999);
    EXPECT_EQ(FromCivilSeconds(CivilSeconds({std::numeric_limits<int>::min(), 1, 1, 0, 0, 0})).year, 1);
    for (const LocalDateTime& good :
         {LocalDateTime{2024, 2, 29, 23, 59, 59}, LocalDateTime{1, 1, 1, 0, 0, 0}})
        EXPECT_TRUE(IsCalendarDate(good)) << good;
    // Each value breaks one rule only: month 13, a year above 9999, 29 February in a common year,
    // hour 24, year 0, second -1. IsCalendarDate refuses such fields, whereas TestClock::set
    // carries them over.
    for (const LocalDateTime& bad : {LocalDateTime{2026, 13, 1, 0, 0, 0}, LocalDateTime{99999, 1, 1, 0, 0, 0},
                                     LocalDateTime{2023, 2, 29, 0, 0, 0}, LocalDateTime{2026, 1, 1, 24, 0, 0},
                                     LocalDateTime{0, 1, 1, 0, 0, 0}, LocalDateTime{2026, 1, 1, 0, 0, -1}})
        EXPECT_FALSE(IsCalendarDate(bad)) << bad;
}

TEST(ShiftedClockTest, ShiftsItsBaseAndFollowsIt) {
    TestClock base({2024, 5, 31, 23, 30, 0});
    // The shifted clock reads its base anew at each call, as the advance further down shows, so
    // base is declared first and therefore destroyed last.
    ShiftedClock shifted(base);
    EXPECT_EQ(shifted.Now(), base.Now());

    shifted.Shift(3600);
    EXPECT_EQ(shifted.Now(), (LocalDateTime{2024, 6, 1, 0, 30, 0}));
    EXPECT_EQ(shifted.UnixSeconds(), base.UnixSeconds() + 3600);

    base.advance(60);
    EXPECT_EQ(shifted.Now(), (LocalDateTime{2024, 6, 1, 0, 31, 0}));
    // Shifts add up instead of replacing each other: 3600 - 7200 leaves -3600. The base stands at
    // 23:31 by now, so the shifted time is 22:31 on the same day.
    shifted.Shift(-7200);
    EXPECT_EQ(shifted.Offset(), -3600);
    EXPECT_EQ(shifted.Now(), (LocalDateTime{2024, 5, 31, 22, 31, 0}));
}

TEST(DeviceClockTest, IsTheSystemClockUnlessReplaced) {
    // A dynamic_cast of a pointer gives null when the object is of another type, so this checks
    // which clock is installed without comparing times.
    EXPECT_NE(dynamic_cast<SystemClock*>(&DeviceClock()), nullptr);
    TestClock test({2030, 7, 4, 8, 0, 0});
    SetDeviceClock(&test);
    EXPECT_EQ(DeviceClock().Now(), test.Now());
    EXPECT_EQ(DeviceClock().UnixSeconds(), test.UnixSeconds());
    // Null brings the system clock back. It must happen before the local clock is destroyed, since
    // the device clock is shared by the whole process and would otherwise refer to a dead object
    // in later tests.
    SetDeviceClock(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&DeviceClock()), nullptr);
}

TEST(SystemClockTest, LocalTimeMatchesUnixTimeInTheMachineZone) {
    struct Case {
        const char* tz;
        std::int64_t eastOfUtc;
    };
    // POSIX zone strings count hours west of UTC, so "MSK-3" is three hours east.
    const Case cases[] = {{"UTC0", 0}, {"MSK-3", 3 * 3600}, {"PST8", -8 * 3600}};
    const SystemClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        const ScopedEnv tz("TZ", c.tz);
        // The C library keeps its own copy of the zone, and tzset makes it read TZ again after the
        // change.
        tzset();
        // CivilSeconds counts the wall fields as if they were UTC, so subtracting the real Unix
        // time leaves the zone's offset: 10800 for MSK-3 and -28800 for PST8.
        const std::int64_t local = CivilSeconds(clock.Now());
        const std::int64_t utc = clock.UnixSeconds();
        // The second may tick between the two readings.
        EXPECT_LE(std::abs(local - utc - c.eastOfUtc), 1) << clock.Now();
    }
    // Runs after the last ScopedEnv of the loop is gone, so the library's zone follows the
    // environment again and not the last row.
    tzset();
}

TEST(DeviceLanguageTest, FirstSetLocaleVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The order of precedence is LC_ALL, LC_MESSAGES, LANG, and a null means the variable is not
    // set. Only the language part counts, so ru_UA gives ru, and a language other than Russian,
    // such as uk, falls back to en. A plain "C" also decides: it gives en although LANG is
    // Russian.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en"},       {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, "en_US.UTF-8", "en"}, {nullptr, nullptr, "uk_UA.UTF-8", "en"},
        {"ru_UA.UTF-8", nullptr, nullptr, "ru"}, {"en_US.UTF-8", nullptr, "ru_RU.UTF-8", "en"},
        {nullptr, "C", "ru_RU.UTF-8", "en"},     {"", "ru_RU.UTF-8", "en_US.UTF-8", "ru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
                     << (c.lang ? c.lang : "-"));
        // All three variables are set in every row, nulls included, so the locale of the machine
        // running the test cannot leak into the result.
        const ScopedEnv all("LC_ALL", c.lcAll);
        const ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(DeviceLanguage(), c.expected);
    }
}

// The log is global to the process, so each test starts with an empty recent list and its own
// folder, and ends with no file attached.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests that run in parallel out of each other's
        // folders. What an earlier process with the same id left there is removed before use.
        dir_ = fs::path(::testing::TempDir()) / ("fourteen_" + std::string(info->test_suite_name()) + "_" +
                                                 info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The log lets go of its file before the folder is deleted, so the next test cannot write
        // to a file that belonged to this one.
        Log::SetFile({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogTest, FileGetsTaggedLinesAppendedAndRussianUnchanged) {
    const fs::path file = dir_ / "fourteen.log";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // log opens the file.
    std::ofstream(file) << "earlier run\n";
    Log::SetFile(file);
    Log::Message("start");
    Log::Warning("Нет сохранения: ёж");
    Log::Error("boom");
    Log::SetFile({});
    Log::Message("after the file was let go");
    EXPECT_EQ(ReadFile(file).value_or(""),
              "earlier run\n[message] start\n[warning] Нет сохранения: ёж\n[error] boom\n");
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    // The parent folder does not exist and SetFile does not make it. The failure becomes a warning
    // in the recent list, ahead of the message, which makes two entries.
    Log::SetFile(dir_ / "missing" / "fourteen.log");
    Log::Message("still here");
    ASSERT_EQ(Log::Recent().size(), 2u);
    EXPECT_EQ(Log::Recent()[0].level, Log::Level::Warning);
    EXPECT_NE(Log::Recent()[0].text.find("missing"), std::string::npos);
    EXPECT_EQ(Log::Recent()[1].text, "still here");
}

TEST_F(LogTest, FileStaysUnderItsCapWithOneOlderFileKept) {
    const fs::path file = dir_ / "fourteen.log";
    // These 501 bytes are already over the cap of 200, so the old contents must not be carried on
    // in the new file.
    std::ofstream(file) << std::string(500, 'x') << "\n";  // a big file from an earlier run
    std::ofstream(Log::OlderFile(file)) << "oldest run\n";
    constexpr std::uintmax_t kCap = 200;
    Log::SetFile(file, kCap);
    for (int i = 0; i < 100; ++i) Log::Message("line " + std::to_string(i));
    const std::string newest = ReadFile(file).value_or("");
    const std::string older = ReadFile(Log::OlderFile(file)).value_or("");
    EXPECT_LE(newest.size(), kCap);
    EXPECT_LE(older.size(), kCap);
    EXPECT_TRUE(newest.ends_with("[message] line 99\n")) << newest;
    EXPECT_EQ(older.find("oldest run"), std::string::npos) << "only one older file is kept";
    EXPECT_EQ(older.find('x'), std::string::npos);
    // The two files hold the latest lines without a gap.
    const std::string both = older + newest;
    // Ten lines of 18 bytes are 180 bytes, but a change of file may fall between any two of them.
    // That is why the older text is joined in front of the newest before the search.
    for (int i = 90; i < 100; ++i)
        EXPECT_NE(both.find("[message] line " + std::to_string(i) + "\n"), std::string::npos) << i;
    // Counts the folder's entries, so a third file under any other name would fail the test.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(LogTest, AHugeLineIsCutAndTheFileStaysUnderItsCap) {
    const fs::path file = dir_ / "fourteen.log";
    Log::SetFile(file);
    // The text is over 10 MiB (10 << 20 bytes). It has to be cut both in the file and in the
    // recent list, which would otherwise hold it in memory.
    Log::Warning("key '" + std::string(10 << 20, 'k') + "' ignored");
    Log::Message("next");
    const std::string text = ReadFile(file).value_or("");
    EXPECT_LT(text.size(), 64u * 1024) << "one line cannot fill the file";
    EXPECT_NE(text.find("bytes more)"), std::string::npos) << "the cut says so";
    EXPECT_TRUE(text.ends_with("[message] next\n"));
    EXPECT_LT(Log::Recent().front().text.size(), 64u * 1024);
}

TEST_F(LogTest, TheFileIsTheOwnersAloneAndNeverALinkOrPipe) {
    const fs::path file = dir_ / "fourteen.log", victim = dir_ / "victim";
    std::ofstream(victim) << "precious\n";
    std::ofstream(file) << "earlier, made open to all\n";
    // Mode 0604: the log has to take the others' read right away from a file that already exists,
    // not merely create new ones with tight rights.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    Log::SetFile(file);
    Log::Message("one");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Two things are planted under the log's name in turn. Writing through the link would change
    // the victim, and opening a pipe for writing with no reader would normally block, so a wrong
    // open would hang the test.
    for (const auto& plant : std::vector<std::function<void()>>{
             [&] { fs::create_symlink(victim, file); },
             [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         }) {
        Log::SetFile({});
        // The name has to be free first, because neither create_symlink nor mkfifo replaces an
        // existing entry.
        fs::remove(file);
        plant();
        Log::SetFile(file);  // neither followed nor waited on: a file of its own takes the name
        Log::Message("two");
        Log::SetFile({});
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(ReadFile(file).value_or(""), "[message] two\n");
    }
    EXPECT_EQ(ReadFile(victim).value_or(""), "precious\n");
}

TEST_F(LogTest, RecentKeepsTheLast256LinesOldestFirst) {
    for (int i = 0; i < 300; ++i) {
        const std::string text = "line " + std::to_string(i);
        i % 3 == 0 ? Log::Message(text) : i % 3 == 1 ? Log::Warning(text) : Log::Error(text);
    }
    const auto& recent = Log::Recent();
    ASSERT_EQ(recent.size(), Log::kRecentLines);
    EXPECT_EQ(recent.front().text, "line 44");
    EXPECT_EQ(recent.front().level, Log::Level::Error);
    EXPECT_EQ(recent[1].level, Log::Level::Message);
    EXPECT_EQ(recent.back().text, "line 299");
    Log::ClearRecent();
    EXPECT_TRUE(Log::Recent().empty());
}

}  // namespace
}  // namespace fourteen
