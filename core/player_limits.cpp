/*
 * Brings a Player_Save into its allowed ranges in place and describes each correction in a line of
 * text. ClampStoredRecord passes a single Clamper through the helpers for name, lists, dates and
 * quests, so the lines come out in the order the fields are visited. Flags are left as read.
 * AddCapped stands apart from this and serves sums made later, during play.
 */
#include "core/player_limits.h"

#include <algorithm>
#include <cstdint>

namespace fourteen {
namespace {

// Collects what was changed, as "Field old -> new".
class Clamper {
  public:
    // Both bounds are allowed values, and a value already inside leaves no line. A heart count of
    // 5000 becomes 1000 and adds "Hearts 5000 -> 1000".
    void Int(const std::string& field, int& v, int lo, int hi) {
        const int was = v;
        v = std::clamp(v, lo, hi);
        if (v != was) changed.push_back(field + " " + std::to_string(was) + " -> " + std::to_string(v));
    }
    void Note(const std::string& what) { changed.push_back(what); }
    std::vector<std::string> changed;
};

// Each part is checked alone, not against the calendar, so day 31 passes in any month. Month and
// Day may be 0 because an unset date consists of zeros.
void ClampDate(Clamper& c, const std::string& field, Date& d) {
    c.Int(field + ".Year", d.Year, 0, 9999);
    c.Int(field + ".Month", d.Month, 0, 12);
    c.Int(field + ".Day", d.Day, 0, 31);
    c.Int(field + ".Hour", d.Hour, 0, 23);
    c.Int(field + ".Minute", d.Minute, 0, 59);
    c.Int(field + ".Second", d.Second, 0, 59);
}

// Entries for levels that do not exist mean nothing, and no list grows past kMaxListEntries.
template <class Entry, class Fix>
void KeepEntries(Clamper& c, const std::string& field, std::vector<Entry>& list, int lo, int hi, Fix fix) {
    // Survivors keep their order, and several entries for one level are all kept. Once the list is
    // full, later entries are dropped even if their level is valid.
    std::vector<Entry> kept;
    for (Entry& e : list) {
        if (e.Level < lo || e.Level > hi || kept.size() >= kMaxListEntries) continue;
        fix(c, field + "[level " + std::to_string(e.Level) + "]", e);
        kept.push_back(e);
    }
    // One line covers both reasons for dropping: a level outside the range and a full list.
    if (kept.size() != list.size())
        c.Note(field + ": " + std::to_string(list.size() - kept.size()) + " entries out of range dropped");
    list = std::move(kept);
}

// Cut at a character boundary: a UTF-8 sequence is never split.
void LimitName(Clamper& c, std::string& name) {
    // The limit counts bytes, not characters.
    if (name.size() <= kMaxNameBytes) return;
    // `end` is the first byte to be cut. While that byte is a continuation byte the cut moves
    // back: with a three-byte character at 255 to 257, end goes from 256 to 255 and the whole
    // character is left out.
    std::size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    c.Note("Name cut from " + std::to_string(name.size()) + " to " + std::to_string(end) + " bytes");
    name.resize(end);
}

void ClampQuests(Clamper& c, Task_Quest& t) {
    std::vector<Quest>& q = t.QuestP;
    // Afterwards there are exactly kQuestSlots quests. A list of one gains quests of type 1 and 2;
    // a list of five loses its last two.
    if (static_cast<int>(q.size()) != kQuestSlots) {
        c.Note("TaskQuest.QuestP had " + std::to_string(q.size()) + " quests, not " +
               std::to_string(kQuestSlots));
        // Missing slots get the kind a first start gives them.
        for (int i = static_cast<int>(q.size()); i < kQuestSlots; ++i) q.push_back(Quest{.Type_Task = i});
        q.resize(kQuestSlots);
    }
    for (std::size_t i = 0; i < q.size(); ++i) {
        const std::string at = "TaskQuest.QuestP[" + std::to_string(i) + "]";
        c.Int(at + ".Type_Task", q[i].Type_Task, 0, kMaxCount);
        c.Int(at + ".Task", q[i].Task, 0, kMaxCount);
        c.Int(at + ".Progress", q[i].Progress, 0, kMaxCount);
    }
    c.Int("TaskQuest.ProgresQuest", t.ProgresQuest, 0, kMaxCount);
}

}  // namespace

// 999,999,990 plus 20 gives 1,000,000,000. A value already outside the bounds is pulled in too,
// even with a delta of 0.
int AddCapped(int value, long long delta, int lo, int hi) {
    const long long sum = static_cast<long long>(value) + delta;  // ints and a bounded delta: no overflow
    return static_cast<int>(std::clamp<long long>(sum, lo, hi));
}

std::vector<std::string> ClampStoredRecord(Player_Save& p) {
    Clamper c;
    LimitName(c, p.Name);
    c.Int("levelUnlock", p.levelUnlock, 0, kMaxArcadeLevel);
    // The pointers lead into p itself, so clamping through them changes the record; the names are
    // the labels used in the report.
    for (auto [name, field] : {std::pair<const char*, int*>{"MaxCombo", &p.MaxCombo},
                               {"Max_14", &p.Max_14},
                               {"HighScore", &p.HighScore},
                               {"Attempt", &p.Attempt},
                               {"Score", &p.Score},
                               {"Item_Del", &p.Item_Del},
                               {"Item_Swap", &p.Item_Swap},
                               {"Item_UP", &p.Item_UP},
                               {"Item_Cancel", &p.Item_Cancel},
                               {"Coin", &p.Coin},
                               {"CoinReward", &p.CoinReward}})
        c.Int(name, *field, 0, kMaxCount);
    c.Int("Hearts", p.Hearts, 0, kMaxStoredHearts);
    c.Int("SkinActiv", p.SkinActiv, 0, kMaxSkinIndex);
    c.Int("DayReward", p.DayReward, 0, kMaxDayReward);
    // 0 stays: it marks a record from before difficulty levels, which the loader repairs.
    c.Int("LevelInfinity", p.LevelInfinity, 0, kMaxDifficultyLevel);
    // This bound also limits the loader's loops over unlocked levels to ten rounds.
    c.Int("LevelInfinityUnlock", p.LevelInfinityUnlock, 0, kMaxDifficultyLevel);
    c.Int("LevelUp", p.LevelUp, 0, kLevelUpSpan);
    // Level 0 is accepted here, while the high scores below start at level 1.
    KeepEntries(
        c, "LevelsStars", p.LevelsStars, 0, kMaxArcadeLevel,
        [](Clamper& k, const std::string& at, Levelstar& e) { k.Int(at + ".Star", e.Star, 0, kMaxStars); });
    KeepEntries(c, "LevelHighScore", p.LevelHighScore, 1, kMaxDifficultyLevel,
                [](Clamper& k, const std::string& at, LevelHighScore& e) {
                    k.Int(at + ".HighScore", e.HighScore, 0, kMaxCount);
                });
    ClampDate(c, "Date_Everyday", p.Date_Everyday);
    ClampDate(c, "Date_Heart", p.Date_Heart);
    ClampDate(c, "Date_Task", p.Date_Task);
    ClampDate(c, "Date_FristStart", p.Date_FristStart);
    ClampQuests(c, p.TaskQuest);
    return c.changed;
}

}  // namespace fourteen
