// The settings: the click and the background music, the colour themes with the camera's fade and
// the night stars, and the two looks of the panels and buttons (normal: each its own colour;
// minimalist: one colour by the theme).
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render2d.h"
#include "engine/world.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/theme_colors.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;
namespace T = ThemeColors;

namespace {
constexpr float kMusicVolume = 0.1f;
// At 60 frames a second the 20 steps between silence and 0.1 take about a third of a second; the
// ramp's length follows the frame rate, unlike the colour fades, which use Time::Delta().
constexpr float kVolumeStep = 0.005f;  // a frame
// Also the alpha speed of ColorPanel, so changing it alters both the camera's fade and the list
// screens'.
constexpr float kFadeSpeed = 1;        // colour a second

// Anything but the exact text "On" counts as off, a key not stored yet included, so the first
// Toggle of such a key writes "On".
bool On(const char* key) { return PlayerPrefs().GetString(key) == "On"; }
void Toggle(const char* key) { PlayerPrefs().SetString(key, On(key) ? "Off" : "On"); }

void Enable(Obj b, bool on) {
    if (auto* button = b ? b->GetComponent<Button>() : nullptr) button->interactable = on;
}

void SetIcon(Obj b, const Sprite* sprite) {
    if (Image* icon = ButtonIcon(b)) icon->sprite = sprite;
}

// The whole list is walked, so of two records with one name the later wins; an unknown name gives
// a default record.
QV_MenuInGame::IconRecord Lookup(const std::vector<QV_MenuInGame::IconRecord>& list, std::string_view i) {
    QV_MenuInGame::IconRecord found;
    for (const auto& r : list)
        if (r.Name == i) found = r;
    return found;
}

// A slab that is fully transparent marks only where a window grows from: it stays unseen.
void Colour(Image* slab, Color c) {
    if (slab && slab->color.a > 0) slab->color = c;
}
void Colour(Obj button, Color c) { Colour(ButtonSlab(button), c); }
void Colour(const std::vector<Obj>& group, Color c) {
    for (Obj b : group) Colour(b, c);
}

Camera* Cam(Obj camera) { return camera ? camera->GetComponent<Camera>() : nullptr; }
}  // namespace

// The slab is the image of a first child named "Color"; without that child, or if it has no image,
// it is the button's own image. May be null, which Colour accepts.
Image* ButtonSlab(Obj b) {
    if (!b) return nullptr;
    if (Obj first = b->Child(0); first && first->name == "Color")
        if (auto* img = first->GetComponent<Image>()) return img;
    return b->GetComponent<Image>();
}

void Refresh(std::string_view key) {
    if (QV_TextGame* t = QV_Player::TextGame_script.get()) t->TextUpdate(std::string(key));
}

// The icon sits two levels down, on the first child of the button's first child; a gap anywhere on
// that path gives null.
Image* ButtonIcon(Obj b) {
    Obj first = b ? b->Child(0) : Obj{};
    Obj icon = first ? first->Child(0) : Obj{};
    return icon ? icon->GetComponent<Image>() : nullptr;
}

QV_MenuInGame::IconRecord QV_MenuInGame::Snd(std::string_view i) const { return Lookup(sounds, i); }
QV_MenuInGame::IconRecord QV_MenuInGame::Drk(std::string_view i) const { return Lookup(darks, i); }
QV_MenuInGame::IconRecord QV_MenuInGame::Mnmm(std::string_view i) const { return Lookup(minis, i); }

// ---- sound ------------------------------------------------------------------------------------

void QV_MenuInGame::SndOnOff() {
    if (auto* src = gameObject().GetComponent<AudioSource>()) src->Play();  // heard even when turning on
    Toggle(PrefKeys::Sound);
    SoundOnOff();
    // The test of videoAuto comes first, so counting ends once it is set. From a count of 0, the
    // first three calls only count and the fourth sets the flag.
    if (!videoAuto && ++VideoAuto == 4) {
        videoAuto = true;
        Log::Message("menu: coin videos now repeat by themselves");
    }
}

// Applies the stored setting without changing it. The sound buttons are locked here and unlocked
// by the last line of whichever volume routine runs, so a tap cannot land in the middle of a ramp.
void QV_MenuInGame::SoundOnOff() {
    const bool on = On(PrefKeys::Sound);
    for (Obj b : bttnSound) {
        Enable(b, false);
        SetIcon(b, Snd(on ? "On" : "Off").sprite);
    }
    Refresh(N::SoundState);  // on or off in words, beside the icon
    // Two ramps at once would pull the volume in opposite directions. The stopped one no longer
    // reaches its SoundButtons(true); the new one does that for it.
    StopRoutine(volume_);
    volume_ = StartRoutine(on ? VolumeUp() : VolumeDown());
}

void QV_MenuInGame::SoundButtons(bool enabled) {
    for (Obj b : bttnSound) Enable(b, enabled);
}

