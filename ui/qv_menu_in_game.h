#pragma once
// The menu on the main canvas. It gathers every interface object of the scene by name and tag, wires
// the buttons by their names, shows screens and panels through `Open`/`Close` and their animations,
// and runs the in-game display: hearts, the level bar, the combo display, the board's buttons and
// hints, the end of a game, and the reward pop-ups.
//
// Its definitions are split by concern:
//   menu_collect.cpp     gathering the interface, wiring buttons, lookups, button locking, actions
//   menu_navigation.cpp  Open, Close, OpenTwo, CloseTwo, screen changes, the window-end rule
//   menu_animations.cpp  panel windows, ornaments, the darkening layer, pop animations, menu tiles
//   menu_display.cpp     hearts, level bar, stars, combo, best scores, hints, sound
//   menu_keys.cpp        Escape and Enter on panels and screens, the screen dump key
//   menu_shadow.cpp      the board shadow of the delete and swap items
//   menu_settings.cpp    sound and music, colour themes, the minimalist and normal looks
//   menu_legibility.cpp  text and icon inks that read on whatever colour is behind them
//   menu_rewards.cpp     reward and booster pop-ups, the win count-up, the filling heart, the task chest
//   menu_videos.cpp      what a finished rewarded video pays by its kind, the coin videos' repeat
//   menu_fitting.cpp     fitting the layout and the board's camera to the screen, again on a resize
//   menu_shop.cpp        the shop's pages and tabs, item packs, skins and their owned flags
//   menu_levels.cpp      the level lists' page strips, their locks and stars, paging, level buttons
//   menu_goals.cpp       the arcade level's goals in its information panel, on the board and its panels
//   menu_progress.cpp    the tasks panel (entries, bars, paged window, keys) and the reward days
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/qv_player.h"
#include "engine/audio.h"
#include "engine/routine.h"
#include "engine/transitions.h"
#include "engine/ui.h"
#include "ui/shop_data.h"

namespace fourteen {

class QV_MenuInGame : public QV_Player {
  public:
    enum class StatusMain { Close = 0, Open = 1 };
    // What the next finished rewarded video pays; each video button selects its kind first.
    enum class TypeVideoReward { Coin = 0, Everyday = 1, Move = 2, Task = 3 };

    // ---- collected at scene start ----
    std::vector<Obj> CanvasChild;
    std::vector<Obj> buttons;
    std::vector<Obj> boardButtonList;  // the buttons that BNN locks while a move settles
    std::vector<Obj> Panels;
    std::vector<Obj> mainPanels;
    std::vector<Obj> minorPanels;
    std::vector<Obj> shopPanels;
    std::vector<Obj> LvlTaskInGamePanel;
    std::vector<Obj> bttnSound, bttnTut, bttnRed, bttnGreen, bttnBlack, bttnYellow;
    std::vector<Obj> bttnlvl,
        bttnRec;  // the level buttons of the arcade and record lists (index = level - 1)
    Obj Black, BlackReward, LvlPanel, RecPanel, WinPanel;
    // The alpha a darkening layer fades in to.
    static constexpr float kDarkened = 0.75f;
    Obj MCamera, NightStars, MenuTiles;
    Obj bttnblack, bttnminimalism, bttnGameCoinVideo;
    Vec2 rast;

    // ---- navigation state ----
    StatusMain statusMain = StatusMain::Close;
    std::string OpenPanel;  // the shop panel opened through Open("Shop") or Open("2Shop")
    std::string Next;       // where to go on after an interstitial advert
    int Counter = 0;
    int CounterMax = 5;
    int CounterVideo = 0;
    bool Chance = false;   // the "Continue" offer was made in this game
    bool Chance2 = false;  // the "ContinueLvl" offer was made in this game
    bool comboActiv = false;

