// Gathering the interface at scene start, wiring the buttons by their names, the lookups by name,
// button locking, and the named actions that the scene's other buttons call.
#include <algorithm>
#include <cstdio>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_action.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

// Static, so a level set before a scene load is still there for the menu of the next scene.
int QV_MenuInGame::startArcadeLevel = 0;

namespace {
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

template <class List>
bool IsOneOf(std::string_view s, const List& names) {
    return std::find(std::begin(names), std::end(names), s) != std::end(names);
}

// Empty handles are passed over, and among equal names the first in the list wins.
Obj FirstNamed(const std::vector<Obj>& list, std::string_view name) {
    for (Obj o : list)
        if (o && o->name == name) return o;
    return {};
}
}  // namespace

// The window is the panel's first child, or one level deeper when that child is an Indent. The
// animation code relies on this to treat both kinds of panel alike.
Obj PanelWindow(Obj panel) {
    Obj first = panel ? panel->Child(0) : Obj{};
    if (first && first->name == N::Indent) return first->Child(0);
    return first;
}

// The content is two levels below the window, the first child of its first child. A gap in the
// chain gives an empty handle, which callers have to check.
Obj WindowContent(Obj window) {
    Obj body = window ? window->Child(0) : Obj{};
    return body ? body->Child(0) : Obj{};
}

Obj ContentPanel(Obj panel) {
    Obj content = WindowContent(PanelWindow(panel));
    return content ? content->FindChild(N::PanelBody) : Obj{};
}

Obj FindUnder(Obj root, std::string_view name) {
    if (!root) return {};
    // The search goes level by level, so of several objects with the name the one nearest the root
    // is returned. The root itself is not compared.
    std::vector<Obj> level{root};
    while (!level.empty()) {
        std::vector<Obj> next;
        for (Obj o : level)
            for (Obj c : o->Children()) {
                if (c && c->name == name) return c;
                next.push_back(c);
            }
        level = std::move(next);
    }
    return {};
}

// The menu registered last is the one that other components reach through this reference.
void QV_MenuInGame::Register() { MenuInGame_script = Ref<QV_MenuInGame>(this); }

void QV_MenuInGame::Awake() {
    QV_Player::Awake();  // registers, and keeps the first-start check of the base
    Counter = 0;
    CounterMax = 5;
    CounterVideo = 0;
    // The actions are defined here and not in Start, so they exist before the first Start runs.
    DefineActions();
}

void QV_MenuInGame::Load(const SceneFields& f) {
    f.Get("HeartPanels", HeartPanels);
    f.Get("Filled", Filled);
    f.Get("StarProgress", StarProgress);
    f.Get("StarsInGame", StarsInGame);
    f.Get("Combos", Combos);
    f.Get("Shadow", Shadow);
    f.Get("Ntile", Ntile);
    f.Get("LvlBttnPrefab", LvlBttnPrefab);
    f.Get("star", star);
    f.Get("TaskLvlPrefab", TaskLvlPrefab);
    f.Get("TargetTaskLvPrefab", TargetTaskLvPrefab);
    f.Get("TaskNowLvl", TaskNowLvl);
    f.Get("NightStar", NightStar);
    f.Get("privacyUrl", privacyUrl);
    // Icon lists as "Name=sprite" entries.
    auto icons = [&f](const char* key, std::vector<IconRecord>& out) {
        std::vector<std::string> entries;
        f.Get(key, entries);
        out.clear();
        for (const std::string& e : entries) {
            // The split is at the first equals sign, so the sprite's path may contain more of
            // them. An entry without one is logged and skipped, and the rest still load.
            auto eq = e.find('=');
            if (eq == std::string::npos) {
                Log::Error("menu: icon entry '" + e + "' of " + key + " is not Name=sprite");
                continue;
            }
            out.push_back({e.substr(0, eq), Resources::GetSprite(e.substr(eq + 1))});
        }
    };
    std::vector<std::string> entries;
    f.Get("boxRewards", entries);  // "Name=sprite=r,g,b,a"
    // The list is emptied first, so loading again replaces the rewards instead of doubling them.
    boxRewards.clear();
    for (const std::string& e : entries) {
        // When the first sign is missing, the second search starts from npos and finds nothing, so
        // the test of b below covers both cases.
        auto a = e.find('='), b = e.find('=', a == std::string::npos ? a : a + 1);
        Color c{0, 0, 0, 0};
        if (b == std::string::npos ||
            std::sscanf(e.c_str() + b + 1, "%f,%f,%f,%f", &c.r, &c.g, &c.b, &c.a) != 4) {
            Log::Error("menu: reward entry '" + e + "' is not Name=sprite=r,g,b,a");
            continue;
        }
        // For "Coin=UI/coin=1,1,0,1" a is 4 and b is 12: the name is "Coin", the sprite has the
        // seven characters between the signs, and the colour is what follows. All four numbers
        // must parse or the entry is dropped.
        boxRewards.push_back({e.substr(0, a), Resources::GetSprite(e.substr(a + 1, b - a - 1)), c});
    }
    // Boosters have a record type of their own, so their entries are read as icons first and then
    // copied over.
    std::vector<IconRecord> pictures;
    icons("boosters", pictures);
    boosters.clear();
    for (const IconRecord& r : pictures) boosters.push_back({r.Name, r.sprite});
    icons("sounds", sounds);
    icons("darks", darks);
    icons("minis", minis);
}

