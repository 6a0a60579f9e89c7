// Navigation: Open, Close, OpenTwo and CloseTwo by name, the screen changes with their waits, the
// continue offer, and what happens when a panel's window has finished closing.
//
// `statusMain` is the navigation's lock: Open refuses while it is Open. Every step of a transition
// (a window, the darkening, a screen change, the waits that chain them) holds the engine's
// `Transitions` for its length, so no tap or key reaches the interface or the board in between;
// the buttons come back when the last hold is given back. One screen change runs at a time.
#include <algorithm>
#include <utility>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "progression/qv_ads.h"
#include "progression/qv_adven.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
QV_GameManager* GM() { return QV_Player::GameManager_script.get(); }

// False in Infinity and Record mode, and also when there is no game manager, so callers fall to
// their non-arcade branch then.
bool IsArcade() { return GM() && GM()->Game_Mode == GameMode::Arcade; }

void Show(Obj content, std::string_view part, bool shown) {
    if (Obj o = FindUnder(content, part)) o->SetActive(shown);
}

Transitions::Hold Holding() { return Engine::Current().transitions().Take(); }

// The routine is started on the game manager rather than on the menu; without a manager nothing
// starts.
void StartPlay(float delay) {
    if (QV_GameManager* gm = GM()) gm->StartRoutine(gm->Play(delay));
}

// The names Open acts on that are screens or actions rather than panels.
constexpr std::string_view kOpenActions[] = {"Play_Lvl", "Record_Lvl", "Record_Lvl_Game",
                                             "Load",     "RecordGame", "ShopBooster"};
}  // namespace

// ---- Open -------------------------------------------------------------------------------------

void QV_MenuInGame::Open(const std::string& i) {
    SoundPlay();
    if (statusMain == StatusMain::Open) return;
    Log::Message("menu: open " + i);
    // The name is checked before the lock is taken: an unknown name returns with statusMain still
    // Close and the buttons untouched. Taken first, the lock would stay on with no window whose
    // closing could release it.
    bool known = FindPanel(i) ||
                 std::find(std::begin(kOpenActions), std::end(kOpenActions), i) != std::end(kOpenActions);
    if (!known) {
        Log::Error("menu: no panel or screen named '" + i + "' to open");
        return;
    }
    statusMain = StatusMain::Open;
    ActivBttn(false);
    OpenByName(i);
    AfterOpen();
}

// A panel pauses a running game.
void QV_MenuInGame::AfterOpen() {
    // Runs after OpenByName on purpose of its result: OpenChance may just have set Gameover, and
    // that status must survive here because WindowEndRule reads it when the window closes. Menu is
    // left alone too, so a panel over the main menu pauses nothing.
    QV_GameManager* gm = GM();
    if (gm && gm->Game_status != GameStatus::Menu && gm->Game_status != GameStatus::Gameover)
        gm->Game_status = GameStatus::Pausa;
}

void QV_MenuInGame::ScreenChange(const std::string& c, const std::string& o, float zaderzhka) {
    // A close that starts a change and the window-end rule of the panel under it would each start
    // one: the first holds, the later ones are dropped.
    if (screenChanges_.UnderWay()) {
        Log::Message("menu: a screen change runs already; " + c + " to " + o + " dropped");
        return;
    }
    StartRoutine(Men(c, o, zaderzhka));
}

