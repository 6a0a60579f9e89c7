// The buttons that reach the online service: the service's own screens, the cloud copy's status
// and its deletion, and the record screen's leaderboard table by difficulty.
#include <cstdlib>

#include "online/qv_google_services.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_action.h"
#include "ui/ui_names.h"

namespace fourteen {

void QV_GoogleServices::DefineControls() {
    UiAction::Define(*this, "ShowLeaderboardUI", [this] { ShowLeaderboardUI(); });
    UiAction::Define(*this, "ShowAchievementsUI", [this] { ShowAchievementsUI(); });
    UiAction::Define(*this, "DelData", [this] { DelData(); });
    UiAction::Define(*this, "RestoreBackup", [this] { RestoreBackup(); });
    // The status is read afresh, then its panel grows out of the button.
    UiAction::Define(*this, "CloudStatus", [this] {
        LoadDataInText();
        UiAction::Run("OpenTwo", std::string(UiNames::ServicesStatus));
    });
    UiAction::Define(*this, "LinkDevice", [this] { LinkDevice(); });
    UiAction::Define(*this, "StatusDetails", [this] {
        QV_MenuInGame* menu = MenuInGame_script.get();
        Obj trace = menu ? menu->FindUI(UiNames::StatusTrace) : Obj{};
        ShowStatusDetails(trace && !trace->ActiveSelf());
    });
    UiAction::Define(*this, "LoadScore", [this](const std::string& n) {
        const int level = std::atoi(n.c_str());
        MarkDifficulty(level);
        LoadScore(level);
    });
}

void QV_GoogleServices::MarkDifficulty(int LevelNow) {
    QV_MenuInGame* menu = MenuInGame_script.get();
    Obj tabs = menu ? menu->FindUI(UiNames::DifficultyTabs) : Obj{};
    if (!tabs) return;
    const std::string chosen = std::string(UiNames::DifficultyPrefix) + std::to_string(LevelNow);
    for (Obj tab : tabs->Children())
        if (Obj mark = tab->FindChild(UiNames::ChosenMark)) mark->SetActive(tab->name == chosen);
}

}  // namespace fourteen
