// The JSON record serialiser: field order, defaults, kinds, nesting and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json_record.h"

namespace fourteen {
namespace {

// The gap before 8 tells the enum's value apart from its position, which would be 2.
enum class Kind { Plain = 0, Hole = 1, Lock = 8 };

struct Date {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    // Compares field by field, so the tests can check a whole record at once and notice a change
    // in a field they do not name.
    bool operator==(const Date&) const = default;
};
FOURTEEN_RECORD(Date, Year, Month, Day)

struct Quest {
    int Type_Task = 0;
    int Task = 0;
    bool Completed = false;
    Kind Cell = Kind::Plain;
    bool operator==(const Quest&) const = default;
};
FOURTEEN_RECORD(Quest, Type_Task, Task, Completed, Cell)

// Defaults other than zero, so that "kept the default" and "set to zero" differ.
struct Profile {
    std::string Name = "guest";
    int Coin = 10;
    float Speed = 0.1f;
    double Ratio = 0.25;
    bool Sound = true;
    Kind Cell = Kind::Lock;
    Date Start{2024, 1, 1};
    std::vector<Quest> Quests;
    std::vector<int> Levels;
    std::vector<std::string> Tags;
    std::vector<bool> Flags;
    bool operator==(const Profile&) const = default;
};
FOURTEEN_RECORD(Profile, Name, Coin, Speed, Ratio, Sound, Cell, Start, Quests, Levels, Tags, Flags)

struct Order {
    // Deliberately not in alphabetical order, so a writer that sorted its keys would be noticed.
    int zeta = 1;
    int alpha = 2;
    int mid = 3;
};
FOURTEEN_RECORD(Order, zeta, alpha, mid)

// As many fields as the macro takes.
struct Wide {
    int f00 = 0, f01 = 0, f02 = 0, f03 = 0, f04 = 0, f05 = 0, f06 = 0, f07 = 0;
    int f08 = 0, f09 = 0, f10 = 0, f11 = 0, f12 = 0, f13 = 0, f14 = 0, f15 = 0;
    int f16 = 0, f17 = 0, f18 = 0, f19 = 0, f20 = 0, f21 = 0, f22 = 0, f23 = 0;
    int f24 = 0, f25 = 0, f26 = 0, f27 = 0, f28 = 0, f29 = 0, f30 = 0, f31 = 0;
    int f32 = 0, f33 = 0, f34 = 0, f35 = 0, f36 = 0, f37 = 0, f38 = 0, f39 = 0;
    int f40 = 0, f41 = 0, f42 = 0, f43 = 0, f44 = 0, f45 = 0, f46 = 0, f47 = 0;
    int f48 = 0, f49 = 0, f50 = 0, f51 = 0, f52 = 0, f53 = 0, f54 = 0, f55 = 0;
    int f56 = 0, f57 = 0, f58 = 0, f59 = 0, f60 = 0, f61 = 0, f62 = 0, f63 = 0;
};
FOURTEEN_RECORD(Wide, f00, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16,
                f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35,
                f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54,
                f55, f56, f57, f58, f59, f60, f61, f62, f63)

TEST(JsonRecordTest, WritesCompactKeysInDeclaredOrderEnumsAsIntegersShortFloats) {
    EXPECT_EQ(ToJson(Order{}), R"({"zeta":1,"alpha":2,"mid":3})");
    // Speed is a float and must print as 0.1, without the extra digits it has as a double. Empty
    // lists are written as [] and not left out.
    EXPECT_EQ(ToJson(Profile{}),
              R"({"Name":"guest","Coin":10,"Speed":0.1,"Ratio":0.25,"Sound":true,"Cell":8,)"
              R"("Start":{"Year":2024,"Month":1,"Day":1},"Quests":[],"Levels":[],"Tags":[],"Flags":[]})");
}

TEST(JsonRecordTest, AbsentKeysKeepWhatTheRecordHad) {
    // Coin is set to its zero on purpose, Start names just one of its three fields, and a key the
    // record does not have is passed over without an error.
    const Result<Profile> read = FromJson<Profile>(R"({"Coin":0,"Start":{"Day":9},"Unknown":[1,2]})");
    ASSERT_TRUE(read.ok()) << read.error();
    Profile expected;
    expected.Coin = 0;
    // Year and Month stay at 2024 and 1, the default that Profile gives, and not at the zeros of a
    // fresh Date.
    expected.Start.Day = 9;
    EXPECT_EQ(read.value(), expected);

    Profile existing;
    existing.Name = "Анна";
    existing.Levels = {4, 5};
    // Each field of this entry differs from the default, so anything carried over into the new
    // list entry would show.
    existing.Quests = {Quest{1, 2, true, Kind::Hole}};
    std::string error;
    ASSERT_TRUE(FromJsonOverwrite(R"({"Coin":4,"Levels":[7],"Quests":[{"Task":3}]})", existing, &error))
        << error;
    EXPECT_EQ(existing.Name, "Анна");
    EXPECT_EQ(existing.Coin, 4);
    EXPECT_EQ(existing.Levels, std::vector<int>{7}) << "a present list replaces the old one whole";
    EXPECT_EQ(existing.Quests, (std::vector<Quest>{Quest{0, 3, false, Kind::Plain}}))
        << "list entries start from the entry's defaults";
}

TEST(JsonRecordTest, NestedRecordsVectorsAndEnumsRoundTrip) {
    Profile p;
    p.Name = "Игрок \"№1\"\n";
    // The smallest int. It is written as a subtraction because 2147483648 does not fit an int, so
    // its negation would have a wider type.
    p.Coin = -2147483647 - 1;
    // A third has no exact decimal form, so the text must carry enough digits to give back the
    // very same float.
    p.Speed = 1.f / 3.f;
    p.Ratio = 1e-300;
    p.Sound = false;
    p.Cell = Kind::Hole;
    p.Start = {2025, 12, 31};
    p.Quests = {{0, 5, false, Kind::Lock}, {2, 100, true, Kind::Plain}};
    p.Levels = {1, 2, 3};
    p.Tags = {"", "ёж"};
    // A std::vector<bool> packs its values as bits and has no real bool to refer to, so it cannot
    // be read and written quite like the other lists.
    p.Flags = {true, false, true};
    const std::string text = ToJson(p);
    EXPECT_NE(text.find(R"("Cell":1)"), std::string::npos) << text;
    const Result<Profile> back = FromJson<Profile>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), p);