// Scene start, in order: the interface, the record, the labels, then the first screen.
void QV_MenuInGame::Start() {
    Canvas_ = object();
    rast = Vec2{gameObject().Rect().rect.Width(), gameObject().Rect().rect.Height()};
    // This has to come before the steps that look things up: FindObj, FindBttn and FindPanel
    // search the lists it fills, and TextUpdate below works on the labels it hands to the text
    // component.
    MyChildrens();
    if (GameManager_script)
        music = Ref<AudioSource>(GameManager_script->gameObject().GetComponent<AudioSource>());
    Fitting();
    Legibility();
    SaveLoader();
    LoadPrice();
    LoadSprite();
    if (TextGame_script) TextGame_script->TextUpdate("All");
    TaskProgressFillS();
    JJJ();
    // Every scene starts with skin 3, whatever was chosen before; the record keeps it from its next store.
    Player.SkinActiv = 3;
    SaveSkins();
    SoundOnOff();
    if (!FindObj(N::Game)) return;  // a canvas without the screens (the board's tests) shows none
    // With a stored value other than 0 the loading screen comes up. With 0 the menu is skipped: a
    // record game is started at once and the loading screen gives way to the game screen.
    if (PlayerPrefs().GetInt(PrefKeys::Tutorial) != 0) {
        if (Obj load = FindObj(N::Load)) load->SetActive(true);
    } else {
        PlayerPrefs().SetString(PrefKeys::Color, "Morning");
        StartRoutine(BlackOffOn());
        RecordGame(true);
        StartRoutine(Men(std::string(N::Load), std::string(N::Game), 0.1f));
        BttnHide(std::string(N::OpenPlayLvlInfo));
        statusMain = StatusMain::Close;
    }
}

// Every object under the canvas, breadth first, sorted into the lists and fields by name and tag.
void QV_MenuInGame::MyChildrens() {
    MCamera = Find(N::MainCamera);
    NightStars = Find(N::NightStars);
    if (NightStars) NightStars->SetActive(false);
    MenuStars();
    MenuTiles = Find(N::MenuTiles);
    CanvasChild.clear();
    buttons.clear();
    boardButtonList.clear();
    Panels.clear();
    mainPanels.clear();
    minorPanels.clear();
    shopPanels.clear();
    LvlTaskInGamePanel.clear();
    TaskProgressFill.clear();
    for (auto* list :
         {&bttnSound, &bttnTut, &bttnRed, &bttnGreen, &bttnBlack, &bttnYellow, &bttnlvl, &bttnRec})
        list->clear();
    std::vector<Obj> level = gameObject().Children();
    while (!level.empty()) {
        std::vector<Obj> next;
        for (Obj o : level) {
            if (!o) continue;
            CanvasChild.push_back(o);
            for (Obj c : o->Children()) next.push_back(c);
        }
        level = std::move(next);
    }
    for (Obj o : CanvasChild) Sort(o);
    if (Obj win = FindObj(N::WinPanelOwner)) WinPanel = win->Child(1);
    PnlGrid(LvlPanel);
    PnlGrid(RecPanel);
    for (Obj b : buttons) {
        BBBB(b);
        ColourGroups(b);
        // The game screen's own buttons, found once: the status pass sets them every frame.
        if (b->name == N::GameCoinVideo || b->name == N::CoinVideoBttn || !InGameScreen(b)) continue;
        bool origin = false;  // the marks windows grow from stay off
        for (std::string_view p : N::kOriginOnly)
            if (Contains(b->name, p)) origin = true;
        if (!origin) boardButtonList.push_back(b);  // the pause and shop buttons too
    }
}

