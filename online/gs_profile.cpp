// The player's name and picture from the service, and the status panel of the synchronisation.
#include <cstdio>

#include "core/pref_keys.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "online/qv_google_services.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_action.h"
#include "ui/ui_names.h"

namespace fourteen {

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }

// A moment of the service's clock (unix seconds) as the device's local date and time.
std::string LocalTimeOf(std::int64_t unixSeconds) {
    // The clock's civil time minus its unix time is the device's offset from UTC, and adding it
    // moves the given moment to local time. With the clock at 15:00 local and 12:00 UTC the offset
    // is 10800 s, so a moment of 09:30 UTC prints as 12:30.
    const Clock& clock = DeviceClock();
    const LocalDateTime t = FromCivilSeconds(unixSeconds + (CivilSeconds(clock.Now()) - clock.UnixSeconds()));
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}
}  // namespace

Text* QV_GoogleServices::MenuText(std::string_view name) const {
    // Through the game scene's menu; the tutorial scene's panel is found by its name.
    Obj o = MenuInGame_script ? MenuInGame_script->FindUI(name) : Find(name);
    // A missing object and an object without a Text both give null, so callers test the result and
    // skip the text that a scene does not have.
    return o ? o->GetComponent<Text>() : nullptr;
}

void QV_GoogleServices::LoadName() {
    Request("LoadName");
    LoadScores();
    // An empty name is filled with the user id and stored at once; a name that is already set is
    // left alone by later calls.
    if (Player.Name.empty()) {
        Player.Name = LocalUserId();
        SaveLocal();
    }
    if (Text* t = MenuText(UiNames::UserName)) t->text = Service().localUser().userName;
    if (QV_MenuInGame* menu = MenuInGame_script.get()) {
        // The note and the link button are opposites on sign-in, but the button also needs a
        // service that links devices.
        const bool signedIn = Service().localUser().authenticated;
        if (Obj note = menu->FindUI(UiNames::SignInNote)) note->SetActive(!signedIn);
        if (Obj link = menu->FindBttn(UiNames::LinkDevice))
            link->SetActive(signedIn && Service().LinksDevices());
    }
    // One wait for the picture at a time, whatever the number of scene loads.
    StopRoutine(userSprite_);
    // The reference is kept so that the next call can stop this wait.
    userSprite_ = StartRoutine(UserSprite());
}

// Looks for the picture once a frame. Without one the loop does not end by itself; it runs until
// LoadName stops it or its owner goes.
Routine QV_GoogleServices::UserSprite() {
    while (!Service().localUser().image) co_await NextFrame();
    Log::Message("Image Found");
    // The icon belongs to the game scene: found again now, after the waits.
    QV_MenuInGame* menu = MenuInGame_script.get();
    Obj icon = menu ? menu->FindUI(UiNames::UserIcon) : Obj{};
    if (!icon) co_return;
    // Reached only with a picture in hand, so the icon's parent is not switched on for an empty
    // icon.
    if (Obj parent = icon->Parent()) parent->SetActive(true);
    if (Image* image = icon->GetComponent<Image>()) {
        image->sprite = Service().localUser().image;
        image->preserveAspect = true;
    }
}

std::string QV_GoogleServices::StatusSummary() const {
    QV_TextGame* texts = TextGame_script.get();
    if (!texts) return {};
    const LocalUser& user = Service().localUser();
    std::string lines = user.authenticated ? texts->CloudLine(0, user.userName) : texts->CloudLine(1);
    if (user.authenticated) {
        // Zero stands for no known cloud copy; DelGame sets it back to zero after a deletion.
        lines += "\n" +
                 (lastCloudSave > 0 ? texts->CloudLine(2, LocalTimeOf(lastCloudSave)) : texts->CloudLine(3));
        if (kept != Kept::None) lines += "\n" + texts->CloudLine(kept == Kept::Local ? 4 : 5);
    }
    // The backup lives in this device's preferences, so its line does not depend on the sign-in.
    if (const std::optional<Backup> backup = StoredBackup())
        lines += "\n" + texts->CloudLine(8, LocalTimeOf(backup->time));
    return lines;
}

