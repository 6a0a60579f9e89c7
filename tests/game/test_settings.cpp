// The settings in the real main scene, frame by frame: the sound and its music fade, the fourth
// press, the colour themes with their fade and stars, the two looks, and the fitting of the board
// and the screens to the window, again after a resize.
#include <filesystem>

#include "engine/render2d.h"
#include "menu_fixture.h"
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "ui/qv_text_game.h"
#include "ui/theme_colors.h"

namespace fourteen::testing_menu {
namespace {
namespace T = ThemeColors;
namespace N = UiNames;

// Fixture over the loaded menu scene. Its readers go through menu at every call and keep no
// pointers, so they follow whatever scene menu points at, also after a test has torn one down and
// loaded another.
class Settings : public MenuTest {
  protected:
    AudioSource* Music() { return menu->music.get(); }
    Camera* Cam() { return menu->MCamera->GetComponent<Camera>(); }
    std::string Pref(const char* key) { return engine->prefs().GetString(key); }
    Color Slab(const char* button) { return ButtonSlab(menu->FindBttn(button))->color; }
    // Walks down by position and by name: the second child of the window's content, then the child
    // named "в". That name is a Cyrillic letter, so a Latin look-alike typed here would not match
    // it. There are no null checks on the way, so a panel built in another order breaks this
    // helper first.
    Color Ornament(const char* panel) {
        return WindowContent(PanelWindow(menu->FindPanel(panel)))
            ->Child(1)
            ->FindChild("в")
            ->GetComponent<Image>()
            ->color;
    }
    // The theme is applied and settled (as 0.5 s after the title is left).
    void Theme(const char* theme) {
        // The key is stored before the routine starts, so that the routine finds the new theme.
        // Two seconds outlast both the sky's fade (about 0.9 s from Evening to Dusk) and the later
        // recolouring of the minimalist look, so callers can compare final colours.
        engine->prefs().SetString(PrefKeys::Color, theme);
        menu->StartRoutine(menu->BlackOnOff());
        Wait(2);
    }
};

// Compares channel by channel, alpha included, so that transparent white never passes for opaque
// white. The tolerance of 1e-4 absorbs float steps but is far finer than the difference between
// two table colours used here.
void ExpectColor(Color a, Color b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-4) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4) << what;
    EXPECT_NEAR(a.a, b.a, 1e-4) << what;
}

// "How to play" in the settings plays the lesson again, straight from its first screen, and leaves
// the record and the tutorial key as they were.
TEST_F(Settings, HowToPlayReplaysTheLessonAndLeavesTheRecord) {
    Load();
    ToMainMenu();
    // Saved explicitly first, so that the comparison at the end is against a written record and
    // not against whatever the key held before the scene was played.
    gm->SaveProgress();
    const std::string record = Pref(PrefKeys::Player);
    Tap("Open=Setting");
    Wait(1.5);
    Tap("Tutorials");
    Wait(1);
    Tap("TutorialReplay");
    Step(2);
    ASSERT_EQ(engine->ActiveSceneName(), "Tutorial");
    Obj intro;
    // Looks for the screen before each frame and gives up after 300. Because the step belongs to
    // the loop's increment, one more frame still runs after the screen has been found.
    for (int f = 0; f < 300 && !intro; ++f, Step(1)) intro = FindShown(*engine, "Tutor");
    ASSERT_TRUE(intro) << "the lesson's first screen";
    // Must be an ASSERT: the next check reads through this pointer and would crash on a null one.
    ASSERT_TRUE(QV_Tutorial::TutorialGrid_script);
    EXPECT_EQ(QV_Tutorial::TutorialGrid_script->Tiles.size(), 9u)
        << "the lesson's board, as the title builds it";
    EXPECT_FALSE(FindShown(*engine, "Open=Tutorial")) << "no title to pass again";
    EXPECT_FALSE(QV_Player::ReplayLesson) << "asked once, played once";
    EXPECT_EQ(engine->prefs().GetInt(PrefKeys::Tutorial), 1);
    EXPECT_EQ(Pref(PrefKeys::Player), record);
}