void QV_MenuInGame::MenuStars() {
    if (!NightStars || !NightStar) return;
    for (int k = 0; k < 50; ++k) {
        Obj s = Instantiate(*NightStar, {}, {}, NightStars);
        // If one star cannot be created, the rest are given up too.
        if (!s) return;
        s->localPosition = {Random::Range(0.f, 8.f), Random::Range(-4.f, 12.f), 0};
        const float size = Random::Range(0.01f, 0.1f);
        s->localScale = {size, size, 0};
    }
}

void QV_MenuInGame::Sort(Obj o) {
    GameObject& g = *o;
    // An object may match several of these tests and then goes into several lists; the tests do
    // not exclude one another.
    if (auto* t = g.GetComponent<Text>(); t && TextGame_script) TextGame_script->AllTextGame.emplace_back(t);
    if (g.GetComponent<Button>()) buttons.push_back(o);
    if (g.tag == N::AnimPanelTag) {
        Panels.push_back(o);
        // The structure tells the kinds of panel apart: an Indent as first child makes it minor,
        // an Aspect as first grandchild makes it main. A panel with neither is found through
        // Panels alone.
        Obj first = g.Child(0);
        if (first && first->name == N::Indent)
            minorPanels.push_back(o);
        else if (first && first->Child(0) && first->Child(0)->name == N::Aspect)
            mainPanels.push_back(o);
    }
    if (g.tag == N::ShopPanelTag) shopPanels.push_back(o);
    if (g.name == N::LvlTaskInGamePanel) LvlTaskInGamePanel.push_back(o);
    // The handle is set by the first match and kept. As objects arrive level by level, this is the
    // one nearest the canvas.
    if (g.name == N::Black && !Black) Black = o;
    if (g.name == N::BlackReward && !BlackReward) BlackReward = o;
    if (g.name == N::LvlTaskPanel && !LvlTaskPanel) LvlTaskPanel = o;
    if (g.name == N::TasksPanel && !Tasks_Panel) Tasks_Panel = o;
    if (g.name == N::TasksWinPanel && !TasksWin_Panel) TasksWin_Panel = o;
    if (g.name == N::LockPanel && !Lock_Panel) Lock_Panel = o;
    if (g.name == N::RewardEverydayPanel && !RewardEveryday_Panel) RewardEveryday_Panel = o;
    // A partial match, because several bars carry this text in their names; those without an Image
    // are left out.
    if (g.name.find(N::TaskProgressFill) != std::string::npos)
        if (auto* img = g.GetComponent<Image>()) TaskProgressFill.emplace_back(img);
    if (g.name == N::LvlPanel && !LvlPanel) LvlPanel = o;
    if (g.name == N::RecPanel && !RecPanel) RecPanel = o;
}

// A button's name decides its action: "Open…=x" opens x, "…Close…=x" closes x. The "Open" buttons
// of the panels the game opens itself only mark where their windows grow from.
void QV_MenuInGame::BBBB(Obj b) {
    const std::string& name = b->name;
    auto* button = b->GetComponent<Button>();
    auto eq = name.find('=');
    // The part after the sign names the target: "Play_Close=LvlInfoGame" closes "LvlInfoGame".
    // "Reset=Play" has a sign too but neither word, so it gets no listener here.
    std::string x = eq == std::string::npos ? std::string() : name.substr(eq + 1);
    // Open is tested first, so a name with both words opens.
    if (Contains(name, "Open")) {
        for (std::string_view origin : N::kOriginOnly)
            if (Contains(name, origin)) {
                // Such a button stays locked and gets no listener. ActivBttn applies the same
                // test, so unlocking the others does not wake it.
                button->interactable = false;
                return;
            }
        button->AddListener([this, x] { Open(x); });
    } else if (Contains(name, "Close")) {
        button->AddListener([this, x] { Close(x); });
    }
}

void QV_MenuInGame::ColourGroups(Obj b) {
    const std::string& n = b->name;
    if (n == "Sound") bttnSound.push_back(b);
    if (n == "Tutorials") bttnTut.push_back(b);
    static constexpr std::string_view red[] = {"GameOver",        "BackToMenu",    "VideoRewardEveryday_Bttn",
                                               "Coin_Video_Bttn", "GameCoinVideo", "BackToGame"};
    if (Contains(n, "Exit=") || Contains(n, "Close=") || IsOneOf(n, red)) bttnRed.push_back(b);
    static constexpr std::string_view green[] = {
        "Reset=Play", "RewardEveryday_Bttn", "Video", "Buy", "ShowLeaderboard", "ShowAchievements", "LvlInfo",
        "SaveData", "BackToLevel", "Play_Close=LvlInfoGame", "Close=Arcade_Lvl_Play", "Close=Record_Lvl_Play",
        // "Continue" on the pause and the win panel: green
        // over the red of their names' "Close=" (green
        // is coloured last), not the red of "Exit".
        "Close=Pause", "Close=Win"};
    if (Contains(n, "RecordGame") || Contains(n, "PlayLvlInfo") || IsOneOf(n, green)) bttnGreen.push_back(b);
    if (n == N::MinimalismOnOff || n == N::BlackOnOff || Contains(n, "Load") || n == "N" || n == "WhatMerge")
        bttnBlack.push_back(b);
    static constexpr std::string_view yellow[] = {"Restart", "Reset=GameOver", "Reset=NoChance"};
    if (IsOneOf(n, yellow)) bttnYellow.push_back(b);
    if (n == N::BlackOnOff) bttnblack = b;
    if (n == N::MinimalismOnOff) bttnminimalism = b;
    if (n == N::GameCoinVideo) bttnGameCoinVideo = b;
}

