/*
 * Keeps two program-wide pointers, the installed client and the active one, and owns neither.
 * Installing a client does not make it active; Activate() must be called on it before Active()
 * returns it.
 */
#include "services/online_service.h"

#include "services/unavailable_online_service.h"

namespace fourteen {

namespace {
OnlineService* installed = nullptr;
OnlineService* active = nullptr;
}  // namespace

const char* StatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "Success";
        case SavedGameRequestStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameRequestStatus::InternalError:
            return "InternalError";
        case SavedGameRequestStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError:
            return "BadInputError";
    }
    return "InternalError";
}

OnlineService& OnlineService::Platform() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static UnavailableOnlineService none;
    return installed ? *installed : none;
}

void OnlineService::Install(OnlineService* client) {
    // Without this, Active() would go on returning a client that has been taken away.
    if (active == installed) active = nullptr;
    installed = client;
}

void OnlineService::Activate() { active = this; }

OnlineService* OnlineService::Active() { return active; }

}  // namespace fourteen