    // Lists of records stand on their own too.
    const Result<std::vector<Quest>> quests = FromJson<std::vector<Quest>>(ToJson(p.Quests));
    ASSERT_TRUE(quests.ok()) << quests.error();
    EXPECT_EQ(quests.value(), p.Quests);
}

TEST(JsonRecordTest, EveryFieldOfTheWidestRecordIsWrittenAndRead) {
    Wide w;
    // Pointers in declared order, so the fields can be filled by index.
    int* fields[] = {&w.f00, &w.f01, &w.f02, &w.f03, &w.f04, &w.f05, &w.f06, &w.f07, &w.f08, &w.f09, &w.f10,
                     &w.f11, &w.f12, &w.f13, &w.f14, &w.f15, &w.f16, &w.f17, &w.f18, &w.f19, &w.f20, &w.f21,
                     &w.f22, &w.f23, &w.f24, &w.f25, &w.f26, &w.f27, &w.f28, &w.f29, &w.f30, &w.f31, &w.f32,
                     &w.f33, &w.f34, &w.f35, &w.f36, &w.f37, &w.f38, &w.f39, &w.f40, &w.f41, &w.f42, &w.f43,
                     &w.f44, &w.f45, &w.f46, &w.f47, &w.f48, &w.f49, &w.f50, &w.f51, &w.f52, &w.f53, &w.f54,
                     &w.f55, &w.f56, &w.f57, &w.f58, &w.f59, &w.f60, &w.f61, &w.f62, &w.f63};
    // The values are all different and none is 0, so a field that was swapped shows up, and so
    // does one that was skipped and kept its default.
    for (int i = 0; i < 64; ++i) *fields[i] = i * 3 + 1;
    // An ordered_json keeps the keys in the order of the text, which lets the loop below check the
    // order as well as the values.
    const auto json = nlohmann::ordered_json::parse(ToJson(w));
    ASSERT_EQ(json.size(), 64u);
    int i = 0;
    for (const auto& [key, value] : json.items()) {
        // Rebuilds the two-digit name: 7 gives "f07" and 12 gives "f12".
        EXPECT_EQ(key, (i < 10 ? "f0" : "f") + std::to_string(i));
        EXPECT_EQ(value, i * 3 + 1);
        ++i;
    }
    const Result<Wide> back = FromJson<Wide>(ToJson(w));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value().f00, 1);
    // 40 * 3 + 1, and below it 63 * 3 + 1 for the last field.
    EXPECT_EQ(back.value().f40, 121);
    EXPECT_EQ(back.value().f63, 190);
}

