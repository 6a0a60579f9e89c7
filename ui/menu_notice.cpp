// The short notice over every screen and panel: why a tap did not do what it seemed to (coins short
// of a price, a look that a best score unlocks) or where something is (the privacy policy's file).
#include <algorithm>

#include "engine/log.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr float kNoticeSeconds = 3.5f;  // long enough to read two lines
}

void QV_MenuInGame::Notice(const std::string& text) {
    Obj notice = FindObj(N::Notice);
    Obj line = FindUnder(notice, N::NoticeLine);
    auto* label = line ? line->GetComponent<Text>() : nullptr;
    if (!label) {
        Log::Error("menu: no notice to say: " + text);
        return;
    }
    Log::Message("menu: notice: " + text);
    label->text = text;
    notice->SetActive(true);
    StopRoutine(notice_);
    notice_ = StartRoutine(HideNotice(notice));
}

Routine QV_MenuInGame::HideNotice(Obj notice) {
    co_await Seconds(kNoticeSeconds);
    if (notice) notice->SetActive(false);
}

void QV_MenuInGame::ShortOfCoins(int price) {
    if (QV_TextGame* t = TextGame_script.get())
        Notice(t->NoticeLine(0, std::to_string(std::max(1, price - Player.Coin))));
}

}  // namespace fourteen