// Plays one whole on and off cycle by calling SndOnOff() directly. With no key stored the sound
// counts as off, so the first press stores "On" and starts the source, and the volume then climbs
// to 0.1 in steps of 0.005.
TEST_F(Settings, WithNoKeyTheMusicIsOffAndTheFirstPressFadesItUpInTwentyFrames) {
    Load();
    Step(30);
    EXPECT_EQ(Music()->volume, 0.f);
    EXPECT_FALSE(Music()->IsPlaying()) << "no \"Sound\" stored counts as off";
    EXPECT_EQ(ButtonIcon(menu->FindBttn("Sound"))->sprite, menu->Snd("Off").sprite);
    menu->SndOnOff();
    EXPECT_EQ(Pref(PrefKeys::Sound), "On");
    EXPECT_FALSE(menu->FindBttn("Sound")->GetComponent<Button>()->interactable) << "locked while it fades";
    EXPECT_EQ(ButtonIcon(menu->FindBttn("Sound"))->sprite, menu->Snd("On").sprite);
    EXPECT_NE(menu->Snd("On").sprite, menu->Snd("Off").sprite);
    EXPECT_TRUE(Music()->IsPlaying());
    // The press itself already made the first step: after 18 more frames the volume is 19 x 0.005
    // = 0.095, and the next frame brings the twentieth step to 0.1. The button is checked one
    // frame later, when the fade has ended.
    Step(18);
    EXPECT_LT(Music()->volume, 0.1f);
    EXPECT_NEAR(Music()->volume, 0.095f, 1e-4) << "0.005 a frame";
    Step(1);
    // Compared exactly, unlike the step before: twenty float additions of 0.005 need not add up to
    // 0.1, so the last step has to land on the target value itself.
    EXPECT_EQ(Music()->volume, 0.1f) << "20 steps, exactly 0.1";
    Step(1);
    EXPECT_TRUE(menu->FindBttn("Sound")->GetComponent<Button>()->interactable);
    menu->SndOnOff();
    // 25 frames leave room for twenty steps down and the end of the fade, so the volume must be
    // exactly zero and the source stopped, not just silent.
    Step(25);
    EXPECT_EQ(Pref(PrefKeys::Sound), "Off");
    EXPECT_EQ(Music()->volume, 0.f);
    EXPECT_FALSE(Music()->IsPlaying());
}

TEST_F(Settings, TheFourthPressOfTheSoundButtonSwitchesAutomaticVideosOn) {
    Load();
    // Starting from no stored key, odd presses store "On" and even ones "Off". Each press gets 25
    // frames so that its fade is over before the next one.
    for (int press = 1; press <= 5; ++press) {
        menu->SndOnOff();
        Step(25);
        // Mind the case: videoAuto is the switch, while VideoAuto, checked after the loop, is the
        // counter of presses. The fifth press is there to show that the counter stays at 4 and the
        // switch stays on.
        EXPECT_EQ(menu->videoAuto, press >= 4) << "press " << press;
        EXPECT_EQ(Pref(PrefKeys::Sound), press % 2 ? "On" : "Off") << "every press toggles the sound";
    }
    EXPECT_EQ(menu->VideoAuto, 4) << "counting stops once it is on";
}

// Steps through Day, Evening, Dusk, Night and Morning, reading the sky, the stars and the button's
// lock after each press. The order matters, since each press goes on from the theme stored by the
// one before.
TEST_F(Settings, ThemesStepInOrderAndOnlyTheRedChannelDecidesTheFade) {
    Load();
    Theme("Day");
    ExpectColor(Cam()->backgroundColor, {0.655f, 0.831f, 0.914f, 1}, "Day");
    EXPECT_FALSE(menu->NightStars->ActiveSelf());
    menu->BlckOnOff();
    EXPECT_EQ(Pref(PrefKeys::Color), "Evening");
    // Red rises here from 0.655 to 1 while blue falls from 0.914 to 0.471. One frame is enough for
    // the new colour, so a falling blue alone starts no fade.
    Step(1);
    ExpectColor(Cam()->backgroundColor, {1, 0.808f, 0.471f, 1}, "Day to Evening lands at once");
    menu->BlckOnOff();
    EXPECT_EQ(Pref(PrefKeys::Color), "Dusk");
    EXPECT_FALSE(menu->bttnblack->GetComponent<Button>()->interactable) << "locked during the fade";
    // Red now has to fall from 1 to 0.105, which takes about 0.9 s. The two waits bracket that
    // moment: at 0.85 s it must still be above 0.115, and 0.1 s later the colour must have
    // arrived.
    Wait(0.85);
    EXPECT_GT(Cam()->backgroundColor.r, 0.105f + 0.01f) << "still fading after 0.85 s";
    EXPECT_FALSE(menu->NightStars->ActiveSelf());
    Wait(0.1);
    ExpectColor(Cam()->backgroundColor, {0.105f, 0.124f, 0.259f, 1}, "Dusk after about 0.9 s");
    // The stars come on with the end of the fade, not with the press: they were still hidden at
    // 0.85 s. The button's lock is released by the same time.
    EXPECT_TRUE(menu->NightStars->ActiveSelf());
    EXPECT_TRUE(menu->bttnblack->GetComponent<Button>()->interactable);
    EXPECT_EQ(ButtonIcon(menu->bttnblack)->sprite, menu->Drk("Dusk").sprite);
    menu->BlckOnOff();
    Wait(1);
    EXPECT_EQ(Pref(PrefKeys::Color), "Night");
    EXPECT_TRUE(menu->NightStars->ActiveSelf());
    menu->BlckOnOff();
    Wait(1.1);
    EXPECT_EQ(Pref(PrefKeys::Color), "Morning");
    ExpectColor(Cam()->backgroundColor, {1, 1, 1, 1}, "Night to Morning rises");
    EXPECT_FALSE(menu->NightStars->ActiveSelf());
}