// Carries out an opening that Open has already checked and locked. A panel's branch leaves
// statusMain Open until Close is called; a screen's branch sets it back to Close at once, because
// a screen has no window to close. During the change the buttons are held by Open's
// ActivBttn(false) until Men starts ActivBttnTrue: with a wait of 0 that is 2 s, then 0.5 s more.
void QV_MenuInGame::OpenByName(const std::string& i) {
    auto darkening = [this] { Darken(Black, true); };
    QV_GameManager* gm = GM();
    if (i == N::PlayLvl || i == N::RecordLvl) {
        ScreenChange(std::string(N::MainMenu), i, 0);
        if (i == N::PlayLvl)
            UnlockLvl();
        else
            UnlockRec();
        statusMain = StatusMain::Close;
    } else if (i == "Record_Lvl_Game") {
        ScreenChange(std::string(N::RecordLvl), std::string(N::Game), 0);
        statusMain = StatusMain::Close;
    } else if (i == N::Load) {
        ScreenChange(std::string(N::MainMenu), std::string(N::Load), 0.5f);
        statusMain = StatusMain::Close;
    } else if (i == "RecordGame") {
        RecordGame(true);
        ScreenChange(std::string(N::MainMenu), std::string(N::Game), 0);
        // Starting an arcade level through "Arcade_Lvl_Play" brings this button back with
        // BttnSerialize, so the two calls must stay paired.
        BttnHide(std::string(N::OpenPlayLvlInfo));
        statusMain = StatusMain::Close;
    } else if (i == "Arcade_Lvl_Info") {
        // Without hearts the heart panel takes the place of the level's information. The lock has
        // to be released first, since the nested Open would otherwise refuse.
        if (Player.Hearts <= 0) {
            statusMain = StatusMain::Close;
            Open("Heart");
        } else {
            OpenANIM(i);
        }
        darkening();
    } else if (i == "Pause") {
        // Exactly one way out is shown: back to the menu in Infinity mode, leaving the level in
        // the other modes. A missing game manager counts as Infinity.
        bool infinity = !gm || gm->Game_Mode == GameMode::Infinity;
        if (Obj b = FindBttn(N::ExitLvl)) b->SetActive(!infinity);
        if (Obj b = FindBttn(N::PauseBackToMenu)) b->SetActive(infinity);
        darkening();
        if (gm) gm->Game_status = GameStatus::Pausa;
        OpenANIM(i);
    } else if (i == "LvlInfoGame") {
        darkening();
        OpenANIM(i);
        Refresh("LevelMove");
    } else if (i == "Win") {
        darkening();
        OpenANIM(i);
        StartRoutine(WinScoreM());
        // Both offers are fresh again for the next game; every path that ends or restarts a game
        // here clears them together.
        Chance = Chance2 = false;
    } else if (i == "Heart") {
        OpenANIM(i);
        darkening();
        HeartBuy(gm && gm->Hearts <= 0);
        Resetlevelheart(ShownScreen() != N::PlayLvl);
    } else if (i == "Chance") {
        darkening();
        OpenChance();
    } else if (i == "ShopBooster") {
        // Shows the "Shop" panel under another name and does not note it in OpenPanel; when that
        // is empty, CloseByName falls back on the name it is given.
        OpenShopPanel(std::string(N::ItemsPage));
        Refresh("Item_");
        Refresh("VideoCoin");
        darkening();
        OpenANIM("Shop");
    } else if (i == "Shop" || i == "2Shop") {
        // Remembers which of the two shop panels is up, so that closing by either name closes the
        // right one. A filled OpenPanel also tells CloseTwo that the shop was opened by Open and
        // holds the lock.
        OpenPanel = i;
        OpenShopPanel(std::string(N::ItemsPage));
        Refresh("Item_");
        darkening();
        OpenANIM(i);
    } else if (i == "Everyday") {
        // The streak starts again past its last day.
        if (Timer_script && Player.DayReward >= static_cast<int>(Timer_script->rewardDays.RewardDays.size()))
            Player.DayReward = 0;
        JJJ();
        BttnHide(std::string(N::VideoRewardEverydayBttn));
        darkening();
        OpenANIM(i);
    } else {
        if (i == "Tasks") TaskProgressFillS();
        darkening();
        OpenANIM(i);
    }
}

// The continue offer, or the end of the game when the offers of this game are spent.
void QV_MenuInGame::OpenChance() {
    // Chance marks the ordinary offer as used, Chance2 the one for a failed task. Outside arcade a
    // single offer is made per game. In arcade each kind can come once: a failed task sets
    // Chance2, a later end without a failed task still gets the ordinary offer and sets Chance,
    // and a third end goes to "NoChance".
    QV_Adven* adven = Adven_script.get();
    const bool failed = adven && adven->TaskFail;
    const bool arcade = IsArcade();
    const bool offer = (!Chance && !Chance2) || (Chance2 && !Chance && arcade && !failed) ||
                       (Chance && !Chance2 && arcade && failed);
    if (offer) {
        OpenANIM("Chance");
        Obj c = ContentPanel(FindPanel("Chance"));
        Show(c, N::ContinueOffer, !failed);
        Show(c, N::ContinueLvlOffer, failed);
        (failed ? Chance2 : Chance) = true;
        return;
    }
    OpenANIM("NoChance");
    Obj c = ContentPanel(FindPanel("NoChance"));
    ShowResult(c);
    if (Timer_script) Timer_script->NewheartTimer();
    if (arcade) {
        Show(c, N::GameOverText, true);
        Show(c, N::NewRecordText, false);
    } else {
        if (QV_GameManager* gm = GM()) {
            // Set before AfterOpen runs, which would otherwise turn the status into Pausa; closing
            // the panel would then resume play instead of leaving the board.
            gm->Game_status = GameStatus::Gameover;
            HighScore(gm->Score);
        }
    }
}

