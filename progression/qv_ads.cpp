#include "progression/qv_ads.h"

#include "ui/qv_menu_in_game.h"

namespace fourteen {

void QV_ADS::Register() { ADS_script = Ref<QV_ADS>(this); }

void QV_ADS::ShowADS() {
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->MenCont();
}

}  // namespace fourteen
