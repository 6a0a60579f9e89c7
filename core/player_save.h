/*
 * Plain value types that nest into Player_Save and are turned into JSON and back. Each struct is
 * followed by a FOURTEEN_RECORD line naming all its fields, so a new field has to be added in both
 * places to be stored. The zero and empty defaults matter: a field that cannot be read keeps them,
 * and the loader takes some of them as "not set".
 */
#pragma once
// The player record: every piece of lasting progress, stored as JSON under the key "Player".
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace fourteen {

struct Levelstar {
    int Level = 0;
    int Star = 0;
    // Needed because the constructor below suppresses the implicit one.
    Levelstar() = default;
    Levelstar(int level, int star) : Level(level), Star(star) {}
};
FOURTEEN_RECORD(Levelstar, Level, Star)

struct LevelHighScore {
    int Level = 0;
    int HighScore = 0;
    LevelHighScore() = default;
    LevelHighScore(int level, int highScore) : Level(level), HighScore(highScore) {}
};
FOURTEEN_RECORD(LevelHighScore, Level, HighScore)

struct Quest {
    int Type_Task = 0;
    int Task = 0;
    int Progress = 0;
    bool Completed = false;
    bool NewTask = false;
};
FOURTEEN_RECORD(Quest, Type_Task, Task, Progress, Completed, NewTask)

struct Task_Quest {
    // Held at kQuestSlots entries by ClampQuests; a first start fills it with types 0, 1 and 2.
    std::vector<Quest> QuestP;
    bool QuestComplete = false;
    int ProgresQuest = 0;
};
FOURTEEN_RECORD(Task_Quest, QuestP, QuestComplete, ProgresQuest)

// Local clock time; Year 0 means never set.
struct Date {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    Date() = default;
    Date(int year, int month, int day, int hour, int minute, int second)
        : Year(year), Month(month), Day(day), Hour(hour), Minute(minute), Second(second) {}
    // Equal when all six parts match.
    bool operator==(const Date&) const = default;
};
FOURTEEN_RECORD(Date, Year, Month, Day, Hour, Minute, Second)

struct Player_Save {
    std::string Name;
    // StarOpen raises this to the level just finished and does not lower it.
    int levelUnlock = 0;
    int MaxCombo = 0;
    int Max_14 = 0;
    int HighScore = 0;
    int Attempt = 0;
    int Score = 0;
    int Hearts = 0;
    int Item_Del = 0;
    int Item_Swap = 0;
    int Item_UP = 0;
    int Item_Cancel = 0;
    int Coin = 0;
    int SkinActiv = 0;
    int DayReward = 0;
    int CoinReward = 0;
    int LevelInfinity = 0;
    int LevelInfinityUnlock = 0;
    int LevelUp = 0;
    std::vector<Levelstar> LevelsStars;
    // The type is written with its namespace because the member of the same name hides it inside
    // this struct.
    std::vector<fourteen::LevelHighScore> LevelHighScore;
    Date Date_Everyday;
    Date Date_Heart;
    Date Date_Task;
    Date Date_FristStart;
    Task_Quest TaskQuest;

    // Used when choosing between the local and the cloud save: `others` is older by attempts / score.
    bool More(const Player_Save* others) const { return others && others->Attempt < Attempt; }
    // Strict, like More: equal scores or a null `others` give false, so of two equal records
    // neither wins.
    bool More2(const Player_Save* others) const { return others && others->Score < Score; }
};
FOURTEEN_RECORD(Player_Save, Name, levelUnlock, MaxCombo, Max_14, HighScore, Attempt, Score, Hearts, Item_Del,
                Item_Swap, Item_UP, Item_Cancel, Coin, SkinActiv, DayReward, CoinReward, LevelInfinity,
                LevelInfinityUnlock, LevelUp, LevelsStars, LevelHighScore, Date_Everyday, Date_Heart,
                Date_Task, Date_FristStart, TaskQuest)

}  // namespace fourteen