// The four lookups differ in the list they search, so a panel's button and the panel itself may
// share a name. They return an empty handle when nothing matches.
Obj QV_MenuInGame::FindObj(std::string_view i) const { return FirstNamed(CanvasChild, i); }
Obj QV_MenuInGame::FindBttn(std::string_view i) const { return FirstNamed(buttons, i); }
Obj QV_MenuInGame::FindPanel(std::string_view i) const { return FirstNamed(Panels, i); }
Obj QV_MenuInGame::FindPanelShop(std::string_view i) const { return FirstNamed(shopPanels, i); }

// Enables or disables every button (they stay visible), but the coin video buttons.
void QV_MenuInGame::ActivBttn(bool Activ) {
    if (Activ && Engine::Current().transitions().UnderWay()) return;  // LateUpdate does it at the end
    for (Obj b : buttons) {
        if (!b || b->name == N::GameCoinVideo || b->name == N::CoinVideoBttn) continue;
        auto* button = b->GetComponent<Button>();
        bool origin = false;
        for (std::string_view p : N::kOriginOnly)
            if (Contains(b->name, "Open") && Contains(b->name, p)) origin = true;
        if (button) button->interactable = Activ && !origin;
    }
    if (Activ) {
        LockCoveredPanels();
        BNN(boardButtons);  // the board's buttons follow the board's status
        ShopTabsFollowPages();
        LockArcade();  // the level lists' locks again, on the pages they show
        LockRecord();
    }
}

namespace {
void ShowButton(QV_MenuInGame& m, const std::string& i, bool shown) {
    if (Obj b = m.FindBttn(i)) b->SetActive(shown);
    // The daily reward's button has companions: the exclamation mark appears with it, and the
    // label with the time to the next reward appears when the button is hidden. Other buttons end
    // here.
    if (i != N::RewardEverydayBttn) return;
    if (Obj e = m.FindObj(N::ExclamationEveryday)) e->SetActive(shown);
    if (QV_TextGame* t = QV_Player::TextGame_script.get())
        for (const Ref<Text>& label : t->AllTextGame)
            if (label && label->gameObject().name == N::TimeNextRewardText)
                label->gameObject().SetActive(!shown);
}
}  // namespace

// Only the panel on top takes taps: a confirmation over the pause leaves the pause's buttons off
// (they lie beside it, and "Exit" there would leave the confirmation over the next screen).
void QV_MenuInGame::LockCoveredPanels() {
    Obj top;
    for (Obj p : Panels)
        if (PanelShown(p->name) && (!top || p->SiblingIndex() > top->SiblingIndex())) top = p;
    if (!top) return;
    for (Obj p : Panels) {
        if (p == top || !PanelShown(p->name)) continue;
        for (Obj b : buttons) {
            Obj o = b;
            while (o && o->Parent() && o != p) o = o->Parent();
            if (o == p)
                if (auto* button = b->GetComponent<Button>()) button->interactable = false;
        }
    }
}

void QV_MenuInGame::LateUpdate() {
    const bool under = Engine::Current().transitions().UnderWay();
    if (wasUnderWay_ && !under) ActivBttn(true);
    wasUnderWay_ = under;
}

void QV_MenuInGame::BttnHide(const std::string& i) { ShowButton(*this, i, false); }
void QV_MenuInGame::BttnSerialize(const std::string& i) { ShowButton(*this, i, true); }