    // ---- set in the scene ----
    std::vector<Obj> HeartPanels;
    Ref<Image> Filled;
    Obj StarProgress;
    Obj StarsInGame;
    Obj Combos;
    Obj Shadow;
    const Template* Ntile = nullptr;
    const Template* LvlBttnPrefab = nullptr;  // a level button
    const Sprite* star = nullptr;             // an earned star on a level button
    // A goal entry of the level information panel, and one of the board's goal displays.
    const Template* TaskLvlPrefab = nullptr;
    const Template* TargetTaskLvPrefab = nullptr;
    Obj LvlTaskPanel;                     // the goals of the level information panel (found by name)
    Obj TaskNowLvl;                       // the goals on the board's top bar
    const Template* NightStar = nullptr;  // one star of the night field
    // Developer option: the run's first board is this arcade level of the table instead (0: Infinity).
    static int startArcadeLevel;
    bool testLevelShown_ = false;  // that board has been built

    // ---- display state ----
    struct RewardPopup {
        std::string i;
        int kol = 0;
        bool activ = false;
        int count = 0;  // pop-ups asked for so far
    };
    RewardPopup lastReward;
    // Pictures and colours of the rewards and boosters (set in the scene).
    struct BoxReward {
        std::string Name;
        const Sprite* sprite = nullptr;
        Color color{0, 0, 0, 0};
    };
    struct Booster {
        std::string Name;
        const Sprite* sprite = nullptr;
    };
    std::vector<BoxReward> boxRewards;
    std::vector<Booster> boosters;
    BoxReward NJ(std::string_view i) const;
    Booster Boo(std::string_view i) const;
    int shownHearts = -1;  // the last heart count shown; -1 before any
    // What the heart panel offers: the buy button (no hearts left), the ways on from a game.
    bool heartBuyShown = false, heartInGame = false;
    bool boardButtons = false;
    bool lastNewRecord = false;

    // ---- settings: icons and music (set in the scene) ----
    struct IconRecord {
        std::string Name;
        const Sprite* sprite = nullptr;
    };
    std::vector<IconRecord> sounds, darks, minis;
    Ref<AudioSource> music;  // on the game manager's object
    std::string privacyUrl;  // the address of the privacy notice
    int VideoAuto = 0;       // presses of the sound button in this scene
    bool videoAuto = false;  // automatic repeat of coin videos, from the fourth press on
    TypeVideoReward typeVideoReward = TypeVideoReward::Coin;

    void Register() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // Gives the buttons back once the last transition has ended.
    void LateUpdate() override;
    void Load(const SceneFields& f) override;

    // ---- navigation ----
    void Open(const std::string& i);
    void Close(const std::string& i);
    void OpenTwo(const std::string& i);
    void CloseTwo(const std::string& i);
    void MenCont();
    Obj FindObj(std::string_view i) const;
    Obj FindBttn(std::string_view i) const;
    Obj FindPanel(std::string_view i) const;
    Obj FindPanelShop(std::string_view i) const;
    // Kept for the callers that look objects up by name (inactive ones included).
    Obj FindUI(std::string_view name) const { return FindObj(name); }
    void BttnHide(const std::string& i);
    void BttnSerialize(const std::string& i);
    // Enables or disables every button; enabling waits for the end of a running transition (the
    // buttons come back then, all at once).
    void ActivBttn(bool Activ);
    void RecordGame(bool activ);
    // The screen now shown; empty during the hidden step of a change.
    std::string ShownScreen() const;
    // A panel's window is shown (over the board, when the board is shown).
    bool PanelOverBoard() const;
    // A screen change (or its continuation after an advert) is running.
    bool ChangingScreen() const { return screenChanges_.UnderWay(); }
    bool PanelShown(std::string_view panel) const;