TEST_F(Settings, AStoredValueThatIsNoThemeKeepsTheColourAndHidesTheStars) {
    Load();
    // Night is settled first to give known values to compare with: a black sky and visible stars.
    // With "Noon" the sky must stay black, while the stars must go although the sky has not
    // changed.
    Theme("Night");
    ASSERT_TRUE(menu->NightStars->ActiveSelf());
    Theme("Noon");
    ExpectColor(Cam()->backgroundColor, {0, 0, 0, 1}, "restored");
    EXPECT_FALSE(menu->NightStars->ActiveSelf());
    menu->BlckOnOff();
    EXPECT_EQ(Pref(PrefKeys::Color), "Morning") << "an unknown value steps to the first theme";
}

// The sound's state reads in words beside its label, in the game's language, as it is toggled.
TEST_F(Settings, TheSoundButtonSaysWhetherTheSoundIsOn) {
    Load();
    Text* state = FindUnder(menu->FindBttn("Sound"), N::SoundState)->GetComponent<Text>();
    EXPECT_EQ(state->text, "Off") << "no key stored: off";
    menu->SndOnOff();
    EXPECT_EQ(state->text, "On");
    // The label is rewritten in place by the language switch, without a further press, so the
    // pointer taken at the start stays good for all four readings.
    QV_Player::TextGame_script->SwitchLanguage();
    EXPECT_EQ(state->text, "Вкл.");
    menu->SndOnOff();
    EXPECT_EQ(state->text, "Выкл.");
}

// The privacy button says where the policy's file is, whether or not a browser comes up for it.
TEST_F(Settings, ThePrivacyButtonSaysWhereTheFileIs) {
    Load();
    ToMainMenu();
    Tap("Open=Setting");
    Settle();
    Tap(std::string(N::PrivacyButton));
    Obj line = FindShown(*engine, std::string(N::NoticeLine));
    ASSERT_TRUE(line) << "a notice";
    const std::string text = line->GetComponent<Text>()->text;
    const std::string prefix = "Privacy policy: ";
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It must stop the test on failure, because substr() below throws when the text is
    // shorter than the prefix.
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const std::filesystem::path file = text.substr(prefix.size());
    EXPECT_TRUE(file.is_absolute()) << file;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_EQ(Count("open address: file://" + file.string()), 1) << "and the browser is asked for it";
}

TEST_F(Settings, TheMinimalistLookFollowsTheThemeHalfASecondAfterItsFade) {
    Load();
    // Stored before Theme() runs, so that the settling time in there covers the recolouring of
    // buttons and frames as well as the sky.
    engine->prefs().SetString(PrefKeys::Minimalism, "On");
    Theme("Evening");
    const Color evening = T::Minimalist("Evening");
    ExpectColor(Slab("Sound"), evening, "sound button");
    ExpectColor(Ornament("Pause"), evening, "a panel's frame");
    ExpectColor(Ornament("GameOver"), evening, "a minor panel's frame");
    menu->BlckOnOff();  // to Dusk
    // The two waits bracket the recolouring between 0.45 s and 0.55 s after the press. The sky
    // needs about 0.9 s for this same step, so buttons and frames change while it is still fading.
    Wait(0.45);
    ExpectColor(Slab("Sound"), evening, "not yet");
    Wait(0.1);
    const Color dusk = T::Minimalist("Dusk");
    ExpectColor(Slab("Sound"), dusk, "sound button");
    ExpectColor(Slab("Close=Pause"), dusk, "a closing button");
    ExpectColor(Slab("Restart"), dusk, "a yellow button");
    ExpectColor(Ornament("Setting"), dusk, "a panel's frame");
    ExpectColor(Ornament("Shop"), dusk, "the shop's frame");
    ExpectColor(Slab("SwitchLanguage"), dusk, "the language button too");
    ExpectColor(Slab("Url"), dusk, "and the privacy button");
    EXPECT_EQ(ButtonIcon(menu->bttnminimalism)->sprite, menu->Mnmm("On").sprite);
}