Routine QV_MenuInGame::VolumeUp() {
    if (AudioSource* m = music.get(); m && !m->IsPlaying()) m->Play();
    // Whole steps from where the volume is; the last one lands on the volume exactly.
    while (AudioSource* m = music.get()) {
        float v = m->volume + kVolumeStep;
        // The margin of a hundredth of a step absorbs float rounding: a sum such as 0.09999
        // already counts as 0.1 instead of costing another frame. A volume above the goal drops to
        // it on the first pass.
        if (v >= kMusicVolume - kVolumeStep * 0.01f) {
            m->SetVolume(kMusicVolume);
            break;
        }
        m->SetVolume(v);
        co_await NextFrame();
    }
    SoundButtons(true);
}

Routine QV_MenuInGame::VolumeDown() {
    while (AudioSource* m = music.get()) {
        float v = m->volume - kVolumeStep;
        // The same margin near zero. The source is stopped as well as silenced, which is why
        // VolumeUp has to call Play before it raises the volume.
        if (v <= kVolumeStep * 0.01f) {
            m->SetVolume(0);
            m->Stop();
            break;
        }
        m->SetVolume(v);
        co_await NextFrame();
    }
    SoundButtons(true);
}

// ---- colour themes ----------------------------------------------------------------------------

void QV_MenuInGame::BlckOnOff() {
    SoundPlay();
    // Stored before the routine starts, because BlackOnOff reads the theme back from the
    // preferences.
    PlayerPrefs().SetString(PrefKeys::Color,
                            std::string(T::NextTheme(PlayerPrefs().GetString(PrefKeys::Color))));
    StartRoutine(BlackOnOff());
}

// Shows the stored theme after half a second, without moving on to the next one.
Routine QV_MenuInGame::BlackOffOn() {
    co_await Seconds(0.5);
    StartRoutine(BlackOnOff());
}

// Fades the camera to the stored theme while MnmlsmOffOn, running beside it, recolours panels and
// buttons half a second later. The theme button stays disabled until the fade has ended.
Routine QV_MenuInGame::BlackOnOff() {
    StartRoutine(MnmlsmOffOn());
    Enable(bttnblack, false);
    const std::string theme = PlayerPrefs().GetString(PrefKeys::Color);
    Camera* cam = Cam(MCamera);
    Color target = cam ? cam->backgroundColor : Color::Black();
    T::Background(theme, target);  // a value that is no theme keeps the colour
    SetIcon(bttnblack, Drk(theme).sprite);
    const bool up = theme == "Morning";
    // Only the red channel decides the end, so a step to a redder theme lands at once.
    while ((cam = Cam(MCamera)) != nullptr) {
        Color& c = cam->backgroundColor;
        // Red moves at 1 a second, so a Morning fade from red 0.2 to 0.8 takes about 0.6 seconds.
        // Green and blue shift by the same amount and may miss their targets; the assignment after
        // the loop puts all channels right. The camera is fetched again on each pass since it may
        // disappear between frames.
        if (up ? c.r > target.r : c.r < target.r) break;
        const float d = (up ? 1.f : -1.f) * kFadeSpeed * Time::Delta();
        c = {c.r + d, c.g + d, c.b + d, c.a};
        co_await NextFrame();
    }
    if (cam) cam->backgroundColor = target;
    if (NightStars) NightStars->SetActive(T::StarryTheme(theme));
    Enable(bttnblack, true);
    Legibility();
}

// ---- the two looks ----------------------------------------------------------------------------

void QV_MenuInGame::MinimalismOnOff() {
    // Flips the stored look. The overload that takes a panel and a colour is a different step: it
    // paints one window.
    SoundPlay();
    Toggle(PrefKeys::Minimalism);
    MnmlsmOnOff();
}

Routine QV_MenuInGame::MnmlsmOffOn() {
    co_await Seconds(0.5);
    MnmlsmOnOff();
}

void QV_MenuInGame::MnmlsmOnOff() {
    Enable(bttnminimalism, false);
    SetIcon(bttnminimalism, Mnmm(On(PrefKeys::Minimalism) ? "On" : "Off").sprite);
    ColourAll();
    Enable(bttnminimalism, true);
}

// Buttons and groups are painted during this call, but each panel's routine waits a frame first. A
// button reached by both therefore ends with its panel's colour.
void QV_MenuInGame::ColourAll() {
    if (On(PrefKeys::Minimalism))
        ColourMinimalist(T::Minimalist(PlayerPrefs().GetString(PrefKeys::Color)));
    else
        ColourNormal();
    StartRoutine(LegibleNextFrame());  // after the panel routines have coloured their buttons
}

namespace {
constexpr std::string_view kPageButtons[] = {"RecNext", "RecPrevious", "LvlNext", "LvlPrevious"};
}

