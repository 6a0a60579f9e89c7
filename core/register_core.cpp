/*
 * Ties each behaviour class of the player record and its neighbours to the string a scene file
 * names it by. The string is the contract with the scene data: a class can be renamed here as long
 * as its string stays, while a changed string cuts off the scenes using it.
 */
#include "core/register_core.h"

#include "core/qv_cloud_variables.h"
#include "core/qv_coin.h"
#include "core/qv_cool.h"
#include "core/qv_player.h"
#include "engine/scene_loader.h"
#include "online/qv_google_services.h"
#include "progression/qv_ads.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {

void RegisterCoreComponents() {
    RegisterComponent<QV_Player>("QV_Player");
    RegisterComponent<QV_TextGame>("QV_TextGame");
    RegisterComponent<QV_MenuInGame>("QV_MenuInGame");
    RegisterComponent<QV_Timer>("QV_Timer");
    RegisterComponent<QV_Tasks>("QV_Tasks");
    RegisterComponent<QV_Adven>("QV_Adven");
    RegisterComponent<QV_ADS>("QV_ADS");
    RegisterComponent<QV_GoogleServices>("QV_GoogleServices");
    RegisterComponent<QV_CloudVariables>("QV_CloudVariables");
    RegisterComponent<QV_Coin>("QV_Coin");
    RegisterComponent<QV_Cool>("QV_Cool");
}

}  // namespace fourteen