// The final score and the ways on that fit the mode.
void QV_MenuInGame::ShowResult(Obj content) {
    // The score is written in every mode, but its block is shown outside arcade alone. Without a
    // game manager it reads 0.
    const bool arcade = IsArcade();
    if (Obj score = FindUnder(FindUnder(content, N::GOInf), N::OverScore))
        if (auto* t = score->GetComponent<Text>()) t->text = std::to_string(GM() ? GM()->Score : 0);
    Show(content, N::GOInf, !arcade);
    Show(content, N::GOLvl, arcade);
}

// ---- Close ------------------------------------------------------------------------------------

void QV_MenuInGame::Close(const std::string& i) {
    SoundPlay();
    if (!over_.empty() && (i == over_ || (over_ == "Shop" && i == "2Shop"))) {
        // The coin shop that a purchase opened over its panel (or the booster shop over the level's
        // start panel, or the settings over the pause) closes alone: the panel under it stays, with
        // its lock and darkening.
        ActivBttn(false);
        CloseANIM(std::exchange(over_, {}));
        return;
    }
    if (statusMain == StatusMain::Open) {
        statusMain = StatusMain::Close;
        ActivBttn(false);
        CloseByName(i);
    } else {
        LeaveScreen(i);
    }
}

// Closes a window and lifts the darkening with it. Branches that bring another panel next call
// CloseANIM alone, so the screen stays dark between the two.
void QV_MenuInGame::CloseX(const std::string& x) {
    CloseANIM(x);
    Darken(Black, false);
}

void QV_MenuInGame::CloseByName(const std::string& i) {
    QV_GameManager* gm = GM();
    auto status = [gm](GameStatus s) {
        if (gm) gm->Game_status = s;
    };
    const std::string game(N::Game), list(N::PlayLvl);
    if (i == "NoHeartMenu") {
        CloseX("Heart");
        StartRoutine(HertCloseLvl());
        ScreenChange(game, list, 1);
    } else if (i == "Arcade_Lvl_Play") {
        StartRoutine(Bttnnoactiv(i, true));
        CloseX("Arcade_Lvl_Info");
        BttnSerialize(std::string(N::OpenPlayLvlInfo));
        RecordGame(false);
        ScreenChange(list, game, 1.1f);
    } else if (i == "Record_Lvl_Play") {
        StartRoutine(Bttnnoactiv(i, true));
        CloseX("Record_Lvl_Info");
        BttnHide(std::string(N::OpenPlayLvlInfo));
        RecordGame(true);
        ScreenChange(std::string(N::RecordLvl), game, 1.1f);
    } else if (i == "Win") {
        CloseX("Win");
        if (WinPanel) WinPanel->SetActive(false);
        ScreenChange(game, list, 1);
    } else if (i == "GameOverRestart" || i == "Restart" || i == "NoChanceRestart") {
        CloseX(i == "GameOverRestart" ? "GameOver" : i == "Restart" ? "Restart" : "NoChance");
        status(GameStatus::Restart);
    } else if (i == "PauseBackToMenu") {
        CloseX("Pause");
        status(GameStatus::Gameover);
    } else if (i == "GameOverReset") {
        // The level starts again here: the lost game's status would make the end of the
        // continue offer's close leave for the list.
        status(GameStatus::Pausa);
        CloseANIM("GameOver");  // the darkening stays for the next panel
        StartRoutine(CloseThreePanel("Chance"));
        StartRoutine(MMMM());
        Chance = Chance2 = false;
    } else if (i == "NoChanceReset") {
        status(GameStatus::Pausa);
        CloseANIM("NoChance");
        StartRoutine(MMMM());
        Chance = Chance2 = false;
    } else if (i == "GameOverLvl") {
        CloseANIM("GameOver");
        StartRoutine(CloseTwoPanel("Chance"));
        ScreenChange(game, list, 2);
        Chance = Chance2 = false;
    } else if (i == "NoChanceLvl") {
        CloseX("NoChance");
        ScreenChange(game, list, 2);
        Chance = Chance2 = false;
    } else if (i == "Shop" || i == "2Shop") {
        if (Grid_script && !Grid_script->Tiles.empty()) StartPlay(0);
        CloseANIM(OpenPanel.empty() ? i : OpenPanel);
        OpenPanel.clear();
        Darken(Black, false);
    } else if (i == "Heart") {
        CloseX("Heart");
        if (ShownScreen() == N::PlayLvl) CloseTas();
    } else if (i == "Arcade_Lvl_Info") {
        CloseTas();
        CloseX(i);
    } else if (i == "LvlInfoGame" || i == "PlayLvlInfo") {
        CloseX(i);
        StartPlay(1);
    } else if (i == "LvlInfoGameBooster") {
        if ((gm && gm->BoosterActiv) || Player.Item_UP >= 1) {
            CloseX("LvlInfoGame");
        } else {
            // The booster shop over the start panel, which stays open (and locked) under it.
            statusMain = StatusMain::Open;
            OpenShopOver(std::string(N::ItemsPage));
        }
    } else if (i == "Chance") {
        status(GameStatus::Pausa);
        CloseX("Chance");
    } else if (i == "ExitLvlMenu") {
        status(GameStatus::Gameover);
        CloseX("ExitLvl");
    } else if (i == "GameOverMenu") {
        CloseX("GameOver");
    } else if (i == "NoChanceMenu") {
        CloseX("NoChance");
    } else {
        CloseX(i);
    }
}