    // ---- level lists ----
    int createlvl = 1;                  // the number of the next level button made
    int Activpa = 0;                    // the page a list opened on
    int AmountStars = 0, Allstars = 0;  // stars earned and possible over the list refreshed last
    // A level button's press: select the level and open its information panel, or go straight
    // into a record game on that difficulty with its best score.
    void KlickLvl(int Lvl);
    void KlickRcrd(int Lvl);
    // Refresh a list's locks and stars and choose the page it opens on (the page of `LevelNow`).
    void UnlockLvl();
    void UnlockRec();
    // The arrows: one page a press, half a second a page; nothing past either end.
    void PreviousLvl();
    void NextLvl();
    void PreviousRec();
    void NextRec();
    // The page a strip shows now (between two while it moves).
    float StripPage(Obj strip) const { return strip == RecPanel ? recPage_ : lvlPage_; }
    // The page a list opens on for this `LevelNow`, in a strip of `pages` children (never the closing one).
    static int OpeningPage(int levelNow, int pages);
    // "Lvl" or "Rec" while that list is shown with nothing over it: the wheel and the Left and
    // Right keys page it then (and do not move the keyboard focus).
    std::string PagedList() const;

    // ---- the arcade level's goals ----
    // Builds the goal display of the current arcade level in its three places, and clears it.
    void Tas();
    void CloseTas();
    // The picture of piece level n among `Contollers`: the lowest from the second whose name holds
    // n followed by "o"; the first picture for any other n or when none matches.
    const Sprite* SPP(int n) const;

    // ---- the tasks panel and the reward days ----
    Obj Tasks_Panel, TasksWin_Panel, Lock_Panel, RewardEveryday_Panel;  // found by name
    std::vector<Ref<Image>> TaskProgressFill;  // the tasks' bars, by the task number in their names
    // The task entries' done marks, bars and the key row, as the tasks stand.
    void TaskProgressFillS();
    // The key row, or the chest button once eight keys are earned.
    void LockQuest();
    // The task window: one task in view, a third of a second a page.
    void PreviousTask();
    void NextTask();
    float TaskPage() const { return taskPage_; }
    // The reward days: taken or to come, each with its reward's colour and picture.
    void JJJ();

    // ---- animations ----
    void OpenANIM(const std::string& i);
    void CloseANIM(const std::string& i);
    Routine Blacking(Obj black, bool OnOff);
    // Starts the fade; a fade-out first stops a fade-in still running on the same layer (the two
    // would hold the alpha where it is and leave the layer over the board).
    void Darken(Obj black, bool OnOff);
    void ObjHide(Obj parent);
    void ObjSerializable(Obj parent);
    void TileHide(Obj parent);
    void TileSerializable(Obj parent);
    void MenuTile();
    // The largest square centred in a panel, as anchors of its window.
    static std::pair<Vec2, Vec2> comparison(Vec2 panelSize);
    static std::pair<Vec2, Vec2> Razmer(std::string_view name, bool open);
    static Vec3 Tarfpos();

    // ---- in-game display ----
    // Pops up "+kol" of reward i; pop-ups asked for while one shows follow it, the layer kept.
    void BlackRewardOpen(const std::string& i, int kol, bool activ);
    Routine BlackingBooster(int i);
    Routine TaskRewarD();
    // Rewarded videos: select the kind (a video button's first action), pay a finished one.
    void RRRR(int i);
    void Reward();
    Routine ShowAuto();
    Routine WinScoreM();
    void Heartss(int hearts);
    void HeartsFill(float f);
    void StarProgressFill(int targetscore);
    void HeartBuy(bool i);
    // A restart with no heart left: the heart panel once the panels in the way have closed.
    Routine OutOfHearts();
    void Resetlevelheart(bool i);
    // The heart panel's heading and buttons as its two flags say: Play only with a heart to play.
    void ShowHeartChoices();
    void Combo();
    void SetComboText(const std::string& text);
    void BNN(bool i);
    void SetFilled(float fill);
    void ShowStar(int k, bool shown);
    void SetStarProgress(float fill);
    void HighScore(int score);
    void WhatMerge();
    void WhatLvl();
    void SoundPlay();
    void SaveDataCloud();
    void ShowLeaderboard();
    void ShowAchievements();
    void Url();
    // A short notice over every screen and panel for a few seconds: why a tap did not do what it
    // seemed to, or where something is. A new one replaces the one shown.
    void Notice(const std::string& text);
    // The coins page opened for lack of coins: the notice says how many are missing.
    void ShortOfCoins(int price);
    // The settings opened over the pause by its corner gear; they close alone, the pause stays.
    void SettingOverPause();

