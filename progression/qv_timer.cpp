#include "progression/qv_timer.h"

#include <algorithm>

#include "board/qv_game_manager.h"

#include "engine/clock.h"

namespace fourteen {

void QV_Timer::Register() { Timer_script = Ref<QV_Timer>(this); }

void QV_Timer::Awake() { Register(); }

Date QV_Timer::SaveDate() {
    const LocalDateTime now = DeviceClock().Now();
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

void QV_Timer::NewheartTimer() {
    // The refill clock comes with the timers; the shown count follows the stored one already.
    if (GameManager_script) GameManager_script->Hearts = std::min(Player.Hearts, 5);
}

}  // namespace fourteen