// With no panel open, Close leaves a screen.
void QV_MenuInGame::LeaveScreen(const std::string& i) {
    // Reached with the lock free. It is taken for the whole change, so Open refuses until Men ends
    // in ReleaseAfterChange. A name that is none of these screens does nothing.
    if (i == N::PlayLvl || i == N::RecordLvl) {
        ActivBttn(false);
        statusMain = StatusMain::Open;
        ScreenChange(i, std::string(N::MainMenu), 0);
    } else if (i == N::Load) {
        Refresh("VideoCoin");
        StartRoutine(BlackOffOn());  // the stored theme, once the title is left
        ActivBttn(false);
        statusMain = StatusMain::Open;
        ScreenChange(std::string(N::Load), std::string(N::MainMenu), 0);
    }
}

// ---- OpenTwo, CloseTwo, MenCont ---------------------------------------------------------------

void QV_MenuInGame::OpenTwo(const std::string& i) {
    SoundPlay();
    Log::Message("menu: open " + i);
    OpenANIM(i);
    ActivBttn(false);
    Obj c = ContentPanel(FindPanel(i));
    const bool arcade = IsArcade();
    if (i == "Chance") {
        Darken(Black, true);
    } else if (i == "Shop") {
        OpenPanel.clear();
        OpenShopPanel(std::string(N::CoinsPage));
        Refresh("Item_");
        Refresh("VideoCoin");
        Darken(Black, true);
        over_ =
            AnyPanelShownBut("Shop") ? "Shop" : "";  // the panel whose purchase needs coins stays under it
    } else if (i == N::MainMenu) {
        Darken(Black, false);
    } else if (i == "GameOver") {
        ShowResult(c);
        if (arcade) {
            Show(c, N::GameOverText, true);
            Show(c, N::NewRecordText, false);
        } else if (QV_GameManager* gm = GM()) {
            gm->Game_status = GameStatus::Gameover;
            HighScore(gm->Score);
        }
    } else if (i == "ExitLvl") {
        Show(c, N::StartOver, !arcade);
        Show(c, N::TextExt, arcade);
    } else if (i == "Restart") {
        Show(c, N::RestInf, !arcade);
        Show(c, N::RestLvl, arcade);
    }
}

void QV_MenuInGame::CloseTwo(const std::string& i) {
    SoundPlay();
    ActivBttn(false);
    if (i == "Shop" && over_ == "Shop") {
        over_.clear();
        CloseANIM("Shop");
    } else if (i == "Shop") {
        if (!OpenPanel.empty())
            Close("Shop");
        else
            CloseANIM("Shop");
    } else if (i == "HeartPlay") {
        Close("Heart");
        if (Grid_script) Grid_script->SerTile();
        StartRoutine(HertClose());
    } else {
        CloseANIM(i);
    }
}

