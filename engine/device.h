#pragma once
// The device's language, with the command line's override.
#include <string>

namespace fourteen {

// "en" or "ru": the override when set (--lang), else the locale (see DeviceLanguage()).
std::string Language();
void SetLanguageOverride(std::string lang);  // empty: back to the locale

}  // namespace fourteen