void QV_MenuInGame::ColourMinimalist(Color c) {
    for (Obj p : Panels) StartRoutine(MinimalismOnOff(p, c));
    for (const auto* group : {&bttnBlack, &bttnSound, &bttnTut, &bttnYellow, &bttnlvl, &bttnRec, &bttnGreen})
        Colour(*group, c);
    // Red buttons with "Load" in their name are skipped in both looks and keep the colour they
    // have.
    for (Obj b : bttnRed)
        if (b && b->name.find("Load") == std::string::npos) Colour(b, c);
    for (std::string_view n : kPageButtons) Colour(FindBttn(n), c);
    for (const char* n : {"Open=Play_Lvl", "Open=Record_Lvl", "GameOver"}) Colour(FindBttn(n), c);
    if (Obj stars = FindObj("AllStars"))
        Colour(stars->Child(0) ? stars->Child(0)->GetComponent<Image>() : nullptr, c);
    if (Combos && Combos->Child(0)) Colour(Combos->Child(0)->GetComponent<Image>(), c);
    for (std::string_view n : {N::SwitchLanguage, N::PrivacyButton}) Colour(FindBttn(n), c);
}

void QV_MenuInGame::ColourNormal() {
    for (Obj p : Panels) {
        if (!p) continue;
        const Color k = T::PanelColor(p->name);
        StartRoutine(MinimalismOnOff(p, k));
        if (p->name == "ExitLvl" || p->name == "Heart") Colour(FindBttn(N::ExitLvl), k);
        // This group has no line of its own below: its colour here comes from the panel named
        // "Tutorials".
        if (p->name == "Tutorials") Colour(bttnTut, k);
        if (p->name == "Win")
            if (Obj stars = FindObj("AllStars")) Colour(stars->GetComponent<Image>(), k);
    }
    Colour(bttnBlack, T::kBlack);
    Colour(bttnSound, T::kSound);
    for (std::string_view n : kPageButtons) Colour(FindBttn(n), T::kSound);
    for (Obj b : bttnRed)
        if (b && b->name.find("Load") == std::string::npos) Colour(b, T::kRed);
    Colour(bttnYellow, T::kYellow);
    Colour(bttnlvl, T::kArcade);
    Colour(FindBttn("Open=Play_Lvl"), T::kArcade);
    Colour(bttnRec, T::kRecord);
    Colour(FindBttn("Open=Record_Lvl"), T::kRecord);
    for (Obj b : bttnGreen) {
        // Only a log entry: the button is still painted, on its own image, through the fallback in
        // ButtonSlab.
        if (b && (!b->Child(0) || b->Child(0)->name != "Color"))
            Log::Message("menu: green button without its colour child: " + b->name);
        Colour(b, T::kGreen);
    }
    if (Combos && Combos->Child(0)) Colour(Combos->Child(0)->GetComponent<Image>(), T::kGreen);
    Colour(FindBttn(N::SwitchLanguage), T::kLanguage);
    Colour(FindBttn(N::PrivacyButton), T::kPrivacy);
}

Routine QV_MenuInGame::MinimalismOnOff(Obj panel, Color Scale) {
    co_await NextFrame();
    // The panel may have gone during the frame of waiting.
    if (!panel) co_return;
    if (Obj content = WindowContent(PanelWindow(panel)))
        if (Obj frame = content->Child(1))
            for (Obj o : frame->Children())
                if (o && o->name != N::PanelBody)
                    if (auto* img = o->GetComponent<Image>()) img->color = Scale;
    const std::string& name = panel->name;
    // Panel names are matched by part, so "Shop" and "2Shop" both paint every shop page.
    if (name.find("Win") != std::string::npos) Colour(FindBttn("Coins_Bttn"), Scale);
    if (name.find("Chance") != std::string::npos) Colour(FindBttn("Items_Bttn"), Scale);
    if (name.find("Shop") != std::string::npos)
        for (Obj page : shopPanels)
            if (auto* img = page ? page->GetComponent<Image>() : nullptr) img->color = Scale;
    // Paints the buttons that open this panel. The match is by part too: a button whose name goes
    // on after the panel's name is painted as well.
    const std::string home = std::string(N::OpenPrefix) + name;
    for (Obj b : buttons)
        if (b && b->name.find(home) != std::string::npos) Colour(b, Scale);
}

Routine QV_MenuInGame::LegibleNextFrame() {
    co_await NextFrame();
    Legibility();
}

// ---- the fade of a list screen ----------------------------------------------------------------

Routine QV_MenuInGame::ColorPanel(Obj obj) {
    auto* img = obj ? obj->GetComponent<Image>() : nullptr;
    if (!img) co_return;
    // The direction is fixed once, from the starting alpha: exactly 0 fades in, anything else
    // fades out. From 0.5 the fade out takes about half a second.
    const bool out = img->color.a != 0;
    for (;;) {
        // Fetched anew after each wait, because the object or its image may be gone by then.
        img = obj ? obj->GetComponent<Image>() : nullptr;
        if (!img) co_return;
        img->color.a += (out ? -1.f : 1.f) * kFadeSpeed * Time::Delta();
        if (out ? img->color.a <= 0 : img->color.a >= 1) break;
        co_await NextFrame();
    }
    // The exact end value matters to the next call: a leftover of -0.01 would not equal 0, and the
    // panel would fade out again instead of in.
    img->color.a = out ? 0.f : 1.f;
}

}  // namespace fourteen