struct BadInput {
    // A std::string and not a char pointer, because one case consists of zero bytes and would
    // otherwise end before its first.
    std::string text;
    std::string error;  // a part of the expected message
};

TEST(JsonRecordTest, BadInputGivesAnErrorValueAndLeavesTheRecordAlone) {
    // Bytes are counted from 1: in {"Coin":} the stray brace is the ninth. 3000000000 is valid
    // JSON but above an int's 2147483647, and 1e39 fits a double but not a float, so both are
    // refused by the field and named with its key; 1e999 is too large even for a double and fails
    // in the parser. Paths join nested keys with a dot and give list positions from 0, as in
    // Quests[1].Completed.
    const BadInput cases[] = {
        {"", "JSON parse error at byte 1: "},
        {R"({"Coin":})", "JSON parse error at byte 9: syntax error"},
        {R"({"Coin":1} x)", "JSON parse error at byte"},
        {std::string(16, '\0'), "JSON parse error at byte"},
        {"{\"Name\":\"\xff\"}", "JSON parse error at byte"},
        {R"({"Ratio":1e999})", "JSON parse error"},
        {"[1]", "expected object"},
        {R"({"Coin":"10"})", "key 'Coin': expected integer"},
        {R"({"Coin":1.5})", "key 'Coin': expected integer"},
        {R"({"Coin":true})", "key 'Coin': expected integer"},
        {R"({"Coin":null})", "key 'Coin': expected integer"},
        {R"({"Coin":3000000000})", "key 'Coin': integer out of range"},
        {R"({"Coin":-3000000000})", "key 'Coin': integer out of range"},
        {R"({"Sound":1})", "key 'Sound': expected boolean"},
        {R"({"Name":5})", "key 'Name': expected string"},
        {R"({"Speed":"fast"})", "key 'Speed': expected number"},
        {R"({"Speed":1e39})", "key 'Speed': number out of range"},
        {R"({"Cell":"Lock"})", "key 'Cell': expected integer"},
        {R"({"Start":5})", "key 'Start': expected object"},
        {R"({"Start":{"Month":"May"}})", "key 'Start.Month': expected integer"},
        {R"({"Quests":{}})", "key 'Quests': expected array"},
        {R"({"Quests":[{},{"Completed":1}]})", "key 'Quests[1].Completed': expected boolean"},
        {R"({"Quests":[7]})", "key 'Quests[0]': expected object"},
        {R"({"Levels":[1,"2"]})", "key 'Levels[1]': expected integer"},
        {R"({"Tags":[null]})", "key 'Tags[0]': expected string"},
        {R"({"Coin":5,"Flags":[true,0]})", "key 'Flags[1]': expected boolean"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts out as a success, so the failure checked below can come from nothing but the bad
        // text.
        Result<Profile> read = FromJson<Profile>("{}");
        EXPECT_NO_THROW(read = FromJson<Profile>(c.text));
        EXPECT_FALSE(read.ok());
        // Looks for a part of the message, since some rows give just its beginning.
        EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
        // Even after a failure value() can be read, and it holds a default record rather than a
        // half-filled one.
        EXPECT_EQ(read.value(), Profile{});

        Profile existing;
        existing.Coin = 77;
        existing.Levels = {9};
        // In the last row Coin is valid and comes before the bad Flags entry, so writing straight
        // into the record would turn 77 into 5. This copy is what shows it.
        const Profile before = existing;
        std::string error;
        EXPECT_FALSE(FromJsonOverwrite(c.text, existing, &error));
        // Both ways of reading must report the same message.
        EXPECT_EQ(error, read.error());
        EXPECT_EQ(existing, before)
            << "a failed read changes nothing, not even the fields before the bad one";
    }
}

TEST(JsonRecordTest, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
    Profile p;
    // FF cannot occur in UTF-8. The JSON library's dump throws on such text by default, which
    // would make saving fail over a single bad name.
    p.Name = "a\xff";
    std::string text;
    EXPECT_NO_THROW(text = ToJson(p));
    // EF BF BD is U+FFFD, the replacement character, in UTF-8: the bad byte is exchanged and the
    // "a" before it stays.
    EXPECT_NE(text.find("\"a\xEF\xBF\xBD\""), std::string::npos) << text;
}

}  // namespace
}  // namespace fourteen