// Actions of the scene's buttons whose names do not say what they do.
void QV_MenuInGame::DefineActions() {
    auto gm = [] { return GameManager_script.get(); };
    UiAction::Define(*this, "WhatMerge", [this] { WhatMerge(); });
    UiAction::Define(*this, "WhatLvl", [this] { WhatLvl(); });
    UiAction::Define(*this, "OpenTwo", [this](const std::string& i) { OpenTwo(i); });
    UiAction::Define(*this, "SettingOverPause", [this] { SettingOverPause(); });
    UiAction::Define(*this, "CloseTwo", [this](const std::string& i) { CloseTwo(i); });
    UiAction::Define(*this, "KlickLvl", [this](const std::string& n) { KlickLvl(std::atoi(n.c_str())); });
    UiAction::Define(*this, "KlickRcrd", [this](const std::string& n) { KlickRcrd(std::atoi(n.c_str())); });
    UiAction::Define(*this, "PreviousTask", [this] { PreviousTask(); });
    UiAction::Define(*this, "NextTask", [this] { NextTask(); });
    UiAction::Define(*this, "NewTask", [this](const std::string& q) {
        SoundPlay();
        if (QV_Tasks* t = Task_script.get()) t->ReplaceTask(std::atoi(q.c_str()));
    });
    UiAction::Define(*this, "RewardEveryDay", [] {
        if (QV_Timer* t = Timer_script.get()) t->RewardEveryDay();
    });
    // "How to play" in the settings: the lesson scene again, the record left as it is.
    UiAction::Define(*this, "ReplayLesson", [this] {
        SoundPlay();
        ReplayLesson = true;
        Engine::Current().LoadScene(0);
    });
    UiAction::Define(*this, "PreviousLvl", [this] { PreviousLvl(); });
    UiAction::Define(*this, "NextLvl", [this] { NextLvl(); });
    UiAction::Define(*this, "PreviousRec", [this] { PreviousRec(); });
    UiAction::Define(*this, "NextRec", [this] { NextRec(); });
    // A video button's first action: what its video pays once watched to the end.
    UiAction::Define(*this, "RRRR", [this](const std::string& i) { RRRR(std::atoi(i.c_str())); });
    // Game manager operations bound to buttons, each with its click.
    const std::pair<const char*, void (QV_GameManager::*)()> calls[] = {
        {"ContinueMove", &QV_GameManager::ContinueMove},
        {"Restarted", &QV_GameManager::Restarted},
        {"Newbox", &QV_GameManager::Newbox},
        {"NewRestartLvl", &QV_GameManager::NewRestartLvl},
        {"BuyHeart", &QV_GameManager::BuyHeart},
        {"BackNotSave", &QV_GameManager::BackNotSave},
        {"BackSave", &QV_GameManager::BackSave},
        {"BackIdslvl", &QV_GameManager::BackIdslvl},
        {"BackWin", &QV_GameManager::BackWin},
        {"ItemCancel", &QV_GameManager::Cancellation},
        {"ItemDel", &QV_GameManager::DelNum},
        {"ItemSwap", &QV_GameManager::SwipeNum},
        {"ItemUP", &QV_GameManager::UPNum}};
    for (auto [name, use] : calls)
        UiAction::Define(*this, name, [gm, use = use] {  // clang 14 cannot capture a structured binding
            if (QV_GameManager* g = gm()) (g->*use)();
        });
    // Leaving a level through its confirmation: a record game is forgotten, an arcade level lost.
    UiAction::Define(*this, "ExitLevel", [gm] {
        QV_GameManager* g = gm();
        if (!g) return;
        if (g->Game_Mode == GameMode::Arcade)
            g->BackIdslvl();
        else
            g->BackNotSave();
    });
    UiAction::Define(*this, "SndOnOff", [this] { SndOnOff(); });
    UiAction::Define(*this, "Boost", [gm] {
        if (QV_GameManager* g = gm()) g->Boost();
    });
    UiAction::Define(*this, "Url", [this] { Url(); });
    UiAction::Define(*this, "SaveDataCloud", [this] { SaveDataCloud(); });
    UiAction::Define(*this, "ShowLeaderboard", [this] { ShowLeaderboard(); });
    UiAction::Define(*this, "ShowAchievements", [this] { ShowAchievements(); });
    UiAction::Define(*this, "BlckOnOff", [this] { BlckOnOff(); });
    UiAction::Define(*this, "MinimalismOnOff", [this] { MinimalismOnOff(); });
    UiAction::Define(*this, "OpenShopPanel", [this](const std::string& i) { OpenShopPanel(i); });
    UiAction::Define(*this, "BuyItem", [this](const std::string& i) { BuyItem(i); });
    UiAction::Define(*this, "UseBuySkin", [this](const std::string& n) { UseBuySkin(std::atoi(n.c_str())); });
    UiAction::Define(*this, "SwitchLanguage", [] {
        if (QV_TextGame* t = TextGame_script.get()) t->SwitchLanguage();
    });
}

}  // namespace fourteen