TEST_F(Settings, TheNormalLookColoursPanelsAndButtonsByTheirTables) {
    Load();
    Theme("Day");
    // With no key stored the first press turns the look on and the second turns it off. Going
    // through both makes the scene paint the normal look anew over minimalist colours, instead of
    // passing on the colours it was built with.
    menu->MinimalismOnOff();  // on
    Step(2);
    menu->MinimalismOnOff();  // off again: the normal look
    Step(2);
    EXPECT_EQ(Pref(PrefKeys::Minimalism), "Off");
    ExpectColor(Ornament("Setting"), {0.397f, 0.397f, 0.397f, 1}, "Setting");
    ExpectColor(Ornament("Win"), {1, 0.981f, 0.309f, 1}, "Win");
    ExpectColor(Ornament("Shop"), {1.037f, 0.389f, 0.392f, 1}, "the shop's red is kept above 1");
    ExpectColor(Slab("Sound"), T::kSound, "sound");
    ExpectColor(Slab("BlackOnOff"), T::kBlack, "theme button");
    ExpectColor(Slab("Close=Pause"), T::kGreen, "the pause's continue, not its exit's red");
    ExpectColor(Slab("Close=PauseBackToMenu"), T::kRed, "closing");
    ExpectColor(Slab("SwitchLanguage"), T::kLanguage, "the language button keeps its own");
    ExpectColor(Slab("Url"), T::kPrivacy, "and so does the privacy button");
    ExpectColor(Slab("Restart"), T::kYellow, "restart");
    ExpectColor(Slab("Open=Play_Lvl"), T::kArcade, "arcade");
    ExpectColor(Slab("Open=Record_Lvl"), T::kRecord, "record");
    ExpectColor(Slab("Lvl3"), T::kArcade, "an arcade level");
    ExpectColor(Slab("Open=Setting"), {0.397f, 0.397f, 0.397f, 1}, "a home button takes its panel's colour");
    ExpectColor(Slab("Open=Win"), {1, 1, 1, 0}, "an unseen origin stays unseen");
    // A panel the table does not know is made transparent white.
    menu->FindPanel("Tasks")->name = "Unlisted";
    // The colour is looked up by the object's name, so renaming an existing panel is enough to get
    // one that the table lacks. From here on it can only be found as "Unlisted".
    menu->MnmlsmOnOff();
    Step(2);
    ExpectColor(Ornament("Unlisted"), {1, 1, 1, 0}, "unknown panel");
}

// A level list's light fades in over a second as its screen opens, and out as it closes.
TEST_F(Settings, ALevelListsLightFadesWithItsScreen) {
    Load();
    ToMainMenu();
    Image* light = FindUnder(menu->FindObj(UiNames::PlayLvl), UiNames::ListBackdrop)->GetComponent<Image>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->color.a, 0);
    Tap("Open=Play_Lvl");
    // Two of the 2.5 s belong to the old screen, which leaves the list half a second of its
    // one-second fade: an alpha near 0.5, checked loosely between 0.2 and 0.8.
    Wait(2.5);  // the old screen pops out for two seconds, then the list opens
    EXPECT_GT(light->color.a, 0.2f);
    EXPECT_LT(light->color.a, 0.8f) << "halfway through its fade";
    Wait(1);
    EXPECT_EQ(light->color.a, 1);
    Tap("Close=Play_Lvl");
    // Closing needs no such head start: the light is already on its way down half a second after
    // the tap, and the next second takes it to zero.
    Wait(0.5);
    EXPECT_LT(light->color.a, 0.8f);
    Wait(1);
    EXPECT_EQ(light->color.a, 0);
}