// After the advert between games. A restart plays on, except an arcade level's restart from its end
// panels, whose start panel is open under the advert: its close starts play (the pause panel's
// restart opens none, and its board would wait for ever).
void QV_MenuInGame::MenCont() {
    if (Next != "Restart")
        StartRoutine(ContinueMen(Next));
    else if (!IsArcade() || !PanelShown("LvlInfoGame"))
        StartPlay(0);
}

// ---- screen changes ---------------------------------------------------------------------------

std::string QV_MenuInGame::ShownScreen() const {
    // The first active screen in the order of kScreens, or an empty string. During a change the
    // old screen stays active until it has popped out, so its name is still the answer for those 2
    // s.
    for (std::string_view s : N::kScreens)
        if (Obj o = FindObj(s); o && o->ActiveSelf()) return std::string(s);
    return {};
}

bool QV_MenuInGame::PanelOverBoard() const {
    for (Obj p : Panels)
        if (Obj w = PanelWindow(p); w && w->ActiveInHierarchy()) return true;
    return false;
}

bool QV_MenuInGame::AnyPanelShownBut(std::string_view panel) const {
    for (Obj p : Panels)
        if (Obj w = PanelWindow(p); p->name != panel && w && w->ActiveInHierarchy()) return true;
    return false;
}

// The booster shop over the level's start panel: its window grows over the panel's.
void QV_MenuInGame::OpenShopOver(const std::string& page) {
    ActivBttn(false);
    OpenShopPanel(page);
    Refresh("Item_");
    Refresh("VideoCoin");
    over_ = "Shop";
    Obj shop = FindPanel("Shop"), info = FindPanel("LvlInfoGame");
    if (shop && info && shop->SiblingIndex() < info->SiblingIndex())
        shop->SetSiblingIndex(info->SiblingIndex());  // drawn (and hit) right over the start panel
    OpenANIM("Shop");
}

void QV_MenuInGame::SettingOverPause() {
    if (!PanelShown("Pause") || !over_.empty()) return;
    OpenTwo("Setting");
    over_ = "Setting";
}

bool QV_MenuInGame::PanelShown(std::string_view panel) const {
    Obj w = PanelWindow(FindPanel(panel));
    return w && w->ActiveInHierarchy();
}

void QV_MenuInGame::ShowScreen(const std::string& o) {
    if (Obj screen = FindObj(o)) {
        screen->SetActive(true);
        ObjSerializable(FindUnder(screen, N::HideSerizObj));
    }
}

// The board appears: the first start's starting pieces, the cells grown in, then play or the
// level's information panel.
void QV_MenuInGame::BoardIn() {
    QV_GameManager* gm = GM();
    bool built = false;
    if (startArcadeLevel > 0 && gm && !std::exchange(testLevelShown_, true)) {
        // The developer option: the run's first board is that level, built and grown in, on a
        // returning player's start too.
        gm->ArcadeTestLevel(startArcadeLevel);
        built = true;
        PlayerPrefs().SetInt(PrefKeys::Tutorial, 1);
    } else if (PlayerPrefs().GetInt(PrefKeys::Tutorial) == 0 && gm) {
        gm->Newbox();
        PlayerPrefs().SetInt(PrefKeys::Tutorial, 1);
    }
    if (Grid_script && !built) Grid_script->SerTile();
    if (IsArcade() && !built)
        StartRoutine(OPEN(0.5f, "LvlInfoGame"));
    else if (!built)
        StartPlay(1);
}

