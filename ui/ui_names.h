#pragma once
// One home for the names of interface objects that the code looks up. The shipped scene is checked
// against these tables by a test (tests/game/test_scene_names.cpp): a typo in the scene or here fails
// that test, never a player.
#include <string_view>

namespace fourteen::UiNames {

// Screens: shown one at a time; a screen change runs `Men`.
inline constexpr std::string_view Load = "Load";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view PlayLvl = "Play_Lvl";
inline constexpr std::string_view RecordLvl = "Record_Lvl";
inline constexpr std::string_view Game = "Game";
inline constexpr std::string_view kScreens[] = {Load, MainMenu, PlayLvl, RecordLvl, Game};

// Panels (tag "AnimPanel") the navigation names. Minor panels sit under "Indent".
inline constexpr std::string_view kPanels[] = {
    "Pause",   "Chance",   "NoChance",      "Win",         "Heart",           "Shop",
    "2Shop",   "Everyday", "LvlInfoGame",   "PlayLvlInfo", "Arcade_Lvl_Info", "Record_Lvl_Info",
    "Setting", "Tasks",    "GoogleServices"};
inline constexpr std::string_view kMinorPanels[] = {"Restart",   "ExitLvl",        "GameOver",
                                                    "Tutorials", "ServicesStatus", "LinkDevice"};

// The skeleton of a panel, walked by position and name.
inline constexpr std::string_view AnimPanelTag = "AnimPanel";
inline constexpr std::string_view ShopPanelTag = "ShopPanel";
inline constexpr std::string_view Window = "Button";
inline constexpr std::string_view Indent = "Indent";
inline constexpr std::string_view PanelBody = "Panel";
inline constexpr std::string_view Aspect = "Aspect";
inline constexpr std::string_view HideSerizObj = "HideSerizObj";
inline constexpr std::string_view kOrnaments[] = {"в", "н", "л", "п", "вл", "вп", "нл", "нп", "с"};

// Single objects, by exact name.
inline constexpr std::string_view Black = "Black";
inline constexpr std::string_view BlackReward = "BlackReward";
inline constexpr std::string_view MainCamera = "Main Camera";
inline constexpr std::string_view NightStars = "Stars";
inline constexpr std::string_view MenuTiles = "Parent";
inline constexpr std::string_view LvlPanel = "LvlPanel";
inline constexpr std::string_view RecPanel = "RecPanel";
// The light over each level list, faded in and out with its screen (the first child of the screen).
inline constexpr std::string_view ListBackdrop = "Backdrop";
inline constexpr std::string_view WinPanelOwner = "Win";        // its second child is `WinPanel`
inline constexpr std::string_view StarsInGame = "StarsInGame";  // under `WinPanel`
inline constexpr std::string_view WinScore = "WinScore";        // under `WinPanel`

// The level lists: the level buttons made at scene start are named "Lvl<n>" (arcade) and "Rec<n>"
// (record); each list's arrows are "<list>Previous" and "<list>Next".
inline constexpr std::string_view ArcadeList = "Lvl";
inline constexpr std::string_view RecordList = "Rec";
inline constexpr std::string_view PreviousArrow = "Previous";
inline constexpr std::string_view NextArrow = "Next";
inline constexpr std::string_view kListArrows[] = {"LvlPrevious", "LvlNext", "RecPrevious", "RecNext"};
// The arcade level's goals: in the level information panel "Arcade_Lvl_Info", on the board's top bar
// (the scene field `TaskNowLvl`), and in the board's panels "LvlInfoGame" and "PlayLvlInfo". A goal
// entry's text on the board is named "LevelTask" + the goal's position, from 0.
inline constexpr std::string_view LvlTaskPanel = "LvlTaskPanel";
inline constexpr std::string_view LvlTaskInGamePanel = "LvlTaskInGamePanel";
inline constexpr std::string_view TaskNowLvl = "TaskLvl";
inline constexpr std::string_view LevelTaskText = "LevelTask";

// The tasks panel and the reward days (see tools/scenes/progress.py for their shape).
inline constexpr std::string_view TasksPanel = "Tasks_Panel";
inline constexpr std::string_view TasksWinPanel = "TasksWin_Panel";
inline constexpr std::string_view LockPanel = "Lock_Panel";
inline constexpr std::string_view RewardEverydayPanel = "RewardEveryday_Panel";
inline constexpr std::string_view TodayMark = "Today";                    // the ring round today's reward day
inline constexpr std::string_view TaskProgressFill = "TaskProgressFill";  // + the task's number, from 0
inline constexpr std::string_view PrevTask = "PrevTask";
inline constexpr std::string_view NexTask = "NexTask";
inline constexpr std::string_view VideoRewardTaskBttn = "VideoRewardTask_Bttn";
inline constexpr std::string_view ExclamationTasks = "ExclamationTasks";
inline constexpr std::string_view kTaskProgressTexts[] = {"TaskText0", "TaskText1", "TaskText2",
                                                          "Progress0", "Progress1", "Progress2"};
inline constexpr std::string_view kNewTaskButtons[] = {"NewTask1_Bttn", "NewTask2_Bttn", "NewTask3_Bttn"};

// Buttons the navigation shows, hides or finds by name.
inline constexpr std::string_view OpenPrefix = "Open=";
inline constexpr std::string_view ClosePrefix = "Close=";
inline constexpr std::string_view OpenPlayLvlInfo = "Open=PlayLvlInfo";
inline constexpr std::string_view OpenChance = "Open=Chance";
inline constexpr std::string_view OpenWin = "Open=Win";
inline constexpr std::string_view ExitLvl = "ExitLvl";
inline constexpr std::string_view PauseBackToMenu = "Close=PauseBackToMenu";
inline constexpr std::string_view GameCoinVideo = "GameCoinVideo";
inline constexpr std::string_view CoinVideoBttn = "Coin_Video_Bttn";
inline constexpr std::string_view RewardEverydayBttn = "RewardEveryday_Bttn";
inline constexpr std::string_view ExclamationEveryday = "ExclamationEveryday";
inline constexpr std::string_view TimeNextRewardText = "TimeNextReward_Text";
inline constexpr std::string_view VideoRewardEverydayBttn = "VideoRewardEveryday_Bttn";
// The video buttons: each selects its reward kind ("RRRR") and plays its placement's video.
inline constexpr std::string_view ContinueBttn = "ContinueBttn";  // the continue offer's video
inline constexpr std::string_view kVideoButtons[] = {GameCoinVideo, ContinueBttn, VideoRewardEverydayBttn};
inline constexpr std::string_view BlackOnOff = "BlackOnOff";
inline constexpr std::string_view MinimalismOnOff = "MinimalismOnOff";
// The settings' buttons that keep a colour of their own in the normal look, and the sound's state
// in words beside its label.
inline constexpr std::string_view SwitchLanguage = "SwitchLanguage";
inline constexpr std::string_view PrivacyButton = "Url";
inline constexpr std::string_view SoundState = "SoundState";
// The pause panel's corner gear: the settings over the pause.
inline constexpr std::string_view PauseSetting = "PauseSetting";
// The short notice over every screen and panel that says why a tap did not do what it seemed to
// (coins short, a look locked by score) or where something is (the privacy file); and its line.
inline constexpr std::string_view Notice = "Notice";
inline constexpr std::string_view NoticeLine = "NoticeLine";
// "Open" buttons of these panels are only where the window grows from: the game opens them.
inline constexpr std::string_view kOriginOnly[] = {"Arcade_Lvl_Info", "Win", "Chance", "Heart"};

// Parts of panel contents ("C's X"): looked up inside the content "Panel" of a panel.
inline constexpr std::string_view ContinueOffer = "Continue";
inline constexpr std::string_view ContinueLvlOffer = "ContinueLvl";
inline constexpr std::string_view GOInf = "GOInf";
inline constexpr std::string_view GOLvl = "GOLvl";
inline constexpr std::string_view OverScore = "OverScore";
inline constexpr std::string_view GameOverText = "GameOver";
inline constexpr std::string_view NewRecordText = "NewRecord";
inline constexpr std::string_view StartOver = "StartOver";
inline constexpr std::string_view TextExt = "TextExt";
inline constexpr std::string_view RestInf = "RestInf";
inline constexpr std::string_view RestLvl = "RestLvl";
inline constexpr std::string_view RecordFace = "RecordGame";
inline constexpr std::string_view LevelFace = "LvlGame";
inline constexpr std::string_view NoHeartMenu = "Close=NoHeartMenu";
inline constexpr std::string_view HeartPlay = "HeartPlay";
// The label of the arcade level's goals in words (its text key too), in each of the goal panels.
inline constexpr std::string_view GoalWords = "GoalWords";
// The logo shown between two screens while the old one has gone and the new one is not yet in.
inline constexpr std::string_view Between = "Between";
// The board's move counter with its caption, shown on arcade levels.
inline constexpr std::string_view MovePanel = "MovePanel";
// The heart panel's two headings (out of hearts while the buy button shows, else the plain one) and
// the price on its buy button.
inline constexpr std::string_view HeartsOutTitle = "Title26_Text";
inline constexpr std::string_view HeartsTitle = "Hearts_Text";
inline constexpr std::string_view HeartPrice = "HeartPrice";

// The online service's objects: the player's name and picture (its parent is shown once the picture
// arrives), the cloud copy's status texts, the record screen's leaderboard table with its tabs, the
// plain listing, and the best-score label that says when the service has no scores.
inline constexpr std::string_view UserName = "UserName";
inline constexpr std::string_view UserIcon = "UserIcon";
inline constexpr std::string_view SignInNote = "SignInNote";  // shown while nobody is signed in
inline constexpr std::string_view LocalStatus = "Local";
inline constexpr std::string_view CloudStatus = "Cloud";
inline constexpr std::string_view ServicesStatus = "ServicesStatus";
// The status panel shows the summary in words; its details control swaps it for the trace texts.
inline constexpr std::string_view CloudSummary = "CloudSummary";
inline constexpr std::string_view StatusDetails = "StatusDetails";  // the control
inline constexpr std::string_view StatusDetailsText = "StatusDetailsText";
inline constexpr std::string_view StatusTrace = "StatusTrace";  // the group of the trace texts
inline constexpr std::string_view DeleteCloudCopy = "DelData";
// Shown while a record that a cloud copy replaced is kept: it puts that record back.
inline constexpr std::string_view RestoreBackup = "RestoreBackup";
inline constexpr std::string_view RestoreBackupText = "RestoreBackupText";
// The profile panel's button for a code that joins another device (shown when the service has
// codes), and its panel with the code and a note on its expiry.
inline constexpr std::string_view LinkDevice = "LinkDevice";
inline constexpr std::string_view LinkCode = "LinkCode";
inline constexpr std::string_view LinkCodeNote = "LinkCodeNote";
inline constexpr std::string_view RecordLvlPanel = "RecordLvlPanel";
inline constexpr std::string_view DifficultyTabs = "DifficultyTabs";
inline constexpr std::string_view DifficultyPrefix = "Difficulty";  // + the difficulty, from 1
inline constexpr std::string_view ChosenMark = "Chosen";            // shown on the chosen tab
inline constexpr std::string_view Leaderboard = "Leaderboard";
inline constexpr std::string_view MyHighScoreInGame = "MyHighScoreInGame";
inline constexpr std::string_view kOnlineTexts[] = {UserName, LocalStatus, CloudStatus, Leaderboard,
                                                    MyHighScoreInGame};

// The shop: its pages (tag "ShopPanel", named after the page with "_Panel", first child the content)
// and their tabs (the page with "_Bttn"), in both shop panels. The skins page's content holds rows
// from its second child on, up to three entries a row.
inline constexpr std::string_view ShopPanels[] = {"Shop", "2Shop"};
inline constexpr std::string_view ItemsPage = "Items";
inline constexpr std::string_view CoinsPage = "Coins";
inline constexpr std::string_view SkinsPage = "Skins";
inline constexpr std::string_view kShopPages[] = {ItemsPage, CoinsPage, SkinsPage};
inline constexpr std::string_view ShopPageSuffix = "_Panel";
inline constexpr std::string_view ShopTabSuffix = "_Bttn";
// The goal pictures: one per piece level, named with the level followed by "o" ("Piece07o").
inline constexpr std::string_view GoalPictures = "Image/0";

// What each panel's content must hold, for the scene check: {panel, part}.
struct Part {
    std::string_view panel, part;
};
inline constexpr Part kPanelParts[] = {{"Chance", ContinueOffer},
                                       {"Chance", ContinueLvlOffer},
                                       {"NoChance", GOInf},
                                       {"NoChance", GOLvl},
                                       {"NoChance", OverScore},
                                       {"NoChance", GameOverText},
                                       {"NoChance", NewRecordText},
                                       {"GameOver", GOInf},
                                       {"GameOver", GOLvl},
                                       {"GameOver", OverScore},
                                       {"GameOver", GameOverText},
                                       {"GameOver", NewRecordText},
                                       {"ExitLvl", StartOver},
                                       {"ExitLvl", TextExt},
                                       {"Restart", RestInf},
                                       {"Restart", RestLvl},
                                       {"Heart", NoHeartMenu},
                                       {"Heart", HeartPlay},
                                       {"Arcade_Lvl_Info", GoalWords},
                                       {"LvlInfoGame", GoalWords},
                                       {"PlayLvlInfo", GoalWords},
                                       {"ServicesStatus", CloudSummary},
                                       {"ServicesStatus", StatusDetails},
                                       {"ServicesStatus", StatusTrace},
                                       {"ServicesStatus", StatusDetailsText},
                                       {"ServicesStatus", DeleteCloudCopy},
                                       {"ServicesStatus", RestoreBackup},
                                       {"ServicesStatus", RestoreBackupText},
                                       {"GoogleServices", LinkDevice},
                                       {"LinkDevice", LinkCode},
                                       {"LinkDevice", LinkCodeNote},
                                       {"Heart", HeartsOutTitle},
                                       {"Heart", HeartsTitle},
                                       {"Heart", HeartPrice}};

}  // namespace fourteen::UiNames
