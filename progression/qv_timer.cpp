#include "progression/qv_timer.h"

#include "engine/clock.h"

namespace fourteen {

void QV_Timer::Register() { Timer_script = Ref<QV_Timer>(this); }

void QV_Timer::Awake() { Register(); }

Date QV_Timer::SaveDate() {
    const LocalDateTime now = DeviceClock().Now();
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

}  // namespace fourteen
