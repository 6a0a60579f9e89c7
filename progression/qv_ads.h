#pragma once
// The rewarded and between-games videos. For now it only registers; it keeps the base creation
// hook, so it carries the first-start check in the main scene.
#include "core/qv_player.h"

namespace fourteen {

class QV_ADS : public QV_Player {
  public:
    void Register() override;
};

}  // namespace fourteen
