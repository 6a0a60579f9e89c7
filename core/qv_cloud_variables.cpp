/*
 * Reads and writes one integer directly in the preference store, with no copy held in memory.
 */
#include "core/qv_cloud_variables.h"

#include "core/pref_keys.h"
#include "engine/engine.h"

namespace fourteen {

int QV_CloudVariables::Highscore() { return PlayerPrefs().GetInt(PrefKeys::Highscore); }

void QV_CloudVariables::SetHighscore(int value) { PlayerPrefs().SetInt(PrefKeys::Highscore, value); }

}  // namespace fourteen
