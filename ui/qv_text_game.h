#pragma once
// The text behaviour: puts every label of the scene into the chosen language and fills the labels
// that show numbers (coins, score, moves, goals, task progress, timers).
//
// A label is refreshed by a key when its object name contains the key; a number in the name picks
// an entry of a list (Num). The language files are data/En-en.json and data/Ru-ru.json.
//
// Label numbers the language files provide (entry = the number in the label's name):
//   Title        0 game name, 1-3 modes (Infinity, Record, Arcade), 4-5 level lists, 6-8 shop pages
//                (Items, Coins, Skins), 9-12 items (Undo, Delete, Swap, Level up), 13-16 settings
//                (Sound, Theme, Minimal look, Language), 17-20 online and privacy, 21-23 Score, Best,
//                Stars, 24 task chest, 25 free coins, 26 out of hearts
//   Description  0-2 modes, 3-6 items, 7 hearts, 8 continue by video, 9 continue by coins,
//                10 no more chances, 11-12 restart a board / a level, 13 daily reward, 14 tasks,
//                15 chest full, 16 coin video, 17 booster, 18 skins, 19 tutorial, 20 cloud save,
//                21 not enough coins, 22 level locked, 23 difficulty locked, 24 skin unlocked by score,
//                25 delete the cloud copy, 26 videos between games toward a coin
//   NotMoving    0 no merge left, 1 out of moves, 2 goal not reached
//   TutText      0 "Tutor", 1-7 "Tutor1"-"Tutor7", 8 "Items", 9-12 "Continue"-"Continue4",
//                13 "Continue" after a lost board, 14 "Continue5", 15 "End", 16 "Start"
//   SkinName     skins 0-8, in the order of the price list "Price"
#include <set>
#include <string>
#include <vector>

#include "core/qv_player.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "progression/qv_tasks.h"

namespace fourteen {

class QV_TextGame : public QV_Player {
  public:
    struct BasicText {
        std::string Play;
        std::string Everyday;
        std::string Tasks;
        std::string Exit;
        std::string Shop;
        std::string Day;
        std::string GetanReward;
        std::string MyHighScore;
        std::string Setting;
        std::string Tutorial;
        std::string Booster;
        std::string Block;
        std::string Continue;
        std::string TextExt;
        std::string Hearts;
        std::string GameOver;
        std::string Winner;
        std::string NewRecord;
        std::string Moves;
        std::string Pause;
        std::string Load;
        std::string Restart;
        std::string StartOver;
        std::string LevelTargetTask;
        std::string TimeNextTask;
        std::string LevelNow;
        std::string LevelMove;
        std::string TimeNextReward;
        std::string TimeHeart;
        std::string FullHeart;
        std::string ClickToPlay;
        std::string ClickToCont;
        std::string ComingSoon;
        std::vector<std::string> TutText;
        std::vector<std::string> Title;
        std::vector<std::string> Description;
        std::vector<std::string> NotMoving;
        // The cloud save's status in words: 0-1 signed in as "_" or not, 2-3 the last cloud save at
        // "_" or none, 4-5 the copy kept at start (this device's, the cloud's), 6-7 the details
        // control (show, back), 8 a replaced record kept aside on "_", 9 its put-back button,
        // 10-12 the link code's note (valid until "_"; none came; asking), 13 the link button and
        // panel's title (labels "CloudStatus13_Text").
        std::vector<std::string> CloudStatus;
        // The keys overlay (F1), one line a key.
        std::vector<std::string> Keys;
        // The short notices, "_" filled: 0 coins short by "_", 1 a look that a best score of "_"
        // unlocks, 2 where the privacy policy is.
        std::vector<std::string> Notices;
        // A switch's state in words: 0 on, 1 off (the sound's, beside its label).
        std::vector<std::string> OnOff;
    };
    struct ShopText {
        std::string Buy;
        std::string Use;
        std::string Used;
        std::vector<std::string> SkinName;
        std::string CoinWays;  // how coins are earned, on the shop's coins page
    };
    struct TasksText {
        std::vector<std::string> TypeTask;
        std::vector<std::string> Target_Task;
        std::string Completed;
        std::string Task;
        std::string All;
        std::string Lvl;
        // An arcade goal in words by its kind (merges, pieces of a level made, pieces of a level
        // brought to the collectors): "_" is the count, "#" the piece level.
        std::vector<std::string> Goals;
    };
    // The cards of the local advert service: the line on top, the skip control, tips about the game.
    struct AdvertText {
        std::string Heading;
        std::string Skip;
        std::vector<std::string> Tips;
    };
    // A language file.
    struct Create {
        std::vector<std::string> PoiskL;
        QV_TextGame::BasicText BasicText;
        QV_TextGame::ShopText ShopText;
        QV_TextGame::TasksText TasksText;
        QV_TextGame::AdvertText AdvertText;
    };

