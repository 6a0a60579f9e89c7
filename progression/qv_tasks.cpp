#include "progression/qv_tasks.h"

namespace fourteen {

void QV_Tasks::Register() { Task_script = Ref<QV_Tasks>(this); }

void QV_Tasks::Awake() { Register(); }

void QV_Tasks::LoadTask() { ++loadTaskCalls; }

void QV_Tasks::NumPro(QV_Tile&) { ++numProCalls; }

void QV_Tasks::StarLevel(int) { ++starLevelCalls; }
void QV_Tasks::WinProgress() { ++winCalls; }
void QV_Tasks::NoWinProgress() { ++noWinCalls; }

}  // namespace fourteen
