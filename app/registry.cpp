// Every behaviour of the game, by the type name that scene files use.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_obj.h"
#include "board/qv_tile.h"
#include "core/register_core.h"
#include "engine/scene_loader.h"
#include "tutorial/logo_intro.h"
#include "tutorial/qv_tutorial.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/qv_tutorial_tile.h"
#include "ui/ui_action.h"

namespace fourteen {

// Runs the core registrations first, then ties each class to the string a scene file must spell
// exactly, so renaming a class leaves scenes working as long as its string stays.
// RegisterAllComponents reaches this from both StartDataCheck and PrepareRun, so it can run twice
// in one process and must stay harmless when repeated.
void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterComponent<QV_GameManager>("QV_GameManager");
    RegisterComponent<QV_Grid>("QV_Grid");
    RegisterComponent<QV_Tile>("QV_Tile");
    RegisterComponent<QV_Obj>("QV_Obj");
    RegisterComponent<QV_Tutorial>("QV_Tutorial");
    RegisterComponent<QV_TutorialGrid>("QV_TutorialGrid");
    RegisterComponent<QV_TutorialMenu>("QV_TutorialMenu");
    RegisterComponent<QV_TutorialTile>("QV_TutorialTile");
    RegisterComponent<QV_TutorialObj>("QV_TutorialObj");
    RegisterComponent<LogoIntro>("LogoIntro");
    RegisterComponent<UiAction>("UiAction");
}

}  // namespace fourteen