// Switches one panel between two views: the trace, or the summary with its buttons.
void QV_GoogleServices::ShowStatusDetails(bool shown) {
    QV_MenuInGame* menu = MenuInGame_script.get();
    if (!menu) return;
    if (Obj o = menu->FindUI(UiNames::StatusTrace)) o->SetActive(shown);
    if (Obj o = menu->FindUI(UiNames::CloudSummary)) o->SetActive(!shown);
    if (Obj o = menu->FindUI(UiNames::DeleteCloudCopy)) o->SetActive(!shown);
    // This button needs a backup that StoredBackup can read, besides the summary view.
    if (Obj o = menu->FindUI(UiNames::RestoreBackup)) o->SetActive(!shown && StoredBackup());
    QV_TextGame* texts = TextGame_script.get();
    if (!texts) return;
    if (Text* t = MenuText(UiNames::StatusDetailsText)) t->text = texts->CloudLine(shown ? 7 : 6);
    if (Text* t = MenuText(UiNames::RestoreBackupText)) t->text = texts->CloudLine(9);
}

void QV_GoogleServices::ShowLinkCode(const std::string& code, const std::string& note) {
    if (Text* t = MenuText(UiNames::LinkCode)) t->text = code;
    if (Text* t = MenuText(UiNames::LinkCodeNote)) t->text = note;
}

void QV_GoogleServices::LinkDevice() {
    QV_TextGame* texts = TextGame_script.get();
    if (!texts) return;
    // The panel opens before the service answers, so an earlier code is replaced first and cannot
    // be taken for the new one.
    ShowLinkCode("", texts->CloudLine(12));
    UiAction::Run("OpenTwo", std::string(UiNames::LinkDevice));
    // The answer comes in a later frame, when this object or the texts may be gone. The lambda
    // therefore holds a handle instead of `this` and looks the texts up again.
    Service().CreateLinkCode([self = Self()](std::optional<DeviceLinkCode> code) {
        QV_GoogleServices* s = self.get();
        QV_TextGame* words = TextGame_script.get();
        if (!s || !words) return;
        if (code)
            s->ShowLinkCode(code->code, words->CloudLine(10, LocalTimeOf(code->expiresAt)));
        else
            s->ShowLinkCode("", words->CloudLine(11));
    });
}

void QV_GoogleServices::LoadDataInText() {
    if (Text* t = MenuText(UiNames::CloudSummary)) t->text = StatusSummary();
    // Each reading puts the panel back to the summary view, also when DelGame calls this after a
    // deletion.
    ShowStatusDetails(false);
    Prefs& prefs = PlayerPrefs();
    if (Text* t = MenuText(UiNames::LocalStatus))
        t->text = "IsFirstTime = " + std::to_string(prefs.GetInt(PrefKeys::IsFirstTime)) +
                  "\n Tutorial = " + std::to_string(prefs.GetInt(PrefKeys::Tutorial)) +
                  "\n Local = " + prefs.GetString(PrefKeys::Player);
    // A snapshot of the flags and traces at this call; it does not follow a save that is still
    // running.
    if (Text* t = MenuText(UiNames::CloudStatus))
        t->text = "Аутентифицирован = " + Flag(Service().localUser().authenticated) +
                  ",\n Загружается = " + Flag(isLoading) + ",\n Сохраняется = " + Flag(isSaving) +
                  ",\n Del = " + del + ",\n Разрешить конфликт = " + resolve + ",\n Статус " + LoadTrace +
                  ",\n Больше = " + more + ",\n Облачные данные загружены = " + Flag(isCloudDataLoaded) +
                  ",\n Статус " + Save + ",\n Вошел = " + Flag(entered) + "\n Save_Name = " + SAVE_NAME;
}

}  // namespace fourteen
