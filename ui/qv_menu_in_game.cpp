#include "ui/qv_menu_in_game.h"

#include "engine/log.h"

namespace fourteen {

void QV_MenuInGame::Register() { MenuInGame_script = Ref<QV_MenuInGame>(this); }

void QV_MenuInGame::Open(const std::string& i) { Log::Message("menu: open " + i); }

void QV_MenuInGame::Close(const std::string& i) { Log::Message("menu: close " + i); }

void QV_MenuInGame::BlackRewardOpen(const std::string& i, int kol, bool activ) {
    lastReward = {i, kol, activ, lastReward.count + 1};
}

void QV_MenuInGame::Heartss(int hearts) { shownHearts = hearts; }

void QV_MenuInGame::Combo() { comboActiv = !comboActiv; }

void QV_MenuInGame::SetComboText(const std::string&) {}

void QV_MenuInGame::BNN(bool i) { boardButtons = i; }

void QV_MenuInGame::SetFilled(float) {}

}  // namespace fourteen