    // The board shadow of the delete and swap items: fades in to 0.9 with the shop button "Open=Shop"
    // off, or out to 0 with it on again. A new fade replaces one still running.
    void Shadows(bool OnOff);
    Routine Shadowing(int OnOff);
    float ShadowAlpha() const;
    RoutineRef shadowFade;
    std::vector<RoutineRef> tilePops_;  // the menu tiles popping in
    float shadowAlpha = 0;

    // ---- settings ----
    void SndOnOff();
    void SoundOnOff();
    void BlckOnOff();
    void MinimalismOnOff();
    Routine BlackOffOn();
    Routine BlackOnOff();
    Routine MnmlsmOffOn();
    void MnmlsmOnOff();
    // Colours a panel's frame ornaments and the buttons it grows out of, a frame later.
    Routine MinimalismOnOff(Obj panel, Color Scale);
    // Fades the alpha of obj's image out when it shows, in when it does not, at 1 a second.
    Routine ColorPanel(Obj obj);
    IconRecord Snd(std::string_view i) const;
    IconRecord Drk(std::string_view i) const;
    IconRecord Mnmm(std::string_view i) const;
    // Sets every text and white glyph to an ink that reads on what is behind it (the camera's
    // background through the images above it), keeping its own colour where that reads.
    void Legibility();
    // The same for one text.
    void LegibleText(Obj o);

    // ---- screen fitting ----
    // Fits grids, offsets, text sizes, the board's camera and the minor panels to the canvas;
    // runs at scene start and again whenever the canvas changes size.
    void Fitting();
    void Aspecting();
    // The size of the centred column of the reference shape that the screens lie on.
    Vec2 ColumnSize() const;

    // ---- shop and skins ----
    SkinList SkinsNum;                      // the live skin list: price list and owned flags
    std::vector<const Sprite*> Contollers;  // the goal pictures of "Image/0", in name order
    // Shows page i ("Items", "Coins", "Skins") in both shop panels; its tabs cannot be pressed.
    void OpenShopPanel(const std::string& i);
    void CloseShopPanel();
    // Buys the item pack of that name (its button's name), or opens "Coins" when coins are short.
    void BuyItem(const std::string& i);
    void Buying(const std::string& nameit, int kol, int Price);
    // Chooses skin i, buying or unlocking it first when it is not owned; re-skins the board.
    void UseBuySkin(int i);
    // Scene start: the price list with the stored owned flags, then the goal pictures.
    void LoadPrice();
    void LoadSkins();
    void LoadSprite();
    void SaveSkins();
    // Shows each skin entry's in-use mark and its owned or not-owned part.
    void Skini();
    static void Dki(Obj entry, bool activ, bool buy);
    // Keeps the tabs of the shown pages disabled after every button came back.
    void ShopTabsFollowPages();

    // ---- keys ----
    // Escape: the back or close control of what is shown; Enter: the panel's main button.
    void BackKey();
    void EnterKey();

  private:
    // Collecting and wiring.
    void MyChildrens();
    void Sort(Obj o);
    void BBBB(Obj button);
    void ColourGroups(Obj button);
    void DefineActions();

    // Level lists.
    void PnlGrid(Obj panel);
    void UUUIII(Obj page);
    // Places a strip's pages for the canvas and shows the strip at `page` (only the pages in view).
    void PlaceStrip(Obj strip, float page);
    void ArrowsFor(Obj strip, float page);
    int LastPage(Obj strip) const;
    // Locks, stars and presses of the level buttons as the record has them (no page change).
    void LockArcade();
    void LockRecord();
    Routine Nnnnn(int i);
    Routine RecPervNex(int i);
    Routine Paging(Obj strip, float* page, int step);
    void PageKeys();
    void InGame(Obj parent, int i, int im);
    // The night field: 50 stars of random places and sizes under `NightStars`.
    void MenuStars();
    static void KeyOpen(Obj task, bool activ);
    static void LockQuestOp(Obj lockKey, bool activ);
    void JJJJ(Obj entry, int i);
    Routine Nnntask(int i);
    void PlaceTaskWindow();
    float taskPage_ = 0;
    void ClearGoals(Obj parent);
    float lvlPage_ = 0, recPage_ = 0;
    const Sprite* noStar_ = nullptr;  // the star images' own picture