// Every text of the scene reads on what is behind it, in every theme and look.
TEST_F(Settings, EveryTextHasEnoughContrastInEveryThemeAndLook) {
    // Rebuilds for each text the colour behind it by laying the images of its ancestors over the
    // sky, then measures the contrast. Ten passes cover five themes in two looks, and the trace
    // names the pass that failed.
    Load();
    for (const char* look : {"Off", "On"})
        for (const char* theme : {"Morning", "Day", "Evening", "Dusk", "Night"}) {
            SCOPED_TRACE(std::string(theme) + " minimalism " + look);
            engine->prefs().SetString(PrefKeys::Minimalism, look);
            Theme(theme);
            const Color sky = Cam()->backgroundColor;
            int checked = 0;
            for (Obj o : menu->CanvasChild) {
                auto* t = o ? o->GetComponent<Text>() : nullptr;
                // The list may hold empty entries and objects without text, and a text with zero
                // alpha is not meant to be seen, so none of these is measured.
                if (!t || t->color.a == 0) continue;
                Color behind = sky;
                std::vector<Obj> chain;
                // Gathers the ancestors from the text upwards and stops below the menu's own
                // object. The nearest comes first, so the next loop runs in reverse: blending
                // depends on order, and the outermost layer has to be laid down first.
                for (Obj p = o->Parent(); p && p != menu->object(); p = p->Parent()) chain.push_back(p);
                for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
                    // The centre of a window's frame hangs beside "Panel", not above the text, so
                    // the walk over ancestors would miss it. It is blended in before the panel's
                    // own image. The child's name is a Cyrillic letter.
                    if ((*p)->name == "Panel")
                        if (Obj centre = (*p)->Parent()->FindChild("Frame")->FindChild("с"))
                            behind = T::Over(behind, centre->GetComponent<Image>()->color);
                    if (auto* img = (*p)->GetComponent<Image>()) {
                        auto* b = (*p)->GetComponent<Button>();
                        Color shown = b ? b->BaseColor() : img->color;
                        // A darkening layer's texts show only while it is faded in.
                        if (*p == menu->Black || *p == menu->BlackReward) shown.a = QV_MenuInGame::kDarkened;
                        behind = T::Over(behind, shown);
                    }
                }
                // The ink may be translucent too, so it is blended over the background before
                // measuring. 4.5 to 1 is the WCAG level AA minimum for normal text.
                EXPECT_GE(T::Contrast(T::Over(behind, t->color), behind), 4.5f)
                    << o->name << " ink " << t->color.r << "," << t->color.g << "," << t->color.b << ","
                    << t->color.a << " on " << behind.r << "," << behind.g << "," << behind.b;
                ++checked;
            }
            // Keeps the test from passing on nothing: if the list came back empty or every text
            // were skipped, no contrast check would have run.
            EXPECT_GT(checked, 100);
        }
}