Routine QV_MenuInGame::Men(std::string c, std::string o, float zaderzhka) {
    auto hold = Holding();
    auto change = screenChanges_.Take();
    QV_GameManager* gm = GM();
    const std::string menu(N::MainMenu), game(N::Game);
    if (gm) {
        if ((c == N::PlayLvl || c == N::RecordLvl) && o == menu) gm->Game_Mode = GameMode::Infinity;
        if (c == menu && o == N::PlayLvl) gm->Game_Mode = GameMode::Arcade;
        if (c == menu && o == N::RecordLvl) gm->Game_Mode = GameMode::Record;
    }
    if (o == menu) {
        MenuTile();
        if (gm) gm->Game_status = GameStatus::Menu;
    }
    if (o == game) {
        Counter += 1;
        if (bttnGameCoinVideo) bttnGameCoinVideo->SetActive(false);
        CounterVideo = 0;
    }
    co_await Seconds(zaderzhka);
    // The old screen pops out.
    Obj old = FindObj(c);
    if (c == menu) TileHide(MenuTiles);
    ObjHide(FindUnder(old, N::HideSerizObj));
    if (c == N::PlayLvl || c == N::RecordLvl) {
        StartRoutine(ColorPanel(FindUnder(old, N::ListBackdrop)));
        for (Obj page : (c == N::PlayLvl ? LvlPanel : RecPanel)
                            ? (c == N::PlayLvl ? LvlPanel : RecPanel)->Children()
                            : std::vector<Obj>{})
            ObjHide(page);
    }
    if (c == game) {
        if (Grid_script) Grid_script->HideTile();
        if (comboActiv) Combo();
    }
    // The wait between them shows the logo, not the bare sky.
    Obj between = FindObj(N::Between);
    co_await Seconds(0.25);
    if (between) {
        between->SetActive(true);
        ObjSerializable(between);
    }
    co_await Seconds(1.5);
    ObjHide(between);
    co_await Seconds(0.25);
    if (between) between->SetActive(false);
    // The new one pops in.
    if (old) old->SetActive(false);
    if (c == game && o == N::PlayLvl) CloseTas();
    if (o == menu) {
        if (Obj m = FindObj(menu)) {
            m->SetActive(true);
            ObjSerializable(FindUnder(m, N::HideSerizObj));
        }
        TileSerializable(MenuTiles);
    } else if (o == N::PlayLvl || o == N::RecordLvl) {
        if (Obj s = FindObj(o)) {
            s->SetActive(true);
            StartRoutine(ColorPanel(FindUnder(s, N::ListBackdrop)));
            ObjSerializable(FindUnder(s, N::HideSerizObj));
        }
        if (Obj pages = o == N::PlayLvl ? LvlPanel : RecPanel)
            for (Obj page : pages->Children()) ObjSerializable(page);
    } else {
        ShowScreen(o);
    }
    if (o == game) {
        if (gm) gm->Game_status = GameStatus::Pausa;
        if (Counter < CounterMax) {
            BoardIn();
        } else {
            Next = o;
            if (QV_ADS* ads = ADS_script.get())
                ads->ShowADS();
            else
                MenCont();
        }
    }
    StartRoutine(ActivBttnTrue());
    co_await Seconds(1);
    ReleaseAfterChange();
}

// The end of a screen change unlocks the navigation, unless a panel has opened in the meantime (the
// level's information panel, or one the player opened in the last second): its lock stays.
void QV_MenuInGame::ReleaseAfterChange() {
    for (Obj p : Panels)
        if (Obj w = PanelWindow(p); w && w->ActiveSelf()) return;
    statusMain = StatusMain::Close;
}

Routine QV_MenuInGame::ContinueMen(std::string o) {
    auto hold = Holding();
    auto change = screenChanges_.Take();
    Log::Message(o);
    co_await Seconds(0.5);
    ActivBttn(false);
    ShowScreen(o);
    if (o == N::Game) BoardIn();
    StartRoutine(ActivBttnTrue());
    co_await Seconds(1);
    ReleaseAfterChange();
}

// ---- short routines ---------------------------------------------------------------------------

Routine QV_MenuInGame::OPEN(float zaderzhka, std::string i) {
    auto hold = Holding();
    co_await Seconds(zaderzhka);
    Open(i);
}

Routine QV_MenuInGame::CloseTwoPanel(std::string i) {
    auto hold = Holding();
    co_await Seconds(1);
    CloseANIM(i);
    Darken(Black, false);
}

Routine QV_MenuInGame::CloseThreePanel(std::string i) {
    auto hold = Holding();
    co_await Seconds(1);
    CloseANIM(i);
}

// Counts a restart and shows the advert between games when this one makes the count.
void QV_MenuInGame::Arm(bool& shown) {
    Counter += 1;
    // Equality makes the advert come at the exact count: with CounterMax at 3 it shows on 3 and
    // not on 4.
    shown = Counter == CounterMax;
    if (shown) StartRoutine(ShowAdsReset(1));
}

Routine QV_MenuInGame::OutOfHearts() {
    co_await Seconds(1);
    ActivBttn(false);
    statusMain = StatusMain::Close;
    Open("Heart");
}