    // Navigation.
    Routine Men(std::string c, std::string o, float zaderzhka);
    Routine ContinueMen(std::string o);
    void ShowScreen(const std::string& o);
    void BoardIn();
    void ReleaseAfterChange();
    Routine OPEN(float zaderzhka, std::string i);
    Routine CloseTwoPanel(std::string i);
    Routine CloseThreePanel(std::string i);
    Routine MMMM();
    Routine HertClose();
    Routine HertCloseLvl();
    Routine ShowAdsReset(float i);
    Routine ActivBttnTrue();
    Routine Bttnnoactiv(std::string i, bool activ);
    void OpenChance();
    void ShowResult(Obj content);
    void CloseX(const std::string& x);
    void OpenByName(const std::string& i);
    void CloseByName(const std::string& i);
    void LeaveScreen(const std::string& i);
    void AfterOpen();
    void ScreenChange(const std::string& c, const std::string& o, float zaderzhka);
    void Arm(bool& flag);

    // Animations.
    void OpenPanelAnim(Obj panel);
    void ClosePanelAnim(Obj panel);
    Routine ChildMin(Obj child, Vec2 target, int p);
    Routine ChildMax(Obj child, Vec2 target);
    void WindowEnd(Obj window, int p);
    void WindowEndRule(Obj window);
    void MoveOrnaments(Obj content, bool open);
    Routine HJ(Obj o);
    Routine SB(Obj o);
    Routine THJ(Obj o);
    Routine TSB(Obj o, float s);
    std::vector<Rect> MenuTaken();
    bool PlaceMenuTile(Obj tile, float s, std::vector<Rect>& taken);

    // Settings.
    Routine VolumeUp();
    Routine VolumeDown();
    void SoundButtons(bool enabled);
    void ColourAll();
    void ColourMinimalist(Color c);
    void ColourNormal();
    Routine LegibleNextFrame();
    RoutineRef volume_;
    RoutineRef notice_;  // hides the notice when its time is up
    Routine HideNotice(Obj notice);
    std::unordered_map<std::uint64_t, Color> designedInk_;

    // Display.
    Routine ShowRewards();
    Routine BlackingReward(std::string i, int kk, bool activ);
    std::deque<RewardPopup> rewardQueue_;
    RoutineRef rewardRunner_;
    Routine Bttnactivity(float i);
    bool InGameScreen(Obj button) const;

    Transitions screenChanges_;  // held by each running screen change
    bool wasUnderWay_ = false;   // a transition was under way at the last LateUpdate
    // The panel open over another one ("Shop", or "Setting" over the pause), which closes alone.
    std::string over_;
    void OpenShopOver(const std::string& page);
    bool AnyPanelShownBut(std::string_view panel) const;
    void LockCoveredPanels();
    Obj Canvas_;  // this object
    std::vector<std::pair<Obj, RoutineRef>> fadeIns_, fadeOuts_;
};

// The window of a panel (its first child, or that child's first child under "Indent").
Obj PanelWindow(Obj panel);
// The content of a window (its first child's first child) and the content's "Panel".
Obj WindowContent(Obj window);
Obj ContentPanel(Obj panel);
// The first object named `name` under `root`, breadth first, inactive ones included.
Obj FindUnder(Obj root, std::string_view name);
// The image that shows a button's colour: its first child "Color", else its own image.
Image* ButtonSlab(Obj button);
// The image that shows a button's icon: its first child's first child.
Image* ButtonIcon(Obj button);
// Refreshes the labels whose names hold this text key (the text behaviour's TextUpdate).
void Refresh(std::string_view key);

}  // namespace fourteen