TEST(ThemeTables, ContrastAndInks) {
    // Black and white give the top of the scale, (1 + 0.05) / (0 + 0.05) = 21, and two equal
    // colours give its bottom, 1.
    EXPECT_NEAR(T::Contrast(Color::White(), Color::Black()), 21, 1e-3);
    EXPECT_NEAR(T::Contrast({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1, 1e-6);
    // Whatever the background, the chosen ink reads.
    for (float v = 0; v <= 1.001f; v += 0.05f)
        for (Color bg : {Color{v, v, v, 1}, Color{v, 0.4f, 1 - v, 1}, Color{1, v, 0.2f, 1}})
            EXPECT_GE(T::Contrast(T::ReadableInk({1, 1, 1, 1}, bg), bg), 4.5f) << v;
    // The other half of the rule above: an ink is replaced only when it does not read. Gold on
    // black has contrast enough, so it must come back unchanged.
    const Color gold{1, 0.86f, 0.45f, 1};
    ExpectColor(T::ReadableInk(gold, Color::Black()), gold, "a designed colour that reads is kept");
    EXPECT_EQ(T::NextTheme("Night"), "Morning");
    EXPECT_EQ(T::NextTheme(""), "Morning");
    ExpectColor(T::PanelColor("NoSuchPanel"), {1, 1, 1, 0}, "unknown panel");
    // An unknown theme falls back to Morning's colour in this table, whereas the sky keeps the
    // colour it had.
    ExpectColor(T::Minimalist("Sunset"), T::Minimalist("Morning"), "unknown theme");
}

// ---- screen fitting ----

class Fitting : public Settings {
  protected:
    // The board's cells span 0.5 .. size - 0.5 on both axes.
    void ExpectBoardFits(int size) {
        // The orthographic size is half the visible height in world units, and the canvas's
        // proportions give half the width from it. The camera must stand at the middle of 0.5 ..
        // size - 0.5, which is size / 2.
        Camera* cam = Cam();
        const Vec2 canvas = menu->rast;
        const float hh = cam->orthographicSize, hw = hh * canvas.x / canvas.y;
        const Vec3 at = menu->MCamera->localPosition;
        EXPECT_FLOAT_EQ(at.x, size / 2.f);
        EXPECT_FLOAT_EQ(at.y, size / 2.f);
        EXPECT_LE((size - 1) / 2.f, hw) << "the board fits the width";
        EXPECT_LE(size - 1.f, 0.52f * 2 * hh + 1e-4f) << "and 52 % of the height";
        // One of the two limits must be met exactly, or the board could be larger. For size 6 in
        // 1080 x 1920 the width decides: half the width is 3, the orthographic size 5.33. In 1920
        // x 1080 the height decides: 6 / 0.52 gives a visible height of 11.54.
        EXPECT_TRUE(std::abs(hw - size / 2.f) < 1e-3f || std::abs(2 * hh * 0.52f - size) < 1e-3f)
            << "as large as it can be";
    }
};

TEST_F(Fitting, AtWidthFiftyTwoHundredthsOfTheHeightBothShadowFormulasAgree) {
    backend.Resize(520, 1000);  // the canvas: 1080 x 2077
    Load();
    Step(1);
    // At this shape both limits meet: a visible width of n means a visible height of n / 0.52,
    // which is just what the 52 % rule asks for. So the shadow must measure n by n / 0.52
    // whichever formula was taken.
    ASSERT_NEAR(menu->rast.x / menu->rast.y, 0.52f, 1e-3);
    const int n = QV_Player::Grid_script->size;
    EXPECT_NEAR(menu->Shadow->localScale.x, n, 0.02f);
    EXPECT_NEAR(menu->Shadow->localScale.y, n / 0.52f, 0.05f);
}

TEST_F(Fitting, BoardsOfFiveSevenAndNineFitEveryWindow) {
    struct Window {
        int w, h;
    } windows[] = {{1080, 1920}, {1920, 1080}, {720, 1600}, {900, 900}};
    for (Window win : windows) {
        // Rebuilds the fixture by hand so that each window starts with a fresh scene. The first
        // pass tears down what the framework set up, and the framework tears down the last one.
        // The resize comes before Load() so that the scene is built for that window.
        TearDown();
        SetUp();
        backend.Resize(win.w, win.h);
        Load();
        Step(1);
        for (int size : {6, 8, 10}) {
            SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h) + " size " +
                         std::to_string(size));
            QV_Player::Grid_script->size = size;
            // The size is changed behind the scene's back, so the fitting has to be asked for.
            // Without this call the camera would still fit the previous size.
            menu->Aspecting();
            ExpectBoardFits(size);
        }
    }
}

TEST_F(Fitting, AResizedWindowIsFittedAgainAndKeepsButtonsInProportion) {
    Load();
    ToMainMenu();
    // Kept for the last check: after going wide and back, the fit must return to this value, with
    // nothing left over from the wide window.
    const float portrait = Cam()->orthographicSize;
    backend.Resize(1920, 1080);
    Step(2);
    EXPECT_NEAR(menu->rast.x / menu->rast.y, 1920.f / 1080, 1e-3);
    ExpectBoardFits(QV_Player::Grid_script->size);
    engine->Layout();
    for (const char* name : {"Open=Setting", "Open=Tasks", "Open=Load"}) {
        const Rect r = menu->FindBttn(name)->Rect().rect;
        EXPECT_NEAR(r.Width(), r.Height(), 1.f) << name << " stays square";
    }
    const Rect screen = menu->FindObj("MainMenu")->Rect().rect;
    const float widest = menu->gameObject().GetComponent<Canvas>()->WidestShape();
    EXPECT_GT(widest, 1080.f / 1920) << "a wide window widens the column";
    EXPECT_LT(widest, 1920.f / 1080);
    // The main menu does not stretch over the whole wide window: it stops at the column's widest
    // shape, which lies between 0.5625 and 1.78, and stands centred at 1920 / 2 = 960.
    EXPECT_NEAR(screen.Width() / screen.Height(), widest, 1e-3)
        << "the screens keep the column's widest shape";
    auto centre = engine->ScreenCenter(menu->FindObj("MainMenu"));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 960, 1) << "centred in the window";
    backend.Resize(1080, 1920);
    Step(2);
    EXPECT_FLOAT_EQ(Cam()->orthographicSize, portrait) << "and back";
}

}  // namespace
}  // namespace fourteen::testing_menu