    // Every label a refresh may touch, in refresh order; the menu fills it at scene start.
    std::vector<Ref<Text>> AllTextGame;
    // The loaded language file, replaced whole on every load.
    Create Laya;
    // The keys asked for by TextUpdate, oldest first (bounded), so tests can see the refreshes.
    std::vector<std::string> updates;

    void Register() override;
    // Its own creation hook (the language is picked here), so no first-start check.
    void Awake() override;
    void Start() override;
    // The L key switches the language.
    void Update() override;

    // Refreshes the labels whose names contain `why` ("All": every key of PoiskL, in its order).
    void TextUpdate(const std::string& why);
    // Writes a countdown under its heading into every label whose name contains `i`.
    void Time(int h, int m, int s, const std::string& i);
    // The number in an object name: the first of 26, 25, ..., 0 whose decimal text occurs in it.
    static int Num(const std::string& name);
    // English to Russian and back (any other stored value goes to English), then a full refresh.
    void SwitchLanguage();

    // The line of a daily task from its Type_Task and Target_Task values, and its progress.
    std::string TaskLine(int typeTask, int targetTask, bool completed);
    static std::string ProgressLine(int progress, int max);
    // Line n of the cloud save's status, "_" filled with `value`.
    std::string CloudLine(int n, const std::string& value = {});
    // Notice n, "_" filled with `value`.
    std::string NoticeLine(int n, const std::string& value);

  private:
    static constexpr std::size_t kKeptUpdates = 64;

    // Loads the language file named `i` into Laya; a missing or unreadable file leaves it empty.
    void JsLoader(const std::string& i);
    // The text of key `jk` for the label named `name`.
    std::string JJJ(const std::string& jk, const std::string& name);
    std::string LevelTask(int i);
    // Every goal of the arcade level in words, one a line.
    std::string GoalWords();
    std::string Task(const std::string& name);
    std::string Progress(const std::string& name);
    const QV_Tasks::Task* TaskOf(const std::string& name);
    std::string RewardDay(int n);
    std::string UseSkin(const std::string& name) const;
    std::string ItemName(const std::string& rest) const;
    std::string NumberText(const std::string& jk);
    // Whether the name holds a key of PoiskL that is longer than `why` and contains it.
    bool LongerKeyIn(const std::string& name, const std::string& why) const;
    // Entry n of a list of the file; out of range: the empty text, with one warning.
    const std::string& Entry(const std::vector<std::string>& list, int n, const std::string& what);
    // That entry with "_" filled with `value`.
    std::string Filled(const std::vector<std::string>& list, int n, const std::string& what,
                       const std::string& value);
    void WarnOnce(const std::string& what);

    std::set<std::string> warned_;
};

FOURTEEN_RECORD(QV_TextGame::BasicText, Play, Everyday, Tasks, Exit, Shop, Day, GetanReward, MyHighScore,
                Setting, Tutorial, Booster, Block, Continue, TextExt, Hearts, GameOver, Winner, NewRecord,
                Moves, Pause, Load, Restart, StartOver, LevelTargetTask, TimeNextTask, LevelNow, LevelMove,
                TimeNextReward, TimeHeart, FullHeart, ClickToPlay, ClickToCont, ComingSoon, TutText, Title,
                Description, NotMoving, CloudStatus, Keys, Notices, OnOff)
FOURTEEN_RECORD(QV_TextGame::ShopText, Buy, Use, Used, SkinName, CoinWays)
FOURTEEN_RECORD(QV_TextGame::TasksText, TypeTask, Target_Task, Completed, Task, All, Lvl, Goals)
FOURTEEN_RECORD(QV_TextGame::AdvertText, Heading, Skip, Tips)
FOURTEEN_RECORD(QV_TextGame::Create, PoiskL, BasicText, ShopText, TasksText, AdvertText)

}  // namespace fourteen
