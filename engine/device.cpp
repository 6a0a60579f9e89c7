/*
 * Answers with the override while it is non-empty, and otherwise asks the device anew.
 */
#include "engine/device.h"

#include "engine/clock.h"

namespace fourteen {
namespace {
std::string override_;
}
std::string Language() { return override_.empty() ? DeviceLanguage() : override_; }
void SetLanguageOverride(std::string lang) { override_ = std::move(lang); }
}  // namespace fourteen
