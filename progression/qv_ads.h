#pragma once
// The rewarded and between-games videos. For now it only registers; it keeps the base creation
// hook, so it carries the first-start check in the main scene.
#include "core/qv_player.h"

namespace fourteen {

class QV_ADS : public QV_Player {
  public:
    void Register() override;
    // The advert between games. No advert service is built yet, so it is never ready and the screen
    // change goes straight on (the menu's MenCont), as for an unsupported service.
    void ShowADS();
};

}  // namespace fourteen
