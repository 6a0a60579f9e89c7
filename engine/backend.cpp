/*
 * Gives backends that open no browser a default that logs the address.
 */
#include "engine/backend.h"

#include "engine/log.h"

namespace fourteen {

void Backend::OpenUrl(const std::string& url) { Log::Message("open address: " + url); }

}  // namespace fourteen
