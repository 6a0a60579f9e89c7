#pragma once
// The timer behaviour: the daily reward, task and heart clocks. For now it gives the current date;
// the clocks come with the timers.
#include "core/qv_player.h"

namespace fourteen {

class QV_Timer : public QV_Player {
  public:
    void Register() override;
    // Its own creation hook (the reward table is loaded here), so no first-start check.
    void Awake() override;

    // Now, from the device clock. Static because the first start needs it from a creation hook,
    // when the timer may not have registered yet.
    static Date SaveDate();
    // Restarts the heart refill clock and copies the stored hearts into the shown count.
    void NewheartTimer();
};

}  // namespace fourteen