Routine QV_MenuInGame::MMMM() {
    auto hold = Holding();
    co_await Seconds(1);
    QV_GameManager* gm = GM();
    // The record's count decides: the shown one may not have caught up yet.
    if (gm && gm->Game_Mode == GameMode::Arcade && Player.Hearts <= 0) {
        StartRoutine(OutOfHearts());
        co_return;
    }
    bool advert = false;
    Arm(advert);
    Open("LvlInfoGame");
    if (gm) gm->Restarted();
}

Routine QV_MenuInGame::HertClose() {
    auto hold = Holding();
    co_await Seconds(1);
    ActivBttn(false);
    bool advert = false;
    Arm(advert);
    Open("LvlInfoGame");
    if (QV_GameManager* gm = GM()) gm->Restarted();
    SaveProgress();
}

Routine QV_MenuInGame::HertCloseLvl() {
    auto hold = Holding();
    co_await Seconds(1);
    ActivBttn(false);
}

Routine QV_MenuInGame::ShowAdsReset(float i) {
    auto hold = Holding();
    co_await Seconds(i);
    Next = "Restart";
    if (QV_ADS* ads = ADS_script.get())
        ads->ShowADS();
    else
        MenCont();
}

Routine QV_MenuInGame::ActivBttnTrue() {
    co_await Seconds(0.5);
    ActivBttn(true);
}

Routine QV_MenuInGame::Bttnnoactiv(std::string i, bool activ) {
    auto hold = Holding();
    const std::string name = std::string(N::OpenPrefix) + i;
    std::vector<Obj> matching;
    for (Obj b : buttons)
        if (b && b->name.find(name) != std::string::npos) matching.push_back(b);
    for (Obj b : matching) {
        if (!activ) {
            if (b) b->SetActive(false);
            continue;
        }
        co_await Seconds(0.5);
        if (b) b->SetActive(true);
    }
}

// ---- what follows a window's closing ----------------------------------------------------------

void QV_MenuInGame::WindowEndRule(Obj window) {
    // Two cases. A window under an Indent belongs to a panel laid over another: its end closes the
    // panel below on Gameover or Restart, and otherwise returns to it. Any other window is the
    // last one, so its end acts on the game itself.
    QV_GameManager* gm = GM();
    if (!gm) return;
    Obj parent = window->Parent();
    if (parent && parent->name == N::Indent) {
        Obj panel = parent->Parent();
        if (panel && panel->ChildCount() > 1) panel->Child(1)->SetActive(false);
        const std::string below = panel && panel->name == "Restart" ? "Pause" : "Chance";
        if (gm->Game_status == GameStatus::Gameover) {
            CloseANIM(panel && panel->name == "ExitLvl" ? "Pause" : "Chance");
            Darken(Black, false);
        } else if (gm->Game_status == GameStatus::Restart) {
            // Counted before the lower window closes, because that window's own end compares
            // Counter with CounterMax. With 3 as the maximum, a restart at 1 makes 2 and play
            // starts; at 2 it makes 3 and the advert comes first.
            Counter += 1;
            CloseANIM(below);
        }
        return;
    }
    if (gm->Game_status == GameStatus::Pausa) StartPlay(0);
    if (gm->Game_status == GameStatus::Gameover) {
        // An arcade level lost for good goes back to its list.
        const std::string back(gm->Game_Mode == GameMode::Infinity ? N::MainMenu
                               : gm->Game_Mode == GameMode::Arcade ? N::PlayLvl
                                                                   : N::RecordLvl);
        ScreenChange(std::string(N::Game), back, 0);
        Chance = Chance2 = false;
    } else if (gm->Game_status == GameStatus::Restart) {
        if (Counter < CounterMax)
            StartPlay(0);
        else
            StartRoutine(ShowAdsReset(0));
        Chance = Chance2 = false;
    }
}

// ---- record and arcade contents ---------------------------------------------------------------

void QV_MenuInGame::RecordGame(bool activ) {
    auto faces = [activ](Obj face) {
        if (!face) return;
        if (Obj r = face->FindChild(N::RecordFace)) r->SetActive(activ);
        if (Obj l = face->FindChild(N::LevelFace)) l->SetActive(!activ);
    };
    if (Obj b = FindBttn(N::OpenChance); b && b->Child(0)) faces(b->Child(0)->Child(0));
    if (Obj b = FindBttn(N::OpenWin); b && b->Child(0)) faces(b->Child(0)->Child(2));
    // Moves are counted on arcade levels only.
    if (Obj moves = FindObj(N::MovePanel)) moves->SetActive(!activ);
}

}  // namespace fourteen
